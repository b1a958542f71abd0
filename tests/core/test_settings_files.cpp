/*
 * Checks the settings-file layer from the bytes up. LineFile writes UTF-8 lines, each ended by CR
 * LF, and reads LF, CR LF or an unended last line alike. SettingsFiles puts each named file in
 * exactly one of the program folder, the installation path or the data directory, and yields
 * default lines when a file is missing. Switch files count as on when they are present, and ZvIni
 * fills missing or empty lines before its settings are read by line. Every test and every table
 * case builds its own TestHome.
 */
#include "line_file.h"
#include "settings_files.h"
#include "test_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Opens without QIODevice::Text, so CR LF pairs reach the comparison unchanged; if the open fails,
// readAll gives an empty array and the comparison fails.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// Plants exact bytes, including endings LineFile::write never produces, so read can be checked
// against them.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(LineFile, WritesCrLfAndReadsEitherEnding)
{
    TestHome home;
    const QString path = home.root() + QStringLiteral("list.ini");
    ASSERT_TRUE(LineFile::write(path, {QStringLiteral("Feed"), QStringLiteral("Ædel ü"), QString()}));
    // Each of the three lines, the empty third one too, ends in CR LF, and the text is stored as
    // UTF-8.
    EXPECT_EQ(fileBytes(path), QByteArray("Feed\r\n\xc3\x86" "del \xc3\xbc\r\n\r\n"));
    // The final CR LF closes the third line rather than starting a fourth, so exactly three lines
    // come back.
    EXPECT_EQ(LineFile::read(path), (QStringList{QStringLiteral("Feed"), QStringLiteral("Ædel ü"), QString()}));

    // One LF ending, one CR LF ending and an unended last line all read as plain text with no CR
    // left over.
    writeBytes(path, "a\nb\r\nc");
    EXPECT_EQ(LineFile::read(path), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // Starts true, so the check below proves that read clears it for a missing file rather than
    // leaving it untouched.
    bool exists = true;
    EXPECT_TRUE(LineFile::read(home.root() + QStringLiteral("missing.ini"), &exists).isEmpty());
    EXPECT_FALSE(exists);
}

TEST(SettingsFiles, EveryFileHasOnePlaceAndMissingLineFilesGiveTheirDefaults)
{
    TestHome home;
    const SettingsFiles files(home.programFolder(), home.installationPath());
    // One file for each of the three folders, plus the Tablet switch, whose file is named tab.ini.
    EXPECT_EQ(files.path(SettingFile::ZvIni), home.programFolder() + QStringLiteral("zv.ini"));
    EXPECT_EQ(files.path(SettingFile::FilterIni), home.installationPath() + QStringLiteral("filter.ini"));
    EXPECT_EQ(files.path(SettingFile::ScanKeyIni), home.dataDirectory() + QStringLiteral("scankey.ini"));
    EXPECT_EQ(files.path(SettingFile::Tablet), home.programFolder() + QStringLiteral("tab.ini"));
    // No files were written, so these are the built-in defaults: three scan settings, and four
    // false marks for the filter.
    EXPECT_EQ(files.lines(SettingFile::ScanKeyIni),
              (QStringList{QStringLiteral("^"), QStringLiteral("@"), QStringLiteral("Y")}));
    EXPECT_EQ(files.lines(SettingFile::FilterIni), QStringList(4, QStringLiteral("false")));

    QStringList names;
    for (const SettingFileInfo& info : settingFileTable())
        names << QString::fromLatin1(info.name);
    // removeDuplicates returns how many entries it dropped, so zero means no two table entries
    // share a file name.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST(SettingsFiles, SwitchesAreEmptyFilesAndGroupsKeepOneOn)
{
    TestHome home;
    const SettingsFiles files(home.programFolder(), home.installationPath());
    EXPECT_FALSE(files.isOn(SettingFile::Card5x7));
    ASSERT_TRUE(files.setSwitch(SettingFile::Card4x6, true));
    // Choosing Card5x7 from the group turns off Card4x6, which was switched on just before.
    ASSERT_TRUE(files.selectSwitch({SettingFile::Card4x6, SettingFile::Card5x7}, SettingFile::Card5x7));
    EXPECT_TRUE(files.isOn(SettingFile::Card5x7));
    EXPECT_FALSE(files.isOn(SettingFile::Card4x6));
    // A switch that is on is stored as an empty file.
    EXPECT_EQ(QFile(files.path(SettingFile::Card5x7)).size(), 0);
    // Turning off a switch that is off is no error.
    EXPECT_TRUE(files.setSwitch(SettingFile::Card4x6, false));
}

TEST(ZvIni, MissingShortOrEmptyFilesAreCompletedWithUsDateAndSingleBlanks)
{
    // The last two cases show the rule: an empty line is completed to a single blank, while a line
    // that already holds one blank leaves the file counted as complete. When present is false, no
    // file is written whatever the content.
    const struct
    {
        const char* name;
        QByteArray content; // empty name of content: no file
        bool present;
        QStringList expected;
        bool completed;
    } cases[] = {
        {"missing", {}, false, {"usadate", " ", " ", " "}, true},
        {"empty", "", true, {"usadate", " ", " ", " "}, true},
        {"short", "eurodate\r\n/data/vexlo/\r\n", true, {"eurodate", "/data/vexlo/", " ", " "}, true},
        {"empty lines", "usadate\r\n\r\n\r\ntrue\r\n", true, {"usadate", " ", " ", "true"}, true},
        {"complete", "eurodate\r\n \r\n/x/\r\nfalse\r\n", true, {"eurodate", " ", "/x/", "false"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHome home;
        // Only zv.ini is used here, so the installation path is left empty.
        const SettingsFiles files(home.programFolder(), QString());
        if (c.present)
            writeBytes(files.path(SettingFile::ZvIni), c.content);
        bool completed = false;
        const ZvIni zv = ZvIni::load(files, &completed);
        EXPECT_EQ(zv.lines(), c.expected);
        EXPECT_EQ(completed, c.completed);
    }
}

TEST(ZvIni, ReadsItsSettingsByLine)
{
    TestHome home;
    const SettingsFiles files(home.programFolder(), QString());
    TestHome::writeLines(files.path(SettingFile::ZvIni), {"eurodate", " ", " ", "true"});
    ZvIni zv = ZvIni::load(files);
    EXPECT_FALSE(zv.usDateFormat());
    EXPECT_TRUE(zv.feederTrackingOn());
    // Lines are numbered from 1 here: isBlank(2) looks at the second line, which holds a single
    // blank.
    EXPECT_TRUE(zv.isBlank(2));
    zv.setLine(2, QStringLiteral("/srv/vexlo/"));
    // setLine(2) replaces the second line, and setLine(3) with an empty string is saved as a
    // single blank in the third line, so the fourth line keeps true.
    zv.setLine(3, QString());
    ASSERT_TRUE(zv.save(files));
    EXPECT_EQ(TestHome::readLines(files.path(SettingFile::ZvIni)),
              (QStringList{"eurodate", "/srv/vexlo/", " ", "true"}));
}
