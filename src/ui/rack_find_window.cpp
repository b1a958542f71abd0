/*
 * A stay-on-top picker that puts one animal into a given rack tub. showFor stores the rack and
 * tub, refills the species combo and calls rebuild, which asks RackFind for rows under the chosen
 * sort, species filter and workspace filter and writes them into the table. A double-click on a
 * row, or a scan that RackFind resolves, goes to place, which hands rack, tub and animal ID to
 * RackPlacement, hides the window and emits placementFinished. A scan reported as not found also
 * hides the window and emits the signal, without placing anything. place uses the rack and tub
 * last given to showFor.
 */
#include "rack_find_window.h"

#include "workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

// Qt::Window makes this a top-level window even though it has a parent, and the stay-on-top hint
// keeps it above the rack window. The finder and the placement both work on the workspace database
// and report through the same prompter.
RackFindWindow::RackFindWindow(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_ws(ws), m_find(ws.db(), prompter),
      m_placement(ws.db(), prompter)
{
    setObjectName(QStringLiteral("RackFind"));
    setWindowTitle(QStringLiteral("RackFind"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Dbl-Click Row to Select Record and Close Window"), this));

    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(new QLabel(QStringLiteral("Scan Animal ID to Locate:"), this));
    m_scan = new QLineEdit(this);
    m_scan->setObjectName(QStringLiteral("pickerScanEdit"));
    m_scan->setStyleSheet(QStringLiteral("QLineEdit { background: red; color: white; }"));
    scanRow->addWidget(m_scan, 1);
    layout->addLayout(scanRow);

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Sort Options:"), this));
    m_byId = new QRadioButton(QStringLiteral("By ID"), this);
    m_byId->setObjectName(QStringLiteral("sortByIdRadio"));
    m_byId->setChecked(true);
    m_byName = new QRadioButton(QStringLiteral("By Name"), this);
    m_byName->setObjectName(QStringLiteral("sortByNameRadio"));
    m_filterSpecies = new QCheckBox(QStringLiteral("Filter by Species"), this);
    m_filterSpecies->setObjectName(QStringLiteral("speciesFilterCheck"));
    m_species = new QComboBox(this);
    m_species->setObjectName(QStringLiteral("speciesCombo"));
    options->addWidget(m_byId);
    options->addWidget(m_byName);
    options->addWidget(m_filterSpecies);
    options->addWidget(m_species, 1);
    layout->addLayout(options);

    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("pickerList"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);
    resize(720, 480);

    connect(m_byId, &QRadioButton::clicked, this, &RackFindWindow::rebuild);
    connect(m_byName, &QRadioButton::clicked, this, &RackFindWindow::rebuild);
    connect(m_filterSpecies, &QCheckBox::clicked, this, &RackFindWindow::rebuild);
    // QComboBox::activated fires only on the keeper's choice, so refilling the combo in showFor
    // does not reach onSpeciesChosen.
    connect(m_species, &QComboBox::activated, this, &RackFindWindow::onSpeciesChosen);
    connect(m_scan, &QLineEdit::textEdited, this, &RackFindWindow::onScanEdited);
    // Column 0 holds the animal ID, because rebuild writes row.id first. A row without an item in
    // that column does nothing.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (const QTableWidgetItem* cell = m_list->item(row, 0))
            place(cell->text());
    });
}

void RackFindWindow::showFor(const QString& rackId, int tubId)
{
    m_rackId = rackId;
    m_tubId = tubId;
    {
        // Keeps the clear and refill from emitting the combo's signals; the list is rebuilt once,
        // just below.
        const QSignalBlocker block(m_species);
        m_species->clear();
        m_species->addItems(m_find.speciesChoices());
    }
    // The rows are built before the window is shown, so it never appears with the previous tub's
    // list.
    rebuild();
    show();
    raise();
    activateWindow();
    // The focus goes to the scan box so that a scanner's input lands there without a click.
    m_scan->setFocus();
}

void RackFindWindow::rebuild()
{
    // The species text is passed whether or not the filter box is checked; the checkbox state goes
    // along so that RackFind decides whether to apply it.
    const QList<PickerRow> rows = m_find.rows(m_byName->isChecked() ? RackFind::Sort::ByName : RackFind::Sort::ById,
                                              m_filterSpecies->isChecked(), m_species->currentText(), m_ws.filter);
    const QStringList headings = RackFind::headings();
    // clear() also drops the header labels, which is why the column count and headings are set
    // again on every rebuild.
    m_list->clear();
    m_list->setColumnCount(int(headings.size()));
    m_list->setHorizontalHeaderLabels(headings);
    m_list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const PickerRow& row = rows.at(r);
        // This order must match RackFind::headings(): eight values, one per column, with the ID
        // first for the double-click handler.
        const QString values[] = {row.id,    row.name, row.species, row.commonName,
                                  row.morph, row.sex,  row.rackId,  row.tubId};
        for (int c = 0; c < int(std::size(values)); ++c)
            m_list->setItem(r, c, new QTableWidgetItem(values[c]));
    }
}

void RackFindWindow::onSpeciesChosen(int index)
{
    // "Show All Species" lifts the species filter; any other species builds the list for it.
    if (index == 0)
        m_filterSpecies->setChecked(false);
    // Choosing a real species does not check the filter box, so the list only narrows if the box
    // is already checked.
    rebuild();
}

void RackFindWindow::onScanEdited(const QString& text)
{
    QString animalId;
    // On Found, RackFind writes the resolved ID into animalId, using the workspace's code case
    // mode to read the text.
    switch (m_find.scan(text, m_ws.scan.codeCaseMode, &animalId)) {
    // The scan is still incomplete, so the typed text stays in the box for the next characters.
    case RackFind::Scan::Waiting:
        return;
    case RackFind::Scan::Found:
        m_scan->clear();
        place(animalId);
        return;
    // Nothing is placed, yet placementFinished is still emitted, so the rack window refreshes in
    // this case too.
    case RackFind::Scan::NotFound:
        m_scan->clear();
        hide();
        emit placementFinished();
        return;
    }
}

void RackFindWindow::place(const QString& animalId)
{
    // The result of placeAnimal is not checked, so the window hides and signals whether the animal
    // was placed or refused.
    m_placement.placeAnimal(m_rackId, m_tubId, animalId);
    hide();
    emit placementFinished();
}
