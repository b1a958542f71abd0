#include "installation.h"

#include "builtin_lists.h"
#include "codes.h"
#include "database.h"
#include "line_file.h"
#include "paths.h"
#include "schema.h"
#include "upgrade_chain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace Installation {
namespace {

QString dataDir(const QString& installationPath)
{
    return Paths::asFolder(installationPath) + QStringLiteral("Data/");
}

bool fillFirstRows(Database& db, QString* error)
{
    if (!db.exec(QStringLiteral("INSERT INTO usersetup (Weightunits, Lengthunits, NextIDNumber, nextcode, "
                                "nextrackcode, nextmorphcode, NextHatchlingNumber, Hidefinancial) "
                                "VALUES (?, ?, 1, '1', '1', '1', 1, 0)"),
                 {QStringLiteral("grams"), QStringLiteral("cm")}, error))
        return false;
    for (const QString& title : BuiltinLists::reportSettingsTitles()) {
        if (!db.exec(QStringLiteral("INSERT INTO reports (Report, Orientation, Preview) VALUES (?, ?, ?)"),
                     {title, QStringLiteral("orPortrait"), QStringLiteral("Yes")}, error))
            return false;
    }
    for (const QString& food : BuiltinLists::foodItemNames()) {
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
    if (QFileInfo::exists(filter))
        return true;
    return LineFile::write(filter, QStringList(4, QStringLiteral("false")), error);
}

} // namespace

bool holdsDatabase(const QString& installationPath)
{
    const QString file = dataDir(installationPath) + QStringLiteral("zv.sqlite");
    if (!QFileInfo(file).isFile())
        return false;
    Database db;
    if (!db.open(file, false, nullptr))
        return false;
    return db.tableExists(QStringLiteral("Master")) && db.tableExists(QStringLiteral("usersetup"));
}

QString checkNamedPath(const QString& installationPath)
{
    if (!QFileInfo(installationPath).isDir())
        return QStringLiteral("The installation path %1 named in zv.ini does not exist. If the data is on a shared "
                              "drive, connect the drive and start again; otherwise choose the path again in the "
                              "setup screen.")
            .arg(installationPath);
    if (!holdsDatabase(installationPath))
        return QStringLiteral("The installation path %1 named in zv.ini holds no Vexlo database (Data/zv.sqlite was "
                              "not found or has no animal tables). Nothing was changed there.")
            .arg(installationPath);
    return {};
}

QStringList markerFiles()
{
    return UpgradeChain::markerFiles();
}

bool createTables(Database& db, bool oldestLayout, QString* error)
{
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

bool create(const QString& installationPath, QString* error)
{
    const QString root = Paths::asFolder(QDir(installationPath).absolutePath());
    const QString data = dataDir(root);
    if (QFileInfo::exists(data + QStringLiteral("zv.sqlite"))) {
        if (error)
            *error = QStringLiteral("%1 already holds a Vexlo data directory; nothing was changed.").arg(data);
        return false;
    }

    // Remember what exists so that a failure removes only what this call made.
    QStringList madeFolders;
    for (const QString& sub : {QString(), QStringLiteral("Data"), QStringLiteral("Reports"),
                               QStringLiteral("customreports"), QStringLiteral("backups")}) {
        const QString folder = root + sub;
        if (QFileInfo(folder).isDir())
            continue;
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("Cannot create the folder %1.").arg(folder);
            for (const QString& made : madeFolders)
                QDir(made).removeRecursively();
            return false;
        }
        madeFolders << folder;
    }
    const QStringList existingFiles = QDir(data).entryList(QDir::Files);
    const bool filterExisted = QFileInfo::exists(root + QStringLiteral("filter.ini"));

    bool ok = false;
    {
        Database db;
        if (db.open(data + QStringLiteral("zv.sqlite"), true, error)) {
            Transaction tx(db, Transaction::Mode::Exclusive);
            ok = tx.isActive() && createTables(db, false, error) && fillFirstRows(db, error) && tx.commit(error);
            if (!tx.isActive() && !ok && error && error->isEmpty())
                *error = tx.error();
        }
    }
    ok = ok && writeFiles(root, error);
    if (!ok) {
        for (const QString& f : QDir(data).entryList(QDir::Files)) {
            if (!existingFiles.contains(f))
                QFile::remove(data + f);
        }
        if (!filterExisted)
            QFile::remove(root + QStringLiteral("filter.ini"));
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            QDir(*it).removeRecursively();
    }
    return ok;
}

} // namespace Installation
