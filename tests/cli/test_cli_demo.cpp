#include "database.h"
#include "table_rows.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QString& home, const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral(VEXLO_CLI_PATH));
    p.setArguments(QStringList{QStringLiteral("--home"), home} + args);
    p.start();
    CliRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

/** Runs the demo command once for the suite, at a fixed moment. */
class CliDemo : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_run = new CliRun(runCli(home(), {QStringLiteral("--now"), QStringLiteral("2026-12-13T10:42:07"),
                                           QStringLiteral("demo"), install(QStringLiteral("first"))}));
    }
    static void TearDownTestSuite()
    {
        delete s_run;
        delete s_dir;
    }
    static QString home() { return s_dir->path() + QStringLiteral("/home"); }
    static QString install(const QString& name) { return s_dir->path() + QLatin1Char('/') + name; }

    void SetUp() override
    {
        ASSERT_EQ(s_run->exitCode, 0) << s_run->err.toStdString();
        QString error;
        ASSERT_TRUE(db.open(install(QStringLiteral("first")) + QStringLiteral("/Data/zv.sqlite"), false, &error))
            << error.toStdString();
    }

    QStringList col(const QString& sql) { return TableRows::column(db, sql); }
    int count(const QString& sql) { return col(sql).value(0).toInt(); }

    static QTemporaryDir* s_dir;
    static CliRun* s_run;
    Database db;
};
QTemporaryDir* CliDemo::s_dir = nullptr;
CliRun* CliDemo::s_run = nullptr;

TEST_F(CliDemo, MakesAnInstallationWithAboutThirtyAnimalsOfSeveralSpecies)
{
    EXPECT_TRUE(s_run->out.contains(QLatin1String("demo animals"))) << s_run->out.toStdString();
    const int animals = count(QStringLiteral("SELECT COUNT(*) FROM Master"));
    EXPECT_GE(animals, 25);
    EXPECT_LE(animals, 40);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(DISTINCT Species) FROM Master")), 5);
    // Species and common names come from the species list; every animal has both halves, a name, a sex, dates.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m WHERE NOT EXISTS (SELECT 1 FROM Species s "
                                   "WHERE s.Species = m.Species AND s.CommonName = m.CommonName)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m JOIN Master2 t ON t.Id = m.Id")), animals);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Name IS NULL OR Sex NOT IN ('M', 'F', 'U') "
                                   "OR DOB IS NULL OR DateIn < DOB OR Source IS NULL OR DOB > '2026-12-13'")),
              0);
    // Every morph shown is listed for its common name with a 5-digit code.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m WHERE NOT EXISTS (SELECT 1 FROM morph o "
                                   "WHERE o.CommonName = m.CommonName AND o.Morph = m.Morph AND length(o.Code) = 5)")),
              0);
    // One 9-digit code per animal, all different, and the counter beyond them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT c.Code) FROM mastercodes c JOIN Master m ON m.Id = c.Id "
                                   "WHERE length(c.Code) = 9")),
              animals);
    EXPECT_EQ(count(QStringLiteral("SELECT nextcode FROM usersetup")), animals + 1);
}

TEST_F(CliDemo, SoldDeadAndInactiveAnimalsCarryTheirFlagsAndDates)
{
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Sold = 1")), 2);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Dead = 1")), 2);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Inactive = 1")), 1);
    // The flags agree with the prices and dates, as saving the record would set them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m JOIN Master2 t ON t.Id = m.Id WHERE "
                                   "(m.Sold = 1) <> (t.SoldPrice IS NOT NULL) OR (m.Dead = 1) <> (t.DOD IS NOT NULL) "
                                   "OR (m.Sold = 1 AND (t.DateOut IS NULL OR m.soldto IS NULL)) "
                                   "OR (m.Dead = 1 AND t.DateOut IS NOT t.DOD) OR t.DateOut < m.DateIn")),
              0);
}

TEST_F(CliDemo, LineageNamesParentsAndGrandparentsOfTheCollection)
{
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE SireID IS NOT NULL")), 10);
    // A sire or dam ID names an animal of the collection, with its name beside it.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Master c LEFT JOIN Master s ON s.Id = c.SireID "
                             "LEFT JOIN Master d ON d.Id = c.DamID WHERE (c.SireID IS NOT NULL AND "
                             "(s.Id IS NULL OR s.Name IS NOT c.SireName OR s.Sex <> 'M')) OR (c.DamID IS NOT NULL "
                             "AND (d.Id IS NULL OR d.Name IS NOT c.DamName OR d.Sex <> 'F'))")),
        0);
    // The grandparents are the parents' own parents.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master c JOIN Master2 c2 ON c2.Id = c.Id "
                                   "JOIN Master s ON s.Id = c.SireID JOIN Master d ON d.Id = c.DamID WHERE "
                                   "c2.GrandSireName IS NOT s.SireName OR c2.GrandDamName IS NOT s.DamName OR "
                                   "c2.GrandSireID IS NOT s.SireID OR c2.DGrandSireName IS NOT d.SireName OR "
                                   "c2.DGrandDamName IS NOT d.DamName OR c2.DGrandDamID IS NOT d.DamID")),
              0);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE GrandSireID IS NOT NULL")), 1)
        << "at least one animal with a grandparent in the collection";
}

TEST_F(CliDemo, PhotosAreSmallJpegsWithStampsAndOneCardPhotoPerAnimal)
{
    QSqlQuery q;
    ASSERT_TRUE(db.select(q, QStringLiteral("SELECT Id, Stamp, Photo, Cardphoto FROM Photos")));
    int photos = 0;
    const QRegularExpression stamp(QStringLiteral("^2026\\d{10}$"));
    while (q.next()) {
        ++photos;
        EXPECT_TRUE(stamp.match(q.value(1).toString()).hasMatch()) << q.value(1).toString().toStdString();
        const QByteArray bytes = q.value(2).toByteArray();
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "JPEG";
        EXPECT_LT(bytes.size(), 20000) << "quality 25";
        QImage image;
        EXPECT_TRUE(image.loadFromData(bytes, "JPG"));
        EXPECT_FALSE(image.isNull());
    }
    EXPECT_GE(photos, 8);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Id FROM Photos GROUP BY Id HAVING COUNT(*) = 2)")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Id FROM Photos GROUP BY Id "
                                   "HAVING SUM(Cardphoto = 1) <> 1)")),
              0);
}

TEST_F(CliDemo, SameClockGivesTheSameCollection)
{
    const CliRun again = runCli(home(), {QStringLiteral("--now"), QStringLiteral("2026-12-13T10:42:07"),
                                         QStringLiteral("demo"), install(QStringLiteral("second"))});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    Database second;
    ASSERT_TRUE(second.open(install(QStringLiteral("second")) + QStringLiteral("/Data/zv.sqlite"), false, nullptr));
    EXPECT_EQ(TableRows::dumpAll(second), TableRows::dumpAll(db));
}

TEST_F(CliDemo, RefusesAFolderThatAlreadyHoldsADataDirectory)
{
    const QString target = install(QStringLiteral("first"));
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM Master"));
    const CliRun again = runCli(home(), {QStringLiteral("demo"), target});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(QLatin1String("already holds a Vexlo data directory"))) << again.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master")), before);

    // Existing commands keep working on the demo installation.
    const CliRun info = runCli(home(), {QStringLiteral("info"), target});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.out.contains(QStringLiteral("table Master %1").arg(before))) << info.out.toStdString();
}

} // namespace
