/*
 * Checks that SelectionFormula::compile turns a selection formula into an SQL condition with `?`
 * placeholders and a separate list of bound values, and refuses bad formulas with a message. Field
 * names are matched without regard to case and come out quoted as "Table"."Field". A comparison
 * with a text or a False is wrapped in COALESCE so that a NULL column counts as empty, while other
 * comparisons keep the bare column. Parameters written as {?Name} take single values, ranges or
 * lists from a map. One test runs the compiled conditions against a real database to check which
 * rows they select.
 */
#include "selection_formula.h"
#include "table_rows.h"
#include "test_home.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Expects the compile to fail and returns its message, so a case compares only the text; the
// formula is printed if it compiles after all, and the error then comes back empty.
QString compileError(const QString& formula, const QMap<QString, ParameterValue>& params = {})
{
    QString error;
    EXPECT_FALSE(SelectionFormula::compile(formula, params, &error).has_value()) << formula.toStdString();
    return error;
}

TEST(SelectionFormula, CompilesToABoundCondition)
{
    // Each case pairs a formula with the exact SQL and bound values expected from it; dates bind
    // as ISO texts and False binds as 0.
    const struct
    {
        const char* formula;
        const char* sql;
        QVariantList values;
    } cases[] = {
        // Equal to a text that is not empty, NULL and '' fail alike: the bare column, which an index serves.
        {R"({Master.Id} = "A1")", R"("Master"."Id" = ?)", {"A1"}},
        {R"({master.id} = 'it''s')", R"("Master"."Id" = ?)", {"it's"}},
        {R"({Master.Id} = "")", R"(COALESCE("Master"."Id", '') = ?)", {""}},
        {"{Master.Inactive} = False", R"(COALESCE("Master"."Inactive", 0) = ?)", {0}},
        {"not {Master.Dead}", R"(NOT COALESCE("Master"."Dead", 0) <> 0)", {}},
        {R"({Activity.Id} = "A1" and {Activity.Activity} = "Measurements")",
         R"("Activity"."Id" = ? AND "Activity"."Activity" = ?)",
         {"A1", "Measurements"}},
        {R"(({Master.Sex} = "M" or {Master.Sex} = "F") and {Master.tubid} >= 100)",
         R"(("Master"."Sex" = ? OR "Master"."Sex" = ?) AND "Master"."tubid" >= ?)",
         {"M", "F", 100}},
        {R"({Master.Sex} in ["M", "F"])", R"(COALESCE("Master"."Sex", '') IN (?, ?))", {"M", "F"}},
        {"{Activity.Date} in Date(2007, 3, 1) to Date(2007, 3, 31)",
         R"("Activity"."Date" BETWEEN ? AND ?)",
         {"2007-03-01", "2007-03-31"}},
        {R"("A1" <> {Master.Id})", R"(? <> COALESCE("Master"."Id", ''))", {"A1"}},
        {"{Master.Cost} < 1.5", R"("Master"."Cost" < ?)", {1.5}},
    };
    // ASSERT_TRUE inside the loop ends the whole test at the first formula that fails to compile,
    // so later cases do not run until it passes.
    for (const auto& c : cases) {
        QString error;
        const auto compiled = SelectionFormula::compile(QString::fromUtf8(c.formula), {}, &error);
        ASSERT_TRUE(compiled.has_value()) << c.formula << ": " << error.toStdString();
        EXPECT_EQ(compiled->sql.toStdString(), std::string(c.sql)) << c.formula;
        EXPECT_EQ(compiled->values, c.values) << c.formula;
    }
}

TEST(SelectionFormula, ParametersTakeTheirValuesAndRanges)
{
    const QString formula = QStringLiteral("{Activity.Activity} = {?Activity} and {Activity.Date} = {?DateRange} "
                                           "and {Activity.Date} in {?StartDate} to {?EndDate}");
    // Names come out in the order they first appear in the formula, without braces or the question
    // mark.
    EXPECT_EQ(SelectionFormula::parameters(formula), (QStringList{"Activity", "DateRange", "StartDate", "EndDate"}));

    QMap<QString, ParameterValue> params;
    // The key is lower case, yet {?Activity} takes "Feed" from it, so parameter names are matched
    // without regard to case.
    params[QStringLiteral("activity")] = ParameterValue::single(QStringLiteral("Feed"));
    // A range compared with = becomes BETWEEN and binds both ends, which is why the SQL has two
    // BETWEENs and five values.
    params[QStringLiteral("DateRange")] = ParameterValue::range(QDate(2007, 1, 1), QDate(2007, 12, 31));
    params[QStringLiteral("StartDate")] = ParameterValue::single(QDate(2007, 3, 1));
    params[QStringLiteral("EndDate")] = ParameterValue::single(QDate(2007, 3, 2));
    // A parameter the formula never names is accepted and adds no value.
    params[QStringLiteral("Unused")] = ParameterValue::single(1);
    QString error;
    const auto compiled = SelectionFormula::compile(formula, params, &error);
    ASSERT_TRUE(compiled) << error.toStdString();
    EXPECT_EQ(compiled->sql, QStringLiteral(R"("Activity"."Activity" = ? AND "Activity"."Date" )"
                                            R"(BETWEEN ? AND ? AND "Activity"."Date" BETWEEN ? AND ?)"));
    EXPECT_EQ(compiled->values, (QVariantList{"Feed", "2007-01-01", "2007-12-31", "2007-03-01", "2007-03-02"}));
    // Activity is used three times but is listed once.
    EXPECT_EQ(compiled->tables, QStringList{"Activity"});

    params.remove(QStringLiteral("EndDate"));
    // A parameter that has no value stops the compile with its braced name, rather than binding
    // NULL.
    EXPECT_EQ(compileError(formula, params), QStringLiteral("No value was given for the parameter {?EndDate}."));
}

// Positions in the messages count from 1: in {Master.Id} = "A the braced field takes 11
// characters, the space and = bring it to 14, and the open quote stands at 15.
TEST(SelectionFormula, BadFormulasAreRefusedWithTheReason)
{
    const struct
    {
        const char* formula;
        const char* error;
    } cases[] = {
        {"", "The selection formula is empty."},
        {"{Masters.Id} = \"A\"", "The selection formula names the table \"Masters\", which does not exist."},
        {"{Master.Idd} = \"A\"",
         "The selection formula names the field \"Idd\" of the table Master, which does not exist."},
        {"{Id} = \"A\"", "The selection formula names {Id}, which is not a field of the form {Table.Field}."},
        {"{Master.Id} = \"A", "A text is not closed at character 15 of the selection formula."},
        {"{Master.Id = \"A\"", "A brace is not closed at character 1 of the selection formula."},
        {"{Master.Id} == \"A\"",
         "The selection formula expects a field, a parameter or a value at character 14, not '= \"A\"'."},
        {"{Master.Id} = \"A\" \"B\"",
         "The selection formula expects an operator, \"and\", \"or\" or the end of the formula at character 19, "
         "not '\"B\"'."},
        {"({Master.Dead}", "The selection formula expects ')' at character 15, not the end of the formula."},
        {"{Master.Id}", "The selection formula expects a comparison at character 12, not the end of the formula."},
        {"{Master.Id} = \"A\"; drop table Master",
         "The character ';' is not understood at character 18 of the selection formula."},
        {"{Activity.Date} = Date(2007, 2, 30)", "The selection formula holds Date(2007, 2, 30), which is not a date."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compileError(QString::fromUtf8(c.formula)).toStdString(), std::string(c.error)) << c.formula;

    // Two hundred parentheses around one field are refused by a nesting limit and do not reach a
    // parse failure.
    EXPECT_EQ(compileError(QString(200, QLatin1Char('(')) + QStringLiteral("{Master.Dead}") + QString(200, ')')),
              QStringLiteral("The selection formula is nested too deeply."));
}

// Run against a real database: values holding quotes, apostrophes and backslashes select exactly their animal, and
// the data model's emptiness rules hold (an empty Inactive is not inactive; NULL text equals "").
TEST(SelectionFormula, BuiltFormulasSelectExactlyTheirRows)
{
    TestHome home;
    Workspace& ws = home.workspace();
    // The ids hold a double quote, an apostrophe, a backslash, a text that reads like an OR
    // clause, and a doubled quote; each must still match only its own row.
    const QStringList ids = {R"(A"1)", R"(B'2)", R"(C\3)", R"(" or "1" = "1)", R"(D""4)", QStringLiteral("E5")};
    for (int i = 0; i < ids.size(); ++i) {
        // Row 5 (E5) is inactive, row 4 has a NULL Inactive and all others have 0, so the NULL one
        // must still count as active.
        TableRows::insert(ws.db(), QStringLiteral("Master"),
                          {{"Id", ids.at(i)}, {"Inactive", i == 5 ? QVariant(1) : (i == 4 ? QVariant() : 0)}});
    }
    // The compiled SQL is placed after WHERE and its values are bound; a failed compile returns an
    // empty list so that the EXPECT above it reports the cause.
    auto select = [&](const QString& formula) {
        QString error;
        const auto compiled = SelectionFormula::compile(formula, {}, &error);
        EXPECT_TRUE(compiled) << formula.toStdString() << ": " << error.toStdString();
        if (!compiled)
            return QStringList();
        return TableRows::column(
            ws.db(), QStringLiteral("SELECT Id FROM Master WHERE %1 ORDER BY Id").arg(compiled->sql), compiled->values);
    };
    for (const QString& id : ids)
        EXPECT_EQ(select(FormulaText::equals(QStringLiteral("Master"), QStringLiteral("Id"), id)), QStringList{id})
            << id.toStdString();

    // The first five ids, including the NULL-Inactive row, sorted because the query orders by Id.
    QStringList active = ids.mid(0, 5);
    active.sort();
    EXPECT_EQ(select(QStringLiteral("{Master.Inactive} = False")), active);
    // An AND of two formulas selects only the animal with the OR-like id, so its text did not
    // widen the condition.
    EXPECT_EQ(select(FormulaText::allOf({QStringLiteral("{Master.Inactive} = False"),
                                         FormulaText::equals(QStringLiteral("Master"), QStringLiteral("Id"), ids[3])})),
              QStringList{ids[3]});
    // Name is never set, so it is NULL in every row: = "" matches all six through COALESCE, and <>
    // "Rex" matches all six as well, where a bare NULL comparison would match none.
    EXPECT_EQ(select(QStringLiteral(R"({Master.Name} = "")")).size(), ids.size());
    EXPECT_TRUE(select(QStringLiteral(R"({Master.Name} = "Rex")")).isEmpty());
    EXPECT_EQ(select(QStringLiteral(R"({Master.Name} <> "Rex")")).size(), ids.size());
}

} // namespace

// A parameter given several values: = holds for any of them, <> for none, and an empty list for no row at all.
TEST(SelectionFormula, AListParameterSelectsAnyOfItsValues)
{
    // A list parameter with = becomes IN, with <> becomes NOT IN, and with "in" becomes IN too;
    // its values bind in list order.
    QMap<QString, ParameterValue> params;
    params[QStringLiteral("Animal")] = ParameterValue::list({QStringLiteral("A1"), QStringLiteral("B\"2")});
    QString error;
    auto compiled = SelectionFormula::compile(QStringLiteral("{Master.Id} = {?Animal}"), params, &error);
    ASSERT_TRUE(compiled) << error.toStdString();
    EXPECT_EQ(compiled->sql, QStringLiteral(R"(COALESCE("Master"."Id", '') IN (?, ?))"));
    EXPECT_EQ(compiled->values, (QVariantList{"A1", "B\"2"}));
    compiled = SelectionFormula::compile(QStringLiteral("{?Animal} <> {Master.Id}"), params, &error);
    ASSERT_TRUE(compiled) << error.toStdString();
    EXPECT_EQ(compiled->sql, QStringLiteral(R"(COALESCE("Master"."Id", '') NOT IN (?, ?))"));
    compiled = SelectionFormula::compile(QStringLiteral("{Master.Id} in {?Animal}"), params, &error);
    ASSERT_TRUE(compiled) << error.toStdString();
    EXPECT_EQ(compiled->sql, QStringLiteral(R"(COALESCE("Master"."Id", '') IN (?, ?))"));

    // An empty list compiles to the always-false 1 = 0 with no values, and does not produce an
    // empty IN ().
    params[QStringLiteral("Animal")] = ParameterValue::list({});
    compiled = SelectionFormula::compile(QStringLiteral("{Master.Id} = {?Animal}"), params, &error);
    ASSERT_TRUE(compiled) << error.toStdString();
    EXPECT_EQ(compiled->sql, QStringLiteral("1 = 0"));
    EXPECT_TRUE(compiled->values.isEmpty());

    // In {Master.Id} < {?Animal} the parameter ends at character 23, so the message points at 24,
    // the end of the formula.
    EXPECT_EQ(compileError(QStringLiteral("{Master.Id} < {?Animal}"), params),
              QStringLiteral("The selection formula expects a field compared with = or <> to a list of values at "
                             "character 24, not the end of the formula."));
}
