/*
 * Checks the code counters kept in the usersetup table. It covers taking the next code of each
 * series, assigning an animal code into mastercodes, looking codes up under each case mode, and
 * renumbering animals and racks. The helpers read and write a series' counter through
 * Codes::counterField and flatten query rows into pipe-joined strings, so whole tables compare as
 * string lists. Each test builds its own TestHome, drives Codes directly against that database,
 * and checks both the returned value and what was left in the tables.
 */
#include "codes.h"
#include "database.h"
#include "progress.h"
#include "test_home.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Returns the counter as text, so an empty counter compares as an empty string and a large value
// such as 1000000000 is compared digit for digit.
QString counter(Database& db, Codes::Series series)
{
    return db.scalar(QStringLiteral("SELECT \"%1\" FROM usersetup").arg(Codes::counterField(series))).toString();
}

// The value is bound rather than spliced, so text such as "12a" or an empty string is stored
// unchanged. ASSERT_TRUE inside a void helper returns only from this helper, not from the calling
// test.
void setCounter(Database& db, Codes::Series series, const QVariant& value)
{
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE usersetup SET \"%1\" = ?").arg(Codes::counterField(series)), {value}));
}

// Joins each row's fields with '|' so a table's contents compare in one assertion; for example the
// row ('000000007', Ñandú 'Rosé') becomes "000000007|Ñandú 'Rosé'". Rows come in the order the SQL
// gives, so callers that care add ORDER BY rowid.
QStringList rows(Database& db, const QString& sql)
{
    QStringList list;
    QSqlQuery q;
    EXPECT_TRUE(db.select(q, sql));
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << q.value(i).toString();
        list << fields.join(QLatin1Char('|'));
    }
    return list;
}

/** Records the gauge's calls. */
struct RecordingProgress : Progress
{
    // Every value passed to setValue, in call order; the renumber test expects one step per
    // renumbered row.
    QList<int> values;
    // Stays -1 until start is called, so a test can tell whether start ran.
    int maximum = -1;
    bool finished = false;
    void start(int, int max, const QString&) override { maximum = max; }
    void setValue(int v) override { values << v; }
    void setPhase(const QString&) override {}
    void finish() override { finished = true; }
};

} // namespace

// The counter holds the next number; zeros are put in front up to the width of the kind, and the counter advances.
// Counters that hold no number, an empty animal counter and codes that no longer fit stop with a message and leave
// the counter as it was.
TEST(Codes, TakingTheNextCodeOfEachSeries)
{
    using S = Codes::Series;
    // Each case sets the counter to before, takes one code, and checks either the code or the
    // refusal with a fragment of its message, then checks the counter. Animal codes pad to 9
    // digits and Rack and Shared to 5: counter 7 gives 000000007 or 00007 and becomes 8. An empty
    // Rack or Shared counter starts at 1, while an empty Animal counter is refused.
    const struct
    {
        S series;
        const char* before;
        const char* code; // nullptr: refused
        const char* after;
        // Read only for refused cases; accepted cases carry an empty string.
        const char* messagePart;
    } cases[] = {
        {S::Animal, "7", "000000007", "8", ""},
        {S::Rack, "7", "00007", "8", ""},
        {S::Shared, "7", "00007", "8", ""},
        {S::Rack, "", "00001", "2", ""},
        {S::Shared, "", "00001", "2", ""},
        {S::Shared, "99999", "99999", "100000", ""},
        {S::Animal, "999999999", "999999999", "1000000000", ""},
        {S::Rack, "123456", nullptr, "123456", "no longer fits its 5-digit field"},
        {S::Shared, "100000", nullptr, "100000", "no longer fits its 5-digit field"},
        {S::Animal, "1000000000", nullptr, "1000000000", "no longer fits its 9-digit field"},
        {S::Animal, "", nullptr, "", "The next animal code (nextcode) is empty"},
        {S::Rack, "12a", nullptr, "12a", "which is not a number"},
        {S::Animal, "-3", nullptr, "-3", "which is not a number"},
    };
    // All cases share one database, but each case writes its own counter first, so the order of
    // the cases does not matter.
    TestHome home;
    Database& db = home.workspace().db();
    for (const auto& c : cases) {
        // The trace names the starting counter and the field, so a failing case can be told apart.
        SCOPED_TRACE(std::string(c.before) + " in " + Codes::counterField(c.series).toStdString());
        setCounter(db, c.series, QString::fromLatin1(c.before));
        QString error;
        // error is reused across cases and read only after a refusal.
        const std::optional<QString> code = Codes::takeNext(db, c.series, &error);
        if (c.code) {
            ASSERT_TRUE(code.has_value()) << error.toStdString();
            EXPECT_EQ(*code, QString::fromLatin1(c.code));
        } else {
            EXPECT_FALSE(code.has_value());
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.messagePart))) << error.toStdString();
        }
        // Checked for both outcomes. An accepted take advances the counter by one: 99999 gives
        // code 99999 and leaves 100000. A refused take leaves the counter exactly as written, even
        // "12a" or "-3".
        EXPECT_EQ(counter(db, c.series), QString::fromLatin1(c.after));
    }
}

// assignAnimalCode takes the next animal code and inserts one mastercodes row pairing that code
// with the given Id.
TEST(Codes, AssigningAnAnimalCodeInsertsItsRowOrNothing)
{
    TestHome home;
    Database& db = home.workspace().db();
    setCounter(db, Codes::Series::Animal, QStringLiteral("7"));
    QString error;
    // The Id holds non-Latin letters and quotes to show it is stored as given; the returned code
    // is counter 7 padded to 9 digits.
    EXPECT_EQ(Codes::assignAnimalCode(db, QStringLiteral("Ñandú 'Rosé'"), &error), QStringLiteral("000000007"));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT Code, Id FROM mastercodes")),
              QStringList{QStringLiteral("000000007|Ñandú 'Rosé'")});
    EXPECT_EQ(counter(db, Codes::Series::Animal), QStringLiteral("8"));

    // With an empty animal counter the call refuses and inserts nothing, so mastercodes still
    // holds only the first row.
    setCounter(db, Codes::Series::Animal, QString());
    EXPECT_FALSE(Codes::assignAnimalCode(db, QStringLiteral("B"), &error).has_value());
    EXPECT_EQ(db.rowCount(QStringLiteral("mastercodes")), 1);
}

// "Y" upper-cases the scanned text, "N" lower-cases it, "X" takes it as scanned; any other mode matches nothing for
// the live scan and as scanned for a batch.
TEST(Codes, LookupFollowsTheCodeCaseMode)
{
    TestHome home;
    Database& db = home.workspace().db();
    // Three codes that differ only in letter case, each under its own Id, so the Id found shows
    // which case was compared.
    const char* const stored[][2] = {{"ABC000001", "upper"}, {"abc000001", "lower"}, {"AbC000001", "mixed"}};
    for (const auto& row : stored)
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)"),
                            {QString::fromLatin1(row[0]), QString::fromLatin1(row[1])}));
    using U = Codes::UnknownCaseMode;
    // mode is the stored case-mode text; unknown decides what a mode other than "Y", "N" or "X"
    // does, so lower-case "y" and the empty mode count as unknown.
    const struct
    {
        const char* scanned;
        const char* mode;
        U unknown;
        const char* id; // nullptr: no match
    } cases[] = {
        {"abc000001", "Y", U::MatchNothing, "upper"}, {"ABC000001", "N", U::MatchNothing, "lower"},
        {"AbC000001", "X", U::MatchNothing, "mixed"}, {"aBc000001", "X", U::MatchNothing, nullptr},
        {"AbC000001", "y", U::MatchNothing, nullptr}, {"AbC000001", "", U::MatchNothing, nullptr},
        {"AbC000001", "Q", U::AsScanned, "mixed"},    {"000000002", "Y", U::MatchNothing, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scanned) + " mode " + c.mode);
        const std::optional<QString> id =
            Codes::lookupAnimalId(db, QString::fromLatin1(c.scanned), QString::fromLatin1(c.mode), c.unknown);
        EXPECT_EQ(id.value_or(QStringLiteral("<none>")), c.id ? QString::fromLatin1(c.id) : QStringLiteral("<none>"));
    }
}

TEST(Codes, RenumberingAnimalsGivesCodesInTableOrder)
{
    TestHome home;
    Database& db = home.workspace().db();
    RecordingProgress progress;
    QString error;
    int count = -1;

    // A stray code for an animal that is not in Master. Renumbering rebuilds mastercodes from
    // Master, so this row disappears.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES ('000000077', 'gone')")));
    setCounter(db, Codes::Series::Animal, QStringLiteral("78"));
    // With no animals the table empties and the counter restarts at 1, the next number to give.
    ASSERT_TRUE(Codes::renumberAnimals(db, &error, &count)) << error.toStdString();
    EXPECT_EQ(count, 0);
    EXPECT_EQ(db.rowCount(QStringLiteral("mastercodes")), 0);
    EXPECT_EQ(counter(db, Codes::Series::Animal), QStringLiteral("1"));

    // Inserted out of ID order: the codes follow the table, not the IDs.
    for (const char* id : {"Zeta", "Alpha", "Mu"})
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES (?)"), {QString::fromLatin1(id)}));
    // Codes go 1, 2, 3 in table order and the counter ends at 4. Progress starts with a maximum of
    // 3 and steps 1, 2, 3 before finish.
    ASSERT_TRUE(Codes::renumberAnimals(db, &error, &count, &progress)) << error.toStdString();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(rows(db, QStringLiteral("SELECT Code, Id FROM mastercodes ORDER BY rowid")),
              (QStringList{QStringLiteral("000000001|Zeta"), QStringLiteral("000000002|Alpha"),
                           QStringLiteral("000000003|Mu")}));
    EXPECT_EQ(counter(db, Codes::Series::Animal), QStringLiteral("4"));
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.values, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(progress.finished);

    // A failure part way leaves the old codes and the counter as they were.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON mastercodes WHEN NEW.Id = 'Mu' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // Beta makes four animals, so the trigger aborts on Mu, the third insert, after new rows for
    // Zeta and Alpha were written.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES ('Beta')")));
    // count and progress are optional and are left out here.
    EXPECT_FALSE(Codes::renumberAnimals(db, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << error.toStdString();
    // The three rows are the codes from the previous run.
    EXPECT_EQ(db.rowCount(QStringLiteral("mastercodes")), 3);
    EXPECT_EQ(counter(db, Codes::Series::Animal), QStringLiteral("4"));
}

TEST(Codes, RenumberingRacksGivesCodesInTableOrderAndLeavesNoRacksAlone)
{
    TestHome home;
    Database& db = home.workspace().db();
    QString error;
    setCounter(db, Codes::Series::Rack, QStringLiteral("12"));
    // With no racks the counter stays at 12 rather than restarting at 1, unlike the animal case.
    ASSERT_TRUE(Codes::renumberRacks(db, &error)) << error.toStdString();
    EXPECT_EQ(counter(db, Codes::Series::Rack), QStringLiteral("12"));

    // Every rack starts with the same code, 00009, so the result shows the codes are reassigned
    // rather than kept.
    for (const char* rack : {"West", "East", "North"})
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO rack (Rackid, code) VALUES (?, '00009')"),
                            {QString::fromLatin1(rack)}));
    int count = 0;
    ASSERT_TRUE(Codes::renumberRacks(db, &error, &count)) << error.toStdString();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(rows(db, QStringLiteral("SELECT Rackid, code FROM rack ORDER BY rowid")),
              (QStringList{QStringLiteral("West|00001"), QStringLiteral("East|00002"), QStringLiteral("North|00003")}));
    // The counter ends one past the last code given.
    EXPECT_EQ(counter(db, Codes::Series::Rack), QStringLiteral("4"));
}
