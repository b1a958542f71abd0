#pragma once

#include "schema.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

/**
 * A report definition as read from a `.rpt` file (JSON, see docs/reports.md): page, data, groups and bands of
 * positioned items. Every length is in points (1/72 inch) whatever unit the file was written in; every table and
 * field name is spelt as the schema spells it.
 */

/** A field of one of our tables, `Table.Field`. */
struct ReportField
{
    QString table;
    QString field;

    QString text() const { return table + QLatin1Char('.') + field; }
    bool isEmpty() const { return table.isEmpty(); }
};

/** One piece of a text with placeholders: literal text, a field with its format, or a special value. */
struct TextPart
{
    // SectionStart and SectionEnd enclose a caption with its values: left out when every value in it is empty.
    enum class Kind {
        Literal,
        Field,
        ReportTitle,
        PrintDate,
        PageNumber,
        PageCount,
        Parameter,
        Setup,
        Total,
        SectionStart,
        SectionEnd
    };
    Kind kind = Kind::Literal;
    QString literal;   // Literal: the text, with {{ and }} already turned into braces
    ReportField field; // Field; Setup: the field of the setup row (`usersetup`)
    QString parameter; // Parameter: its name as declared; Total: the total's name as declared
    QString format;    // empty, "date", "datetime", "yesno", "days" or a number pattern such as "0.00"
};

struct ReportFont
{
    QString family; // empty: the default family
    double size = 10;
    bool bold = false;
    bool italic = false;
};

struct ReportItem
{
    enum class Type { Text, Barcode, Image, Line, Box, Chart, Subreport };
    enum class Align { Left, Center, Right };
    enum class ImageSource { FirstPhoto, CardPhoto, CofoPhoto, Logo, Field };

    Type type = Type::Text;
    QRectF rect;        // within the band (a line runs from its top left to its bottom right)
    QString when;       // a selection formula: the item is printed only where it holds; empty: always
    int condition = -1; // the place of `when` in ReportDefinition::itemConditions

    // text, and the barcode's content when it is given as a text
    QList<TextPart> text;
    ReportFont font;
    Align align = Align::Left;
    QString color = QStringLiteral("#000000");
    bool grow = false; // text: wraps in its width, and its band grows to hold every line (free text: notes)

    // barcode: a field or a text; image: a field when the source is Field
    ReportField field;
    QString symbology = QStringLiteral("code128");
    bool showText = true;

    ImageSource source = ImageSource::FirstPhoto;

    // line and box
    double thickness = 1; // points
    QString fill;         // empty: not filled

    // chart
    QString chartKind = QStringLiteral("line");
    ReportField xField;
    ReportField yField;
    QString title;

    // subreport
    QString report; // a report name, found as the program finds reports
    ReportField linkFrom;
    ReportField linkTo;
};

struct ReportBand
{
    bool present = false;
    double height = 0;
    QList<ReportItem> items;
    QString highlightWhen; // a selection formula; empty: never highlighted
    QString highlightColor;
};

struct ReportJoin
{
    enum class Kind { Inner, Left };
    QString table;
    ReportField from;
    ReportField to;
    Kind kind = Kind::Inner;
};

struct ReportSort
{
    ReportField field;
    bool descending = false;
};

struct ReportParameter
{
    enum class Type { Text, Number, Date, DateRange };
    QString name;
    QString prompt;
    Type type = Type::Text;
    bool multiple = false; // a text or number parameter that takes several values (a field = it holds for any)
};

/** A number computed for every row from number fields (`{Computed.Name}`): its SQL, fields quoted, NULL as 0. */
struct ReportComputed
{
    QString name;
    QString expression; // as written
    QString sql;
};

/** A total over the rows a band covers (`{Total.Name}`): the report, a group, or the row itself. */
struct ReportTotal
{
    enum class Function { Count, Sum, Average, Minimum, Maximum };
    QString name;
    Function function = Function::Count;
    ReportField field;  // empty for a count of rows
    bool distinct = false; // count: different values only
    int condition = -1;    // the place of `when` in ReportDefinition::itemConditions; -1: every row
};

struct ReportGroup
{
    ReportField field;
    ReportBand header;
    ReportBand footer;
    bool newPage = false;
    bool repeatHeader = true; // the header is printed again on each page the group goes on to
};

/** A sheet of labels: the detail band is printed once per label, across then down. */
struct LabelGrid
{
    int across = 1;
    int down = 1;
    QSizeF size;
    double gapAcross = 0;
    double gapDown = 0;
};

struct ReportPage
{
    QSizeF size; // portrait, before the orientation is applied
    bool landscape = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    std::optional<LabelGrid> labels;

    /** The page as printed: the size turned for landscape. */
    QSizeF orientedSize() const { return landscape ? size.transposed() : size; }
    /** The printable area inside the margins. */
    QSizeF contentSize() const;
};

/**
 * Rows written into the definition itself (`data.rows`), for sheets of fixed texts such as key sheets: a name the
 * fields are read under (`{Keys.Code}`), its columns, and the values of each row in the order they print.
 */
struct InlineRows
{
    QString name;
    QStringList columns;
    QList<QStringList> values;
};

struct ReportDefinition
{
    QString title;
    ReportPage page;

    QString table; // the main table, or the name of the inline rows
    std::optional<InlineRows> inlineRows;
    QList<ReportJoin> joins;
    QString selection; // a selection formula; empty: every row
    QList<ReportSort> sort;
    QList<ReportParameter> parameters;
    QList<ReportComputed> computed;
    QList<ReportTotal> totals;

    QList<ReportGroup> groups;
    ReportBand reportHeader, pageHeader, detail, reportFooter, pageFooter;
    QStringList itemConditions; // the `when` formulas of the items and totals, in the order they were read

    /** The pseudo-table of computed fields, `{Computed.Name}`. */
    static QString computedTable() { return QStringLiteral("Computed"); }
    /** The type of a field the report reads: its table's (or summary's) field type; a computed field is a number. */
    static Schema::FieldType fieldType(const ReportField& field);

    /** The key of an item's condition among ReportRows' conditions. */
    static QString conditionKey(int condition) { return QStringLiteral("item%1.when").arg(condition); }

    /**
     * Reads a definition, checking every name against the schema and every formula with the formula parser.
     * Refused with the place and the fault in error, e.g.
     * `bands.detail.items[2].text: the table "Mastr" does not exist`.
     */
    static std::optional<ReportDefinition> read(const QByteArray& text, QString* error);
};
