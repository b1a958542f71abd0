/*
 * Compiles a record-selection formula into an SQL condition with positional ? marks, the values to
 * bind to them in order, and the tables it reads. The formula names fields as {Table.Field} and
 * parameters as {?Name}, and it has quoted text, numbers, and/or/not, comparisons, "in" with lists
 * or spans, Date() and DaysSince(). A private Parser tokenizes the whole text first. A recursive
 * descent from orExpr down to operand then builds the SQL text and appends each bound value to one
 * list, in the same order as its mark in that text. SelectionFormula::parameters runs the parser
 * without parameter values to list the names used, and compile runs it with the values and an
 * optional print date. FormulaText builds formula text that the tokenizer reads back.
 */
#include "selection_formula.h"

#include "database.h"
#include "report_tables.h"

#include <QDate>

// Neither flag is set, so paramOperand reads this as a single value.
ParameterValue ParameterValue::single(const QVariant& value)
{
    ParameterValue p;
    p.value = value;
    return p;
}

// isRange makes the parameter a Range operand, which compiles to BETWEEN and includes both ends.
ParameterValue ParameterValue::range(const QVariant& from, const QVariant& to)
{
    ParameterValue p;
    p.from = from;
    p.to = to;
    p.isRange = true;
    return p;
}

// isList makes the parameter a List operand; an empty list matches no row, or every row under <>.
ParameterValue ParameterValue::list(const QVariantList& values)
{
    ParameterValue p;
    p.values = values;
    p.isList = true;
    return p;
}

namespace {

// Deeper nesting than any real formula; it keeps a hostile one from exhausting the stack.
constexpr int kMaxDepth = 64;

// The token list always ends with one End token; position indexes the formula text so that errors
// can point at a character.
struct Token
{
    enum Kind { End, Field, Param, Text, Number, Word, Symbol };
    Kind kind = End;
    QString text; // field: "Table.Field"; param: its name; text: the unquoted value; word and symbol as written
    qsizetype position = 0;
};

// One operand of a comparison, compiled.
struct Operand
{
    // Range and List operands only come from parameter values; the formula text itself yields
    // FieldRef or Value.
    enum Kind { FieldRef, Value, Range, List };
    Kind kind = Value;
    QString sql; // a field's quoted name
    Schema::FieldType type = Schema::FieldType::Text;
    QVariant value;             // Value
    QVariant from, to;          // Range
    QVariantList list;          // List
    bool isBoolLiteral = false; // True or False as written
    QVariantList values;        // FieldRef: bound inside its own sql (the print date of DaysSince)
    bool mayBeNull = false;     // FieldRef: a computed value that is NULL when it cannot be computed
};

class Parser
{
public:
    // A null params means only the parameter names are wanted, so unknown parameters and a missing
    // print date are accepted.
    Parser(const QString& text, const QMap<QString, ParameterValue>* params, const QDate& printDate)
        : m_text(text), m_params(params), m_printDate(printDate)
    {
    }

    // out and parameters are each optional; compile passes only out, and listing passes only
    // parameters.
    bool parse(CompiledFormula* out, QStringList* parameters, QString* error)
    {
        if (!tokenize()) {
            *error = m_error;
            return false;
        }
        QString sql;
        // The token list always has at least the End token, so first() is valid even for an empty
        // formula.
        if (m_tokens.first().kind == Token::End) {
            m_error = QStringLiteral("The selection formula is empty.");
        } else if (orExpr(&sql, 0) && !at(Token::End)) {
            fail(QStringLiteral("an operator, \"and\", \"or\" or the end of the formula"));
        }
        // Every failing path records m_error, so this one test covers an empty formula, a failed
        // parse and leftover tokens.
        if (!m_error.isEmpty()) {
            *error = m_error;
            return false;
        }
        if (out) {
            out->sql = sql;
            out->values = m_values;
            out->tables = m_tables;
        }
        if (parameters)
            *parameters = m_parameterNames;
        return true;
    }

private:
    // --- tokens ---

    bool tokenize()
    {
        // Whitespace between tokens is skipped, and the End token is appended when the text runs
        // out, so the parser never reads past the list.
        qsizetype i = 0;
        const qsizetype n = m_text.size();
        while (true) {
            while (i < n && m_text.at(i).isSpace())
                ++i;
            Token t;
            t.position = i;
            if (i >= n) {
                m_tokens << t;
                return true;
            }
            const QChar c = m_text.at(i);
            if (c == QLatin1Char('{')) {
                // Braces do not nest: the first '}' closes the field or parameter, so the name
                // inside cannot hold one.
                const qsizetype close = m_text.indexOf(QLatin1Char('}'), i + 1);
                if (close < 0)
                    return tokenError(i, QStringLiteral("A brace is not closed"));
                QString inner = m_text.mid(i + 1, close - i - 1).trimmed();
                // Because of both trims, "{ ? Name }" names the same parameter as "{?Name}".
                if (inner.startsWith(QLatin1Char('?'))) {
                    t.kind = Token::Param;
                    t.text = inner.mid(1).trimmed();
                    if (t.text.isEmpty())
                        return tokenError(i, QStringLiteral("A parameter has no name"));
                } else {
                    t.kind = Token::Field;
                    t.text = inner;
                }
                i = close + 1;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // A quote inside a literal is written twice; nothing else is special.
                QString value;
                qsizetype j = i + 1;
                bool closed = false;
                while (j < n) {
                    if (m_text.at(j) == c) {
                        if (j + 1 < n && m_text.at(j + 1) == c) {
                            value += c;
                            j += 2;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    value += m_text.at(j++);
                }
                if (!closed)
                    return tokenError(i, QStringLiteral("A text is not closed"));
                t.kind = Token::Text;
                t.text = value;
                i = j + 1;
            } else if (startsNumber(i) || (c == QLatin1Char('-') && startsNumber(i + 1))) {
                // A number, or a negative one (-1, the asking price "Call for Info."): formulas have no arithmetic,
                // so a minus sign before a digit can only belong to the number.
                qsizetype j = c == QLatin1Char('-') ? i + 1 : i;
                bool dot = false;
                // Only one dot is taken, so "1.2.3" reads as the number "1.2" followed by a second
                // number ".3".
                while (j < n && (m_text.at(j).isDigit() || (m_text.at(j) == QLatin1Char('.') && !dot))) {
                    dot = dot || m_text.at(j) == QLatin1Char('.');
                    ++j;
                }
                t.kind = Token::Number;
                // The token text keeps any minus sign, so "-1" converts as a negative number.
                t.text = m_text.mid(i, j - i);
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                qsizetype j = i;
                while (j < n && (m_text.at(j).isLetterOrNumber() || m_text.at(j) == QLatin1Char('_')))
                    ++j;
                t.kind = Token::Word;
                t.text = m_text.mid(i, j - i);
                i = j;
            } else {
                // The two-character operators come first so that "<=" is not read as "<" followed
                // by "=".
                static const QStringList symbols = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                                    QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                                    QStringLiteral("("),  QStringLiteral(")"),  QStringLiteral("["),
                                                    QStringLiteral("]"),  QStringLiteral(",")};
                bool found = false;
                for (const QString& s : symbols) {
                    if (QStringView(m_text).mid(i).startsWith(s)) {
                        t.kind = Token::Symbol;
                        t.text = s;
                        i += s.size();
                        found = true;
                        break;
                    }
                }
                if (!found)
                    return tokenError(i, QStringLiteral("The character '%1' is not understood").arg(c));
            }
            m_tokens << t;
        }
    }

    // A leading dot starts a number only when a digit follows, as in ".5".
    bool startsNumber(qsizetype i) const
    {
        const qsizetype n = m_text.size();
        return i < n && (m_text.at(i).isDigit() ||
                         (m_text.at(i) == QLatin1Char('.') && i + 1 < n && m_text.at(i + 1).isDigit()));
    }

    bool tokenError(qsizetype position, const QString& what)
    {
        // Positions are stored counting from zero but shown counting from one.
        m_error = QStringLiteral("%1 at character %2 of the selection formula.").arg(what).arg(position + 1);
        return false;
    }

    const Token& peek() const { return m_tokens.at(m_pos); }
    bool at(Token::Kind kind) const { return peek().kind == kind; }
    bool atWord(const char* word) const
    {
        return peek().kind == Token::Word && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool atSymbol(const char* symbol) const
    {
        return peek().kind == Token::Symbol && peek().text == QLatin1String(symbol);
    }
    // The position never moves past the End token, so peek stays valid after the formula is used
    // up.
    void advance()
    {
        if (m_pos + 1 < m_tokens.size())
            ++m_pos;
    }

    // Only the first error is kept, so a later, vaguer failure does not replace it; the quoted
    // text shows at most 20 characters from the token.
    bool fail(const QString& expected)
    {
        if (m_error.isEmpty()) {
            const Token& t = peek();
            const QString found = t.kind == Token::End ? QStringLiteral("the end of the formula")
                                                       : QStringLiteral("'%1'").arg(m_text.mid(t.position, 20));
            m_error = QStringLiteral("The selection formula expects %1 at character %2, not %3.")
                          .arg(expected)
                          .arg(t.position + 1)
                          .arg(found);
        }
        return false;
    }

    // Depth grows only at a parenthesis or a "not", so long chains of and/or without nesting stay
    // at one depth.
    bool tooDeep(int depth)
    {
        if (depth <= kMaxDepth)
            return false;
        if (m_error.isEmpty())
            m_error = QStringLiteral("The selection formula is nested too deeply.");
        return true;
    }

    // --- conditions ---

    bool orExpr(QString* sql, int depth)
    {
        // Precedence runs or, then and, then not; SQL groups "a OR b AND c" the same way, so no
        // parentheses need to be added.
        if (tooDeep(depth))
            return false;
        QString left;
        if (!andExpr(&left, depth))
            return false;
        while (atWord("or")) {
            advance();
            QString right;
            if (!andExpr(&right, depth))
                return false;
            // Terms chain left to right: "a or b or c" gives "a OR b OR c".
            left = QStringLiteral("%1 OR %2").arg(left, right);
        }
        *sql = left;
        return true;
    }

    bool andExpr(QString* sql, int depth)
    {
        QString left;
        if (!notExpr(&left, depth))
            return false;
        while (atWord("and")) {
            advance();
            QString right;
            if (!notExpr(&right, depth))
                return false;
            left = QStringLiteral("%1 AND %2").arg(left, right);
        }
        *sql = left;
        return true;
    }

    bool notExpr(QString* sql, int depth)
    {
        if (tooDeep(depth))
            return false;
        if (atWord("not")) {
            advance();
            QString inner;
            // "not not x" recurses, and each "not" counts one level toward the depth limit.
            if (!notExpr(&inner, depth + 1))
                return false;
            *sql = QStringLiteral("NOT %1").arg(inner);
            return true;
        }
        return comparison(sql, depth);
    }

    bool comparison(QString* sql, int depth)
    {
        if (atSymbol("(")) {
            // A parenthesised condition; a parenthesised operand is not part of the language.
            advance();
            QString inner;
            if (!orExpr(&inner, depth + 1))
                return false;
            if (!atSymbol(")"))
                return fail(QStringLiteral("')'"));
            advance();
            *sql = QStringLiteral("(%1)").arg(inner);
            return true;
        }
        Operand left;
        if (!operand(&left))
            return false;
        // "in" is checked before the comparison operators, and the left operand has already been
        // compiled, so a field's own values are not bound yet.
        if (atWord("in"))
            return inCondition(left, sql);
        static const char* const ops[] = {"=", "<>", "<=", ">=", "<", ">"};
        for (const char* op : ops) {
            if (atSymbol(op)) {
                advance();
                Operand right;
                if (!operand(&right))
                    return false;
                return compare(left, QString::fromLatin1(op), right, sql);
            }
        }
        // A condition on its own: a flag, or True/False.
        if (left.kind == Operand::FieldRef && left.type == Schema::FieldType::Boolean) {
            *sql = QStringLiteral("COALESCE(%1, 0) <> 0").arg(left.sql);
            return true;
        }
        if (left.isBoolLiteral) {
            *sql = left.value.toBool() ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
            return true;
        }
        return fail(QStringLiteral("a comparison"));
    }

    // There are three forms: a literal list "in [a, b]", a parameter holding a range or list, or a
    // span "in x to y".
    bool inCondition(const Operand& left, QString* sql)
    {
        advance(); // in
        if (left.kind != Operand::FieldRef)
            return fail(QStringLiteral("a field before \"in\""));
        // The field's own values come first: they stand first in the SQL.
        const QString column = columnSql(left);
        if (atSymbol("[")) {
            advance();
            QStringList marks;
            while (true) {
                Operand item;
                if (!operand(&item))
                    return false;
                // Items in brackets must be plain values; a field, or a parameter holding a range
                // or list, is refused.
                if (item.kind != Operand::Value)
                    return fail(QStringLiteral("a value in the list"));
                marks << QStringLiteral("?");
                // Each item is converted to the form the field stores, so "in [true]" against a
                // flag binds 1.
                m_values << bindable(left, item.value);
                if (atSymbol(",")) {
                    advance();
                    continue;
                }
                if (atSymbol("]")) {
                    advance();
                    break;
                }
                return fail(QStringLiteral("',' or ']'"));
            }
            *sql = definite(left, QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", "))));
            return true;
        }
        Operand from;
        if (!operand(&from))
            return false;
        if (from.kind == Operand::Range) {
            // "in {?DateRange}" reads as the range itself.
            *sql = between(left, column, from.from, from.to, false);
            return true;
        }
        if (from.kind == Operand::List) {
            *sql = inList(left, column, from.list, false);
            return true;
        }
        if (!atWord("to"))
            return fail(QStringLiteral("\"to\""));
        advance();
        Operand to;
        if (!operand(&to))
            return false;
        // "{T.Age} in 1 to 10" becomes a BETWEEN on the column, binding 1 and then 10.
        if (from.kind != Operand::Value || to.kind != Operand::Value)
            return fail(QStringLiteral("a value"));
        *sql = between(left, column, from.value, to.value, false);
        return true;
    }

    bool compare(const Operand& left, const QString& op, const Operand& right, QString* sql)
    {
        // Lists and ranges are handled before ordinary comparisons, and only with = or <>, where
        // <> negates the IN or BETWEEN.
        if (left.kind == Operand::List || right.kind == Operand::List) {
            const Operand& field = left.kind == Operand::List ? right : left;
            const Operand& list = left.kind == Operand::List ? left : right;
            if (field.kind != Operand::FieldRef || (op != QLatin1String("=") && op != QLatin1String("<>")))
                return fail(QStringLiteral("a field compared with = or <> to a list of values"));
            *sql = inList(field, columnSql(field), list.list, op == QLatin1String("<>"));
            return true;
        }
        if (left.kind == Operand::Range || right.kind == Operand::Range) {
            const Operand& field = left.kind == Operand::Range ? right : left;
            const Operand& range = left.kind == Operand::Range ? left : right;
            if (field.kind != Operand::FieldRef || (op != QLatin1String("=") && op != QLatin1String("<>")))
                return fail(QStringLiteral("a field compared with = or <> to a range"));
            *sql = between(field, columnSql(field), range.from, range.to, op == QLatin1String("<>"));
            return true;
        }
        // The left field wins when both sides are fields; when neither side is a field, values are
        // bound without conversion to a field's form.
        const Operand* field =
            left.kind == Operand::FieldRef ? &left : (right.kind == Operand::FieldRef ? &right : nullptr);
        // A text field equal to a value that is not empty: NULL and '' are alike here anyway (neither equals it), so
        // the bare column stands, which an index can serve (a subreport linked by animal reads only its rows).
        bool bare = false;
        // For example, {Animals.Name} = "Rex" compiles to "Animals"."Name" = ? instead of wrapping
        // the column in COALESCE.
        if (field && op == QLatin1String("=") &&
            (field->type == Schema::FieldType::Text || field->type == Schema::FieldType::Memo)) {
            const Operand& other = field == &left ? right : left;
            if (other.kind == Operand::Value) {
                const QVariant bound = bindable(*field, other.value);
                bare = !bound.isNull() && !(bound.typeId() == QMetaType::QString && bound.toString().isEmpty());
            }
        }
        // Values are bound in the order they appear, so each side is compiled in turn.
        const QString leftSql = side(left, field, bare);
        const QString rightSql = side(right, field, bare);
        *sql = QStringLiteral("%1 %2 %3").arg(leftSql, op, rightSql);
        // Only one side is wrapped, and the left side is checked first.
        if (left.mayBeNull)
            *sql = definite(left, *sql);
        else if (right.mayBeNull)
            *sql = definite(right, *sql);
        return true;
    }

    // A comparison with a value that could not be computed (the days since an empty date) is false, so that "not"
    // of it is true; SQL alone would leave both unknown.
    static QString definite(const Operand& operand, const QString& condition)
    {
        // COALESCE turns an unknown result into 0, so the condition is plainly false rather than
        // NULL.
        return operand.mayBeNull ? QStringLiteral("COALESCE(%1, 0) <> 0").arg(condition) : condition;
    }

    // column: the field's SQL, its own values bound already. No values: no row is in the list.
    QString inList(const Operand& field, const QString& column, const QVariantList& values, bool negate)
    {
        // With no values nothing is bound, and the condition becomes a constant.
        if (values.isEmpty())
            return negate ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
        for (const QVariant& v : values)
            m_values << bindable(field, v);
        // Three values give "column IN (?, ?, ?)", or "column NOT IN (?, ?, ?)" when negated.
        return definite(field, QStringLiteral("%1 %2IN (%3)")
                                   .arg(column, negate ? QStringLiteral("NOT ") : QString(),
                                        QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    }

    // column: the field's SQL, its own values bound already.
    QString between(const Operand& field, const QString& column, const QVariant& from, const QVariant& to, bool negate)
    {
        // from is bound before to, matching the order of the two marks after BETWEEN.
        m_values << bindable(field, from) << bindable(field, to);
        return definite(
            field, QStringLiteral("%1 %2BETWEEN ? AND ?").arg(column, negate ? QStringLiteral("NOT ") : QString()));
    }

    // The SQL of one side of a comparison; a value is bound in the form its field stores.
    QString side(const Operand& operand, const Operand* field, bool bare = false)
    {
        // In the bare case the field's own values are still bound, and only the COALESCE wrapping
        // is left out.
        if (operand.kind == Operand::FieldRef) {
            if (bare) {
                m_values << operand.values;
                return operand.sql;
            }
            return columnSql(operand);
        }
        // A value facing a field is converted to that field's form; with no field on either side
        // it gets the generic conversion.
        m_values << (field ? bindable(*field, operand.value) : plain(operand.value));
        return QStringLiteral("?");
    }

    // NULL and empty text are alike, and a NULL flag is false. The values the field's SQL holds are bound here, so
    // call it where its SQL stands in the condition.
    QString columnSql(const Operand& field)
    {
        m_values << field.values;
        switch (field.type) {
        case Schema::FieldType::Text:
        case Schema::FieldType::Memo:
            return QStringLiteral("COALESCE(%1, '')").arg(field.sql);
        case Schema::FieldType::Boolean:
            return QStringLiteral("COALESCE(%1, 0)").arg(field.sql);
        // Number and date columns stand as they are, so a NULL in them compares as unknown.
        default:
            return field.sql;
        }
    }

    // Dates bind as ISO text ("yyyy-MM-dd") and booleans as 1 or 0; any other value passes through
    // unchanged.
    static QVariant plain(const QVariant& value)
    {
        // A null text would bind as NULL, which equals nothing; "" is what the keeper wrote.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            return QStringLiteral("");
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1 : 0;
        return value;
    }

    static QVariant bindable(const Operand& field, const QVariant& value)
    {
        // For a flag field, text is true only as "true" in any case or as "1", so "yes" binds 0.
        if (field.type == Schema::FieldType::Boolean) {
            if (value.typeId() == QMetaType::QString) {
                const QString s = value.toString().trimmed();
                return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1") ? 1 : 0;
            }
            return value.toBool() ? 1 : 0;
        }
        // A date-time compared with a date field keeps only its date part, as ISO text.
        if (field.type == Schema::FieldType::Date && value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date().toString(Qt::ISODate);
        return plain(value);
    }

    // --- operands ---

    bool operand(Operand* out)
    {
        // Field and parameter tokens are consumed inside their helpers; the other tokens are
        // consumed here.
        const Token t = peek();
        switch (t.kind) {
        case Token::Field:
            return fieldOperand(t, out);
        case Token::Param:
            return paramOperand(t, out);
        case Token::Text:
            advance();
            out->kind = Operand::Value;
            out->value = t.text;
            return true;
        case Token::Number: {
            advance();
            out->kind = Operand::Value;
            bool ok = false;
            // A number with a dot becomes a double and any other a 64-bit integer; digits too many
            // for that integer fall back to a double.
            if (t.text.contains(QLatin1Char('.')))
                out->value = t.text.toDouble(&ok);
            else
                out->value = t.text.toLongLong(&ok);
            if (!ok)
                out->value = t.text.toDouble();
            return true;
        }
        case Token::Word:
            if (atWord("true") || atWord("false")) {
                advance();
                out->kind = Operand::Value;
                // The value is a real bool, which plain and bindable later turn into 1 or 0.
                out->value = t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                out->isBoolLiteral = true;
                return true;
            }
            if (atWord("date"))
                return dateOperand(out);
            if (atWord("dayssince"))
                return daysSinceOperand(out);
            return fail(QStringLiteral("a field, a parameter or a value"));
        default:
            return fail(QStringLiteral("a field, a parameter or a value"));
        }
    }

    bool fieldOperand(const Token& t, Operand* out)
    {
        // The split is at the last dot, so "{a.b.c}" looks for the table "a.b" and the field "c";
        // "{.x}" and "{x.}" are refused.
        const qsizetype dot = t.text.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0 || dot == t.text.size() - 1) {
            m_error = QStringLiteral("The selection formula names {%1}, which is not a field of the form "
                                     "{Table.Field}.")
                          .arg(t.text);
            return false;
        }
        const Schema::Table* table = ReportTables::table(t.text.left(dot).trimmed());
        if (!table) {
            m_error = QStringLiteral("The selection formula names the table \"%1\", which does not exist.")
                          .arg(t.text.left(dot).trimmed());
            return false;
        }
        const Schema::Field* field = table->field(t.text.mid(dot + 1).trimmed());
        if (!field) {
            m_error = QStringLiteral("The selection formula names the field \"%1\" of the table %2, which does not "
                                     "exist.")
                          .arg(t.text.mid(dot + 1).trimmed(), table->name);
            return false;
        }
        advance();
        // Each table is recorded once, in the order it is first named.
        if (!m_tables.contains(table->name))
            m_tables << table->name;
        out->kind = Operand::FieldRef;
        out->type = field->type;
        // The SQL uses the table and field names as the schema holds them, each double-quoted.
        out->sql = QStringLiteral("\"%1\".\"%2\"").arg(table->name, field->name);
        return true;
    }

    bool paramOperand(const Token& t, Operand* out)
    {
        advance();
        bool known = false;
        // Names are compared without regard to case, and the first spelling seen is the one
        // listed.
        for (const QString& name : std::as_const(m_parameterNames))
            known = known || name.compare(t.text, Qt::CaseInsensitive) == 0;
        if (!known)
            m_parameterNames << t.text;
        if (!m_params) {
            // Only listing the parameters: any value will do.
            out->kind = Operand::Value;
            return true;
        }
        // A linear search is used so that a key differing only in case still matches, which a QMap
        // lookup would not do.
        for (auto it = m_params->cbegin(); it != m_params->cend(); ++it) {
            if (it.key().compare(t.text, Qt::CaseInsensitive) != 0)
                continue;
            if (it->isRange) {
                out->kind = Operand::Range;
                out->from = it->from;
                out->to = it->to;
            } else if (it->isList) {
                out->kind = Operand::List;
                out->list = it->values;
            } else {
                out->kind = Operand::Value;
                out->value = it->value;
            }
            return true;
        }
        m_error = QStringLiteral("No value was given for the parameter {?%1}.").arg(t.text);
        return false;
    }

    // DaysSince({Table.Field}): the whole days from the date the field holds to the report's print date.
    bool daysSinceOperand(Operand* out)
    {
        advance();
        if (!atSymbol("("))
            return fail(QStringLiteral("'(' after DaysSince"));
        advance();
        if (!at(Token::Field))
            return fail(QStringLiteral("a field in DaysSince"));
        Operand field;
        if (!fieldOperand(peek(), &field))
            return false;
        // Text and memo fields are accepted too, on the expectation that they hold a date.
        if (field.type != Schema::FieldType::Date && field.type != Schema::FieldType::Text &&
            field.type != Schema::FieldType::Memo) {
            m_error = QStringLiteral("DaysSince reads a date or a text field holding a date, not %1.")
                          .arg(m_tokens.at(m_pos - 1).text);
            return false;
        }
        if (!atSymbol(")"))
            return fail(QStringLiteral("')'"));
        advance();
        // The print date is required only when compiling; listing parameters goes on without it.
        if (m_params && !m_printDate.isValid()) {
            m_error = QStringLiteral("DaysSince can only be used in a report, which has a print date.");
            return false;
        }
        out->kind = Operand::FieldRef;
        out->type = Schema::FieldType::Integer;
        out->sql = Database::daysSinceSql(field.sql);
        // The print date is bound inside the field's own SQL, so columnSql or side binds it
        // wherever that SQL is placed.
        out->values = {m_printDate.toString(Qt::ISODate)};
        out->mayBeNull = true;
        return true;
    }

    // Date(yyyy, mm, dd)
    bool dateOperand(Operand* out)
    {
        advance();
        if (!atSymbol("("))
            return fail(QStringLiteral("'(' after Date"));
        advance();
        int parts[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            // Each part must be a number token without a dot; a negative number is allowed through
            // to the date check.
            if (!at(Token::Number) || peek().text.contains(QLatin1Char('.')))
                return fail(QStringLiteral("a whole number"));
            bool ok = false;
            parts[i] = peek().text.toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("a whole number"));
            advance();
            if (i < 2) {
                if (!atSymbol(","))
                    return fail(QStringLiteral("','"));
                advance();
            }
        }
        if (!atSymbol(")"))
            return fail(QStringLiteral("')'"));
        const QDate date(parts[0], parts[1], parts[2]);
        // A month of 13 or a day past the end of its month makes an invalid QDate and is refused
        // here.
        if (!date.isValid()) {
            m_error = QStringLiteral("The selection formula holds Date(%1, %2, %3), which is not a date.")
                          .arg(parts[0])
                          .arg(parts[1])
                          .arg(parts[2]);
            return false;
        }
        advance();
        out->kind = Operand::Value;
        out->value = date;
        return true;
    }

    const QString m_text;
    const QMap<QString, ParameterValue>* m_params;
    const QDate m_printDate;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    QString m_error;
    QVariantList m_values;
    QStringList m_tables;
    QStringList m_parameterNames;
};

} // namespace

namespace SelectionFormula {

QStringList parameters(const QString& formula, QString* error)
{
    QStringList names;
    QString reason;
    // With no parameter values and no print date, parameters and DaysSince are accepted without
    // values, and only the names are collected.
    Parser parser(formula, nullptr, QDate());
    if (!parser.parse(nullptr, &names, &reason)) {
        if (error)
            *error = reason;
        // On any error the list is empty, and the reason is passed back only when error is given.
        return {};
    }
    return names;
}

std::optional<CompiledFormula> compile(const QString& formula, const QMap<QString, ParameterValue>& params,
                                       QString* error)
{
    // With no print date, a formula that uses DaysSince fails to compile.
    return compile(formula, params, QDate(), error);
}

std::optional<CompiledFormula> compile(const QString& formula, const QMap<QString, ParameterValue>& params,
                                       const QDate& printDate, QString* error)
{
    CompiledFormula compiled;
    QString reason;
    Parser parser(formula, &params, printDate);
    if (!parser.parse(&compiled, nullptr, &reason)) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    return compiled;
}

} // namespace SelectionFormula

namespace FormulaText {

QString literal(const QString& value)
{
    QString escaped = value;
    // Each double quote is doubled: a"b becomes "a""b", which the tokenizer reads back as a"b.
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString field(const QString& table, const QString& name)
{
    // The names are inserted as given, with no quoting.
    return QStringLiteral("{%1.%2}").arg(table, name);
}

QString equals(const QString& table, const QString& name, const QString& value)
{
    return QStringLiteral("%1 = %2").arg(field(table, name), literal(value));
}

QString in(const QString& table, const QString& name, const QStringList& values)
{
    QStringList literals;
    for (const QString& v : values)
        literals << literal(v);
    // Each value is quoted with literal, so the list reads back as plain text values.
    return QStringLiteral("%1 in [%2]").arg(field(table, name), literals.join(QStringLiteral(", ")));
}

QString allOf(const QStringList& conditions)
{
    QStringList parts;
    for (const QString& c : conditions) {
        // Blank conditions are dropped before joining.
        if (!c.trimmed().isEmpty())
            parts << c;
    }
    // No parts gives an empty string, and one part is returned without parentheses.
    if (parts.size() <= 1)
        return parts.value(0);
    for (QString& p : parts)
        p = QStringLiteral("(%1)").arg(p);
    return parts.join(QStringLiteral(" and "));
}

} // namespace FormulaText
