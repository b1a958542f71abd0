/*
 * Tests the report layout by building each report from JSON text, putting rows into the test
 * workspace's database, running the query and then the layout, and comparing the resulting pages
 * against expected positions in points (72 per inch) and expected text. The pages are flattened
 * into short strings or lists of points before the comparison. The fixture owns a TestHome whose
 * workspace supplies the database, and a layout context whose print date is fixed at 13 Dec 2026
 * 09:05:07, so every date and day count is repeatable. The subreport fixture writes its report
 * files under the installation's Reports folder before each test. Some tests only check that a
 * definition is refused when it is read, comparing the error text.
 */
#include "animal_photos.h"
#include "report_layout.h"
#include "table_rows.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Every item of a page as "<kind> x,y[ w x h] text", in points from the page's top left corner.
QStringList describe(const LaidOutPage& page)
{
    // One string per item, in the page's item order, so a comparison also checks the order in
    // which the layout emits items, such as a highlight box coming before its row's text.
    QStringList out;
    for (const PageItem& item : page.items) {
        QString kind;
        switch (item.type) {
        case PageItem::Type::Text:
            kind = QStringLiteral("T");
            break;
        case PageItem::Type::Barcode:
            kind = QStringLiteral("B");
            break;
        case PageItem::Type::Image:
            kind = QStringLiteral("I");
            break;
        case PageItem::Type::Line:
            kind = QStringLiteral("L");
            break;
        case PageItem::Type::Box:
            kind = QStringLiteral("Box");
            break;
        case PageItem::Type::Chart:
            kind = QStringLiteral("C");
            break;
        }
        // QString::arg(double) writes the shortest form, so a coordinate of 36.0 prints as "36"
        // and the expected strings can use whole numbers; a fractional position would show its
        // decimals.
        QString line = QStringLiteral("%1 %2,%3").arg(kind).arg(item.rect.x()).arg(item.rect.y());
        // A box is described by its size and its fill colour name (lowercase #rrggbb from
        // QColor::name) and not by its text, for example "Box 36,144 216x36 #ffcc00" for a
        // half-inch row across three inches.
        if (item.type == PageItem::Type::Box)
            line += QStringLiteral(" %1x%2 %3").arg(item.rect.width()).arg(item.rect.height()).arg(item.fill.name());
        else
            line += QLatin1Char(' ') + item.text;
        out << line;
    }
    return out;
}

// The shared fixture: each test gets a fresh home and database, so rows inserted in one test never
// reach another.
class ReportLayoutTest : public ::testing::Test
{
protected:
    // Parses the JSON and records a non-fatal failure carrying the reader's message; on failure it
    // returns a default definition, so the test goes on and fails later on its own expectations
    // rather than crashing.
    ReportDefinition definition(const QString& json)
    {
        QString error;
        const auto read = ReportDefinition::read(json.toUtf8(), &error);
        EXPECT_TRUE(read) << error.toStdString();
        return read ? *read : ReportDefinition();
    }

    // Runs the two stages that a report goes through: the query that gathers the rows and then the
    // layout of those rows into pages. A failed query always counts as a test failure. When the
    // caller passes an error string, a failed layout is not a failure here; its reason is handed
    // back instead, which is how the subreport test checks error messages.
    std::optional<LaidOutReport> layOut(const ReportDefinition& report, QString* error = nullptr,
                                        const QString& selection = {})
    {
        QString reason;
        // The selection argument is an extra filter on top of the definition's own data settings;
        // the print date given here is the same one the layout prints, so day counts in filters
        // and in text agree.
        const auto rows =
            ReportQuery::run(ws.db(), report, selection, context.params, context.printDate.date(), &reason);
        EXPECT_TRUE(rows) << reason.toStdString();
        if (!rows)
            return std::nullopt;
        const auto laid = ReportLayout::layOut(report, *rows, context, &reason);
        // Copying the reason even on success leaves the caller's string holding whatever the
        // layout reported, which may be empty.
        if (error)
            *error = reason;
        else
            EXPECT_TRUE(laid) << reason.toStdString();
        return laid;
    }

    // Adds one animal with the given Id, species and sex; the tests sort on Master.Id, so the Ids
    // decide the order of the printed rows.
    void animal(const QString& id, const QString& species, const QString& sex)
    {
        TableRows::insert(ws.db(), QStringLiteral("Master"),
                          {{"Id", id}, {"Species", species}, {"Sex", sex}, {"Inactive", 0}});
    }

    // The home must be declared before ws and context, because members are initialised in
    // declaration order and both of those read from it.
    TestHome home;
    Workspace& ws = home.workspace();
    // The print date is fixed so that {Report.PrintDate}, DaysSince and the date formats give
    // known results. Tests change members such as title, params and usDateFormat before calling
    // layOut, and the other tests read US-style dates such as 12/13/2026.
    ReportLayout::Context context{
        &ws.db(), home.installationPath(), QString(), QString(), QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)), true,
        {}};
};

// A 4 x 4 inch page with half-inch margins: the content is 216 points wide, from 36 to 252.
const char* const kPaged = R"({"format": 1, "title": "Paged", "units": "in",
 "page": {"size": {"width": 4, "height": 4}, "margins": {"left": 0.5, "top": 0.5, "right": 0.5, "bottom": 0.5}},
 "data": {"table": "Master", "sort": [{"field": "Master.Id"}]},
 "bands": {
  "reportHeader": {"height": 0.5, "items": [{"type": "text", "x": 0, "y": 0, "width": 3, "height": 0.5,
                                             "text": "{Report.Title}"}]},
  "pageHeader": {"height": 0.5, "items": [{"type": "text", "x": 0, "y": 0.25, "width": 3, "height": 0.25,
                                           "text": "head {Master.Id}"}]},
  "detail": {"height": 0.5, "highlight": {"when": "{Master.Sex} = \"F\"", "color": "#ffcc00"},
             "items": [{"type": "text", "x": 0.25, "y": 0, "width": 2, "height": 0.5, "text": "{Master.Id}"}]},
  "reportFooter": {"height": 0.5, "items": [{"type": "text", "x": 0, "y": 0, "width": 3, "height": 0.5,
                                             "text": "end"}]},
  "pageFooter": {"height": 0.5, "items": [{"type": "text", "x": 0, "y": 0, "width": 3, "height": 0.5,
                                           "text": "Page {Page.Number} of {Page.Count}"}]}}})";

// Worked layout in points: the content runs from 36 to 252 and the page footer takes 216 to 252.
// On page 1 the report header takes 36 to 72 and the page header 72 to 108 (its item is a quarter
// inch down, at 90), so rows of 36 points fit at 108, 144 and 180. On page 2 the page header takes
// 36 to 72, so four rows fit, A4 to A7. Page 3 holds A8 and A9 and then the report footer at 144.
TEST_F(ReportLayoutTest, BandsFillPagesBetweenPageHeaderAndFooter)
{
    // Only A2 is female, so only its row matches the highlight condition and gets the coloured
    // box.
    for (int i = 1; i <= 9; ++i)
        animal(QStringLiteral("A%1").arg(i), QStringLiteral("Boa"), i == 2 ? QStringLiteral("F") : QStringLiteral("M"));
    // The context title replaces the definition's "Paged", both in the result and in
    // {Report.Title}.
    context.title = QStringLiteral("Given title");
    const auto laid = layOut(definition(QString::fromUtf8(kPaged)));
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->title, QStringLiteral("Given title"));
    // A 4-inch square page is 4 x 72 = 288 points on each side.
    EXPECT_EQ(laid->pageSize, QSizeF(288, 288));
    ASSERT_EQ(laid->pages.size(), 3);
    // Page 1: the report header above the page header, three rows, the footer inside the bottom margin. The
    // highlighted row has its box first, across the content width.
    EXPECT_EQ(describe(laid->pages.at(0)),
              (QStringList{"T 36,36 Given title", "T 36,90 head A1", "T 54,108 A1", "Box 36,144 216x36 #ffcc00",
                           "T 54,144 A2", "T 54,180 A3", "T 36,216 Page 1 of 3"}));
    // A row that does not fit what is left goes to the next page; the page header shows the page's first row, the
    // report footer follows the last row.
    EXPECT_EQ(describe(laid->pages.at(1)), (QStringList{"T 36,54 head A4", "T 54,72 A4", "T 54,108 A5", "T 54,144 A6",
                                                        "T 54,180 A7", "T 36,216 Page 2 of 3"}));
    EXPECT_EQ(describe(laid->pages.at(2)),
              (QStringList{"T 36,54 head A8", "T 54,72 A8", "T 54,108 A9", "T 36,144 end", "T 36,216 Page 3 of 3"}));
}

TEST_F(ReportLayoutTest, ABandTallerThanThePageGetsAPageOfItsOwnAndIsCut)
{
    // Fits the portrait page; the runner turning it to landscape leaves 3 inches for a 5-inch band.
    ReportDefinition report = definition(QStringLiteral(R"({"format": 1, "title": "Tall", "units": "in",
     "page": {"size": {"width": 4, "height": 6}, "margins": {"left": 0.5, "top": 0.5, "right": 0.5, "bottom": 0.5}},
     "data": {"table": "Master", "sort": [{"field": "Master.Id"}]},
     "bands": {"detail": {"height": 5, "items": [
        {"type": "text", "x": 0, "y": 0, "width": 2, "height": 0.5, "text": "{Master.Id}"},
        {"type": "box", "x": 0, "y": 2, "width": 2, "height": 2},
        {"type": "barcode", "x": 0, "y": 4, "width": 2, "height": 0.5, "field": "Master.Id"}]}}})"));
    // Landscape swaps the 4 x 6 inch page to 6 wide by 4 tall, leaving 288 - 72 = 216 points (3
    // inches) of content for a band of 360 points.
    report.page.landscape = true;
    for (const char* id : {"A1", "A2", "A3"})
        animal(QString::fromLatin1(id), QStringLiteral("Boa"), QStringLiteral("M"));
    const auto laid = layOut(report);
    ASSERT_TRUE(laid);
    // Three rows each taller than a page give exactly one page each.
    ASSERT_EQ(laid->pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        // The box is cut at the bottom margin (252 points down a 288-point page); the barcode below it is left out.
        EXPECT_EQ(describe(laid->pages.at(p)),
                  (QStringList{QStringLiteral("T 36,36 A%1").arg(p + 1), QStringLiteral("Box 36,180 144x72 #000000")}));
    }
}

TEST_F(ReportLayoutTest, GroupHeadersAndFootersFollowTheGroupValues)
{
    const ReportDefinition report = definition(QStringLiteral(R"({"format": 1, "title": "Groups", "units": "in",
     "page": {"size": "Letter"},
     "data": {"table": "Master", "sort": [{"field": "Master.Id"}]},
     "groups": [
      {"field": "Master.Species", "newPage": true,
       "header": {"height": 0.5, "items": [{"type": "text", "x": 0, "y": 0, "width": 3, "height": 0.5,
                                            "text": "species {Master.Species} from {Master.Id}"}]},
       "footer": {"height": 0.5, "items": [{"type": "text", "x": 0, "y": 0, "width": 3, "height": 0.5,
                                            "text": "end {Master.Species} at {Master.Id}"}]}},
      {"field": "Master.Sex",
       "header": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 3, "height": 0.25,
                                             "text": "sex {Master.Sex}"}]},
       "footer": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 3, "height": 0.25,
                                             "text": "end sex {Master.Sex} at {Master.Id}"}]}}],
     "bands": {"detail": {"height": 0.25, "items": [{"type": "text", "x": 1, "y": 0, "width": 2, "height": 0.25,
                                                    "text": "{Master.Id}"}]},
               "reportFooter": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 2,
                                                           "height": 0.25, "text": "done"}]}}})"));
    // The rows are inserted out of order; the Id sort puts A2 before A3, and it also keeps each
    // species together in this data, so the species group changes only once.
    animal(QStringLiteral("A1"), QStringLiteral("Boa"), QStringLiteral("F"));
    animal(QStringLiteral("A3"), QStringLiteral("Boa"), QStringLiteral("M"));
    animal(QStringLiteral("A2"), QStringLiteral("Boa"), QStringLiteral("M"));
    animal(QStringLiteral("B1"), QStringLiteral("Python"), QStringLiteral("F"));
    const auto laid = layOut(report);
    ASSERT_TRUE(laid);
    // Without newPage on the species group, everything would fit on one Letter page.
    ASSERT_EQ(laid->pages.size(), 2);
    // Default margins are zero here, so items start at 0,0. Trace: the species header takes 0 to
    // 36, the sex header 36 to 54, A1 at 54 (x 1 inch = 72), its sex footer at 72. Headers show
    // the first row of their group ("from A1"), footers the last ("at A3").
    EXPECT_EQ(describe(laid->pages.at(0)),
              (QStringList{"T 0,0 species Boa from A1", "T 0,36 sex F", "T 72,54 A1", "T 0,72 end sex F at A1",
                           "T 0,90 sex M", "T 72,108 A2", "T 72,126 A3", "T 0,144 end sex M at A3",
                           "T 0,162 end Boa at A3"}));
    // The outer group with newPage starts the next species on a new page.
    EXPECT_EQ(describe(laid->pages.at(1)),
              (QStringList{"T 0,0 species Python from B1", "T 0,36 sex F", "T 72,54 B1", "T 0,72 end sex F at B1",
                           "T 0,90 end Python at B1", "T 0,126 done"}));
}

TEST_F(ReportLayoutTest, LabelsGoAcrossThenDownAndANewSheetWhenFull)
{
    // Two by two labels of 1.75 x 1.5 inches with half-inch gaps inside quarter-inch margins.
    const ReportDefinition report = definition(QStringLiteral(R"({"format": 1, "title": "Labels", "units": "in",
     "page": {"size": {"width": 4.5, "height": 4}, "margins": {"left": 0.25, "top": 0.25, "right": 0.25, "bottom": 0.25},
              "labels": {"across": 2, "down": 2, "width": 1.75, "height": 1.5, "gapAcross": 0.5, "gapDown": 0.5}},
     "data": {"table": "Master", "sort": [{"field": "Master.Id"}]},
     "bands": {"detail": {"height": 1.5, "highlight": {"when": "{Master.Sex} = \"F\"", "color": "#00ff00"},
                          "items": [{"type": "barcode", "x": 0.25, "y": 0.25, "width": 1.5, "height": 1,
                                     "field": "Master.Name"}]},
               "pageFooter": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 1, "height": 0.25,
                                                         "text": "sheet {Page.Number}/{Page.Count}"}]}}})"));
    // These rows are added without Species or Inactive; the label test needs only Id, Name and
    // Sex.
    for (const char* id : {"L1", "L2", "L3", "L4", "L5"})
        TableRows::insert(ws.db(), QStringLiteral("Master"),
                          {{"Id", id}, {"Name", QStringLiteral("N%1").arg(QLatin1String(id))}, {"Sex", "M"}});
    // L2 becomes the only female, so only its label gets the green highlight box.
    ws.db().exec(QStringLiteral("UPDATE Master SET Sex = 'F' WHERE Id = 'L2'"));
    // A label without a value to scan gets no barcode.
    ws.db().exec(QStringLiteral("UPDATE Master SET Name = NULL WHERE Id = 'L4'"));
    const auto laid = layOut(report);
    ASSERT_TRUE(laid);
    ASSERT_EQ(laid->pages.size(), 2);
    // Labels are 126 x 108 points with 36-point gaps, so the columns start at 18 and 18 + 126 + 36
    // = 180, and the rows at 18 and 162. Barcodes sit a quarter inch (18) inside their labels. L4
    // has no name and no barcode, L5 goes to the second sheet, and the 18-point page footer sits
    // at 288 - 18 - 18 = 252.
    EXPECT_EQ(describe(laid->pages.at(0)), (QStringList{"B 36,36 NL1", "Box 180,18 126x108 #00ff00", "B 198,36 NL2",
                                                        "B 36,180 NL3", "T 18,252 sheet 1/2"}));
    EXPECT_EQ(describe(laid->pages.at(1)), (QStringList{"B 36,36 NL5", "T 18,252 sheet 2/2"}));
}

// A barcode is left out when its data is empty or only spaces; control characters are keys a scanner types.
TEST_F(ReportLayoutTest, BarcodesOfOnlySpacesAreLeftOutButControlKeysPrint)
{
    // The rows come inline from the definition rather than from a table; the tiny page and bands
    // only give every row a place, and the test collects barcodes from all pages.
    const ReportDefinition report = definition(QStringLiteral(R"({"format": 1, "title": "Keys", "units": "in",
     "page": {"size": {"width": 2, "height": 1}},
     "data": {"rows": {"name": "Keys", "columns": ["Code"], "values": [[""], ["   "], ["\r"], ["\t"], [" \t "], ["A B"]]}},
     "bands": {"detail": {"height": 0.1, "items": [{"type": "barcode", "x": 0, "y": 0, "width": 1, "height": 0.1,
                                                   "text": "{Keys.Code}"}]}}})"));
    const auto laid = layOut(report);
    ASSERT_TRUE(laid);
    QStringList encoded;
    for (const LaidOutPage& page : laid->pages)
        for (const PageItem& item : page.items)
            if (item.type == PageItem::Type::Barcode)
                encoded << item.text;
    // Only the plain empty string and the string of spaces are dropped; a carriage return, a tab,
    // and spaces around a tab all print, and the inner space of "A B" is kept.
    EXPECT_EQ(encoded, (QStringList{"\r", "\t", " \t ", "A B"}));
}

TEST_F(ReportLayoutTest, PlaceholdersAreFormatted)
{
    const ReportDefinition report = definition(QStringLiteral(R"({"format": 1, "title": "Formats", "units": "in",
     "page": {"size": "Letter"},
     "data": {"table": "Master", "parameters": [{"name": "Dates", "type": "daterange"}, {"name": "Who"}]},
     "bands": {"detail": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 8, "height": 0.25,
       "text": "{Master.DOB}|{Master.DOB:date}|{Master.DateIn:datetime}|{Master.Sold}|{Master.Dead}|{Master.Inactive:yesno}|{Master.Cost:0}|{Master.Cost:0.00}|{Master.Cost:#,##0.00}|{Master.Market:#,##0.00}|{Master.Market}|{Master.Name}|{Report.PrintDate}|{Report.PrintDate:datetime}|{Parameter.Dates}|{Parameter.who}"}]}}})"));
    TableRows::insert(ws.db(), QStringLiteral("Master"),
                      {{"Id", "F1"},
                       {"DOB", "2024-03-04"},
                       {"DateIn", "2024-05-06"},
                       {"Sold", 1},
                       {"Dead", QVariant()},
                       {"Inactive", 0},
                       {"Cost", 1234.567},
                       {"Market", -1234567.891},
                       {"Name", QVariant()}});
    // A date range parameter prints as its two ends joined by " - ", each written in the current
    // date style.
    context.params[QStringLiteral("Dates")] =
        ParameterValue::range(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"));
    // The key "WHO", the declared name "Who" and the placeholder {Parameter.who} differ only in
    // case, and the expected "Ann" shows that parameter names match regardless of case.
    context.params[QStringLiteral("WHO")] = ParameterValue::single(QStringLiteral("Ann"));
    // The same row laid out twice, once per date style. The numeric formats round (1234.567
    // becomes 1235 with "0" and 1234.57 with "0.00"), "#,##0.00" adds thousands separators, and an
    // unformatted number prints in full. The null Dead and Inactive 0 print "No", Sold 1 prints
    // "Yes", and the null Name prints nothing.
    const struct
    {
        bool us;
        const char* text;
    } cases[] = {
        {true, "03/04/2024|03/04/2024|05/06/2024 00:00:00|Yes|No|No|1235|1234.57|1,234.57|-1,234,567.89|-1234567.891||"
               "12/13/2026|12/13/2026 09:05:07|12/01/2026 - 12/31/2026|Ann"},
        {false, "04/03/2024|04/03/2024|06/05/2024 00:00:00|Yes|No|No|1235|1234.57|1,234.57|-1,234,567.89|-1234567.891||"
                "13/12/2026|13/12/2026 09:05:07|01/12/2026 - 31/12/2026|Ann"},
    };
    // The context is changed before each layout, so the report is laid out again with the new date
    // style instead of reusing an earlier result.
    for (const auto& c : cases) {
        context.usDateFormat = c.us;
        const auto laid = layOut(report);
        ASSERT_TRUE(laid);
        ASSERT_EQ(laid->pages.size(), 1);
        ASSERT_EQ(laid->pages.at(0).items.size(), 1);
        EXPECT_EQ(laid->pages.at(0).items.at(0).text, QString::fromUtf8(c.text)) << (c.us ? "US" : "EU");
    }
}

// A solid square of one colour, encoded as JPEG by the program's own photo code. JPEG is lossy, so
// the checks below classify colours by thresholds instead of exact values.
QByteArray picture(QColor color, int size = 40)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    return AnimalPhotos::encodeJpeg(image);
}

TEST_F(ReportLayoutTest, PhotosAndTheLogoAreFoundForEachAnimal)
{
    const ReportDefinition report = definition(QStringLiteral(R"({"format": 1, "title": "Cards", "units": "in",
     "page": {"size": "Letter"},
     "data": {"table": "Master", "sort": [{"field": "Master.Id"}]},
     "bands": {"detail": {"height": 1, "items": [
       {"type": "image", "x": 0, "y": 0, "width": 1, "height": 1, "source": "firstPhoto"},
       {"type": "image", "x": 1, "y": 0, "width": 1, "height": 1, "source": "cardPhoto"},
       {"type": "image", "x": 2, "y": 0, "width": 1, "height": 1, "source": "cofoPhoto"},
       {"type": "image", "x": 3, "y": 0, "width": 1, "height": 1, "source": "logo"}]}}})"));
    for (const char* id : {"A1", "B2", "C3"})
        animal(QString::fromLatin1(id), QStringLiteral("Boa"), QStringLiteral("M"));
    // Adds a photo row for an animal; the card and cofo flags mark which picture a card or a
    // certificate should prefer.
    const auto photo = [&](const char* id, const char* stamp, const QByteArray& data, int card, int cofo) {
        TableRows::insert(ws.db(), QStringLiteral("Photos"),
                          {{"Id", id}, {"Stamp", stamp}, {"Photo", data}, {"Cardphoto", card}, {"cofo", cofo}});
    };
    // A1: red first (the prefixed stamp sorts before the older one), green on cards, blue on certificates; its large
    // picture is read at no more than the print needs (an inch at 150 dots per inch).
    photo("A1", "20260201000000", picture(Qt::green), 1, 0);
    photo("A1", "0000*20260301000000", picture(Qt::red, 2000), 0, 0);
    photo("A1", "20260101000000", picture(Qt::blue), 0, 1);
    // C3: one picture, not chosen for cards: the card shows it all the same.
    photo("C3", "20260101000000", picture(Qt::yellow), 0, 0);
    // The logo is stored once in the setup table and bound as a query parameter, so every animal's
    // logo item shows it.
    ws.db().exec(QStringLiteral("UPDATE usersetup SET Logo = ?"), {picture(Qt::magenta)});

    const auto laid = layOut(report);
    ASSERT_TRUE(laid);
    ASSERT_EQ(laid->pages.size(), 1);
    const QList<PageItem>& items = laid->pages.at(0).items;
    // Four image items for each of three animals gives 12 items, including the ones with no
    // picture.
    ASSERT_EQ(items.size(), 12);
    // Each picture as the colour it shows, "-" for none.
    QStringList shown;
    for (const PageItem& item : items) {
        EXPECT_EQ(item.type, PageItem::Type::Image);
        if (item.image.isNull()) {
            shown << QStringLiteral("-");
            continue;
        }
        // The centre pixel avoids any JPEG edge effects; magenta and yellow are tested before red,
        // green and blue because each of them also passes one of the single-channel checks.
        const QColor c = item.image.pixelColor(item.image.width() / 2, item.image.height() / 2);
        shown << (c.red() > 200 && c.blue() > 200    ? QStringLiteral("magenta")
                  : c.red() > 200 && c.green() > 200 ? QStringLiteral("yellow")
                  : c.red() > 200                    ? QStringLiteral("red")
                  : c.green() > 200                  ? QStringLiteral("green")
                  : c.blue() > 200                   ? QStringLiteral("blue")
                                                     : c.name());
    }
    // Per animal: first photo, card photo, certificate photo, logo. B2 has no photos and gets only
    // the logo. C3's only picture serves as both its first photo and its card photo, while its
    // certificate item stays empty.
    EXPECT_EQ(shown, (QStringList{"red", "green", "blue", "magenta", "-", "-", "-", "magenta", "yellow", "yellow", "-",
                                  "magenta"}));
    // The 2000-pixel red picture comes back at 150 x 150, one inch at 150 dots per inch, and not
    // at its stored size.
    EXPECT_EQ(items.at(0).image.size(), QSize(150, 150));
    EXPECT_EQ(items.at(0).rect, QRectF(0, 0, 72, 72));
    // Item 7 is B2's logo: the fourth column (3 inches = 216) of the second one-inch row (72).
    EXPECT_EQ(items.at(7).rect, QRectF(216, 72, 72, 72));
}

TEST_F(ReportLayoutTest, ChartsPlotTheRowsOfTheirBand)
{
    const ReportDefinition report = definition(QStringLiteral(R"({"format": 1, "title": "Growth", "units": "in",
     "page": {"size": "Letter"},
     "data": {"table": "Activity", "sort": [{"field": "Activity.Date"}]},
     "groups": [{"field": "Activity.Id",
       "header": {"height": 2, "items": [{"type": "chart", "x": 0, "y": 0, "width": 4, "height": 2,
                  "xField": "Activity.Date", "yField": "Activity.Weight", "title": "{Activity.Id}"}]}}],
     "bands": {"detail": {"height": 0.25, "items": [{"type": "chart", "x": 0, "y": 0, "width": 4, "height": 0.25,
                  "xField": "Activity.Length", "yField": "Activity.Weight"}]},
               "reportFooter": {"height": 2, "items": [{"type": "chart", "x": 0, "y": 0, "width": 4, "height": 2,
                  "xField": "Activity.Date", "yField": "Activity.Weight", "title": "All"}]}}})"));
    // Weights go in as QVariant so that the third A1 row can carry a null weight, which charts
    // leave out.
    const struct
    {
        const char* id;
        const char* date;
        QVariant weight;
        double length;
    } rows[] = {{"A1", "2026-01-02", 110.5, 30},
                {"A1", "2026-01-01", 100, 29},
                {"A1", "2026-01-03", QVariant(), 31},
                {"B2", "2026-01-01", 50, 20}};
    for (const auto& r : rows) {
        TableRows::insert(
            ws.db(), QStringLiteral("Activity"),
            {{"Id", r.id}, {"Date", r.date}, {"Activity", "Measurements"}, {"Weight", r.weight}, {"Length", r.length}});
    }
    const auto laid = layOut(report);
    ASSERT_TRUE(laid);
    // Group headers of 2 inches, four detail rows of a quarter inch and a 2-inch footer add up to
    // 504 points, within one Letter page.
    ASSERT_EQ(laid->pages.size(), 1);
    // Date axes are plotted as Julian day numbers, so consecutive days differ by exactly 1.
    const double jan1 = double(QDate(2026, 1, 1).toJulianDay());
    QList<QList<QPointF>> charts;
    for (const PageItem& item : laid->pages.at(0).items) {
        ASSERT_EQ(item.type, PageItem::Type::Chart);
        charts << item.points;
    }
    // A1's group (its row without a weight left out), its three rows, B2's group and row, then every row.
    const QList<QList<QPointF>> expected{{{jan1, 100}, {jan1 + 1, 110.5}},
                                         {{29, 100}},
                                         {{30, 110.5}},
                                         {},
                                         {{jan1, 50}},
                                         {{20, 50}},
                                         {{jan1, 100}, {jan1 + 1, 110.5}, {jan1, 50}}};
    EXPECT_EQ(charts, expected);
    const PageItem& first = laid->pages.at(0).items.at(0);
    EXPECT_TRUE(first.xIsDate);
    EXPECT_FALSE(laid->pages.at(0).items.at(1).xIsDate);
    EXPECT_EQ(first.xLabel, QStringLiteral("Date"));
    EXPECT_EQ(first.yLabel, QStringLiteral("Weight"));
    // The dates of the axis are written as the setup writes dates (the fixture's setting: US).
    EXPECT_EQ(first.xDateFormat, QStringLiteral("MM/dd/yyyy"));
}

class SubreportTest : public ReportLayoutTest
{
protected:
    // Runs before each subreport test: it writes the subreport file and fills Master and Activity,
    // so each test then lays out only a main report that names the file.
    void SetUp() override
    {
        write(QStringLiteral("feedings.rpt"), R"({"format": 1, "title": "Feedings", "units": "in",
         "page": {"size": "Letter"},
         "data": {"table": "Activity", "selection": "{Activity.Activity} <> \"Shed\"",
                  "sort": [{"field": "Activity.Date"}]},
         "bands": {"reportHeader": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 2,
                                                              "height": 0.25, "text": "{Report.Title}"}]},
                   "detail": {"height": 0.25, "items": [{"type": "text", "x": 0.5, "y": 0, "width": 2,
                                                        "height": 0.25, "text": "{Activity.Id} {Activity.Date}"}]}}})");
        // The second Id contains a double quote, a single quote and a backslash; the sort by Id
        // puts A1, N0 and then this Id in that order.
        for (const char* id : {"A1", "Q\"5'\\", "N0"})
            animal(QString::fromLatin1(id), QStringLiteral("Boa"), QStringLiteral("M"));
        // The extra rows have Ids that are a prefix of the quoted Id or a piece of formula text;
        // neither belongs to any animal, and neither may show up in a subreport.
        const struct
        {
            const char* id;
            const char* date;
            const char* activity;
        } rows[] = {{"A1", "2026-01-03", "Feed"},
                    {"A1", "2026-01-01", "Feed"},
                    {"A1", "2026-01-02", "Shed"},
                    {"A1", "2026-01-04", "Feed"},
                    {"Q\"5'\\", "2026-02-01", "Feed"},
                    {"Q\"5", "2026-02-02", "Feed"},
                    {"A1\" or \"1\" = \"1", "2026-02-03", "Feed"}};
        for (const auto& r : rows)
            TableRows::insert(ws.db(), QStringLiteral("Activity"),
                              {{"Id", r.id}, {"Date", r.date}, {"Activity", r.activity}});
    }

    // Writes a report file where the layout looks for named reports; mkpath also creates any
    // missing parent folders.
    void write(const QString& name, const QByteArray& text)
    {
        QDir().mkpath(home.installationPath() + QStringLiteral("Reports"));
        QFile file(home.installationPath() + QStringLiteral("Reports/") + name);
        // A fatal assertion inside a helper returns only from the helper, so the calling test
        // keeps running and then fails on the missing file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The main report: one inch per animal, its feedings in a box of four lines.
    static QString mainReport(const QString& subreport)
    {
        // The report name is placed into the JSON unescaped, so the names passed in must not
        // contain quotes. The link ties each animal's Id to the activities shown in its box.
        return QStringLiteral(R"({"format": 1, "title": "Animals", "units": "in", "page": {"size": "Letter"},
         "data": {"table": "Master", "sort": [{"field": "Master.Id"}]},
         "bands": {"detail": {"height": 1.5, "items": [
           {"type": "text", "x": 0, "y": 0, "width": 2, "height": 0.25, "text": "{Master.Id}"},
           {"type": "subreport", "x": 1, "y": 0.25, "width": 3, "height": 1, "report": "%1",
            "link": {"from": "Master.Id", "to": "Activity.Id"}}]}}})")
            .arg(subreport);
    }
};

TEST_F(SubreportTest, ASubreportListsTheRowsLinkedToItsRowInsideItsBox)
{
    // Trace: each main row is 1.5 inches (108 points), so A1, N0 and the quoted Id start at 0, 108
    // and 216. Each subreport box starts 18 points lower and one inch across; its title is at x
    // 72, and its rows are at x 72 + 36 = 108, 18 points apart. N0 has no activities, so it shows
    // only the title; A1's feedings appear in date order, and its Shed row is left out by the
    // subreport's own selection.
    const auto laid = layOut(definition(mainReport(QStringLiteral("feedings"))));
    ASSERT_TRUE(laid);
    ASSERT_EQ(laid->pages.size(), 1);
    // A1 has three feedings besides its shed; the box holds the title and three lines, so the fourth is cut off.
    // The Id with quotes and a backslash matches itself only, never the Ids that a spliced formula would.
    EXPECT_EQ(describe(laid->pages.at(0)),
              (QStringList{"T 0,0 A1", "T 72,18 Feedings", "T 108,36 A1 01/01/2026", "T 108,54 A1 01/03/2026",
                           "T 108,72 A1 01/04/2026", "T 0,108 N0", "T 72,126 Feedings", "T 0,216 Q\"5'\\",
                           "T 72,234 Feedings", "T 108,252 Q\"5'\\ 02/01/2026"}));
}

TEST_F(SubreportTest, AMissingOrBadSubreportFailsTheLayoutNamingIt)
{
    // The broken file parses as JSON but has no page, data or bands, so reading it fails.
    write(QStringLiteral("broken.rpt"), R"({"format": 1, "title": "Broken"})");
    // The self file is the main report pointing at itself; the layout detects the cycle instead of
    // recursing.
    write(QStringLiteral("self.rpt"), mainReport(QStringLiteral("self")).toUtf8());
    const struct
    {
        const char* name;
        const char* error;
    } cases[] = {
        {"missing", "The subreport \"missing\" cannot be used: The report \"missing.rpt\" is neither in "},
        {"broken", "The subreport \"broken\" cannot be used: "},
        {"self", "The subreport \"self\" contains itself."},
    };
    // Only the start of each message is compared, because the missing-file message goes on to list
    // the places that were searched.
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(layOut(definition(mainReport(QString::fromLatin1(c.name))), &error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << error.toStdString();
    }
}

} // namespace

// A due mark in the way the maintenance report uses it: the days from a stored date to the print date (13 Dec 2026)
// as a format, and an item printed only when a condition on them holds.
TEST_F(ReportLayoutTest, DaysSinceCountsToThePrintDateInFormatsAndConditions)
{
    // One rack per case: the last watering date as stored, the schedule in days, the expected
    // printed text, and whether the DUE item should appear.
    struct Case
    {
        const char* rack;
        QVariant last;
        QVariant schedule;
        const char* shown; // the date and the days as printed
        bool due;
    };
    // Counted to 13 Dec 2026. A null or unreadable date gives empty days; an unreadable date
    // prints as stored, and surrounding blanks are trimmed. With no days, the comparison inside
    // "not" does not hold, so the rack is due. 2026-01-01 is day 1 and 13 Dec is day 347 of a
    // non-leap year, so 346 days have passed, yet a schedule of 0 or none fails "waterdue > 0".
    const Case cases[] = {
        {"R01 never done", QVariant(), 7, " d=", true},
        {"R02 today", "20261213", 7, "12/13/2026 d=0", false},
        {"R03 on schedule", "20261206", 7, "12/06/2026 d=7", true},
        {"R04 a day early", "20261207", 7, "12/07/2026 d=6", false},
        {"R05 future", "20261220", 7, "12/20/2026 d=-7", false},
        {"R06 stored ISO", "2026-12-01", 7, "12/01/2026 d=12", true},
        {"R07 no such day", "20261232", 7, "20261232 d=", true},
        {"R08 not a date", "abc", 7, "abc d=", true},
        {"R09 schedule 0", "20260101", 0, "01/01/2026 d=346", false},
        {"R10 no schedule", "20260101", QVariant(), "01/01/2026 d=346", false},
        {"R11 blanks", " 20261201 ", 7, "12/01/2026 d=12", true},
    };
    // The rack names begin R01 to R11, so the sort on Rackid prints them in the order of this
    // array.
    for (const Case& c : cases) {
        TableRows::insert(ws.db(), QStringLiteral("rack"),
                          {{"Rackid", QString::fromLatin1(c.rack)}, {"lastwater", c.last}, {"waterdue", c.schedule}});
    }
    // A raw string with the delimiter json, so the quotes and parentheses in the formula need no
    // escaping.
    const QString json = QString::fromUtf8(R"json({"format": 1, "title": "Due", "units": "in",
 "page": {"size": {"width": 6, "height": 6}},
 "data": {"table": "rack", "sort": [{"field": "rack.Rackid"}]},
 "bands": {"detail": {"height": 0.25, "items": [
   {"type": "text", "x": 0, "y": 0, "width": 4, "height": 0.25,
    "text": "{rack.Rackid}: {rack.lastwater:date} d={rack.lastwater:days}"},
   {"type": "text", "x": 4, "y": 0, "width": 1, "height": 0.25, "text": "DUE",
    "when": "{rack.waterdue} > 0 and not (DaysSince({rack.lastwater}) < {rack.waterdue})"}]}}})json");
    const auto laid = layOut(definition(json));
    ASSERT_TRUE(laid);
    ASSERT_EQ(laid->pages.size(), 1);
    QStringList shown;
    // The DUE item follows its row's text item on the page, so it is joined onto the last line
    // collected.
    for (const PageItem& item : laid->pages.at(0).items) {
        if (item.text == QStringLiteral("DUE"))
            shown.last() += QStringLiteral(" DUE");
        else
            shown << item.text;
    }
    QStringList expected;
    for (const Case& c : cases)
        expected << QStringLiteral("%1: %2%3")
                        .arg(QString::fromLatin1(c.rack), QString::fromLatin1(c.shown),
                             c.due ? QStringLiteral(" DUE") : QString());
    EXPECT_EQ(shown, expected);

    // As a row filter, with the value on either side and in a range (its print date bound where it stands).
    const auto racks = [&](const QString& selection) {
        // Runs the query alone, without layout or parameters, returning the first three characters
        // of each rack name (for example "R03").
        QString reason;
        const auto def = definition(json);
        const auto rows = ReportQuery::run(ws.db(), def, selection, {}, context.printDate.date(), &reason);
        EXPECT_TRUE(rows) << reason.toStdString();
        QStringList ids;
        for (int i = 0; rows && i < rows->rows.size(); ++i)
            ids << rows->value(i, {"rack", "Rackid"}).toString().left(3);
        return ids;
    };
    // At least 7 days: R03 (7), R06 and R11 (12), and R09 and R10 (346); racks with no countable
    // date are excluded.
    EXPECT_EQ(racks(QStringLiteral("7 <= DaysSince({rack.lastwater})")),
              (QStringList{"R03", "R06", "R09", "R10", "R11"}));
    // "in 0 to 6" is an inclusive range: R02 (0) and R04 (6) match, and R05 at -7 does not.
    EXPECT_EQ(racks(QStringLiteral("{rack.Rackid} <> \"x\" and DaysSince({rack.lastwater}) in 0 to 6")),
              (QStringList{"R02", "R04"}));
    // "[0, 12]" is a list of two values, not a range: R03 at 7 days and R04 at 6 days are left
    // out, leaving R02 (0) and R06 and R11 (12), all with a schedule of 7.
    EXPECT_EQ(racks(QStringLiteral("DaysSince({rack.lastwater}) in [0, 12] and {rack.waterdue} = 7")),
              (QStringList{"R02", "R06", "R11"}));
}

TEST_F(ReportLayoutTest, DaysSinceIsRefusedWhereItCannotCount)
{
    // Builds a definition whose selection is the given formula and returns the error from reading
    // it; the definition is expected to be refused.
    const auto refused = [](const char* formula) {
        const QString json =
            QStringLiteral(R"json({"format": 1, "title": "x", "units": "in", "page": {"size": "Letter"},
 "data": {"table": "rack", "selection": "%1"}, "bands": {"detail": {"height": 1}}})json")
                .arg(QString::fromUtf8(formula));
        QString error;
        EXPECT_FALSE(ReportDefinition::read(json.toUtf8(), &error)) << formula;
        return error;
    };
    // waterdue holds a number, so DaysSince on it is refused when the file is read, not when the
    // report runs.
    EXPECT_EQ(refused("DaysSince({rack.waterdue}) > 1"),
              QStringLiteral("data.selection: DaysSince reads a date or a text field holding a date, not "
                             "rack.waterdue."));
    // The formula is 27 characters long, so character 28 is just past its end, where a comparison
    // was expected.
    EXPECT_EQ(refused("DaysSince({rack.lastwater})"),
              QStringLiteral("data.selection: The selection formula expects a comparison at character 28, not the "
                             "end of the formula."));
    // Outside a report there is no print date to count to.
    QString error;
    // Compiling with an empty context gives no print date, so DaysSince cannot be counted and is
    // refused.
    EXPECT_FALSE(SelectionFormula::compile(QStringLiteral("DaysSince({rack.lastwater}) > 1"), {}, &error));
    EXPECT_EQ(error, QStringLiteral("DaysSince can only be used in a report, which has a print date."));
}

// Computed fields and totals: a profit per animal from its prices and the costs summed over its activities, totals
// over each species and over the report, counts with a condition and of different values, and the latest real
// feeding from the summary of the program.
TEST_F(ReportLayoutTest, TotalsComputedFieldsAndSummariesFillTheirBands)
{
    const ReportDefinition report = definition(QStringLiteral(R"({"format": 1, "title": "Sums", "units": "in",
     "page": {"size": "Letter"},
     "data": {"table": "Master",
      "joins": [{"table": "Master2", "from": "Master.Id", "to": "Master2.Id", "kind": "left"},
                {"table": "animalcost", "from": "Master.Id", "to": "animalcost.Id", "kind": "left"},
                {"table": "lastfeeding", "from": "Master.Id", "to": "lastfeeding.Id", "kind": "left"}],
      "computed": [{"name": "Profit", "expression": "{Master2.SoldPrice} - {Master.Cost} - {animalcost.Cost}"},
                   {"name": "Half", "expression": "-(1 + {animalcost.Feedings}) / 2"},
                   {"name": "PerFeed", "expression": "{Master.Cost} / {animalcost.Feedings}"}],
      "totals": [{"name": "Animals", "function": "count"},
                 {"name": "Females", "function": "count", "when": "{Master.Sex} = \"F\""},
                 {"name": "Sexes", "function": "count", "field": "Master.Sex", "distinct": true},
                 {"name": "Profit", "function": "sum", "field": "Computed.Profit"},
                 {"name": "Best", "function": "maximum", "field": "Computed.Profit"},
                 {"name": "MeanCost", "function": "average", "field": "Master.Cost"},
                 {"name": "NoCost", "function": "average", "field": "Master.Cost", "when": "{Master.Sex} = \"X\""}],
      "sort": [{"field": "Computed.Profit", "descending": true}]},
     "groups": [{"field": "Master.Species",
       "footer": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 7, "height": 0.25,
         "text": "{Master.Species}: {Total.Animals} animals, {Total.Females} F, {Total.Sexes} sexes, profit {Total.Profit:#,##0.00}"}]}}],
     "bands": {"detail": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 7, "height": 0.25,
         "text": "{Master.Id} {Computed.Profit:0.00} {Computed.Half} [{Computed.PerFeed}] fed {lastfeeding.Date:date}"}]},
               "reportFooter": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 7, "height": 0.25,
         "text": "all {Total.Animals}, profit {Total.Profit:0.00}, best {Total.Best}, mean {Total.MeanCost:0.00} [{Total.NoCost}]"}]}}})"));
    Database& db = ws.db();
    // Adds an animal together with its Master2 row; a null price leaves SoldPrice empty, and in
    // Profit it acts as 0.
    const auto sold = [&](const char* id, const char* species, const char* sex, double cost, const QVariant& price) {
        TableRows::insert(db, QStringLiteral("Master"),
                          {{"Id", id}, {"Species", species}, {"Sex", sex}, {"Cost", cost}, {"Inactive", 0}});
        TableRows::insert(db, QStringLiteral("Master2"), {{"Id", id}, {"SoldPrice", price}});
    };
    sold("A1", "Boa", "F", 100, 250);
    sold("A2", "Boa", "M", 50, QVariant());
    sold("B1", "Python", "F", 1000.5, 1500);
    // The stamp joins the Id, date and activity, giving each activity row a distinct value.
    const auto activity = [&](const char* id, const char* date, const char* what, double cost, bool refused) {
        TableRows::insert(db, QStringLiteral("Activity"),
                          {{"Id", id}, {"Date", date}, {"Activity", what}, {"TotalAssociatedCost", cost},
                           {"FoodRefused", refused ? 1 : 0}, {"Stamp", QString::fromLatin1(id) + date + what}});
    };
    activity("A1", "2026-11-01", "Feed", 2.5, false);
    activity("A1", "2026-11-20", "Feed", 2.5, true); // refused: no food, but its cost counts
    activity("A1", "2026-10-01", "Medication", 10, false);
    activity("B1", "2026-12-01", "Feed", 4, false);

    const auto laid = layOut(report);
    ASSERT_TRUE(laid);
    ASSERT_EQ(laid->pages.size(), 1);
    // Trace: A1 has two Feed rows, so Feedings is 2, Half is -(1 + 2) / 2 = -1.5 and PerFeed is
    // 100 / 2 = 50. A2 has no activity, so the joined fields are empty, Half is -0.5 and PerFeed
    // is empty. A1's last feeding is 11/01 and not the refused 11/20. The Boa rows come before B1
    // despite the descending profit sort, and within Boa A1 (135) comes before A2 (-50). Group
    // totals restart per species. The mean cost is (100 + 50 + 1000.5) / 3 = 383.5, and an average
    // over no matching rows prints empty.
    QStringList texts;
    for (const PageItem& item : laid->pages.at(0).items)
        texts << item.text;
    // Boa: A1 250 - 100 - 15 = 135; A2 0 - 50 - 0 = -50 (no feeding: no cost per feeding). Python: 1500 - 1000.5 - 4.
    EXPECT_EQ(texts, (QStringList{"A1 135.00 -1.5 [50] fed 11/01/2026", "A2 -50.00 -0.5 [] fed ",
                                  "Boa: 2 animals, 1 F, 2 sexes, profit 85.00",
                                  "B1 495.50 -1 [1000.5] fed 12/01/2026",
                                  "Python: 1 animals, 1 F, 1 sexes, profit 495.50",
                                  "all 3, profit 580.50, best 495.5, mean 383.50 []"}));
}

TEST_F(ReportLayoutTest, ComputedFieldsTotalsAndSummariesAreCheckedWhenRead)
{
    const auto refused = [](const char* data) {
        QString error;
        const QString json = QStringLiteral(R"({"format": 1, "title": "T", "units": "in", "page": {"size": "Letter"},
            "data": %1, "bands": {"detail": {"height": 0.25}}})")
                                 .arg(QString::fromLatin1(data));
        EXPECT_FALSE(ReportDefinition::read(json.toUtf8(), &error).has_value()) << data;
        return error;
    };
    // The summary tables can only be joined to another table, never used as the main table.
    EXPECT_EQ(refused(R"({"table": "animalcost"})"),
              QStringLiteral("data.table: animalcost is a summary of the program: join it to a table"));
    EXPECT_EQ(refused(R"({"table": "Master", "computed": [{"name": "X", "expression": "{Master.Name} + 1"}]})"),
              QStringLiteral("data.computed[0].expression: Master.Name is not a number"));
    // Counting from 1, "{Master.Cost}" is 13 characters, so the second asterisk is at character
    // 17.
    EXPECT_EQ(refused(R"({"table": "Master", "computed": [{"name": "X", "expression": "{Master.Cost} * * 1"}]})"),
              QStringLiteral("data.computed[0].expression: a field, a number or '(' expected at character 17"));
    EXPECT_EQ(refused(R"({"table": "Master", "computed": [{"name": "X", "expression": "({Master.Cost}"}]})"),
              QStringLiteral("data.computed[0].expression: the expression is not complete"));
    EXPECT_EQ(refused(R"({"table": "Master", "totals": [{"name": "S", "function": "sum"}]})"),
              QStringLiteral("data.totals[0]: a sum needs a field"));
    EXPECT_EQ(refused(R"({"table": "Master", "totals": [{"name": "S", "function": "sum", "field": "Master.Id"}]})"),
              QStringLiteral("data.totals[0].field: Master.Id is not a number"));
    // A date parameter cannot take several values; only text and number parameters can.
    EXPECT_EQ(refused(R"({"table": "Master", "parameters": [{"name": "D", "type": "date", "multiple": true}]})"),
              QStringLiteral("data.parameters[0].multiple: only a text or number parameter takes several values"));
}

// A group on a 4 x 4 inch page (3 inches between the margins, no page bands): a header of half an inch with the
// species and the column headings, rows of half an inch, a note that grows.
const char* const kGrouped = R"({"format": 1, "title": "Grouped", "units": "in",
 "page": {"size": {"width": 4, "height": 4}, "margins": {"left": 0.5, "top": 0.5, "right": 0.5, "bottom": 0.5}},
 "data": {"table": "Master", "sort": [{"field": "Master.Species"}, {"field": "Master.Id"}]},
 "groups": [{"field": "Master.Species",
   "header": {"height": 0.5, "items": [{"type": "text", "x": 0, "y": 0, "width": 3, "height": 0.5,
                                        "text": "{Master.Species}: Id Notes"}]}}],
 "bands": {"detail": {"height": 0.5, "items": [
   {"type": "text", "x": 0.25, "y": 0, "width": 0.5, "height": 0.25, "text": "{Master.Id}"},
   {"type": "text", "x": 1, "y": 0, "width": 2, "height": 0.25, "text": "{Master.Notes}", "grow": true}]}}})";

// Long reports: the header of a group that goes on to the next page comes again at its top (the animal or species,
// the column headings); a group header that would stand alone at the foot of a page goes to the next page with its
// first row; a note wraps and its row grows to hold it.
TEST_F(ReportLayoutTest, GroupHeadersRepeatOnEveryPageAndStayWithTheirFirstRow)
{
    // Each item as its top edge and text; the Notes item of each row prints as an empty text after
    // the space.
    const auto rows = [](const LaidOutPage& page) {
        QStringList out;
        for (const PageItem& item : page.items)
            out << QStringLiteral("%1 %2").arg(item.rect.y()).arg(item.text);
        return out;
    };
    // Nine Boa and four Corallus rows: more than one page of Boa, so its header has to repeat.
    for (int i = 1; i <= 9; ++i)
        animal(QStringLiteral("A%1").arg(i), QStringLiteral("Boa"), QStringLiteral("M"));
    for (int i = 1; i <= 4; ++i)
        animal(QStringLiteral("B%1").arg(i), QStringLiteral("Corallus"), QStringLiteral("M"));
    const auto laid = layOut(definition(QString::fromUtf8(kGrouped)));
    ASSERT_TRUE(laid);
    // Content runs from 36 to 252. The header takes 36 to 72 and five 36-point rows fill the rest,
    // so Boa spills onto page 2. After A9, page 2 ends at 216, and the 36 points left hold the
    // Corallus header but not its row, so both start page 3.
    ASSERT_EQ(laid->pages.size(), 3);
    // Boa: the header and five rows fill page 1 (36 .. 252); page 2 starts with the Boa header again.
    EXPECT_EQ(rows(laid->pages.at(0)), (QStringList{"36 Boa: Id Notes", "72 A1", "72 ", "108 A2", "108 ", "144 A3",
                                                    "144 ", "180 A4", "180 ", "216 A5", "216 "}));
    // After A9 one half inch is left: room for the Corallus header but not its first row, so both go on.
    EXPECT_EQ(rows(laid->pages.at(1)), (QStringList{"36 Boa: Id Notes", "72 A6", "72 ", "108 A7", "108 ", "144 A8",
                                                    "144 ", "180 A9", "180 "}));
    EXPECT_EQ(rows(laid->pages.at(2)), (QStringList{"36 Corallus: Id Notes", "72 B1", "72 ", "108 B2", "108 ",
                                                    "144 B3", "144 ", "180 B4", "180 "}));

    // A note of many words wraps in its 2-inch column and pushes the next row down.
    const QString note = QStringLiteral("Shed in one piece, ate a medium rat on the first try, moved up a shelf.");
    // The same workspace is laid out again after this change, so only B1's row differs from the
    // first layout.
    ASSERT_TRUE(ws.db().exec(QStringLiteral("UPDATE Master SET Notes = ? WHERE Id = 'B1'"), {note}));
    const auto grown = layOut(definition(QString::fromUtf8(kGrouped)));
    ASSERT_TRUE(grown);
    ASSERT_EQ(grown->pages.size(), 3);
    // B1 is the first Corallus row, on the last page just under its header, at 72.
    const LaidOutPage& last = grown->pages.constLast();
    const auto noteItem = std::find_if(last.items.begin(), last.items.end(),
                                       [&](const PageItem& item) { return item.text == note; });
    ASSERT_NE(noteItem, last.items.end());
    EXPECT_TRUE(noteItem->grown);
    EXPECT_DOUBLE_EQ(noteItem->rect.top(), 72);
    // Two lines of a 10-point font with their spacing are taken as about 22 points, so anything
    // taller means the note wrapped onto at least three lines.
    EXPECT_GT(noteItem->rect.height(), 2 * 11) << "more than two lines of 10 points";
    const auto b2 = std::find_if(last.items.begin(), last.items.end(),
                                 [](const PageItem& item) { return item.text == QStringLiteral("B2"); });
    // The row's height is 36 = 18 for the note plus 18 below it. When the note grows to height h,
    // the row becomes 36 + (h - 18), so B2 starts at 72 + 18 + h, which is the note's bottom plus
    // 18.
    ASSERT_NE(b2, last.items.end());
    // The row is as much taller than its half inch as the note is taller than its quarter inch.
    EXPECT_NEAR(b2->rect.top(), noteItem->rect.bottom() + 18, 0.01);
}

// A caption with its values in {[} and {]} is left out when every value in it is empty, so no caption stands
// without a value; a lone {[} or {]} is refused when the file is read.
TEST_F(ReportLayoutTest, ACaptionWhoseValuesAreEmptyIsLeftOut)
{
    const ReportDefinition report = definition(QStringLiteral(R"({"format": 1, "title": "Captions", "units": "in",
     "page": {"size": "Letter"}, "data": {"table": "Master", "sort": [{"field": "Master.Id"}]},
     "bands": {"detail": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 7, "height": 0.25,
       "text": "{Master.Id}: {[}Locality {Master.Locality}   {]}{[}Bloodline {Master.bloodline}{]}."}]}}})"));
    // A1 has both values, A2 only a bloodline, and A3 an empty locality and no bloodline; an empty
    // string counts as empty just like a null.
    TableRows::insert(ws.db(), QStringLiteral("Master"), {{"Id", "A1"}, {"Locality", "Ghana"}, {"bloodline", "VPI"}});
    TableRows::insert(ws.db(), QStringLiteral("Master"), {{"Id", "A2"}, {"bloodline", "VPI"}});
    TableRows::insert(ws.db(), QStringLiteral("Master"), {{"Id", "A3"}, {"Locality", ""}});
    const auto laid = layOut(report);
    ASSERT_TRUE(laid);
    QStringList texts;
    // Everything inside a caption that is left out goes with it, including its trailing spaces, so
    // A3 prints only the text outside the brackets: "A3: .".
    for (const PageItem& item : laid->pages.at(0).items)
        texts << item.text;
    EXPECT_EQ(texts, (QStringList{"A1: Locality Ghana   Bloodline VPI.", "A2: Bloodline VPI.", "A3: ."}));

    // An opening without a closing, a closing without an opening, and one caption nested in
    // another are each refused.
    for (const char* bad : {"{[}Locality {Master.Locality}", "Locality {Master.Locality}{]}", "{[}a{[}b{]}{]}"}) {
        QString error;
        const QString json = QStringLiteral(R"({"format": 1, "title": "x", "units": "in", "page": {"size": "Letter"},
         "data": {"table": "Master"}, "bands": {"detail": {"height": 0.25, "items": [{"type": "text", "x": 0,
         "y": 0, "width": 7, "height": 0.25, "text": "%1"}]}}})")
                                 .arg(QString::fromLatin1(bad));
        EXPECT_FALSE(ReportDefinition::read(json.toUtf8(), &error)) << bad;
        // The error names the path of the text inside the definition, so a mistake can be found in
        // the file.
        EXPECT_TRUE(error.startsWith(QStringLiteral("bands.detail.items[0].text"))) << error.toStdString();
    }
}
