#include "database.h"
#include "installation.h"
#include "schema.h"
#include "test_home.h"

#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// One field of the data model: its table, its name, its model type name and its width.
struct ModelField
{
    const char* table;
    const char* field;
    // One of text, memo, date, float, integer, boolean, blob or graphic; storedType and schemaType
    // record a test failure for any other name.
    const char* type;
    int width; // text fields; 0 where the data model leaves the width open
};

// The data model's tables and fields, in stored order, as the tables and fields listing gives them.
const ModelField kModel[] = {
    {"Master", "Id", "text", 50},
    {"Master", "Name", "text", 50},
    {"Master", "Species", "text", 100},
    {"Master", "CommonName", "text", 75},
    {"Master", "Locality", "text", 50},
    {"Master", "Morph", "text", 50},
    {"Master", "Sex", "text", 1},
    {"Master", "DOB", "date", 0},
    {"Master", "DateIn", "date", 0},
    {"Master", "Source", "text", 100},
    {"Master", "Notes", "memo", 0},
    {"Master", "DamName", "text", 50},
    {"Master", "SireName", "text", 50},
    {"Master", "DamID", "text", 50},
    {"Master", "SireID", "text", 50},
    {"Master", "Cost", "float", 0},
    {"Master", "Sold", "boolean", 0},
    {"Master", "Dead", "boolean", 0},
    {"Master", "Inactive", "boolean", 0},
    {"Master", "Market", "float", 0},
    {"Master", "rackid", "text", 50},
    {"Master", "tubid", "integer", 0},
    {"Master", "location", "text", 100},
    {"Master", "bloodline", "text", 75},
    {"Master", "origin", "text", 50},
    {"Master", "previd", "text", 50},
    {"Master", "cagetype", "text", 50},
    {"Master", "soldto", "text", 100},
    {"Master2", "Id", "text", 50},
    {"Master2", "DateOut", "date", 0},
    {"Master2", "DOD", "date", 0},
    {"Master2", "Sold", "boolean", 0},
    {"Master2", "SoldPrice", "float", 0},
    {"Master2", "Siresource", "text", 100},
    {"Master2", "Damsource", "text", 100},
    {"Master2", "GrandSireID", "text", 50},
    {"Master2", "GrandSireName", "text", 50},
    {"Master2", "GrandSireSource", "text", 100},
    {"Master2", "GrandDamID", "text", 50},
    {"Master2", "GrandDamName", "text", 50},
    {"Master2", "GrandDamSource", "text", 100},
    {"Master2", "AskingPrice", "float", 0},
    {"Master2", "FeedingInterval", "integer", 0},
    {"Master2", "Inactive", "boolean", 0},
    {"Master2", "MicroChipID", "text", 100},
    {"Master2", "MicroChipInfo", "memo", 0},
    {"Master2", "ClutchID", "text", 80},
    {"Master2", "DGrandDamID", "text", 50},
    {"Master2", "DGrandSireID", "text", 50},
    {"Master2", "DGrandDamName", "text", 50},
    {"Master2", "DGrandSireName", "text", 50},
    {"Master2", "DGrandDamSource", "text", 100},
    {"Master2", "DGrandSireSource", "text", 100},
    {"Master2", "HatchColor", "text", 30},
    {"Master2", "IncubationType", "text", 30},
    {"Master2", "IncubationDuration", "integer", 0},
    {"Master2", "Hatchweight", "float", 0},
    {"Activity", "Id", "text", 50},
    {"Activity", "Date", "date", 0},
    {"Activity", "Activity", "text", 100},
    {"Activity", "Notes", "memo", 0},
    {"Activity", "FoodType", "text", 25},
    {"Activity", "FoodState", "text", 2},
    {"Activity", "Regurge", "boolean", 0},
    {"Activity", "ForceFeed", "boolean", 0},
    {"Activity", "OverNight", "boolean", 0},
    {"Activity", "FoodRefused", "boolean", 0},
    {"Activity", "FoodQty", "integer", 0},
    {"Activity", "Stamp", "text", 100},
    {"Activity", "Month", "text", 2},
    {"Activity", "Year", "text", 4},
    {"Activity", "TotalAssociatedCost", "float", 0},
    {"Activity", "Length", "float", 0},
    {"Activity", "Weight", "float", 0},
    {"Activity", "LengthUnit", "text", 25},
    {"Activity", "WeightUnit", "text", 25},
    {"Activity", "PairedWith", "text", 50},
    {"Activity", "NumEggsLaid", "integer", 0},
    {"Activity", "NumEggsGood", "integer", 0},
    {"Activity", "NumEggsBad", "integer", 0},
    {"Activity", "NumEggsQuestionable", "integer", 0},
    {"Activity", "ClutchID", "text", 80},
    {"Activity", "User1", "text", 50},
    {"Activity", "User2", "text", 50},
    {"Activity", "Scented", "boolean", 0},
    {"Photos", "Id", "text", 50},
    {"Photos", "Stamp", "text", 100},
    {"Photos", "Photo", "blob", 0},
    {"Photos", "DateTaken", "date", 0},
    {"Photos", "Comments", "memo", 0},
    {"Photos", "Cardphoto", "boolean", 0},
    {"Photos", "cofo", "boolean", 0},
    {"Clutch", "FemaleID", "text", 50},
    {"Clutch", "MaleID", "text", 50},
    {"Clutch", "ClutchID", "text", 80},
    {"Clutch", "Date", "date", 0},
    {"Clutch", "LiveOrEggs", "text", 4},
    {"Clutch", "TrackingGenerated", "boolean", 0},
    {"Clutch", "N_goodlive", "integer", 0},
    {"Clutch", "N_badlive", "integer", 0},
    {"Clutch", "N_qlive", "integer", 0},
    {"Clutch", "N_totallive", "integer", 0},
    {"Clutch", "N_eggslaidgood", "integer", 0},
    {"Clutch", "N_eggslaidbad", "integer", 0},
    {"Clutch", "N_eggslaidq", "integer", 0},
    {"Clutch", "N_eggslaidtotal", "integer", 0},
    {"Clutch", "FirstEggPiping", "date", 0},
    {"Clutch", "LastEggPiping", "date", 0},
    {"Clutch", "ProjectedHatchDate", "date", 0},
    {"Clutch", "Notes", "memo", 0},
    {"Clutch", "FinalNumberHatchlings", "integer", 0},
    {"Clutch", "FinalNumberLiveBorn", "integer", 0},
    {"Clutch", "Sire2", "text", 50},
    {"Clutch", "Sire3", "text", 50},
    {"Clutch", "Sire4", "text", 50},
    {"Clutch", "Sire5", "text", 50},
    {"Clutch", "IncubationType", "text", 30},
    {"Clutch", "malemorph", "text", 50},
    {"Clutch", "barcode", "text", 5},
    {"Species", "CommonName", "text", 200},
    {"Species", "Species", "text", 100},
    {"Species", "IncubationDays", "integer", 0},
    {"Species", "NextClutchNo", "integer", 0},
    {"Species", "ClutchPrefix", "text", 5},
    {"Species", "Hatchling", "integer", 0},
    {"morph", "CommonName", "text", 200},
    {"morph", "Morph", "text", 50},
    {"morph", "Expression", "text", 50},
    {"morph", "Code", "text", 9},
    {"usersetup", "Name", "text", 100},
    {"usersetup", "Address", "text", 100},
    {"usersetup", "City", "text", 100},
    {"usersetup", "State", "text", 2},
    {"usersetup", "Zip", "text", 5},
    {"usersetup", "Zip4", "text", 4},
    {"usersetup", "Logo", "graphic", 0},
    {"usersetup", "Weightunits", "text", 50},
    {"usersetup", "Lengthunits", "text", 50},
    {"usersetup", "DefaultIdPrefix", "text", 4},
    {"usersetup", "Phone", "text", 13},
    {"usersetup", "Fax", "text", 13},
    {"usersetup", "Email", "text", 100},
    {"usersetup", "Website", "text", 100},
    {"usersetup", "Country", "text", 100},
    {"usersetup", "NextHatchlingNumber", "integer", 0},
    {"usersetup", "NextIDNumber", "integer", 0},
    {"usersetup", "Hidefinancial", "boolean", 0},
    {"usersetup", "s1num", "boolean", 0},
    {"usersetup", "s1auto", "boolean", 0},
    {"usersetup", "s1year", "boolean", 0},
    {"usersetup", "s1value", "text", 50},
    {"usersetup", "s1alpha", "boolean", 0},
    {"usersetup", "s1chars", "integer", 0},
    {"usersetup", "s1text", "text", 50},
    {"usersetup", "s1prompt", "boolean", 0},
    {"usersetup", "s2num", "boolean", 0},
    {"usersetup", "s2auto", "boolean", 0},
    {"usersetup", "s2year", "boolean", 0},
    {"usersetup", "s2value", "text", 50},
    {"usersetup", "s2alpha", "boolean", 0},
    {"usersetup", "s2chars", "integer", 0},
    {"usersetup", "s2text", "text", 50},
    {"usersetup", "s2prompt", "boolean", 0},
    {"usersetup", "s3num", "boolean", 0},
    {"usersetup", "s3auto", "boolean", 0},
    {"usersetup", "s3year", "boolean", 0},
    {"usersetup", "s3value", "text", 50},
    {"usersetup", "s3alpha", "boolean", 0},
    {"usersetup", "s3chars", "integer", 0},
    {"usersetup", "s3text", "text", 50},
    {"usersetup", "s3prompt", "boolean", 0},
    {"usersetup", "s4num", "boolean", 0},
    {"usersetup", "s4auto", "boolean", 0},
    {"usersetup", "s4year", "boolean", 0},
    {"usersetup", "s4value", "text", 50},
    {"usersetup", "s4alpha", "boolean", 0},
    {"usersetup", "s4chars", "integer", 0},
    {"usersetup", "s4text", "text", 50},
    {"usersetup", "s4prompt", "boolean", 0},
    {"usersetup", "nextcode", "text", 9},
    {"usersetup", "nextrackcode", "text", 5},
    {"usersetup", "nextmorphcode", "text", 9},
    {"vendor", "Name", "text", 100},
    {"vendor", "Address1", "text", 100},
    {"vendor", "Address2", "text", 100},
    {"vendor", "City", "text", 75},
    {"vendor", "State", "text", 2},
    {"vendor", "Zip", "text", 5},
    {"vendor", "Zip4", "text", 4},
    {"vendor", "Contact", "text", 50},
    {"vendor", "Website", "text", 75},
    {"vendor", "Email", "text", 75},
    {"vendor", "Phone", "text", 13},
    {"vendor", "Phone2", "text", 13},
    {"vendor", "Fax", "text", 13},
    {"vendor", "Comments", "memo", 0},
    {"vendor", "Country", "text", 75},
    {"vendor", "AVendor", "boolean", 0},
    {"vendor", "FVendor", "boolean", 0},
    {"vendor", "CVendor", "boolean", 0},
    {"vendor", "SVendor", "boolean", 0},
    {"customer", "Name", "text", 100},
    {"customer", "Address1", "text", 100},
    {"customer", "Address2", "text", 100},
    {"customer", "City", "text", 75},
    {"customer", "State", "text", 2},
    {"customer", "Zip", "text", 5},
    {"customer", "Zip4", "text", 4},
    {"customer", "Contact", "text", 50},
    {"customer", "Website", "text", 75},
    {"customer", "Email", "text", 75},
    {"customer", "Phone", "text", 13},
    {"customer", "Phone2", "text", 13},
    {"customer", "Fax", "text", 13},
    {"customer", "Comments", "memo", 0},
    {"customer", "Country", "text", 75},
    {"fooditems", "Itemname", "text", 50},
    {"fooditems", "Onhand", "integer", 0},
    {"fooditems", "Value", "float", 0},
    {"fooditems", "Reorder", "integer", 0},
    {"fooditems", "Vendor", "text", 100},
    {"fooditems", "User1", "text", 50},
    {"fooditems", "User2", "integer", 0},
    {"fooditems", "User3", "float", 0},
    {"fooditems", "code", "text", 5},
    {"feedpick", "Id", "text", 50},
    {"feedpick", "Name", "text", 50},
    {"feedpick", "Species", "text", 100},
    {"feedpick", "Ldate", "date", 0},
    {"feedpick", "Ftype", "text", 25},
    {"feedpick", "Fstate", "text", 2},
    {"feedpick", "Fqty", "integer", 0},
    {"feedpick", "Interval", "integer", 0},
    {"feedpick", "Daydiff", "integer", 0},
    {"feedpick", "blue", "boolean", 0},
    {"rack", "Rackid", "text", 50},
    {"rack", "C", "integer", 0},
    {"rack", "R", "integer", 0},
    {"rack", "lastspot", "text", 8},
    {"rack", "spotdue", "integer", 0},
    {"rack", "lastwater", "text", 8},
    {"rack", "waterdue", "integer", 0},
    {"rack", "lastsub", "text", 8},
    {"rack", "subdue", "integer", 0},
    {"rack", "code", "text", 5},
    {"tubs", "Rackid", "text", 50},
    {"tubs", "Tubid", "integer", 0},
    {"tubs", "Animalid", "text", 50},
    {"tubs", "Flagged", "boolean", 0},
    {"tubs", "Foodtype", "text", 25},
    {"tubs", "Foodstate", "text", 2},
    {"tubs", "Foodqty", "integer", 0},
    {"tubs", "Cost", "float", 0},
    {"tubs", "morph", "text", 50},
    {"mastercodes", "Code", "text", 15},
    {"mastercodes", "Id", "text", 50},
    {"reports", "Report", "text", 100},
    {"reports", "Printer", "text", 100},
    {"reports", "Orientation", "text", 25},
    {"reports", "Paper", "text", 150},
    {"reports", "Preview", "text", 5},
    {"reports", "Pc", "text", 255},
    {"reports", "Psize", "integer", 0},
    {"scan", "Num", "integer", 0},
    {"scan", "Station", "text", 9},
    {"scan", "Codeid", "text", 9},
    {"scan", "Act", "text", 50},
    {"scan", "Fstate", "text", 2},
    {"scan", "Refu", "text", 1},
    {"scan", "Qty", "integer", 0},
    {"scan", "Male", "text", 9},
    {"scan", "Mmorph", "text", 50},
    {"scan", "Sent", "text", 1},
    {"scan", "Forc", "text", 1},
    {"treedata", "id", "text", 0},
    {"treedata", "name", "text", 0},
    {"treedata", "commonname", "text", 0},
    {"treedata", "morph", "text", 0},
    {"treedata", "sex", "text", 0},
    {"treedata", "treelevel", "integer", 0},
    {"treedata", "side", "text", 1},
    {"treedata", "sib", "text", 1},
    {"treedata", "clutchid", "text", 0},
    {"treedata", "dob", "date", 0},
};

// The fields that must hold a value.
const std::pair<const char*, const char*> kRequired[] = {
    {"Master", "Id"}, {"vendor", "Name"}, {"customer", "Name"}, {"fooditems", "Itemname"}, {"rack", "Rackid"}};

// Several model types share one stored type. Text, memo and date are stored as TEXT, integer and
// boolean as INTEGER, and blob and graphic as BLOB. The column therefore cannot tell a date from a
// memo; Schema's own field type keeps that difference.
QString storedType(const char* modelType)
{
    const QString t = QString::fromLatin1(modelType);
    if (t == QLatin1String("text") || t == QLatin1String("memo") || t == QLatin1String("date"))
        return QStringLiteral("TEXT");
    if (t == QLatin1String("integer") || t == QLatin1String("boolean"))
        return QStringLiteral("INTEGER");
    if (t == QLatin1String("float"))
        return QStringLiteral("REAL");
    if (t == QLatin1String("blob") || t == QLatin1String("graphic"))
        return QStringLiteral("BLOB");
    // ADD_FAILURE marks the test failed without stopping it; the empty result then also fails the
    // caller's comparison.
    ADD_FAILURE() << "unknown type " << modelType;
    return {};
}

// Unlike storedType, each model type maps to its own FieldType, so a memo field must be Memo in
// Schema even though its column is TEXT.
Schema::FieldType schemaType(const char* modelType)
{
    const QString t = QString::fromLatin1(modelType);
    using T = Schema::FieldType;
    const std::pair<const char*, T> types[] = {{"text", T::Text},   {"memo", T::Memo},       {"date", T::Date},
                                               {"float", T::Float}, {"integer", T::Integer}, {"boolean", T::Boolean},
                                               {"blob", T::Blob},   {"graphic", T::Graphic}};
    for (const auto& [name, type] : types) {
        if (t == QLatin1String(name))
            return type;
    }
    // Falls back to Text after recording the failure, so the caller still has a value to compare.
    ADD_FAILURE() << "unknown type " << modelType;
    return T::Text;
}

struct Column
{
    QString name;
    QString type;
    bool notNull;
};

QList<Column> storedColumns(Database& db, const QString& table)
{
    QList<Column> columns;
    QSqlQuery q;
    // notnull is double-quoted because NOTNULL is an SQL keyword in SQLite.
    EXPECT_TRUE(db.select(q, QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?)"), {table}));
    while (q.next())
        columns << Column{q.value(0).toString(), q.value(1).toString(), q.value(2).toBool()};
    return columns;
}

} // namespace

// A new installation holds every table of the data model with exactly its fields, in order, with their stored types,
// and the schema the program checks widths against gives each field the model's type and width.
TEST(Schema, NewInstallationMatchesTheDataModelFieldByField)
{
    TestHome home;
    Database& db = home.workspace().db();
    QStringList tables;
    // Collects table names in the order they first appear in kModel; the contains check keeps each
    // name once.
    for (const ModelField& f : kModel) {
        if (!tables.contains(QString::fromLatin1(f.table)))
            tables << QString::fromLatin1(f.table);
    }
    // kModel names 18 distinct tables, so a misspelled table name in the model would raise this
    // count.
    EXPECT_EQ(tables.size(), 18);
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        QList<Column> stored = storedColumns(db, table);
        const Schema::Table* schema = Schema::table(table);
        // ASSERT_NE ends this test if Schema does not know a table of the model, before the null
        // pointer is used.
        ASSERT_NE(schema, nullptr);
        // i walks the stored columns while the inner loop walks this table's fields in kModel, so
        // the nth model field must be the nth stored column.
        int i = 0;
        for (const ModelField& f : kModel) {
            if (table != QLatin1String(f.table))
                continue;
            SCOPED_TRACE(f.field);
            // Stops before indexing past the stored columns when the model lists more fields than
            // the table holds.
            ASSERT_LT(i, stored.size());
            EXPECT_EQ(stored[i].name, QString::fromLatin1(f.field));
            EXPECT_EQ(stored[i].type, storedType(f.type));
            // A field is required when its table and name both appear in kRequired, with qstrcmp
            // comparing the name exactly. The column's NOT NULL flag and Schema's required flag
            // must both agree, so Master.Id is NOT NULL while Master.Name is not.
            const bool required = std::find_if(std::begin(kRequired), std::end(kRequired), [&](const auto& r) {
                                      return table == QLatin1String(r.first) && qstrcmp(f.field, r.second) == 0;
                                  }) != std::end(kRequired);
            EXPECT_EQ(stored[i].notNull, required);
            const Schema::Field* field = schema->field(QString::fromLatin1(f.field));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->type, schemaType(f.type));
            EXPECT_EQ(field->required, required);
            // A width of 0 in kModel skips the width check; that covers dates, numbers, memos,
            // blobs and treedata's text fields.
            if (f.width > 0) {
                EXPECT_EQ(field->width, f.width);
            }
            ++i;
        }
        // If the table holds columns beyond its fields in kModel, i ends short of stored.size().
        EXPECT_EQ(i, stored.size()) << "columns beyond the data model";
    }
}

// A double-quoted name that is no column must be an error, never read as the text of the name.
TEST(Schema, ADoubleQuotedNameThatIsNoColumnIsAnError)
{
    TestHome home;
    Database& db = home.workspace().db();
    QString error;
    // SQLite can read a double-quoted identifier that names no column as a string literal. This
    // query must instead fail with "no such column", returning an invalid QVariant and filling the
    // error text.
    const QVariant value = db.scalar(QStringLiteral("SELECT \"nextcode_missing\" FROM usersetup"), {}, &error);
    EXPECT_FALSE(value.isValid()) << value.toString().toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("no such column"))) << error.toStdString();
    // The same applies to the value of an UPDATE: the quoted unknown name must be an error, not a
    // text written into Name.
    EXPECT_FALSE(db.exec(QStringLiteral("UPDATE usersetup SET Name = \"no_such_field\""), {}, &error));
    // Strings in single quotes and existing quoted names still work.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT \"nextcode\" || 'x' FROM usersetup")).toString(), QStringLiteral("1x"));
}

TEST(Schema, TableNamesResolveInAnyCaseWithOrWithoutEnding)
{
    // Lookup ignores case and an optional .db ending, also inside double quotes. A name outside
    // the model such as sqlite_master, a name followed by more SQL, and the empty string must all
    // resolve to nullptr.
    const struct
    {
        const char* typed;
        const char* table;
    } cases[] = {{"master", "Master"},       {"Master.db", "Master"},    {"\"master.db\"", "Master"},
                 {"CLUTCH.DB", "Clutch"},    {"usersetup", "usersetup"}, {"tubs.DB", "tubs"},
                 {"sqlite_master", nullptr}, {"Master; drop", nullptr},  {"", nullptr}};
    for (const auto& c : cases) {
        const Schema::Table* t = Schema::table(QString::fromLatin1(c.typed));
        // A null result is compared as an empty name, so an unexpected nullptr shows as a failed
        // comparison rather than a crash.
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
    // The first F001 is accepted; the second insert with the same Id fails and fills the error
    // text.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES (?)"), {QStringLiteral("F001")}));
    QString error;
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES (?)"), {QStringLiteral("F001")}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Exact comparison: an ID differing only in case is another animal.
    EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES (?)"), {QStringLiteral("f001")}));
    // Inserting NULL into Id fails because the field is required.
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES (NULL)")));

    // The same Id and Stamp pair inserted twice is refused, so the two together act as a key for
    // Activity.
    const QString stamp = QStringLiteral("202612132026-12-13 10:42:07");
    ASSERT_TRUE(
        db.exec(QStringLiteral("INSERT INTO Activity (Id, Stamp) VALUES (?, ?)"), {QStringLiteral("F001"), stamp}));
    EXPECT_FALSE(
        db.exec(QStringLiteral("INSERT INTO Activity (Id, Stamp) VALUES (?, ?)"), {QStringLiteral("F001"), stamp}));
}

// fits compares a text's length with the field's width. Master.Sex has width 1, so M fits and MF
// does not. Notes is a memo with no width and takes 5000 characters.
TEST(Schema, WidthsAreCheckedForTextsOnly)
{
    // No null check on table() because Master is already known to resolve; field() is still
    // checked before use.
    const Schema::Field* sex = Schema::table(QStringLiteral("Master"))->field(QStringLiteral("Sex"));
    ASSERT_NE(sex, nullptr);
    EXPECT_TRUE(Schema::fits(*sex, QStringLiteral("M")));
    EXPECT_FALSE(Schema::fits(*sex, QStringLiteral("MF")));
    const Schema::Field* notes = Schema::table(QStringLiteral("Master"))->field(QStringLiteral("Notes"));
    EXPECT_TRUE(Schema::fits(*notes, QString(5000, QLatin1Char('x'))));
}
