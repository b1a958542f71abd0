/*
 * Renames an animal's ID across the tables that changeLocked updates. A caller first runs begin,
 * which asks the user to go ahead and refuses animals that appear in any clutch. It then calls
 * submit with the new ID, which validates it, locates an existing animal with that ID instead of
 * renaming, or calls change. change suspends stamping, collects debug lines and runs changeLocked,
 * which repeats the checks inside one immediate transaction before updating the tables in a fixed
 * order. The debug lines are shown only after a commit.
 */
#include "animal_id_change.h"

#include "database.h"
#include "progress.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

namespace {

// Writes the message only when a pointer was given and always returns false, so callers can return
// fail(...) directly.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

/** Raises the stamping suspension flag for its lifetime, whatever way the change ends. */
class StampingSuspension
{
public:
    // The earlier value is saved so that an outer suspension stays in force when this one ends.
    explicit StampingSuspension(RunFlags& flags) : m_flags(flags), m_before(flags.stampingSuspended)
    {
        m_flags.stampingSuspended = true;
    }
    ~StampingSuspension() { m_flags.stampingSuspended = m_before; }
    // Not copyable, since a copy would restore the flag a second time.
    StampingSuspension(const StampingSuspension&) = delete;
    StampingSuspension& operator=(const StampingSuspension&) = delete;

private:
    RunFlags& m_flags;
    bool m_before;
};

int idWidth()
{
    // The width that Schema gives Master.Id, used as the longest allowed new ID.
    return Schema::table(QStringLiteral("Master"))->field(QStringLiteral("Id"))->width;
}

} // namespace

AnimalIdChange::AnimalIdChange(Workspace& workspace, Prompter& prompter, Progress& progress)
    : m_ws(workspace), m_prompter(prompter), m_progress(progress)
{
}

QString AnimalIdChange::femaleHasClutchesMessage(const QString& oldId)
{
    return QStringLiteral("The Female Animal ") + oldId +
           QStringLiteral(" has existing Clutch records. Modification to the ID is not possible.");
}

QString AnimalIdChange::maleHasClutchesMessage(const QString& oldId)
{
    return QStringLiteral("The Male Animal ") + oldId +
           QStringLiteral(" has existing Clutch records. Modification to the ID is not possible.");
}

QString AnimalIdChange::takenMessage(const QString& newId)
{
    return newId + QStringLiteral(" is already assigned to another animal in the system.");
}

void AnimalIdChange::debug(const QString& text)
{
    // Held until the transaction has committed: a message box must never keep the tables locked.
    if (m_ws.flags.debug)
        m_debugLines << text;
}

// Returns false only when a lookup fails. true means the reading worked, with refusal either
// empty, when the animal is in no clutch, or holding one message. The female check runs first, so
// an animal in both roles gets the female message.
bool AnimalIdChange::clutchRefusal(const QString& oldId, QString* refusal, QString* error)
{
    refusal->clear();
    QString readError;
    const bool asFemale =
        m_ws.db()
            .scalar(QStringLiteral("SELECT 1 FROM Clutch WHERE FemaleID = ? LIMIT 1"), {oldId}, &readError)
            .isValid();
    if (!readError.isEmpty())
        return fail(error, readError);
    if (asFemale) {
        *refusal = femaleHasClutchesMessage(oldId);
        return true;
    }
    const bool asMale =
        m_ws.db()
            .scalar(QStringLiteral("SELECT 1 FROM Clutch WHERE MaleID = ? LIMIT 1"), {oldId}, &readError)
            .isValid();
    if (!readError.isEmpty())
        return fail(error, readError);
    if (asMale)
        *refusal = maleHasClutchesMessage(oldId);
    return true;
}

bool AnimalIdChange::begin(const QString& oldId)
{
    const QString announcement = QStringLiteral("Editing of all records for ") + oldId +
                                 QStringLiteral(" across the entire database will now proceed.  You will be prompted "
                                                "to enter a new ID for this animal.");
    // Only Ok goes on; Abort or any other answer ends before the database is read.
    if (m_prompter.ask(Prompter::Kind::Information, Prompter::Buttons::OkAbort, announcement) != Prompter::Answer::Ok)
        return false;
    // The gauge runs only around the clutch check and is finished before any message box is shown.
    m_progress.start(0, 6);
    QString refusal;
    QString error;
    const bool read = clutchRefusal(oldId, &refusal, &error);
    m_progress.finish();
    if (!read) {
        m_prompter.error(error);
        return false;
    }
    if (!refusal.isEmpty()) {
        m_prompter.information(refusal);
        return false;
    }
    return true;
}

QString AnimalIdChange::checkNewId(const QString& newId)
{
    // Quotes are checked before blankness and length, so an ID containing a quote always gets the
    // quote message.
    if (newId.contains(QLatin1Char('\'')))
        return QStringLiteral("Single quotes cannot be used in animal ID.");
    if (newId.contains(QLatin1Char('"')))
        return QStringLiteral("Double quotes cannot be used in animal ID.");
    if (newId.trimmed().isEmpty())
        return QStringLiteral("Enter the new ID for this animal.");
    // The size counts the ID untrimmed: with a width of 10, an 11-character ID is refused.
    if (newId.size() > idWidth())
        return QStringLiteral("An animal ID can have at most %1 characters.").arg(idWidth());
    return {};
}

AnimalIdChange::Outcome AnimalIdChange::submit(const QString& oldId, const QString& newId)
{
    const QString refusal = checkNewId(newId);
    if (!refusal.isEmpty()) {
        m_prompter.information(refusal);
        return Outcome::Refused;
    }
    QString error;
    const bool taken = m_ws.db().scalar(QStringLiteral("SELECT 1 FROM Master WHERE Id = ?"), {newId}, &error).isValid();
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return Outcome::Failed;
    }
    if (taken) {
        // An ID that is taken is not an error here: that animal becomes current and the caller
        // gets Located.
        m_ws.currentAnimalId = newId;
        m_prompter.information(takenMessage(newId));
        m_prompter.information(QStringLiteral("This record has been located for your convenience."));
        return Outcome::Located;
    }
    if (!change(oldId, newId, &error)) {
        m_prompter.error(
            QStringLiteral("The ID of %1 could not be changed: %2\nNothing was changed.").arg(oldId, error));
        return Outcome::Failed;
    }
    m_prompter.information(QStringLiteral("ID Change is complete."));
    // The views are reopened on the change, which leaves the first animal of the view current.
    m_ws.currentAnimalId = firstAnimalOfView();
    return Outcome::Changed;
}

bool AnimalIdChange::change(const QString& oldId, const QString& newId, QString* error)
{
    // Repeated here so that change refuses a bad ID on its own as well.
    const QString refusal = checkNewId(newId);
    if (!refusal.isEmpty())
        return fail(error, refusal);
    StampingSuspension suspension(m_ws.flags);
    // The Debug setting is read again from its settings file on each change.
    m_ws.flags.debug = m_ws.files().isOn(SettingFile::Debug);
    m_debugLines.clear();
    const bool ok = changeLocked(oldId, newId, error);
    // The gauge is finished whether or not the change committed.
    m_progress.finish();
    // Steps of a change that was rolled back did not happen: their messages are dropped with it.
    if (ok) {
        for (const QString& line : std::as_const(m_debugLines))
            m_prompter.message(line);
    }
    m_debugLines.clear();
    return ok;
}

bool AnimalIdChange::changeLocked(const QString& oldId, const QString& newId, QString* error)
{
    Database& db = m_ws.db();
    // One immediate transaction: another workstation cannot slip in between the checks and the last update,
    // and a failure anywhere leaves every table as it was.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive())
        return fail(error, tx.error());

    QString readError;
    // Checked again inside the transaction, because the animal may have gone, or the new ID been
    // taken, since submit looked.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Master WHERE Id = ?"), {oldId}, &readError).isValid())
        return fail(error,
                    readError.isEmpty() ? QStringLiteral("The animal %1 no longer exists.").arg(oldId) : readError);
    if (db.scalar(QStringLiteral("SELECT 1 FROM Master WHERE Id = ?"), {newId}, &readError).isValid())
        return fail(error, takenMessage(newId));
    QString clutches;
    if (!clutchRefusal(oldId, &clutches, error))
        return false;
    if (!clutches.isEmpty())
        return fail(error, clutches);

    m_progress.start(0, 6);
    m_progress.setValue(1);
    // The updates run in this order: Photos, the animal's own Activity rows, Activity rows paired
    // with it, then Master2, Master, tubs and mastercodes.
    if (!db.exec(QStringLiteral("UPDATE Photos SET Id = ? WHERE Id = ?"), {newId, oldId}, error))
        return false;
    debug(QStringLiteral("Photo table processed."));
    m_progress.setValue(2);

    const int own = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Id = ?"), {oldId}).toInt();
    // Each Activity update gets its own range sized by the rows it changes: 5 rows set the range 0
    // to 5, and the gauge jumps to 5 when the update returns.
    m_progress.start(0, own);
    if (!db.exec(QStringLiteral("UPDATE Activity SET Id = ? WHERE Id = ?"), {newId, oldId}, error))
        return false;
    m_progress.setValue(own);
    debug(QStringLiteral("Activity processed."));

    const int paired = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE PairedWith = ?"), {oldId}).toInt();
    m_progress.start(0, paired);
    if (!db.exec(QStringLiteral("UPDATE Activity SET PairedWith = ? WHERE PairedWith = ?"), {newId, oldId}, error))
        return false;
    m_progress.setValue(paired);
    debug(QStringLiteral("Activity paired processed."));

    m_progress.start(0, 7);
    m_progress.setValue(3);
    const struct
    {
        const char* sql;
        const char* debugText;
    } steps[] = {
        {"UPDATE Master2 SET Id = ? WHERE Id = ?", "Master2 processed"},
        {"UPDATE Master SET Id = ? WHERE Id = ?", "Master processed"},
        {"UPDATE tubs SET Animalid = ? WHERE Animalid = ?", "Tubs processed"},
        {"UPDATE mastercodes SET Id = ? WHERE Id = ?", "Codes processed"},
    };
    // The gauge starts at 3 on a 0 to 7 range and each of the four steps adds one, so the last
    // update leaves it at 7.
    int gauge = 3;
    for (const auto& step : steps) {
        if (!db.exec(QString::fromLatin1(step.sql), {newId, oldId}, error))
            return false;
        debug(QString::fromLatin1(step.debugText));
        m_progress.setValue(++gauge);
    }
    // A failed commit is returned like any other failure, so change drops the debug lines for it
    // too.
    return tx.commit(error);
}

QString AnimalIdChange::firstAnimalOfView()
{
    const QString condition = m_ws.filter.sqlCondition();
    // Uses the same filter as the main view, ordered by Id, giving the first visible animal, or an
    // empty ID when the filter hides every animal.
    const QString sql = QStringLiteral("SELECT Id FROM Master%1 ORDER BY Id LIMIT 1")
                            .arg(condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition);
    return m_ws.db().scalar(sql).toString();
}
