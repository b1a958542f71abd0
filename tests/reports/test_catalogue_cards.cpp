/*
 * Lays out card-style reports through DemoReports::layOutDemo on the demo workspace shared by the
 * suite: label sheets, cage cards, certificates and specimen records. Each is given the selection
 * formula its command would build, and the output is checked either in the laid-out page items or
 * in the text pdftotext reads back from the written PDF. The helpers in the anonymous namespace
 * read the expected values straight from the database, so every check compares print against
 * stored data. Because the workspace is shared, tests that mark a photo for certificates reset
 * that mark at the end.
 */
#include "date_text.h"
#include "demo_reports.h"
#include "selection_formula.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <QRegularExpression>

// Cage labels, certificates and specimen reports, each run as the main window's command runs it, checked in the PDF
// a keeper would print.
namespace {

// None of these reports is given parameters.
const QMap<QString, ParameterValue> kNoParams;

// Collects the first column of each result row as text. A failed select records a test failure and
// yields whatever rows were read, usually none.
QStringList column(Database& db, const QString& sql, const QVariantList& values = {})
{
    QStringList out;
    QSqlQuery q(db.handle());
    EXPECT_TRUE(db.select(q, sql, values));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Maps field names to values for the first row only; an empty map when the query returns no row.
QVariantMap firstRow(Database& db, const QString& sql, const QVariantList& values)
{
    QVariantMap out;
    QSqlQuery q(db.handle());
    EXPECT_TRUE(db.select(q, sql, values));
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out.insert(q.record().fieldName(i), q.value(i));
    return out;
}

// The selection formula matching Master.Id to one animal, the shape a command passes for a
// single-animal report.
QString masterIs(const QString& id)
{
    return FormulaText::equals(QStringLiteral("Master"), QStringLiteral("Id"), id);
}

// An ID printed as a word of its own: "BP-1" is not found inside "BP-10".
bool printsWord(const QString& text, const QString& word)
{
    // The word is escaped so characters such as "-" match literally, and it must have whitespace
    // or a line edge on both sides.
    return text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(word)),
                                            QRegularExpression::MultilineOption));
}

// Counts page items of the type. With withImage, only items whose image holds a picture count; the
// bool adds 0 or 1.
int countOf(const LaidOutReport& report, PageItem::Type type, bool withImage = false)
{
    int n = 0;
    for (const LaidOutPage& page : report.pages)
        for (const PageItem& item : page.items)
            n += item.type == type && (!withImage || !item.image.isNull());
    return n;
}

// The log lines of an activity listing: lines that begin with a date, in print order.
QStringList logDates(const QString& text)
{
    // An optionally indented dd/dd/dddd at a line start, followed by whitespace. It is static so
    // it is compiled once.
    static const QRegularExpression line(QStringLiteral("^\\s*(\\d\\d/\\d\\d/\\d{4})\\s"),
                                         QRegularExpression::MultilineOption);
    QStringList dates;
    for (auto it = line.globalMatch(text); it.hasNext();)
        dates << it.next().captured(1);
    return dates;
}

} // namespace

class CardsCatalogue : public DemoReports
{
protected:
    static QString idOf(const QString& name)
    {
        // Empty when no animal has that name, which the callers assert against.
        return s_ws->db().scalar(QStringLiteral("SELECT Id FROM Master WHERE Name = ?"), {name}).toString();
    }
    static QString shownDate(const QVariant& stored)
    {
        // Converts a stored date into the display form the workspace uses, US or not, as the
        // reports print it.
        return DateText::display(DateText::fromAny(stored.toString()), s_ws->usDateFormat);
    }
};

// Both Avery 5164 sheets run with their own selection: one label per active animal, six to a letter page, and never
// an inactive animal. The barcode sheet carries each animal's code.
TEST_F(CardsCatalogue, CageLabelSheetsHoldEveryActiveAnimalAndNoOther)
{
    Database& db = s_ws->db();
    const QStringList active =
        column(db, QStringLiteral("SELECT Id FROM Master WHERE COALESCE(Inactive, 0) = 0 ORDER BY Id"));
    const QStringList inactive = column(db, QStringLiteral("SELECT Id FROM Master WHERE Inactive = 1"));
    // More than six active animals forces a second page.
    ASSERT_GT(active.size(), 6);
    ASSERT_FALSE(inactive.isEmpty());
    // In Id order, the same order as the labels, so the printed barcodes can be compared as a
    // list.
    const QStringList codes = column(db, QStringLiteral("SELECT c.Code FROM mastercodes c JOIN Master m ON m.Id = c.Id "
                                                        "WHERE COALESCE(m.Inactive, 0) = 0 ORDER BY m.Id"));
    ASSERT_FALSE(codes.isEmpty());

    QTemporaryDir dir;
    for (const char* file : {"cagecards_avery 5164.rpt", "barcodecagecards_avery 5164.rpt"}) {
        SCOPED_TRACE(file);
        // Only the barcode sheet is expected to carry barcodes.
        const bool barcodes = QString::fromLatin1(file).startsWith(QLatin1String("barcode"));
        QString error;
        qsizetype rows = 0;
        const auto laid = layOutDemo(QString::fromLatin1(file), QString(), kNoParams, &error, &rows);
        ASSERT_TRUE(laid) << error.toStdString();
        EXPECT_FALSE(laid->landscape);
        EXPECT_EQ(rows, active.size());
        // Six labels to a page, rounded up: for example 13 active animals give (13 + 5) / 6 = 3
        // pages.
        EXPECT_EQ(laid->pages.size(), (active.size() + 5) / 6);
        const QString text = pdfText(*laid, dir, QStringLiteral("labels"));
        for (const QString& id : active)
            EXPECT_TRUE(printsWord(text, id)) << id.toStdString();
        for (const QString& id : inactive)
            EXPECT_FALSE(printsWord(text, id)) << id.toStdString();
        QStringList printed;
        for (const LaidOutPage& page : laid->pages)
            for (const PageItem& item : page.items)
                if (item.type == PageItem::Type::Barcode && !item.text.isEmpty())
                    printed << item.text;
        // The plain sheet prints no barcode with text. The barcode sheet prints every active
        // animal's code in Id order.
        EXPECT_EQ(printed, barcodes ? codes : QStringList());
    }
}

// The full certificate has one page per photo chosen for certificates; an animal without one prints nothing, as the
// command's formula asks. The condensed certificate and the photo ID print for any animal.
TEST_F(CardsCatalogue, CertificatesPrintTheAnimalItsLineageAndTheChosenPhoto)
{
    Database& db = s_ws->db();
    const QString atlas = idOf(QStringLiteral("Atlas"));
    const QString pippin = idOf(QStringLiteral("Pippin")); // Atlas's son: a sire and grandparents of the collection
    ASSERT_FALSE(atlas.isEmpty());
    ASSERT_FALSE(pippin.isEmpty());
    // Pippin's only photo is chosen for certificates; Atlas has photos but none chosen.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Photos SET cofo = 1 WHERE Id = ?"), {pippin}));
    // Atlas must have no chosen photo so its full certificate selects nothing.
    ASSERT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Photos WHERE Id = ? AND cofo = 1"), {atlas}).toInt(), 0);
    // Master2 holds the grandparents, so it is joined to have the whole lineage in one row.
    const QVariantMap m = firstRow(db, QStringLiteral("SELECT m.*, m2.GrandSireName, m2.GrandDamName, "
                                                      "m2.DGrandSireName, m2.DGrandDamName FROM Master m "
                                                      "JOIN Master2 m2 ON m2.Id = m.Id WHERE m.Id = ?"),
                                   {pippin});
    const QString company = db.scalar(QStringLiteral("SELECT Name FROM usersetup")).toString();
    const auto fields = [&](std::initializer_list<const char*> names) {
        QStringList values;
        for (const char* n : names)
            values << m.value(QString::fromLatin1(n)).toString();
        return values;
    };
    const QStringList identity = fields({"Id", "Name", "Species", "CommonName", "Morph"});
    const QStringList lineage = fields({"SireName", "SireID", "DamName", "DamID", "GrandSireName", "GrandDamName",
                                        "DGrandSireName", "DGrandDamName"});
    // An empty expected value would be "contained" in any text and prove nothing, so each must be
    // non-empty.
    for (const QString& v : identity + lineage)
        ASSERT_FALSE(v.isEmpty());
    // Neither the animal nor one of its parents (Atlas is Pippin's sire).
    const QStringList unrelated = column(db, QStringLiteral("SELECT Id FROM Master WHERE Id NOT IN (?, ?, ?)"),
                                         {pippin, m.value(QStringLiteral("SireID")), m.value(QStringLiteral("DamID"))});

    // The full certificate's command adds this photo condition, giving one row per chosen photo.
    const QString full = QStringLiteral(" and {Photos.cofo} = True");
    struct Case
    {
        const char* report;
        QString selection;
        int rows;
        QStringList shown;
        int photos; // images holding a picture (the logo of the demo is empty)
    };
    const QList<Case> cases{
        {"cofo.rpt", masterIs(pippin) + full, 1, identity + lineage + QStringList{company, "Signature"}, 1},
        {"cofo.rpt", masterIs(atlas) + full, 0, {}, 0},
        {"cofosingle.rpt", masterIs(pippin), 1, identity + lineage + QStringList{company}, 0},
        {"cofophoto.rpt", masterIs(pippin), 1, fields({"Id", "Species", "Morph"}) + QStringList{"Sex M"}, 1},
        {"cofophoto.rpt", masterIs(atlas), 1, {atlas}, 0}, // no photo chosen: the place stays empty
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.report) + " " + c.selection.toStdString());
        QString error;
        qsizetype rows = -1;
        const auto laid = layOutDemo(QString::fromLatin1(c.report), c.selection, kNoParams, &error, &rows);
        ASSERT_TRUE(laid) << error.toStdString();
        EXPECT_EQ(rows, c.rows);
        // A selection with no rows still lays out, but no page may carry any item.
        if (c.rows == 0) {
            for (const LaidOutPage& page : laid->pages)
                EXPECT_TRUE(page.items.isEmpty());
            continue;
        }
        // One page per row read.
        EXPECT_EQ(int(laid->pages.size()), c.rows);
        const QString text = pdfText(*laid, dir, QStringLiteral("certificate"));
        for (const QString& v : c.shown)
            EXPECT_TRUE(text.contains(v)) << v.toStdString();
        for (const QString& id : unrelated)
            EXPECT_FALSE(printsWord(text, id)) << id.toStdString();
        // Only items holding a picture are counted.
        EXPECT_EQ(countOf(*laid, PageItem::Type::Image, true), c.photos);
    }
    // Undoes the mark set above so later tests see the demo's own photo choices.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Photos SET cofo = 0 WHERE Id = ?"), {pippin}));
}

// The specimen reports of one animal: its whole record (both halves and the photo) on the first page, then, for the
// lifetime reports, every activity row of that animal and of no other, grouped by activity name or in date order.
TEST_F(CardsCatalogue, SpecimenReportsPrintTheRecordAndTheWholeLog)
{
    Database& db = s_ws->db();
    const QString titan = idOf(QStringLiteral("Titan"));
    const QVariantMap m = firstRow(db, QStringLiteral("SELECT * FROM Master m JOIN Master2 m2 ON m2.Id = m.Id "
                                                      "WHERE m.Id = ?"),
                                   {titan});
    QStringList record;
    // Each field must be stored, or the check on the first page below would prove nothing.
    for (const char* f : {"Id", "Name", "Species", "CommonName", "Morph", "Locality", "Source", "SireName", "DamName",
                          "origin", "location", "MicroChipID", "Siresource", "Damsource"}) {
        record << m.value(QString::fromLatin1(f)).toString();
        ASSERT_FALSE(record.last().isEmpty()) << f;
    }
    // Dates in display form, the interval as "N days", the cost with two decimals, matching how
    // the record prints them.
    record << shownDate(m.value(QStringLiteral("DOB"))) << shownDate(m.value(QStringLiteral("DateIn")))
           << QStringLiteral("%1 days").arg(m.value(QStringLiteral("FeedingInterval")).toInt())
           << QString::number(m.value(QStringLiteral("Cost")).toDouble(), 'f', 2);
    const QStringList others = column(db, QStringLiteral("SELECT Id FROM Master WHERE Id <> ?"), {titan});

    // Stamp breaks ties between entries of the same date, so the expected order is fully fixed.
    const QString log = QStringLiteral("SELECT Date FROM Activity WHERE Id = ? ORDER BY ");
    const QStringList byActivity = column(db, log + QStringLiteral("Activity, Date, Stamp"), {titan});
    const QStringList byDate = column(db, log + QStringLiteral("Date, Stamp"), {titan});
    // Enough entries that the log runs past the first page.
    ASSERT_GT(byDate.size(), 10);
    const auto shown = [](const QStringList& stored) {
        QStringList out;
        for (const QString& d : stored)
            out << shownDate(d);
        return out;
    };
    struct Case
    {
        const char* report;
        QStringList logLines; // the dates of the log, in print order
    };
    const QList<Case> cases{{"Specimen Data Report.rpt", {}},
                            {"Specimen Lifetime Data Report.rpt", shown(byActivity)},
                            {"Specimen Lifetime Data Report by Date.rpt", shown(byDate)}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        QString error;
        const auto laid = layOutDemo(QString::fromLatin1(c.report), masterIs(titan), kNoParams, &error);
        ASSERT_TRUE(laid) << error.toStdString();
        EXPECT_FALSE(laid->landscape);
        const QString text = pdfText(*laid, dir, QStringLiteral("specimen"));
        // pdftotext separates pages with form feeds, so section 0 is the first page alone.
        const QString first = text.section(QLatin1Char('\f'), 0, 0);
        for (const QString& v : record)
            EXPECT_TRUE(first.contains(v)) << v.toStdString();
        EXPECT_GE(countOf(*laid, PageItem::Type::Image, true), 1); // the photo
        // The plain Specimen Data Report prints no log lines at all.
        EXPECT_EQ(logDates(text), c.logLines);
        for (const QString& id : others)
            EXPECT_FALSE(printsWord(text, id)) << id.toStdString();
    }

    // Each activity's heading counts its rows.
    QSqlQuery q(db.handle());
    // Read before laying out, so each group's expected count comes from the data rather than the
    // report.
    ASSERT_TRUE(db.select(q, QStringLiteral("SELECT Activity, COUNT(*) FROM Activity WHERE Id = ? GROUP BY Activity"),
                          {titan}));
    QString error;
    const auto laid = layOutDemo(QStringLiteral("Specimen Lifetime Data Report.rpt"), masterIs(titan), kNoParams, &error);
    ASSERT_TRUE(laid) << error.toStdString();
    const QString text = pdfText(*laid, dir, QStringLiteral("byactivity"));
    int groups = 0;
    while (q.next()) {
        ++groups;
        // Heading line: the activity name, then "<count> entries" ending the line.
        const QRegularExpression heading(QStringLiteral("^\\s*%1\\s+%2 entries$")
                                             .arg(QRegularExpression::escape(q.value(0).toString()))
                                             .arg(q.value(1).toInt()),
                                         QRegularExpression::MultilineOption);
        EXPECT_TRUE(text.contains(heading)) << heading.pattern().toStdString();
    }
    // More than two groups shows the grouping actually split the log.
    EXPECT_GT(groups, 2);
}

// An animal without any activity still gets its record, with a line saying the log is empty.
TEST_F(CardsCatalogue, SpecimenLifetimeReportsOfAnAnimalWithoutActivity)
{
    Database& db = s_ws->db();
    // The lowest Id with no activity rows, so the report has only the record to print.
    const QString id = db.scalar(QStringLiteral("SELECT Id FROM Master m WHERE NOT EXISTS "
                                                "(SELECT 1 FROM Activity a WHERE a.Id = m.Id) ORDER BY Id LIMIT 1"))
                           .toString();
    ASSERT_FALSE(id.isEmpty());
    QTemporaryDir dir;
    for (const char* report : {"Specimen Lifetime Data Report.rpt", "Specimen Lifetime Data Report by Date.rpt"}) {
        SCOPED_TRACE(report);
        QString error;
        const auto laid = layOutDemo(QString::fromLatin1(report), masterIs(id), kNoParams, &error);
        ASSERT_TRUE(laid) << error.toStdString();
        // With no log, the record fits on one page.
        ASSERT_EQ(laid->pages.size(), 1);
        const QString text = pdfText(*laid, dir, QStringLiteral("empty"));
        EXPECT_TRUE(printsWord(text, id));
        EXPECT_TRUE(text.contains(QStringLiteral("No activity has been recorded for this animal.")));
        EXPECT_TRUE(logDates(text).isEmpty());
        // No group headings and no pairing lines appear when the log is empty.
        EXPECT_FALSE(text.contains(QStringLiteral("entries")));
        EXPECT_FALSE(text.contains(QStringLiteral("Paired with")));
    }
}

// Every page of every report paints, and no two printed texts of a page overlap (a field running into the next
// section). Set VEXLO_KEEP_PAGES to a folder to keep the painted pages for a look.
TEST_F(CardsCatalogue, PagesPaintWithoutOverlappingTexts)
{
    const QString titan = idOf(QStringLiteral("Titan"));
    const QString pippin = idOf(QStringLiteral("Pippin"));
    // Marks Pippin's photo so cofo.rpt has a page to paint.
    ASSERT_TRUE(s_ws->db().exec(QStringLiteral("UPDATE Photos SET cofo = 1 WHERE Id = ?"), {pippin}));
    // When set, the pages go into a folder under that path and are kept; otherwise they go to the
    // temporary folder and are removed.
    const QString keep = qEnvironmentVariable("VEXLO_KEEP_PAGES");
    // QTemporaryDir replaces the XXXXXX with a unique suffix.
    QTemporaryDir dir(keep.isEmpty() ? QDir::temp().filePath(QStringLiteral("cards-XXXXXX"))
                                     : QDir(keep).filePath(QStringLiteral("cards-XXXXXX")));
    dir.setAutoRemove(keep.isEmpty());
    for (const auto& [report, selection] : QList<std::pair<QString, QString>>{
             {"cagecards_avery 5164.rpt", ""},
             {"barcodecagecards_avery 5164.rpt", ""},
             {"cofo.rpt", masterIs(pippin) + " and {Photos.cofo} = True"},
             {"cofosingle.rpt", masterIs(pippin)},
             {"cofophoto.rpt", masterIs(pippin)},
             {"Specimen Data Report.rpt", masterIs(titan)},
             {"Specimen Lifetime Data Report.rpt", masterIs(titan)},
             {"Specimen Lifetime Data Report by Date.rpt", masterIs(titan)}}) {
        SCOPED_TRACE(report.toStdString());
        QString error;
        const auto laid = layOutDemo(report, selection, kNoParams, &error);
        ASSERT_TRUE(laid) << error.toStdString();
        QString prefix = report;
        prefix.replace(QLatin1Char(' '), QLatin1Char('_'));
        // renderPages returns an empty list when any page fails to save, so a full count means
        // every page painted.
        EXPECT_EQ(renderPages(*laid, dir, prefix, 100).size(), laid->pages.size());
        for (const LaidOutPage& page : laid->pages) {
            QList<const PageItem*> texts;
            for (const PageItem& item : page.items)
                if (item.type == PageItem::Type::Text && !item.text.trimmed().isEmpty())
                    texts << &item;
            // Every pair of non-blank texts on the page is compared.
            for (qsizetype i = 0; i < texts.size(); ++i)
                for (qsizetype j = i + 1; j < texts.size(); ++j) {
                    const QRectF both = texts[i]->rect.intersected(texts[j]->rect);
                    // Overlaps of 0.5 or less in either direction are ignored, so texts that only
                    // touch at an edge pass.
                    EXPECT_FALSE(both.width() > 0.5 && both.height() > 0.5)
                        << texts[i]->text.toStdString() << " / " << texts[j]->text.toStdString();
                }
        }
    }
    // Resets the mark set at the start.
    ASSERT_TRUE(s_ws->db().exec(QStringLiteral("UPDATE Photos SET cofo = 0 WHERE Id = ?"), {pippin}));
}

// Cage cards of an animal with a photo and one without, neither with a locality, bloodline or grandparents: no
// caption stands without its value, a caption with one prints with it, and the card without a photo lets its lines
// run across the photo's place.
TEST_F(CardsCatalogue, CageCardsLeaveOutEmptyCaptionsAndUseThePlaceOfAMissingPhoto)
{
    Database& db = s_ws->db();
    // The first animal by Id with a photo, and the first without one.
    const QString withPhoto =
        db.scalar(QStringLiteral("SELECT Id FROM Master WHERE Id IN (SELECT Id FROM Photos) ORDER BY Id")).toString();
    const QString without =
        db.scalar(QStringLiteral("SELECT Id FROM Master WHERE Id NOT IN (SELECT Id FROM Photos) ORDER BY Id"))
            .toString();
    ASSERT_FALSE(withPhoto.isEmpty());
    ASSERT_FALSE(without.isEmpty());
    for (const QString& id : {withPhoto, without}) {
        // The empty fields are set both as NULL and as '' to show that each counts as empty.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Locality = NULL, bloodline = '', origin = 'Captive Bred' "
                                           "WHERE Id = ?"),
                            {id}));
        // Only the dam's sire is given a value, so exactly one grandparent caption should print.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master2 SET GrandSireName = NULL, GrandDamName = '', "
                                           "DGrandSireName = 'Zeus', DGrandDamName = NULL WHERE Id = ?"),
                            {id}));
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* report : {"cagecards5x7.rpt", "cagecards4x6.rpt"}) {
        SCOPED_TRACE(report);
        for (const QString& id : {withPhoto, without}) {
            SCOPED_TRACE(id.toStdString());
            QString error;
            const auto pages = layOutDemo(QString::fromLatin1(report), masterIs(id), kNoParams, &error);
            ASSERT_TRUE(pages.has_value()) << error.toStdString();
            ASSERT_EQ(pages->pages.size(), 1);
            const QString text = pdfText(*pages, dir, QStringLiteral("card"));
            for (const char* caption : {"Locality", "Bloodline", "Sire's sire", "Sire's dam", "Dam's dam"})
                EXPECT_FALSE(text.contains(QString::fromLatin1(caption))) << caption << "\n" << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Dam's sire Zeus"))) << text.toStdString();
            // Only the 5x7 card is checked for the origin line.
            if (QLatin1String(report) == QLatin1String("cagecards5x7.rpt")) {
                EXPECT_TRUE(text.contains(QStringLiteral("Origin Captive Bred"))) << text.toStdString();
            }
            // The ID's line: as wide as the text column beside the photo, or across the card without one.
            const auto idItem = std::find_if(pages->pages.at(0).items.begin(), pages->pages.at(0).items.end(),
                                             [&](const PageItem& item) {
                                                 return item.type == PageItem::Type::Text && item.text == id;
                                             });
            ASSERT_NE(idItem, pages->pages.at(0).items.end());
            // Images no wider than 72 are not taken for the photo's place.
            const auto photo = std::find_if(pages->pages.at(0).items.begin(), pages->pages.at(0).items.end(),
                                            [](const PageItem& item) { return item.type == PageItem::Type::Image &&
                                                                              item.rect.width() > 72; });
            ASSERT_NE(photo, pages->pages.at(0).items.end());
            if (id == withPhoto) {
                EXPECT_FALSE(photo->image.isNull());
                // Beside a photo, the ID's text must end before the photo begins.
                EXPECT_LE(idItem->rect.right(), photo->rect.left());
            } else {
                EXPECT_TRUE(photo->image.isNull());
                // Without a photo, the ID's line reaches to within 9 of the right edge of the
                // photo's place.
                EXPECT_GE(idItem->rect.right(), photo->rect.right() - 9) << "across the photo's place";
            }
        }
    }

    // The forms of the certificate and the specimen record leave out the same captions.
    for (const char* report : {"cofosingle.rpt", "Specimen Data Report.rpt"}) {
        SCOPED_TRACE(report);
        QString error;
        const auto pages = layOutDemo(QString::fromLatin1(report), masterIs(without), kNoParams, &error);
        ASSERT_TRUE(pages.has_value()) << error.toStdString();
        const QString text = pdfText(*pages, dir, QStringLiteral("form"));
        for (const char* caption : {"Locality", "Bloodline", "Sire's sire", "Sire's dam", "Dam's dam"})
            EXPECT_FALSE(text.contains(QString::fromLatin1(caption))) << caption << "\n" << text.toStdString();
        // \s+ allows the caption and its value to stand in separate columns of the form with any
        // spacing between.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Dam's sire\\s+Zeus")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Origin\\s+Captive Bred")))) << text.toStdString();
    }
}
