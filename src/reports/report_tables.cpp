/*
 * Describes the summary tables a report can join, each pairing a table description with the SELECT
 * that computes it. table() looks in the program's schema first and then the summaries, so a
 * schema table of the same name hides a summary. Every lookup trims the name, drops a ".db" ending
 * and compares without regard to case.
 */
#include "report_tables.h"

#include "database.h"

#include <QList>

namespace ReportTables {
namespace {

// The SELECT's columns follow the table's fields in order, so its results line up with the
// described fields.
struct Summary
{
    Schema::Table table;
    QString sql;
};

// The list is built once, on the first call, as a function-local static; the references and
// pointers that lookups hand out stay valid for the rest of the program.
const QList<Summary>& summaries()
{
    using T = Schema::FieldType;
    // In buyer, Database::tableOrder() fills both %1 places, so a customer row is kept only when
    // its value is the least within a name group. TOTAL gives 0.0 rather than NULL when an
    // animal's costs are all empty.
    static const QList<Summary> list = {
        {{QStringLiteral("animalcost"),
          {{QStringLiteral("Id"), T::Text, 50, false, {}},
           {QStringLiteral("Cost"), T::Float, 0, false, {}},
           {QStringLiteral("Feedings"), T::Integer, 0, false, {}}},
          {QStringLiteral("Id")},
          {}},
         QStringLiteral("SELECT \"Id\", TOTAL(\"TotalAssociatedCost\"), "
                        "SUM(CASE WHEN \"Activity\" = 'Feed' THEN 1 ELSE 0 END) FROM \"Activity\" GROUP BY \"Id\"")},
        {{QStringLiteral("lastfeeding"),
          {{QStringLiteral("Id"), T::Text, 50, false, {}}, {QStringLiteral("Date"), T::Date, 0, false, {}}},
          {QStringLiteral("Id")},
          {}},
         QStringLiteral("SELECT \"Id\", MAX(\"Date\") FROM \"Activity\" WHERE \"Activity\" = 'Feed' AND "
                        "COALESCE(\"FoodRefused\", 0) = 0 AND COALESCE(\"Date\", '') <> '' GROUP BY \"Id\"")},
        // Whether an animal has pictures, so a card or certificate can use the place of a picture it does not have.
        {{QStringLiteral("photocount"),
          {{QStringLiteral("Id"), T::Text, 50, false, {}},
           {QStringLiteral("Pictures"), T::Integer, 0, false, {}},
           {QStringLiteral("Cofo"), T::Integer, 0, false, {}}},
          {QStringLiteral("Id")},
          {}},
         QStringLiteral("SELECT \"Id\", COUNT(*), SUM(CASE WHEN COALESCE(\"cofo\", 0) <> 0 THEN 1 ELSE 0 END) "
                        "FROM \"Photos\" WHERE LENGTH(\"Photo\") > 0 GROUP BY \"Id\"")},
        {{QStringLiteral("buyer"),
          {{QStringLiteral("Name"), T::Text, 100, false, {}},
           {QStringLiteral("Address1"), T::Text, 100, false, {}},
           {QStringLiteral("Address2"), T::Text, 100, false, {}},
           {QStringLiteral("City"), T::Text, 75, false, {}},
           {QStringLiteral("State"), T::Text, 2, false, {}},
           {QStringLiteral("Zip"), T::Text, 5, false, {}},
           {QStringLiteral("Zip4"), T::Text, 4, false, {}},
           {QStringLiteral("Country"), T::Text, 75, false, {}},
           {QStringLiteral("Phone"), T::Text, 13, false, {}},
           {QStringLiteral("Email"), T::Text, 75, false, {}}},
          {QStringLiteral("Name")},
          {}},
         QStringLiteral("SELECT \"Name\", \"Address1\", \"Address2\", \"City\", \"State\", \"Zip\", \"Zip4\", "
                        "\"Country\", \"Phone\", \"Email\" FROM \"customer\" WHERE %1 IN (SELECT MIN(%1) FROM "
                        "\"customer\" GROUP BY \"Name\")")
             .arg(Database::tableOrder())},
    };
    return list;
}

const Summary* summary(const QString& name)
{
    // For example, " Photocount.db " becomes "Photocount", which matches the "photocount" summary.
    QString n = name.trimmed();
    if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        n.chop(3);
    for (const Summary& s : summaries()) {
        // compare returns 0 for a match, so the negation means "equal".
        if (!s.table.name.compare(n, Qt::CaseInsensitive))
            return &s;
    }
    return nullptr;
}

} // namespace

// Schema tables are tried first; summaries only fill names the schema does not have.
const Schema::Table* table(const QString& name)
{
    if (const Schema::Table* t = Schema::table(name))
        return t;
    const Summary* s = summary(name);
    return s ? &s->table : nullptr;
}

bool isSummary(const QString& name)
{
    return summary(name) != nullptr;
}

// Names that are schema tables, and unknown names, both give an empty string.
QString summarySql(const QString& name)
{
    const Summary* s = summary(name);
    return s ? s->sql : QString();
}

} // namespace ReportTables
