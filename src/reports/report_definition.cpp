/*
 * Parses a JSON report definition into a ReportDefinition and checks it, stopping at the first
 * fault and reporting it with a dotted path such as bands.detail.items[2].x.
 * ReportDefinition::read hands the text to a fresh Reader. The Reader checks the top-level keys,
 * then reads units, page, data, groups and bands in that order, because each part relies on
 * earlier ones: lengths need the unit, fields and formulas need the tables, parameters, computed
 * fields and totals declared under data, and band sizes need the page's content or label size.
 * Lengths are stored in points, and every formula is compiled with SelectionFormula while the file
 * is read.
 */
#include "report_definition.h"

#include "report_locator.h"
#include "report_tables.h"
#include "schema.h"
#include "selection_formula.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>

// Computed fields are always Float. Any other field takes its schema type, and an unknown table or
// field counts as Text, so number checks on it fail instead of reading a null table.
Schema::FieldType ReportDefinition::fieldType(const ReportField& field)
{
    if (field.table == computedTable())
        return Schema::FieldType::Float;
    const Schema::Table* t = ReportTables::table(field.table);
    const Schema::Field* f = t ? t->field(field.field) : nullptr;
    return f ? f->type : Schema::FieldType::Text;
}

// The printable area is the oriented page size less the margins; a Letter portrait page of 612 x
// 792 points with 36-point margins gives 540 x 720. The result can be zero or negative, which
// readPage refuses.
QSizeF ReportPage::contentSize() const
{
    const QSizeF s = orientedSize();
    return {s.width() - left - right, s.height() - top - bottom};
}

namespace {

// Lengths are compared with this much play, so that 0.1 + 0.2 inches fit where 0.3 do.
constexpr double kPlay = 1e-6;

// Builds fault paths: "page" and "size" give "page.size", while an empty path gives the key alone,
// as top-level keys need.
QString at(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

// Index form of a path: "groups" and 2 give "groups[2]".
QString at(const QString& path, qsizetype index)
{
    return QStringLiteral("%1[%2]").arg(path).arg(index);
}

/** Reads one definition; the first fault found is kept with its place. */
class Reader
{
public:
    std::optional<ReportDefinition> read(const QByteArray& text, QString* error);

private:
    // Keeps only the first message, so when checks are chained the fault reported is the one found
    // first. It always returns false, which lets callers write return fail(...).
    bool fail(const QString& path, const QString& what)
    {
        if (m_error.isEmpty())
            m_error = path.isEmpty() ? what : path + QStringLiteral(": ") + what;
        return false;
    }

    bool keys(const QJsonObject& o, const QString& path, const QStringList& allowed, const QStringList& required);
    bool object(const QJsonValue& v, const QString& path, QJsonObject* out);
    bool array(const QJsonValue& v, const QString& path, QJsonArray* out);
    bool string(const QJsonObject& o, const QString& path, const QString& key, QString* out);
    bool boolean(const QJsonObject& o, const QString& path, const QString& key, bool* out);
    bool number(const QJsonObject& o, const QString& path, const QString& key, double* out);
    // positive asks for more than 0 instead of 0 or more.
    bool length(const QJsonObject& o, const QString& path, const QString& key, double* out, bool positive);
    bool color(const QJsonObject& o, const QString& path, const QString& key, QString* out);
    bool choice(const QJsonObject& o, const QString& path, const QString& key, const QStringList& choices, int* out);
    QString len(double points) const;

    bool field(const QString& path, const QString& text, ReportField* out, bool ofData);
    bool fieldKey(const QJsonObject& o, const QString& path, const QString& key, ReportField* out, bool ofData);
    bool formula(const QString& path, const QString& text);
    bool placeholders(const QString& path, const QString& text, QList<TextPart>* out);

    bool readPage(const QJsonObject& o);
    bool readData(const QJsonObject& o);
    bool readInlineRows(const QJsonValue& v, const QString& path);
    bool readComputed(const QJsonObject& c, const QString& path);
    bool readTotal(const QJsonObject& t, const QString& path);
    bool readBand(const QJsonValue& v, const QString& path, ReportBand* band, QSizeF room);
    bool readItem(const QJsonValue& v, const QString& path, ReportItem* item, QSizeF room);
    bool readFont(const QJsonObject& o, const QString& path, ReportFont* font);

    // Filled as reading goes on; returned only when every check has passed.
    ReportDefinition m_def;
    double m_unit = 72; // points per unit of the file
    // Unit name, "in" or "mm", used by len() in messages.
    QString m_unitName;
    QStringList m_tables; // the report's tables: data.table and its joins
    // The first fault found; empty while all is well.
    QString m_error;
};

// m_def and m_tables only grow, which is why ReportDefinition::read uses a new Reader for each
// text.
std::optional<ReportDefinition> Reader::read(const QByteArray& text, QString* error)
{
    // Copies the first fault out to error, when one is given, and returns no definition; every
    // failed step ends here.
    auto refuse = [&]() -> std::optional<ReportDefinition> {
        if (error)
            *error = m_error;
        return std::nullopt;
    };
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError) {
        fail(QString(), QStringLiteral("not valid JSON at offset %1: %2").arg(parse.offset).arg(parse.errorString()));
        return refuse();
    }
    if (!doc.isObject()) {
        fail(QString(), QStringLiteral("a report definition is a JSON object { ... }"));
        return refuse();
    }
    const QJsonObject top = doc.object();
    if (!keys(top, QString(), {"format", "title", "units", "page", "data", "groups", "bands"},
              {"format", "title", "units", "page", "data", "bands"}))
        return refuse();

    // format is among the required keys, so number() always finds it. Any value other than exactly
    // 1, such as 1.5 or 2, is refused.
    double format = 0;
    if (!number(top, QString(), QStringLiteral("format"), &format))
        return refuse();
    if (format != 1) {
        fail(QStringLiteral("format"),
             QStringLiteral("this program reads format 1, not %1").arg(top.value(QStringLiteral("format")).toDouble()));
        return refuse();
    }
    if (!string(top, QString(), QStringLiteral("title"), &m_def.title))
        return refuse();
    // A title of only blanks counts as empty.
    if (m_def.title.trimmed().isEmpty()) {
        fail(QStringLiteral("title"), QStringLiteral("the title is empty"));
        return refuse();
    }
    int units = 0;
    if (!choice(top, QString(), QStringLiteral("units"), {"in", "mm"}, &units))
        return refuse();
    // "in" gives 72 points per unit and "mm" gives 72 / 25.4, about 2.835, so 10 mm is stored as
    // about 28.35 points. units is required, so the initial 0 is never what decides.
    m_unit = units == 0 ? 72.0 : 72.0 / 25.4;
    m_unitName = units == 0 ? QStringLiteral("in") : QStringLiteral("mm");

    QJsonObject page, data, bands;
    // The page comes before the data and the data before the bands. readPage sets the content
    // size, and readData fills m_tables, parameters, computed fields and totals, which the fields
    // and formulas of groups and bands look up.
    if (!object(top.value(QStringLiteral("page")), QStringLiteral("page"), &page) || !readPage(page))
        return refuse();
    if (!object(top.value(QStringLiteral("data")), QStringLiteral("data"), &data) || !readData(data))
        return refuse();

    const QSizeF content = m_def.page.contentSize();
    // In a label grid the detail band is measured against one label; without a grid, against the
    // whole content.
    const QSizeF label = m_def.page.labels ? m_def.page.labels->size : content;

    // Groups are optional. Each needs a field of the report's tables, and its header and footer
    // are measured against the content, never against a label.
    if (top.contains(QStringLiteral("groups"))) {
        QJsonArray groups;
        if (!array(top.value(QStringLiteral("groups")), QStringLiteral("groups"), &groups))
            return refuse();
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QString path = at(QStringLiteral("groups"), i);
            QJsonObject g;
            ReportGroup group;
            if (!object(groups.at(i), path, &g) ||
                !keys(g, path, {"field", "header", "footer", "newPage", "repeatHeader"}, {"field"}) ||
                !fieldKey(g, path, QStringLiteral("field"), &group.field, true) ||
                !boolean(g, path, QStringLiteral("newPage"), &group.newPage) ||
                !boolean(g, path, QStringLiteral("repeatHeader"), &group.repeatHeader))
                return refuse();
            if (g.contains(QStringLiteral("header")) &&
                !readBand(g.value(QStringLiteral("header")), at(path, QStringLiteral("header")), &group.header,
                          content))
                return refuse();
            if (g.contains(QStringLiteral("footer")) &&
                !readBand(g.value(QStringLiteral("footer")), at(path, QStringLiteral("footer")), &group.footer,
                          content))
                return refuse();
            m_def.groups << group;
        }
    }

    // detail is the only required band.
    if (!object(top.value(QStringLiteral("bands")), QStringLiteral("bands"), &bands) ||
        !keys(bands, QStringLiteral("bands"), {"reportHeader", "pageHeader", "detail", "reportFooter", "pageFooter"},
              {"detail"}))
        return refuse();
    // One table drives the five bands, so each is read the same way against its own room. A band
    // that is not given is left as it was.
    const struct
    {
        const char* key;
        ReportBand* band;
        QSizeF room;
    } named[] = {
        {"reportHeader", &m_def.reportHeader, content},
        {"pageHeader", &m_def.pageHeader, content},
        {"detail", &m_def.detail, label},
        {"reportFooter", &m_def.reportFooter, content},
        {"pageFooter", &m_def.pageFooter, content},
    };
    for (const auto& n : named) {
        const QString key = QString::fromLatin1(n.key);
        if (bands.contains(key) && !readBand(bands.value(key), at(QStringLiteral("bands"), key), n.band, n.room))
            return refuse();
    }
    // Headers and footers of the page share it with at least one detail row.
    const double fixed = m_def.pageHeader.height + m_def.pageFooter.height;
    // Group headers and footers are not counted here. With 720 points of content height, a
    // 72-point page header, a 36-point page footer and a 20-point detail need 128 and fit.
    if (fixed + m_def.detail.height > content.height() + kPlay) {
        fail(QStringLiteral("bands"),
             QStringLiteral("the page header, the page footer and one detail band need %1, but the page has %2 "
                            "inside its margins")
                 .arg(len(fixed + m_def.detail.height), len(content.height())));
        return refuse();
    }
    // On success, error is cleared of any earlier message.
    if (error)
        error->clear();
    return m_def;
}

// Unknown keys are checked before required ones, so a misspelt key is reported as unknown rather
// than the intended key as missing. QJsonObject iterates in sorted key order, so with several
// unknown keys the first in that order is named.
bool Reader::keys(const QJsonObject& o, const QString& path, const QStringList& allowed, const QStringList& required)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!allowed.contains(it.key()))
            return fail(at(path, it.key()),
                        QStringLiteral("unknown key (known here: %1)").arg(allowed.join(QStringLiteral(", "))));
    }
    for (const QString& key : required) {
        if (!o.contains(key))
            return fail(at(path, key), QStringLiteral("missing"));
    }
    return true;
}

// A value of any other JSON type is a fault at path.
bool Reader::object(const QJsonValue& v, const QString& path, QJsonObject* out)
{
    if (!v.isObject())
        return fail(path, QStringLiteral("must be an object { ... }"));
    *out = v.toObject();
    return true;
}

// A value of any other JSON type is a fault at path.
bool Reader::array(const QJsonValue& v, const QString& path, QJsonArray* out)
{
    if (!v.isArray())
        return fail(path, QStringLiteral("must be a list [ ... ]"));
    *out = v.toArray();
    return true;
}

// An absent key is no fault and leaves *out as it was, so callers set defaults beforehand; whether
// a key must be there is for keys() to say. boolean, number, length, color, choice and fieldKey
// follow the same rule.
bool Reader::string(const QJsonObject& o, const QString& path, const QString& key, QString* out)
{
    if (!o.contains(key))
        return true;
    const QJsonValue v = o.value(key);
    if (!v.isString())
        return fail(at(path, key), QStringLiteral("must be a text in double quotes"));
    *out = v.toString();
    return true;
}

bool Reader::boolean(const QJsonObject& o, const QString& path, const QString& key, bool* out)
{
    if (!o.contains(key))
        return true;
    const QJsonValue v = o.value(key);
    if (!v.isBool())
        return fail(at(path, key), QStringLiteral("must be true or false"));
    *out = v.toBool();
    return true;
}

// Refuses texts, booleans and the like, and also any value that is not finite.
bool Reader::number(const QJsonObject& o, const QString& path, const QString& key, double* out)
{
    if (!o.contains(key))
        return true;
    const QJsonValue v = o.value(key);
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return fail(at(path, key), QStringLiteral("must be a number"));
    *out = v.toDouble();
    return true;
}

// Converts to points and stores the result. With positive set, 0 is refused (sizes, band heights);
// without it, 0 is allowed (margins, positions, gaps). In inches, 2.5 becomes 180 points.
bool Reader::length(const QJsonObject& o, const QString& path, const QString& key, double* out, bool positive)
{
    if (!o.contains(key))
        return true;
    double value = 0;
    if (!number(o, path, key, &value))
        return false;
    if (positive ? value <= 0 : value < 0)
        return fail(at(path, key), positive ? QStringLiteral("must be more than 0")
                                            : QStringLiteral("must not be "
                                                             "negative"));
    // Larger than any sheet a printer takes; it also keeps sums of lengths finite.
    if (value * m_unit > 14400)
        return fail(at(path, key), QStringLiteral("%1 is larger than any page").arg(len(value * m_unit)));
    *out = value * m_unit;
    return true;
}

// Accepts only # followed by six hex digits, such as "#FF8800", and stores it in lower case as
// "#ff8800", so equal colours are equal as text.
bool Reader::color(const QJsonObject& o, const QString& path, const QString& key, QString* out)
{
    QString text;
    if (!o.contains(key))
        return true;
    if (!string(o, path, key, &text))
        return false;
    static const QRegularExpression rgb(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!rgb.match(text).hasMatch())
        return fail(at(path, key), QStringLiteral("\"%1\" is not a colour of the form #rrggbb").arg(text));
    *out = text.toLower();
    return true;
}

// Stores the index of the matching text, which callers cast to an enum, so each choices list is in
// the order of its enum. The match is case-sensitive: "Landscape" is refused.
bool Reader::choice(const QJsonObject& o, const QString& path, const QString& key, const QStringList& choices, int* out)
{
    QString text;
    if (!o.contains(key))
        return true;
    if (!string(o, path, key, &text))
        return false;
    const auto index = choices.indexOf(text);
    if (index < 0)
        return fail(at(path, key), QStringLiteral("\"%1\" is not one of %2")
                                       .arg(text, QStringLiteral("\"") + choices.join(QStringLiteral("\", \"")) +
                                                      QStringLiteral("\"")));
    *out = static_cast<int>(index);
    return true;
}

// Converts points back to file units for messages, with up to 6 significant digits; in inches, 180
// points reads "2.5 in".
QString Reader::len(double points) const
{
    return QStringLiteral("%1 %2").arg(QString::number(points / m_unit, 'g', 6), m_unitName);
}

// Resolves "Table.Field" against the inline rows, then the computed table, then the schema, in
// that order. Both halves are trimmed and compared without regard to case, and the stored field
// takes the declared spelling. ofData requires a schema table to be one of the report's tables;
// inline rows and computed fields return before that check. "A.B.C" has three parts and is
// refused.
bool Reader::field(const QString& path, const QString& text, ReportField* out, bool ofData)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 2 || parts.at(0).trimmed().isEmpty() || parts.at(1).trimmed().isEmpty())
        return fail(path, QStringLiteral("\"%1\" is not a field of the form Table.Field").arg(text));
    if (m_def.inlineRows && !parts.at(0).trimmed().compare(m_def.inlineRows->name, Qt::CaseInsensitive)) {
        const QStringList& columns = m_def.inlineRows->columns;
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const QString& c) {
            return !c.compare(parts.at(1).trimmed(), Qt::CaseInsensitive);
        });
        if (column == columns.end())
            return fail(
                path,
                QStringLiteral("the rows %1 have no column \"%2\"").arg(m_def.inlineRows->name, parts.at(1).trimmed()));
        *out = {m_def.inlineRows->name, *column};
        return true;
    }
    // A computed field resolves only if it was declared earlier, since m_def.computed grows as
    // data.computed is read.
    if (!parts.at(0).trimmed().compare(ReportDefinition::computedTable(), Qt::CaseInsensitive)) {
        const auto computed =
            std::find_if(m_def.computed.begin(), m_def.computed.end(), [&](const ReportComputed& c) {
                return !c.name.compare(parts.at(1).trimmed(), Qt::CaseInsensitive);
            });
        if (computed == m_def.computed.end())
            return fail(path, QStringLiteral("%1 is not declared in data.computed").arg(text));
        *out = {ReportDefinition::computedTable(), computed->name};
        return true;
    }
    const Schema::Table* table = ReportTables::table(parts.at(0).trimmed());
    if (!table)
        return fail(path, QStringLiteral("the table \"%1\" does not exist").arg(parts.at(0).trimmed()));
    const Schema::Field* f = table->field(parts.at(1).trimmed());
    if (!f)
        return fail(path, QStringLiteral("the table %1 has no field \"%2\"").arg(table->name, parts.at(1).trimmed()));
    // Callers pass ofData false for a join's "to" and a subreport link's "to", so a field outside
    // m_tables can be named there.
    if (ofData && !m_tables.contains(table->name))
        return fail(path, QStringLiteral("the table %1 is not one of the report's tables (data.table and "
                                         "data.joins)")
                              .arg(table->name));
    *out = {table->name, f->name};
    return true;
}

// The path passed to field() names the key, so a bad field is reported as, for example,
// groups[0].field.
bool Reader::fieldKey(const QJsonObject& o, const QString& path, const QString& key, ReportField* out, bool ofData)
{
    QString text;
    if (!o.contains(key))
        return true;
    return string(o, path, key, &text) && field(at(path, key), text, out, ofData);
}

// Checks a formula in four steps: its parameters parse, each is declared in data.parameters, it
// compiles with values of the declared types, and every table it reads is one of the report's
// tables. Parameters are therefore declared before any formula that uses them, which readData's
// order ensures.
bool Reader::formula(const QString& path, const QString& text)
{
    QString error;
    const QStringList used = SelectionFormula::parameters(text, &error);
    if (!error.isEmpty())
        return fail(path, error);
    // Every parameter gets a stand-in value of its type, so that the formula compiles as it will when it runs.
    QMap<QString, ParameterValue> values;
    for (const QString& name : used) {
        const auto declared =
            std::find_if(m_def.parameters.begin(), m_def.parameters.end(),
                         [&](const ReportParameter& p) { return !p.name.compare(name, Qt::CaseInsensitive); });
        if (declared == m_def.parameters.end())
            return fail(path, QStringLiteral("the parameter {?%1} is not declared in data.parameters").arg(name));
        // A parameter declared multiple gets a two-value list whatever its type.
        if (declared->multiple) {
            values[name] = ParameterValue::list({QStringLiteral("x"), QStringLiteral("y")});
            continue;
        }
        switch (declared->type) {
        case ReportParameter::Type::Text:
            values[name] = ParameterValue::single(QStringLiteral("x"));
            break;
        case ReportParameter::Type::Number:
            values[name] = ParameterValue::single(1);
            break;
        case ReportParameter::Type::Date:
            values[name] = ParameterValue::single(QDate(2000, 1, 1));
            break;
        case ReportParameter::Type::DateRange:
            values[name] = ParameterValue::range(QDate(2000, 1, 1), QDate(2000, 1, 2));
            break;
        }
    }
    // A stand-in print date as well: DaysSince is checked the same way.
    const auto compiled = SelectionFormula::compile(text, values, QDate(2000, 1, 1), &error);
    if (!compiled)
        return fail(path, error);
    // Only tables of data.table and data.joins may appear in a formula.
    for (const QString& table : compiled->tables) {
        if (!m_tables.contains(table))
            return fail(path, QStringLiteral("the table %1 is not one of the report's tables (data.table and "
                                             "data.joins)")
                                  .arg(table));
    }
    return true;
}

// Splits a text into literal runs and placeholders in braces; {{ and }} give literal braces and a
// lone } is a fault. After the name, an optional :format gives date, datetime, yesno, days or a
// number pattern. Names are matched without regard to case, in this order: {[} and {]},
// report.title, report.printdate, page.number, page.count, setup., total., parameter., and
// otherwise a Table.Field of the report. "Id: {Master.Id}" gives the literal "Id: " and one Field
// part.
bool Reader::placeholders(const QString& path, const QString& text, QList<TextPart>* out)
{
    // Matches 0, 0.0, 0.00 and so on, alone or after #,## as in #,##0.00; nothing else.
    static const QRegularExpression numberPattern(QStringLiteral("^(#,##)?0(\\.0+)?$"));
    QString literal;
    // Emits the gathered literal as one part, never an empty one, before each placeholder and at
    // the end.
    auto flush = [&]() {
        if (!literal.isEmpty())
            out->append({TextPart::Kind::Literal, literal, {}, {}, {}});
        literal.clear();
    };
    bool inSection = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // True when the next character is the same brace; only used for { and }.
        const bool doubled = i + 1 < text.size() && text.at(i + 1) == c;
        if (c == QLatin1Char('}')) {
            if (!doubled)
                return fail(path, QStringLiteral("a lone } at character %1 (write }} for a brace)").arg(i + 1));
            literal += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        if (doubled) {
            literal += c;
            ++i;
            continue;
        }
        // A placeholder ends at the first } after it, so a name cannot contain }, and a { inside
        // it is taken as part of the name.
        const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
        if (close < 0)
            return fail(path, QStringLiteral("the { at character %1 is not closed (write {{ for a brace)").arg(i + 1));
        const QString inside = text.mid(i + 1, close - i - 1);
        const qsizetype colon = inside.indexOf(QLatin1Char(':'));
        const QString name = (colon < 0 ? inside : inside.left(colon)).trimmed();
        TextPart part;
        part.format = colon < 0 ? QString() : inside.mid(colon + 1).trimmed();
        // The format is checked here for every kind of placeholder; totals narrow it further
        // below.
        if (colon >= 0 && part.format != QStringLiteral("date") && part.format != QStringLiteral("datetime") &&
            part.format != QStringLiteral("yesno") && part.format != QStringLiteral("days") &&
            !numberPattern.match(part.format).hasMatch())
            return fail(path, QStringLiteral("{%1} has the unknown format \"%2\" (date, datetime, yesno, days or a "
                                             "number pattern such as 0.00)")
                                  .arg(inside, part.format));
        const QString lower = name.toLower();
        // inSection is one flag, so a {[} inside another {[} and a {]} with no {[} both fail.
        // Section markers take no format.
        if (lower == QStringLiteral("[") || lower == QStringLiteral("]")) {
            // A caption with its values: printed only when one of the values in it is not empty.
            const bool start = lower == QStringLiteral("[");
            if (start == inSection || colon >= 0)
                return fail(path, start ? QStringLiteral("{[} at character %1 inside another {[}").arg(i + 1)
                                        : QStringLiteral("{]} at character %1 without its {[}").arg(i + 1));
            inSection = start;
            part.kind = start ? TextPart::Kind::SectionStart : TextPart::Kind::SectionEnd;
        } else if (lower == QStringLiteral("report.title"))
            part.kind = TextPart::Kind::ReportTitle;
        else if (lower == QStringLiteral("report.printdate"))
            part.kind = TextPart::Kind::PrintDate;
        else if (lower == QStringLiteral("page.number"))
            part.kind = TextPart::Kind::PageNumber;
        else if (lower == QStringLiteral("page.count"))
            part.kind = TextPart::Kind::PageCount;
        else if (lower.startsWith(QStringLiteral("setup."))) {
            // The keeper's company details: the one setup row, whatever the report's tables are.
            const Schema::Table* setup = Schema::table(QStringLiteral("usersetup"));
            // mid(6) drops "setup.". The field is looked up in the usersetup table of the schema,
            // and picture and blob fields are refused.
            const Schema::Field* f = setup->field(name.mid(6).trimmed());
            if (!f || f->type == Schema::FieldType::Graphic || f->type == Schema::FieldType::Blob)
                return fail(path, QStringLiteral("{%1} is not a text field of the setup (usersetup)").arg(name));
            part.kind = TextPart::Kind::Setup;
            part.field = {setup->name, f->name};
        } else if (lower.startsWith(QStringLiteral("total."))) {
            // mid(6) drops "total."; the total must already be declared in data.totals, which
            // readData reads before any band.
            const QString wanted = name.mid(6).trimmed();
            const auto declared =
                std::find_if(m_def.totals.begin(), m_def.totals.end(),
                             [&](const ReportTotal& t) { return !t.name.compare(wanted, Qt::CaseInsensitive); });
            if (declared == m_def.totals.end())
                return fail(path, QStringLiteral("{%1} names a total not declared in data.totals").arg(name));
            // A total accepts either no format or a number pattern.
            if (part.format == QStringLiteral("date") || part.format == QStringLiteral("datetime") ||
                part.format == QStringLiteral("yesno") || part.format == QStringLiteral("days"))
                return fail(path, QStringLiteral("{%1}: a total takes a number pattern such as 0.00, not \"%2\"")
                                      .arg(inside, part.format));
            part.kind = TextPart::Kind::Total;
            part.parameter = declared->name;
        } else if (lower.startsWith(QStringLiteral("parameter."))) {
            // mid(10) drops "parameter."; the parameter must be declared in data.parameters.
            const QString wanted = name.mid(10);
            const auto declared =
                std::find_if(m_def.parameters.begin(), m_def.parameters.end(),
                             [&](const ReportParameter& p) { return !p.name.compare(wanted, Qt::CaseInsensitive); });
            if (declared == m_def.parameters.end())
                return fail(path, QStringLiteral("{%1} names a parameter not declared in data.parameters").arg(name));
            part.kind = TextPart::Kind::Parameter;
            part.parameter = declared->name;
        } else {
            // Anything else must be a field of the report's tables.
            part.kind = TextPart::Kind::Field;
            if (!field(path, name, &part.field, true))
                return false;
        }
        flush();
        out->append(part);
        // The loop's ++i then steps past the closing brace.
        i = close;
    }
    flush();
    // A text that ends inside a section is refused.
    if (inSection)
        return fail(path, QStringLiteral("a {[} is not closed with {]}"));
    return true;
}

// size is required: either a name from the table below or an object with width and height in file
// units. orientation is portrait unless given, and margins, when given, need all four sides.
bool Reader::readPage(const QJsonObject& o)
{
    const QString path = QStringLiteral("page");
    ReportPage& page = m_def.page;
    if (!keys(o, path, {"size", "orientation", "margins", "labels"}, {"size"}))
        return false;
    const QJsonValue size = o.value(QStringLiteral("size"));
    if (size.isObject()) {
        const QJsonObject s = size.toObject();
        const QString sp = at(path, QStringLiteral("size"));
        double w = 0, h = 0;
        if (!keys(s, sp, {"width", "height"}, {"width", "height"}) ||
            !length(s, sp, QStringLiteral("width"), &w, true) || !length(s, sp, QStringLiteral("height"), &h, true))
            return false;
        page.size = {w, h};
    } else {
        // Named sizes in points, portrait; the choice() index picks the row, so the names and
        // their sizes live in one table.
        static const struct
        {
            const char* name;
            double width, height; // points
        } sizes[] = {
            {"Letter", 612, 792},     {"Legal", 612, 1008}, {"A4", 595.276, 841.89},
            {"A5", 419.528, 595.276}, {"4x6", 288, 432},    {"5x7", 360, 504},
        };
        QStringList names;
        for (const auto& s : sizes)
            names << QString::fromLatin1(s.name);
        int index = 0;
        // A size that is neither an object nor a text gets a message listing both forms; a text
        // not in the list fails in choice() below.
        if (!size.isString())
            return fail(at(path, QStringLiteral("size")),
                        QStringLiteral("must be one of \"%1\" or {\"width\": ..., \"height\": ...}")
                            .arg(names.join(QStringLiteral("\", \""))));
        if (!choice(o, path, QStringLiteral("size"), names, &index))
            return false;
        page.size = {sizes[index].width, sizes[index].height};
    }
    int orientation = 0;
    if (!choice(o, path, QStringLiteral("orientation"), {"portrait", "landscape"}, &orientation))
        return false;
    page.landscape = orientation == 1;

    if (o.contains(QStringLiteral("margins"))) {
        const QString mp = at(path, QStringLiteral("margins"));
        QJsonObject m;
        if (!object(o.value(QStringLiteral("margins")), mp, &m) ||
            !keys(m, mp, {"left", "top", "right", "bottom"}, {"left", "top", "right", "bottom"}) ||
            !length(m, mp, QStringLiteral("left"), &page.left, false) ||
            !length(m, mp, QStringLiteral("top"), &page.top, false) ||
            !length(m, mp, QStringLiteral("right"), &page.right, false) ||
            !length(m, mp, QStringLiteral("bottom"), &page.bottom, false))
            return false;
    }
    // Margins that meet or cross are refused: 4 in left and 4.5 in right on an 8.5 in wide page
    // leave a width of 0.
    const QSizeF content = page.contentSize();
    if (content.width() <= 0 || content.height() <= 0)
        return fail(at(path, QStringLiteral("margins")), QStringLiteral("the margins leave no room on the page"));

    // A label grid: across and down are whole numbers, width and height are positive and gaps are
    // 0 or more. Gaps lie only between labels, not at the edges, and the grid must fit inside the
    // margins.
    if (o.contains(QStringLiteral("labels"))) {
        const QString lp = at(path, QStringLiteral("labels"));
        QJsonObject l;
        LabelGrid grid;
        double across = 0, down = 0, w = 0, h = 0;
        if (!object(o.value(QStringLiteral("labels")), lp, &l) ||
            !keys(l, lp, {"across", "down", "width", "height", "gapAcross", "gapDown"},
                  {"across", "down", "width", "height"}) ||
            !number(l, lp, QStringLiteral("across"), &across) || !number(l, lp, QStringLiteral("down"), &down))
            return false;
        // number() accepts any finite value, so whole numbers and the 1 to 1000 range are checked
        // here; 0 and 2.5 are both refused.
        for (const auto& [key, value] : {std::pair{QStringLiteral("across"), across}, {QStringLiteral("down"), down}}) {
            if (value < 1 || value > 1000 || value != std::floor(value))
                return fail(at(lp, key), QStringLiteral("must be a whole number of labels, 1 or more"));
        }
        if (!length(l, lp, QStringLiteral("width"), &w, true) || !length(l, lp, QStringLiteral("height"), &h, true) ||
            !length(l, lp, QStringLiteral("gapAcross"), &grid.gapAcross, false) ||
            !length(l, lp, QStringLiteral("gapDown"), &grid.gapDown, false))
            return false;
        grid.across = static_cast<int>(across);
        grid.down = static_cast<int>(down);
        grid.size = {w, h};
        // Three labels of 2.625 in with 0.125 in gaps need 3 × 2.625 + 2 × 0.125 = 8.125 in
        // across, which fits in 8.5 in of content.
        const double needAcross = grid.across * w + (grid.across - 1) * grid.gapAcross;
        const double needDown = grid.down * h + (grid.down - 1) * grid.gapDown;
        if (needAcross > content.width() + kPlay)
            return fail(lp, QStringLiteral("%1 labels across need %2, but the page has %3 inside its margins")
                                .arg(grid.across)
                                .arg(len(needAcross), len(content.width())));
        if (needDown > content.height() + kPlay)
            return fail(lp, QStringLiteral("%1 labels down need %2, but the page has %3 inside its margins")
                                .arg(grid.down)
                                .arg(len(needDown), len(content.height())));
        page.labels = grid;
    }
    return true;
}

// Exactly one of table and rows is given, and rows rule out joins, selection and sort. The parts
// are read in the order table or rows, joins, parameters, computed, totals, selection, sort,
// because each part looks up what the earlier ones declared.
bool Reader::readData(const QJsonObject& o)
{
    const QString path = QStringLiteral("data");
    if (!keys(o, path, {"table", "rows", "joins", "selection", "sort", "parameters", "computed", "totals"}, {}))
        return false;
    // Equal presence means both keys or neither, and either case fails with this one message.
    if (o.contains(QStringLiteral("table")) == o.contains(QStringLiteral("rows")))
        return fail(path, QStringLiteral("give either a table or rows written out (\"table\" or \"rows\"), one of "
                                         "the two"));
    if (o.contains(QStringLiteral("rows"))) {
        if (!readInlineRows(o.value(QStringLiteral("rows")), at(path, QStringLiteral("rows"))))
            return false;
        for (const char* key : {"joins", "selection", "sort"}) {
            if (o.contains(QLatin1String(key)))
                return fail(at(path, QLatin1String(key)),
                            QStringLiteral("not with rows written out: they print as written"));
        }
    } else {
        QString name;
        if (!string(o, path, QStringLiteral("table"), &name))
            return false;
        const Schema::Table* table = ReportTables::table(name);
        if (!table)
            return fail(at(path, QStringLiteral("table")), QStringLiteral("the table \"%1\" does not exist").arg(name));
        // A summary table may not be the main table; the message tells the keeper to join it
        // instead.
        if (ReportTables::isSummary(table->name))
            return fail(at(path, QStringLiteral("table")),
                        QStringLiteral("%1 is a summary of the program: join it to a table").arg(table->name));
        m_def.table = table->name;
        m_tables << table->name;
    }

    // Reads an optional list of objects under key, giving each a path such as data.joins[0], and
    // stops at the first item that fails. An absent key is no fault.
    auto list = [&](const QString& key, const std::function<bool(const QJsonObject&, const QString&)>& each) {
        if (!o.contains(key))
            return true;
        QJsonArray items;
        if (!array(o.value(key), at(path, key), &items))
            return false;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString ip = at(at(path, key), i);
            QJsonObject item;
            if (!object(items.at(i), ip, &item) || !each(item, ip))
                return false;
        }
        return true;
    };

    // Each join adds a new table: one already among the report's tables, data.table included, is
    // refused, so every table appears once. from must be a field of a table already present
    // (ofData true), and to must be a field of the joined table. kind is inner unless given.
    const bool joins = list(QStringLiteral("joins"), [&](const QJsonObject& j, const QString& jp) {
        ReportJoin join;
        QString joined;
        int kind = 0;
        if (!keys(j, jp, {"table", "from", "to", "kind"}, {"table", "from", "to"}) ||
            !string(j, jp, QStringLiteral("table"), &joined))
            return false;
        const Schema::Table* t = ReportTables::table(joined);
        if (!t)
            return fail(at(jp, QStringLiteral("table")), QStringLiteral("the table \"%1\" does not exist").arg(joined));
        if (m_tables.contains(t->name))
            return fail(at(jp, QStringLiteral("table")),
                        QStringLiteral("the table %1 is already one of the report's tables").arg(t->name));
        join.table = t->name;
        if (!fieldKey(j, jp, QStringLiteral("from"), &join.from, true) ||
            !fieldKey(j, jp, QStringLiteral("to"), &join.to, false) ||
            !choice(j, jp, QStringLiteral("kind"), {"inner", "left"}, &kind))
            return false;
        // to was read with ofData false, so it could be any schema table; this check ties it to
        // the joined table.
        if (join.to.table != t->name)
            return fail(at(jp, QStringLiteral("to")),
                        QStringLiteral("must be a field of the joined table %1").arg(t->name));
        join.kind = kind == 0 ? ReportJoin::Kind::Inner : ReportJoin::Kind::Left;
        m_tables << t->name;
        m_def.joins << join;
        return true;
    });
    if (!joins)
        return false;

    // type is text unless given. The choices list text, number, date, daterange in that order, so
    // type >= 2 means a date or a date range, neither of which takes several values. Names are
    // unique without regard to case, and an empty prompt takes the name.
    const bool parameters = list(QStringLiteral("parameters"), [&](const QJsonObject& p, const QString& pp) {
        ReportParameter param;
        int type = 0;
        if (!keys(p, pp, {"name", "prompt", "type", "multiple"}, {"name"}) ||
            !string(p, pp, QStringLiteral("name"), &param.name) ||
            !string(p, pp, QStringLiteral("prompt"), &param.prompt) ||
            !choice(p, pp, QStringLiteral("type"), {"text", "number", "date", "daterange"}, &type) ||
            !boolean(p, pp, QStringLiteral("multiple"), &param.multiple))
            return false;
        if (param.multiple && type >= 2)
            return fail(at(pp, QStringLiteral("multiple")),
                        QStringLiteral("only a text or number parameter takes several values"));
        static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
        if (!word.match(param.name).hasMatch())
            return fail(
                at(pp, QStringLiteral("name")),
                QStringLiteral("\"%1\" is not a parameter name (letters, digits, _ and blanks)").arg(param.name));
        for (const ReportParameter& other : std::as_const(m_def.parameters)) {
            if (!other.name.compare(param.name, Qt::CaseInsensitive))
                return fail(at(pp, QStringLiteral("name")),
                            QStringLiteral("the parameter %1 is declared twice").arg(param.name));
        }
        param.type = static_cast<ReportParameter::Type>(type);
        if (param.prompt.isEmpty())
            param.prompt = param.name;
        m_def.parameters << param;
        return true;
    });
    if (!parameters)
        return false;
    // Computed fields are read before totals, so a total's field may name one; field() resolves it
    // through the computed branch.
    if (!list(QStringLiteral("computed"), [&](const QJsonObject& c, const QString& cp) { return readComputed(c, cp); }) ||
        !list(QStringLiteral("totals"), [&](const QJsonObject& t, const QString& tp) { return readTotal(t, tp); }))
        return false;

    if (!string(o, path, QStringLiteral("selection"), &m_def.selection))
        return false;
    // A selection that is empty after trimming is not compiled and stays empty.
    m_def.selection = m_def.selection.trimmed();
    if (!m_def.selection.isEmpty() && !formula(at(path, QStringLiteral("selection")), m_def.selection))
        return false;

    // Sort comes last and is read in the order given; each field must belong to the report's
    // tables.
    return list(QStringLiteral("sort"), [&](const QJsonObject& s, const QString& sp) {
        ReportSort sort;
        if (!keys(s, sp, {"field", "descending"}, {"field"}) ||
            !fieldKey(s, sp, QStringLiteral("field"), &sort.field, true) ||
            !boolean(s, sp, QStringLiteral("descending"), &sort.descending))
            return false;
        m_def.sort << sort;
        return true;
    });
}

// Turns a small arithmetic expression into SQL stored in computed.sql. A scanner alternates
// between expecting an operand and an operator, and depth counts open parentheses. Names are
// letters, digits and _, unique without regard to case. "{A.B} * 2" gives (CAST(COALESCE("A"."B",
// 0) AS REAL) * 2.0).
bool Reader::readComputed(const QJsonObject& c, const QString& path)
{
    ReportComputed computed;
    if (!keys(c, path, {"name", "expression"}, {"name", "expression"}) ||
        !string(c, path, QStringLiteral("name"), &computed.name) ||
        !string(c, path, QStringLiteral("expression"), &computed.expression))
        return false;
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!word.match(computed.name).hasMatch())
        return fail(at(path, QStringLiteral("name")),
                    QStringLiteral("\"%1\" is not a name (letters, digits and _)").arg(computed.name));
    for (const ReportComputed& other : std::as_const(m_def.computed)) {
        if (!other.name.compare(computed.name, Qt::CaseInsensitive))
            return fail(at(path, QStringLiteral("name")),
                        QStringLiteral("%1 is computed twice").arg(computed.name));
    }

    // Number fields of the report's tables, numbers, + - * / and parentheses. An empty field counts as 0; a
    // division by 0 gives an empty value.
    const QString where = at(path, QStringLiteral("expression"));
    const QString& e = computed.expression;
    QString sql;
    int depth = 0;
    bool expectOperand = true;
    for (qsizetype i = 0; i < e.size();) {
        const QChar ch = e.at(i);
        if (ch.isSpace()) {
            ++i;
            continue;
        }
        if (expectOperand) {
            if (ch == QLatin1Char('(')) {
                sql += ch;
                ++depth;
                ++i;
                continue;
            }
            // A minus where an operand is expected is a sign, and expectOperand stays true, so "-
            // -2" is read as two signs: (-1.0) * (-1.0) * 2.0.
            if (ch == QLatin1Char('-')) {
                sql += QStringLiteral("(-1.0) * "); // never two minus signs in a row, which SQL reads as a comment
                ++i;
                continue;
            }
            if (ch == QLatin1Char('{')) {
                // The search starts at the {, so it finds the first } after it.
                const qsizetype close = e.indexOf(QLatin1Char('}'), i);
                if (close < 0)
                    return fail(where, QStringLiteral("the { at character %1 is not closed").arg(i + 1));
                ReportField f;
                if (!field(where, e.mid(i + 1, close - i - 1).trimmed(), &f, true))
                    return false;
                // A computed field cannot be built from another computed field, and only Float or
                // Integer fields may be used.
                if (f.table == ReportDefinition::computedTable())
                    return fail(where, QStringLiteral("a computed field is made of table fields, not of %1")
                                           .arg(f.text()));
                const Schema::FieldType type = ReportDefinition::fieldType(f);
                if (type != Schema::FieldType::Float && type != Schema::FieldType::Integer)
                    return fail(where, QStringLiteral("%1 is not a number").arg(f.text()));
                // Table and field names are quoted; an empty value reads as 0, and the CAST makes
                // the arithmetic real.
                sql += QStringLiteral("CAST(COALESCE(\"%1\".\"%2\", 0) AS REAL)").arg(f.table, f.field);
                i = close + 1;
                expectOperand = false;
                continue;
            }
            if (ch.isDigit() || ch == QLatin1Char('.')) {
                qsizetype end = i;
                while (end < e.size() && (e.at(end).isDigit() || e.at(end) == QLatin1Char('.')))
                    ++end;
                bool ok = false;
                const double n = e.mid(i, end - i).toDouble(&ok);
                if (!ok)
                    return fail(where, QStringLiteral("\"%1\" is not a number").arg(e.mid(i, end - i)));
                // 17 significant digits keep the value; a whole number like "3" gets ".0", while
                // "0.5" or "1e+20" stay as they are.
                QString number = QString::number(n, 'g', 17);
                if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e')))
                    number += QStringLiteral(".0"); // real arithmetic, never whole-number division
                sql += number;
                i = end;
                expectOperand = false;
                continue;
            }
            return fail(where, QStringLiteral("a field, a number or '(' expected at character %1").arg(i + 1));
        }
        // A ')' is accepted only after an operand, so "()" fails as an operand expected.
        if (ch == QLatin1Char(')')) {
            if (--depth < 0)
                return fail(where, QStringLiteral("a ')' at character %1 without its '('").arg(i + 1));
            sql += ch;
            ++i;
            continue;
        }
        // Every operand is a real number, so / never divides as whole numbers; a division by 0 gives NULL, shown
        // as nothing.
        if (ch == QLatin1Char('+') || ch == QLatin1Char('-') || ch == QLatin1Char('*') || ch == QLatin1Char('/')) {
            sql += QLatin1Char(' ') + ch + QLatin1Char(' ');
            expectOperand = true;
            ++i;
            continue;
        }
        return fail(where, QStringLiteral("+, -, *, / or ')' expected at character %1").arg(i + 1));
    }
    // The expression must end after an operand with every parenthesis closed; an empty or blank
    // one fails as well. The result is wrapped in parentheses.
    if (expectOperand || depth != 0 || sql.isEmpty())
        return fail(where, QStringLiteral("the expression is not complete"));
    computed.sql = QStringLiteral("(%1)").arg(sql);
    m_def.computed << computed;
    return true;
}

// function is required. A count may have a field or none; only a count takes distinct, and then it
// needs a field. sum, average, minimum and maximum need a number field. A when condition is
// compiled and appended to m_def.itemConditions, the list item conditions also use, with
// total.condition holding its index.
bool Reader::readTotal(const QJsonObject& t, const QString& path)
{
    ReportTotal total;
    int function = 0;
    QString when;
    if (!keys(t, path, {"name", "function", "field", "when", "distinct"}, {"name", "function"}) ||
        !string(t, path, QStringLiteral("name"), &total.name) ||
        !choice(t, path, QStringLiteral("function"), {"count", "sum", "average", "minimum", "maximum"}, &function) ||
        !fieldKey(t, path, QStringLiteral("field"), &total.field, true) ||
        !boolean(t, path, QStringLiteral("distinct"), &total.distinct) || !string(t, path, QStringLiteral("when"), &when))
        return false;
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!word.match(total.name).hasMatch())
        return fail(at(path, QStringLiteral("name")),
                    QStringLiteral("\"%1\" is not a name (letters, digits and _)").arg(total.name));
    for (const ReportTotal& other : std::as_const(m_def.totals)) {
        if (!other.name.compare(total.name, Qt::CaseInsensitive))
            return fail(at(path, QStringLiteral("name")), QStringLiteral("the total %1 is declared twice").arg(total.name));
    }
    // The cast relies on the choices being listed in ReportTotal::Function order.
    total.function = static_cast<ReportTotal::Function>(function);
    if (total.function != ReportTotal::Function::Count) {
        if (total.field.isEmpty())
            return fail(path, QStringLiteral("a %1 needs a field").arg(t.value(QStringLiteral("function")).toString()));
        const Schema::FieldType type = ReportDefinition::fieldType(total.field);
        if (type != Schema::FieldType::Float && type != Schema::FieldType::Integer)
            return fail(at(path, QStringLiteral("field")), QStringLiteral("%1 is not a number").arg(total.field.text()));
        if (total.distinct)
            return fail(at(path, QStringLiteral("distinct")), QStringLiteral("only a count counts different values"));
    } else if (total.distinct && total.field.isEmpty()) {
        return fail(at(path, QStringLiteral("distinct")), QStringLiteral("a count of different values needs a field"));
    }
    when = when.trimmed();
    if (!when.isEmpty()) {
        if (!formula(at(path, QStringLiteral("when")), when))
            return false;
        // The index is taken before appending, so it points at this entry: with two conditions
        // already stored, this one gets 2.
        total.condition = int(m_def.itemConditions.size());
        m_def.itemConditions << when;
    }
    m_def.totals << total;
    return true;
}

// Rows written into the file: a name, column names and rows of texts. The name may not be a schema
// table's, because field() checks inline rows first and would then never reach that table. Every
// row has exactly as many texts as there are columns; an empty values list is accepted.
bool Reader::readInlineRows(const QJsonValue& v, const QString& path)
{
    QJsonObject o;
    if (!object(v, path, &o) || !keys(o, path, {"name", "columns", "values"}, {"name", "columns", "values"}))
        return false;
    InlineRows rows;
    if (!string(o, path, QStringLiteral("name"), &rows.name))
        return false;
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!word.match(rows.name).hasMatch())
        return fail(at(path, QStringLiteral("name")),
                    QStringLiteral("\"%1\" is not a name (letters, digits and _)").arg(rows.name));
    if (ReportTables::table(rows.name))
        return fail(at(path, QStringLiteral("name")),
                    QStringLiteral("%1 is the name of a table; give the rows a name of their own").arg(rows.name));
    QJsonArray columns, values;
    if (!array(o.value(QStringLiteral("columns")), at(path, QStringLiteral("columns")), &columns) ||
        !array(o.value(QStringLiteral("values")), at(path, QStringLiteral("values")), &values))
        return false;
    if (columns.isEmpty())
        return fail(at(path, QStringLiteral("columns")), QStringLiteral("name at least one column"));
    for (qsizetype c = 0; c < columns.size(); ++c) {
        // A column that is not a text converts to empty, fails the name test and gets the same
        // message.
        const QString name = columns.at(c).toString();
        const QString cp = at(at(path, QStringLiteral("columns")), c);
        if (!columns.at(c).isString() || !word.match(name).hasMatch())
            return fail(cp, QStringLiteral("a column is named by letters, digits and _"));
        if (rows.columns.contains(name, Qt::CaseInsensitive))
            return fail(cp, QStringLiteral("the column %1 is named twice").arg(name));
        rows.columns << name;
    }
    for (qsizetype r = 0; r < values.size(); ++r) {
        const QString rp = at(at(path, QStringLiteral("values")), r);
        QJsonArray row;
        if (!array(values.at(r), rp, &row))
            return false;
        if (row.size() != rows.columns.size())
            return fail(rp, QStringLiteral("%1 values for %2 columns").arg(row.size()).arg(rows.columns.size()));
        QStringList texts;
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (!row.at(c).isString())
                return fail(at(rp, c), QStringLiteral("the values are texts in double quotes"));
            texts << row.at(c).toString();
        }
        rows.values << texts;
    }
    // The rows become the report's table and its only entry in m_tables, so data fields and
    // formulas refer to them.
    m_def.table = rows.name;
    m_tables << rows.name;
    m_def.inlineRows = rows;
    return true;
}

// height is required, more than 0 and no more than room's height: the content for most bands, one
// label for a gridded detail band. Items are placed within room's width and the band's own height.
// A highlight needs both when and color; its when is compiled and kept on the band, not added to
// itemConditions.
bool Reader::readBand(const QJsonValue& v, const QString& path, ReportBand* band, QSizeF room)
{
    QJsonObject o;
    if (!object(v, path, &o) || !keys(o, path, {"height", "items", "highlight"}, {"height"}) ||
        !length(o, path, QStringLiteral("height"), &band->height, true))
        return false;
    if (band->height > room.height() + kPlay)
        return fail(
            at(path, QStringLiteral("height")),
            QStringLiteral("%1 is more than the %2 there is room for").arg(len(band->height), len(room.height())));
    // Set only once the height has passed, marking the band as given.
    band->present = true;
    if (o.contains(QStringLiteral("highlight"))) {
        const QString hp = at(path, QStringLiteral("highlight"));
        QJsonObject h;
        if (!object(o.value(QStringLiteral("highlight")), hp, &h) ||
            !keys(h, hp, {"when", "color"}, {"when", "color"}) ||
            !string(h, hp, QStringLiteral("when"), &band->highlightWhen) ||
            !color(h, hp, QStringLiteral("color"), &band->highlightColor))
            return false;
        band->highlightWhen = band->highlightWhen.trimmed();
        if (!formula(at(hp, QStringLiteral("when")), band->highlightWhen))
            return false;
    }
    if (o.contains(QStringLiteral("items"))) {
        QJsonArray items;
        if (!array(o.value(QStringLiteral("items")), at(path, QStringLiteral("items")), &items))
            return false;
        for (qsizetype i = 0; i < items.size(); ++i) {
            ReportItem item;
            if (!readItem(items.at(i), at(at(path, QStringLiteral("items")), i), &item, {room.width(), band->height}))
                return false;
            band->items << item;
        }
    }
    return true;
}

// The font and each of its keys are optional, and values not given keep what *font holds. The size
// test also runs when size is absent, so the size *font already holds must lie in the same range.
bool Reader::readFont(const QJsonObject& o, const QString& path, ReportFont* font)
{
    if (!o.contains(QStringLiteral("font")))
        return true;
    const QString fp = at(path, QStringLiteral("font"));
    QJsonObject f;
    if (!object(o.value(QStringLiteral("font")), fp, &f) || !keys(f, fp, {"family", "size", "bold", "italic"}, {}) ||
        !string(f, fp, QStringLiteral("family"), &font->family) ||
        !number(f, fp, QStringLiteral("size"), &font->size) || !boolean(f, fp, QStringLiteral("bold"), &font->bold) ||
        !boolean(f, fp, QStringLiteral("italic"), &font->italic))
        return false;
    if (font->size <= 0 || font->size > 1000)
        return fail(at(fp, QStringLiteral("size")), QStringLiteral("must be more than 0 and at most 1000 points"));
    return true;
}

// The type is read first because it decides which keys are allowed and required; position and size
// are common to all types. A line may have a width or a height of 0 but not both, while other
// items need both above 0, and the rect must fit in room. font, align, color and text are read for
// every type, but keys() has already refused them where the type does not list them.
bool Reader::readItem(const QJsonValue& v, const QString& path, ReportItem* item, QSizeF room)
{
    static const QStringList types = {"text", "barcode", "image", "line", "box", "chart", "subreport"};
    QJsonObject o;
    int type = 0;
    if (!object(v, path, &o))
        return false;
    // type is not in the required list that keys() sees, so its absence is reported here.
    if (!o.contains(QStringLiteral("type")))
        return fail(at(path, QStringLiteral("type")), QStringLiteral("missing"));
    if (!choice(o, path, QStringLiteral("type"), types, &type))
        return false;
    item->type = static_cast<ReportItem::Type>(type);

    QStringList allowed = {"type", "x", "y", "width", "height", "when"};
    QStringList required = {"x", "y", "width", "height"};
    switch (item->type) {
    case ReportItem::Type::Text:
        allowed << QStringList{"text", "font", "align", "color", "grow"};
        required << QStringLiteral("text");
        break;
    case ReportItem::Type::Barcode:
        allowed << QStringList{"field", "text", "symbology", "showText", "font", "align", "color"};
        break;
    case ReportItem::Type::Image:
        allowed << QStringList{"source", "field"};
        required << QStringLiteral("source");
        break;
    case ReportItem::Type::Line:
        allowed << QStringList{"thickness", "color"};
        break;
    case ReportItem::Type::Box:
        allowed << QStringList{"thickness", "color", "fill"};
        break;
    case ReportItem::Type::Chart:
        allowed << QStringList{"kind", "xField", "yField", "title", "font", "color"};
        required << QStringList{"xField", "yField"};
        break;
    case ReportItem::Type::Subreport:
        allowed << QStringList{"report", "link"};
        required << QStringLiteral("report");
        break;
    }
    double x = 0, y = 0, w = 0, h = 0;
    const bool line = item->type == ReportItem::Type::Line;
    if (!keys(o, path, allowed, required) || !length(o, path, QStringLiteral("x"), &x, false) ||
        !length(o, path, QStringLiteral("y"), &y, false) || !length(o, path, QStringLiteral("width"), &w, !line) ||
        !length(o, path, QStringLiteral("height"), &h, !line))
        return false;
    if (line && w == 0 && h == 0)
        return fail(path, QStringLiteral("a line needs a width or a height"));
    // A 2 in wide item at x = 7 in, in an 8 in wide band, reaches 9 in and is refused.
    if (x + w > room.width() + kPlay)
        return fail(
            path,
            QStringLiteral("the item reaches %1 across, past the width of %2").arg(len(x + w), len(room.width())));
    if (y + h > room.height() + kPlay)
        return fail(path, QStringLiteral("the item reaches %1 down, past the band's height of %2")
                              .arg(len(y + h), len(room.height())));
    item->rect = QRectF(x, y, w, h);

    if (!string(o, path, QStringLiteral("when"), &item->when))
        return false;
    item->when = item->when.trimmed();
    if (!item->when.isEmpty()) {
        if (!formula(at(path, QStringLiteral("when")), item->when))
            return false;
        // Shares the condition list and its indexing with totals.
        item->condition = int(m_def.itemConditions.size());
        m_def.itemConditions << item->when;
    }

    int align = 0;
    QString text;
    if (!readFont(o, path, &item->font) ||
        !choice(o, path, QStringLiteral("align"), {"left", "center", "right"}, &align) ||
        !color(o, path, QStringLiteral("color"), &item->color) || !string(o, path, QStringLiteral("text"), &text))
        return false;
    item->align = static_cast<ReportItem::Align>(align);

    switch (item->type) {
    case ReportItem::Type::Text:
        // grow is optional; the text becomes parts through placeholders().
        return boolean(o, path, QStringLiteral("grow"), &item->grow) &&
               placeholders(at(path, QStringLiteral("text")), text, &item->text);
    case ReportItem::Type::Barcode: {
        int symbology = 0;
        // A barcode has exactly one of field and text, and code128 is its only symbology choice.
        if (o.contains(QStringLiteral("field")) == o.contains(QStringLiteral("text")))
            return fail(path, QStringLiteral("a barcode takes either a field or a text"));
        if (!fieldKey(o, path, QStringLiteral("field"), &item->field, true) ||
            !placeholders(at(path, QStringLiteral("text")), text, &item->text) ||
            !choice(o, path, QStringLiteral("symbology"), {"code128"}, &symbology) ||
            !boolean(o, path, QStringLiteral("showText"), &item->showText))
            return false;
        return true;
    }
    case ReportItem::Type::Image: {
        int source = 0;
        // source is required by keys() for images and indexes ReportItem::ImageSource in list
        // order.
        if (!choice(o, path, QStringLiteral("source"), {"firstPhoto", "cardPhoto", "cofoPhoto", "logo", "field"},
                    &source))
            return false;
        item->source = static_cast<ReportItem::ImageSource>(source);
        const bool fromField = item->source == ReportItem::ImageSource::Field;
        // field is given exactly when source is "field", and that field must hold pictures (Blob
        // or Graphic).
        if (fromField != o.contains(QStringLiteral("field")))
            return fail(at(path, QStringLiteral("field")), fromField
                                                               ? QStringLiteral("missing (the source is \"field\")")
                                                               : QStringLiteral("only an image whose source is "
                                                                                "\"field\" takes a field"));
        if (!fieldKey(o, path, QStringLiteral("field"), &item->field, true))
            return false;
        if (fromField) {
            const Schema::FieldType type = ReportDefinition::fieldType(item->field);
            if (type != Schema::FieldType::Blob && type != Schema::FieldType::Graphic)
                return fail(at(path, QStringLiteral("field")),
                            QStringLiteral("%1 holds no pictures").arg(item->field.text()));
        }
        return true;
    }
    case ReportItem::Type::Line:
    case ReportItem::Type::Box:
        // Thickness is in points, not file units, from 0 to 100; fill is a #rrggbb colour that
        // keys() allows only on a box.
        if (!number(o, path, QStringLiteral("thickness"), &item->thickness) ||
            !color(o, path, QStringLiteral("fill"), &item->fill))
            return false;
        if (item->thickness < 0 || item->thickness > 100)
            return fail(at(path, QStringLiteral("thickness")), QStringLiteral("must be from 0 to 100 points"));
        return true;
    case ReportItem::Type::Chart: {
        int kind = 0;
        // kind can only be "line". Both fields are required, but only the y field must be a
        // number.
        if (!choice(o, path, QStringLiteral("kind"), {"line"}, &kind) ||
            !fieldKey(o, path, QStringLiteral("xField"), &item->xField, true) ||
            !fieldKey(o, path, QStringLiteral("yField"), &item->yField, true) ||
            !string(o, path, QStringLiteral("title"), &item->title))
            return false;
        const Schema::FieldType yType = ReportDefinition::fieldType(item->yField);
        if (yType != Schema::FieldType::Float && yType != Schema::FieldType::Integer)
            return fail(at(path, QStringLiteral("yField")),
                        QStringLiteral("%1 is not a number").arg(item->yField.text()));
        return true;
    }
    case ReportItem::Type::Subreport: {
        // The report name is checked by ReportLocator::nameError. A link is optional, and when
        // given it needs both from and to; from must be a field of this report's tables.
        if (!string(o, path, QStringLiteral("report"), &item->report))
            return false;
        if (const QString why = ReportLocator::nameError(item->report); !why.isEmpty())
            return fail(at(path, QStringLiteral("report")), why);
        if (!o.contains(QStringLiteral("link")))
            return true;
        const QString lp = at(path, QStringLiteral("link"));
        QJsonObject link;
        // The link's far end is a field of the subreport's own data, checked when that file is read.
        return object(o.value(QStringLiteral("link")), lp, &link) && keys(link, lp, {"from", "to"}, {"from", "to"}) &&
               fieldKey(link, lp, QStringLiteral("from"), &item->linkFrom, true) &&
               fieldKey(link, lp, QStringLiteral("to"), &item->linkTo, false);
    }
    }
    return true;
}

} // namespace

// Each call reads with a new Reader, so nothing carries over from an earlier text.
std::optional<ReportDefinition> ReportDefinition::read(const QByteArray& text, QString* error)
{
    return Reader().read(text, error);
}
