/*
 * Inspects, checks and creates installation folders. inspect opens Data/zv.sqlite and sorts what
 * it finds into an Inspection state, and explain turns that state into the keeper's message.
 * create first builds a complete installation in a hidden folder beside the target: subfolders,
 * then tables and first rows in one exclusive transaction, then the list files, markers,
 * placeholder image and filter.ini. It then moves the build into place with the database last, and
 * removes the build folder and, on failure, the parent folders it made. ensureIndexes and
 * dropForeignObjects compare an open Database with the tables and indexes Schema lists.
 */
#include "installation.h"

#include "animal_photos.h"
#include "builtin_lists.h"
#include "codes.h"
#include "database.h"
#include "line_file.h"
#include "paths.h"
#include "schema.h"
#include "upgrade_chain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace Installation {
namespace {

QString dataDir(const QString& installationPath)
{
    return Paths::asFolder(installationPath) + QStringLiteral("Data/");
}

bool fillFirstRows(Database& db, QString* error)
{
    // The setup row starts every counter at 1; the weight and length units are bound as values.
    if (!db.exec(QStringLiteral("INSERT INTO usersetup (Weightunits, Lengthunits, NextIDNumber, nextcode, "
                                "nextrackcode, nextmorphcode, NextHatchlingNumber, Hidefinancial) "
                                "VALUES (?, ?, 1, '1', '1', '1', 1, 0)"),
                 {QStringLiteral("grams"), QStringLiteral("cm")}, error))
        return false;
    for (const BuiltinLists::ReportSettingsTemplate& row : BuiltinLists::reportSettingsTemplates()) {
        if (!db.exec(QStringLiteral("INSERT INTO reports (Report, Orientation, Preview) VALUES (?, ?, ?)"),
                     {row.title, row.orientation, QStringLiteral("Yes")}, error))
            return false;
    }
    for (const QString& food : BuiltinLists::foodItemNames()) {
        // Each food item takes its own code from the Shared series; if any code or insert fails,
        // the whole fill stops.
        const std::optional<QString> code = Codes::takeNextLocked(db, Codes::Series::Shared, error);
        if (!code)
            return false;
        if (!db.exec(QStringLiteral("INSERT INTO fooditems (Itemname, Onhand, Value, Reorder, User2, User3, code) "
                                    "VALUES (?, 0, 0, 0, 0, 0, ?)"),
                     {food, *code}, error))
            return false;
    }
    for (const BuiltinLists::StarterSpecies& s : BuiltinLists::starterSpecies()) {
        if (!db.exec(QStringLiteral("INSERT INTO Species (CommonName, Species, IncubationDays, NextClutchNo, "
                                    "ClutchPrefix, Hatchling) VALUES (?, ?, ?, 1, ?, 1)"),
                     {QString::fromUtf8(s.commonName), QString::fromUtf8(s.species),
                      s.incubationDays > 0 ? QVariant(s.incubationDays) : QVariant(),
                      QString::fromUtf8(s.clutchPrefix)},
                     error))
            return false;
    }
    return true;
}

bool writeNoImage(const QString& path, QString* error)
{
    // Drawn without text so that it needs no fonts: a grey card with a framed mountain and sun.
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0xe8, 0xe8, 0xe8));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 6));
        p.drawRoundedRect(QRectF(70, 50, 180, 140), 12, 12);
        p.setBrush(QColor(0xb8, 0xb8, 0xb8));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(200, 90), 16, 16);
        const QPointF mountain[] = {QPointF(82, 180), QPointF(140, 110), QPointF(175, 150), QPointF(200, 128),
                                    QPointF(238, 180)};
        p.drawPolygon(mountain, 5);
    }
    // Saved as JPEG at quality 80; a failed save is the only error this function reports.
    if (!image.save(path, "JPG", 80)) {
        if (error)
            *error = QStringLiteral("Cannot write %1.").arg(path);
        return false;
    }
    return true;
}

bool writeFiles(const QString& installationPath, QString* error)
{
    const QString data = dataDir(installationPath);
    const QStringList activities = BuiltinLists::newInstallationActivityList();
    if (!LineFile::write(data + QStringLiteral("activityitems.ini"), activities, error) ||
        !LineFile::write(data + QStringLiteral("fooditems.ini"), BuiltinLists::foodItemNames(), error))
        return false;
    for (const QString& marker : markerFiles()) {
        // The list upgrades' markers carry the list they wrote; the others' content does not matter.
        const bool listMarker = marker.startsWith(QLatin1String("vactlist"));
        if (!LineFile::write(data + marker, listMarker ? activities : QStringList(), error))
            return false;
    }
    if (!writeNoImage(data + QStringLiteral("noimage.jpg"), error))
        return false;
    const QString filter = Paths::asFolder(installationPath) + QStringLiteral("filter.ini");
    // An existing filter.ini is kept; a new one gets four lines of "false".
    if (QFileInfo::exists(filter))
        return true;
    return LineFile::write(filter, QStringList(4, QStringLiteral("false")), error);
}

} // namespace

Inspection inspect(const QString& installationPath)
{
    Inspection result;
    // A path that is not a folder returns the Inspection as constructed.
    if (!QFileInfo(installationPath).isDir())
        return result;
    const QString file = dataDir(installationPath) + QStringLiteral("zv.sqlite");
    if (!QFileInfo(file).isFile()) {
        result.state = Inspection::State::NoDatabase;
        return result;
    }
    QElapsedTimer waited;
    waited.start();
    Database db;
    bool busy = false;
    QStringList tables;
    // busy, which open or tableNames may set, is what separates Busy from Unreadable.
    if (!db.open(file, false, &result.detail, &busy) || !db.tableNames(&tables, &result.detail, &busy)) {
        result.state = busy ? Inspection::State::Busy : Inspection::State::Unreadable;
        // Rounded to whole seconds: 1499 ms gives 1 and 1500 ms gives 2.
        result.waitedSeconds = int((waited.elapsed() + 500) / 1000);
        return result;
    }
    // Table names compare without letter case; Ready needs both Master and usersetup.
    if (tables.isEmpty())
        result.state = Inspection::State::NoTables;
    else if (!tables.contains(QStringLiteral("Master"), Qt::CaseInsensitive) ||
             !tables.contains(QStringLiteral("usersetup"), Qt::CaseInsensitive))
        result.state = Inspection::State::NotVexlo;
    else
        result.state = Inspection::State::Ready;
    return result;
}

bool holdsDatabase(const QString& installationPath)
{
    return inspect(installationPath).state == Inspection::State::Ready;
}

QString busyMessage(const QString& dataDirectory, int waitedSeconds)
{
    return QStringLiteral("The data directory %1 is busy: another workstation is working on it (an upgrade or another "
                          "long command). Waited %2 seconds. Try again when it has finished; nothing was changed.")
        .arg(dataDirectory)
        .arg(waitedSeconds);
}

QString explain(const QString& path, const Inspection& found, bool namedInZvIni)
{
    const QString named = namedInZvIni ? QStringLiteral(" named in zv.ini") : QString();
    const QString file = dataDir(path) + QStringLiteral("zv.sqlite");
    switch (found.state) {
    case Inspection::State::Ready:
        return {};
    case Inspection::State::NoFolder:
        return QStringLiteral("The installation path %1%2 does not exist. If the data is on a shared drive, connect "
                              "the drive and start again; otherwise choose the path again in the setup screen.")
            .arg(path, named);
    case Inspection::State::NoDatabase:
        return QStringLiteral("The installation path %1%2 holds no Vexlo database (Data/zv.sqlite was not found). "
                              "Nothing was changed there.")
            .arg(path, named);
    case Inspection::State::NoTables:
        return QStringLiteral("The database %1 holds no tables (it may be left from an interrupted creation). "
                              "Nothing was changed there; remove the file to make a new installation.")
            .arg(file);
    case Inspection::State::NotVexlo:
        return QStringLiteral("The installation path %1%2 holds no Vexlo database (Data/zv.sqlite has no animal "
                              "tables). Nothing was changed there.")
            .arg(path, named);
    case Inspection::State::Busy:
        return busyMessage(dataDir(path), found.waitedSeconds);
    case Inspection::State::Unreadable:
        return QStringLiteral("The database %1 cannot be read: %2. Nothing was changed there.").arg(file, found.detail);
    }
    Q_UNREACHABLE();
}

QString checkNamedPath(const QString& installationPath)
{
    return explain(installationPath, inspect(installationPath), true);
}

QString checkExistingPath(const QString& installationPath)
{
    return explain(installationPath, inspect(installationPath), false);
}

QStringList markerFiles()
{
    return UpgradeChain::markerFiles();
}

bool ensureIndexes(Database& db, QString* error)
{
    // Older data may hold pictures of one animal that share a stamp; they are told apart before the unique index.
    if (!AnimalPhotos::separateSharedStamps(db, error))
        return false;
    for (const Schema::Table& t : Schema::tables()) {
        for (const QString& sql : Schema::createIndexSql(t)) {
            if (!db.exec(sql, {}, error))
                return false;
        }
    }
    return true;
}

bool dropForeignObjects(Database& db, QStringList* dropped, QString* error)
{
    dropped->clear();
    QStringList tables;
    QStringList indexes;
    // The names of the schema's own tables and indexes, compared below without letter case.
    for (const Schema::Table& t : Schema::tables()) {
        tables << t.name;
        for (const Schema::Index& index : t.indexes)
            indexes << index.name;
    }
    QList<std::pair<QString, QString>> objects;
    if (!db.schemaObjects(&objects, error))
        return false;
    // Triggers and views first, tables last: each is named once, the triggers of a foreign table among them.
    QList<std::pair<QString, QString>> foreign;
    for (const char* kind : {"trigger", "view", "index", "table"}) {
        for (const auto& [type, name] : std::as_const(objects)) {
            if (type != QLatin1String(kind))
                continue;
            // Anything that is not a listed table or a listed index counts as foreign, so every
            // trigger and view is dropped.
            const bool ours = (type == QLatin1String("table") && tables.contains(name, Qt::CaseInsensitive)) ||
                              (type == QLatin1String("index") && indexes.contains(name, Qt::CaseInsensitive));
            if (!ours)
                foreign.append({type, name});
        }
    }
    if (foreign.isEmpty())
        return true;
    // The exclusive transaction is opened only when there is something to drop.
    Transaction transaction(db, Transaction::Mode::Exclusive);
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    QStringList names;
    for (const auto& [type, name] : std::as_const(foreign)) {
        // The name comes from the file's own catalogue: quoted as a name, its quotes doubled, never run as SQL.
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!db.exec(QStringLiteral("DROP %1 IF EXISTS \"%2\"").arg(type.toUpper(), quoted), {}, error))
            return false;
        // dropped is filled only after the commit, so on a failure it stays as cleared above.
        names << type + QLatin1Char(' ') + name;
    }
    if (!transaction.commit(error))
        return false;
    *dropped = names;
    return true;
}

bool createTables(Database& db, bool oldestLayout, QString* error)
{
    // oldestLayout selects the oldest layout for both the tables and their indexes.
    const Schema::Layout layout = oldestLayout ? Schema::Layout::Oldest : Schema::Layout::Current;
    for (const Schema::Table& t : Schema::tables()) {
        if (!db.exec(Schema::createTableSql(t, layout), {}, error))
            return false;
        for (const QString& sql : Schema::createIndexSql(t, layout)) {
            if (!db.exec(sql, {}, error))
                return false;
        }
    }
    return true;
}

namespace {

bool failWith(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

/** Builds a whole installation in an empty folder. */
bool build(const QString& root, QString* error)
{
    // root ends with a separator, so each name becomes a subfolder of it.
    for (const char* sub : {"Data", "Reports", "customreports", "backups"}) {
        if (!QDir().mkpath(root + QString::fromLatin1(sub)))
            return failWith(error, QStringLiteral("Cannot create the folder %1.").arg(root + QString::fromLatin1(sub)));
    }
    {
        // The Database lives only in this block, so it is closed before writeFiles and before the
        // move. Tables and first rows share one exclusive transaction, so a failure commits none
        // of them.
        Database db;
        if (!db.open(dataDir(root) + QStringLiteral("zv.sqlite"), true, error))
            return false;
        Transaction tx(db, Transaction::Mode::Exclusive);
        if (!tx.isActive())
            return failWith(error, tx.error());
        if (!createTables(db, false, error) || !fillFirstRows(db, error) || !tx.commit(error))
            return false;
    }
    return writeFiles(root, error);
}

bool moveEntry(const QString& from, const QString& to, QString* error)
{
    if (QDir().rename(from, to))
        return true;
    return failWith(error, QStringLiteral("Cannot move %1 to %2.").arg(from, to));
}

/**
 * Moves a built installation into the target. A missing target takes the whole folder in one rename; an existing
 * one takes what it lacks, the database file last, so that an installation is never seen without all its files.
 */
bool moveIntoPlace(const QString& built, const QString& root, QString* error)
{
    const QString target = QDir::cleanPath(root);
    // A missing target: the whole build folder is renamed to it.
    if (!QFileInfo::exists(target))
        return moveEntry(QDir::cleanPath(built), target, error);
    // Entries the target already has are never overwritten.
    for (const char* entry : {"Reports", "customreports", "backups", "filter.ini"}) {
        const QString name = QString::fromLatin1(entry);
        if (!QFileInfo::exists(root + name) && !moveEntry(built + name, root + name, error))
            return false;
    }
    const QString data = dataDir(root);
    if (!QFileInfo::exists(QDir::cleanPath(data)))
        return moveEntry(QDir::cleanPath(dataDir(built)), QDir::cleanPath(data), error);
    const QString database = QStringLiteral("zv.sqlite");
    for (const QString& name : QDir(dataDir(built)).entryList(QDir::Files | QDir::Hidden)) {
        if (name != database && !QFileInfo::exists(data + name) &&
            !moveEntry(dataDir(built) + name, data + name, error))
            return false;
    }
    // The database file is moved last, so inspect finds a database only when the other files are
    // already there.
    return moveEntry(dataDir(built) + database, data + database, error);
}

} // namespace

bool create(const QString& installationPath, QString* error)
{
    const QString root = Paths::asFolder(QDir(installationPath).absolutePath());
    const QString data = dataDir(root);
    // An existing database is never replaced. NoTables and Busy get their own explanation; every
    // other state gets the plain refusal.
    if (QFileInfo::exists(data + QStringLiteral("zv.sqlite"))) {
        const Inspection found = inspect(root);
        if (found.state == Inspection::State::NoTables || found.state == Inspection::State::Busy)
            return failWith(error, explain(root, found, false));
        return failWith(error,
                        QStringLiteral("%1 already holds a Vexlo data directory; nothing was changed.").arg(data));
    }

    // The folders above the target that this call makes, outermost first, so that a failure removes them again.
    const QFileInfo targetInfo(QDir::cleanPath(root));
    const QString parent = targetInfo.absolutePath();
    QStringList madeParents;
    // Walks up from the parent until it reaches an existing folder. For target /a/b/c with only /a
    // existing, it records /a/b, and removing that first entry removes everything made.
    for (QString folder = parent; !QFileInfo::exists(folder); folder = QFileInfo(folder).absolutePath())
        madeParents.prepend(folder);
    const auto removeMadeParents = [&] {
        if (!madeParents.isEmpty())
            QDir(madeParents.first()).removeRecursively();
    };
    if (!QDir().mkpath(parent)) {
        removeMadeParents();
        return failWith(error, QStringLiteral("Cannot create the folder %1.").arg(parent));
    }

    // Built beside the target, on the same file system, so that moving it in is a rename.
    QString aside;
    // Up to 100 names built from the process id and a random number; the leading dot hides the
    // folder. mkdir fails on an existing name, so a taken candidate is skipped.
    for (int attempt = 0; attempt < 100 && aside.isEmpty(); ++attempt) {
        const QString candidate = QStringLiteral("%1/.%2.new-%3-%4")
                                      .arg(parent, targetInfo.fileName())
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QRandomGenerator::global()->bounded(1000000));
        if (QDir().mkdir(candidate))
            aside = Paths::asFolder(candidate);
    }
    if (aside.isEmpty()) {
        removeMadeParents();
        return failWith(error,
                        QStringLiteral("Cannot create a folder in %1 to build the installation in.").arg(parent));
    }

    const bool ok = build(aside, error) && moveIntoPlace(aside, root, error);
    // The build folder is removed whether or not the move succeeded; after a whole-folder rename
    // it no longer exists.
    QDir(aside).removeRecursively();
    // The parent folders are removed only on failure; on success they hold the installation.
    if (!ok)
        removeMadeParents();
    return ok;
}

} // namespace Installation
