#include "database.h"
#include "installation.h"
#include "schema.h"
#include "test_home.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

// A new installation has all 18 tables, each with exactly the fields of the data model in their order.
TEST(Schema, NewInstallationHasEveryTableWithExactlyItsFields)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ASSERT_EQ(Schema::tables().size(), 18);
    for (const Schema::Table& t : Schema::tables()) {
        SCOPED_TRACE(t.name.toStdString());
        EXPECT_TRUE(ws.db().tableExists(t.name));
        EXPECT_EQ(ws.db().columns(t.name), t.fieldNames());
    }
}

TEST(Schema, TableNamesResolveInAnyCaseWithOrWithoutEnding)
{
    const struct
    {
        const char* typed;
        const char* table;
    } cases[] = {{"master", "Master"},       {"Master.db", "Master"}, {"\"master.db\"", "Master"},
                 {"CLUTCH.DB", "Clutch"},     {"usersetup", "usersetup"}, {"tubs.DB", "tubs"},
                 {"sqlite_master", nullptr}, {"Master; drop", nullptr},  {"", nullptr}};
    for (const auto& c : cases) {
        const Schema::Table* t = Schema::table(QString::fromLatin1(c.typed));
        if (c.table)
            EXPECT_EQ(t ? t->name : QString(), QString::fromLatin1(c.table)) << c.typed;
        else
            EXPECT_EQ(t, nullptr) << c.typed;
    }
}

TEST(Schema, KeysRejectDuplicatesAndCompareExactly)
{
    TestHome home;
    Database& db = home.workspace().db();
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES (?)"), {QStringLiteral("F001")}));
    QString error;
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES (?)"), {QStringLiteral("F001")}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Exact comparison: an ID differing only in case is another animal.
    EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES (?)"), {QStringLiteral("f001")}));
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES (NULL)")));

    const QString stamp = QStringLiteral("202612132026-12-13 10:42:07");
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Activity (Id, Stamp) VALUES (?, ?)"), {QStringLiteral("F001"), stamp}));
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Activity (Id, Stamp) VALUES (?, ?)"), {QStringLiteral("F001"), stamp}));
}

TEST(Schema, WidthsAreCheckedForTextsOnly)
{
    const Schema::Field* sex = Schema::table(QStringLiteral("Master"))->field(QStringLiteral("Sex"));
    ASSERT_NE(sex, nullptr);
    EXPECT_TRUE(Schema::fits(*sex, QStringLiteral("M")));
    EXPECT_FALSE(Schema::fits(*sex, QStringLiteral("MF")));
    const Schema::Field* notes = Schema::table(QStringLiteral("Master"))->field(QStringLiteral("Notes"));
    EXPECT_TRUE(Schema::fits(*notes, QString(5000, QLatin1Char('x'))));
}
