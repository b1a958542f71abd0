/*
 * Builds a modal, always-on-top reference dialog that shows species rows in a four-column,
 * read-only table and fills it again from SpeciesList::reference each time the search text
 * changes. A double-click emits the row's common name and species, then closes the window, which
 * deletes itself on close.
 */
#include "species_reference_window.h"

#include "prompter.h"
#include "species_list.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

SpeciesReferenceWindow::SpeciesReferenceWindow(Database& db, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_db(db), m_prompter(prompter), m_search(new QLineEdit), m_grid(new QTableWidget)
{
    setObjectName(QStringLiteral("speciesReferenceWindow"));
    setWindowTitle(QStringLiteral("Species and Common Name Reference"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The main window is disabled while the reference is open.
    setWindowModality(Qt::ApplicationModal);

    m_search->setObjectName(QStringLiteral("searchEdit"));
    m_grid->setObjectName(QStringLiteral("referenceGrid"));
    m_grid->setColumnCount(4);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("CommonName"), QStringLiteral("Species"),
                                       QStringLiteral("IncubationDays"), QStringLiteral("NextClutchNo")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();

    auto* layout = new QVBoxLayout(this);
    auto* search = new QFormLayout;
    search->addRow(QStringLiteral("Search Common Name:"), m_search);
    layout->addLayout(search);
    layout->addWidget(new QLabel(QStringLiteral("Dbl-Click Row to Insert Data to Master Record.")));
    layout->addWidget(m_grid, 1);

    connect(m_search, &QLineEdit::textChanged, this, &SpeciesReferenceWindow::showRows);
    // The slot uses only the row. Column 0 holds the common name and column 1 the species, as set
    // by the header order, so the signal's arguments follow the columns. close() comes after the
    // emit, so the window, which is deleted on close, still exists while the signal is sent.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        Q_EMIT speciesChosen(m_grid->item(row, 0)->text(), m_grid->item(row, 1)->text());
        close();
    });
    // Fills the grid once at construction, using whatever reference returns for the empty search
    // text.
    showRows();
    resize(620, 480);
}

void SpeciesReferenceWindow::showRows()
{
    QString error;
    // When the look-up reports an error, the message is shown, but the rows that came back still
    // replace the grid.
    const QList<SpeciesRow> rows = SpeciesList::reference(m_db, m_search->text(), &error);
    if (!error.isEmpty())
        m_prompter.error(error);
    // setRowCount cuts or grows the table to the new count. setItem then replaces every cell, and
    // the table takes ownership of each new item.
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const SpeciesRow& row = rows[r];
        // A null count becomes an empty cell. For example, a species with no incubation days shows
        // a blank IncubationDays cell.
        const QStringList cells{row.commonName, row.species,
                                row.incubationDays.isNull() ? QString() : row.incubationDays.toString(),
                                row.nextClutchNo.isNull() ? QString() : row.nextClutchNo.toString()};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}
