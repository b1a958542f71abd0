/*
 * Checks the growth chart, food cost, super model, production and male breeding reports against
 * the demo database. Each test lays a report out with layOutDemo and reads its printed text with
 * pdfText. It then compares the IDs, counts and sums on the pages with the same selection computed
 * directly in SQL. The helpers in the anonymous namespace turn query results into value lists,
 * pull WC- animal IDs out of text, and format money as the reports print it. Tests that add rows
 * to the fixture's database delete them again at the end.
 */
#include "demo_reports.h"
#include "table_rows.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

// The growth charts, food cost, super model, production and male breeding reports, each run as its menu command
// runs it on the demo collection (printed on 2024-06-15): the rows on the pages are the ones the command's formula
// selects, and the counts and sums a keeper reads there are the ones the tables hold.
namespace {

/** Every row of a select, each as its columns' values. */
QList<QVariantList> rowsOf(Database& db, const QString& sql, const QVariantList& values = {})
{
    // A failed select is reported through EXPECT_TRUE, so the test does not stop here; it goes on
    // and fails later on the compared values.
    QList<QVariantList> rows;
    QSqlQuery query = db.query();
    QString error;
    EXPECT_TRUE(db.select(query, sql, values, &error)) << error.toStdString();
    while (query.next()) {
        QVariantList row;
        // query.record().count() is the number of result columns, so each row list follows the
        // select's column order and callers index it with at(0), at(1) and so on.
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

/** The animal IDs printed in a document (every demo ID begins with "WC-"). */
QSet<QString> idsIn(const QString& text)
{
    QSet<QString> ids;
    // The pattern is WC-, a run of capitals or digits, a hyphen, then digits, as in "WC-2017-2".
    // Because the result is a set, an ID printed several times counts once.
    static const QRegularExpression id(QStringLiteral("\\bWC-[A-Z0-9]+-\\d+\\b"));
    for (auto it = id.globalMatch(text); it.hasNext();)
        ids.insert(it.next().captured());
    return ids;
}

/** The animal IDs that begin a printed line (the lists' first column). */
QSet<QString> leadingIdsIn(const QString& text)
{
    QSet<QString> ids;
    // MultilineOption makes ^ match at every line start, and the trailing \s needs a blank after
    // the ID. An ID mentioned later in a line is therefore not counted, and captured(1) leaves out
    // the leading blanks.
    static const QRegularExpression id(QStringLiteral("^\\s*(WC-[A-Z0-9]+-\\d+)\\s"),
                                       QRegularExpression::MultilineOption);
    for (auto it = id.globalMatch(text); it.hasNext();)
        ids.insert(it.next().captured(1));
    return ids;
}

QString money(double value)
{
    // The English locale with two decimals gives the separators the reports print; for example,
    // 1234.5 becomes "1,234.50". This is why the food cost patterns accept commas before the
    // point.
    return QLocale(QLocale::English).toString(value, 'f', 2);
}

} // namespace

// Each animal of the chart gets a chart of its own whose points are exactly its weighed measurements in the dates,
// in date order; a measurement without a weight is listed but not plotted, and animals outside the selection (other
// species, not picked) and measurements outside the dates are not on the pages.
TEST_F(DemoReports, GrowthChartsPlotEachAnimalsWeighedMeasurements)
{
    Database& db = s_ws->db();
    const QString species = QStringLiteral("Python regius");
    const QStringList picked{QStringLiteral("WC-2017-2"), QStringLiteral("WC-2019-11")};
    // A length taken without a weight, inside the dates.
    TableRows::insert(db, QStringLiteral("Activity"),
                      {{QStringLiteral("Id"), picked.first()},
                       {QStringLiteral("Date"), QStringLiteral("2023-07-20")},
                       {QStringLiteral("Activity"), QStringLiteral("Measurements")},
                       {QStringLiteral("Stamp"), QStringLiteral("2023-07-20 test length only")},
                       {QStringLiteral("Length"), 141.2}});
    // One whole-year range feeds {?DateRange} in both formulas; the SQL below uses the same bounds
    // as literal text.
    const auto dates = ParameterValue::range(QDate(2023, 1, 1), QDate(2023, 12, 31));
    // FormulaText::literal quotes the species name for the formula. This formula takes every
    // measurement of that species in the dates, while pickFormula keeps only the animals passed in
    // the Animal parameter.
    const QString speciesFormula =
        QStringLiteral("{Master.species} = %1 and {Activity.Activity} = \"Measurements\" and {Activity.Date} = "
                       "{?DateRange}")
            .arg(FormulaText::literal(species));
    const QString pickFormula = QStringLiteral("{Activity.Date} = {?DateRange} and {Activity.Activity} = "
                                               "\"Measurements\" and {Master.Id} = {?Animal}");
    // The species case's expected animals come from the same selection done in SQL, and the test
    // requires at least three of them.
    const QStringList ofSpecies = TableRows::column(
        db,
        QStringLiteral("SELECT DISTINCT a.Id FROM Activity a JOIN Master m ON m.Id = a.Id WHERE m.Species = ? AND "
                       "a.Activity = 'Measurements' AND a.Date BETWEEN '2023-01-01' AND '2023-12-31'"),
        {species});
    ASSERT_GE(ofSpecies.size(), 3);

    // Each case gives a report file, its selection formula, its parameter values and the animals
    // whose charts must appear.
    const struct
    {
        const char* report;
        QString formula;
        QMap<QString, ParameterValue> params;
        QStringList animals;
    } cases[] = {
        {"growthchartspecies.rpt", speciesFormula, {{QStringLiteral("DateRange"), dates}}, ofSpecies},
        {"growthchartpick.rpt",
         pickFormula,
         {{QStringLiteral("DateRange"), dates},
          {QStringLiteral("Animal"), ParameterValue::list({picked.at(0), picked.at(1)})}},
         picked},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        QString error;
        const auto laid = layOutDemo(QString::fromLatin1(c.report), c.formula, c.params, &error);
        ASSERT_TRUE(laid.has_value()) << error.toStdString();
        // Chart items are gathered from every page; their order does not matter, because both
        // lists are sorted before they are compared.
        QList<QList<QPointF>> charts;
        for (const LaidOutPage& page : laid->pages)
            for (const PageItem& item : page.items)
                if (item.type == PageItem::Type::Chart)
                    charts << item.points;
        QList<QList<QPointF>> expected;
        int measurements = 0;
        for (const QString& id : c.animals) {
            QList<QPointF> points;
            // Rows come back ordered by date, so each expected chart's points are in date order.
            for (const QVariantList& row :
                 rowsOf(db,
                        QStringLiteral("SELECT Date, Weight FROM Activity WHERE Id = ? AND Activity = 'Measurements' "
                                       "AND Date BETWEEN '2023-01-01' AND '2023-12-31' ORDER BY Date"),
                        {id})) {
                // Every measurement row adds to the printed count, weighed or not. Only rows with
                // a weight become points: x is the date's Julian day number and y is the weight.
                ++measurements;
                if (!row.at(1).isNull())
                    points << QPointF(double(QDate::fromString(row.at(0).toString(), Qt::ISODate).toJulianDay()),
                                      row.at(1).toDouble());
            }
            ASSERT_GE(points.size(), 3) << id.toStdString();
            expected << points;
        }
        // The charts are compared as a multiset. Both lists are sorted by their first point, x
        // then y, so the report's layout order does not matter. value(0) gives a default (0, 0)
        // point for an empty chart instead of failing.
        auto byFirstPoint = [](const QList<QPointF>& a, const QList<QPointF>& b) {
            return std::make_pair(a.value(0).x(), a.value(0).y()) < std::make_pair(b.value(0).x(), b.value(0).y());
        };
        std::sort(charts.begin(), charts.end(), byFirstPoint);
        std::sort(expected.begin(), expected.end(), byFirstPoint);
        EXPECT_EQ(charts, expected);

        // The set of IDs in the text must equal the case's animals. Another species, or an animal
        // that was not picked, anywhere on the pages fails the test.
        const QString text = pdfText(*laid, dir, QStringLiteral("growth"));
        EXPECT_EQ(idsIn(text), QSet<QString>(c.animals.cbegin(), c.animals.cend()));
        EXPECT_TRUE(
            text.contains(QStringLiteral("%1 animals, %2 measurements").arg(c.animals.size()).arg(measurements)))
            << text.toStdString();
        // The weightless length must be printed exactly when its animal is in the case. The pick
        // case always has it; the species case has it only if that animal is among ofSpecies.
        EXPECT_EQ(text.contains(QStringLiteral("141.2")), c.animals.contains(picked.first()));
        EXPECT_FALSE(text.contains(QStringLiteral("12/08/2022"))); // a measurement before the dates
    }
    // Removes the inserted length row by its Stamp, so the next tests see the demo data as before.
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Activity WHERE Stamp = '2023-07-20 test length only'")));
}

// The feedings between the two dates, one animal's or everyone's (inactive animals included): every feeding is
// listed, nothing outside the dates, and each animal's subtotal and the grand total equal the sums over the rows.
TEST_F(DemoReports, FoodCostTotalsAreTheSumsOfTheFeedingsInTheDates)
{
    Database& db = s_ws->db();
    const QString animal = QStringLiteral("WC-2017-2");
    // This is an inactive animal with a feeding in the dates. Later the all-animals case must
    // include it and the one-animal case must not.
    const QString inactive =
        db.scalar(QStringLiteral("SELECT m.Id FROM Master m JOIN Activity a ON a.Id = m.Id WHERE m.Inactive = 1 AND "
                                 "a.Activity = 'Feed' AND a.Date BETWEEN '2024-03-01' AND '2024-05-31' LIMIT 1"))
            .toString();
    ASSERT_FALSE(inactive.isEmpty());
    // {?StartDate} and {?EndDate} take single dates. Both cases share this range and the params
    // below; the first case adds an equality on the animal's Id.
    const QString range = QStringLiteral("{Activity.Activity} = \"Feed\" and {Activity.Date} in {?StartDate} to "
                                         "{?EndDate}");
    const QMap<QString, ParameterValue> params{{QStringLiteral("StartDate"), ParameterValue::single(QDate(2024, 3, 1))},
                                               {QStringLiteral("EndDate"), ParameterValue::single(QDate(2024, 5, 31))}};
    const struct
    {
        const char* name;
        QString formula;
        QString only; // the one animal, or empty for all
    } cases[] = {
        {"current record",
         range + QStringLiteral(" and ") +
             FormulaText::equals(QStringLiteral("Activity"), QStringLiteral("Id"), animal),
         animal},
        {"all animals", range, QString()},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Captures the animal ID, feedings, refusals, the quantity total and the money total, in that
    // order. The money part allows commas to match money().
    static const QRegularExpression subtotal(
        QStringLiteral("Subtotal (\\S+): (\\d+) feedings \\((\\d+) refused\\)\\s+(\\d+)\\s+([\\d,]+\\.\\d\\d)"));
    static const QRegularExpression grand(QStringLiteral(
        "Grand total: (\\d+) animals, (\\d+) feedings \\((\\d+) refused\\)\\s+(\\d+)\\s+([\\d,]+\\.\\d\\d)"));
    // A detail line starts, after blanks, with an MM/dd/yyyy date followed by a non-blank.
    // Subtotal and grand total lines therefore do not match.
    static const QRegularExpression detail(QStringLiteral("^\\s*(\\d\\d/\\d\\d/\\d{4})\\s+\\S"),
                                           QRegularExpression::MultilineOption);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto laid = layOutDemo(QStringLiteral("foodcostdaterange.rpt"), c.formula, params, &error);
        ASSERT_TRUE(laid.has_value()) << error.toStdString();
        const QString text = pdfText(*laid, dir, QStringLiteral("foodcost"));

        // The SQL filter mirrors the formula. Only the one-animal case adds the Id placeholder, so
        // bound is empty for all animals and one value otherwise.
        const QString where = QStringLiteral("Activity = 'Feed' AND Date BETWEEN '2024-03-01' AND '2024-05-31'") +
                              (c.only.isEmpty() ? QString() : QStringLiteral(" AND Id = ?"));
        const QVariantList bound = c.only.isEmpty() ? QVariantList{} : QVariantList{c.only};
        QMap<QString, QStringList> expected;
        // Each animal's expected list holds the row count, the refusals (NULL counts as not
        // refused), the quantity sum and the cost through money(). All are strings, so they
        // compare directly with the captured text.
        for (const QVariantList& row :
             rowsOf(db,
                    QStringLiteral("SELECT Id, COUNT(*), SUM(COALESCE(FoodRefused, 0)), SUM(FoodQty), "
                                   "SUM(TotalAssociatedCost) FROM Activity WHERE %1 GROUP BY Id")
                        .arg(where),
                    bound))
            expected.insert(row.at(0).toString(), {row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                                                   money(row.at(4).toDouble())});
        // Printed subtotals are keyed by ID, so comparing the maps checks both which animals have
        // a subtotal and each one's four values.
        QMap<QString, QStringList> printed;
        for (auto it = subtotal.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            printed.insert(m.captured(1), {m.captured(2), m.captured(3), m.captured(4), m.captured(5)});
        }
        EXPECT_EQ(printed, expected);
        // Only the all-animals selection may contain the inactive animal, which shows that
        // inactive animals are not filtered out of that case.
        EXPECT_EQ(c.only.isEmpty(), expected.contains(inactive));

        // The grand total uses the same filter without grouping; value(0) takes the single
        // aggregate row.
        const QVariantList all =
            rowsOf(db,
                   QStringLiteral("SELECT COUNT(DISTINCT Id), COUNT(*), SUM(COALESCE(FoodRefused, 0)), SUM(FoodQty), "
                                  "SUM(TotalAssociatedCost) FROM Activity WHERE %1")
                       .arg(where),
                   bound)
                .value(0);
        const auto g = grand.match(text);
        ASSERT_TRUE(g.hasMatch()) << text.toStdString();
        EXPECT_EQ(g.capturedTexts().mid(1),
                  (QStringList{all.at(0).toString(), all.at(1).toString(), all.at(2).toString(), all.at(3).toString(),
                               money(all.at(4).toDouble())}));
        // One line per feeding, every one of them inside the dates.
        int lines = 0;
        // Each detail date is read month-first and must lie within the dates. The number of detail
        // lines must equal the number of feeding rows, so no feeding is missing or printed twice.
        for (auto it = detail.globalMatch(text); it.hasNext();) {
            const QDate day = QDate::fromString(it.next().captured(1), QStringLiteral("MM/dd/yyyy"));
            EXPECT_TRUE(day >= QDate(2024, 3, 1) && day <= QDate(2024, 5, 31)) << day.toString().toStdString();
            ++lines;
        }
        EXPECT_EQ(lines, all.at(1).toInt());
    }
}

// The animals still in the collection whose last meal they took (refusals do not count) is 30 days or more before
// the print date, or who were never fed; sold, dead and inactive animals are left out.
TEST_F(DemoReports, SuperModelListsTheAnimalsWithoutFoodFor30Days)
{
    Database& db = s_ws->db();
    // Three animals at the edges: last fed 30 days ago, 29 days ago, and 40 days ago with a refusal since.
    const struct
    {
        const char* id;
        const char* fed;
        const char* refused;
        // listed is the expected outcome at the print date. A meal 30 days back is listed and 29
        // days back is not. The third animal's later refusal is ignored, so its last meal counts
        // as 40 days back.
        bool listed;
    } edges[] = {
        {"WC-2099-901", "2024-05-16", nullptr, true},
        {"WC-2099-902", "2024-05-17", nullptr, false},
        {"WC-2099-903", "2024-05-06", "2024-06-10", true},
    };
    for (const auto& e : edges) {
        const QString id = QString::fromLatin1(e.id);
        // Each edge animal has Inactive false and Sold and Dead left unset, which the COALESCE
        // checks below treat as 0.
        TableRows::insert(db, QStringLiteral("Master"),
                          {{QStringLiteral("Id"), id},
                           {QStringLiteral("Species"), QStringLiteral("Python regius")},
                           {QStringLiteral("Inactive"), false}});
        TableRows::insert(db, QStringLiteral("Activity"),
                          {{QStringLiteral("Id"), id},
                           {QStringLiteral("Date"), QString::fromLatin1(e.fed)},
                           {QStringLiteral("Activity"), QStringLiteral("Feed")},
                           {QStringLiteral("Stamp"), QStringLiteral("a")},
                           {QStringLiteral("FoodRefused"), false}});
        if (e.refused)
            TableRows::insert(db, QStringLiteral("Activity"),
                              {{QStringLiteral("Id"), id},
                               {QStringLiteral("Date"), QString::fromLatin1(e.refused)},
                               {QStringLiteral("Activity"), QStringLiteral("Feed")},
                               {QStringLiteral("Stamp"), QStringLiteral("b")},
                               {QStringLiteral("FoodRefused"), true}});
    }
    // Builds the expected list independently. last is the latest feeding that was not refused, or
    // NULL if there is none. Animals flagged inactive, sold or dead are dropped. For example, a
    // last meal 30 days before the print date gives a julianday difference of 30, which passes >=
    // 30.
    const QList<QVariantList> expectedRows =
        rowsOf(db, QStringLiteral(
                       "SELECT m.Id, (SELECT MAX(a.Date) FROM Activity a WHERE a.Id = m.Id AND a.Activity = 'Feed' "
                       "AND COALESCE(a.FoodRefused, 0) = 0) AS last FROM Master m WHERE COALESCE(m.Inactive, 0) = 0 "
                       "AND COALESCE(m.Sold, 0) = 0 AND COALESCE(m.Dead, 0) = 0 AND (last IS NULL OR "
                       "julianday('2024-06-15') - julianday(last) >= 30)"));
    QSet<QString> expected;
    int neverFed = 0;
    for (const QVariantList& row : expectedRows) {
        expected.insert(row.at(0).toString());
        neverFed += row.at(1).isNull() ? 1 : 0;
    }
    // Before the report is read, the SQL itself must classify the three edge animals as intended.
    for (const auto& e : edges)
        EXPECT_EQ(expected.contains(QString::fromLatin1(e.id)), e.listed) << e.id;
    // The data must hold at least one never-fed animal and at least one fed but overdue animal, so
    // both halves of the rule are exercised.
    ASSERT_GT(neverFed, 0);
    ASSERT_GT(expected.size(), neverFed);

    QString error;
    const auto laid = layOutDemo(QStringLiteral("supermodel.rpt"), QString(), {}, &error);
    ASSERT_TRUE(laid.has_value()) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = pdfText(*laid, dir, QStringLiteral("supermodel"));
    EXPECT_EQ(idsIn(text), expected);
    EXPECT_TRUE(text.contains(QStringLiteral("%1 animals without food for 30 days or more, %2 of them never fed")
                                  .arg(expected.size())
                                  .arg(neverFed)))
        << text.toStdString();
    // The last meal and the days since, as the keeper reads them; a never fed animal shows none.
    const QRegularExpression fed30(QStringLiteral("WC-2099-901\\s.*05/16/2024\\s+30\\b"));
    // The 30-day animal's line must show its last meal as MM/dd/yyyy followed by the day count 30;
    // the \b keeps a value such as 300 from passing.
    EXPECT_TRUE(fed30.match(text).hasMatch()) << text.toStdString();
    const QRegularExpression fed40(QStringLiteral("WC-2099-903\\s.*05/06/2024\\s+40\\b"));
    EXPECT_TRUE(fed40.match(text).hasMatch());
    // Only the first never-fed animal found is checked. Its line must carry the word none where a
    // date would be, and then the loop stops.
    for (const QVariantList& row : expectedRows)
        if (row.at(1).isNull()) {
            const QRegularExpression none(QStringLiteral("%1\\s.*\\snone\\s").arg(row.at(0).toString()));
            EXPECT_TRUE(none.match(text).hasMatch()) << row.at(0).toString().toStdString();
            break;
        }

    // Deletes the edge animals' activity rows and then their Master rows, restoring the demo data.
    for (const auto& e : edges) {
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Activity WHERE Id = ?"), {QString::fromLatin1(e.id)}));
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Master WHERE Id = ?"), {QString::fromLatin1(e.id)}));
    }
}

// Every clutch by dam: each dam's subtotal line and the overall line equal the counts of the clutch records (eggs
// and live births together), and every clutch is listed.
TEST_F(DemoReports, ProductionByClutchTotalsPerDamAndOverall)
{
    Database& db = s_ws->db();
    QString error;
    const auto laid = layOutDemo(QStringLiteral("productionbyclutch.rpt"), QString(), {}, &error);
    ASSERT_TRUE(laid.has_value()) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = pdfText(*laid, dir, QStringLiteral("production"));

    // These are the five printed totals per group: clutches, laid plus live-born, good, bad, and
    // hatchlings plus live born. COALESCE makes a missing count add 0, so egg clutches and live
    // births sum together.
    const QString sums = QStringLiteral(
        "COUNT(*), SUM(COALESCE(N_eggslaidtotal, 0) + COALESCE(N_totallive, 0)), "
        "SUM(COALESCE(N_eggslaidgood, 0) + COALESCE(N_goodlive, 0)), SUM(COALESCE(N_eggslaidbad, 0) + "
        "COALESCE(N_badlive, 0)), SUM(COALESCE(FinalNumberHatchlings, 0) + COALESCE(FinalNumberLiveBorn, 0))");
    // Turns each value into text, so the expected lists compare with the regex captures.
    auto texts = [](const QVariantList& row) {
        QStringList out;
        for (const QVariant& v : row)
            out << v.toString();
        return out;
    };
    QMap<QString, QStringList> expected;
    for (const QVariantList& row :
         rowsOf(db, QStringLiteral("SELECT FemaleID, %1 FROM Clutch GROUP BY FemaleID").arg(sums)))
        expected.insert(row.at(0).toString(), texts(row.mid(1)));
    // The demo data must hold at least five dams with clutches.
    ASSERT_GE(expected.size(), 5);
    // A dam line has the ID, then five numbers in the order of sums. capturedTexts().mid(2) drops
    // the whole match and the ID.
    static const QRegularExpression dam(
        QStringLiteral("Clutches of (\\S+): (\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)"));
    QMap<QString, QStringList> printed;
    for (auto it = dam.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        printed.insert(m.captured(1), m.capturedTexts().mid(2));
    }
    EXPECT_EQ(printed, expected);

    // The overall line has the number of distinct dams, then the same five sums over every clutch.
    const QStringList all =
        texts(rowsOf(db, QStringLiteral("SELECT COUNT(DISTINCT FemaleID), %1 FROM Clutch").arg(sums)).value(0));
    static const QRegularExpression overall(
        QStringLiteral("All dams: (\\d+) females, (\\d+) clutches\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)"));
    const auto m = overall.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_EQ(m.capturedTexts().mid(1), all);
    // Every clutch ID must appear somewhere in the text; contains is a substring test.
    for (const QString& clutch : TableRows::column(db, QStringLiteral("SELECT ClutchID FROM Clutch")))
        EXPECT_TRUE(text.contains(clutch)) << clutch.toStdString();
}

// The hatchlings (animals whose record names their clutch) counted per species, per morph and by sex, each listed by
// ID; animals bought in are not among them.
TEST_F(DemoReports, ProductionDetailCountsHatchlingsPerMorphAndSex)
{
    Database& db = s_ws->db();
    QString error;
    const auto laid = layOutDemo(QStringLiteral("productiondetail.rpt"), QString(), {}, &error);
    ASSERT_TRUE(laid.has_value()) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = pdfText(*laid, dir, QStringLiteral("detail"));

    // SUM over a comparison counts the rows where it holds, since SQLite gives 1 or 0. Unsexed is
    // any sex other than M or F, and NULL counts through COALESCE to ''.
    const QString counts = QStringLiteral("COUNT(*), SUM(m.Sex = 'M'), SUM(m.Sex = 'F'), "
                                          "SUM(COALESCE(m.Sex, '') NOT IN ('M', 'F'))");
    // A hatchling is an animal whose Master2 row has a non-empty ClutchID. The inner join leaves
    // out animals that have no Master2 row.
    const QString from =
        QStringLiteral("FROM Master m JOIN Master2 m2 ON m2.Id = m.Id WHERE COALESCE(m2.ClutchID, '') <> ''");
    QMap<QString, QStringList> expected; // "species" or "species / morph" -> hatchlings, males, females, unsexed
    for (const QVariantList& row : rowsOf(db, QStringLiteral("SELECT m.Species, %1 %2 GROUP BY 1").arg(counts, from)))
        expected.insert(row.at(0).toString(),
                        {row.at(1).toString(), row.at(2).toString(), row.at(3).toString(), row.at(4).toString()});
    // The keys are taken before the morph groups are added, so species holds only species names.
    // Below, it tells a species line apart from a morph line.
    const QStringList species = expected.keys();
    // Morph groups are keyed as "species / morph"; a NULL morph becomes an empty string, which
    // gives "species / ".
    for (const QVariantList& row :
         rowsOf(db, QStringLiteral("SELECT m.Species, m.Morph, %1 %2 GROUP BY 1, 2").arg(counts, from)))
        expected.insert(row.at(0).toString() + QStringLiteral(" / ") + row.at(1).toString(),
                        {row.at(2).toString(), row.at(3).toString(), row.at(4).toString(), row.at(5).toString()});
    ASSERT_GE(species.size(), 4);

    // A group line has a name, two or more spaces, then the four counts. The lazy .*? keeps names
    // that contain single spaces, such as two-word species, whole.
    static const QRegularExpression group(
        QStringLiteral("^\\s*(\\S.*?)\\s{2,}(\\d+) hatchlings: (\\d+) males, (\\d+) females, (\\d+) unsexed"),
        QRegularExpression::MultilineOption);
    QMap<QString, QStringList> printed;
    QString current;
    // A species line sets current, and each following morph line is keyed under it. Printed morphs
    // must therefore come after their species.
    for (auto it = group.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1);
        if (species.contains(name))
            current = name;
        printed.insert(species.contains(name) ? name : current + QStringLiteral(" / ") + name,
                       m.capturedTexts().mid(2));
    }
    EXPECT_EQ(printed, expected);

    // The IDs that begin lines must be exactly the hatchlings. A listed bought-in animal, or a
    // missing hatchling, fails the test.
    const QStringList ids = TableRows::column(db, QStringLiteral("SELECT m.Id %1").arg(from));
    EXPECT_EQ(leadingIdsIn(text), QSet<QString>(ids.cbegin(), ids.cend()));
    // The overall figures are the hatchlings, the distinct clutches they came from, then males,
    // females and unsexed.
    const QStringList all = [&] {
        QStringList out;
        for (const QVariant& v :
             rowsOf(db, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT m2.ClutchID), SUM(m.Sex = 'M'), "
                                       "SUM(m.Sex = 'F'), SUM(COALESCE(m.Sex, '') NOT IN ('M', 'F')) %1")
                            .arg(from))
                 .value(0))
            out << v.toString();
        return out;
    }();
    EXPECT_TRUE(text.contains(QStringLiteral("All: %1 hatchlings from %2 clutches: %3 males, %4 females, %5 unsexed")
                                  .arg(all.at(0), all.at(1), all.at(2), all.at(3), all.at(4))))
        << text.toStdString();
}

// The breeding records of the females a male was paired with, in the dates: counts per female and overall equal
// the activity rows naming him, and the females of another male are absent.
TEST_F(DemoReports, MaleBreedingReportListsHisFemalesRecords)
{
    Database& db = s_ws->db();
    // The male is the PairedWith value that names the most distinct females. Ties go to the name
    // that sorts first, so the choice is repeatable.
    const QString male =
        db.scalar(QStringLiteral("SELECT PairedWith FROM Activity WHERE COALESCE(PairedWith, '') <> '' GROUP BY "
                                 "PairedWith ORDER BY COUNT(DISTINCT Id) DESC, PairedWith LIMIT 1"))
            .toString();
    ASSERT_FALSE(male.isEmpty());
    // These are females paired with another male and never with him; none of their IDs may appear
    // in his report.
    const QStringList others = TableRows::column(
        db,
        QStringLiteral("SELECT DISTINCT Id FROM Activity WHERE COALESCE(PairedWith, '') NOT IN ('', ?) AND Id NOT "
                       "IN (SELECT Id FROM Activity WHERE PairedWith = ?)"),
        {male, male});
    ASSERT_FALSE(others.isEmpty());
    // FormulaText::equals builds the condition on Activity.PairedWith; the date range is the
    // report's only parameter.
    const QString formula = FormulaText::equals(QStringLiteral("Activity"), QStringLiteral("PairedWith"), male) +
                            QStringLiteral(" and {Activity.Date} = {?DateRange}");
    const struct
    {
        // There are two cases: a wide range and a single year. The same male is checked under both
        // filters.
        QDate from;
        QDate to;
    } ranges[] = {{QDate(2000, 1, 1), QDate(2030, 12, 31)}, {QDate(2023, 1, 1), QDate(2023, 12, 31)}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Matches a female heading, then on the next line her record, pairing, copulation and clutch
    // counts.
    static const QRegularExpression female(QStringLiteral(
        "Female (\\S+)[^\\n]*\\n\\s*(\\d+) records: (\\d+) pairings, (\\d+) copulations, (\\d+) clutches"));
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.from.toString(Qt::ISODate).toStdString());
        QString error;
        const auto laid = layOutDemo(QStringLiteral("malebreedingactivity.rpt"), formula,
                                     {{QStringLiteral("DateRange"), ParameterValue::range(r.from, r.to)}}, &error);
        ASSERT_TRUE(laid.has_value()) << error.toStdString();
        const QString text = pdfText(*laid, dir, QStringLiteral("male"));
        const QString where = QStringLiteral("PairedWith = ? AND Date BETWEEN ? AND ?");
        // The values fill where's placeholders in order: the male, then both range ends as ISO
        // text.
        const QVariantList bound{male, r.from.toString(Qt::ISODate), r.to.toString(Qt::ISODate)};
        // The clutch count is the number of distinct non-empty ClutchID values. NULLIF turns ''
        // into NULL, which COUNT(DISTINCT) skips.
        const QString counts = QStringLiteral(
            "COUNT(*), SUM(Activity = 'Pairing'), SUM(Activity = 'Copulation'), COUNT(DISTINCT NULLIF(ClutchID, ''))");
        QMap<QString, QStringList> expected;
        for (const QVariantList& row :
             rowsOf(db, QStringLiteral("SELECT Id, %1 FROM Activity WHERE %2 GROUP BY Id").arg(counts, where), bound))
            expected.insert(row.at(0).toString(),
                            {row.at(1).toString(), row.at(2).toString(), row.at(3).toString(), row.at(4).toString()});
        // Each range must give at least two of his females.
        ASSERT_GE(expected.size(), 2);
        QMap<QString, QStringList> printed;
        for (auto it = female.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            printed.insert(m.captured(1), m.capturedTexts().mid(2));
        }
        EXPECT_EQ(printed, expected);
        // Apart from the male's own ID, the IDs on the pages must be exactly the females with
        // records in the range.
        QSet<QString> shown = idsIn(text);
        shown.remove(male);
        EXPECT_EQ(shown, QSet<QString>(expected.keyBegin(), expected.keyEnd()));
        for (const QString& other : others)
            EXPECT_FALSE(text.contains(other)) << other.toStdString();
        // The overall line uses the same counts without grouping, led by the number of distinct
        // females.
        const QVariantList all =
            rowsOf(db, QStringLiteral("SELECT COUNT(DISTINCT Id), %1 FROM Activity WHERE %2").arg(counts, where), bound)
                .value(0);
        EXPECT_TRUE(text.contains(QStringLiteral("%1 females, %2 records: %3 pairings, %4 copulations, %5 clutches")
                                      .arg(all.at(0).toString(), all.at(1).toString(), all.at(2).toString(),
                                           all.at(3).toString(), all.at(4).toString())))
            << text.toStdString();
        // The heading must name the chosen male.
        EXPECT_TRUE(text.contains(QStringLiteral("Male Breeding Report: ") + male));
    }
}
