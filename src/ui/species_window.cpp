/*
 * Runs the species editor: a list of species on the left feeds six edits, and a morph list below
 * follows the current species. m_rows caches the rows read from SpeciesList, m_row is the row the
 * edits show, and m_shown is the list index that row belongs to. Before the edits show another
 * row, or the dialog closes, settlePending compares the edits with m_row and stores them if the
 * keeper confirms. After a store, delete or morph add, the list is read again and the selection is
 * restored by key or by index. In look-up mode, a double-click on a morph emits it and closes the
 * dialog.
 */
#include "species_window.h"

#include "database.h"
#include "prompter.h"
#include "shell_messages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Blank or whitespace-only text gives a null QVariant, so an emptied number field is stored as
// null rather than 0.
QVariant numberOf(const QLineEdit* edit)
{
    return edit->text().trimmed().isEmpty() ? QVariant() : QVariant(edit->text().trimmed().toInt());
}

// Null shows as empty text, so a null field and an empty edit compare equal in hasPendingEdit.
QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

SpeciesWindow::SpeciesWindow(Database& db, Prompter& prompter, std::optional<QString> lookupCommonName, QWidget* parent)
    : QDialog(parent), m_db(db), m_prompter(prompter), m_lookup(std::move(lookupCommonName)),
      m_species(new QListWidget), m_morphs(new QListWidget), m_commonName(new QLineEdit), m_speciesName(new QLineEdit),
      m_incubation(new QLineEdit), m_nextClutch(new QLineEdit), m_prefix(new QLineEdit), m_hatchling(new QLineEdit),
      m_morphEdit(new QLineEdit)
{
    setObjectName(QStringLiteral("speciesWindow"));
    setWindowTitle(QStringLiteral("Edit Species List"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    const auto note = [](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text));
        label->setWordWrap(true);
        return label;
    };
    const auto button = [this](const QString& caption, const char* name, auto slot) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        // No button is an auto-default, so Return in the morph edit runs onAddMorph alone instead
        // of also clicking a default button of the dialog.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };

    m_species->setObjectName(QStringLiteral("speciesGrid"));
    auto* bar = new QVBoxLayout;
    bar->addWidget(button(QStringLiteral("+"), "addSpeciesButton", &SpeciesWindow::onAddSpecies));
    bar->addWidget(button(QStringLiteral("-"), "deleteSpeciesButton", &SpeciesWindow::onDeleteSpecies));
    bar->addWidget(button(QStringLiteral("Post"), "storeSpeciesButton", &SpeciesWindow::onStore));
    // Cancel drops the typing by reloading the edits from the cached row at the list's current
    // position. After "+", this abandons the new row and shows the selected one again.
    bar->addWidget(button(QStringLiteral("Cancel"), "cancelSpeciesButton", [this] {
        m_row = m_rows.value(m_species->currentRow());
        showRow();
    }));
    bar->addStretch(1);

    auto* fields = new QFormLayout;
    const struct
    {
        QLineEdit* edit;
        const char* name;
        const char* caption;
        bool number;
    } edits[] = {
        {m_commonName, "commonNameEdit", "CommonName", false},
        {m_speciesName, "speciesEdit", "Species", false},
        {m_incubation, "incubationDaysEdit", "IncubationDays", true},
        {m_nextClutch, "nextClutchNoEdit", "NextClutchNo", true},
        {m_prefix, "clutchPrefixEdit", "Clutch/Hatchling Prefix", false},
        {m_hatchling, "hatchlingEdit", "Next Hatchling Number", true},
    };
    for (const auto& e : edits) {
        e.edit->setObjectName(QString::fromLatin1(e.name));
        // The validator keeps number fields to whole numbers in 0..999999999, which is within the
        // range toInt can return.
        if (e.number)
            e.edit->setValidator(new QIntValidator(0, 999999999, e.edit));
        fields->addRow(QString::fromLatin1(e.caption), e.edit);
    }

    m_morphs->setObjectName(QStringLiteral("morphGrid"));
    m_morphEdit->setObjectName(QStringLiteral("morphEdit"));
    auto* morphRow = new QHBoxLayout;
    morphRow->addWidget(m_morphEdit, 1);
    morphRow->addWidget(button(QStringLiteral("Add"), "addMorphButton", &SpeciesWindow::onAddMorph));
    morphRow->addWidget(button(QStringLiteral("Delete"), "deleteMorphButton", &SpeciesWindow::onDeleteMorph));

    auto* grid = new QGridLayout(this);
    grid->addWidget(note("You may freely edit the species list using the control bar at the left.  Some of the "
                         "commonly kept species have been provided for you."),
                    0, 0, 1, 3);
    grid->addLayout(bar, 1, 0);
    grid->addWidget(m_species, 1, 1);
    grid->addLayout(fields, 1, 2);
    grid->addWidget(note("You may associate different morphs to any given species by editing the list below.  If "
                         "you called this screen from the Morph Lookup, just dbl-click on the morph to enter it to "
                         "the animal record."),
                    2, 0, 1, 3);
    grid->addWidget(m_morphs, 3, 1, 1, 2);
    grid->addLayout(morphRow, 4, 1, 1, 2);

    connect(m_species, &QListWidget::currentRowChanged, this, &SpeciesWindow::onSpeciesMoved);
    connect(m_morphs, &QListWidget::itemDoubleClicked, this, &SpeciesWindow::onMorphActivated);
    connect(m_morphEdit, &QLineEdit::returnPressed, this, &SpeciesWindow::onAddMorph);

    // At opening the morph list shows every morph; moving to a species row shows that species' morphs.
    showSpecies(0);
    showMorphs(true);
    resize(640, 560);
}

// Reads all rows again and rebuilds the list with its signals blocked, so onSpeciesMoved and its
// save prompt do not fire. The list then moves to row, clamped to the last index: row 5 with 3
// rows selects row 2. With no rows the clamp gives -1, nothing is selected, and m_rows.value(-1)
// is an empty row, so the edits clear.
void SpeciesWindow::showSpecies(int row)
{
    QString error;
    m_rows = SpeciesList::rows(m_db, m_lookup, &error);
    if (!error.isEmpty())
        m_prompter.error(error);
    const QSignalBlocker block(m_species);
    m_species->clear();
    for (const SpeciesRow& r : std::as_const(m_rows))
        m_species->addItem(r.commonName);
    m_species->setCurrentRow(std::min(row, int(m_rows.size()) - 1));
    m_shown = m_species->currentRow();
    m_row = m_rows.value(m_shown);
    showRow();
}

void SpeciesWindow::showRow()
{
    m_commonName->setText(m_row.commonName);
    m_speciesName->setText(m_row.species);
    m_incubation->setText(textOf(m_row.incubationDays));
    m_nextClutch->setText(textOf(m_row.nextClutchNo));
    m_prefix->setText(m_row.clutchPrefix);
    m_hatchling->setText(textOf(m_row.hatchling));
}

// all passes no common name, which asks SpeciesList::morphs for every morph. Otherwise the list's
// current common name is passed, which is empty when no row is selected.
void SpeciesWindow::showMorphs(bool all)
{
    QString error;
    const QStringList morphs =
        SpeciesList::morphs(m_db, all ? std::nullopt : std::optional<QString>(currentCommonName()), &error);
    if (!error.isEmpty())
        m_prompter.error(error);
    m_morphs->clear();
    m_morphs->addItems(morphs);
}

// Goes by the list selection, not m_row, so while a new row is being typed it still names the
// selected species.
QString SpeciesWindow::currentCommonName() const
{
    return m_rows.value(m_species->currentRow()).commonName;
}

SpeciesRow SpeciesWindow::typedRow() const
{
    // Starts from m_row, so the key and any field without an edit carry over unchanged.
    SpeciesRow row = m_row;
    row.commonName = m_commonName->text();
    row.species = m_speciesName->text();
    row.incubationDays = numberOf(m_incubation);
    row.nextClutchNo = numberOf(m_nextClutch);
    row.clutchPrefix = m_prefix->text();
    row.hatchling = numberOf(m_hatchling);
    return row;
}

bool SpeciesWindow::hasPendingEdit() const
{
    const SpeciesRow typed = typedRow();
    // Numbers compare as text, so a null value and a blank field count as equal, and retyping a
    // stored 12 as 12 is not a pending edit.
    return typed.commonName != m_row.commonName || typed.species != m_row.species ||
           typed.clutchPrefix != m_row.clutchPrefix || textOf(typed.incubationDays) != textOf(m_row.incubationDays) ||
           textOf(typed.nextClutchNo) != textOf(m_row.nextClutchNo) ||
           textOf(typed.hatchling) != textOf(m_row.hatchling);
}

// m_row takes the typed row only when storeAsked succeeds. After a refusal the edits still differ
// from m_row and stay pending.
bool SpeciesWindow::storeTyped()
{
    SpeciesRow row = typedRow();
    bool animals = false;
    if (!SpeciesList::storeAsked(m_db, m_prompter, row, m_row, &animals))
        return false;
    if (animals)
        Q_EMIT animalsChanged();
    m_row = row;
    return true;
}

// Returns true when nothing is pending or the keeper declines to save; the typing is then dropped
// by whatever the caller shows next. Returns false only when a confirmed store was refused.
bool SpeciesWindow::settlePending(bool* stored)
{
    *stored = false;
    if (!hasPendingEdit())
        return true;
    if (!m_prompter.confirm(ShellMessages::saveChanges()))
        return true;
    *stored = storeTyped();
    return *stored;
}

// A null key never matches, so an unsaved new row gives -1, which callers clamp to 0 with
// std::max.
int SpeciesWindow::indexOf(const QVariant& key) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!key.isNull() && m_rows[i].key == key)
            return i;
    }
    return -1;
}

void SpeciesWindow::onSpeciesMoved(int row)
{
    // The target key is taken before any store, so the moved-to row can be found again after the
    // list is read back.
    const QVariant target = m_rows.value(row).key;
    bool stored = false;
    if (!settlePending(&stored)) {
        // The typed values stay, with the list on the row they belong to.
        const QSignalBlocker block(m_species);
        m_species->setCurrentRow(m_shown);
        return;
    }
    if (stored) {
        m_rows = SpeciesList::rows(m_db, m_lookup);
        // If the moved-to row is no longer found, the list falls back to row 0.
        showSpecies(std::max(0, indexOf(target)));
    } else {
        // Without a store the cached rows are still current, so only the edits are refilled.
        m_shown = row;
        m_row = m_rows.value(row);
        showRow();
    }
    // In either branch the morphs follow the newly current species.
    showMorphs(false);
}

// Under Qt, close() and Esc reach done through reject(), as accept does, so settling here covers
// each way out. Returning early keeps the dialog open.
void SpeciesWindow::done(int result)
{
    bool stored = false;
    if (!settlePending(&stored))
        return;
    QDialog::done(result);
}

void SpeciesWindow::onAddSpecies()
{
    bool stored = false;
    if (!settlePending(&stored))
        return;
    // After a store the list is rebuilt at the same index. The edits then clear to an empty row
    // with a null key, while the list selection and m_shown stay on the old row.
    if (stored)
        showSpecies(m_shown);
    m_row = SpeciesRow();
    showRow();
    m_commonName->setFocus();
}

void SpeciesWindow::onDeleteSpecies()
{
    // A null key means the edits hold an unsaved new row. Delete then only abandons it and shows
    // the selected row again, removing nothing.
    if (m_row.key.isNull()) {
        m_row = m_rows.value(m_species->currentRow());
        showRow();
        return;
    }
    QString error;
    if (!SpeciesList::remove(m_db, m_row.key, &error)) {
        m_prompter.error(error);
        return;
    }
    // Rebuilt at the same index, which showSpecies clamps when the last row was removed.
    showSpecies(m_species->currentRow());
    showMorphs(false);
}

// Stores without asking for confirmation. The selection then follows the stored row by its key, or
// goes to row 0 if the key is not found.
void SpeciesWindow::onStore()
{
    if (!storeTyped())
        return;
    m_rows = SpeciesList::rows(m_db, m_lookup);
    showSpecies(std::max(0, indexOf(m_row.key)));
    showMorphs(false);
}

void SpeciesWindow::onAddMorph()
{
    const QString morph = m_morphEdit->text();
    // Only empty text is skipped; whitespace is passed on to SpeciesList.
    if (morph.isEmpty())
        return;
    QString notice;
    QString error;
    if (!SpeciesList::addMorph(m_db, currentCommonName(), morph, &notice, &error)) {
        m_prompter.error(error);
        return;
    }
    // A notice is shown as information and leaves the typed morph in place. The edit is cleared
    // only on a plain success.
    if (!notice.isEmpty()) {
        m_prompter.information(notice);
        return;
    }
    m_morphEdit->clear();
    showSpecies(m_species->currentRow());
    showMorphs(false);
}

void SpeciesWindow::onDeleteMorph()
{
    const QListWidgetItem* item = m_morphs->currentItem();
    if (!item)
        return;
    bool deleted = false;
    QString error;
    if (!SpeciesList::deleteMorph(m_db, currentCommonName(), item->text(), &deleted, &error)) {
        m_prompter.error(error);
        return;
    }
    // The morph list is redrawn only when deleted reports that something was removed.
    if (deleted)
        showMorphs(false);
}

void SpeciesWindow::onMorphActivated(QListWidgetItem* item)
{
    // Outside look-up mode a double-click does nothing, so the morphs can be browsed without
    // handing one to an animal.
    if (!m_lookup || !item)
        return;
    Q_EMIT morphChosen(item->text());
    close();
}
