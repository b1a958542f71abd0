/*
 * Describes every table as data: its fields in column order, their types, widths and required
 * flags, the primary key, and the indexes. tables() builds the list once and keeps it, and table()
 * finds an entry from a name a user typed. createTableSql and createIndexSql turn an entry into
 * SQL for the Current layout or the Oldest one, which leaves out each column that has an upgrade
 * marker. fits, fitsInteger and widthError check values against the field definitions before they
 * are written.
 */
#include "schema.h"

#include <limits>

namespace Schema {
namespace {

using T = FieldType;

// text gives an optional text field with a width, req a required text field with no marker, and of
// a field of another type with width 0; a marker left as the default "" marks an original column.
Field text(const char* name, int width, const char* addedBy = "") { return {QString::fromLatin1(name), T::Text, width, false, QString::fromLatin1(addedBy)}; }
Field req(const char* name, int width) { return {QString::fromLatin1(name), T::Text, width, true, {}}; }
Field of(const char* name, T type, const char* addedBy = "") { return {QString::fromLatin1(name), type, 0, false, QString::fromLatin1(addedBy)}; }

// Each call builds a new list; vendor extends its copy, and customer uses it unchanged.
QList<Field> contactFields()
{
    return {req("Name", 100),   text("Address1", 100), text("Address2", 100), text("City", 75), text("State", 2),
            text("Zip", 5),     text("Zip4", 4),       text("Contact", 50),   text("Website", 75), text("Email", 75),
            text("Phone", 13),  text("Phone2", 13),    text("Fax", 13),       of("Comments", T::Memo),
            text("Country", 75)};
}

QList<Field> segmentFields()
{
    // Builds four groups of eight fields, 32 in all, each with the v22.ini marker, so an Oldest
    // layout has none of them.
    QList<Field> fields;
    for (int k = 1; k <= 4; ++k) {
        // For k = 2 and the suffix "value", name gives "s2value".
        const QByteArray s = "s" + QByteArray::number(k);
        auto name = [&](const char* suffix) { return QString::fromLatin1(s + suffix); };
        const QString marker = QStringLiteral("v22.ini");
        fields << Field{name("num"), T::Boolean, 0, false, marker} << Field{name("auto"), T::Boolean, 0, false, marker}
               << Field{name("year"), T::Boolean, 0, false, marker} << Field{name("value"), T::Text, 50, false, marker}
               << Field{name("alpha"), T::Boolean, 0, false, marker} << Field{name("chars"), T::Integer, 0, false, marker}
               << Field{name("text"), T::Text, 50, false, marker} << Field{name("prompt"), T::Boolean, 0, false, marker};
    }
    return fields;
}

// The order of the fields in each Table is the column order of its CREATE TABLE statement.
QList<Table> makeTables()
{
    QList<Table> list;

    // The Master_rack index uses rackid and tubid, both added by v229.ini, so createIndexSql
    // leaves that index out of an Oldest layout.
    list << Table{QStringLiteral("Master"),
                  {req("Id", 50), text("Name", 50), text("Species", 100), text("CommonName", 75), text("Locality", 50),
                   text("Morph", 50), text("Sex", 1), of("DOB", T::Date), of("DateIn", T::Date), text("Source", 100),
                   of("Notes", T::Memo), text("DamName", 50), text("SireName", 50), text("DamID", 50),
                   text("SireID", 50), of("Cost", T::Float), of("Sold", T::Boolean), of("Dead", T::Boolean),
                   of("Inactive", T::Boolean), of("Market", T::Float, "v19.ini"), text("rackid", 50, "v229.ini"),
                   of("tubid", T::Integer, "v229.ini"), text("location", 100, "v37.ini"),
                   text("bloodline", 75, "v39.ini"), text("origin", 50, "v39.ini"), text("previd", 50, "v39.ini"),
                   text("cagetype", 50, "v39.ini"), text("soldto", 100, "v4.ini")},
                  {QStringLiteral("Id")},
                  {{QStringLiteral("Master_Name"), QStringLiteral("Name")},
                   {QStringLiteral("Master_rack"), QStringLiteral("rackid, tubid")}}};

    // Master2 has no primary key; its unique index on Id is what keeps each animal to one row.
    list << Table{QStringLiteral("Master2"),
                  {text("Id", 50), of("DateOut", T::Date), of("DOD", T::Date), of("Sold", T::Boolean),
                   of("SoldPrice", T::Float), text("Siresource", 100), text("Damsource", 100),
                   text("GrandSireID", 50), text("GrandSireName", 50), text("GrandSireSource", 100),
                   text("GrandDamID", 50), text("GrandDamName", 50), text("GrandDamSource", 100),
                   of("AskingPrice", T::Float), of("FeedingInterval", T::Integer), of("Inactive", T::Boolean),
                   text("MicroChipID", 100), of("MicroChipInfo", T::Memo), text("ClutchID", 80),
                   text("DGrandDamID", 50), text("DGrandSireID", 50), text("DGrandDamName", 50),
                   text("DGrandSireName", 50), text("DGrandDamSource", 100), text("DGrandSireSource", 100),
                   text("HatchColor", 30), text("IncubationType", 30), of("IncubationDuration", T::Integer),
                   of("Hatchweight", T::Float)},
                  {},
                  {{QStringLiteral("Master2_Id"), QStringLiteral("Id"), true}}};

    // Activity's primary key is Id with Stamp. The Activity_Feeding index covers only the rows its
    // WHERE condition selects.
    list << Table{QStringLiteral("Activity"),
                  {text("Id", 50), of("Date", T::Date), text("Activity", 100), of("Notes", T::Memo),
                   text("FoodType", 25), text("FoodState", 2), of("Regurge", T::Boolean), of("ForceFeed", T::Boolean),
                   of("OverNight", T::Boolean), of("FoodRefused", T::Boolean), of("FoodQty", T::Integer),
                   text("Stamp", 100), text("Month", 2), text("Year", 4), of("TotalAssociatedCost", T::Float),
                   of("Length", T::Float), of("Weight", T::Float), text("LengthUnit", 25), text("WeightUnit", 25),
                   text("PairedWith", 50), of("NumEggsLaid", T::Integer), of("NumEggsGood", T::Integer),
                   of("NumEggsBad", T::Integer), of("NumEggsQuestionable", T::Integer), text("ClutchID", 80),
                   text("User1", 50), text("User2", 50), of("Scented", T::Boolean, "v13.ini")},
                  {QStringLiteral("Id"), QStringLiteral("Stamp")},
                  {{QStringLiteral("Activity_Id"), QStringLiteral("Id COLLATE NOCASE")},
                   {QStringLiteral("Activity_Date"), QStringLiteral("Date COLLATE NOCASE DESC")},
                   {QStringLiteral("Activity_Activity"), QStringLiteral("Activity COLLATE NOCASE")},
                   {QStringLiteral("Activity_FoodType"), QStringLiteral("FoodType COLLATE NOCASE")},
                   {QStringLiteral("Activity_ClutchID"), QStringLiteral("Id, ClutchID")},
                   // The pick lists walk an animal's feeding, opaque and shed rows from the latest back; the index
                   // holds every field they read, so the walk never visits the table.
                   {QStringLiteral("Activity_Feeding"),
                    QStringLiteral("Id, Stamp, Activity, Date, FoodType, FoodState, FoodQty, Regurge, FoodRefused"),
                    false,
                    QStringLiteral("Activity IN ('Feed', 'Opaque', 'Shed')")}}};

    // Photos also has no primary key; the unique index allows only one photo for each pair of Id
    // and Stamp.
    list << Table{QStringLiteral("Photos"),
                  {text("Id", 50), text("Stamp", 100), of("Photo", T::Blob), of("DateTaken", T::Date),
                   of("Comments", T::Memo), of("Cardphoto", T::Boolean), of("cofo", T::Boolean, "v227.ini")},
                  {},
                  {{QStringLiteral("Photos_Id_Stamp_Unique"), QStringLiteral("Id, Stamp"), true}}};

    list << Table{QStringLiteral("Clutch"),
                  {text("FemaleID", 50), text("MaleID", 50), text("ClutchID", 80), of("Date", T::Date),
                   text("LiveOrEggs", 4), of("TrackingGenerated", T::Boolean), of("N_goodlive", T::Integer),
                   of("N_badlive", T::Integer), of("N_qlive", T::Integer), of("N_totallive", T::Integer),
                   of("N_eggslaidgood", T::Integer), of("N_eggslaidbad", T::Integer), of("N_eggslaidq", T::Integer),
                   of("N_eggslaidtotal", T::Integer), of("FirstEggPiping", T::Date), of("LastEggPiping", T::Date),
                   of("ProjectedHatchDate", T::Date), of("Notes", T::Memo), of("FinalNumberHatchlings", T::Integer),
                   of("FinalNumberLiveBorn", T::Integer), text("Sire2", 50), text("Sire3", 50), text("Sire4", 50),
                   text("Sire5", 50), text("IncubationType", 30), text("malemorph", 50, "v2211.ini"),
                   text("barcode", 5, "v45.ini")},
                  {},
                  {{QStringLiteral("Clutch_Female_Clutch"), QStringLiteral("FemaleID, ClutchID")},
                   {QStringLiteral("Clutch_MaleID"), QStringLiteral("MaleID")},
                   {QStringLiteral("Clutch_barcode"), QStringLiteral("barcode")}}};

    // Every Species column except CommonName and Species has a marker, so an Oldest table has only
    // those two.
    list << Table{QStringLiteral("Species"),
                  {text("CommonName", 200), text("Species", 100), of("IncubationDays", T::Integer, "v2212.ini"),
                   of("NextClutchNo", T::Integer, "v2212.ini"), text("ClutchPrefix", 5, "v2213.ini"),
                   of("Hatchling", T::Integer, "v47.ini")},
                  {},
                  {}};

    list << Table{QStringLiteral("morph"),
                  {text("CommonName", 200), text("Morph", 50), text("Expression", 50), text("Code", 9)},
                  {},
                  {{QStringLiteral("morph_Code"), QStringLiteral("Code")},
                   {QStringLiteral("morph_CommonName"), QStringLiteral("CommonName, Morph")}}};

    // The usersetup columns are these original fields, then the 32 segment fields, then three code
    // fields; the order of the appends decides the column order.
    QList<Field> setup{text("Name", 100),        text("Address", 100),     text("City", 100),
                       text("State", 2),         text("Zip", 5),           text("Zip4", 4),
                       of("Logo", T::Graphic),   text("Weightunits", 50),  text("Lengthunits", 50),
                       text("DefaultIdPrefix", 4), text("Phone", 13),      text("Fax", 13),
                       text("Email", 100),       text("Website", 100),     text("Country", 100),
                       of("NextHatchlingNumber", T::Integer), of("NextIDNumber", T::Integer),
                       of("Hidefinancial", T::Boolean)};
    setup << segmentFields();
    setup << text("nextcode", 9, "v23.ini") << text("nextrackcode", 5, "v23.ini")
          << text("nextmorphcode", 9, "v232.ini");
    list << Table{QStringLiteral("usersetup"), setup, {}, {}};

    QList<Field> vendor = contactFields();
    vendor << of("AVendor", T::Boolean) << of("FVendor", T::Boolean) << of("CVendor", T::Boolean)
           << of("SVendor", T::Boolean);
    list << Table{QStringLiteral("vendor"), vendor, {}, {}};
    list << Table{QStringLiteral("customer"), contactFields(), {}, {}};

    list << Table{QStringLiteral("fooditems"),
                  {req("Itemname", 50), of("Onhand", T::Integer), of("Value", T::Float), of("Reorder", T::Integer),
                   text("Vendor", 100), text("User1", 50), of("User2", T::Integer), of("User3", T::Float),
                   text("code", 5, "v303.ini")},
                  {},
                  {{QStringLiteral("fooditems_Itemname"), QStringLiteral("Itemname")},
                   {QStringLiteral("fooditems_code"), QStringLiteral("code COLLATE NOCASE")}}};

    list << Table{QStringLiteral("feedpick"),
                  {text("Id", 50), text("Name", 50), text("Species", 100), of("Ldate", T::Date), text("Ftype", 25),
                   text("Fstate", 2), of("Fqty", T::Integer), of("Interval", T::Integer), of("Daydiff", T::Integer),
                   of("blue", T::Boolean, "v228.ini")},
                  {},
                  {}};

    // In the rack table, C and R are plain integers. The due and last fields all come with
    // v2215.ini, and code comes with v231.ini.
    list << Table{QStringLiteral("rack"),
                  {req("Rackid", 50), of("C", T::Integer), of("R", T::Integer), text("lastspot", 8, "v2215.ini"),
                   of("spotdue", T::Integer, "v2215.ini"), text("lastwater", 8, "v2215.ini"),
                   of("waterdue", T::Integer, "v2215.ini"), text("lastsub", 8, "v2215.ini"),
                   of("subdue", T::Integer, "v2215.ini"), text("code", 5, "v231.ini")},
                  {},
                  {{QStringLiteral("rack_Rackid"), QStringLiteral("Rackid")},
                   {QStringLiteral("rack_code"), QStringLiteral("code")}}};

    list << Table{QStringLiteral("tubs"),
                  {text("Rackid", 50), of("Tubid", T::Integer), text("Animalid", 50), of("Flagged", T::Boolean),
                   text("Foodtype", 25), text("Foodstate", 2), of("Foodqty", T::Integer), of("Cost", T::Float),
                   text("morph", 50, "v48.ini")},
                  {},
                  {{QStringLiteral("tubs_Rackid"), QStringLiteral("Rackid, Tubid")},
                   {QStringLiteral("tubs_Animalid"), QStringLiteral("Animalid")}}};

    list << Table{QStringLiteral("mastercodes"),
                  {text("Code", 15), text("Id", 50)},
                  {},
                  {{QStringLiteral("mastercodes_Code"), QStringLiteral("Code")},
                   {QStringLiteral("mastercodes_Id"), QStringLiteral("Id")}}};

    // The Report, Pc index serves lookups of the print settings, which filter on both columns.
    list << Table{QStringLiteral("reports"),
                  {text("Report", 100), text("Printer", 100), text("Orientation", 25), text("Paper", 150),
                   text("Preview", 5), text("Pc", 255), of("Psize", T::Integer)},
                  {},
                  {{QStringLiteral("reports_Report_Pc"), QStringLiteral("Report, Pc")}}};

    // scan rows are indexed by station and then by Num.
    list << Table{QStringLiteral("scan"),
                  {of("Num", T::Integer), text("Station", 9), text("Codeid", 9), text("Act", 50), text("Fstate", 2),
                   text("Refu", 1), of("Qty", T::Integer), text("Male", 9), text("Mmorph", 50), text("Sent", 1),
                   text("Forc", 1)},
                  {},
                  {{QStringLiteral("scan_Station"), QStringLiteral("Station, Num")}}};

    // treedata has neither a key nor an index.
    list << Table{QStringLiteral("treedata"),
                  {text("id", 50), text("name", 50), text("commonname", 75), text("morph", 50), text("sex", 1),
                   of("treelevel", T::Integer), text("side", 1), text("sib", 1), text("clutchid", 80),
                   of("dob", T::Date)},
                  {},
                  {}};
    return list;
}

bool inLayout(const Field& f, Layout layout)
{
    // The Current layout takes every field; the Oldest layout takes only fields with no upgrade
    // marker.
    return layout == Layout::Current || f.addedBy.isEmpty();
}

} // namespace

const Field* Table::field(const QString& fieldName) const
{
    // The search is linear and case-insensitive, and the first match wins. The pointer points into
    // this Table's list, so for entries of tables() it stays valid as long as the program runs.
    for (const Field& f : fields) {
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QStringList Table::fieldNames() const
{
    QStringList names;
    for (const Field& f : fields)
        names << f.name;
    return names;
}

const QList<Table>& tables()
{
    // A function-local static is built on the first call only, and that first build is thread-safe
    // in C++11. Every later call returns the same list.
    static const QList<Table> list = makeTables();
    return list;
}

const Table* table(const QString& name)
{
    // Trims the name, removes one pair of surrounding quotes, then removes a ".db" ending in any
    // case. For example ` "Master.DB" ` becomes Master. With `"Master".db` no quotes are removed,
    // because the name ends in b, so `"Master"` is left and matches nothing.
    QString n = name.trimmed();
    // Requiring at least two characters keeps a lone quote from counting as both the opening and
    // the closing one.
    if (n.size() >= 2 && n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
        n = n.mid(1, n.size() - 2);
    if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        n.chop(3);
    for (const Table& t : tables()) {
        if (t.name.compare(n, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Dates are stored as TEXT, booleans as INTEGER, and graphics as BLOB. Widths are not part of the
// SQL type; fits checks them instead.
QString sqlType(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:
        return QStringLiteral("TEXT");
    case FieldType::Float:
        return QStringLiteral("REAL");
    case FieldType::Integer:
    case FieldType::Boolean:
        return QStringLiteral("INTEGER");
    case FieldType::Blob:
    case FieldType::Graphic:
        return QStringLiteral("BLOB");
    }
    // Reached only by a value outside the enumerators.
    Q_UNREACHABLE();
}

QString createTableSql(const Table& t, Layout layout)
{
    QStringList columns;
    for (const Field& f : t.fields) {
        if (!inLayout(f, layout))
            continue;
        // Names are double-quoted so that column names are always taken as identifiers.
        QString column = QStringLiteral("\"%1\" %2").arg(f.name, sqlType(f.type));
        if (f.required)
            column += QStringLiteral(" NOT NULL");
        columns << column;
    }
    if (!t.primaryKey.isEmpty()) {
        QStringList quoted;
        for (const QString& k : t.primaryKey)
            quoted << QStringLiteral("\"%1\"").arg(k);
        // The key is added after every column as a table constraint, for example PRIMARY KEY
        // ("Id", "Stamp") for Activity.
        columns << QStringLiteral("PRIMARY KEY (%1)").arg(quoted.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(t.name, columns.join(QStringLiteral(", ")));
}

QStringList createIndexSql(const Table& t, Layout layout)
{
    QStringList statements;
    for (const Index& index : t.indexes) {
        bool present = true;
        // Each comma-separated part is read up to its first space, so "Date COLLATE NOCASE DESC"
        // looks up the field Date. An unknown column, or one outside the layout, drops the whole
        // index.
        for (const QString& part : index.columns.split(QLatin1Char(','))) {
            const Field* f = t.field(part.trimmed().section(QLatin1Char(' '), 0, 0));
            if (!f || !inLayout(*f, layout))
                present = false;
        }
        if (!present)
            continue;
        // IF NOT EXISTS lets the same statements run again over an existing table. A partial index
        // gets " WHERE " and its condition after the column list.
        statements << QStringLiteral("CREATE %1INDEX IF NOT EXISTS \"%2\" ON \"%3\" (%4)%5")
                          .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, t.name, index.columns,
                               index.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + index.where);
    }
    return statements;
}

bool fits(const Field& field, const QString& value)
{
    // Only Text fields with a positive width are limited; Memo is a different type, so it has no
    // limit.
    if (field.type != FieldType::Text || field.width <= 0)
        return true;
    // QString::size counts UTF-16 code units, so a character outside the Basic Multilingual Plane
    // takes two of the width.
    return value.size() <= field.width;
}

bool fitsInteger(qlonglong value)
{
    // The bounds are those of qint32, so 2147483648 fails and -2147483648 fits.
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

QString widthMessage(const Field& field)
{
    return QStringLiteral("%1 can hold at most %2 characters.").arg(field.name, QString::number(field.width));
}

QString widthError(const QString& tableName, const QList<std::pair<QString, QString>>& values)
{
    const Table* t = table(tableName);
    // An unknown table gives an empty text, the same as when every value fits.
    if (!t)
        return {};
    // The pairs are checked in the order given, and the first value that is too wide decides the
    // message. Names that are not fields of the table are skipped.
    for (const auto& [name, value] : values) {
        const Field* f = t->field(name);
        if (f && !fits(*f, value))
            return widthMessage(*f);
    }
    return {};
}

} // namespace Schema
