#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

/**
 * The value given for a report parameter: one value, a range (from, to) for a range parameter, or a list of values
 * for a parameter that takes several.
 */
struct ParameterValue
{
    QVariant value;
    QVariant from;
    QVariant to;
    QVariantList values;
    bool isRange = false;
    bool isList = false;

    static ParameterValue single(const QVariant& value);
    static ParameterValue range(const QVariant& from, const QVariant& to);
    static ParameterValue list(const QVariantList& values);
};

/** A selection formula compiled into a condition for a WHERE clause; its values are bound, never spliced. */
struct CompiledFormula
{
    QString sql;         // the condition, with ? for every value and quoted table and field names
    QVariantList values; // bound in order
    QStringList tables;  // the tables the formula names, in order of first use, spelt as the schema spells them
};

/**
 * The selection formula language of report definitions and commands: fields `{Table.Field}`, parameters
 * `{?Name}`, literals ("text" with "" for a quote, 'text' with '' for an apostrophe, numbers, True, False,
 * Date(yyyy, mm, dd)), DaysSince({Table.Field}) (the whole days from the date a field holds, "yyyy-MM-dd" or
 * "yyyymmdd", to the print date; a comparison with it is false when the field holds no readable date), the
 * comparisons = <> < > <= >=, `in [a, b]`, `in a to b`, and, or, not and parentheses. A field compared with = to a
 * parameter given a list of values holds for any of them (<>: for none); an empty list holds for no row.
 *
 * Text fields compare with an empty value when they hold NULL, and flags count NULL as false, as the data model
 * treats them.
 */
namespace SelectionFormula {

/** The parameters a formula uses, in order of first use; empty with the reason in error when it does not parse. */
QStringList parameters(const QString& formula, QString* error = nullptr);

/**
 * Parses the formula and compiles it. Every parameter it uses needs a value in params (names compared without
 * regard to case); a range value stands for "between from and to" when compared with =. DaysSince({Table.Field})
 * counts the days to printDate; without a print date a formula using it is refused.
 */
std::optional<CompiledFormula> compile(const QString& formula, const QMap<QString, ParameterValue>& params,
                                       QString* error);
std::optional<CompiledFormula> compile(const QString& formula, const QMap<QString, ParameterValue>& params,
                                       const QDate& printDate, QString* error);

} // namespace SelectionFormula

/** Builds formula text whose literals are quoted and escaped: a value can never change what a formula means. */
namespace FormulaText {

/** A text literal: the value between double quotes, each double quote inside doubled. */
QString literal(const QString& value);
QString field(const QString& table, const QString& field);
/** `{Table.Field} = "value"` */
QString equals(const QString& table, const QString& field, const QString& value);
/** `{Table.Field} in ["a", "b", ...]`; the list must hold a value (an empty list is no formula). */
QString in(const QString& table, const QString& field, const QStringList& values);
/** The conditions joined with "and", each in parentheses when there are several; empty ones are left out. */
QString allOf(const QStringList& conditions);

} // namespace FormulaText
