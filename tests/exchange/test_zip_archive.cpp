/*
 * Tests ZipArchive's write, check and extract inside a fresh temporary folder. Archives come
 * either from ZipArchive::write or straight from libzip, so that names ZipArchive would never
 * write can be tried. Sound archives are checked for their entries, extracted over older files and
 * tested with the external unzip tool. Hostile, damaged or oversized archives must be refused by
 * both check and extract with a reason, and the target folder must keep exactly the file it had.
 */
#include "zip_archive.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// A failed ASSERT here only leaves this helper, not the calling test, which goes on with the file
// missing or short.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as an empty array, so comparisons against it fail instead
    // of erroring.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/** An archive written with libzip itself, holding whatever names it is given (hostile ones too). */
void rawArchive(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    int code = 0;
    // ZIP_TRUNCATE replaces any file already at path instead of adding to it.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // With freep 0 libzip does not take ownership of the buffer, so data must stay alive until
        // zip_close; the entries list outlives that call.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(z, name.constData(), s, 0), 0) << name.constData();
    }
    // libzip writes the entries only at zip_close, so this result covers the whole write.
    ASSERT_EQ(zip_close(z), 0);
}

class ZipArchiveTest : public ::testing::Test
{
protected:
    // Each test has its own QTemporaryDir, removed afterwards, so names here never clash between
    // tests.
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Written flat at level 9, read back whole, extracted over older files while other files stay; common zip tools
// read it too.
TEST_F(ZipArchiveTest, WritesAFlatArchiveThatIsReadBackAndExtracted)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
    // 18 bytes repeated 20000 times gives 360000 bytes, so the size check below requires an
    // archive under 18000 bytes.
    const QByteArray big = QByteArray("Python regius 0.1 ").repeated(20000);
    writeFile(path(QStringLiteral("data/zv.sqlite")), big);
    writeFile(path(QStringLiteral("data/noimage.jpg")), QByteArray("\xff\xd8\xff\xe0 photo", 11));
    // Older content that extraction must overwrite, next to keep.txt, which is not in the archive
    // and must survive.
    writeFile(path(QStringLiteral("out/zv.sqlite")), "older");
    writeFile(path(QStringLiteral("out/keep.txt")), "mine");

    QList<double> steps;
    QString error;
    // The callback collects progress fractions; returning true lets the write go on.
    ASSERT_TRUE(ZipArchive::write(path(QStringLiteral("QVX47_2008Mar15at142530.qvx")),
                                  {{QStringLiteral("zv.sqlite"), path(QStringLiteral("data/zv.sqlite"))},
                                   {QStringLiteral("noimage.jpg"), path(QStringLiteral("data/noimage.jpg"))}},
                                  [&](double d) {
                                      steps << d;
                                      return true;
                                  },
                                  &error))
        << error.toStdString();
    EXPECT_FALSE(steps.isEmpty());
    // After a successful write no ".part" file may remain beside the archive.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("QVX47_2008Mar15at142530.qvx.part"))));
    // Level 9 compresses the repetitive data to a small part of it.
    EXPECT_LT(QFileInfo(path(QStringLiteral("QVX47_2008Mar15at142530.qvx"))).size(), big.size() / 20);

    // 1 << 30 is 1073741824 bytes, far above the 360000 stored, so the limit plays no part here.
    const auto items = ZipArchive::check(path(QStringLiteral("QVX47_2008Mar15at142530.qvx")), 1 << 30, &error);
    ASSERT_TRUE(items) << error.toStdString();
    ASSERT_EQ(items->size(), 2);
    // Entries come back in the order they were written.
    EXPECT_EQ(items->at(0).name, QStringLiteral("zv.sqlite"));
    EXPECT_EQ(items->at(0).size, big.size());

    ASSERT_TRUE(ZipArchive::extract(path(QStringLiteral("QVX47_2008Mar15at142530.qvx")), path(QStringLiteral("out")),
                                    1 << 30, {}, &error))
        << error.toStdString();
    EXPECT_EQ(readFile(path(QStringLiteral("out/zv.sqlite"))), big);
    EXPECT_EQ(readFile(path(QStringLiteral("out/keep.txt"))), QByteArray("mine"));

    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), path(QStringLiteral("QVX47_2008Mar15at142530.qvx"))});
    // If unzip cannot be started or runs past 30 seconds, waitForFinished returns false and the
    // test stops here.
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().constData();
    EXPECT_TRUE(unzip.readAllStandardOutput().contains("No errors detected"));

    // An archive of no files is an archive too.
    ASSERT_TRUE(ZipArchive::write(path(QStringLiteral("empty.zip")), {}, {}, &error)) << error.toStdString();
    const auto none = ZipArchive::check(path(QStringLiteral("empty.zip")), 1 << 30, &error);
    ASSERT_TRUE(none) << error.toStdString();
    EXPECT_TRUE(none->isEmpty());
}

// Hostile and damaged archives are refused before anything is written: the folder stays exactly as it was.
TEST_F(ZipArchiveTest, BadArchivesAreRefusedWithNothingWritten)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("target/inner")));
    writeFile(path(QStringLiteral("target/zv.sqlite")), "keeper's data");

    // "new data " is 9 bytes, so the entry holds 9000 bytes; the limit checks below use 5000 and
    // 9000 around that size.
    rawArchive(path(QStringLiteral("good.zip")), {{"zv.sqlite", QByteArray("new data ").repeated(1000)}});
    QByteArray truncated = readFile(path(QStringLiteral("good.zip")));
    // Cutting the file in half removes the central directory at its end, so it cannot be opened at
    // all.
    writeFile(path(QStringLiteral("truncated.zip")), truncated.left(truncated.size() / 2));
    QByteArray flipped = readFile(path(QStringLiteral("good.zip")));
    // XOR with 0x55 changes the byte whatever its value, so the archive still opens but its
    // entry's data no longer matches.
    flipped[40] = char(flipped.at(40) ^ 0x55); // inside the compressed data of the one entry
    writeFile(path(QStringLiteral("flipped.zip")), flipped);
    writeFile(path(QStringLiteral("text.zip")), "this is not an archive");
    rawArchive(path(QStringLiteral("updir.zip")), {{"zv.sqlite", "x"}, {"../evil.sh", "rm -rf"}});
    rawArchive(path(QStringLiteral("absolute.zip")), {{"/tmp/evil", "x"}});
    rawArchive(path(QStringLiteral("folder.zip")), {{"inner/zv.sqlite", "x"}});
    rawArchive(path(QStringLiteral("backslash.zip")), {{"..\\evil", "x"}});
    // Names that differ only in case count as the same, and the second one is the one reported.
    rawArchive(path(QStringLiteral("twice.zip")), {{"zv.sqlite", "a"}, {"ZV.sqlite", "b"}});
    rawArchive(path(QStringLiteral("dot.zip")), {{"..", "x"}});

    const struct
    {
        const char* file;
        const char* reason;
    } cases[] = {
        {"truncated.zip", "cannot be read as a zip archive"},
        {"flipped.zip", "is damaged"},
        {"text.zip", "cannot be read as a zip archive"},
        {"updir.zip", "its entry \"../evil.sh\" is not a plain file name"},
        {"absolute.zip", "its entry \"/tmp/evil\" is not a plain file name"},
        {"folder.zip", "its entry \"inner/zv.sqlite\" is not a plain file name"},
        {"backslash.zip", "is not a plain file name"},
        {"twice.zip", "holds \"ZV.sqlite\" twice"},
        {"dot.zip", "its entry \"..\" is not a plain file name"},
    };
    // Each case goes through both check and extract; afterwards target must still hold only
    // zv.sqlite with its old content.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        EXPECT_FALSE(ZipArchive::check(path(QString::fromLatin1(c.file)), 1 << 30, &error).has_value());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        error.clear();
        EXPECT_FALSE(ZipArchive::extract(path(QString::fromLatin1(c.file)), path(QStringLiteral("target")), 1 << 30,
                                         {}, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readFile(path(QStringLiteral("target/zv.sqlite"))), QByteArray("keeper's data"));
        EXPECT_EQ(QDir(path(QStringLiteral("target"))).entryList(QDir::Files | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("zv.sqlite")});
        // Honouring "../evil.sh" under target would have put the file in the temporary folder
        // itself.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("evil.sh"))));
    }

    // More data than the limit, whatever sizes the archive claims, is refused as it is read.
    QString error;
    // 5000 is below the entry's 9000 bytes, while 9000 itself is accepted, so a limit equal to the
    // data passes.
    EXPECT_FALSE(ZipArchive::check(path(QStringLiteral("good.zip")), 5000, &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("more data"))) << error.toStdString();
    EXPECT_TRUE(ZipArchive::check(path(QStringLiteral("good.zip")), 9000, &error).has_value()) << error.toStdString();

    // Nothing is written under a name that is not plain.
    EXPECT_FALSE(ZipArchive::write(path(QStringLiteral("bad.zip")),
                                   {{QStringLiteral("../x"), path(QStringLiteral("target/zv.sqlite"))}}, {}, &error));
    // A refused write leaves no archive file behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("bad.zip"))));
}

} // namespace
