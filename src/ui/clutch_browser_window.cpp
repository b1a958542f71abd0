/*
 * Shows clutch records between two dates, filtered by species or common name, with a second grid
 * listing the hatchlings of the current clutch. Queries, deletion and keeping the date range go
 * through ClutchBrowser; results are held in m_clutches and m_hatchlings and shown through two
 * QueryRowsModel instances. A date or filter change calls rebuild, which refills the clutch grid,
 * makes its first row current and refreshes the hatchlings; m_building suppresses this while the
 * window sets its own boxes. Double-click jumps, label and cage card printing, and deletions are
 * passed to the main window as signals, and closing the window saves the date range.
 */
#include "clutch_browser_window.h"

#include "date_text.h"
#include "genealogy.h"
#include "prompter.h"
#include "query_rows_model.h"
#include "workspace.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

using Labels = ReportCommands::HatchlingLabels;

// shownIds is called anew at each double-click, so it reflects the main window's list at that
// moment.
ClutchBrowserWindow::ClutchBrowserWindow(Workspace& ws, Prompter& prompter, std::function<QStringList()> shownIds,
                                         QWidget* parent)
    : QMainWindow(parent), m_ws(ws), m_prompter(prompter), m_browser(ws), m_shownIds(std::move(shownIds))
{
    setObjectName(QStringLiteral("clutchRecords"));
    setWindowTitle(QStringLiteral("Clutch Records"));
    setWindowFlag(Qt::Window);
    resize(1100, 650);
    buildWidgets();
    buildMenus();

    // Opening: the dates of a year back to today, or those of the last closing; the species filter.
    const ClutchBrowser::Range opening = m_browser.openingRange();
    // m_building keeps the two setDate calls from each triggering a rebuild; a single rebuild
    // follows once the filter values are filled.
    m_building = true;
    m_start->setDate(opening.start);
    m_end->setDate(opening.end);
    m_building = false;
    fillFilterValues();
    rebuild();
}

void ClutchBrowserWindow::buildWidgets()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* bar = new QHBoxLayout;
    const QString format = DateText::displayFormat(m_ws.usDateFormat);
    const auto dateEdit = [&](const QString& caption, const QString& name) {
        auto* edit = new QDateEdit(central);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(format);
        auto* label = new QLabel(caption, central);
        label->setBuddy(edit);
        bar->addWidget(label);
        bar->addWidget(edit);
        // Each date edit rebuilds on change unless the window is setting dates itself.
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (!m_building)
                rebuild();
        });
        return edit;
    };
    m_start = dateEdit(QStringLiteral("Record Start Date:"), QStringLiteral("startDate"));
    m_end = dateEdit(QStringLiteral("Record End Date:"), QStringLiteral("endDate"));
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("Filter type:"), central));
    m_filterType = new QComboBox(central);
    m_filterType->setObjectName(QStringLiteral("filterType"));
    m_filterType->addItems({QStringLiteral("Species Name"), QStringLiteral("Common Name")});
    bar->addWidget(m_filterType);
    m_filterValue = new QComboBox(central);
    m_filterValue->setObjectName(QStringLiteral("filterValue"));
    m_filterValue->setMinimumContentsLength(24);
    m_filterValue->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bar->addWidget(m_filterValue, 1);
    layout->addLayout(bar);
    // A new filter type first reloads that type's values, which resets the value box to its first
    // entry under m_building, and then rebuilds once.
    connect(m_filterType, &QComboBox::currentIndexChanged, this, [this] {
        fillFilterValues();
        rebuild();
    });
    connect(m_filterValue, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_building)
            rebuild();
    });

    const auto grid = [&](const QString& name, QueryRowsModel* model) {
        auto* view = new QTableView(central);
        view->setObjectName(name);
        view->setModel(model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Row height is the font height plus 6 pixels.
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
        return view;
    };
    m_clutchModel = new QueryRowsModel(this);
    m_hatchlingModel = new QueryRowsModel(this);
    m_clutchGrid = grid(QStringLiteral("clutchGrid"), m_clutchModel);
    m_hatchlingGrid = grid(QStringLiteral("hatchlingGrid"), m_hatchlingModel);
    auto* splitter = new QSplitter(Qt::Vertical, central);
    splitter->addWidget(m_clutchGrid);
    splitter->addWidget(m_hatchlingGrid);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    // A change of the current clutch row refreshes the hatchling grid. rebuild also calls
    // showHatchlings directly, so the hatchling grid is refreshed even when no row becomes
    // current.
    connect(m_clutchGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ClutchBrowserWindow::showHatchlings);
    connect(m_clutchGrid, &QTableView::doubleClicked, this, &ClutchBrowserWindow::onClutchDoubleClicked);
    connect(m_hatchlingGrid, &QTableView::doubleClicked, this, &ClutchBrowserWindow::onHatchlingDoubleClicked);
}

void ClutchBrowserWindow::buildMenus()
{
    // Adds a named action to a menu and connects it to any callable, so each menu entry takes only
    // one line below.
    const auto action = [this](QMenu* menu, const QString& caption, const QString& name, auto slot) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    action(file, QStringLiteral("Exit"), QStringLiteral("actionExit"), [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    action(edit, QStringLiteral("Delete Record"), QStringLiteral("actionDeleteRecord"), [this] { onDeleteRecord(); });
    QMenu* print = menuBar()->addMenu(QStringLiteral("&Print"));
    QMenu* labels = print->addMenu(QStringLiteral("Print Barcode Labels for Clutch"));
    labels->setObjectName(QStringLiteral("menuPrintLabels"));
    action(labels, QStringLiteral("2.25 x 1.25 Inch"), QStringLiteral("actionLabels225x125"),
           [this] { onPrintLabels(Labels::Roll225x125); });
    action(labels, QStringLiteral("3 x 1 Inch"), QStringLiteral("actionLabels3x1"),
           [this] { onPrintLabels(Labels::Roll3x1); });
    action(labels, QStringLiteral("2 x 1 Inch"), QStringLiteral("actionLabels2x1"),
           [this] { onPrintLabels(Labels::Roll2x1); });
    action(print, QStringLiteral("Print Cage Cards for Clutch"), QStringLiteral("actionCageCards"),
           [this] { Q_EMIT cageCardRequested(); });
}

ClutchBrowser::Range ClutchBrowserWindow::range() const
{
    return {m_start->date(), m_end->date()};
}

// Index 1 of the filter type box means Common Name; any other index, including -1, means Species
// Name. This must match the order of the items added in buildWidgets.
static ClutchBrowser::FilterType filterTypeOf(const QComboBox* box)
{
    return box->currentIndex() == 1 ? ClutchBrowser::FilterType::CommonName : ClutchBrowser::FilterType::SpeciesName;
}

// If the query fails, the value box holds only the showAll entry so that rebuild still has a value
// to filter on. The error is shown after m_building is lowered.
void ClutchBrowserWindow::fillFilterValues()
{
    QString error;
    const std::optional<QStringList> values = m_browser.filterValues(filterTypeOf(m_filterType), &error);
    m_building = true;
    m_filterValue->clear();
    m_filterValue->addItems(values ? *values : QStringList{ClutchBrowser::showAll()});
    m_filterValue->setCurrentIndex(0);
    m_building = false;
    if (!values)
        m_prompter.error(error);
}

// A failed query still produces an empty list carrying the clutch columns, so the grid keeps its
// headers and the previous rows disappear.
void ClutchBrowserWindow::rebuild()
{
    QString error;
    std::optional<ClutchBrowser::ClutchList> list =
        m_browser.clutches(range(), filterTypeOf(m_filterType), m_filterValue->currentText(), &error);
    if (!list) {
        m_prompter.error(error);
        list = ClutchBrowser::ClutchList{};
        list->rows.fields = ClutchBrowser::clutchColumns();
    }
    m_clutches = std::move(*list);
    m_clutchModel->setRows(m_clutches.rows.fields, m_clutches.rows.rows, m_ws.usDateFormat);
    // Clutch and animal IDs show whole: every column is as wide as its widest value.
    m_clutchGrid->resizeColumnsToContents();
    // The first clutch is made current, so its hatchlings appear without a click.
    if (!m_clutches.rows.rows.isEmpty())
        m_clutchGrid->setCurrentIndex(m_clutchModel->index(0, 0));
    showHatchlings();
}

// Looks up a field by name in the stored rows. An unknown field makes indexOf return -1, and an
// out-of-range row or column makes QList::value return a default, so either case gives an empty
// string.
QString ClutchBrowserWindow::clutchValue(int row, const QString& field) const
{
    return m_clutches.rows.rows.value(row).value(m_clutches.rows.fields.indexOf(field)).toString();
}

// m_hatchlings is cleared first, so a missing current row or a failed query leaves the hatchling
// grid empty rather than showing the previous clutch's hatchlings.
void ClutchBrowserWindow::showHatchlings()
{
    const int row = m_clutchGrid->currentIndex().row();
    m_hatchlings = QueryRows{};
    if (row >= 0 && row < m_clutches.rows.rows.size()) {
        QString error;
        const std::optional<QueryRows> rows =
            m_browser.hatchlings(clutchValue(row, QStringLiteral("ClutchID")), &error);
        if (rows)
            m_hatchlings = *rows;
        else
            m_prompter.error(error);
    }
    m_hatchlingModel->setRows(m_hatchlings.fields, m_hatchlings.rows, m_ws.usDateFormat);
    m_hatchlingGrid->resizeColumnsToContents();
}

// The female is requested only if she can be located among the animals the main window shows now;
// otherwise an information message appears and the window stays open. After the signal the window
// closes.
void ClutchBrowserWindow::onClutchDoubleClicked(const QModelIndex& index)
{
    const QString femaleId = clutchValue(index.row(), QStringLiteral("FemaleID"));
    QString ignored;
    if (!Genealogy::canLocate(m_shownIds(), femaleId, &ignored)) {
        m_prompter.information(ClutchBrowser::inactiveAnimalMessage());
        return;
    }
    Q_EMIT femaleRequested(femaleId, clutchValue(index.row(), QStringLiteral("ClutchID")));
    close();
}

// Same rule as for clutches: the hatchling's Id must be locatable among the shown animals before
// the jump is requested.
void ClutchBrowserWindow::onHatchlingDoubleClicked(const QModelIndex& index)
{
    const QString id =
        m_hatchlings.rows.value(index.row()).value(m_hatchlings.fields.indexOf(QStringLiteral("Id"))).toString();
    QString ignored;
    if (!Genealogy::canLocate(m_shownIds(), id, &ignored)) {
        m_prompter.information(ClutchBrowser::inactiveAnimalMessage());
        return;
    }
    Q_EMIT hatchlingRequested(id);
    close();
}

// The keys list is indexed by the same row as the displayed rows. A Gone outcome is only reported
// as information and still rebuilds and emits clutchDeleted; only Failed returns without
// refreshing.
void ClutchBrowserWindow::onDeleteRecord()
{
    const int row = m_clutchGrid->currentIndex().row();
    if (row < 0 || row >= m_clutches.rows.rows.size()) {
        m_prompter.information(QStringLiteral("There is no clutch record to delete."));
        return;
    }
    if (!m_prompter.confirm(ClutchBrowser::deleteQuestion()))
        return;
    QString message;
    const ClutchBrowser::DeleteOutcome outcome =
        m_browser.deleteClutch(m_clutches.keys.value(row), clutchValue(row, QStringLiteral("FemaleID")),
                               clutchValue(row, QStringLiteral("ClutchID")), &message);
    switch (outcome) {
    case ClutchBrowser::DeleteOutcome::Deleted:
        break;
    case ClutchBrowser::DeleteOutcome::Gone:
        m_prompter.information(message);
        break;
    case ClutchBrowser::DeleteOutcome::Failed:
        m_prompter.error(message);
        return;
    }
    rebuild();
    Q_EMIT clutchDeleted();
}

// labelIds takes its IDs from the hatchlings shown now. An empty result means there is nothing to
// print, and its message is shown instead.
void ClutchBrowserWindow::onPrintLabels(ReportCommands::HatchlingLabels kind)
{
    QString message;
    const QStringList ids = ClutchBrowser::labelIds(m_hatchlings, &message);
    if (ids.isEmpty()) {
        m_prompter.message(message);
        return;
    }
    Q_EMIT labelsRequested(kind, ids);
}

// A failed save of the date range only warns; the window still closes.
void ClutchBrowserWindow::closeEvent(QCloseEvent* event)
{
    QString error;
    if (!m_browser.saveRange(range(), &error))
        m_prompter.warning(QStringLiteral("The dates of Clutch Records could not be kept: %1").arg(error));
    QMainWindow::closeEvent(event);
}
