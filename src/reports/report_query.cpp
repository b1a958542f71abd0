/*
 * Turns a report definition into one SQL statement and reads its rows into a table the layout
 * queries by row and field. build() selects every column of the main and joined tables (or of the
 * definition's inline rows), then the computed fields, then one 0/1 column per band highlight and
 * per item condition. Summaries and inline rows become WITH tables, the selection becomes the
 * WHERE clause, and groups then sorts form the ORDER BY. Bound values follow their marks through
 * the text: inline rows, highlights, then selection. run() executes the statement and keeps the
 * column names and highlight keys, which value(), highlighted() and shows() use to find a column
 * by position.
 */
#include "report_query.h"

#include "database.h"
#include "report_tables.h"
#include "schema.h"

#include <QSqlQuery>

// The key is the field's text lowercased, the same form run() stores for each column name. An
// unknown field or a row out of range gives a null variant rather than an error.
QVariant ReportRows::value(int row, const ReportField& field) const
{
    const int column = index.value(field.text().toLower(), -1);
    if (column < 0 || row < 0 || row >= rows.size())
        return {};
    return rows.at(row).at(column);
}

// Highlight columns follow every field column, so key k is read at columns.size() + k. With 12
// field columns, the second key is column 13. A band without a highlight has no key and is never
// highlighted.
bool ReportRows::highlighted(int row, const QString& bandKey) const
{
    const int k = int(highlightKeys.indexOf(bandKey));
    if (k < 0 || row < 0 || row >= rows.size())
        return false;
    return rows.at(row).at(columns.size() + k).toInt() != 0;
}

bool ReportRows::shows(int row, const ReportItem& item) const
{
    // A negative condition means the item has none and always shows.
    return item.condition < 0 || highlighted(row, ReportDefinition::conditionKey(item.condition));
}

namespace ReportQuery {

namespace {

// A computed field is read by the name of its column.
QString quoted(const ReportField& f)
{
    // Computed fields are selected as "sql AS \"name\"", so only that alias names them.
    if (f.table == ReportDefinition::computedTable())
        return QStringLiteral("\"%1\"").arg(f.text());
    return QStringLiteral("\"%1\".\"%2\"").arg(f.table, f.field);
}

// A formula may only name the report's own tables: the statement reads no other.
bool compileWithin(const QString& formula, const QStringList& tables, const QMap<QString, ParameterValue>& params,
                   const QDate& printDate, const QString& where, CompiledFormula* out, QString* error)
{
    QString reason;
    const auto compiled = SelectionFormula::compile(formula, params, printDate, &reason);
    if (!compiled) {
        *error = QStringLiteral("%1: %2").arg(where, reason);
        return false;
    }
    // Every table the compiled formula touches must be in the FROM list; a formula naming any
    // other table fails instead of producing a statement that cannot run.
    for (const QString& t : compiled->tables) {
        if (!tables.contains(t)) {
            *error = QStringLiteral("%1: the table %2 is not one this report reads").arg(where, t);
            return false;
        }
    }
    *out = *compiled;
    return true;
}

} // namespace

std::optional<Statement> build(const ReportDefinition& report, const QString& selection,
                               const QMap<QString, ParameterValue>& params, const QDate& printDate, QString* error)
{
    QString reason;
    // The main table comes first, then the joins in order; this order fixes the order of the
    // selected columns and of s.columns.
    QStringList tables{report.table};
    for (const ReportJoin& j : report.joins)
        tables << j.table;

    Statement s;
    QStringList select;
    for (const QString& name : std::as_const(tables)) {
        // Inline rows have no schema; their columns are the ones the definition lists.
        if (report.inlineRows && name == report.inlineRows->name) {
            for (const QString& column : report.inlineRows->columns) {
                select << quoted({name, column});
                s.columns << name + QLatin1Char('.') + column;
            }
            continue;
        }
        const Schema::Table* t = ReportTables::table(name);
        // The loop stops at the first unknown table, and the reason is returned just after it.
        if (!t) {
            reason = QStringLiteral("data: the table \"%1\" does not exist").arg(name);
            break;
        }
        for (const Schema::Field& f : t->fields) {
            select << quoted({t->name, f.name});
            s.columns << t->name + QLatin1Char('.') + f.name;
        }
    }
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    for (const ReportComputed& c : report.computed) {
        const ReportField f{ReportDefinition::computedTable(), c.name};
        select << QStringLiteral("%1 AS %2").arg(c.sql, quoted(f));
        s.columns << f.text();
    }

    // Highlights come after the fields, one column each; their values are bound before the selection's.
    QVariantList highlightValues;
    // The condition's values go into highlightValues in the same order as their CASE columns in
    // the SELECT list, so marks and values stay aligned.
    auto addCondition = [&](const QString& formula, const QString& key, const QString& where) {
        CompiledFormula c;
        if (!compileWithin(formula, tables, params, printDate, where, &c, &reason))
            return false;
        select << QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(c.sql);
        highlightValues << c.values;
        s.highlightKeys << key;
        return true;
    };
    auto addHighlight = [&](const ReportBand& band, const QString& key) {
        if (!band.present || band.highlightWhen.isEmpty())
            return true;
        return addCondition(band.highlightWhen, key, key + QStringLiteral(".highlight"));
    };
    bool ok = addHighlight(report.detail, QStringLiteral("detail"));
    // Group keys count from 1, so the first group's keys are "group1.header" and "group1.footer".
    // The loop stops at the first formula that fails to compile.
    for (int g = 0; ok && g < report.groups.size(); ++g) {
        ok = addHighlight(report.groups.at(g).header, QStringLiteral("group%1.header").arg(g + 1)) &&
             addHighlight(report.groups.at(g).footer, QStringLiteral("group%1.footer").arg(g + 1));
    }
    for (int i = 0; ok && i < report.itemConditions.size(); ++i) {
        const QString key = ReportDefinition::conditionKey(i);
        ok = addCondition(report.itemConditions.at(i), key, key);
    }
    if (!ok) {
        if (error)
            *error = reason;
        return std::nullopt;
    }

    // Rows written in the definition are read as a table of their own, with their order in a column of its own; the
    // summaries the report joins are computed by their own statements.
    QStringList ctes;
    for (const QString& name : std::as_const(tables)) {
        if (!ReportTables::isSummary(name))
            continue;
        const Schema::Table* t = ReportTables::table(name);
        QStringList names;
        for (const Schema::Field& f : t->fields)
            names << QStringLiteral("\"%1\"").arg(f.name);
        ctes << QStringLiteral("\"%1\"(%2) AS (%3)").arg(t->name, names.join(u','), ReportTables::summarySql(name));
    }
    QString with;
    QVariantList inlineValues;
    if (report.inlineRows) {
        const InlineRows& r = *report.inlineRows;
        QStringList names;
        for (const QString& column : r.columns)
            names << QStringLiteral("\"%1\"").arg(column);
        // The extra "#" column holds each row's position, so the rows keep the order they were
        // written in.
        names << QStringLiteral("\"#\"");
        const QString marks = QStringLiteral("(") + QStringList(names.size(), QStringLiteral("?")).join(u',') + u')';
        QStringList tuples;
        for (int row = 0; row < r.values.size(); ++row) {
            tuples << marks;
            for (const QString& value : r.values.at(row))
                inlineValues << value;
            inlineValues << row;
        }
        // VALUES needs at least one tuple, so with no rows a SELECT of NULLs with WHERE 0 gives a
        // table with the right columns and no rows.
        const QString body =
            tuples.isEmpty()
                ? QStringLiteral("SELECT %1 WHERE 0").arg(QStringList(names.size(), QStringLiteral("NULL")).join(u','))
                : QStringLiteral("VALUES ") + tuples.join(u',');
        ctes << QStringLiteral("\"%1\"(%2) AS (%3)").arg(r.name, names.join(u','), body);
    }
    if (!ctes.isEmpty())
        with = QStringLiteral("WITH ") + ctes.join(QStringLiteral(", ")) + u' ';

    QString sql = with + QStringLiteral("SELECT %1 FROM \"%2\"").arg(select.join(QStringLiteral(", ")), report.table);
    for (const ReportJoin& j : report.joins) {
        sql += QStringLiteral(" %1 \"%2\" ON %3 = %4")
                   .arg(j.kind == ReportJoin::Kind::Left ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"),
                        j.table, quoted(j.to), quoted(j.from));
    }
    // Inline values are bound first because the WITH clause comes before the SELECT list's
    // highlight marks. The selection's values are appended after them.
    s.values = inlineValues + highlightValues;

    // The command's formula replaces the report's own selection.
    const QString formula = selection.trimmed().isEmpty() ? report.selection : selection;
    if (!formula.trimmed().isEmpty()) {
        CompiledFormula c;
        if (!compileWithin(formula, tables, params, printDate, QStringLiteral("selection"), &c, &reason)) {
            if (error)
                *error = reason;
            return std::nullopt;
        }
        sql += QStringLiteral(" WHERE ") + c.sql;
        s.values << c.values;
    }

    QStringList order;
    for (const ReportGroup& g : report.groups)
        order << quoted(g.field);
    for (const ReportSort& o : report.sort)
        order << quoted(o.field) + (o.descending ? QStringLiteral(" DESC") : QString());
    // Rows that compare equal keep the main table's order.
    order << (report.inlineRows ? QStringLiteral("\"%1\".\"#\"").arg(report.table)
                                : QStringLiteral("\"%1\".%2").arg(report.table, Database::tableOrder()));
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    s.sql = sql;
    return s;
}

std::optional<ReportRows> run(Database& db, const ReportDefinition& report, const QString& selection,
                              const QMap<QString, ParameterValue>& params, const QDate& printDate, QString* error)
{
    const std::optional<Statement> statement = build(report, selection, params, printDate, error);
    if (!statement)
        return std::nullopt;
    QSqlQuery q;
    if (!db.select(q, statement->sql, statement->values, error))
        return std::nullopt;
    ReportRows rows;
    rows.columns = statement->columns;
    rows.highlightKeys = statement->highlightKeys;
    for (int i = 0; i < rows.columns.size(); ++i)
        rows.index.insert(rows.columns.at(i).toLower(), i);
    // Each row holds the field columns followed by one column per highlight key, matching the
    // layout highlighted() expects.
    const int width = int(rows.columns.size() + rows.highlightKeys.size());
    while (q.next()) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << q.value(i);
        rows.rows << row;
    }
    return rows;
}

} // namespace ReportQuery
