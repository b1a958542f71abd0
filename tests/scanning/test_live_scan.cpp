// The main window's scan box as a service: the order of its tests, upper and lower case words, the lengths that
// make a clutch barcode or a code, the clutch and food look-ups, the refusal of the latest feeding, the code case
// modes and the three messages.
#include "live_scan.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

using Action = LiveScanStep::Action;
using Then = LiveScanStep::Then;

struct LiveScanTest : ::testing::Test
{
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
    LiveScan scan{ws, prompter};

    void SetUp() override
    {
        prompter.watch(db);
        ws.clock().setFixed(QDateTime(QDate(2024, 3, 15), QTime(21, 30)));
    }
    void animal(const QString& id, const QString& code, bool inactive = false)
    {
        TableRows::insert(db, QStringLiteral("Master"), {{QStringLiteral("Id"), id}, {"Inactive", int(inactive)}});
        TableRows::insert(db, QStringLiteral("mastercodes"), {{"Code", code}, {"Id", id}});
    }
    void activity(const QString& id, const QString& stamp, const QString& date, const QString& name)
    {
        TableRows::insert(db, QStringLiteral("Activity"),
                          {{"Id", id}, {"Stamp", stamp}, {"Date", date}, {"Activity", name}, {"FoodRefused", 0}});
    }
};

// The words alone, in upper and lower case, and texts holding two words: the first test in the order wins.
TEST_F(LiveScanTest, WordsActInTheirOrder)
{
    const struct
    {
        const char* text;
        Action action;
        const char* activity;
        Then then;
    } cases[] = {
        {"^", Action::Clear, "", Then::Stay},
        {"PRINT", Action::PrintLabel, "", Then::Stay},
        {"print", Action::PrintLabel, "", Then::Stay},
        {"EXPORT", Action::PrintExportLabel, "", Then::Stay},
        {"export", Action::PrintExportLabel, "", Then::Stay},
        {"EGGLAY", Action::PrintEggLayLabel, "", Then::Stay},
        {"egglay", Action::PrintEggLayLabel, "", Then::Stay},
        {"WGHT", Action::QuickPost, "Measurements", Then::Stay},
        {"wght", Action::QuickPost, "Measurements", Then::Stay},
        {"OPAQ", Action::QuickPost, "Opaque", Then::Ok},
        {"urat", Action::QuickPost, "Urate", Then::Ok},
        {"SHED", Action::QuickPost, "Shed", Then::Ok},
        {"defe", Action::QuickPost, "Defecate", Then::Ok},
        {"SUBC", Action::NewActivity, "Substrate Change", Then::Ok},
        {"watr", Action::NewActivity, "Water Change", Then::Ok},
        {"SPOT", Action::NewActivity, "Spot Clean", Then::Ok},
        {"POVS", Action::NewActivity, "Post Ovulation Shed", Then::WaitForMale},
        {"PAIR", Action::NewActivity, "Pairing", Then::WaitForMale},
        {"pair", Action::NewActivity, "Pairing", Then::WaitForMale},
        {"COUR", Action::NewActivity, "Courting", Then::WaitForMale},
        {"SEPA", Action::NewActivity, "Separate", Then::WaitForMale},
        {"COPU", Action::NewActivity, "Copulation", Then::WaitForMale},
        {"FOLL", Action::NewActivity, "Follicles", Then::FocusLength},
        {"foll", Action::NewActivity, "Follicles", Then::FocusLength},
        {"OVUL", Action::NewActivity, "Ovulation", Then::WaitForMale},
        {"KLCH", Action::NewActivity, "Clutch (Eggs Laid)", Then::WaitForMale},
        {"lttr", Action::NewActivity, "Clutch (Live Birth)", Then::WaitForMale},
        // Two words: the earlier test wins, wherever the word stands in the text.
        {"SHEDPRINT", Action::PrintLabel, "", Then::Stay},
        {"DEFEOPAQ", Action::QuickPost, "Opaque", Then::Ok},
        {"SPOTSHED", Action::QuickPost, "Shed", Then::Ok},
        {"FOLLCOPU", Action::NewActivity, "Copulation", Then::WaitForMale},
        {"OVULFOLL", Action::NewActivity, "Follicles", Then::FocusLength},
        {"EGGLAYPAIR", Action::PrintEggLayLabel, "", Then::Stay},
        // Partial text waits for its next characters; mixed case is no word.
        {"S", Action::None, "", Then::Stay},
        {"SHE", Action::None, "", Then::Stay},
        {"Shed", Action::None, "", Then::Stay},
        {"EGG0001", Action::None, "", Then::Stay},
        {"^^", Action::None, "", Then::Stay},
        {"", Action::None, "", Then::Stay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LiveScanStep s = scan.handle(QString::fromLatin1(c.text), QStringLiteral("A1"));
        EXPECT_EQ(s.action, c.action);
        EXPECT_EQ(s.activity, QString::fromLatin1(c.activity));
        EXPECT_EQ(s.then, c.then);
        EXPECT_EQ(s.clearsBox(), c.action != Action::None);
    }
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// S, H, E, D typed one at a time post the shed at the fourth character; the token separator typed after it into
// the emptied box is removed at once; another separator from the settings file is the one removed.
TEST_F(LiveScanTest, TypedOneByOneShedActsAtTheFourthCharacter)
{
    QString box;
    QList<Action> actions;
    for (const QChar c : QStringLiteral("SHED")) {
        box += c;
        const LiveScanStep s = scan.handle(box, QStringLiteral("A1"));
        actions << s.action;
        if (s.clearsBox())
            box.clear();
    }
    EXPECT_EQ(actions, (QList<Action>{Action::None, Action::None, Action::None, Action::QuickPost}));
    EXPECT_EQ(scan.handle(QStringLiteral("^"), QStringLiteral("A1")).action, Action::Clear);
    ws.scan.tokenSeparator = QStringLiteral("~");
    EXPECT_EQ(scan.handle(QStringLiteral("~"), QStringLiteral("A1")).action, Action::Clear);
    EXPECT_EQ(scan.handle(QStringLiteral("^"), QStringLiteral("A1")).action, Action::None);
}

// An animal code: found and shown brings it up; hidden by the filter, or a code row without its animal, names the
// `Id`; a code nobody has names the cased text; a case mode other than Y, N and X looks nothing up.
TEST_F(LiveScanTest, AnimalCodesUnderTheCaseModes)
{
    animal(QStringLiteral("A1"), QStringLiteral("000000001"));
    animal(QStringLiteral("Old Boa"), QStringLiteral("000000002"), true);
    TableRows::insert(db, QStringLiteral("mastercodes"), {{"Code", "000000003"}, {"Id", "Gone"}});
    TableRows::insert(db, QStringLiteral("mastercodes"), {{"Code", "abc000009"}, {"Id", "A1"}});
    ws.filter.toggle(AnimalFilter::Hide::Inactive);

    const struct
    {
        const char* mode;
        const char* text;
        Action action;
        const char* message; // empty: none
    } cases[] = {
        {"Y", "000000001", Action::ShowAnimal, ""},
        {"Y", "000000002", Action::Clear, "Master Record NOT Found for Old Boa"},
        {"Y", "000000003", Action::Clear, "Master Record NOT Found for Gone"},
        {"Y", "000000077", Action::Clear, "Scan Code Not Found in System for 000000077"},
        {"Y", "abc000001", Action::Clear, "Scan Code Not Found in System for ABC000001"},
        {"N", "ABC000001", Action::Clear, "Scan Code Not Found in System for abc000001"},
        {"N", "ABC000009", Action::ShowAnimal, ""},
        {"X", "ABC000009", Action::Clear, "Scan Code Not Found in System for ABC000009"},
        {"X", "abc000009", Action::ShowAnimal, ""},
        {"Q", "000000001", Action::Clear, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.text);
        prompter.clear();
        ws.scan.codeCaseMode = QString::fromLatin1(c.mode);
        const LiveScanStep s = scan.handle(QString::fromLatin1(c.text), QString());
        EXPECT_EQ(s.action, c.action);
        if (c.action == Action::ShowAnimal) {
            EXPECT_EQ(s.animalId, "A1");
        }
        const QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            EXPECT_EQ(prompter.shown().value(0).kind, Prompter::Kind::Plain);
        }
    }
}

// "EGG" and a clutch barcode, 8 characters: the dam's clutch comes up when the window shows her; an unknown barcode
// or a hidden dam is passed over in silence; 7 characters wait for more.
TEST_F(LiveScanTest, ClutchBarcodeAfterEgg)
{
    animal(QStringLiteral("F1"), QStringLiteral("000000001"));
    animal(QStringLiteral("F2"), QStringLiteral("000000002"), true);
    TableRows::insert(db, QStringLiteral("Clutch"),
                      {{"FemaleID", "F1"}, {"ClutchID", "BP24-3*F1"}, {"barcode", "00017"}});
    TableRows::insert(db, QStringLiteral("Clutch"),
                      {{"FemaleID", "F2"}, {"ClutchID", "BP24-4*F2"}, {"barcode", "00018"}});
    ws.filter.toggle(AnimalFilter::Hide::Inactive);

    for (const char* text : {"EGG00017", "egg00017"}) {
        SCOPED_TRACE(text);
        const LiveScanStep s = scan.handle(QString::fromLatin1(text), QString());
        EXPECT_EQ(s.action, Action::OpenClutch);
        EXPECT_EQ(s.animalId, "F1");
        EXPECT_EQ(s.clutchId, "BP24-3*F1");
    }
    EXPECT_EQ(scan.handle(QStringLiteral("EGG0001"), QString()).action, Action::None);
    EXPECT_EQ(scan.handle(QStringLiteral("EGG00099"), QString()).action, Action::Clear);
    EXPECT_EQ(scan.handle(QStringLiteral("EGG00018"), QString()).action, Action::Clear);
    // A barcode is compared exactly: the value is bound, so a quote in the scan is only a character.
    EXPECT_EQ(scan.handle(QStringLiteral("EGG'OR'1"), QString()).action, Action::Clear);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// REFU marks the latest feeding in key order, a week back behind a shed, and nothing else; an animal without
// feedings is told so and left as it was.
TEST_F(LiveScanTest, RefusalMarksTheLatestFeeding)
{
    animal(QStringLiteral("A1"), QStringLiteral("000000001"));
    activity("A1", "202403012024-03-01 20:00:00", "2024-03-01", "Feed");
    activity("A1", "202403082024-03-08 20:00:00", "2024-03-08", "Feed");
    activity("A1", "202403142024-03-14 08:00:00", "2024-03-14", "Shed");

    const LiveScanStep s = scan.handle(QStringLiteral("REFU"), QStringLiteral("A1"));
    EXPECT_EQ(s.action, Action::ShowLastRow);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(TableRows::column(db, "SELECT Date || ':' || Activity || ':' || COALESCE(FoodRefused, 0) FROM Activity "
                                    "ORDER BY Date"),
              (QStringList{"2024-03-01:Feed:0", "2024-03-08:Feed:1", "2024-03-14:Shed:0"}));

    animal(QStringLiteral("B2"), QStringLiteral("000000002"));
    activity("B2", "202403142024-03-14 08:00:00", "2024-03-14", "Shed");
    EXPECT_EQ(scan.handle(QStringLiteral("refu"), QStringLiteral("B2")).action, Action::ShowLastRow);
    EXPECT_EQ(prompter.texts(), QStringList{LiveScan::noFeedingMessage("B2")});
    EXPECT_EQ(TableRows::column(db, "SELECT COALESCE(FoodRefused, 0) FROM Activity WHERE Id = 'B2'"), QStringList{"0"});
}

// FEED and a food code, 9 characters: the item found by its code, letter case ignored, is the pending food; an
// unknown code is told with its message and the feeding waits for the keeper's choice.
TEST_F(LiveScanTest, FoodCodeAfterFeed)
{
    // A new installation codes its food items from 00001: none may hold the code the test scans as unknown.
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM fooditems")));
    TableRows::insert(db, QStringLiteral("fooditems"), {{"Itemname", "Adult Mouse"}, {"code", "0001a"}});
    for (const char* text : {"FEED0001A", "feed0001a"}) {
        SCOPED_TRACE(text);
        const LiveScanStep s = scan.handle(QString::fromLatin1(text), QStringLiteral("A1"));
        EXPECT_EQ(s.action, Action::Feed);
        EXPECT_EQ(s.activity, "Feed");
        EXPECT_EQ(s.food, "Adult Mouse");
    }
    EXPECT_TRUE(prompter.shown().isEmpty());

    const LiveScanStep unknown = scan.handle(QStringLiteral("FEED00012"), QStringLiteral("A1"));
    EXPECT_EQ(unknown.action, Action::Feed);
    EXPECT_TRUE(unknown.food.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{"Scan error.  No Food Item 00012"});
    EXPECT_EQ(prompter.shown().value(0).kind, Prompter::Kind::Plain);
}

} // namespace
