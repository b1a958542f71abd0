/*
 * Find dialog for choosing an animal: sort and filter-type radio groups, sex, name and birth-year
 * filters and a search box drive a FindQuery whose result fills a read-only grid through
 * QueryRowsModel. Each filter change reruns search, which replaces m_result and selects the first
 * row; typing only moves the selection within the current result. Return, Enter or a double-click
 * marks the row through the query, accepts and emits animalChosen. m_filling suppresses searches
 * while controls are reset in bulk, and done saves the options, the geometry and the grid's column
 * layout on every close.
 */
#include "find_window.h"

#include "grid_layout.h"
#include "prompter.h"
#include "query_rows_model.h"
#include "workspace.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

FindWindow::FindWindow(Workspace& workspace, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_ws(workspace), m_prompter(prompter), m_query(workspace), m_model(new QueryRowsModel(this)),
      m_grid(new QTableView(this)), m_searchBox(new QLineEdit(this)), m_sort(new QButtonGroup(this)),
      m_filterType(new QButtonGroup(this)), m_sex(new QComboBox(this)), m_names(new QComboBox(this)),
      m_yearOn(new QCheckBox(this)), m_year(new QSpinBox(this))
{
    const FindQuery::Texts& t = FindQuery::texts();
    setObjectName(QStringLiteral("findWindow"));
    setWindowTitle(t.caption);
    auto* layout = new QVBoxLayout(this);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(t.fileMenu);
    QAction* close = file->addAction(t.close);
    close->setObjectName(QStringLiteral("actionFindClose"));
    // Escape goes through reject, so done still saves the settings.
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    QMenu* shortcuts = menus->addMenu(t.shortcutsMenu);
    QAction* select = shortcuts->addAction(t.selectAnimal);
    select->setObjectName(QStringLiteral("actionFindSelect"));
    select->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(select, &QAction::triggered, this, &FindWindow::selectCurrentRow);
    layout->setMenuBar(menus);

    auto* controls = new QHBoxLayout;
    auto* sortBox = new QGroupBox(t.sortOptions, this);
    auto* sortLayout = new QVBoxLayout(sortBox);
    for (int i = 0; i < t.sorts.size(); ++i) {
        auto* button = new QRadioButton(t.sorts[i], sortBox);
        button->setObjectName(QStringLiteral("findSort%1").arg(i));
        // Button ids equal the index into t.sorts, so checkedId converts straight to
        // FindQuery::Sort.
        m_sort->addButton(button, i);
        sortLayout->addWidget(button);
    }
    controls->addWidget(sortBox);

    auto* typeBox = new QGroupBox(t.filterType, this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    for (int i = 0; i < t.filterTypes.size(); ++i) {
        auto* button = new QRadioButton(t.filterTypes[i], typeBox);
        button->setObjectName(QStringLiteral("findFilterType%1").arg(i));
        // As with the sorts, the id is the FindQuery::FilterType value.
        m_filterType->addButton(button, i);
        typeLayout->addWidget(button);
    }
    controls->addWidget(typeBox);

    auto* form = new QFormLayout;
    m_sex->setObjectName(QStringLiteral("findSex"));
    // options() casts the combo index to FindQuery::Sex, so t.sexes must follow that enum's order.
    m_sex->addItems(t.sexes);
    m_sex->setMaximumWidth(200);
    form->addRow(t.filterSex, m_sex);
    m_names->setObjectName(QStringLiteral("findNames"));
    m_names->setMinimumContentsLength(24);
    m_names->setMaximumWidth(420);
    form->addRow(QString(), m_names);
    auto* yearRow = new QHBoxLayout;
    m_yearOn->setObjectName(QStringLiteral("findYearOn"));
    m_yearOn->setText(t.bornInYear);
    m_year->setObjectName(QStringLiteral("findYear"));
    m_year->setRange(FindQuery::MinYear, FindQuery::MaxYear);
    yearRow->addWidget(m_yearOn);
    yearRow->addWidget(m_year);
    yearRow->addStretch(1);
    form->addRow(yearRow);
    m_searchBox->setObjectName(QStringLiteral("findSearch"));
    m_searchBox->setMaximumWidth(420);
    form->addRow(t.search, m_searchBox);
    controls->addLayout(form, 1);
    layout->addLayout(controls);

    m_grid->setObjectName(QStringLiteral("findGrid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    layout->addWidget(m_grid, 1);
    // The column layout is this workstation's own, kept like the other grids'.
    m_gridLayout = new GridLayout(m_grid, QDir(m_ws.programFolder()).filePath(QStringLiteral("V47GLDBSortGrid1.ini")));
    auto* hint = new QLabel(t.hint, this);
    layout->addWidget(hint);

    const FindQuery::Options initial = m_query.initialOptions();
    // The initial sort and filter type are used as button ids, so each must match an id created
    // above.
    m_sort->button(int(initial.sort))->setChecked(true);
    m_filterType->button(int(initial.filterType))->setChecked(true);
    m_year->setValue(initial.year);

    // The connections come after the initial state is set, so setting it starts no searches.
    connect(m_sort, &QButtonGroup::idClicked, this, &FindWindow::search);
    connect(m_filterType, &QButtonGroup::idClicked, this, &FindWindow::onFilterTypeChanged);
    connect(m_sex, &QComboBox::currentIndexChanged, this, &FindWindow::search);
    connect(m_names, &QComboBox::currentIndexChanged, this, &FindWindow::search);
    connect(m_yearOn, &QCheckBox::toggled, this, &FindWindow::search);
    // A year change searches only while the year filter is on.
    connect(m_year, &QSpinBox::valueChanged, this, [this] {
        if (m_yearOn->isChecked())
            search();
    });
    connect(m_searchBox, &QLineEdit::textEdited, this, &FindWindow::onSearchText);
    connect(m_grid, &QTableView::doubleClicked, this, &FindWindow::selectCurrentRow);

    resize(1100, 650);
    // The geometry is kept in the shared WIN.INI under a Find/ key; with no stored value the
    // 1100x650 size stays.
    QSettings position(positionFile(), QSettings::IniFormat);
    restoreGeometry(position.value(QStringLiteral("Find/geometry")).toByteArray());
}

QString FindWindow::positionFile() const
{
    return QDir(m_ws.programFolder()).filePath(QStringLiteral("WIN.INI"));
}

void FindWindow::open()
{
    // The sex filter, the name and the year start fresh each time; sort and filter type are kept.
    m_filling = true;
    // These setters emit their change signals; m_filling makes search return at once, so only the
    // one search below runs.
    m_sex->setCurrentIndex(0);
    m_yearOn->setChecked(false);
    m_year->setValue(m_ws.clock().today().year());
    m_searchBox->clear();
    m_filling = false;
    fillNames();
    search();
    show();
    raise();
    activateWindow();
    // The keeper starts typing a name or an ID at once.
    m_searchBox->setFocus();
}

FindQuery::Options FindWindow::options() const
{
    FindQuery::Options o;
    o.sort = FindQuery::Sort(m_sort->checkedId());
    o.filterType = FindQuery::FilterType(m_filterType->checkedId());
    o.sex = FindQuery::Sex(m_sex->currentIndex());
    // Index 0 of the name list means no name filter; any other entry filters on its text.
    if (m_names->currentIndex() > 0)
        o.name = m_names->currentText();
    o.yearOn = m_yearOn->isChecked();
    o.year = m_year->value();
    return o;
}

void FindWindow::fillNames()
{
    QString error;
    // A failed list load is reported, but the combo is still refilled with whatever came back.
    const QStringList names = m_query.nameList(FindQuery::FilterType(m_filterType->checkedId()), &error);
    if (!error.isEmpty())
        m_prompter.error(error);
    m_filling = true;
    m_names->clear();
    m_names->addItems(names);
    m_names->setCurrentIndex(0);
    m_filling = false;
}

void FindWindow::onFilterTypeChanged()
{
    fillNames();
    search();
}

void FindWindow::search()
{
    if (m_filling)
        return;
    // The cursor is restored before any error prompt, so the message is not shown under a wait
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    FindQuery::Result result;
    const bool ok = m_query.run(options(), &result, &error);
    if (ok) {
        // The grid changes only on success; after a failure the previous result stays shown and is
        // still what selection and search use.
        m_result = result;
        m_model->setRows(m_result.columns, m_result.rows, m_ws.usDateFormat);
        if (!m_result.rows.isEmpty())
            m_grid->selectRow(0);
        // The typed text is looked for again in the new order (and, after a sort change, in the other field).
        if (!m_searchBox->text().isEmpty())
            onSearchText(m_searchBox->text());
    }
    QApplication::restoreOverrideCursor();
    if (!ok)
        m_prompter.error(error);
}

void FindWindow::onSearchText(const QString& text)
{
    // searchRow looks the text up in the field the current sort uses; -1 leaves the selection as
    // it is.
    const int row = FindQuery::searchRow(m_result, FindQuery::Sort(m_sort->checkedId()), text);
    if (row >= 0) {
        m_grid->selectRow(row);
        m_grid->scrollTo(m_model->index(row, 0));
    }
}

void FindWindow::selectCurrentRow()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    // The dialog is accepted before animalChosen is emitted, so it is already closed when
    // receivers act on the id.
    m_query.select(m_result, current.row());
    const QString id = m_result.id(current.row());
    accept();
    Q_EMIT animalChosen(id);
}

void FindWindow::done(int result)
{
    QString error;
    // A failed save is reported but does not keep the dialog open; the geometry and the column
    // layout are saved either way.
    if (!m_query.saveSettings(options(), &error))
        m_prompter.error(error);
    QSettings position(positionFile(), QSettings::IniFormat);
    position.setValue(QStringLiteral("Find/geometry"), saveGeometry());
    m_gridLayout->save();
    QDialog::done(result);
}
