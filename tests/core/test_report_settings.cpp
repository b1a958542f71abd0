#include "report_settings_store.h"
#include "table_rows.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

// The stored settings as the runner applies them: only the exact "No" prints directly and only the exact
// "orLandscape" turns the page; each workstation keeps its own choice.
TEST(ReportSettings, StoredRowsApplyByTheirExactTexts)
{
    TestHome home;
    Database& db = home.workspace().db();
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM reports")));
    const struct
    {
        const char* title;
        const char* printer;
        const char* orientation;
        const char* preview;
        bool landscape;
        bool toPrinter;
    } cases[] = {
        {"Barcode Labels", "Zebra LP2844", "orLandscape", "No", true, true},
        {"Clutch Label", "", "orPortrait", "Yes", false, false},
        {"Charts", "", "", "no", false, false},
        {"Cage Card 4x6", "Office", "orlandscape", "NO", false, false},
        {"Cage Card 5x7", "", "landscape", "", false, false},
    };
    for (const auto& c : cases) {
        TableRows::insert(db, QStringLiteral("reports"),
                          {{"Report", c.title},
                           {"Printer", c.printer},
                           {"Orientation", c.orientation},
                           {"Preview", c.preview},
                           {"Pc", "DESK-1"}});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QString error;
        const auto applied =
            ReportSettingsStore::apply(db, QString::fromLatin1(c.title), QStringLiteral("DESK-1"), &error);
        ASSERT_TRUE(applied) << error.toStdString();
        EXPECT_TRUE(applied->stored);
        EXPECT_EQ(applied->printer, QString::fromLatin1(c.printer));
        EXPECT_EQ(applied->landscape, c.landscape);
        EXPECT_EQ(applied->toPrinter, c.toPrinter);
    }

    // Another workstation sharing the data directory keeps its own choice for the same title.
    TableRows::insert(
        db, QStringLiteral("reports"),
        {{"Report", "Barcode Labels"}, {"Orientation", "orPortrait"}, {"Preview", "Yes"}, {"Pc", "BARN"}});
    const auto barn = ReportSettingsStore::apply(db, QStringLiteral("Barcode Labels"), QStringLiteral("BARN"), nullptr);
    ASSERT_TRUE(barn);
    EXPECT_FALSE(barn->landscape);
    EXPECT_FALSE(barn->toPrinter);

    // No row for this workstation, or no title: the defaults (preview, the report's own printer settings).
    for (const auto& [title, pc] : {std::pair{"Barcode Labels", "LAPTOP"}, std::pair{"", "DESK-1"}}) {
        const auto none = ReportSettingsStore::apply(db, QString::fromLatin1(title), QString::fromLatin1(pc), nullptr);
        ASSERT_TRUE(none);
        EXPECT_FALSE(none->stored);
        EXPECT_FALSE(none->toPrinter);
        EXPECT_TRUE(none->printer.isEmpty());
    }
}

} // namespace
