/*
 * Posts a station's scanned rows as activity records inside one immediate write transaction.
 * post() reads the rows through ScanBatch and hands each to postRow, which resolves the animal and
 * branches on the first four characters of the action to the feeding, refusal, clutch, breeding or
 * maintenance path. Each path fills an ActivityRow and stores it through the shared Batch, which
 * carries the record date, the default feeder state, the log, the shortage warnings and the `Num`
 * of each row that wrote something. A problem with one row is logged and returns true so the batch
 * goes on; a false return is a database error that rolls everything back and keeps the station's
 * rows.
 */
#include "scan_posting.h"

#include "activity_row.h"
#include "activity_store.h"
#include "activity_vocabulary.h"
#include "clutch_records.h"
#include "codes.h"
#include "feeder_inventory.h"
#include "feeding.h"
#include "progress.h"
#include "prompter.h"
#include "scan_batch.h"
#include "scan_words.h"
#include "schema.h"
#include "workspace.h"

#include <QSqlQuery>

namespace {

// The value a row's `refu`, `sent` and `forc` fields hold when set.
const QString Yes = QStringLiteral("Y");

/** Raises the scan-posting flag for the life of the batch's transaction; lowered on every way out. */
class ScanPostingFlag
{
public:
    // In post() this is declared before the Transaction, so the flag is still raised while the
    // transaction commits or rolls back and is lowered only after it is destroyed.
    explicit ScanPostingFlag(Workspace& ws) : m_ws(ws) { m_ws.flags.scanPosting = true; }
    ~ScanPostingFlag() { m_ws.flags.scanPosting = false; }
    ScanPostingFlag(const ScanPostingFlag&) = delete;
    ScanPostingFlag& operator=(const ScanPostingFlag&) = delete;

private:
    Workspace& m_ws;
};

/** Codes are looked up exactly as they stand in the batch: the parse has cased them already. */
std::optional<QString> animalOf(Database& db, const QString& code, QString* error)
{
    // An empty error with no id means the code is unknown, which callers log; a set error fails
    // the whole batch.
    return Codes::lookupAnimalId(db, code, QStringLiteral("X"), Codes::UnknownCaseMode::AsScanned, error);
}

// For example "Scan error.  " + the width reason + "  Left out for " + the scanned code.
QString widthLogLine(const QString& why, const QString& code)
{
    return QStringLiteral("Scan error.  ") + why + QStringLiteral("  Left out for ") + code;
}

} // namespace

struct ScanPosting::Batch
{
    Batch(Workspace& ws, Prompter& prompter) : store(ws), feeding(ws, prompter) { store.keepStatements(); }

    QDate recordDate;
    FeederState feederState = FeederState::Live;
    ActivityStore store;
    Feeding feeding;
    QStringList log;      // the lines of this posting, added to the window's log once committed
    QStringList warnings; // inventory shortages, shown after the commit
    bool wrote = false;   // the row being posted stored something
    QList<int> posted;    // the rows that did
};

ScanPosting::ScanPosting(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

QString ScanPosting::completeMessage()
{
    return QStringLiteral("Data Processing is Complete.");
}

QString ScanPosting::checkLogMessage()
{
    return QStringLiteral("Check error log.");
}

// Traces: "LV" gives "L", "FT" stays "FT", empty with PreKilled gives "PK", empty with Live gives
// "L".
QString ScanPosting::foodState(const QString& fstate, FeederState feederState)
{
    if (fstate == QLatin1String("LV"))
        return QStringLiteral("L");
    if (!fstate.isEmpty())
        return fstate;
    switch (feederState) {
    case FeederState::PreKilled:
        return QStringLiteral("PK");
    case FeederState::FrozenThawed:
        return QStringLiteral("FT");
    case FeederState::Live:
        break;
    }
    return QStringLiteral("L");
}

ScanPosting::Outcome ScanPosting::post(const QString& station, const QDate& recordDate, FeederState feederState,
                                       QStringList& log, Progress* progress)
{
    // The station name goes into the final DELETE, so only the known station names are accepted,
    // before anything is opened.
    if (!ScanStation::names().contains(station)) {
        m_prompter.information(ScanStation::mustSelectMessage());
        return Outcome::Failed;
    }
    // Cleared first so that a failed or empty post leaves postedRows() empty.
    m_posted.clear();
    NullProgress noGauge;
    // NullProgress lets the loop call the gauge without checking for a caller's progress.
    Progress& gauge = progress ? *progress : noGauge;
    Batch batch(m_ws, m_prompter);
    batch.recordDate = recordDate;
    batch.feederState = feederState;

    QString error;
    // -1 means failed, 0 means the station had no rows, otherwise the count of rows handled.
    qsizetype posted = -1;
    {
        ScanPostingFlag flag(m_ws);
        Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
        std::optional<QList<ScanRow>> rows;
        // Rows are read only once the transaction is active; when ok is false, rows may be empty,
        // and later uses are guarded by ok first.
        bool ok = tx.isActive() && (rows = ScanBatch(m_ws, m_prompter).rows(station, &error)).has_value();
        if (ok && !rows->isEmpty()) {
            gauge.start(0, int(rows->size()), QStringLiteral("Posting Scanned Data..."));
            // The loop stops at the first row that fails; i is passed on as the counter that keeps
            // stamps apart.
            for (qsizetype i = 0; ok && i < rows->size(); ++i) {
                batch.wrote = false;
                ok = postRow(batch, rows->at(i), int(i), &error);
                // A row that was only logged returns true with wrote false, so it is not counted
                // as posted.
                if (ok && batch.wrote)
                    batch.posted << rows->at(i).num;
                gauge.setValue(int(i) + 1);
            }
            if (ok) {
                gauge.setPhase(QStringLiteral("Deleting Temp Data..."));
                // Deleted in the same transaction as the inserts, so a rollback keeps every
                // scanned row for another try.
                ok = m_ws.db().exec(QStringLiteral("DELETE FROM scan WHERE Station = ?"), {station}, &error);
            }
            gauge.finish();
        }
        // An empty batch is rolled back rather than committed, though nothing was written.
        if (ok && !rows->isEmpty() && tx.commit(&error)) {
            posted = rows->size();
            m_posted = batch.posted;
        } else {
            // When a step failed or the commit failed without a message, the transaction's own
            // error is used.
            if (ok && rows->isEmpty())
                posted = 0;
            else if (error.isEmpty())
                error = tx.error();
            tx.rollback();
        }
    }

    // Prompts come after the block, so the flag and the transaction are released before any
    // message is shown.
    if (posted < 0) {
        m_prompter.error(
            QStringLiteral("Nothing was posted; the scans of %1 are kept for another try: %2").arg(station, error));
        return Outcome::Failed;
    }
    if (posted == 0) {
        m_prompter.message(QStringLiteral("Nothing was posted: %1 has no scanned rows.").arg(station));
        // The caller's log may already hold the parse's lines, which is why it is checked even
        // when nothing was posted.
        if (!log.isEmpty())
            m_prompter.message(checkLogMessage());
        return Outcome::NothingToPost;
    }
    // This posting's lines reach the window's log only after a commit; a failed post adds none.
    log << batch.log;
    for (const QString& warning : std::as_const(batch.warnings))
        m_prompter.message(warning);
    m_prompter.message(completeMessage());
    if (log.isEmpty())
        return Outcome::Complete;
    m_prompter.message(checkLogMessage());
    return Outcome::CheckLog;
}

bool ScanPosting::postRow(Batch& batch, const ScanRow& row, int handled, QString* error)
{
    QString lookupError;
    const std::optional<QString> id = animalOf(m_ws.db(), row.codeid, &lookupError);
    if (!lookupError.isEmpty()) {
        *error = lookupError;
        return false;
    }
    if (!id) {
        batch.log << QStringLiteral("Scan error.  No Master Record for ") + row.codeid;
        return true;
    }

    // The word is the first four characters (for "FEED00004", "FEED"); postFeeding reads the rest
    // as the food code.
    const QString word = row.act.left(4);
    if (word == ScanWords::refused())
        return postRefusal(batch, *id, error);
    const QString name = ScanWords::activityName(word);
    if (name.isEmpty())
        return true; // a lone "SENT" or "FORC", or a word of no list: nothing to post

    ActivityRow activity;
    activity.id = *id;
    activity.date = batch.recordDate;
    activity.activity = name;
    // The scan-posting flag keeps this stamp; the counter keeps the rows of one animal in one second apart.
    activity.stamp =
        m_ws.clock().today().toString(QStringLiteral("yyyyMMdd")) + batch.store.momentText() + QString::number(handled);
    activity.totalAssociatedCost = 0.0;

    if (word == ScanWords::feedPrefix())
        return postFeeding(batch, row, activity, error);
    if (ScanWords::clutchWords().contains(word))
        return postClutch(batch, row, activity, error);
    // Breeding rows take the male and the morph key into `PairedWith` and `User2`, and the
    // quantity into `Length`.
    if (ScanWords::isBreedingWord(word)) {
        if (!findMale(batch, row, activity.id, true, &activity.pairedWith, &activity.user2, error))
            return false;
        activity.length = row.qty;
        return store(batch, row, activity, error);
    }
    // Maintenance and observation, the weight among them: the count (the grams of a weight) goes into `Weight`.
    QString unusedMorph;
    // Maintenance rows record the male if scanned, but the morph he yields is dropped.
    if (!findMale(batch, row, activity.id, false, &activity.pairedWith, &unusedMorph, error))
        return false;
    activity.weight = row.qty;
    return store(batch, row, activity, error);
}

bool ScanPosting::postFeeding(Batch& batch, const ScanRow& row, ActivityRow& activity, QString* error)
{
    const QString foodCode = row.act.mid(4);
    QString readError;
    const std::optional<QString> item = FeederInventory::itemForCode(m_ws.db(), foodCode, &readError);
    if (!readError.isEmpty()) {
        *error = readError;
        return false;
    }
    // The food code is looked up before anything is charged, so an unknown code draws no stock.
    if (!item) {
        // No food type to write and no stock to draw: the feeding is left to the keeper, with the log line.
        batch.log << QStringLiteral("Scan error.  No Food Item ") + foodCode;
        return true;
    }
    activity.foodType = *item;
    activity.foodState = foodState(row.fstate, batch.feederState);
    activity.foodQty = row.qty;
    // Only one flag is set, in this order: a row with both `refu` and `sent` set is only marked
    // refused.
    if (row.refu == Yes)
        activity.foodRefused = true;
    else if (row.sent == Yes)
        activity.scented = true;
    else if (row.forc == Yes)
        activity.forceFeed = true;
    // Checked before charging, so a row left out for width neither draws stock nor is stored.
    if (const QString why =
            Schema::widthError(QStringLiteral("Activity"),
                               {{QStringLiteral("Id"), activity.id}, {QStringLiteral("FoodType"), activity.foodType}});
        !why.isEmpty()) {
        batch.log << widthLogLine(why, row.codeid);
        return true;
    }
    const std::optional<FeedingCharge> charge =
        batch.feeding.chargeLocked(activity.foodType, row.qty, ZeroQuantity::PricedAsOne, error);
    // No charge is a database error and fails the batch; a shortage is only a warning shown after
    // the commit.
    if (!charge)
        return false;
    if (!charge->shortageMessage.isEmpty())
        batch.warnings << charge->shortageMessage;
    activity.totalAssociatedCost = charge->cost;
    batch.wrote = batch.store.insert(activity, error);
    return batch.wrote;
}

bool ScanPosting::postRefusal(Batch& batch, const QString& id, QString* error)
{
    // The animal must be one the main window shows; its latest feeding by date is marked refused.
    QString readError;
    // An animal the main window does not show is skipped silently (true); a read error fails the
    // batch.
    if (!m_ws.filter.shownMorph(m_ws.db(), id, &readError)) {
        *error = readError;
        return readError.isEmpty();
    }
    const QVariant stamp = m_ws.db().scalar(
        QStringLiteral("SELECT Stamp FROM Activity WHERE Id = ? AND Activity = ? ORDER BY Date DESC, Stamp DESC "
                       "LIMIT 1"),
        {id, ActivityVocabulary::feed()}, &readError);
    if (!readError.isEmpty()) {
        *error = readError;
        return false;
    }
    // An animal with no feeding has nothing to mark, and the row is skipped without a log line.
    if (!stamp.isValid())
        return true;
    ActivityStore store(m_ws);
    std::optional<ActivityRow> feeding = store.find(id, stamp.toString());
    if (!feeding)
        return true;
    // Counted as written so that its scan line is not reported as unposted.
    if (feeding->foodRefused) {
        batch.wrote = true; // marked already: nothing is left to do
        return true;
    }
    feeding->foodRefused = true;
    batch.wrote = store.update(id, stamp.toString(), *feeding, error);
    return batch.wrote;
}

// Leaves maleId and maleMorph untouched when no male is scanned. An unknown male is logged and the
// row still posts without him. With morphKey, a morph key found in `morph` replaces the shown
// male's morph; an unknown key is logged and the row goes on.
bool ScanPosting::findMale(Batch& batch, const ScanRow& row, const QString& animalId, bool morphKey, QString* maleId,
                           QString* maleMorph, QString* error)
{
    QString readError;
    if (!row.male.isEmpty()) {
        if (const std::optional<QString> male = animalOf(m_ws.db(), row.male, &readError)) {
            *maleId = *male;
            // His morph only when the main window shows him, as a locate in its view would find him.
            if (const std::optional<QString> morph = m_ws.filter.shownMorph(m_ws.db(), *male, &readError))
                *maleMorph = *morph;
        } else if (readError.isEmpty()) {
            batch.log << QStringLiteral("Scan error.  No Male Record for ") + row.male;
        }
        if (!readError.isEmpty()) {
            *error = readError;
            return false;
        }
    }
    if (morphKey && !row.mmorph.isEmpty()) {
        // The whole morph list, whatever common name the main window shows.
        const QVariant morph =
            m_ws.db().scalar(QStringLiteral("SELECT COALESCE(Morph, '') FROM morph WHERE Code = ? ORDER BY %1 LIMIT 1")
                                 .arg(Database::tableOrder()),
                             {row.mmorph}, &readError);
        if (!readError.isEmpty()) {
            *error = readError;
            return false;
        }
        // scalar gives an invalid QVariant when no `morph` row has the code.
        if (morph.isValid())
            *maleMorph = morph.toString();
        else
            batch.log << QStringLiteral("Scan error.  No Morph Key for ") + animalId + QStringLiteral(" ") + row.mmorph;
    }
    return true;
}

bool ScanPosting::postClutch(Batch& batch, const ScanRow& row, ActivityRow& activity, QString* error)
{
    Database& db = m_ws.db();
    // Done first, so a failed lookup stops the clutch before any numbering is touched.
    if (!findMale(batch, row, activity.id, true, &activity.pairedWith, &activity.user2, error))
        return false;
    QString readError;
    const QString species =
        db.scalar(QStringLiteral("SELECT Species FROM Master WHERE Id = ?"), {activity.id}, &readError).toString();
    SpeciesBreeding breeding;
    if (readError.isEmpty())
        breeding = ClutchRecords::speciesOf(db, species, &readError);
    // As the activity dialog starts it: a species whose clutch counter is empty begins at 1.
    if (!readError.isEmpty() || !ClutchRecords::startNumbering(db, breeding, &readError)) {
        *error = readError;
        return false;
    }
    const std::optional<QString> clutchId =
        ClutchRecords::unusedClutchIdLocked(db, breeding, batch.recordDate, activity.id, error);
    if (!clutchId)
        return false;
    activity.clutchId = *clutchId;
    // The scanned count goes to both eggs laid and eggs good; the clutch record keeps it as its
    // total with good, bad and questionable at zero.
    activity.numEggsLaid = row.qty;
    activity.numEggsGood = row.qty;
    if (const QString why =
            Schema::widthError(QStringLiteral("Activity"), {{QStringLiteral("Id"), activity.id},
                                                            {QStringLiteral("PairedWith"), activity.pairedWith},
                                                            {QStringLiteral("ClutchID"), activity.clutchId},
                                                            {QStringLiteral("User2"), activity.user2}});
        !why.isEmpty()) {
        batch.log << widthLogLine(why, row.codeid);
        return true;
    }

    NewClutch clutch;
    clutch.clutchId = activity.clutchId;
    clutch.femaleId = activity.id;
    clutch.maleId = activity.pairedWith;
    clutch.maleMorph = activity.user2;
    clutch.date = batch.recordDate;
    // A "KLCH" action records eggs with artificial incubation; any other clutch word records
    // maternal incubation.
    clutch.eggs = row.act.startsWith(QLatin1String("KLCH"));
    clutch.good = clutch.bad = clutch.questionable = 0;
    clutch.total = row.qty;
    ClutchStyle style;
    style.takeBarcode = false;
    style.projectLiveBirth = true;
    style.incubationType = clutch.eggs ? QStringLiteral("Artificial") : QStringLiteral("Maternal");
    // Incubation days are passed only for a known species; otherwise a null QVariant. Clutch
    // insert, number taken and activity insert run in that order, and any failure rolls the batch
    // back so the number is not used up.
    if (!ClutchRecords::insertLocked(db, clutch, breeding.found ? breeding.incubationDays : QVariant(), nullptr, error,
                                     style) ||
        !ClutchRecords::numberTakenLocked(db, breeding, error) || !batch.store.insert(activity, error))
        return false;
    batch.wrote = true;
    if (!breeding.found)
        batch.log << QStringLiteral("Scan error.  No Species Record for %1.  Clutch ID %2 has no prefix.")
                         .arg(activity.id, activity.clutchId);
    return true;
}

// Shared by breeding and maintenance rows: the width check guards `Id`, `PairedWith` and `User2`,
// and a row left out keeps wrote false.
bool ScanPosting::store(Batch& batch, const ScanRow& row, ActivityRow& activity, QString* error)
{
    if (const QString why =
            Schema::widthError(QStringLiteral("Activity"), {{QStringLiteral("Id"), activity.id},
                                                            {QStringLiteral("PairedWith"), activity.pairedWith},
                                                            {QStringLiteral("User2"), activity.user2}});
        !why.isEmpty()) {
        batch.log << widthLogLine(why, row.codeid);
        return true;
    }
    batch.wrote = batch.store.insert(activity, error);
    return batch.wrote;
}
