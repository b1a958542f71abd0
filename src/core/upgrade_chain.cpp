/*
 * Runs the ordered list of data upgrade steps, each recorded as done by a marker file in the data
 * directory. run walks the list for a phase and hands each step without a marker to runStep.
 * runStep shows the step's opening messages, then takes an exclusive transaction. In it, runStep
 * adds the columns the data model assigns to that marker and runs the step's work, then commits.
 * It then writes the marker and shows the completion message. A step found already done, by its
 * columns being present or by its done check, only gets its marker written, and StepContext
 * carries a list step's list into that marker file.
 */
#include "upgrade_chain.h"

#include "builtin_lists.h"
#include "codes.h"
#include "line_file.h"
#include "progress.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <functional>

namespace {

// Made afresh by runStep for each step. It lends the step the chain's workspace, prompter and
// progress, and starts with empty markerLines.
struct StepContext
{
    Workspace& ws;
    Prompter& prompter;
    Progress& progress;
    /** What the marker file receives; the list steps put their list here. */
    QStringList markerLines;
};

using Work = std::function<bool(StepContext&, QString*)>;
/** Whether a step that adds no columns finds its work done already. */
using Done = std::function<bool(StepContext&)>;

// Stores the message when a place is given and always returns false.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// One UPDATE sets the named columns to 0 in every row of the table. For example, usersetup with
// s1num and s1auto gives UPDATE "usersetup" SET "s1num" = 0, "s1auto" = 0.
bool setFalse(Database& db, const QString& table, const QStringList& fields, QString* error)
{
    QStringList assignments;
    for (const QString& f : fields)
        assignments << QStringLiteral("\"%1\" = 0").arg(f);
    return db.exec(QStringLiteral("UPDATE \"%1\" SET %2").arg(table, assignments.join(QStringLiteral(", "))), {},
                   error);
}

/** The row ids of a table in table order. */
bool rowIds(Database& db, const QString& table, QList<QVariant>* ids, QString* error)
{
    // Ids are read as 64-bit numbers and appended to the caller's list, after anything already in
    // it.
    QSqlQuery q;
    if (!db.select(
            q,
            QStringLiteral("SELECT %2 FROM \"%1\" ORDER BY %3").arg(table, Database::rowKey(), Database::tableOrder()),
            {}, error))
        return false;
    while (q.next())
        ids->append(q.value(0).toLongLong());
    return true;
}

bool readCounter(Database& db, const QString& field, std::optional<qint64>* value, QString* error)
{
    // A separate error string tells a failed query apart from an empty value, since both give an
    // empty text.
    QString readError;
    const QString text = db.scalar(QStringLiteral("SELECT \"%1\" FROM usersetup LIMIT 1").arg(field), {}, &readError)
                             .toString()
                             .trimmed();
    if (!readError.isEmpty())
        return fail(error, readError);
    // A blank or NULL counter gives nullopt rather than 0. Text that is not a whole number stops
    // with a message naming the field and the text.
    if (text.isEmpty()) {
        *value = std::nullopt;
        return true;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return fail(error, QStringLiteral("%1 of usersetup holds \"%2\", which is not a number.").arg(field, text));
    *value = number;
    return true;
}

bool storeCounter(Database& db, const QString& field, qint64 value, QString* error)
{
    // The counter is written as decimal text into every usersetup row, matching readCounter, which
    // reads it back as text.
    return db.exec(QStringLiteral("UPDATE usersetup SET \"%1\" = ?").arg(field), {QString::number(value)}, error);
}

/** Gives every row of the table, in table order, the padded running number from start; returns the next number. */
bool numberRows(Database& db, const QString& table, const QString& field, qint64 start, qint64* next, QString* error)
{
    // Rows are numbered in table order by Codes::numberRows, starting from start. next receives
    // the number after the last one given.
    QList<QVariant> ids;
    return rowIds(db, table, &ids, error) &&
           Codes::numberRows(
               db, QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE %3 = ?").arg(table, field, Database::rowKey()),
               ids, 5, start, next, error);
}

bool animalCodes(StepContext& c, QString* error)
{
    Database& db = c.ws.db();
    // Runs only while mastercodes is empty, so a second run inserts no duplicate codes. Each
    // Master Id, in table order, gets an inserted code row starting at 1, and nextcode becomes the
    // number after the last.
    if (db.rowCount(QStringLiteral("mastercodes")) != 0)
        return true;
    QSqlQuery q;
    if (!db.select(q, QStringLiteral("SELECT Id FROM Master ORDER BY %1").arg(Database::tableOrder()), {}, error))
        return false;
    QList<QVariant> ids;
    while (q.next())
        ids << q.value(0).toString();
    // The read is finished before any insert begins.
    q.finish();
    qint64 next = 1;
    return Codes::numberRows(db, QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)"), ids, 9, 1, &next,
                             error) &&
           db.exec(QStringLiteral("UPDATE usersetup SET nextcode = ?"), {QString::number(next)}, error);
}

bool rackCodes(StepContext& c, QString* error)
{
    Database& db = c.ws.db();
    // A rowCount of zero or less skips the step and leaves nextrackcode untouched.
    if (db.rowCount(QStringLiteral("rack")) <= 0)
        return true;
    qint64 next = 1;
    return numberRows(db, QStringLiteral("rack"), QStringLiteral("code"), 1, &next, error) &&
           storeCounter(db, QStringLiteral("nextrackcode"), next, error);
}

bool morphCodes(StepContext& c, QString* error)
{
    Database& db = c.ws.db();
    // As with racks: a rowCount of zero or less skips the step and leaves nextmorphcode as it was.
    if (db.rowCount(QStringLiteral("morph")) <= 0)
        return true;
    qint64 next = 1;
    return numberRows(db, QStringLiteral("morph"), QStringLiteral("Code"), 1, &next, error) &&
           storeCounter(db, QStringLiteral("nextmorphcode"), next, error);
}

/**
 * Food items and clutches take numbers of the shared series. The shared counter is then raised by the next number
 * (added to its old value when it had one), as older versions did.
 */
bool sharedSeriesCodes(StepContext& c, const QString& table, const QString& field, bool startAtCounter, QString* error)
{
    Database& db = c.ws.db();
    if (db.rowCount(table) <= 0)
        return true;
    std::optional<qint64> counter;
    if (!readCounter(db, QStringLiteral("nextmorphcode"), &counter, error))
        return false;
    // Food items start at 1 whatever the counter holds; clutches start at the counter when it has
    // a value. For example, with nextmorphcode at 40 and three clutches, they take 40, 41 and 42,
    // next is 43, and the counter becomes 40 + 43 = 83. With no counter and three food items, they
    // take 1, 2 and 3, and the counter becomes 4.
    const qint64 start = startAtCounter && counter ? *counter : 1;
    qint64 next = start;
    if (!numberRows(db, table, field, start, &next, error))
        return false;
    return storeCounter(db, QStringLiteral("nextmorphcode"), counter ? *counter + next : next, error);
}

bool moveFoodItemsFile(StepContext& c, QString* error)
{
    // Moves fooditems.ini from the installation folder to the data directory by copying and then
    // deleting, replacing any file already there. A stop between the copy and the delete leaves
    // both files, and a later run copies again.
    const QString oldFile = c.ws.installationPath() + QStringLiteral("fooditems.ini");
    if (!QFileInfo::exists(oldFile))
        return true;
    const QString newFile = c.ws.dataDirectory() + QStringLiteral("fooditems.ini");
    if (QFileInfo::exists(newFile) && !QFile::remove(newFile))
        return fail(error, QStringLiteral("Cannot replace %1.").arg(newFile));
    if (!QFile::copy(oldFile, newFile))
        return fail(error, QStringLiteral("Cannot copy %1 to %2.").arg(oldFile, newFile));
    if (!QFile::remove(oldFile))
        return fail(error, QStringLiteral("Cannot delete %1.").arg(oldFile));
    return true;
}

bool racksFromTubs(StepContext& c, QString* error)
{
    // Each animal gets the rack and tub of its first tubs row in table order. Animals with no tubs
    // row keep their rackid and tubid.
    Database& db = c.ws.db();
    QSqlQuery animals;
    if (!db.select(animals, QStringLiteral("SELECT Id FROM Master ORDER BY Id"), {}, error))
        return false;
    QStringList ids;
    while (animals.next())
        ids << animals.value(0).toString();
    // The Id list is read completely and finished before the per-animal queries and updates.
    animals.finish();
    for (const QString& id : ids) {
        QSqlQuery tub;
        if (!db.select(tub,
                       QStringLiteral("SELECT Rackid, Tubid FROM tubs WHERE Animalid = ? ORDER BY %1 LIMIT 1")
                           .arg(Database::tableOrder()),
                       {id}, error))
            return false;
        if (!tub.next())
            continue;
        const QVariantList values{tub.value(0), tub.value(1), id};
        tub.finish();
        if (!db.exec(QStringLiteral("UPDATE Master SET rackid = ?, tubid = ? WHERE Id = ?"), values, error))
            return false;
    }
    return true;
}

Work extendActivityList(const QStringList& names)
{
    // Starts from the activity list file when it exists, or from the built-in names otherwise, and
    // appends the step's names. The whole list goes to markerLines, so the marker file records it.
    return [names](StepContext& c, QString* error) {
        const SettingsFiles files = c.ws.files();
        QStringList list = files.exists(SettingFile::ActivityItemsIni) ? files.lines(SettingFile::ActivityItemsIni)
                                                                       : BuiltinLists::activityNames();
        list << names;
        c.markerLines = list;
        return files.writeLines(SettingFile::ActivityItemsIni, list, error);
    };
}

/**
 * A list step whose names already end the list was stopped between writing the list and writing its marker: it is
 * done, and appending again would list its names twice.
 */
Done activityListExtended(const QStringList& names)
{
    return [names](StepContext& c) {
        const SettingsFiles files = c.ws.files();
        if (!files.exists(SettingFile::ActivityItemsIni))
            return false;
        const QStringList list = files.lines(SettingFile::ActivityItemsIni);
        // Done only if the file's last entries equal the step's names in order. For example, names
        // {A, B} with a file ending "..., A, B" count as done, while a file ending "B, A" does
        // not.
        if (list.size() < names.size() || list.mid(list.size() - names.size()) != names)
            return false;
        // Filled here too, so the marker written for a step found done holds the same list as one
        // written after the work.
        c.markerLines = list;
        return true;
    };
}

bool secondHalfForEveryAnimal(StepContext& c, QString* error)
{
    Database& db = c.ws.db();
    // The workspace filter is set to show all before the work starts.
    c.ws.filter.showAll();
    c.ws.filter.setShowAllChecked(true);
    QSqlQuery q;
    if (!db.select(q, QStringLiteral("SELECT Id FROM Master ORDER BY Id"), {}, error))
        return false;
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    q.finish();
    // Progress runs from 0 to the number of animals and is finished on both the failing and the
    // normal exit.
    c.progress.start(0, int(ids.size()));
    int done = 0;
    for (const QString& id : ids) {
        // Checked without an error place; a result that is not valid is taken as no Master2 row,
        // and the insert is tried.
        const bool present = db.scalar(QStringLiteral("SELECT 1 FROM Master2 WHERE Id = ?"), {id}).isValid();
        const bool ok =
            present ? db.exec(QStringLiteral("UPDATE Master2 SET FeedingInterval = 0 WHERE Id = ? AND "
                                             "(FeedingInterval IS NULL OR FeedingInterval = '')"),
                              {id}, error)
                    : db.exec(QStringLiteral("INSERT INTO Master2 (Id, FeedingInterval, Sold, Inactive) VALUES (?, 0, 0, 0)"),
                              {id}, error);
        if (!ok) {
            c.progress.finish();
            return false;
        }
        c.progress.setValue(++done);
    }
    c.progress.finish();
    return true;
}

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// A step with no work only adds the columns columnsOf finds for its marker; before and completion
// are the texts shown around it.
struct UpgradeChain::Step
{
    QString marker;
    Phase phase;
    QStringList before;
    Work work;
    QString completion;
    // Asked only for steps that add no columns; see isDone in runStep.
    Done done = {};
};

namespace {

const QList<UpgradeChain::Step>& steps()
{
    using P = UpgradeChain::Phase;
    // The list order is the run order. A step runs only after every earlier step of its phase
    // whose marker was missing has succeeded.
    static const QList<UpgradeChain::Step> list{
        {s("v13.ini"),
         P::Creation,
         {s("Conversion Starting for Activity Data.")},
         [](StepContext& c, QString* e) { return setFalse(c.ws.db(), s("Activity"), {s("Scented")}, e); },
         s("Conversion 1.3 Complete for Activity Data.")},
        {s("v19.ini"), P::Creation, {}, {}, s("Conversion 1.9 Complete.")},
        {s("v22.ini"),
         P::Creation,
         {s("Conversion Starting for Version 2.2  Please Click OK and Wait. You Will See a Message When Complete.")},
         [](StepContext& c, QString* e) {
             QStringList flags;
             // Zeroes the five flags of each of the four segments, 20 columns in all; the other
             // segment columns are not touched.
             for (int k = 1; k <= 4; ++k) {
                 for (const char* f : {"num", "auto", "year", "alpha", "prompt"})
                     flags << QStringLiteral("s%1%2").arg(k).arg(QString::fromLatin1(f));
             }
             return setFalse(c.ws.db(), s("usersetup"), flags, e);
         },
         s("Conversion 2.2 Complete. Please Click OK and Wait.")},
        {s("v222.ini"), P::Creation, {}, moveFoodItemsFile, s("Data upgrade to version 222 complete.")},
        {s("v227.ini"),
         P::Creation,
         {},
         [](StepContext& c, QString* e) { return setFalse(c.ws.db(), s("Photos"), {s("cofo")}, e); },
         s("Data upgrade to version 227 complete.")},
        {s("v228.ini"),
         P::Creation,
         {},
         [](StepContext& c, QString* e) { return setFalse(c.ws.db(), s("feedpick"), {s("blue")}, e); },
         s("Data upgrade to version 228 complete.")},
        {s("v229.ini"), P::Creation, {}, {}, s("Data upgrade to version 229 complete.")},
        {s("v2210.ini"), P::Creation, {}, racksFromTubs, s("Data upgrade to version 2210 complete.")},
        {s("v2211.ini"), P::Creation, {}, {}, s("Data upgrade to version 2211 complete.")},
        {s("v2212.ini"), P::Creation, {}, {}, s("Data upgrade to version 2212 complete.")},
        {s("v2213.ini"), P::Creation, {}, {}, s("Data upgrade to version 2213 complete.")},
        {s("v2215.ini"), P::Creation, {}, {}, s("Data upgrade to version 2215 complete.")},
        {s("v23.ini"), P::Creation, {}, animalCodes, s("Data upgrade to version 23 complete.")},
        {s("v231.ini"), P::Creation, {}, rackCodes, s("Data upgrade to version 231 complete.")},
        {s("v232.ini"), P::Creation, {}, morphCodes, s("Data upgrade to version 232 complete.")},
        {s("v303.ini"),
         P::Creation,
         {},
         [](StepContext& c, QString* e) { return sharedSeriesCodes(c, s("fooditems"), s("code"), false, e); },
         s("Data upgrade to version 303 complete.")},
        {s("v37.ini"), P::Creation, {}, {}, s("Data upgrade to version 37 complete.")},
        {s("v39.ini"), P::Creation, {}, {}, s("Data upgrade to version 39 complete.")},
        {s("v4.ini"), P::Creation, {}, {}, s("Data upgrade to version 4 complete.")},
        {s("v45.ini"),
         P::Creation,
         {},
         [](StepContext& c, QString* e) { return sharedSeriesCodes(c, s("Clutch"), s("barcode"), true, e); },
         s("Data upgrade to version 45 complete.")},
        {s("v47.ini"), P::Creation, {}, {}, s("Data upgrade to version 47 complete.")},
        {s("v48.ini"), P::Creation, {}, {}, s("Data upgrade to version 48 complete.")},
        {s("vactlist.ini"),
         P::FirstShow,
         {},
         extendActivityList(BuiltinLists::activityListUpgrade1()),
         s("Data upgrade to activity list complete."),
         activityListExtended(BuiltinLists::activityListUpgrade1())},
        {s("vactlist305.ini"),
         P::FirstShow,
         {},
         extendActivityList(BuiltinLists::activityListUpgrade2()),
         s("Data upgrade 305 to activity list complete."),
         activityListExtended(BuiltinLists::activityListUpgrade2())},
        {s("v481.ini"),
         P::FirstShow,
         {s("Data upgrade to version 481 will now proceed. Click ok and wait for completion message."),
          s("The database filter will be set to SHOW ALL for this update.  You may hide inactives once it is "
            "complete.  Click ok and wait."),
          s("THIS MAY TAKE SEVERAL MINUTES! BE PATIENT AND WAIT FOR THE COMPLETION MESSAGE")},
         secondHalfForEveryAnimal,
         s("Data upgrade to version 481 complete.")},
    };
    return list;
}

/** The columns a step adds, from the data model: the fields whose addedBy names the step's marker. */
QList<QPair<QString, QString>> columnsOf(const QString& marker)
{
    // Scans every field of every table in the data model; a marker that no field names gives an
    // empty list.
    QList<QPair<QString, QString>> columns;
    for (const Schema::Table& t : Schema::tables()) {
        for (const Schema::Field& f : t.fields) {
            if (f.addedBy == marker)
                columns << qMakePair(t.name, f.name);
        }
    }
    return columns;
}

bool inPhase(const UpgradeChain::Step& step, UpgradeChain::Phase phase)
{
    // Phase::All selects every step; any other phase selects only the steps tagged with it.
    return phase == UpgradeChain::Phase::All || step.phase == phase;
}

/** Makes sure a file can be made in the folder, without leaving one behind. */
bool folderWritable(const QString& folder, QString* reason)
{
    // The folder is joined directly to the file name, so it must end with a separator. The probe
    // is removed when QTemporaryFile goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral(".vexlo-write-check-XXXXXX"));
    if (!probe.open()) {
        *reason = probe.errorString();
        return false;
    }
    return true;
}

} // namespace

// Holds references only: the workspace, prompter and progress must outlive the chain.
UpgradeChain::UpgradeChain(Workspace& workspace, Prompter& prompter, Progress& progress)
    : m_ws(workspace), m_prompter(prompter), m_progress(progress)
{
}

QStringList UpgradeChain::markerFiles()
{
    // Every step's marker in run order, whatever its phase.
    QStringList markers;
    for (const Step& step : steps())
        markers << step.marker;
    return markers;
}

QList<QPair<QString, QString>> UpgradeChain::addedColumns()
{
    // Gathers columnsOf for each marker, in step order.
    QList<QPair<QString, QString>> columns;
    for (const Step& step : steps())
        columns << columnsOf(step.marker);
    return columns;
}

QStringList UpgradeChain::pendingMarkers(Phase phase) const
{
    QStringList pending;
    for (const Step& step : steps()) {
        // Uses the same test as run but takes no lock, so a marker may appear between this answer
        // and a run.
        if (inPhase(step, phase) && !QFileInfo::exists(m_ws.dataDirectory() + step.marker))
            pending << step.marker;
    }
    return pending;
}

bool UpgradeChain::run(Phase phase, QString* error)
{
    for (const Step& step : steps()) {
        // Stops at the first failing step; later steps stay pending, and earlier ones keep their
        // markers.
        if (inPhase(step, phase) && !QFileInfo::exists(m_ws.dataDirectory() + step.marker) && !runStep(step, error))
            return false;
    }
    return true;
}

namespace {

/** The columns of the list that the table lacks. */
QList<QPair<QString, QString>> missingColumns(Database& db, const QList<QPair<QString, QString>>& columns)
{
    QList<QPair<QString, QString>> missing;
    for (const auto& column : columns) {
        // Column names are compared with the table's present columns without regard to case.
        if (!db.columns(column.first).contains(column.second, Qt::CaseInsensitive))
            missing << column;
    }
    return missing;
}

} // namespace

bool UpgradeChain::runStep(const Step& step, QString* error)
{
    Database& db = m_ws.db();
    const QString markerPath = m_ws.dataDirectory() + step.marker;
    QString reason;
    // Checked before any message or lock, so a folder that cannot take the marker stops the chain
    // before the step changes anything.
    if (!folderWritable(m_ws.dataDirectory(), &reason))
        return fail(error, QStringLiteral("The upgrade marker %1 cannot be written (%2). The upgrade stopped before "
                                          "this step; nothing of it was changed.")
                               .arg(markerPath, reason));

    // Each step stands on its own: its work commits, then its marker is written, then its message is shown, so a
    // stop at any moment never leaves a marker without its work. A step found done (its columns there, or its
    // list extended) was stopped between its commit and its marker: only the marker is written.
    const QList<QPair<QString, QString>> columns = columnsOf(step.marker);
    StepContext context{m_ws, m_prompter, m_progress, {}};
    // Steps with columns are judged by their columns alone, other steps by their done check. A
    // step with neither is never found done.
    const auto isDone = [&] {
        if (!columns.isEmpty())
            return missingColumns(db, columns).isEmpty();
        return step.done && step.done(context);
    };

    // The opening messages come before the lock: nobody waits on a keeper reading them.
    if (!isDone()) {
        for (const QString& text : step.before)
            m_prompter.information(text);
    }

    Transaction tx(db, Transaction::Mode::Exclusive);
    if (!tx.isActive())
        return fail(error, tx.error());
    // Checked again under the lock: another workstation may have run the step meanwhile.
    if (QFileInfo::exists(markerPath))
        return true;
    // Checked again under the lock, so a step completed since the first check only gets its
    // marker.
    const bool alreadyDone = isDone();
    if (!alreadyDone) {
        // Only the columns still missing are added, each with the SQL type the data model gives
        // its field.
        for (const auto& column : missingColumns(db, columns)) {
            const Schema::Table* table = Schema::table(column.first);
            const Schema::Field* field = table->field(column.second);
            if (!db.exec(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3")
                             .arg(table->name, field->name, Schema::sqlType(field->type)),
                         {}, error))
                return false;
        }
        if (step.work && !step.work(context, error))
            return false;
    }
    if (!tx.commit(error))
        return false;

    // Written only after the commit, with the lines the step left in markerLines. If this write
    // fails, the step's committed work stays in place.
    if (!LineFile::write(markerPath, context.markerLines, error))
        return false;
    // The completion message is shown only when the work ran in this call.
    if (!alreadyDone)
        m_prompter.information(step.completion);
    return true;
}
