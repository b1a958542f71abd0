#include "find_query.h"

#include "database.h"
#include "date_text.h"
#include "schema.h"
#include "settings_files.h"
#include "workspace.h"

#include <QSqlQuery>

namespace {

/** Every field of both record halves, qualified, in the order of the data model. */
QStringList selectedColumns(QStringList* names)
{
    QStringList qualified;
    for (const char* table : {"Master", "Master2"}) {
        const Schema::Table* t = Schema::table(QString::fromLatin1(table));
        for (const QString& field : t->fieldNames()) {
            qualified << QStringLiteral("\"%1\".\"%2\"").arg(t->name, field);
            // When names is given, it receives the bare field names in the same order as the
            // qualified list, so run can label the columns that statement selects.
            if (names)
                *names << field;
        }
    }
    return qualified;
}

// Sex::All gives an empty text, but statement never binds it, because it adds no sex condition for
// All.
QString sexCode(FindQuery::Sex sex)
{
    switch (sex) {
    case FindQuery::Sex::Male:
        return QStringLiteral("M");
    case FindQuery::Sex::Female:
        return QStringLiteral("F");
    case FindQuery::Sex::Unsexed:
        return QStringLiteral("U");
    case FindQuery::Sex::All:
        break;
    }
    return {};
}

} // namespace

const FindQuery::Texts& FindQuery::texts()
{
    // Built once, on the first call. Each list follows its enum's order, so an enum's int value
    // indexes its caption: Sex::Female (2) gives "Female" and Sort::ByName (1) gives "By Name".
    static const Texts t{
        QStringLiteral("Find"),
        QStringLiteral("ID/Name Search:"),
        QStringLiteral("Sort Options:"),
        QStringLiteral("Filter Sex:"),
        QStringLiteral("Filter type:"),
        QStringLiteral("Only show animals born in the year:"),
        QStringLiteral("Dbl-Click Row to Select Record and Close Window"),
        QStringLiteral("File"),
        QStringLiteral("Close"),
        QStringLiteral("Shortcuts"),
        QStringLiteral("Select Animal"),
        QStringLiteral("Show All"),
        {QStringLiteral("By ID"), QStringLiteral("By Name")},
        {QStringLiteral("Show All"), QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Unsexed")},
        {QStringLiteral("Species Name"), QStringLiteral("Common Name")}};
    return t;
}

FindQuery::FindQuery(Workspace& workspace) : m_ws(workspace) {}

FindQuery::Options FindQuery::initialOptions(QString* error) const
{
    const SettingsFiles files = m_ws.files();
    // When fs.ini is missing it is written with its defaults first. A failed write only sets
    // error; the options are still built from the lines read below.
    if (!files.exists(SettingFile::FsIni))
        files.writeLines(SettingFile::FsIni, settingFileInfo(SettingFile::FsIni).defaults, error);
    Options options;
    options.sort = files.line(SettingFile::FsIni, 1) == QLatin1String("1") ? Sort::ByName : Sort::ById;
    options.filterType =
        files.line(SettingFile::FsIni, 2) == QLatin1String("1") ? FilterType::CommonName : FilterType::SpeciesName;
    // Clamped into 1000..9999, so the year box and the QDate bounds in statement always get a
    // four-digit year.
    options.year = qBound(MinYear, m_ws.clock().today().year(), MaxYear);
    return options;
}

bool FindQuery::saveSettings(const Options& options, QString* error) const
{
    // Writes the enums' values, 0 or 1, on two lines, which is what initialOptions compares with
    // "1".
    return m_ws.files().writeLines(
        SettingFile::FsIni, {QString::number(int(options.sort)), QString::number(int(options.filterType))}, error);
}

QStringList FindQuery::nameList(FilterType type, QString* error) const
{
    // Both columns are selected, so DISTINCT works on the species and common-name pair. Only the
    // first column is listed, so a name that belongs to two pairs appears twice.
    const QString sql = type == FilterType::SpeciesName
                            ? QStringLiteral("SELECT DISTINCT Species, CommonName FROM Master ORDER BY Species ASC")
                            : QStringLiteral("SELECT DISTINCT CommonName, Species FROM Master ORDER BY CommonName ASC");
    QStringList list{texts().showAll};
    QSqlQuery q;
    // On a failed select the list holds only "Show All", and error holds the message.
    if (!m_ws.db().select(q, sql, {}, error))
        return list;
    while (q.next())
        list << q.value(0).toString();
    return list;
}

FindQuery::Statement FindQuery::statement(const Options& options) const
{
    QStringList conditions;
    QVariantList values;
    if (options.name) {
        // An empty name stands for the animals whose field is empty, stored as NULL or ''.
        const QString field =
            options.filterType == FilterType::SpeciesName ? QStringLiteral("Species") : QStringLiteral("CommonName");
        if (options.name->isEmpty()) {
            // COALESCE turns NULL into '', so one comparison matches both stored forms of an empty
            // field.
            conditions << QStringLiteral("COALESCE(\"Master\".\"%1\", '') = ''").arg(field);
        } else {
            conditions << QStringLiteral("\"Master\".\"%1\" = ?").arg(field);
            values << *options.name;
        }
    }
    if (options.sex != Sex::All) {
        conditions << QStringLiteral("\"Master\".\"Sex\" = ?");
        values << sexCode(options.sex);
    }
    if (options.yearOn) {
        // Dates are stored as ISO text, so the year's first and last day bound it whatever the display format.
        conditions << QStringLiteral("\"Master\".\"DOB\" >= ?") << QStringLiteral("\"Master\".\"DOB\" <= ?");
        // For example, year 2024 binds "2024-01-01" and "2024-12-31".
        values << DateText::stored(QDate(options.year, 1, 1)) << DateText::stored(QDate(options.year, 12, 31));
    }

    QString sql = QStringLiteral("SELECT ") + selectedColumns(nullptr).join(QStringLiteral(", "));
    // Any sex, name or year condition gives an inner join through WHERE, so animals with no
    // Master2 row drop out. With none of these conditions, a left join keeps them, with NULLs in
    // the Master2 columns. The flag also decides whether the first condition is joined with WHERE
    // or AND.
    const bool join = !conditions.isEmpty();
    if (join)
        sql += QStringLiteral(" FROM \"Master\", \"Master2\" WHERE \"Master\".\"Id\" = \"Master2\".\"Id\"");
    else
        sql += QStringLiteral(" FROM \"Master\" LEFT OUTER JOIN \"Master2\" ON \"Master\".\"Id\" = \"Master2\".\"Id\"");
    // The workspace filter is added after the window's own conditions and does not change the
    // join. With only a filter, the left join stays and the filter becomes the first WHERE
    // condition.
    const QString filter = m_ws.filter.sqlCondition();
    if (!filter.isEmpty())
        conditions << filter;
    for (int i = 0; i < conditions.size(); ++i)
        sql += (i == 0 && !join ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + conditions.at(i);
    // Sorting by name adds Id as a tie-break, so rows with equal names keep a fixed order.
    sql += options.sort == Sort::ByName ? QStringLiteral(" ORDER BY \"Master\".\"Name\" ASC, \"Master\".\"Id\" ASC")
                                        : QStringLiteral(" ORDER BY \"Master\".\"Id\" ASC");
    return {sql, values};
}

bool FindQuery::run(const Options& options, Result* result, QString* error) const
{
    // The result is emptied first. Its columns come from the same selectedColumns call that
    // statement uses, so value i of each row belongs to columns[i].
    result->columns.clear();
    result->rows.clear();
    selectedColumns(&result->columns);
    const Statement s = statement(options);
    // Every field of every animal: stepped straight through the engine, since making the values through QSqlQuery
    // costs more than reading them.
    SteppedQuery q(m_ws.db(), s.sql);
    // A failure to prepare or bind reports the query's message and leaves the result empty.
    if (!q.run(s.values)) {
        if (error)
            *error = q.error();
        return false;
    }
    const int count = int(result->columns.size());
    while (q.next()) {
        QVariantList row;
        row.reserve(count);
        // Each row reads exactly as many values as there are column names.
        for (int i = 0; i < count; ++i)
            row << q.value(i);
        result->rows << row;
    }
    // A failure while stepping shows only after the loop. The rows gathered so far are dropped, so
    // a partial list is never returned as a success.
    if (!q.error().isEmpty()) {
        if (error)
            *error = q.error();
        result->rows.clear();
        return false;
    }
    return true;
}

int FindQuery::searchRow(const Result& result, Sort sort, const QString& typed)
{
    // An empty search matches no row, rather than the first row.
    if (typed.isEmpty())
        return -1;
    // Only the column of the current sort is searched, in list order. Typing "rb" while sorting by
    // ID finds the first ID that starts with RB, Rb or rb.
    const int column = sort == Sort::ByName ? NameColumn : IdColumn;
    for (int row = 0; row < result.rows.size(); ++row) {
        if (result.rows.at(row).value(column).toString().startsWith(typed, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

void FindQuery::select(const Result& result, int row) const
{
    // A row outside the list leaves the current animal unchanged.
    if (row >= 0 && row < result.rows.size())
        m_ws.currentAnimalId = result.id(row);
}
