#pragma once

#include "report_definition.h"
#include "selection_formula.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;

/** The rows a report prints: every field of its tables, in its group and sort order, with its highlights. */
struct ReportRows
{
    QStringList columns; // "Table.Field", as the schema spells them
    QList<QVariantList> rows;
    // The conditions read with the rows: the bands with a highlight ("detail", "group1.header", "group1.footer", ...)
    // and the items printed only where their `when` holds (ReportDefinition::conditionKey).
    QStringList highlightKeys;

    /** The value of a field in a row; invalid when the report does not read that field. */
    QVariant value(int row, const ReportField& field) const;
    /** Whether the band's highlight condition holds for the row. */
    bool highlighted(int row, const QString& bandKey) const;
    /** Whether the item may be printed for the row: it has no condition, or its condition holds there. */
    bool shows(int row, const ReportItem& item) const;

    QHash<QString, int> index; // column name (lower case) to its position
};

/**
 * Builds and runs the statement of a report: its table and joins, the selection (the command's formula when it gives
 * one, else the report's own), groups then sort as the order, and one column per band highlight and per item
 * condition. Values are bound; DaysSince in a formula counts to printDate.
 */
namespace ReportQuery {

struct Statement
{
    QString sql;
    QVariantList values;
    QStringList columns;
    QStringList highlightKeys;
};

std::optional<Statement> build(const ReportDefinition& report, const QString& selection,
                               const QMap<QString, ParameterValue>& params, const QDate& printDate, QString* error);

std::optional<ReportRows> run(Database& db, const ReportDefinition& report, const QString& selection,
                              const QMap<QString, ParameterValue>& params, const QDate& printDate, QString* error);

} // namespace ReportQuery
