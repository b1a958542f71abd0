// The large-collection generator on a small collection: the rows it writes hang together as the program's own
// would, and the same options give the same collection.

#include "collection_generator.h"
#include "database.h"
#include "workspace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A small collection for quick runs: 4800 activity rows over 240 animals averages 20 rows per
// animal.
constexpr int kAnimals = 240;
constexpr int kActivities = 4800;

// One installation is generated once for the whole suite and shared by every test through the
// static members; each test only reads it.
class GeneratedCollection : public ::testing::Test
{
protected:
    // The collection is written into "one" while the workspace's home is a separate "home" folder
    // under the same temporary directory. If generation fails the database is not opened; s_error
    // keeps the message of whichever step failed last.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_ws = new Workspace(s_dir->filePath(QStringLiteral("home")));
        CollectionGenerator::Options options;
        options.animals = kAnimals;
        options.activities = kActivities;
        QString error;
        // createInstallation reports its failure through error, which is copied before open can
        // overwrite it.
        s_made = CollectionGenerator(options).createInstallation(s_dir->filePath(QStringLiteral("one")), &error);
        s_error = error;
        if (s_made) {
            s_ws->setInstallationPath(s_dir->filePath(QStringLiteral("one")));
            s_made = s_ws->db().open(s_ws->databaseFile(), false, &s_error);
        }
    }
    // The workspace is deleted before the temporary directory, whose removal takes the
    // installation and its database file with it.
    static void TearDownTestSuite()
    {
        delete s_ws;
        delete s_dir;
    }
    // With no collection every test stops at once and shows the generator's or the open's message
    // instead of failing on empty counts.
    void SetUp() override { ASSERT_TRUE(s_made) << s_error.toStdString(); }

    static Database& db() { return s_ws->db(); }
    // Runs a one-value query and returns it as an int; a SQL error is recorded as a non-fatal
    // failure naming the query, and a null or missing value comes back as 0.
    static int count(const QString& sql)
    {
        QString error;
        const QVariant value = db().scalar(sql, {}, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString() << " in " << sql.toStdString();
        return value.toInt();
    }

    // Owned by the fixture: created in SetUpTestSuite and freed in TearDownTestSuite.
    static inline QTemporaryDir* s_dir = nullptr;
    static inline Workspace* s_ws = nullptr;
    static inline bool s_made = false;
    static inline QString s_error;
};

/** Every row of the tables the generator fills, in table order, as one digest. */
QByteArray digest(Database& db)
{
    // SHA-256 over every value of every row; 0x1f ends each value and 0x1e each row, so moving
    // text between neighbouring columns or rows changes the digest.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* table : {"Master", "Master2", "mastercodes", "Activity", "Clutch", "Species", "rack", "tubs",
                              "Photos", "fooditems", "morph", "usersetup"}) {
        QSqlQuery q;
        // Rows are read in rowid order, so two collections match only if they insert the same rows
        // in the same order.
        EXPECT_TRUE(db.select(q, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)), {}));
        while (q.next()) {
            for (int c = 0; c < q.record().count(); ++c)
                hash.addData(q.value(c).toByteArray() + '\x1f');
            hash.addData(QByteArrayView("\x1e"));
        }
    }
    return hash.result();
}

// Master, Master2 and mastercodes each hold one row per animal, while Activity must hold exactly
// the number of rows asked for.
TEST_F(GeneratedCollection, HasTheAnimalsAndExactlyTheActivityRowsAsked)
{
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master")), kAnimals);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master2")), kAnimals);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM mastercodes")), kAnimals);
    // The egg layings and live births of the clutches are among them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity")), kActivities);
}

TEST_F(GeneratedCollection, ClutchesLinkTheirYoungToBothParents)
{
    // Without clutches the equalities below would pass as 0 = 0.
    const int clutches = count(QStringLiteral("SELECT COUNT(*) FROM Clutch"));
    ASSERT_GT(clutches, 0);
    // Each clutch is its dam's, sired by a male of her species older than a year, and logged on her history.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM Clutch c JOIN Master f ON f.Id = c.FemaleID JOIN Master m ON m.Id = c.MaleID "
                  "WHERE f.Sex = 'F' AND m.Sex = 'M' AND f.Species = m.Species AND c.TrackingGenerated = 1 "
                  "AND COALESCE(c.N_eggslaidtotal, c.N_totallive) = COALESCE(c.N_eggslaidgood, c.N_goodlive) + "
                  "COALESCE(c.N_eggslaidbad, c.N_badlive) AND julianday(c.Date) - "
                  "julianday(m.DOB) >= 365 AND julianday(c.Date) - julianday(f.DOB) >= 730")),
              clutches);
    // Each clutch needs a clutch activity row on the dam with the same clutch id, date and sire.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM Clutch c WHERE EXISTS (SELECT 1 FROM Activity a WHERE "
                  "a.Id = c.FemaleID AND a.ClutchID = c.ClutchID AND a.Date = c.Date AND "
                  "a.PairedWith = c.MaleID AND a.Activity IN ('Clutch (Eggs Laid)', 'Clutch (Live Birth)'))")),
              clutches);
    // Every young bred here names its clutch, hatched on the clutch's day, with both parents and its grandparents.
    const int young = count(QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE ClutchID IS NOT NULL"));
    // At least as many young carry a clutch id as there are clutches.
    EXPECT_GE(young, clutches);
    // The count equals young only if every such young passes every condition; the COALESCE to ''
    // lets a missing grandparent match a missing parent of the parent.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master y JOIN Master2 y2 ON y2.Id = y.Id JOIN Clutch c ON "
                                   "c.ClutchID = y2.ClutchID JOIN Master d ON d.Id = y.DamID JOIN Master s ON s.Id = "
                                   "y.SireID WHERE y.DamID = c.FemaleID AND y.SireID = c.MaleID AND y.DOB = "
                                   "COALESCE(c.FirstEggPiping, date(c.Date)) AND y.Species = d.Species AND "
                                   "y.Source = 'Bred here' AND y2.IncubationType IS NOT NULL AND "
                                   "COALESCE(y2.GrandSireID, '') = COALESCE(s.SireID, '') AND "
                                   "COALESCE(y2.DGrandDamID, '') = COALESCE(d.DamID, '')")),
              young);
    // No clutch keeps more young than came out of it.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Clutch c WHERE (SELECT COUNT(*) FROM Master2 y WHERE "
                             "y.ClutchID = c.ClutchID) > COALESCE(c.FinalNumberHatchlings, c.FinalNumberLiveBorn)")),
        0);
}

// Racks are 30 columns by 32 rows, so each must bring 960 tubs.
TEST_F(GeneratedCollection, RacksHouseMostLivingAnimalsEachInOneTub)
{
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM rack WHERE C = 30 AND R = 32 AND code IS NOT NULL")),
              count(QStringLiteral("SELECT COUNT(*) FROM rack")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tubs")),
              960 * count(QStringLiteral("SELECT COUNT(*) FROM rack")));
    const int living =
        count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Sold = 0 AND Dead = 0 AND Inactive = 0"));
    const int housed = count(QStringLiteral("SELECT COUNT(*) FROM tubs WHERE Animalid IS NOT NULL"));
    // Housed lies between 85% of the living and one fewer than all of them: with 200 living, 200 *
    // 85 / 100 gives 170, so 170 to 199 are housed.
    EXPECT_GE(housed, living * 85 / 100);
    EXPECT_LT(housed, living);
    // Tub and animal agree on the place, the tub carries the morph, and no animal is in two tubs or not living.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tubs t JOIN Master m ON m.Id = t.Animalid WHERE m.rackid = "
                                   "t.Rackid AND m.tubid = t.Tubid AND t.morph = m.Morph AND m.Sold = 0 AND m.Dead = 0 "
                                   "AND m.Inactive = 0")),
              housed);
    // Matching the joined count, this means no animal has a rack without sitting in a tub.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE rackid IS NOT NULL")), housed);
    // The first rack is filled from its first tub to its last.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tubs WHERE Rackid = 'Rack 01' AND Animalid IS NULL")),
              housed >= 960 ? 0 : 960 - housed);
}

// Reads every stored photo and checks that animals offered for sale carry both special photos.
TEST_F(GeneratedCollection, PhotosAreReadableAndEveryAnimalForSaleHasCardAndCertificatePhotos)
{
    QSqlQuery q;
    ASSERT_TRUE(db().select(q, QStringLiteral("SELECT Photo FROM Photos"), {}));
    int photos = 0;
    while (q.next()) {
        ++photos;
        // Each stored photo must decode as a JPEG.
        EXPECT_FALSE(QImage::fromData(q.value(0).toByteArray(), "JPEG").isNull());
    }
    // Strictly more than two photos per animal for sale, so photos beyond the card and certificate
    // ones exist.
    EXPECT_GT(photos, count(QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE AskingPrice IS NOT NULL")) * 2);
    // Counts animals for sale missing either a card photo or a certificate photo; none may be.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master2 m2 WHERE AskingPrice IS NOT NULL AND (NOT EXISTS "
                                   "(SELECT 1 FROM Photos p WHERE p.Id = m2.Id AND p.Cardphoto = 1) OR NOT EXISTS "
                                   "(SELECT 1 FROM Photos p WHERE p.Id = m2.Id AND p.cofo = 1))")),
              0);
    // At most one card and one certificate photo per animal.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Id FROM Photos GROUP BY Id HAVING SUM(Cardphoto) > 1 "
                                   "OR SUM(cofo) > 1)")),
              0);
}

// Every feeder item must have stock on hand and a value above zero.
TEST_F(GeneratedCollection, EveryFoodItemIsInStock)
{
    const int items = count(QStringLiteral("SELECT COUNT(*) FROM fooditems"));
    ASSERT_GT(items, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fooditems WHERE Onhand > 0 AND Value > 0")), items);
}

// A second generation with the same options in "two" must produce the same digest as the shared
// one in "one".
TEST_F(GeneratedCollection, TheSameOptionsMakeTheSameCollection)
{
    CollectionGenerator::Options options;
    options.animals = kAnimals;
    options.activities = kActivities;
    QString error;
    const QString again = s_dir->filePath(QStringLiteral("two"));
    ASSERT_TRUE(CollectionGenerator(options).createInstallation(again, &error)) << error.toStdString();
    // A separate workspace opens the second database so it is read independently of the fixture's.
    Workspace other(s_dir->filePath(QStringLiteral("home2")));
    other.setInstallationPath(again);
    ASSERT_TRUE(other.db().open(other.databaseFile(), false, &error)) << error.toStdString();
    EXPECT_EQ(digest(other.db()), digest(db()));
    // The folder holding a collection is refused.
    EXPECT_FALSE(CollectionGenerator(options).createInstallation(again, &error));
}

} // namespace
