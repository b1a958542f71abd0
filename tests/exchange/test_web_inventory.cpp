// The web inventory: the site's folders, pages and pictures as the keeper's template and the animals for sale make
// them, the exclusions and prices, hostile names, the refusals, and a second run deleting only what the first wrote.
#include "progress.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"
#include "web_inventory.h"
#include "web_inventory_text.h"
#include "workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Tests the web inventory export end to end against a temporary home, plus its text helpers
// directly. The fixture fixes the clock, creates the inventory folder with a template holding the
// marker line, and writes webinv.ini naming that folder and the home address. offer adds sellable
// animals, run answers the one confirmation prompt and runs the generator, and page and everything
// read back what landed on disk. The tests compare pages line by line and check which animals
// qualify, price text, picture choice, name escaping, refusals that leave an existing site intact,
// and a second run that removes only files recorded by the first.
const QString kHome = QStringLiteral("https://keeper.example/");
// First prompt of every run; the single answer that run queues is the reply to it.
const QString kConfirm = QStringLiteral("Updated Web Inventory files will be created.  You must ensure that inactive "
                                        "records are hidden before processing.  Proceed?");
// Shown last on every run, including refused and declined ones, as the refusal test checks.
const QString kDone = QStringLiteral("Done.  If you processed, Please upload your files.");

// The lines the Part gives, with the template's marker line and the line before it around them.
const QString kHomeLink = QStringLiteral("<p align=\"left\"><font face=\"Verdana\" size=\"2\"><b><a "
                                         "href=\"https://keeper.example/\">Inventory Home</a></b></font></p>");
// Closes each animal page, just ahead of the template's marker line.
const QString kCredit = QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"1\"><a "
                                       "href=\"https://vexlo.example/\" target=\"_blank\">Inventory driven by "
                                       "VEXLO.</a></font></p>");
// Each offered animal gets its own table on its sex page: this start, idCell, pictureCell, then
// kTableEnd.
const QString kTableStart = QStringLiteral("<div align=\"center\"><center><table border=\"2\" cellpadding=\"6\" "
                                           "width=\"500\"><tr><td width=\"60%\">");
const QString kTableEnd = QStringLiteral("</td></tr></table></center></div>");

// k is the animal's code, not its Id: pages and pictures are named after the code, and p is the
// price text exactly as printed.
QString idCell(const QString& k, const QString& p)
{
    return QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"2\">Animal ID: <a href=\"%1.htm\" "
                          ">%1</a><br><b>Price: %2</b></font></td>")
        .arg(k, p);
}

// Links the picture named after the code to that code's own page in the same folder.
QString pictureCell(const QString& k)
{
    return QStringLiteral("<td><a href=\"%1.htm\" ><img src=\"%1.jpg\" align=\"middle\"></a></font></p>").arg(k);
}

class WebInventoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixes the date that index.htm prints as 03/15/2024.
        ws().clock().setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        prompter.watch(ws().db());
        // The folder must exist before the template is written, and the generator refuses to run
        // without it.
        QDir().mkpath(folder());
        // The marker line must be present; a template without any line containing QVXINV is
        // refused.
        writeTemplate({"<html>", "<body>", "<!-- QVXINV -->", "</body>", "</html>"});
        TestHome::writeLines(home.dataDirectory() + "webinv.ini", {folder(), kHome});
    }

    Workspace& ws() { return home.workspace(); }
    QString folder() const { return home.root() + QStringLiteral("site/qvxinv/"); }

    void writeTemplate(const QStringList& lines) { TestHome::writeLines(folder() + "template.htm", lines); }

    // An empty morph is stored as null, which the generator files under Normal; the second map
    // holds the asking price, the column the second-run test sets to 0 to withdraw an animal.
    void offer(const QString& id, const QString& commonName, const QString& morph, const QString& sex,
               const QVariant& code, const QVariant& price, bool inactive = false)
    {
        addAnimal(ws().db(), id,
                  {{"CommonName", commonName},
                   {"Species", "Python regius"},
                   {"Morph", morph.isEmpty() ? QVariant() : QVariant(morph)},
                   {"Sex", sex},
                   {"Locality", "Ghana"},
                   {"DOB", "2023-06-01"},
                   {"Inactive", inactive ? 1 : 0}},
                  {{"AskingPrice", price}});
        // A null code writes no mastercodes row, leaving the animal without a code and so
        // unoffered.
        if (!code.isNull())
            TableRows::insert(ws().db(), "mastercodes", {{"Id", id}, {"Code", code}});
    }

    // Queues exactly one answer, consumed by the confirmation; NullProgress discards progress
    // reports.
    WebInventory::Result run(bool yes = true)
    {
        prompter.queueAnswer(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        NullProgress progress;
        return WebInventory(ws(), prompter).run(progress);
    }

    // Path is relative to the inventory folder, for example BallPython/index.htm.
    QStringList page(const QString& relative) const { return TestHome::readLines(folder() + relative); }

    /** Every file and folder below the temporary root, relative to it. */
    QStringList everything() const
    {
        QStringList all;
        // Hidden and system entries are included so that no stray write escapes the before/after
        // comparison; stripping the root prefix and sorting make two listings comparable with ==.
        QDirIterator it(home.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next().mid(home.root().size());
        all.sort();
        return all;
    }

    // Owns the temporary root, the data directory with noimage.jpg, and the workspace the
    // generator runs in.
    TestHome home;
    ScriptedPrompter prompter;
};

// Five animals across two common names, three morphs and three sexes exercise every page level:
// home, common name, morph, sex and animal.
TEST_F(WebInventoryTest, BuildsTheFoldersAndPagesInTheOrderOfTheQuery)
{
    offer("B2", "Ball Python", "100% Het Albino", "M", "000000002", 250);
    // A price of -1 is offered and printed as Call for Info.
    offer("B1", "Ball Python", "100% Het Albino", "M", "000000001", -1);
    offer("B3", "Ball Python", "100% Het Albino", "F", "000000003", 300);
    // An empty morph goes to Normal, and 99.5 prints as 99.50.
    offer("B4", "Ball Python", "", "U", "000000004", 99.5);
    offer("C1", "Corn Snake", "Amel", "F", "000000005", 80);
    // B1's history: two feedings and a weighing, stored oldest first, shown newest first.
    TableRows::insert(ws().db(), "Activity",
                      {{"Id", "B1"},
                       {"Stamp", "1"},
                       {"Date", "2024-01-02"},
                       {"Activity", "Feed"},
                       {"FoodType", "Mouse"},
                       {"FoodQty", 2},
                       {"FoodState", "FT"},
                       {"FoodRefused", 0}});
    TableRows::insert(ws().db(), "Activity",
                      {{"Id", "B1"}, {"Stamp", "2"}, {"Date", "2024-01-09"}, {"Activity", "Shed"}});
    TableRows::insert(
        ws().db(), "Activity",
        {{"Id", "B1"}, {"Stamp", "3"}, {"Date", "2024-01-10"}, {"Activity", "Measurements"}, {"Weight", 412.5}});
    TableRows::insert(ws().db(), "Activity",
                      {{"Id", "B1"},
                       {"Stamp", "4"},
                       {"Date", "2024-01-16"},
                       {"Activity", "Feed"},
                       {"FoodType", "Rat"},
                       {"FoodQty", 1},
                       {"FoodState", "L"},
                       {"FoodRefused", 1}});

    // lastAnimalId is C1 because Corn Snake sorts after Ball Python, and the workspace's current
    // animal follows it.
    const WebInventory::Result result = run();
    EXPECT_EQ(result.outcome, WebInventory::Outcome::Built);
    EXPECT_EQ(result.animals, 5);
    EXPECT_EQ(result.lastAnimalId, QStringLiteral("C1"));
    EXPECT_EQ(ws().currentAnimalId, QStringLiteral("C1"));
    // Only the confirmation and the closing message appear, so a successful build shows no
    // warnings.
    EXPECT_EQ(prompter.texts(), (QStringList{kConfirm, kDone}));

    // One link per common name, with spaces removed from the folder name, and the fixed clock's
    // date in MM/DD/YYYY form.
    EXPECT_EQ(page("index.htm"),
              (QStringList{"<html>",
                           "<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available Animals as of - "
                           "03/15/2024</b></font></p>",
                           "<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a "
                           "href=\"../qvxinv/BallPython/index.htm\">BallPython</a></font></p>",
                           "<body>",
                           "<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a "
                           "href=\"../qvxinv/CornSnake/index.htm\">CornSnake</a></font></p>",
                           "<!-- QVXINV -->", "</body>", "</html>"}));
    EXPECT_EQ(page("BallPython/index.htm"),
              (QStringList{"<html>",
                           "<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available--BallPython</b></font>"
                           "</p>",
                           kHomeLink, "<body>",
                           // An empty morph sorts first.
                           "<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a "
                           "href=\"../BallPython/Normal/index.htm\">Normal-BallPython</a></font></p>",
                           "<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a "
                           "href=\"../BallPython/100pct.HetAlbino/index.htm\">100pct.HetAlbino-BallPython</a></font>"
                           "</p>",
                           "<!-- QVXINV -->", "</body>", "</html>"}));
    // Sex pages are listed F before M, each linked with the morph folder name and the plural word.
    EXPECT_EQ(page("BallPython/100pct.HetAlbino/index.htm"),
              (QStringList{"<html>",
                           "<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available-100pct.HetAlbino-"
                           "BallPython</b></font></p>",
                           kHomeLink, "<body>",
                           "<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a "
                           "href=\"../100pct.HetAlbino/F/index.htm\">100pct.HetAlbino Females</a></font></p>",
                           "<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a "
                           "href=\"../100pct.HetAlbino/M/index.htm\">100pct.HetAlbino Males</a></font></p>",
                           "<!-- QVXINV -->", "</body>", "</html>"}));
    // Two males of one morph share a page, their tables in ID order.
    EXPECT_EQ(page("BallPython/100pct.HetAlbino/M/index.htm"),
              (QStringList{"<html>",
                           "<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available-100pct.HetAlbino-"
                           "BallPython-(MALES)</b></font></p>",
                           kHomeLink, kTableStart, idCell("000000001", "Call for Info."), pictureCell("000000001"),
                           kTableEnd, kTableStart, idCell("000000002", "250"), pictureCell("000000002"), kTableEnd,
                           "<body>", "<!-- QVXINV -->", "</body>", "</html>"}));
    EXPECT_EQ(page("BallPython/Normal/U/index.htm").value(1),
              QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available-Normal-BallPython-"
                             "(UNSEXED)</b></font></p>"));
    // Index 4 is the id cell: html, header, home link and table start come before it.
    EXPECT_EQ(page("BallPython/Normal/U/index.htm").value(4), idCell("000000004", "99.50"));

    // History is newest first and leaves out the 01/09 shed, showing only feedings and
    // measurements; FT reads Frozen/Thawed, L reads Live, a refused feeding adds Refused, a taken
    // one an empty bold pair, and the weight gets a grams suffix.
    EXPECT_EQ(page("BallPython/100pct.HetAlbino/M/000000001.htm"),
              (QStringList{"<html>", kHomeLink, "<body>",
                           "<p align=\"center\"><font face=\"Verdana\" size=\"4\"><b>Animal 000000001</b><br> Python "
                           "regius - (Ball Python) - Sex: M<br> Date of Birth: 06/01/2023<br> Ghana 100% Het "
                           "Albino<br><b>Price: Call for Info.</b><br><img src=\"000000001cofo.jpg\"></p><br><br>"
                           "</font>Feeding history:",
                           "<p align=\"left\"><font face=\"Verdana\" size=\"2\">01/16/2024 <b>Feed</b> <i>Rat</i> (1) "
                           "<i>Live</i> <b>Refused</b><br></font></p>",
                           "<hr><p align=\"center\"><font face=\"Verdana\" size=\"3\">01/10/2024 <b>Measurements "
                           "<i>412.5 grams</i></b></font><hr></p>",
                           "<p align=\"left\"><font face=\"Verdana\" size=\"2\">01/02/2024 <b>Feed</b> <i>Mouse</i> "
                           "(2) <i>Frozen/Thawed</i> <b></b><br></font></p>",
                           kCredit, "<!-- QVXINV -->", "</body>", "</html>"}));

    // Every animal has its two pictures; without pictures they are the no-image picture.
    QFile noImage(home.dataDirectory() + "noimage.jpg");
    // The no-image picture lives in the data directory, and its bytes are the expected content of
    // every picture here, since no Photos rows exist.
    ASSERT_TRUE(noImage.open(QIODevice::ReadOnly));
    const QByteArray noImageData = noImage.readAll();
    for (const QString base :
         {"BallPython/100pct.HetAlbino/M/000000001", "BallPython/100pct.HetAlbino/M/000000002",
          "BallPython/100pct.HetAlbino/F/000000003", "BallPython/Normal/U/000000004", "CornSnake/Amel/F/000000005"}) {
        // Each animal yields its page, its card picture and its certificate picture, all named
        // after the code.
        for (const QString suffix : {".htm", ".jpg", "cofo.jpg"})
            EXPECT_TRUE(QFile::exists(folder() + base + suffix)) << qPrintable(base + suffix);
        QFile picture(folder() + base + ".jpg");
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        EXPECT_EQ(picture.readAll(), noImageData);
    }
}

// An animal is offered only when it is active, has a non-empty code and has a price that is
// neither null, empty nor zero; -1 still counts as offered.
TEST_F(WebInventoryTest, OnlyActiveAnimalsWithACodeAndAPriceAreOffered)
{
    struct Case
    {
        const char* id;
        QVariant code;
        QVariant price;
        bool inactive;
        bool offered;
    };
    const QList<Case> cases{
        {"A-sold-price", "000000010", 120, false, true},   {"A-call", "000000011", -1, false, true},
        {"A-inactive", "000000012", 120, true, false},     {"A-zero", "000000013", 0, false, false},
        {"A-null", "000000014", QVariant(), false, false}, {"A-empty", "000000015", QString(""), false, false},
        {"A-nocode", QVariant(), 120, false, false},       {"A-emptycode", QString(""), 120, false, false},
    };
    for (const Case& c : cases)
        offer(c.id, "Boa", "", "F", c.code, c.price, c.inactive);
    // Exactly the two offered cases, A-sold-price and A-call, are counted.
    ASSERT_EQ(run().animals, 2);
    const QStringList sexPage = page("Boa/Normal/F/index.htm");
    for (const Case& c : cases) {
        // Cases without a code have no file name to check, so they are covered only by the count
        // above.
        if (c.code.toString().isEmpty())
            continue;
        EXPECT_EQ(QFile::exists(folder() + "Boa/Normal/F/" + c.code.toString() + ".htm"), c.offered) << c.id;
        // Searches the joined page so that a code anywhere on it, in an id cell or a picture link,
        // counts as listed.
        EXPECT_EQ(sexPage.join('\n').contains(c.code.toString()), c.offered) << c.id;
    }
    EXPECT_TRUE(sexPage.contains(idCell("000000011", "Call for Info.")));
    EXPECT_TRUE(sexPage.contains(idCell("000000010", "120")));
}

// Whole numbers print with no decimals and fractional ones with exactly two, without rounding away
// digits or switching to exponent form: 1250000 stays 1250000 and 12.5 becomes 12.50.
TEST_F(WebInventoryTest, PricesPrintEveryStoredDigitWithTwoDecimalsForCents)
{
    // Stored asking price and the text a buyer reads on the pages.
    const QList<std::pair<double, QString>> prices{
        {12345.67, "12345.67"}, {1250000, "1250000"}, {12.5, "12.50"}, {0.99, "0.99"}, {125, "125"},
        {99999999.99, "99999999.99"}, {-1, "Call for Info."},
    };
    int n = 0;
    for (const auto& [price, text] : prices) {
        ++n;
        // n runs from 1 to 7, so the codes are the nine-character strings 000000061 to 000000067.
        offer(QStringLiteral("PR%1").arg(n), "Boa", "", "F", QStringLiteral("00000006%1").arg(n), price);
    }
    ASSERT_EQ(run().animals, int(prices.size()));
    const QStringList sexPage = page("Boa/Normal/F/index.htm");
    n = 0;
    for (const auto& [price, text] : prices) {
        const QString k = QStringLiteral("00000006%1").arg(++n);
        // Each price text is checked on both the sex page's id cell and the animal page's price
        // line.
        EXPECT_TRUE(sexPage.contains(idCell(k, text))) << price;
        EXPECT_TRUE(page("Boa/Normal/F/" + k + ".htm").join('\n').contains("<b>Price: " + text + "</b>")) << price;
    }
}

// A picture is used for a slot only when exactly one Photos row carries that slot's flag;
// otherwise the no-image picture fills it.
TEST_F(WebInventoryTest, OnlyASinglePictureMarkedForTheCardOrCertificateIsShown)
{
    offer("P1", "Boa", "", "M", "000000021", 100);
    offer("P2", "Boa", "", "M", "000000022", 100);
    const auto photo = [&](const char* id, const char* stamp, const QByteArray& data, int card, int cofo) {
        TableRows::insert(ws().db(), "Photos",
                          {{"Id", id}, {"Stamp", stamp}, {"Photo", data}, {"Cardphoto", card}, {"cofo", cofo}});
    };
    photo("P1", "20240101000000", "card-of-P1", 1, 0);
    photo("P1", "20240101000001", "cofo-of-P1", 0, 1);
    // P2's only cofo-flagged row also carries the card flag, yet it still becomes the certificate
    // picture, because the slots are chosen independently.
    photo("P2", "20240101000000", "first-card-of-P2", 1, 1);
    photo("P2", "20240101000001", "second-card-of-P2", 1, 0);
    ASSERT_EQ(run().outcome, WebInventory::Outcome::Built);

    // A failed open is reported but does not stop the test; readAll then returns an empty array,
    // so the comparison fails as well.
    const auto read = [&](const QString& relative) {
        QFile f(folder() + "Boa/Normal/M/" + relative);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(relative);
        return f.readAll();
    };
    QFile noImage(home.dataDirectory() + "noimage.jpg");
    ASSERT_TRUE(noImage.open(QIODevice::ReadOnly));
    const QByteArray none = noImage.readAll();
    EXPECT_EQ(read("000000021.jpg"), QByteArray("card-of-P1"));
    EXPECT_EQ(read("000000021cofo.jpg"), QByteArray("cofo-of-P1"));
    EXPECT_EQ(read("000000022.jpg"), none); // two card pictures: neither is chosen
    EXPECT_EQ(read("000000022cofo.jpg"), QByteArray("first-card-of-P2"));
}

// Angle brackets, slashes, backslashes and a bare .. in any part of a folder or file name are
// replaced with underscores, and the text on the pages is HTML-escaped.
TEST_F(WebInventoryTest, HostileNamesStayInsideTheFolderAndAreEscaped)
{
    // This animal's common name becomes the folder _script_alert('x')__script_, its morph
    // .._.._.._escaped and its code the file .._.._k.htm, all below the inventory folder.
    offer("<script>alert(1)</script>", "<script>alert('x')</script>", "../../../escaped", "M", "../../k", 50);
    // A common name, sex and code of exactly .. each become _, and a/b\c becomes a_b_c.
    offer("X2", "..", "a/b\\c", "..", "..", 60);
    // Snapshot taken after setup so that only files created by the run are checked.
    const QStringList before = everything();
    ASSERT_EQ(run().outcome, WebInventory::Outcome::Built);

    // Everything new lies inside the inventory folder.
    for (const QString& path : everything()) {
        if (!before.contains(path)) {
            EXPECT_TRUE(path.startsWith("site/qvxinv/")) << qPrintable(path);
        }
    }
    // In the home page link, the apostrophes of the folder name are escaped as &#39;.
    const QString c = "_script_alert(&#39;x&#39;)__script_";
    EXPECT_TRUE(QFile::exists(folder() + "_script_alert('x')__script_/.._.._.._escaped/M/.._.._k.htm"));
    EXPECT_TRUE(QFile::exists(folder() + "_/a_b_c/_/_.htm"));
    const QString all =
        page("index.htm").join('\n') + page("_script_alert('x')__script_/.._.._.._escaped/M/.._.._k.htm").join('\n');
    EXPECT_FALSE(all.contains("<script>"));
    EXPECT_TRUE(all.contains("href=\"../qvxinv/" + c + "/index.htm\""));
    // The animal page shows the original common name in parentheses, fully escaped.
    EXPECT_TRUE(all.contains("(&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;)"));
}

TEST(WebInventoryText, NamesAndValues)
{
    struct NameCase
    {
        // A pointer lets one table drive all four naming rules.
        QString (*rule)(const QString&);
        QString given;
        QString name;
    };
    const QList<NameCase> names{
        {&WebInventoryText::morphFolder, "100% Het Albino", "100pct.HetAlbino"},
        {&WebInventoryText::morphFolder, "", "Normal"},
        {&WebInventoryText::morphFolder, "   ", "Normal"},
        {&WebInventoryText::morphFolder, "Pastel 50%", "Pastel50pct."},
        {&WebInventoryText::commonNameFolder, "Ball Python", "BallPython"},
        {&WebInventoryText::commonNameFolder, "../..", ".._.."},
        {&WebInventoryText::commonNameFolder, ". .", "_"},
        {&WebInventoryText::commonNameFolder, "C:\\x|y?*#%\"<>", "C__x_y_______"},
        {&WebInventoryText::sexFolder, "", "_"},
        {&WebInventoryText::sexFolder, " F ", "F"},
        {&WebInventoryText::codeName, "000012345", "000012345"},
        {&WebInventoryText::codeName, QString("a\nb\tc"), "a_b_c"},
    };
    for (const NameCase& n : names)
        EXPECT_EQ(n.rule(n.given), n.name) << qPrintable(n.given);

    // &, double and single quotes, and angle brackets become entities, and \r and \n each become a
    // space, which leaves two spaces before Boa.
    EXPECT_EQ(WebInventoryText::escape("Tom & \"Jerry\" <b>'s</b>\r\nBoa"),
              QStringLiteral("Tom &amp; &quot;Jerry&quot; &lt;b&gt;&#39;s&lt;/b&gt;  Boa"));
    // Non-ASCII characters become decimal references by code point, so the snake emoji is a single
    // &#128013; rather than a surrogate pair.
    EXPECT_EQ(WebInventoryText::escape(QStringLiteral("Bo\u00e1 \U0001F40D")), QStringLiteral("Bo&#225; &#128013;"));
    EXPECT_EQ(WebInventoryText::priceText(-1), QStringLiteral("Call for Info."));
    EXPECT_EQ(WebInventoryText::priceText(125), QStringLiteral("125"));
    EXPECT_EQ(WebInventoryText::priceText(12.5), QStringLiteral("12.50"));
    // Only http or https with a host passes, so a bare scheme, a missing scheme and other schemes
    // are all rejected.
    for (const char* good : {"http://a.example/", "https://a.example/inv?x=1"})
        EXPECT_TRUE(WebInventoryText::isWebAddress(good)) << good;
    for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "a.example", "https://", "ftp://a.b/"})
        EXPECT_FALSE(WebInventoryText::isWebAddress(bad)) << bad;
}

// Every refusal follows a Yes answer and is checked against a site built beforehand, so a refusal
// must leave that site untouched.
TEST_F(WebInventoryTest, RefusalsComeBeforeAnythingIsDeleted)
{
    offer("R1", "Boa", "", "M", "000000031", 100);
    ASSERT_EQ(run().outcome, WebInventory::Outcome::Built);
    const QStringList site = everything();
    QFile noImage(home.dataDirectory() + "noimage.jpg");
    ASSERT_TRUE(noImage.open(QIODevice::ReadOnly));
    const QByteArray noImageData = noImage.readAll();
    // Closed so the same QFile can be reopened for writing when a case needs the picture restored.
    noImage.close();
    const QString ini = home.dataDirectory() + "webinv.ini";
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        QString warning;
    };
    // Each case breaks one precondition; the warning text names the offending path or webinv.ini
    // line.
    const QList<Case> cases{
        {"no webinv.ini", [&] { QFile::remove(ini); },
         "Your system is NOT configured for Web Inventory.  Please visit the Vexlo forum for configuration support."},
        {"no folder",
         [&] {
             TestHome::writeLines(ini, {home.root() + "nowhere/", kHome});
         },
         "The folder " + home.root() + "nowhere/ does not exist. Process Aborted."},
        {"relative folder",
         [&] {
             // The relative path is reported as missing rather than being resolved against the
             // temporary root.
             TestHome::writeLines(ini, {"site/qvxinv/", kHome});
         },
         "The folder site/qvxinv/ does not exist. Process Aborted."},
        {"no template", [&] { QFile::rename(folder() + "template.htm", folder() + "template.old"); },
         "The template file " + folder() + "template.htm does not exist. Process Aborted."},
        {"no marker",
         [&] {
             writeTemplate({"<html>", "<body>", "</body>", "</html>"});
         },
         "The template file " + folder() +
             "template.htm has no line containing QVXINV, the place the generated lines go. Process Aborted."},
        {"home not http",
         [&] {
             TestHome::writeLines(ini, {folder(), "javascript:alert(1)"});
         },
         "Line 2 of webinv.ini (\"javascript:alert(1)\") is not an http or https address. Process Aborted."},
        {"credit not http",
         [&] {
             TestHome::writeLines(ini, {folder(), kHome, "file:///etc"});
         },
         "Line 3 of webinv.ini (\"file:///etc\") is not an http or https address. Process Aborted."},
        {"no picture", [&] { QFile::remove(home.dataDirectory() + "noimage.jpg"); },
         "The picture file " + home.dataDirectory() +
             "noimage.jpg (shown for animals without a picture) does not exist. Process Aborted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved before arranging so the no-marker case can be undone with the original template.
        const QString templateText = TestHome::readLines(folder() + "template.htm").join('\n');
        c.arrange();
        // Clears earlier prompts so that texts and shown hold only this run's.
        prompter.clear();
        const WebInventory::Result result = run();
        EXPECT_EQ(result.outcome, WebInventory::Outcome::Refused);
        EXPECT_EQ(result.reason, c.warning);
        // Confirmation, warning and closing message, in that order; the warning must be of kind
        // Warning.
        ASSERT_EQ(prompter.shown().size(), 3);
        EXPECT_EQ(prompter.shown().at(1).kind, Prompter::Kind::Warning);
        EXPECT_EQ(prompter.texts(), (QStringList{kConfirm, c.warning, kDone}));
        // Put things back for the next case; the site of the first run is still whole.
        TestHome::writeLines(ini, {folder(), kHome});
        if (QFile::exists(folder() + "template.old"))
            QFile::rename(folder() + "template.old", folder() + "template.htm");
        // Rewriting the saved text undoes the no-marker case; the rename above first restores the
        // template moved away by the no-template case.
        TestHome::writeLines(folder() + "template.htm", templateText.split('\n'));
        // Recreates noimage.jpg whether or not the case removed it.
        if (noImage.open(QIODevice::WriteOnly)) {
            noImage.write(noImageData);
            noImage.close();
        }
        // Restoration plus an untouched site makes the listing equal to the one taken after the
        // first build.
        EXPECT_EQ(everything(), site);
    }

    // No: nothing happens but the closing message.
    prompter.clear();
    // Answering No still shows the closing message but writes and deletes nothing.
    EXPECT_EQ(run(false).outcome, WebInventory::Outcome::Declined);
    EXPECT_EQ(prompter.texts(), (QStringList{kConfirm, kDone}));
    EXPECT_EQ(everything(), site);
}

// The run records what it writes in a manifest inside the folder, and the next run deletes those
// entries before rebuilding.
TEST_F(WebInventoryTest, ASecondRunDeletesOnlyWhatTheFirstWrote)
{
    offer("S1", "Boa", "", "M", "000000041", 100);
    offer("S2", "Corn Snake", "Amel", "F", "000000042", 100);
    ASSERT_EQ(run().outcome, WebInventory::Outcome::Built);

    // The keeper's own files, beside and inside the generated folders, and a file outside the folder.
    TestHome::writeLines(folder() + "style.css", {"body {}"});
    TestHome::writeLines(folder() + "Boa/mine.htm", {"mine"});
    TestHome::writeLines(home.root() + "site/outside.htm", {"outside"});
    TestHome::writeLines(home.root() + "site/qvxinv-sibling/index.htm", {"sibling"});
    // A tampered manifest naming things outside the folder deletes none of them.
    QFile manifest(folder() + WebInventory::manifestName());
    ASSERT_TRUE(manifest.open(QIODevice::Append));
    manifest.write("../outside.htm\n/etc/hostname\n../qvxinv-sibling/index.htm\n../qvxinv-sibling/\nstyle.css/..\n");
    manifest.close();

    // S2 is no longer offered: its pages go.
    ASSERT_TRUE(ws().db().exec("UPDATE Master2 SET AskingPrice = 0 WHERE Id = 'S2'"));
    prompter.clear();
    ASSERT_EQ(run().outcome, WebInventory::Outcome::Built);

    EXPECT_TRUE(QFile::exists(folder() + "style.css"));
    EXPECT_TRUE(QFile::exists(folder() + "template.htm"));
    // A keeper's file inside a generated folder survives the cleanup, and so does that folder.
    EXPECT_TRUE(QFile::exists(folder() + "Boa/mine.htm"));
    EXPECT_TRUE(QFile::exists(home.root() + "site/outside.htm"));
    EXPECT_TRUE(QFile::exists(home.root() + "site/qvxinv-sibling/index.htm"));
    // Every Corn Snake path came from the first run, so the whole folder tree is gone.
    EXPECT_FALSE(QFile::exists(folder() + "CornSnake"));
    EXPECT_TRUE(QFile::exists(folder() + "Boa/Normal/M/000000041.htm"));
    // The home page is rebuilt, not added to.
    EXPECT_EQ(page("index.htm").filter("Available Animals as of").size(), 1);
    EXPECT_FALSE(page("index.htm").join('\n').contains("CornSnake"));
    EXPECT_EQ(page("Boa/Normal/M/index.htm").filter("Animal ID:").size(), 1);
}

// Boa is a symbolic link to a folder outside the inventory, so creating the common-name folder
// must fail rather than write through the link.
TEST_F(WebInventoryTest, AFolderThatLeadsOutsideIsNotWrittenThrough)
{
    offer("L1", "Boa", "", "M", "000000051", 100);
    QDir().mkpath(home.root() + "elsewhere");
    ASSERT_TRUE(QFile::link(home.root() + "elsewhere", folder() + "Boa"));
    const WebInventory::Result result = run();
    EXPECT_EQ(result.outcome, WebInventory::Outcome::Failed);
    // The run fails with an Error prompt naming the folder it could not create, and nothing
    // reaches the link's target.
    EXPECT_EQ(result.reason, "Cannot create " + folder() + "Boa");
    EXPECT_EQ(prompter.shown().last().kind, Prompter::Kind::Error);
    EXPECT_TRUE(QDir(home.root() + "elsewhere").isEmpty());
    // The pages made before the failure stay.
    EXPECT_TRUE(QFile::exists(folder() + "index.htm"));
}

} // namespace
