#pragma once

#include "animal_details.h"
#include "animal_filter.h"
#include "animal_store.h"
#include "animal_values.h"
#include "morph_field.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class Database;
class Progress;
class Prompter;
class Workspace;

/**
 * The main window's animal record: the animal view (the animals the filter shows, ordered by `Id`), the current
 * animal with its pending edits, and the commands New, Edit, Save, Cancel and Delete with their questions and
 * messages. A window shows values() and the state, passes each edit to setValue() or pickDate(), and calls one
 * command per button; every message is shown here through the Prompter.
 *
 * Moving to another animal, changing the filter or starting a new animal stores the pending edits first, as the
 * record view of a database form does: that store sets `Master2.Id` but does not derive `Sold` and `Dead`, which
 * only Save does.
 */
class AnimalRecord
{
public:
    using Part = AnimalValues::Part;

    enum class State {
        Browsing,  // the current animal is shown, nothing pending
        Editing,   // the stored animal has pending edits
        Inserting, // a new animal whose ID is not yet settled; nothing of it is stored
    };

    enum class NewOutcome {
        Generated, // the generated ID was accepted: the animal is stored with its code and is being edited
        TypeId,    // the keeper declined it: the ID field is enabled; call enterId() when the keeper leaves it
        Started,   // the skip-ID-prompt flag is raised: the caller sets `Id` and calls enterId()
        Failed,    // nothing was started (the message has been shown)
    };

    enum class IdOutcome {
        Stored,    // the animal is stored (with its code when the keeper typed the ID) and is being edited
        Cancelled, // the ID was refused or taken: the message has been shown and the new animal cancelled
        Empty,     // no ID was typed yet; nothing happened
    };

    AnimalRecord(Workspace& ws, Prompter& prompter, Progress& progress);

    // The animal view.

    /** Re-reads the animal view under the workspace's filter; keeps the current animal when it is still shown. */
    bool refresh();
    /** A hide command of the filter menu (it toggles, and unchecks the other two), then re-reads the view. */
    bool toggleFilter(AnimalFilter::Hide which);
    /** "Show All": unchecks the hide commands, then re-reads the view. */
    bool showAll();

    const QStringList& ids() const { return m_ids; }
    /** Position of the current animal in ids(); -1 when there is none or a new animal is being entered. */
    int currentIndex() const { return m_state == State::Inserting ? -1 : m_index; }
    /** The `Id` of the current stored animal; empty when there is none or a new one is being entered. */
    QString currentId() const;

    bool first();
    bool last();
    bool next();
    bool previous();
    bool moveTo(const QString& id);

    // The current record.

    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browsing; }
    const AnimalValues& values() const { return m_values; }
    /** Whether the ID field takes typing: only while the keeper types the ID of a new animal. */
    bool idFieldEnabled() const { return m_idFieldEnabled; }
    /** Set when a new animal's typed ID belonged to another animal; Cancel clears it. */
    bool duplicateIdFlag() const { return m_duplicateId; }
    /** Raised when the keeper declined the generated ID; the first store of the animal then assigns its code. */
    bool typedIdFlag() const { return m_typedId; }

    /**
     * Changes a field of the record being edited (AnimalStore::setValue: empty texts become null, dates as typed in
     * the keeper's format, widths checked). false with the message when the record is not being edited, the ID of a
     * stored animal would change, or the value does not fit; nothing is then changed.
     */
    bool setValue(Part part, const QString& field, const QVariant& value, QString* error = nullptr);
    /** A date picker: writes the date into its field; the date of death goes into `DateOut` as well. */
    bool pickDate(Part part, const QString& field, const QDate& date, QString* error = nullptr);

    // The commands.

    /** New: stores pending edits, starts a new animal and runs the ID generator. */
    NewOutcome newAnimal();
    /**
     * Leaving the ID field of a new animal: an ID with a quote or of more than 50 characters is refused and the new
     * animal cancelled; otherwise the animal is stored, which proves the ID unique. An ID of another animal is
     * reported, the duplicate-ID flag set and the new animal cancelled without touching that animal's code.
     */
    IdOutcome enterId(const QString& id);
    /**
     * An animal another command has just stored (the transfer import) becomes the current animal, shown even where
     * the filter would hide it, as a new animal is, and is put into editing; an empty feeding interval is set to 0
     * there, stored with the next Save. Pending edits are stored first; false, with nothing changed, when they cannot.
     */
    bool editStoredNewAnimal(const QString& id);
    /** Edit: puts the current animal into editing (a missing `Master2` row is started on the next store). */
    bool edit();
    /**
     * Save: disables the ID field, sets `Sold` from `SoldPrice` and `Dead` from `DOD`, and stores both rows in one
     * transaction. A new animal whose ID is not settled yet is settled first as enterId() does.
     * An animal now sold, dead or inactive that sits in a tub is offered to be taken off its rack first: Yes opens
     * the rack window on its rack (setRackOperations), so that Save and "Complete Sale" ask it alike.
     */
    bool save();
    /** What Save's rack question runs on Yes: the rack window, opened on the animal's rack. */
    void setRackOperations(std::function<void(const QString& rackId)> open) { m_rackOperations = std::move(open); }
    /**
     * Cancel: a new animal that was never stored is dropped and any code row of its ID withdrawn (not when the
     * duplicate-ID flag is set, nor when an animal with that ID is stored); pending edits are discarded and the
     * record re-read. Disables the ID field and clears the duplicate-ID flag.
     */
    void cancel();
    /**
     * Delete: asks twice, then removes the current animal's codes, clutches as female, photos, activities, its
     * place in a tub, and its `Master2` and `Master` rows, in one transaction with the gauge going 0 to 6. Rows
     * that merely refer to the animal (as sire, dam, paired male, clutch sire) stay.
     */
    bool deleteCurrent();
    /**
     * Closing the window: a record being edited or inserted asks "Would you like to save changes?"; Yes saves it,
     * No discards the edits. false when the save failed, so that the window stays open and nothing is lost.
     */
    bool settleBeforeClose();
    /**
     * Settles pending edits before a command that must not run over them (closing, the ID change): asks as closing
     * does. false when the save failed; the edits then stay pending.
     */
    bool settlePending();

    // What the window shows beside the fields when the current animal changes.

    /** The current animal's code, shown under "BarCode". */
    QString animalCode() const;
    /** The reproductive history grid of the current animal, by its sex. */
    QueryRows reproductiveHistory() const;
    /** The six lineage labels of the Genealogy tab, in the order of AnimalDetails::LineageLabel. */
    std::array<QString, AnimalDetails::LineageLabelCount> lineageMorphs() const;

    // The morph field.

    /** The morphs listed for the record's common name, for the field's drop-down list. */
    QStringList morphList() const;
    /** Completion while typing (only while the record is being edited; otherwise the text stays as typed). */
    MorphField::Completion completeMorph(const QString& typed, bool lastKeyWasBackspace) const;
    /**
     * Leaving the morph field while editing: puts the text into `Morph` and, when it is not yet listed for the
     * common name, adds it to `morph` with the next shared code. false with the message shown when it cannot.
     */
    bool leaveMorphField(const QString& text);

    /** "Hide Financial Edits": whether `Hidefinancial` of the setup is true (the price fields are then hidden). */
    static bool hideFinancialEdits(Database& db);

private:
    bool storePending();
    bool storeEdits(AnimalStore::SaveRule rule);
    /** Save's question whether to take a sold, dead or inactive animal off its rack, asked before the store. */
    void askToLeaveRack();
    void reloadView(const QString& keepId);
    void includeInView(const QString& id);
    void loadCurrent();
    void dropNewAnimal();
    void settleNewAnimal(const QString& id);

    Workspace& m_ws;
    Prompter& m_prompter;
    Progress& m_progress;
    QStringList m_ids;
    int m_index = -1;
    State m_state = State::Browsing;
    AnimalValues m_values;
    /** The record as last read, so that a store writes only the fields the keeper changed. */
    AnimalValues m_loaded;
    bool m_idFieldEnabled = false;
    bool m_duplicateId = false;
    std::function<void(const QString&)> m_rackOperations;
    bool m_typedId = false;
};
