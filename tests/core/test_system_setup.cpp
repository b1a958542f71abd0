/*
 * Checks the rules of a hatchling segment's check boxes and current value, how the delimiter file
 * picks the character that joins segments, and two system setup behaviors. The setup behaviors are
 * report settings that are length checked and limited to this workstation's rows, and the backup
 * folder read at start. The segment tests work on plain values; the others each build a TestHome
 * and work in its workspace.
 */
#include "hatchling_segments.h"
#include "system_setup.h"
#include "test_home.h"
#include "workspace.h"

#include <QFile>
#include <gtest/gtest.h>

// The rules of one segment's controls, case by case.
TEST(HatchlingSegment, EachCheckBoxClearsTheOthersItExcludes)
{
    HatchlingSegment s;
    s.alpha = true;
    s.twoDigitYear = true;
    // Checking Numeric clears the boxes set just above it, leaving a single flag set in the
    // expected value.
    s.checkNumeric();
    EXPECT_EQ(s, (HatchlingSegment{true, false, false, false, false, "00", "00", 2}));

    // A numeric value such as "15" is copied into the text. With Numeric checked, autoincrement is
    // allowed, so checkAutoIncrement returns an empty message and sets the flag.
    s.changeValue(QStringLiteral("15"));
    EXPECT_EQ(s.text, QStringLiteral("15"));
    EXPECT_TRUE(s.checkAutoIncrement().isEmpty());
    EXPECT_TRUE(s.autoIncrement);

    // The two-digit year box fills text and value from the last two digits of the given date's
    // year and clears Numeric. That rules out autoincrement, which is why the next call returns a
    // message and clears the flag.
    s.checkTwoDigitYear(QDate(2026, 12, 13));
    EXPECT_EQ(s, (HatchlingSegment{false, false, true, false, false, "26", "26", 2}));
    EXPECT_EQ(s.checkAutoIncrement(), QStringLiteral("Must be numeric to be autoincrement."));
    EXPECT_FALSE(s.autoIncrement);

    // Checking Alpha empties both the text and the value.
    s.checkAlpha();
    EXPECT_EQ(s, (HatchlingSegment{false, false, false, true, false, "", "", 2}));
    s.changeValue(QStringLiteral("AB")); // not numeric: the text stays
    EXPECT_EQ(s.text, QString());

    // The number of characters follows the text unless the prompt is checked.
    s.changeText(QStringLiteral("HATCH"));
    EXPECT_EQ(s.chars, 5);
    s.prompt = true;
    // With the prompt checked the count stays at the 5 taken from "HATCH", though the text is now
    // two characters.
    s.changeText(QStringLiteral("HA"));
    EXPECT_EQ(s.chars, 5);
}

TEST(HatchlingSegment, AValueThatIsNoNumberWhileNumericIsAProblem)
{
    HatchlingSegment s;
    s.value = QStringLiteral("x1");
    // The argument is the segment number that appears in the message; an empty result means the
    // value is accepted.
    EXPECT_TRUE(s.problem(2).isEmpty()); // not numeric: anything goes
    s.numeric = true;
    // Empty, decimal, signed and blank values all fail; only strings of digits pass, and leading
    // zeros are allowed.
    for (const char* bad : {"x1", "", "1.5", "-3", " "}) {
        s.value = QString::fromLatin1(bad);
        EXPECT_FALSE(s.problem(2).isEmpty()) << bad;
    }
    for (const char* good : {"00", "7", "0042"}) {
        s.value = QString::fromLatin1(good);
        EXPECT_TRUE(s.problem(2).isEmpty()) << good;
    }
    s.value = QStringLiteral("1a");
    EXPECT_EQ(s.problem(2), QStringLiteral("The Current Value of segment 2 must be a number while Numeric is checked "
                                           "(\"1a\" is not). Nothing was stored."));
}

// The delimiter file's values: 1 dash, 2 period, 3 underscore; missing or other: a dash.
TEST(HatchlingSegments, TheDelimiterFileChoosesTheJoin)
{
    TestHome home;
    Workspace& ws = home.workspace();
    // files is taken once, before the loop rewrites the delimiter file, so the cases can only
    // differ if join reads the file at every call.
    const SettingsFiles files = ws.files();
    EXPECT_EQ(HatchlingSegments::join(files, {"BP", "26"}), QStringLiteral("BP-26"));
    // 9 is outside 1 to 3 and falls back to the dash, the same as a missing file.
    const QList<std::pair<QString, QString>> cases{{"1", "BP-26"}, {"2", "BP.26"}, {"3", "BP_26"}, {"9", "BP-26"}};
    for (const auto& [line, joined] : cases) {
        TestHome::writeLines(home.dataDirectory() + QStringLiteral("segsdelimit.ini"), {line});
        EXPECT_EQ(HatchlingSegments::join(files, {"BP", "26"}), joined) << line.toStdString();
    }
}

// A report setting is width checked and only ever changes a row of this workstation.
TEST(SystemSetup, ReportSettingsAreWidthCheckedAndKeptToThisWorkstation)
{
    TestHome home;
    Workspace& ws = home.workspace();
    SystemSetup setup(ws);
    QString error;
    // Rows for this workstation are added first, so reportRows has at least one of its own to
    // edit.
    ASSERT_TRUE(setup.addWorkstationReportRows(&error)) << error.toStdString();
    const auto rows = setup.reportRows(&error);
    ASSERT_TRUE(rows && !rows->isEmpty()) << error.toStdString();
    const qint64 key = rows->first().key;

    // 101 characters is one over the column's limit of 100; the failed store leaves Printer NULL.
    EXPECT_FALSE(setup.storeReportSetting(key, QStringLiteral("Printer"), QString(101, QLatin1Char('P')), &error));
    EXPECT_EQ(error, QStringLiteral("Printer can hold at most 100 characters. Nothing was stored."));
    EXPECT_TRUE(ws.db().scalar(QStringLiteral("SELECT Printer FROM reports WHERE rowid = ?"), {key}).isNull());

    ASSERT_TRUE(setup.storeReportSetting(key, QStringLiteral("Printer"), QStringLiteral("Front Desk"), &error));
    EXPECT_EQ(ws.db().scalar(QStringLiteral("SELECT Printer FROM reports WHERE rowid = ?"), {key}).toString(),
              QStringLiteral("Front Desk"));

    // A template row (no workstation) is not this workstation's.
    const qint64 templateKey =
        ws.db().scalar(QStringLiteral("SELECT rowid FROM reports WHERE Pc IS NULL LIMIT 1")).toLongLong();
    // The rowid exists, but its Pc is NULL, so the store is refused and Preview keeps its value.
    EXPECT_FALSE(setup.storeReportSetting(templateKey, QStringLiteral("Preview"), QStringLiteral("No"), &error));
    EXPECT_NE(ws.db().scalar(QStringLiteral("SELECT Preview FROM reports WHERE rowid = ?"), {templateKey}).toString(),
              QStringLiteral("No"));
}

// The backup folder is written once, with the installation path, when its file is missing.
TEST(SystemSetup, BackupFolderDefaultIsWrittenWhenMissing)
{
    TestHome home;
    Workspace& ws = home.workspace();
    SystemSetup setup(ws);
    QString error;
    // With no backup2.ini in the program folder, the result is the installation path plus
    // "backups". Once the file holds a line, that line is returned instead.
    EXPECT_EQ(setup.backupFolderAtStart(&error), home.installationPath() + QStringLiteral("backups"));
    TestHome::writeLines(home.programFolder() + QStringLiteral("backup2.ini"), {"/mnt/backups"});
    EXPECT_EQ(setup.backupFolderAtStart(&error), QStringLiteral("/mnt/backups"));
}
