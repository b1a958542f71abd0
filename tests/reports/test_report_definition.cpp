/*
 * Checks how report definitions are read from JSON and how report files are found by name. Most
 * definition tests start from one small valid text, swap a single piece of it, and expect the read
 * either to succeed with values converted to points or to fail with an exact message that gives
 * the JSON path and the problem. One test reads the worked example from the format's documentation
 * instead. The locator fixture builds a temporary tree with an installation folder, a shipped
 * folder and a stray file outside both, then checks search order, names that would climb out, and
 * the variant that also takes paths.
 */
#include "report_definition.h"
#include "report_locator.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The complete example of the format's documentation: the first json block of docs/reports.md.
QByteArray documentedExample()
{
    // The path is joined at compile time from the VEXLO_DOCS_DIR string literal, so the
    // documentation file must be present where the build points.
    QFile file(QStringLiteral(VEXLO_DOCS_DIR "/reports.md"));
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void. If the file cannot be opened, the function returns empty bytes, and the test then also
    // fails on reading them.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    // The lazy .*? stops at the first closing fence, and DotMatchesEverythingOption lets the match
    // cross line breaks. A newline must follow the json tag directly.
    const auto match =
        QRegularExpression(QStringLiteral("```json\\n(.*?)```"), QRegularExpression::DotMatchesEverythingOption)
            .match(text);
    EXPECT_TRUE(match.hasMatch());
    // Group 1 is the block's body alone, without the fences.
    return match.captured(1).toUtf8();
}

// A small valid definition on a 4x6 card with quarter-inch margins (3.5 x 5.5 inches to print on); the cases below
// change one piece of it.
const char* const kBase = R"({"format": 1, "title": "T", "units": "in",
 "page": {"size": "4x6", "margins": {"left": 0.25, "top": 0.25, "right": 0.25, "bottom": 0.25}},
 "data": {"table": "Master", "joins": [{"table": "Activity", "from": "Master.Id", "to": "Activity.Id"}],
          "parameters": [{"name": "Kind", "type": "text"}]},
 "bands": {"detail": {"height": 1, "items": [
   {"type": "text", "x": 0, "y": 0, "width": 2, "height": 0.25, "text": "{Master.Name}"}]}}})";

// QByteArray::replace changes every occurrence, so a piece should be unique in kBase unless every
// copy is meant to change. The check fails loudly when a piece is mistyped, instead of silently
// testing the unchanged base.
QByteArray changed(const char* from, const char* to)
{
    QByteArray text(kBase);
    EXPECT_TRUE(text.contains(from)) << from;
    return text.replace(from, to);
}

// value(0) yields a default item when the detail band has no items, so a failed read gives an
// empty list instead of an out-of-range access.
QList<TextPart> detailText(const QByteArray& text)
{
    QString error;
    const auto def = ReportDefinition::read(text, &error);
    EXPECT_TRUE(def.has_value()) << error.toStdString();
    return def ? def->detail.items.value(0).text : QList<TextPart>();
}

TEST(ReportDefinition, ReadsTheDocumentedExample)
{
    QString error;
    const auto def = ReportDefinition::read(documentedExample(), &error);
    ASSERT_TRUE(def.has_value()) << error.toStdString();

    EXPECT_EQ(def->title, "Feeding History");
    // 612 x 792 points is 8.5 x 11 inches at 72 points per inch. The content size is 72 points (1
    // inch) smaller each way, so the margins add up to 1 inch across and 1 inch down.
    EXPECT_EQ(def->page.orientedSize(), QSizeF(612, 792));
    EXPECT_EQ(def->page.contentSize(), QSizeF(540, 720));
    EXPECT_EQ(def->table, "Master");
    ASSERT_EQ(def->joins.size(), 1);
    EXPECT_EQ(def->joins[0].from.text(), "Master.Id");
    EXPECT_EQ(def->joins[0].to.text(), "Activity.Id");
    ASSERT_EQ(def->parameters.size(), 1);
    EXPECT_EQ(def->parameters[0].type, ReportParameter::Type::DateRange);
    ASSERT_EQ(def->sort.size(), 2);
    EXPECT_TRUE(def->sort[1].descending);

    ASSERT_EQ(def->groups.size(), 1);
    const ReportBand& header = def->groups[0].header;
    ASSERT_EQ(header.items.size(), 6);
    EXPECT_EQ(header.items[0].type, ReportItem::Type::Image);
    EXPECT_EQ(header.items[0].source, ReportItem::ImageSource::FirstPhoto);
    const ReportItem& barcode = header.items[4];
    EXPECT_EQ(barcode.type, ReportItem::Type::Barcode);
    EXPECT_EQ(barcode.field.text(), "Master.Id");
    // In inches this rectangle is x 5.5, y 0.1, width 2, height 0.8, each multiplied by 72.
    EXPECT_EQ(barcode.rect, QRectF(396, 7.2, 144, 57.6));
    EXPECT_EQ(header.items[5].type, ReportItem::Type::Line);
    // A line may have zero height, which makes it horizontal; only a line with neither width nor
    // height is refused.
    EXPECT_EQ(header.items[5].rect.height(), 0);

    EXPECT_EQ(def->detail.highlightWhen, "{Activity.FoodRefused} = True");
    EXPECT_EQ(def->detail.highlightColor, "#ffe0e0");
    EXPECT_TRUE(def->pageHeader.present);
    EXPECT_EQ(def->reportFooter.items[0].type, ReportItem::Type::Chart);
    EXPECT_EQ(def->reportFooter.items[0].yField.text(), "Activity.Weight");

    // Literals and page placeholders alternate. Each placeholder becomes one part of its own kind,
    // and the text between them becomes a literal.
    const QList<TextPart> footer = def->pageFooter.items[1].text;
    ASSERT_EQ(footer.size(), 4);
    EXPECT_EQ(footer[0].literal, "Page ");
    EXPECT_EQ(footer[1].kind, TextPart::Kind::PageNumber);
    EXPECT_EQ(footer[2].literal, " of ");
    EXPECT_EQ(footer[3].kind, TextPart::Kind::PageCount);
}

// Trace: "{{x}} " becomes the literal "{x} " because doubled braces stand for one brace.
// "master.dob : date" matches regardless of case and spaces, and splits at the colon into a field
// and a format. The blank between placeholders is a literal. "parameter.kind" resolves to the
// declared parameter "Kind". No empty literal appears between the last two placeholders, which
// gives five parts in all.
TEST(ReportDefinition, TextsSplitIntoPlaceholdersAndLiterals)
{
    const auto parts = detailText(
        changed(R"("text": "{Master.Name}")", R"("text": "{{x}} {master.dob : date} {parameter.kind}{Report.Title}")"));
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0].kind, TextPart::Kind::Literal);
    EXPECT_EQ(parts[0].literal, "{x} ");
    EXPECT_EQ(parts[1].kind, TextPart::Kind::Field);
    EXPECT_EQ(parts[1].field.text(), "Master.DOB"); // spelt as the schema spells it
    EXPECT_EQ(parts[1].format, "date");
    EXPECT_EQ(parts[2].literal, " ");
    EXPECT_EQ(parts[3].kind, TextPart::Kind::Parameter);
    EXPECT_EQ(parts[3].parameter, "Kind");
    EXPECT_EQ(parts[4].kind, TextPart::Kind::ReportTitle);
}

// Millimetres become points at 72/25.4. So 57.15 mm is 2.25 in, or 162 pt; 31.75 mm is 1.25 in, or
// 90 pt; 25.4 mm is 72 pt; and 12.7 mm is 36 pt.
TEST(ReportDefinition, LengthsBecomePointsInEitherUnit)
{
    QByteArray text = changed(R"("units": "in")", R"("units": "mm")");
    text.replace(R"("size": "4x6")", R"("size": {"width": 57.15, "height": 31.75}, "orientation": "landscape")");
    text.replace(R"("left": 0.25, "top": 0.25, "right": 0.25, "bottom": 0.25)",
                 R"("left": 2, "top": 2, "right": 2, "bottom": 2)");
    text.replace(R"("height": 1, "items")", R"("height": 25.4, "items")");
    text.replace(R"("width": 2, "height": 0.25)", R"("width": 25.4, "height": 12.7)");
    QString error;
    const auto def = ReportDefinition::read(text, &error);
    ASSERT_TRUE(def.has_value()) << error.toStdString();
    EXPECT_NEAR(def->page.size.width(), 162, 1e-9); // 2.25 x 1.25 inch roll label
    // With landscape orientation, the oriented width is the given height: 90, not 162.
    EXPECT_NEAR(def->page.orientedSize().width(), 90, 1e-9);
    EXPECT_NEAR(def->detail.height, 72, 1e-9);
    EXPECT_NEAR(def->detail.items[0].rect.width(), 72, 1e-9);
    EXPECT_NEAR(def->detail.items[0].rect.height(), 36, 1e-9);
}

TEST(ReportDefinition, RefusesMistakesNamingWhereAndWhat)
{
    const char* const sub =
        R"({"type": "subreport", "x": 0, "y": 0, "width": 2, "height": 0.25, "report": "../x.rpt"})";
    const char* const item = R"({"type": "text", "x": 0, "y": 0, "width": 2, "height": 0.25, "text": "{Master.Name}"})";
    // Each case names a piece of kBase, its replacement, and the whole message expected, character
    // for character.
    const struct
    {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        // syntax and the frame
        {R"("title": "T",)", R"("title": "T)", "not valid JSON at offset 28: unterminated object"},
        {R"("format": 1)", R"("format": 2)", "format: this program reads format 1, not 2"},
        {R"("title": "T")", R"("title": " ")", "title: the title is empty"},
        {R"("units": "in")", R"("units": "cm")", R"(units: "cm" is not one of "in", "mm")"},
        {R"("units": "in")", R"("unit": "in")",
         "unit: unknown key (known here: format, title, units, page, data, groups, bands)"},
        {R"("detail")", R"("Detail")",
         "bands.Detail: unknown key (known here: reportHeader, pageHeader, detail, reportFooter, pageFooter)"},
        // page
        {R"("size": "4x6")", R"("size": "B5")",
         R"(page.size: "B5" is not one of "Letter", "Legal", "A4", "A5", "4x6", "5x7")"},
        {R"("left": 0.25)", R"("left": 3.75)", "page.margins: the margins leave no room on the page"},
        {R"("left": 0.25)", R"("left": -1)", "page.margins.left: must not be negative"},
        {R"("size": "4x6",)",
         R"("size": "4x6", "labels": {"across": 2, "down": 1, "width": 1.75, "height": 1, "gapAcross": 0.1},)",
         "page.labels: 2 labels across need 3.6 in, but the page has 3.5 in inside its margins"},
        {R"("size": "4x6",)", R"("size": "4x6", "labels": {"across": 1.5, "down": 1, "width": 1, "height": 1},)",
         "page.labels.across: must be a whole number of labels, 1 or more"},
        // data
        {R"("table": "Master")", R"("table": "Mastr")", R"(data.table: the table "Mastr" does not exist)"},
        {R"("to": "Activity.Id")", R"("to": "Master.Id")",
         "data.joins[0].to: must be a field of the joined table Activity"},
        {R"("from": "Master.Id")", R"("from": "feedpick.Id")",
         "data.joins[0].from: the table feedpick is not one of the report's tables (data.table and data.joins)"},
        {R"("type": "text"}])", R"("type": "text"}, {"name": "kind"}])",
         "data.parameters[1].name: the parameter kind is declared twice"},
        {R"("parameters")", R"("selection": "{Master.Id} =", "parameters")",
         "data.selection: The selection formula expects a field, a parameter or a value at character 14, not the end "
         "of the formula."},
        {R"("parameters")", R"("selection": "{Master.Id} = {?Animal}", "parameters")",
         "data.selection: the parameter {?Animal} is not declared in data.parameters"},
        {R"("parameters")", R"("selection": "{feedpick.Daydiff} > 3", "parameters")",
         "data.selection: the table feedpick is not one of the report's tables (data.table and data.joins)"},
        {R"("parameters")", R"("sort": [{"field": "Master.Id", "desc": true}], "parameters")",
         "data.sort[0].desc: unknown key (known here: field, descending)"},
        // bands
        {R"("detail": {"height": 1,)",
         R"("pageHeader": {"height": 3}, "pageFooter": {"height": 2}, "detail": {"height": 1,)",
         "bands: the page header, the page footer and one detail band need 6 in, but the page has 5.5 in inside its "
         "margins"},
        {R"("height": 1, "items")", R"("height": 6, "items")",
         "bands.detail.height: 6 in is more than the 5.5 in there is room for"},
        {R"("height": 1, "items")",
         R"("height": 1, "highlight": {"when": "{Activity.FoodRefused}", "color": "red"}, "items")",
         R"(bands.detail.highlight.color: "red" is not a colour of the form #rrggbb)"},
        {R"("height": 1, "items")",
         R"("height": 1, "highlight": {"when": "{Activity.Weigth} > 1", "color": "#ff0000"}, "items")",
         "bands.detail.highlight.when: The selection formula names the field \"Weigth\" of the table Activity, "
         "which does not exist."},
        // items
        {"{Master.Name}", "{Mastr.Name}", R"(bands.detail.items[0].text: the table "Mastr" does not exist)"},
        {"{Master.Name}", "{Master.Nme}", R"(bands.detail.items[0].text: the table Master has no field "Nme")"},
        {"{Master.Name}", "{feedpick.Name}",
         "bands.detail.items[0].text: the table feedpick is not one of the report's tables (data.table and "
         "data.joins)"},
        {"{Master.Name}", "{Master}", R"(bands.detail.items[0].text: "Master" is not a field of the form Table.Field)"},
        {"{Master.Name}", "a } b", "bands.detail.items[0].text: a lone } at character 3 (write }} for a brace)"},
        {"{Master.Name}", "{Master.Name",
         "bands.detail.items[0].text: the { at character 1 is not closed (write {{ for a brace)"},
        {"{Master.Name}", "{Master.DOB:dat}",
         R"(bands.detail.items[0].text: {Master.DOB:dat} has the unknown format "dat" (date, datetime, yesno, days or a number pattern such as 0.00))"},
        {"{Master.Name}", "{Parameter.Animal}",
         "bands.detail.items[0].text: {Parameter.Animal} names a parameter not declared in data.parameters"},
        {"{Master.Name}", "{Setup.Company}",
         "bands.detail.items[0].text: {Setup.Company} is not a text field of the setup (usersetup)"},
        {"{Master.Name}", "{Setup.Logo}",
         "bands.detail.items[0].text: {Setup.Logo} is not a text field of the setup (usersetup)"},
        {R"("height": 0.25, "text")", R"("height": 0.25, "colour": "#000000", "text")",
         "bands.detail.items[0].colour: unknown key (known here: type, x, y, width, height, when, text, font, align, "
         "color, grow)"},
        {R"("height": 0.25, "text")", R"("height": 0.25, "when": "{Master.Nam} = 1", "text")",
         R"(bands.detail.items[0].when: The selection formula names the field "Nam" of the table Master, which does not exist.)"},
        {R"("height": 0.25, "text")", R"("height": 0.25, "when": "{rack.Rackid} = 1", "text")",
         "bands.detail.items[0].when: the table rack is not one of the report's tables (data.table and data.joins)"},
        {R"("type": "text", "x")", R"("type": "label", "x")",
         R"(bands.detail.items[0].type: "label" is not one of "text", "barcode", "image", "line", "box", "chart", "subreport")"},
        {R"("width": 2,)", R"("width": 3.6,)",
         "bands.detail.items[0]: the item reaches 3.6 in across, past the width of 3.5 in"},
        {R"("y": 0,)", R"("y": 0.8,)",
         "bands.detail.items[0]: the item reaches 1.05 in down, past the band's height of 1 in"},
        {R"("width": 2,)", R"("width": 0,)", "bands.detail.items[0].width: must be more than 0"},
        {R"("x": 0,)", R"("x": "0",)", "bands.detail.items[0].x: must be a number"},
        {R"("height": 0.25, "text")", R"("height": 0.25, "font": {"size": 0}, "text")",
         "bands.detail.items[0].font.size: must be more than 0 and at most 1000 points"},
        {item, R"({"type": "barcode", "x": 0, "y": 0, "width": 2, "height": 0.5, "field": "Master.Id", "text": "x"})",
         "bands.detail.items[0]: a barcode takes either a field or a text"},
        {item,
         R"({"type": "barcode", "x": 0, "y": 0, "width": 2, "height": 0.5, "field": "Master.Id", "symbology": "qr"})",
         R"(bands.detail.items[0].symbology: "qr" is not one of "code128")"},
        {item,
         R"({"type": "image", "x": 0, "y": 0, "width": 1, "height": 1, "source": "field", "field": "Master.Name"})",
         "bands.detail.items[0].field: Master.Name holds no pictures"},
        {item, R"({"type": "image", "x": 0, "y": 0, "width": 1, "height": 1, "source": "field"})",
         R"(bands.detail.items[0].field: missing (the source is "field"))"},
        {item, R"({"type": "line", "x": 0, "y": 0, "width": 0, "height": 0})",
         "bands.detail.items[0]: a line needs a width or a height"},
        {item,
         R"({"type": "chart", "x": 0, "y": 0, "width": 3, "height": 1, "xField": "Activity.Date", "yField": "Activity.Notes"})",
         "bands.detail.items[0].yField: Activity.Notes is not a number"},
        {item, sub,
         R"(bands.detail.items[0].report: The report name "../x.rpt" is not a plain file name; reports are found by file name in the Reports folders.)"},
    };
    // Worked numbers behind the messages on the 4 x 6 card. A left margin of 3.75 plus the right
    // 0.25 leaves 0 in across. Two 1.75 in labels plus a 0.1 gap need 3.6 in against 3.5. Bands of
    // 3 + 2 + 1 in exceed 5.5. An item at y 0.8 with height 0.25 reaches 1.05, past a band of 1
    // in.
    for (const auto& c : cases) {
        QString error;
        // The replacement text labels each failure, so the failing case can be found in the table.
        EXPECT_FALSE(ReportDefinition::read(changed(c.from, c.to), &error).has_value()) << c.to;
        EXPECT_EQ(error.toStdString(), std::string(c.message)) << c.to;
    }
}

TEST(ReportDefinition, RefusesWhatIsNoObject)
{
    // Both are valid JSON but arrays, so the read must refuse them for their shape, not their
    // syntax.
    for (const char* text : {"[]", "[{}]"}) {
        QString error;
        EXPECT_FALSE(ReportDefinition::read(text, &error).has_value());
        EXPECT_EQ(error, "a report definition is a JSON object { ... }") << text;
    }
}

// Uses a fresh temporary folder for each test. installation() gets a Reports subfolder, while
// installed() holds its reports directly.
class ReportLocatorTest : public ::testing::Test
{
protected:
    // both.rpt exists in both folders to test which one wins. shipped.rpt exists only in the
    // shipped folder. outside.rpt sits in neither and is the target that escaping names would
    // reach.
    void SetUp() override
    {
        // A failed temporary folder stops the test before any file is written.
        ASSERT_TRUE(m_dir.isValid());
        write(installation() + "Reports/both.rpt");
        write(installed() + "both.rpt");
        write(installed() + "shipped.rpt");
        write(m_dir.path() + "/outside.rpt");
    }

    // Both paths end in a slash; the tests append file names directly, and the expected messages
    // rely on it.
    QString installation() const { return m_dir.path() + "/inst/"; }
    QString installed() const { return m_dir.path() + "/shipped/"; }

    // A fatal assertion here ends only this helper, not SetUp. The test is still marked failed.
    // The content is a minimal JSON object.
    static void write(const QString& path)
    {
        // mkpath creates the missing parent folders, such as inst/Reports, before the file is
        // opened.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }

    // Passes the fixture's folders in the order ReportLocator::find takes them: name,
    // installation, error, then the shipped folder.
    QString find(const QString& name, QString* error) const
    {
        return ReportLocator::find(name, installation(), error, installed());
    }

    QTemporaryDir m_dir;
};

TEST_F(ReportLocatorTest, TheInstallationComesBeforeTheProgramsOwnReports)
{
    QString error;
    EXPECT_EQ(find("both.rpt", &error), installation() + "Reports/both.rpt");
    // A name without an ending is looked up with .rpt added.
    EXPECT_EQ(find("shipped", &error), installed() + "shipped.rpt"); // the ending may be left out
    // One error string serves both calls, so this checks that neither successful lookup wrote a
    // message.
    EXPECT_TRUE(error.isEmpty());

    EXPECT_TRUE(find("missing.rpt", &error).isEmpty());
    // The message names both folders searched, the installation one with its Reports subfolder.
    EXPECT_EQ(error, QStringLiteral("The report \"missing.rpt\" is neither in %1Reports/ nor in %2.")
                         .arg(installation(), installed()));
}

TEST_F(ReportLocatorTest, ANameNeverLeadsOutOfTheReportFolders)
{
    // Covers a parent step, a path that climbs back out through Reports, an absolute path to a
    // file that exists, a backslash separator, and a bare "..". All must be refused with the same
    // message.
    for (const QString& name :
         {QStringLiteral("../outside.rpt"), QStringLiteral("Reports/../../outside.rpt"), m_dir.path() + "/outside.rpt",
          QStringLiteral("..\\outside.rpt"), QStringLiteral("..")}) {
        QString error;
        EXPECT_TRUE(find(name, &error).isEmpty()) << name.toStdString();
        EXPECT_EQ(error, QStringLiteral("The report name \"%1\" is not a plain file name; reports are found by file "
                                        "name in the Reports folders.")
                             .arg(name));
    }
    QString error;
    // A name of only blanks counts as empty and gets its own message.
    EXPECT_TRUE(find("  ", &error).isEmpty());
    EXPECT_EQ(error, "The report name is empty.");
}

// A name with a folder part is taken as a path and returned as given, even outside the report
// folders. A plain name still goes through the normal search. A path to a missing file gets a
// does-not-exist message instead of the plain-name refusal.
TEST_F(ReportLocatorTest, ThePathTakingCallerAcceptsAPathByItsFolderPart)
{
    QString error;
    EXPECT_EQ(ReportLocator::findNameOrPath(m_dir.path() + "/outside.rpt", installation(), &error, installed()),
              m_dir.path() + "/outside.rpt");
    EXPECT_EQ(ReportLocator::findNameOrPath("both", installation(), &error, installed()),
              installation() + "Reports/both.rpt");
    EXPECT_TRUE(
        ReportLocator::findNameOrPath(m_dir.path() + "/none.rpt", installation(), &error, installed()).isEmpty());
    EXPECT_EQ(error, QStringLiteral("The report file \"%1/none.rpt\" does not exist.").arg(m_dir.path()));
}

} // namespace

// Rows written in the file stand in for a table: their fields are read under the rows' name, and every way of
// getting them wrong is refused with its place.
TEST(ReportDefinition, RowsWrittenInTheFileAreReadAsATableOfTheirOwn)
{
    // The rows are named Keys with columns Code and Caption. The barcode names the field as
    // keys.code in lower case.
    const QByteArray good = R"({"format": 1, "title": "Keys", "units": "in", "page": {"size": "4x6"},
 "data": {"rows": {"name": "Keys", "columns": ["Code", "Caption"], "values": [["SHED^", "Shed"], ["0", "0"]]}},
 "bands": {"detail": {"height": 1, "items": [
   {"type": "barcode", "x": 0, "y": 0, "width": 2, "height": 0.5, "text": "{keys.code}"}]}}})";
    QString error;
    const auto def = ReportDefinition::read(good, &error);
    ASSERT_TRUE(def.has_value()) << error.toStdString();
    ASSERT_TRUE(def->inlineRows.has_value());
    // With rows written out, the rows' name takes the place of the table name.
    EXPECT_EQ(def->table, QStringLiteral("Keys"));
    // Values stay as written, including the text "0".
    EXPECT_EQ(def->inlineRows->values, (QList<QStringList>{{"SHED^", "Shed"}, {"0", "0"}}));
    ASSERT_EQ(def->detail.items.value(0).text.size(), 1);
    // The field comes back spelt as the columns are declared, Keys.Code.
    EXPECT_EQ(def->detail.items.value(0).text.at(0).field.text(), QStringLiteral("Keys.Code"));

    const struct
    {
        const char* from;
        const char* to;
        // Cases cover the following: a row name that matches an existing table, a row with one
        // value for two columns, a bare number where a quoted text is needed, a column name
        // repeated in another case, a column the rows lack, a table given beside rows, and a
        // selection, which rows written out do not take.
        const char* message;
    } cases[] = {
        {R"("name": "Keys")", R"("name": "Master")",
         "data.rows.name: Master is the name of a table; give the rows a name of their own"},
        {R"(["0", "0"])", R"(["0"])", "data.rows.values[1]: 1 values for 2 columns"},
        {R"(["0", "0"])", R"(["0", 0])", "data.rows.values[1][1]: the values are texts in double quotes"},
        {R"("Caption"])", R"("code"])", "data.rows.columns[1]: the column code is named twice"},
        {R"({keys.code})", R"({Keys.Note})", R"(bands.detail.items[0].text: the rows Keys have no column "Note")"},
        {R"("data": {)", R"("data": {"table": "Master", )",
         R"(data: give either a table or rows written out ("table" or "rows"), one of the two)"},
        {R"(]]}})", R"(]]}, "selection": "{Master.Id} = \"A\""})",
         "data.selection: not with rows written out: they print as written"},
    };
    // SCOPED_TRACE labels every failure in this pass with its replacement.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        // Each case starts from a fresh copy of the good text, so changes never build up across
        // cases.
        QByteArray text = good;
        // ASSERT ends the whole test if a piece is missing, because the remaining cases share the
        // same text.
        ASSERT_TRUE(text.contains(c.from));
        text.replace(c.from, c.to);
        EXPECT_FALSE(ReportDefinition::read(text, &error).has_value());
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }
}
