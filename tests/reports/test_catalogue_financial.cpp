#include "database.h"
#include "demo_reports.h"
#include "report_commands.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

// The collection, as "in the collection" means for these reports: not sold, not dead, not inactive.
const char* const kInCollection =
    "COALESCE(Master.Inactive, 0) = 0 AND COALESCE(Master.Sold, 0) = 0 AND COALESCE(Master.Dead, 0) = 0";

/**
 * The demo collection made to show what these reports decide: cage types on some animals (the sold ball pythons
 * keep theirs), an asking price of -1 ("Call for Info."), an asking price on a sold animal, feeding costs on a sold
 * animal that has a purchase price, and a sold animal without one.
 */
class FinancialReports : public DemoReports
{
protected:
    static void SetUpTestSuite()
    {
        DemoReports::SetUpTestSuite();
        if (HasFatalFailure())
            return;
        Database& db = s_ws->db();
        const auto exec = [&](const QString& sql, const QVariantList& values = {}) {
            QString error;
            ASSERT_TRUE(db.exec(sql, values, &error)) << error.toStdString();
        };
        exec(QStringLiteral("UPDATE Master SET cagetype = 'Rack tub V-18' WHERE CommonName = 'Ball Python'"));
        exec(QStringLiteral("UPDATE Master SET cagetype = 'Glass 40 gal' WHERE CommonName IN ('Boa Constrictor', "
                            "'Carpet Python')"));
        exec(QStringLiteral("UPDATE Master SET cagetype = '' WHERE Name = 'Rusty'"));
        exec(QStringLiteral("UPDATE Master2 SET AskingPrice = -1 WHERE Id = (SELECT Id FROM Master WHERE Name = "
                            "'Pippin')"));
        exec(QStringLiteral("UPDATE Master2 SET AskingPrice = 95 WHERE Id = (SELECT Id FROM Master WHERE Name = "
                            "'Biscuit')"));
        exec(QStringLiteral("UPDATE Master2 SET AskingPrice = 1250 WHERE Id = (SELECT Id FROM Master WHERE Name = "
                            "'Titan')"));
        const QString orbit = id("Orbit");
        exec(QStringLiteral("INSERT INTO Activity (Id, Date, Activity, Stamp, TotalAssociatedCost) VALUES "
                             "(?, '2021-05-01', 'Feed', '20210501x1', 12.5), (?, '2021-05-15', 'Feed', "
                             "'20210515x1', 7.25), (?, '2021-05-20', 'Shed', '20210520x1', NULL)"),
             {orbit, orbit, orbit});
    }

    static QString id(const char* name)
    {
        return s_ws->db().scalar(QStringLiteral("SELECT Id FROM Master WHERE Name = ?"), {QString::fromUtf8(name)})
            .toString();
    }

    static QList<QVariantList> rows(const QString& sql)
    {
        QList<QVariantList> out;
        QSqlQuery q;
        QString error;
        EXPECT_TRUE(s_ws->db().select(q, sql, {}, &error)) << error.toStdString();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            out << row;
        }
        return out;
    }

    static QStringList ids(const QString& where)
    {
        QStringList out;
        for (const QVariantList& r : rows(QStringLiteral("SELECT Master.Id FROM Master LEFT JOIN Master2 ON "
                                                         "Master2.Id = Master.Id WHERE ") +
                                          where))
            out << r.at(0).toString();
        return out;
    }

    /** The report run as its command runs it (no formula: its own selection), as the text of its PDF. */
    static QString run(const QString& report, qsizetype* rowCount = nullptr)
    {
        QString error;
        const auto laid = layOutDemo(report, QString(), {}, &error, rowCount);
        if (!laid) {
            ADD_FAILURE() << report.toStdString() << ": " << error.toStdString();
            return {};
        }
        static QTemporaryDir dir;
        // Compatibility form: the PDF's ligatures (the "fi" of "Profit") read as their letters.
        return pdfText(*laid, dir, QFileInfo(report).completeBaseName()).normalized(QString::NormalizationForm_KC);
    }

    static bool shows(const QString& text, const QString& word)
    {
        return text.contains(QRegularExpression(QStringLiteral("(?<![\\w-])%1(?![\\w-])")
                                                    .arg(QRegularExpression::escape(word))));
    }

    /** A printed line split into its label (the text before the figures) and its figures. */
    struct Line
    {
        QString label;
        QList<double> figures;
    };
    static QList<Line> lines(const QString& text)
    {
        static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
        QList<Line> out;
        for (const QString& raw : text.split(QLatin1Char('\n'))) {
            const QStringList cells = raw.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")));
            Line line;
            for (const QString& cell : cells) {
                if (figure.match(cell).hasMatch())
                    line.figures << QString(cell).remove(QLatin1Char(',')).toDouble();
                else if (line.figures.isEmpty())
                    line.label += (line.label.isEmpty() ? QString() : QStringLiteral(" ")) + cell;
            }
            out << line;
        }
        return out;
    }
    /** The figures of the first line whose label starts with the text; empty when there is none. */
    static QList<double> figuresOf(const QString& text, const QString& label)
    {
        for (const Line& line : lines(text)) {
            if (line.label.startsWith(label) && !line.figures.isEmpty())
                return line.figures;
        }
        return {};
    }

    /** The figures of the first line that shows the animal's ID. */
    static QList<double> figuresFor(const QString& text, const QString& animal)
    {
        for (const Line& line : lines(text)) {
            if (shows(line.label, animal))
                return line.figures;
        }
        return {};
    }

    /** Figures to the cent, as printed: sums of prices compare exactly. */
    static QList<qint64> cents(const QList<double>& figures)
    {
        QList<qint64> out;
        for (double f : figures)
            out << std::llround(f * 100);
        return out;
    }

    static QString money(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
};

// Each report lists exactly the animals its rule selects: every one of them, and no other animal of the data.
TEST_F(FinancialReports, EachReportListsTheAnimalsItsRuleSelectsAndNoOthers)
{
    const struct
    {
        const char* report;
        QString where;
    } cases[] = {
        {"cagetype_report.rpt", QString::fromUtf8(kInCollection)},
        {"pricelist.rpt", QString::fromUtf8(kInCollection) + QStringLiteral(" AND Master2.AskingPrice <> 0")},
        {"plreport.rpt", QStringLiteral("Master.Sold = 1")},
        {"plreport2.rpt", QStringLiteral("Master.Sold = 1")},
    };
    const QStringList all = ids(QStringLiteral("1"));
    ASSERT_GT(all.size(), 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const QStringList expected = ids(c.where);
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_LT(expected.size(), all.size());
        qsizetype count = -1;
        const QString text = run(QString::fromUtf8(c.report), &count);
        EXPECT_EQ(count, expected.size());
        for (const QString& animal : all)
            EXPECT_EQ(shows(text, animal), expected.contains(animal)) << animal.toStdString();
    }
}

// Each sold animal's line and the totals of both statements equal what the tables hold; an animal without a purchase
// price costs nothing, and the associated costs are the sum of its activities' "Total Associated Cost".
TEST_F(FinancialReports, ProfitAndLossFiguresEqualTheTables)
{
    const auto sold = rows(QStringLiteral(
        "SELECT Master.Id, Master.Cost, Master2.SoldPrice, (SELECT SUM(TotalAssociatedCost) FROM Activity WHERE "
        "Activity.Id = Master.Id) FROM Master LEFT JOIN Master2 ON Master2.Id = Master.Id WHERE Master.Sold = 1"));
    bool withoutCost = false, withCosts = false;
    double cost = 0, sales = 0, associated = 0;
    for (const QVariantList& r : sold) {
        withoutCost = withoutCost || r.at(1).isNull();
        withCosts = withCosts || (!r.at(1).isNull() && r.at(3).toDouble() > 0);
        cost += r.at(1).toDouble();
        sales += r.at(2).toDouble();
        associated += r.at(3).toDouble();
    }
    ASSERT_TRUE(withoutCost && withCosts) << "the data must hold a sold animal without a price and one with costs";
    ASSERT_GT(associated, 0.0);

    const QString plain = run(QStringLiteral("plreport.rpt"));
    const QString full = run(QStringLiteral("plreport2.rpt"));
    for (const QVariantList& r : sold) {
        const QString animal = r.at(0).toString();
        SCOPED_TRACE(animal.toStdString());
        const double profit = r.at(2).toDouble() - r.at(1).toDouble();
        // Sold for, then profit; with associated costs: cost (when there is one), costs, sold for, net.
        QList<double> expectPlain{r.at(2).toDouble(), profit};
        if (!r.at(1).isNull()) {
            expectPlain.prepend(r.at(1).toDouble());
        }
        EXPECT_EQ(cents(figuresFor(plain, animal)), cents(expectPlain));
        QList<double> expectFull{r.at(2).toDouble(), profit - r.at(3).toDouble()};
        if (!r.at(3).isNull()) {
            expectFull.prepend(r.at(3).toDouble());
        }
        if (!r.at(1).isNull()) {
            expectFull.prepend(r.at(1).toDouble());
        }
        EXPECT_EQ(cents(figuresFor(full, animal)), cents(expectFull));
    }

    const QString count = QString::number(sold.size());
    const QList<double> plainTotals = figuresOf(plain, QStringLiteral("Totals (%1 animals sold)").arg(count));
    ASSERT_EQ(plainTotals.size(), 3) << plain.toStdString();
    EXPECT_NEAR(plainTotals.at(0), cost, 0.005);
    EXPECT_NEAR(plainTotals.at(1), sales, 0.005);
    EXPECT_NEAR(plainTotals.at(2), sales - cost, 0.005);
    EXPECT_EQ(cents(figuresOf(plain, QStringLiteral("Profit"))), cents({plainTotals.at(2)}));

    const QList<double> fullTotals = figuresOf(full, QStringLiteral("Totals (%1 animals sold)").arg(count));
    ASSERT_EQ(fullTotals.size(), 4) << full.toStdString();
    EXPECT_NEAR(fullTotals.at(0), cost, 0.005);
    EXPECT_NEAR(fullTotals.at(1), associated, 0.005);
    EXPECT_NEAR(fullTotals.at(2), sales, 0.005);
    EXPECT_NEAR(fullTotals.at(3), sales - cost - associated, 0.005);
    EXPECT_EQ(cents(figuresOf(full, QStringLiteral("less associated costs"))), cents({fullTotals.at(1)}));
    EXPECT_EQ(cents(figuresOf(full, QStringLiteral("Net profit"))), cents({fullTotals.at(3)}));
}

// The price list prints each animal's asking price, and "Call for Info." for -1, as the web inventory does.
TEST_F(FinancialReports, ThePriceListShowsEachPriceOrCallForInfo)
{
    const QString text = run(QStringLiteral("pricelist.rpt"));
    const auto offered = rows(QStringLiteral("SELECT Master.Id, Master2.AskingPrice FROM Master JOIN Master2 ON "
                                             "Master2.Id = Master.Id WHERE ") +
                              QString::fromUtf8(kInCollection) + QStringLiteral(" AND Master2.AskingPrice <> 0"));
    bool callForInfo = false;
    for (const QVariantList& r : offered) {
        const QString animal = r.at(0).toString();
        QString line;
        for (const QString& l : text.split(QLatin1Char('\n'))) {
            if (shows(l, animal))
                line = l;
        }
        if (r.at(1).toDouble() == -1) {
            callForInfo = true;
            EXPECT_TRUE(line.trimmed().endsWith(QStringLiteral("Call for Info."))) << line.toStdString();
        } else {
            EXPECT_TRUE(line.trimmed().endsWith(money(r.at(1).toDouble()))) << line.toStdString();
        }
    }
    ASSERT_TRUE(callForInfo);
    EXPECT_TRUE(text.contains(QStringLiteral("%1 animals offered.").arg(offered.size())));
    EXPECT_TRUE(text.contains(money(1250))); // thousands are separated
}

// Every cage type with its number of animals, the animals without a type as a group of their own, and the total.
TEST_F(FinancialReports, CageTypePopulationCountsEachType)
{
    const QString text = run(QStringLiteral("cagetype_report.rpt"));
    const QString where = QString::fromUtf8(kInCollection);
    const auto types = rows(QStringLiteral("SELECT COALESCE(cagetype, ''), COUNT(*) FROM Master WHERE ") + where +
                            QStringLiteral(" GROUP BY COALESCE(cagetype, '')"));
    ASSERT_EQ(types.size(), 3); // two types and none
    int total = 0;
    for (const QVariantList& t : types) {
        const QString type = t.at(0).toString().isEmpty() ? QStringLiteral("No cage type") : t.at(0).toString();
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("%1\\s+%2 animals\\n").arg(QRegularExpression::escape(type)).arg(t.at(1).toInt()))))
            << type.toStdString();
        total += t.at(1).toInt();
    }
    EXPECT_EQ(figuresOf(text, QStringLiteral("Total animals")), QList<double>{double(total)});
    EXPECT_TRUE(text.contains(QStringLiteral("Cage types in use: 2.")));
}

// Both summaries count the collection per species by sex (anything but M and F is unknown); the extended one also
// per morph, with the purchase and market values, and every record by status.
TEST_F(FinancialReports, CollectionSummariesCountTheCollection)
{
    const QString where = QString::fromUtf8(kInCollection);
    const QString counts = QStringLiteral("SUM(Sex IN ('M', 'm')), SUM(Sex IN ('F', 'f')), "
                                          "SUM(COALESCE(Sex, '') NOT IN ('M', 'm', 'F', 'f')), COUNT(*), "
                                          "COALESCE(SUM(Cost), 0), COALESCE(SUM(Market), 0)");
    const auto figures = [](const QVariantList& r, int from, int n) {
        QList<double> out;
        for (int i = from; i < from + n; ++i)
            out << r.at(i).toDouble();
        return out;
    };
    const auto species = rows(QStringLiteral("SELECT CommonName, %1 FROM Master WHERE %2 GROUP BY CommonName")
                                  .arg(counts, where));
    const auto morphs = rows(QStringLiteral("SELECT CommonName, Morph, %1 FROM Master WHERE %2 GROUP BY CommonName, "
                                            "Morph")
                                 .arg(counts, where));
    const auto all = rows(QStringLiteral("SELECT %1 FROM Master WHERE %2").arg(counts, where)).first();
    ASSERT_GT(species.size(), 3);
    ASSERT_GT(all.at(2).toInt(), 0) << "the data must hold animals of unknown sex";

    const QString summary = run(QStringLiteral("collectionsummary.rpt"));
    for (const QVariantList& s : species)
        EXPECT_EQ(figuresOf(summary, s.at(0).toString()), figures(s, 1, 4)) << s.at(0).toString().toStdString();
    EXPECT_EQ(figuresOf(summary, QStringLiteral("Collection (%1 species)").arg(species.size())), figures(all, 0, 4));

    const QString extended = run(QStringLiteral("extendedcollectionsummary.rpt"));
    for (const QVariantList& s : species) {
        EXPECT_EQ(cents(figuresOf(extended, s.at(0).toString() + QStringLiteral(" total"))), cents(figures(s, 1, 6)))
            << s.at(0).toString().toStdString();
    }
    EXPECT_EQ(cents(figuresOf(extended, QStringLiteral("Collection (%1 species)").arg(species.size()))),
              cents(figures(all, 0, 6)));
    // Morph lines come under their species' heading, which carries no figures.
    QString current;
    int seen = 0;
    for (const Line& line : lines(extended)) {
        if (line.figures.isEmpty()) {
            for (const QVariantList& s : species) {
                if (line.label.startsWith(s.at(0).toString()))
                    current = s.at(0).toString();
            }
            continue;
        }
        for (const QVariantList& m : morphs) {
            if (m.at(0).toString() == current && line.label == m.at(1).toString()) {
                EXPECT_EQ(cents(line.figures), cents(figures(m, 2, 6))) << (current + u'/' + line.label).toStdString();
                ++seen;
            }
        }
    }
    EXPECT_EQ(seen, morphs.size());

    const struct
    {
        const char* label;
        const char* where;
    } status[] = {
        {"In the collection", kInCollection}, {"Sold", "Sold = 1"}, {"Dead", "Dead = 1"},
        {"Inactive", "Inactive = 1"},         {"Animal records", "1"},
    };
    for (const auto& s : status) {
        const double n =
            s_ws->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Master WHERE ") + QString::fromUtf8(s.where))
                .toDouble();
        EXPECT_GT(n, 0) << s.label;
        EXPECT_EQ(figuresOf(extended, QString::fromUtf8(s.label)).value(0, -1), n) << s.label;
    }
}

} // namespace

// The receipt names the buyer with the address kept for that customer (the first one kept, should the name be kept
// twice, on one receipt), and prints the sale date and the hatch date in the setup's one date format.
TEST_F(FinancialReports, TheReceiptPrintsTheBuyersAddressAndItsDatesInOneFormat)
{
    Database& db = s_ws->db();
    // Changed only for this receipt: the other reports of the suite read the collection as it was.
    Transaction tx(db);
    ASSERT_TRUE(tx.isActive());
    const QString animal = db.scalar(QStringLiteral("SELECT Id FROM Master ORDER BY Id LIMIT 1")).toString();
    const auto exec = [&](const QString& sql, const QVariantList& values = {}) {
        QString error;
        ASSERT_TRUE(db.exec(sql, values, &error)) << error.toStdString();
    };
    exec(QStringLiteral("INSERT INTO customer (Name, Address1, Address2, City, State, Zip, Country, Phone, Email) "
                        "VALUES ('Dana Reyes', '12 Elm Road', 'Unit 4', 'Riverton', 'IL', '62704', 'USA', "
                        "'555-0100', 'dana@example.org'), ('Dana Reyes', '9 Other Lane', NULL, 'Elsewhere', 'OR', "
                        "'97001', NULL, NULL, NULL)"));
    exec(QStringLiteral("UPDATE Master SET soldto = 'Dana Reyes', Sold = 1, DOB = '2023-04-02' WHERE Id = ?"),
         {animal});
    exec(QStringLiteral("UPDATE Master2 SET DateOut = '2024-06-10', SoldPrice = 250 WHERE Id = ?"), {animal});

    QString error;
    const auto laid =
        layOutDemo(QStringLiteral("rcpt.rpt"), ReportCommands::receipt(animal).selection.value(), {}, &error);
    ASSERT_TRUE(laid.has_value()) << error.toStdString();
    EXPECT_EQ(laid->pages.size(), 1);
    QTemporaryDir dir;
    const QString text = pdfText(*laid, dir, QStringLiteral("receipt")).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Sold to Dana Reyes"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12 Elm Road Unit 4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Riverton IL 62704 USA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("555-0100 dana@example.org"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Other Lane"))) << text.toStdString();
    // The setup's format (US here) for both dates, and no date written another way.
    EXPECT_TRUE(text.contains(QStringLiteral("Date: 06/10/2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Hatched: 04/02/2023"))) << text.toStdString();
    static const QRegularExpression otherDates(QStringLiteral("\\d{4}-\\d{2}-\\d{2}|\\d{1,2}\\.\\d{1,2}\\.\\d{2,4}"));
    EXPECT_FALSE(text.contains(otherDates)) << text.toStdString();
}
