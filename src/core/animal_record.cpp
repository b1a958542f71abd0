/*
 * Holds the animal window's state: m_ids, the Ids passing the workspace filter in Id order;
 * m_index, the current position in it; and m_values, the record being shown or edited, beside
 * m_loaded, the copy as read, which AnimalStore::update gets as its baseline. m_state moves from
 * Browsing to Editing through edit(), or to Inserting through newAnimal(). Each navigation and
 * filter command first calls storePending(), which stores edits or the new animal and can refuse
 * to leave. A new animal is inserted together with its code in one immediate transaction, by
 * newAnimal (generated Id) or enterId (typed Id), and settleNewAnimal then adds its Id to the view
 * and goes on editing it.
 */
#include "animal_record.h"

#include "animal_store.h"
#include "codes.h"
#include "database.h"
#include "id_scheme.h"
#include "progress.h"
#include "prompter.h"
#include "shell_messages.h"
#include "workspace.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

const QString kId = QStringLiteral("Id");
const QString kFeedingInterval = QStringLiteral("FeedingInterval");
const QString kMustEnterId = QStringLiteral("You Must Enter a Unique ID for this animal in the ID field.");

} // namespace

AnimalRecord::AnimalRecord(Workspace& ws, Prompter& prompter, Progress& progress)
    : m_ws(ws), m_prompter(prompter), m_progress(progress), m_values(AnimalStore::blank())
{
}

// ---- The animal view ----

QString AnimalRecord::currentId() const
{
    return currentIndex() >= 0 ? m_ids.at(m_index) : QString();
}

bool AnimalRecord::refresh()
{
    if (!storePending())
        return false;
    // The current animal stays current when it still passes the filter; otherwise reloadView falls
    // back to the first animal of the view.
    reloadView(currentId());
    return true;
}

bool AnimalRecord::toggleFilter(AnimalFilter::Hide which)
{
    if (!storePending())
        return false;
    m_ws.filter.toggle(which);
    reloadView(currentId());
    return true;
}

bool AnimalRecord::showAll()
{
    if (!storePending())
        return false;
    m_ws.filter.showAll();
    reloadView(currentId());
    return true;
}

void AnimalRecord::reloadView(const QString& keepId)
{
    m_ids.clear();
    const QString condition = m_ws.filter.sqlCondition();
    QString sql = QStringLiteral("SELECT Id FROM Master");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    sql += QStringLiteral(" ORDER BY Id");
    QSqlQuery q;
    QString error;
    // On a failed select m_ids stays empty, so m_index becomes -1 and loadCurrent shows a blank
    // record.
    if (m_ws.db().select(q, sql, {}, &error)) {
        while (q.next())
            m_ids << q.value(0).toString();
    } else {
        m_prompter.error(error);
    }
    const int kept = int(m_ids.indexOf(keepId));
    // Example: keepId "B" with the view [A, C] gives index 0, A; an empty view gives -1.
    m_index = kept >= 0 ? kept : (m_ids.isEmpty() ? -1 : 0);
    loadCurrent();
}

void AnimalRecord::includeInView(const QString& id)
{
    // Keeps the order by Id, which compares texts exactly as the database does (by their UTF-16 code units here,
    // the same order as UTF-8 bytes for every text below the surrogate range).
    auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (at == m_ids.end() || *at != id)
        at = m_ids.insert(at, id);
    m_index = int(at - m_ids.begin());
}

void AnimalRecord::loadCurrent()
{
    // Loading always returns to Browsing and drops unstored edits; m_loaded gets the values as
    // read, the baseline for the next update.
    m_state = State::Browsing;
    m_values = AnimalStore::blank();
    if (m_index < 0) {
        m_ws.currentAnimalId.clear();
        return;
    }
    const QString id = m_ids.at(m_index);
    QString error;
    std::optional<AnimalValues> loaded = AnimalStore::load(m_ws.db(), id, &error);
    if (loaded)
        m_values = *loaded;
    else
        m_values.master.insert(kId, id); // removed meanwhile by another workstation: shown empty
    m_loaded = m_values;
    // A load error is shown after the record is set up, so the window still gets a usable,
    // possibly blank, record.
    if (!error.isEmpty())
        m_prompter.error(error);
    m_ws.currentAnimalId = id;
}

bool AnimalRecord::first()
{
    return m_ids.isEmpty() ? false : moveTo(m_ids.first());
}

bool AnimalRecord::last()
{
    return m_ids.isEmpty() ? false : moveTo(m_ids.last());
}

bool AnimalRecord::next()
{
    // Unlike moveTo, stepping past either end returns false at once, without storing pending
    // edits.
    if (m_index < 0 || m_index + 1 >= m_ids.size())
        return false;
    return moveTo(m_ids.at(m_index + 1));
}

bool AnimalRecord::previous()
{
    if (m_index <= 0)
        return false;
    return moveTo(m_ids.at(m_index - 1));
}

bool AnimalRecord::moveTo(const QString& id)
{
    // Pending edits are stored before moving; when that fails, the current animal and its edits
    // stay. An Id not in the view gives false only after the store.
    if (!storePending())
        return false;
    const int index = int(m_ids.indexOf(id));
    if (index < 0)
        return false;
    m_index = index;
    loadCurrent();
    return true;
}

// ---- The current record ----

bool AnimalRecord::setValue(Part part, const QString& field, const QVariant& value, QString* error)
{
    // Fields change only while Editing or Inserting.
    if (m_state == State::Browsing) {
        if (error)
            *error = QStringLiteral("Press Edit before changing the animal record.");
        return false;
    }
    // The name match ignores letter case, so "ID" and "id" are refused too; a stored animal's Id
    // is changed only through the separate command.
    if (part == Part::Master && field.compare(kId, Qt::CaseInsensitive) == 0 && m_state != State::Inserting) {
        if (error)
            *error = QStringLiteral("The ID of a stored animal is changed with \"Edit Current Record Animal ID\".");
        return false;
    }
    return AnimalStore::setValue(m_values, part, field, value, m_ws.usDateFormat, error);
}

bool AnimalRecord::pickDate(Part part, const QString& field, const QDate& date, QString* error)
{
    if (!setValue(part, field, date, error))
        return false;
    // Setting DOD also sets DateOut to the same date; when DOD is refused, DateOut is left as it
    // was.
    if (part == Part::Master2 && field.compare(QLatin1String("DOD"), Qt::CaseInsensitive) == 0)
        return setValue(Part::Master2, QStringLiteral("DateOut"), date, error);
    return true;
}

// ---- The commands ----

bool AnimalRecord::storeEdits(AnimalStore::SaveRule rule)
{
    Database& db = m_ws.db();
    QString error;
    bool ok = false;
    {
        // The transaction lives in its own block, so it has ended before the error is shown.
        Transaction tx(db, Transaction::Mode::Immediate);
        error = tx.error();
        ok = tx.isActive() && AnimalStore::update(db, m_values, m_loaded, rule, &error) && tx.commit(&error);
    }
    if (!ok) {
        m_prompter.error(error);
        return false;
    }
    // Shows the record as stored, with what other workstations changed meanwhile.
    loadCurrent();
    return true;
}

bool AnimalRecord::storePending()
{
    // Browsing needs nothing; Editing stores with the Skip rule. Inserting first tries to store
    // the new animal: Stored goes on to store the rest, Cancelled lets the caller go on because
    // the new record was dropped, and an empty Id refuses.
    switch (m_state) {
    case State::Browsing:
        return true;
    case State::Editing:
        return storeEdits(AnimalStore::SaveRule::Skip);
    case State::Inserting:
        break;
    }
    switch (enterId(m_values.id())) {
    case IdOutcome::Stored:
        return storeEdits(AnimalStore::SaveRule::Skip);
    case IdOutcome::Cancelled:
        return true;
    case IdOutcome::Empty:
        break;
    }
    m_prompter.information(kMustEnterId);
    return false;
}

void AnimalRecord::dropNewAnimal()
{
    m_idFieldEnabled = false;
    m_typedId = false;
    // Reloading keeps the animal that was current before New, as m_index still points at it.
    reloadView(m_index >= 0 && m_index < m_ids.size() ? m_ids.at(m_index) : QString());
}

void AnimalRecord::settleNewAnimal(const QString& id)
{
    m_idFieldEnabled = false;
    m_typedId = false;
    includeInView(id);
    loadCurrent();
    // loadCurrent reads the stored row and sets Browsing, so Editing is set afterwards to let the
    // user go on with the new animal.
    m_state = State::Editing;
}

AnimalRecord::NewOutcome AnimalRecord::newAnimal()
{
    if (!storePending())
        return NewOutcome::Failed;
    // The previous animal stays at m_index, so that Cancel can return to it.
    m_state = State::Inserting;
    m_values = AnimalStore::blank();
    m_idFieldEnabled = false;
    m_typedId = false;
    m_duplicateId = false;
    m_ws.currentAnimalId.clear();

    // Skipped leaves an Inserting record with no Id and no code; Declined opens the ID field for
    // typing and marks the Id as typed, so enterId gives it a code; Failed drops the new record;
    // only Generated inserts here.
    const IdScheme::Result generated = IdScheme::generate(m_ws, m_prompter);
    switch (generated.outcome) {
    case IdScheme::Outcome::Skipped:
        return NewOutcome::Started;
    case IdScheme::Outcome::Declined:
        m_idFieldEnabled = true;
        m_typedId = true;
        return NewOutcome::TypeId;
    case IdScheme::Outcome::Failed:
        dropNewAnimal();
        return NewOutcome::Failed;
    case IdScheme::Outcome::Generated:
        break;
    }

    const QString id = generated.id;
    m_values.master.insert(kId, id);
    m_values.master2.insert(kFeedingInterval, 0);
    Database& db = m_ws.db();
    Transaction tx(db, Transaction::Mode::Immediate);
    QString error = tx.error();
    // The record and its code are stored in one transaction, so a failure in either stores
    // neither.
    const bool ok = tx.isActive() && AnimalStore::insert(db, m_values, &error) &&
                    Codes::assignAnimalCodeLocked(db, id, &error) && tx.commit(&error);
    if (!ok) {
        tx.rollback();
        // A generated ID can be taken when the counter was lowered by hand; it has advanced, so New gives the next.
        m_prompter.error(AnimalStore::exists(db, id) ? IdScheme::duplicateMessage(id) : error);
        dropNewAnimal();
        return NewOutcome::Failed;
    }
    settleNewAnimal(id);
    return NewOutcome::Generated;
}

AnimalRecord::IdOutcome AnimalRecord::enterId(const QString& id)
{
    // Outside Inserting there is nothing to insert, so callers go on as if stored.
    if (m_state != State::Inserting)
        return IdOutcome::Stored;
    if (id.isEmpty())
        return IdOutcome::Empty;
    const QString refusal = IdScheme::refusal(id);
    if (!refusal.isEmpty()) {
        m_prompter.message(refusal);
        cancel();
        return IdOutcome::Cancelled;
    }
    m_values.master.insert(kId, id);
    // FeedingInterval gets 0 only when nothing was entered for it.
    if (m_values.isEmpty(Part::Master2, kFeedingInterval))
        m_values.master2.insert(kFeedingInterval, 0);

    Database& db = m_ws.db();
    Transaction tx(db, Transaction::Mode::Immediate);
    QString error = tx.error();
    // A code is assigned here only for a typed Id; after Skipped, m_typedId is false and the
    // animal is stored without one.
    const bool ok = tx.isActive() && AnimalStore::insert(db, m_values, &error) &&
                    (!m_typedId || Codes::assignAnimalCodeLocked(db, id, &error)) && tx.commit(&error);
    if (!ok) {
        tx.rollback();
        // m_duplicateId is set before cancel() runs, so cancel does not delete the code of the
        // already stored animal that holds this Id.
        if (AnimalStore::exists(db, id)) {
            m_prompter.message(IdScheme::duplicateMessage(id));
            m_duplicateId = true;
        } else {
            m_prompter.error(error);
        }
        cancel();
        return IdOutcome::Cancelled;
    }
    settleNewAnimal(id);
    return IdOutcome::Stored;
}

bool AnimalRecord::editStoredNewAnimal(const QString& id)
{
    if (!storePending())
        return false;
    // The animal is taken into the view and edited as if this object had just inserted it; a
    // missing FeedingInterval defaults to 0 in the unstored values.
    settleNewAnimal(id);
    if (m_values.isEmpty(Part::Master2, kFeedingInterval))
        m_values.master2.insert(kFeedingInterval, 0);
    return true;
}

bool AnimalRecord::edit()
{
    // An edit already under way counts as success; otherwise the record is read again so that
    // editing starts from its stored state.
    if (m_state != State::Browsing)
        return true;
    if (m_index < 0)
        return false;
    loadCurrent();
    m_state = State::Editing;
    return true;
}

bool AnimalRecord::save()
{
    m_idFieldEnabled = false;
    if (m_state == State::Inserting) {
        const IdOutcome settled = enterId(m_values.id());
        // An empty Id opens the ID field again; any outcome other than Stored ends Save here, and
        // after Stored the state is Editing, so the remaining edits are stored below with the
        // Apply rule.
        if (settled == IdOutcome::Empty) {
            m_idFieldEnabled = true;
            m_prompter.information(kMustEnterId);
        }
        if (settled != IdOutcome::Stored)
            return false;
    }
    if (m_state == State::Browsing)
        return true;
    // The rack question is asked before the edits are stored.
    askToLeaveRack();
    return storeEdits(AnimalStore::SaveRule::Apply);
}

void AnimalRecord::askToLeaveRack()
{
    // An animal counts as leaving when it has a sold price, a date of death or the Inactive flag.
    const bool leaving = !m_values.isEmpty(Part::Master2, QStringLiteral("SoldPrice")) ||
                         !m_values.isEmpty(Part::Master2, QStringLiteral("DOD")) ||
                         m_values.flag(Part::Master, QStringLiteral("Inactive"));
    if (!leaving)
        return;
    // The place as stored now: another workstation may have moved the animal meanwhile. Not racked, nothing to ask.
    const QString rackId =
        m_ws.db().scalar(QStringLiteral("SELECT rackid FROM Master WHERE Id = ?"), {m_values.id()}).toString();
    if (rackId.isEmpty())
        return;
    // The rack callback runs only on Yes and only when one was set.
    if (m_prompter.ask(Prompter::Kind::Confirmation, Prompter::Buttons::YesNo,
                       QStringLiteral("Would you like to remove this animal from the rack location?")) ==
            Prompter::Answer::Yes &&
        m_rackOperations)
        m_rackOperations(rackId);
}

void AnimalRecord::cancel()
{
    // A new record deletes only a code row for an Id that no stored animal holds and that was not
    // reported as a duplicate; an edit is undone by reading the record again.
    if (m_state == State::Inserting) {
        const QString id = m_values.id();
        // Withdraws a code given to this unsaved animal; never the code of a stored animal with the same ID.
        if (!m_duplicateId && !id.isEmpty() && !AnimalStore::exists(m_ws.db(), id)) {
            QString error;
            if (!m_ws.db().exec(QStringLiteral("DELETE FROM mastercodes WHERE Id = ?"), {id}, &error))
                m_prompter.error(error);
        }
        dropNewAnimal();
    } else {
        loadCurrent();
    }
    m_idFieldEnabled = false;
    m_duplicateId = false;
}

bool AnimalRecord::deleteCurrent()
{
    const QString id = currentId();
    if (id.isEmpty())
        return false;
    if (m_prompter.ask(Prompter::Kind::Warning, Prompter::Buttons::YesNo,
                       QStringLiteral("This action is permenant and non-reversable.  Are you sure you want to "
                                      "continue?")) != Prompter::Answer::Yes)
        return false;
    if (m_prompter.ask(Prompter::Kind::Information, Prompter::Buttons::OkAbort,
                       QStringLiteral("Complete Deletion of all records for ") + id +
                           QStringLiteral(" across the entire database will now proceed")) != Prompter::Answer::Ok)
        return false;

    // Clutch rows are deleted only where the animal is the female; its tub is unlinked, not
    // deleted. Master goes last, after every row that refers to it.
    static const char* const statements[] = {
        "DELETE FROM mastercodes WHERE Id = ?",
        "DELETE FROM Clutch WHERE FemaleID = ?",
        "DELETE FROM Photos WHERE Id = ?",
        "DELETE FROM Activity WHERE Id = ?",
        "UPDATE tubs SET Animalid = NULL WHERE Animalid = ?",
        "DELETE FROM Master2 WHERE Id = ?",
        "DELETE FROM Master WHERE Id = ?",
    };
    Database& db = m_ws.db();
    // The range is 0 to 6 for seven statements: the first leaves the bar at 0, and the others set
    // it to 1 to 6.
    m_progress.start(0, 6);
    Transaction tx(db, Transaction::Mode::Immediate);
    QString error = tx.error();
    bool ok = tx.isActive();
    for (int i = 0; ok && i < int(std::size(statements)); ++i) {
        ok = db.exec(QString::fromLatin1(statements[i]), {id}, &error);
        if (ok && i > 0)
            m_progress.setValue(i);
    }
    ok = ok && tx.commit(&error);
    if (!ok) {
        tx.rollback();
        m_progress.finish();
        m_prompter.error(error);
        return false;
    }
    m_prompter.information(QStringLiteral("Deletion process complete."));
    m_progress.finish();

    // The animal that took its place in the view becomes current, or the one before it at the end.
    m_ids.removeAt(m_index);
    if (m_index >= m_ids.size())
        m_index = int(m_ids.size()) - 1;
    m_idFieldEnabled = false;
    loadCurrent();
    return true;
}

bool AnimalRecord::settleBeforeClose()
{
    return settlePending();
}

bool AnimalRecord::settlePending()
{
    if (!isEditing())
        return true;
    // Yes saves and passes on Save's result; any other answer undoes the edits and lets the window
    // close.
    if (m_prompter.confirm(ShellMessages::saveChanges()))
        return save();
    cancel();
    return true;
}

// ---- What the window shows beside the fields ----

QString AnimalRecord::animalCode() const
{
    const QString id = m_values.id();
    // An empty Id gives an empty code without reading the database.
    return id.isEmpty() ? QString() : AnimalDetails::animalCode(m_ws.db(), id);
}

QueryRows AnimalRecord::reproductiveHistory() const
{
    return AnimalDetails::reproductiveHistory(m_ws.db(), m_values.id(),
                                              m_values.text(Part::Master, QStringLiteral("Sex")));
}

std::array<QString, AnimalDetails::LineageLabelCount> AnimalRecord::lineageMorphs() const
{
    return AnimalDetails::lineageMorphs(m_ws.db(), m_values);
}

// ---- The morph field ----

QStringList AnimalRecord::morphList() const
{
    return MorphField::morphsFor(m_ws.db(), m_values.text(Part::Master, QStringLiteral("CommonName")));
}

MorphField::Completion AnimalRecord::completeMorph(const QString& typed, bool lastKeyWasBackspace) const
{
    // Outside editing the typed text comes back unchanged, with the cursor at its end and false.
    if (!isEditing())
        return {typed, int(typed.size()), false};
    return MorphField::complete(morphList(), typed, lastKeyWasBackspace);
}

bool AnimalRecord::leaveMorphField(const QString& text)
{
    if (!isEditing())
        return true;
    QString error;
    // The typed morph is stored first; an empty morph ends here without touching the morph list.
    if (!setValue(Part::Master, QStringLiteral("Morph"), text, &error)) {
        m_prompter.error(error);
        return false;
    }
    if (text.isEmpty())
        return true;
    bool added = false;
    QString stored;
    // Adds the morph to the list of the animal's CommonName when it is missing; stored receives
    // the spelling the list holds.
    if (!MorphField::addIfMissing(m_ws.db(), m_values.text(Part::Master, QStringLiteral("CommonName")), text, &added,
                                  &error, &stored)) {
        m_prompter.error(error);
        return false;
    }
    // A listed morph typed in another letter case takes the list's spelling.
    if (stored != text && !setValue(Part::Master, QStringLiteral("Morph"), stored, &error)) {
        m_prompter.error(error);
        return false;
    }
    return true;
}

bool AnimalRecord::hideFinancialEdits(Database& db)
{
    // Reads the first usersetup row; a missing row or a NULL gives 0, so financial edits are then
    // not hidden.
    return db.scalar(QStringLiteral("SELECT Hidefinancial FROM usersetup LIMIT 1")).toInt() != 0;
}
