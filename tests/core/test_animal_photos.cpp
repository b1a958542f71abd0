/*
 * Tests storing, listing, marking and ordering an animal's pictures in the Photos table, where
 * each row is keyed by the animal's Id and a stamp. The test home's clock gives a known moment and
 * can be advanced, so the stamps that save assigns can be predicted. Pictures are held as JPEG
 * bytes, and list returns them in stamp order, where a 0000* prefix puts the chosen first picture
 * ahead of the rest. The fixture's id holds quotes and non-ASCII letters, which every path must
 * store and match as given. The last test runs Startup to show that older data whose pictures
 * share stamps is separated before the unique index on (Id, Stamp) is created.
 */
#include "animal_photos.h"
#include "database.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "startup.h"
#include "test_home.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class AnimalPhotosTest : public ::testing::Test
{
protected:
    // Hands the database to the prompter's watch before any test runs.
    AnimalPhotosTest() { prompter.watch(db); }

    // A 40×30 picture of one flat colour, encoded by the class's own encoder. Tests later sample
    // one pixel to tell which stored picture came back.
    QByteArray jpegOf(const QColor& colour)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        return AnimalPhotos::encodeJpeg(image);
    }
    // Inserts straight into the table, bypassing save, so the stamps are exactly those given and
    // neither the clock nor the stamp rules of save apply. An ASSERT inside a void helper ends
    // only the helper, not the calling test.
    void addPhoto(const QString& id, const QString& stamp, const QColor& colour = Qt::gray)
    {
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Photos (Id, Stamp, Photo) VALUES (?, ?, ?)"),
                            {id, stamp, jpegOf(colour)}));
    }
    // The stamps in the order list returns them, which is the order the window shows them.
    QStringList stamps(const QString& id)
    {
        QStringList list;
        for (const AnimalPhotos::Info& info : photos.list(id))
            list << info.stamp;
        return list;
    }
    // First column of each row as text, read through the database's select.
    QStringList rows(const QString& sql)
    {
        QStringList list;
        QSqlQuery q;
        EXPECT_TRUE(db.select(q, sql));
        while (q.next())
            list << q.value(0).toString();
        return list;
    }

    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
    AnimalPhotos photos{ws, prompter};
    // Quotes and accented letters in the Id test that every query keeps them intact.
    const QString id = QStringLiteral("Ñandú 'A'");
};

} // namespace

TEST_F(AnimalPhotosTest, PictureFilesAreStoredAsLowQualityJpegStampedWithTheClock)
{
    // Reddish with fine detail, so that the JPEG quality shows in the size.
    QImage image(64, 48, QImage::Format_RGB32);
    // Red is fixed at 200 while green and blue vary from pixel to pixel, giving enough detail for
    // the JPEG quality to change the file size.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(200, (x * 37 + y * 11) % 80, (x * y) % 60));
    const QString file = home.root() + QStringLiteral("snake.png");
    ASSERT_TRUE(image.save(file, "PNG"));

    QByteArray jpeg;
    QString error;
    // Reads the PNG file and hands back JPEG bytes; on failure the error string says why.
    ASSERT_TRUE(AnimalPhotos::readPictureFile(file, &jpeg, &error)) << error.toStdString();
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    QByteArray finer;
    QBuffer buffer(&finer);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    // The same image saved at quality 90; the stored bytes must be smaller, which shows they were
    // encoded at a lower quality.
    ASSERT_TRUE(image.save(&buffer, "JPG", 90));
    EXPECT_LT(jpeg.size(), finer.size());

    QString stamp;
    const QString comments = QStringLiteral("shed 100% \"clean\" – O'Brien");
    // An empty second argument means a new row; save reports the stamp it assigned through the
    // last argument.
    ASSERT_TRUE(photos.save(id, QString(), {jpeg, QDate(2026, 5, 4), comments}, &stamp));
    // The stamp is the clock's moment as year, month, day, hour, minute and second: 10:42:07.
    EXPECT_EQ(stamp, QStringLiteral("20261213104207"));
    const QList<AnimalPhotos::Info> infos = photos.list(id);
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0].dateTaken, QDate(2026, 5, 4));
    EXPECT_EQ(infos[0].comments, comments);
    const QImage back = photos.picture(id, stamp);
    ASSERT_EQ(back.size(), QSize(64, 48));
    // The red channel is still above 150 after the JPEG round trip, so the picture that came back
    // is the one that was stored.
    EXPECT_GT(qRed(back.pixel(32, 24)), 150);

    // Storing the row again, as the photo editor does after a change, stamps it with the new moment.
    ws.clock().advance(65);
    // Passing the existing stamp updates that row. 65 seconds after 10:42:07 is 10:43:12, and the
    // row now carries that stamp, still as a single row.
    ASSERT_TRUE(photos.save(id, stamp, {jpeg, QDate(), QString()}, &stamp));
    EXPECT_EQ(stamps(id), QStringList{QStringLiteral("20261213104312")});
    // Neither save asked or reported anything.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(AnimalPhotosTest, UnreadableOrMissingPictureIsReportedAndNothingIsStored)
{
    const QString text = home.root() + QStringLiteral("notes.jpg");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a picture");
    f.close();

    QByteArray jpeg;
    QString error;
    // A file with text in it and a file that does not exist fail with different messages, and both
    // name the file.
    EXPECT_FALSE(AnimalPhotos::readPictureFile(text, &jpeg, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The picture file ") + text + QStringLiteral(" cannot be read")))
        << error.toStdString();
    EXPECT_FALSE(AnimalPhotos::readPictureFile(home.root() + QStringLiteral("gone.jpg"), &jpeg, &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("gone.jpg does not exist."))) << error.toStdString();

    // save refuses the bytes left over from the failed reads, with its own message, and stores no
    // row.
    EXPECT_FALSE(photos.save(id, QString(), {jpeg, QDate(2026, 1, 1), QStringLiteral("x")}));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("You did not insert a photo")});
    EXPECT_EQ(db.rowCount(QStringLiteral("Photos")), 0);
}

TEST_F(AnimalPhotosTest, DeleteAsksFirst)
{
    addPhoto(id, QStringLiteral("20260101000000"));
    // No at the confirmation keeps the row; the same call answered Yes then deletes it.
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_FALSE(photos.remove(id, QStringLiteral("20260101000000")));
    EXPECT_EQ(db.rowCount(QStringLiteral("Photos")), 1);
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_TRUE(photos.remove(id, QStringLiteral("20260101000000")));
    EXPECT_EQ(db.rowCount(QStringLiteral("Photos")), 0);
    EXPECT_EQ(prompter.texts().first(), QStringLiteral("Are you sure you want to delete this photo?"));
}

TEST_F(AnimalPhotosTest, CardAndCertificatePhotoMarkOnlyTheShownPicture)
{
    for (const char* stamp : {"20260101000000", "20260202000000", "20260303000000"})
        addPhoto(id, QString::fromLatin1(stamp));
    addPhoto(QStringLiteral("other"), QStringLiteral("20260202000000"));
    // Every row starts with both marks set, including the other animal's row that shares a stamp.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Photos SET Cardphoto = 1, cofo = 1")));

    // Marking one picture clears the mark on this animal's other pictures. The other animal's row
    // keeps "11", so the clearing is limited to this Id.
    ASSERT_TRUE(photos.setCardPhoto(id, QStringLiteral("20260202000000")));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Photo has been set for Cage Card printing."));
    ASSERT_TRUE(photos.setCofoPhoto(id, QStringLiteral("20260303000000")));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Photo has been set for C of O printing."));
    // Each value ends with Cardphoto followed by cofo: "10" is the card picture, "01" the
    // certificate picture and "00" neither.
    EXPECT_EQ(rows(QStringLiteral("SELECT Id || ':' || Stamp || ':' || Cardphoto || cofo FROM Photos ORDER BY rowid")),
              (QStringList{QStringLiteral("Ñandú 'A':20260101000000:00"), QStringLiteral("Ñandú 'A':20260202000000:10"),
                           QStringLiteral("Ñandú 'A':20260303000000:01"), QStringLiteral("other:20260202000000:11")}));
}

TEST_F(AnimalPhotosTest, FirstPictureComesFirstAndIsTheDefault)
{
    const QString older = QStringLiteral("20250101000000");
    const QString newer = QStringLiteral("20260101000000");
    const QString newest = QStringLiteral("20260601000000");
    // The pictures are inserted out of stamp order; list sorts them, so the older green one comes
    // first and is the default picture.
    addPhoto(id, newer, Qt::red);
    addPhoto(id, older, Qt::green);
    addPhoto(id, newest, Qt::blue);
    EXPECT_EQ(stamps(id), (QStringList{older, newer, newest}));
    EXPECT_GT(qGreen(photos.defaultPicture(id).pixel(5, 5)), 150);

    const QString done = QStringLiteral("Photo has been set to display on General tab by default.");
    QString chosen;
    // The chosen picture gets the 0000* prefix and so sorts first; chosen returns its new stamp.
    ASSERT_TRUE(photos.setFirstPicture(id, newer, &chosen));
    EXPECT_EQ(chosen, QStringLiteral("0000*") + newer);
    EXPECT_EQ(stamps(id), (QStringList{QStringLiteral("0000*") + newer, older, newest}));
    EXPECT_GT(qRed(photos.defaultPicture(id).pixel(5, 5)), 150);

    // A second picture set first takes the place; the former one gets its own stamp back.
    ASSERT_TRUE(photos.setFirstPicture(id, newest));
    EXPECT_EQ(stamps(id), (QStringList{QStringLiteral("0000*") + newest, older, newer}));
    // The first picture set again keeps a single prefix.
    ASSERT_TRUE(photos.setFirstPicture(id, QStringLiteral("0000*") + newest));
    EXPECT_EQ(stamps(id), (QStringList{QStringLiteral("0000*") + newest, older, newer}));
    EXPECT_EQ(prompter.texts(), QStringList(3, done));
}

TEST_F(AnimalPhotosTest, FirstPictureWhoseStampWouldCollideIsRefused)
{
    const QString stamp = QStringLiteral("20260101000000");
    // A row already holds the prefixed form of this stamp, so prefixing the second row would give
    // a duplicate; the call is refused and both stamps stay.
    addPhoto(id, QStringLiteral("0000*") + stamp);
    addPhoto(id, stamp);
    EXPECT_FALSE(photos.setFirstPicture(id, stamp));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("error setting picture due to stamp conflict.")});
    EXPECT_EQ(stamps(id), (QStringList{QStringLiteral("0000*") + stamp, stamp}));
}

// Pictures stored within one second used to share (Id, Stamp), so that editing or deleting one acted on both.
TEST_F(AnimalPhotosTest, PicturesStoredInTheSameSecondGetStampsOfTheirOwn)
{
    // One encoded picture reused for every save below.
    const QByteArray jpeg = jpegOf(Qt::red);
    // A picture set first holds its second too: the prefix is dropped again when another picture is set first.
    addPhoto(id, QStringLiteral("0000*20261213104209"));
    QStringList stored;
    // The clock stays at 10:42:07, so the saves take 07, then 08, skip 09 (held by the prefixed
    // picture) and take 10.
    for (int i = 0; i < 3; ++i) {
        QString stamp;
        ASSERT_TRUE(photos.save(id, QString(), {jpeg, QDate(), QStringLiteral("picture %1").arg(i)}, &stamp))
            << prompter.texts().join(QLatin1Char('\n')).toStdString();
        stored << stamp;
    }
    EXPECT_EQ(stored, (QStringList{"20261213104207", "20261213104208", "20261213104210"}));
    // Another animal's pictures do not take this animal's seconds.
    QString other;
    // Another animal's first save takes 07 again, so the search for a free second is made within
    // one Id only.
    ASSERT_TRUE(photos.save(QStringLiteral("other"), QString(), {jpeg, QDate(), QString()}, &other));
    EXPECT_EQ(other, QStringLiteral("20261213104207"));

    // Stored again in the same second, a picture keeps its own stamp; its neighbours stay as they are.
    QString again;
    // Re-saving with the picture's own stamp within the same second keeps that stamp and changes
    // only this row's comments.
    ASSERT_TRUE(photos.save(id, stored[1], {jpeg, QDate(), QStringLiteral("changed")}, &again));
    EXPECT_EQ(again, stored[1]);
    EXPECT_EQ(rows(QStringLiteral("SELECT Stamp || ' ' || COALESCE(Comments, '') FROM Photos WHERE Id <> 'other' "
                                  "ORDER BY Stamp")),
              (QStringList{"0000*20261213104209 ", "20261213104207 picture 0", "20261213104208 changed",
                           "20261213104210 picture 2"}));

    // The table itself refuses a second row with the same stamp.
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Photos (Id, Stamp) VALUES (?, ?)"), {id, stored[0]}));
    EXPECT_TRUE(prompter.shown().isEmpty());

    // A picture deleted meanwhile by another workstation is reported, not stored again as a new row.
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Photos WHERE Stamp = ?"), {stored[2]}));
    EXPECT_FALSE(photos.save(id, stored[2], {jpeg, QDate(), QString()}));
    EXPECT_TRUE(prompter.texts().last().startsWith(QStringLiteral("This picture is no longer in the database")));
    // Four rows: the prefixed picture, stored[0] and stored[1] for id, plus the other animal's
    // picture; the failed save added nothing.
    EXPECT_EQ(db.rowCount(QStringLiteral("Photos")), 4);
}

TEST_F(AnimalPhotosTest, SharedStampsOfOlderDataAreSeparatedSoTheUniqueIndexCanBeMade)
{
    // An older data directory: no unique index, and two pairs of pictures that share their stamps.
    ASSERT_TRUE(db.exec(QStringLiteral("DROP INDEX Photos_Id_Stamp_Unique")));
    addPhoto(id, QStringLiteral("0000*20260101000000"), Qt::red);
    addPhoto(id, QStringLiteral("0000*20260101000000"), Qt::green);
    addPhoto(id, QStringLiteral("20260101000001"), Qt::blue);
    addPhoto(QStringLiteral("B"), QStringLiteral("20260505050505"), Qt::red);
    addPhoto(QStringLiteral("B"), QStringLiteral("20260505050505"), Qt::green);
    addPhoto(QStringLiteral("B"), QStringLiteral("20260505050505"), Qt::blue);
    addPhoto(QStringLiteral("C"), QStringLiteral("20260505050505"), Qt::blue);

    // The start-up separates them before it makes every index of the current layout.
    TestHome::writeLines(home.programFolder() + QStringLiteral("zv.ini"), {"usadate", " ", " ", "false"});
    // A second workspace over the same program folder, so the start-up works on the data the
    // fixture's database reads.
    Workspace started(home.programFolder());
    ScriptedPrompter startPrompter;
    NullProgress progress;
    Startup startup(started, startPrompter, progress, home.programFolder());
    QString error;
    ASSERT_TRUE(startup.prepare(&error)) << error.toStdString();
    // In each shared group, the first row in table order keeps its stamp and later rows take the
    // next free seconds. id's second picture skips ...01, already taken, and gets ...02; B's rows
    // get 05, 06 and 07. C keeps its stamp, since it is a different Id.
    EXPECT_EQ(rows(QStringLiteral("SELECT Id || ' ' || Stamp FROM Photos ORDER BY rowid")),
              (QStringList{"Ñandú 'A' 0000*20260101000000", "Ñandú 'A' 20260101000002", "Ñandú 'A' 20260101000001",
                           "B 20260505050505", "B 20260505050506", "B 20260505050507", "C 20260505050505"}));
    // The first in table order keeps the stamp and so stays the shown picture.
    EXPECT_GT(qRed(photos.defaultPicture(id).pixel(5, 5)), 150);
    // Inserting a duplicate now fails, so the start-up created the unique index.
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Photos (Id, Stamp) VALUES ('C', '20260505050505')")))
        << "the unique index is there";
    // Running the separation again succeeds when there is nothing left to separate.
    EXPECT_TRUE(AnimalPhotos::separateSharedStamps(db, &error));
    EXPECT_TRUE(prompter.shown().isEmpty());
}
