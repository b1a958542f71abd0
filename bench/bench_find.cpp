/*
 * Times, over a collection made by bench_generate, the statements behind finding animals and
 * moving to the next one. main runs FindQuery with several option sets, the name list and the
 * navigation tree's lines through measure, ten rounds each. It then steps NextAnimal through the
 * animals in ID order for --rounds moves. measure prints the median, the 95th percentile and the
 * worst time. Only the two finds with no condition go to the goal table, and of all the timings
 * only their failure makes main return 1.
 */
#include "bench_collection.h"
#include "bench_table.h"
#include "find_query.h"
#include "navigation_tree.h"
#include "workspace.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

/** Runs a step a number of times, prints its median, 95th percentile and worst time and returns the median (or -1). */
double measure(const char* what, int rounds, const std::function<bool()>& step, double budgetMs = 0)
{
    QList<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        // A failing step stops the rounds at once and returns -1.
        if (!step()) {
            std::printf("%-44s failed\n", what);
            return -1;
        }
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.at(ms.size() / 2);
    // The 95th percentile is the value at index size x 0.95 rounded down, clamped to the last
    // index: 10 rounds give index 9, the worst time, and 300 rounds give 285.
    const double p95 = ms.at(qMin(ms.size() - 1, qsizetype(ms.size() * 0.95)));
    std::printf("%-44s median %8.2f ms  p95 %8.2f ms  max %8.2f ms", what, median, p95, ms.last());
    // The budget is checked against the 95th percentile, not the median.
    if (budgetMs > 0)
        std::printf("  (budget %.0f ms: %s)", budgetMs, p95 <= budgetMs ? "met" : "MISSED");
    std::printf("\n");
    return median;
}

/**
 * What the main window reads when the current animal changes: the next record in ID order with its second half,
 * its code, its activities in stamp order, its photos, its clutch history and the morphs of its parents and
 * grandparents. Each statement is prepared once, as the window's views would be.
 */
class NextAnimal
{
public:
    explicit NextAnimal(Database& db)
    {
        const auto prepare = [&](QSqlQuery& q, const char* sql) {
            q = db.query();
            // Forward-only, as each result is read once from start to end, so Qt need not keep
            // rows it has already read.
            q.setForwardOnly(true);
            q.prepare(QString::fromLatin1(sql));
        };
        prepare(m_first, "SELECT Id FROM Master ORDER BY Id LIMIT 1");
        prepare(m_next, "SELECT Id FROM Master WHERE Id > ? ORDER BY Id LIMIT 1");
        prepare(m_master, "SELECT * FROM Master WHERE Id = ?");
        prepare(m_master2, "SELECT * FROM Master2 WHERE Id = ?");
        prepare(m_code, "SELECT Code FROM mastercodes WHERE Id = ?");
        prepare(m_activity, "SELECT * FROM Activity WHERE Id = ? ORDER BY Stamp");
        prepare(m_photos, "SELECT * FROM Photos WHERE Id = ? ORDER BY Stamp");
        prepare(m_clutches, "SELECT * FROM Clutch WHERE FemaleID = ? OR MaleID = ? ORDER BY Date");
        prepare(m_morph, "SELECT Morph FROM Master WHERE Id = ?");
    }

    bool step()
    {
        // Past the last animal (and at the start) the first one follows.
        const bool more = !m_id.isEmpty() && run(m_next, {m_id}) && m_next.next();
        QSqlQuery& q = more ? m_next : m_first;
        if (!more && !(run(m_first, {}) && m_first.next()))
            return false;
        return load(q.value(0).toString());
    }

    qint64 rowsRead() const { return m_rows; }

private:
    static bool run(QSqlQuery& q, const QVariantList& values)
    {
        // Binds by position, so the values must follow the order of the statement's ? marks.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        return q.exec();
    }

    bool readAll(QSqlQuery& q, const QVariantList& values)
    {
        if (!run(q, values))
            return false;
        while (q.next()) {
            // Every column of every row is fetched, so the cost of reading the values is part of
            // the timing; m_rows counts the rows.
            for (int i = 0; i < q.record().count(); ++i)
                q.value(i);
            ++m_rows;
        }
        return true;
    }

    bool load(const QString& id)
    {
        m_id = id;
        if (!run(m_master, {id}) || !m_master.next())
            return false;
        // The sire and dam come from Master; the four grandparents come from Master2 only when the
        // animal has a row there, and a missing row is not a failure.
        QStringList lineage{m_master.value(QStringLiteral("SireID")).toString(),
                            m_master.value(QStringLiteral("DamID")).toString()};
        if (!run(m_master2, {id}))
            return false;
        if (m_master2.next()) {
            for (const char* field : {"GrandSireID", "GrandDamID", "DGrandSireID", "DGrandDamID"})
                lineage << m_master2.value(QString::fromLatin1(field)).toString();
        }
        if (!readAll(m_code, {id}) || !readAll(m_activity, {id}) || !readAll(m_photos, {id}) ||
            !readAll(m_clutches, {id, id}))
            return false;
        for (const QString& parent : lineage) {
            // Empty parent IDs are skipped.
            if (!parent.isEmpty() && !readAll(m_morph, {parent}))
                return false;
        }
        return true;
    }

    QSqlQuery m_first, m_next, m_master, m_master2, m_code, m_activity, m_photos, m_clutches, m_morph;
    QString m_id;
    qint64 m_rows = 0;
};

} // namespace

// Times the Find window's statement and the move to the next animal over a large collection (see bench_generate).
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times Find and the move to the next animal."));
    parser.addHelpOption();
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Moves to the next animal."),
                                    QStringLiteral("N"), QStringLiteral("300"));
    parser.addOption(rounds);
    parser.addPositionalArgument(QStringLiteral("INSTALL"), QStringLiteral("an installation made by bench_generate"));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "bench_find: expected the installation folder; see --help\n");
        return 1;
    }

    QTemporaryDir home;
    Workspace ws(home.path());
    if (!BenchCollection::open(ws, parser.positionalArguments().at(0), "bench_find"))
        return 1;

    FindQuery find(ws);
    // Each call gives a step that holds its own copy of the options and refers to find, so each
    // run is timed with the options as they were at that call.
    const auto findWith = [&](FindQuery::Options options) {
        return [&find, options] {
            FindQuery::Result result;
            return find.run(options, &result);
        };
    };
    FindQuery::Options all;
    const double allById = measure("find: no condition, by ID", 10, findWith(all));
    FindQuery::Options byName;
    byName.sort = FindQuery::Sort::ByName;
    const double allByName = measure("find: no condition, by name", 10, findWith(byName));
    // females starts as a copy of byName, so it also sorts by name.
    FindQuery::Options females = byName;
    females.sex = FindQuery::Sex::Female;
    females.yearOn = true;
    females.year = ws.clock().today().year() - 3;
    measure("find: females born in one year, by name", 10, findWith(females));
    FindQuery::Options species;
    species.name = QStringLiteral("Python regius");
    measure("find: one species, by ID", 10, findWith(species));
    // The workspace filter hides sold animals for this one measurement; showAll resets it before
    // the measurements that follow.
    ws.filter.toggle(AnimalFilter::Hide::Sold);
    measure("find: no condition, sold animals hidden", 10, findWith(all));
    ws.filter.showAll();
    // Counts as a success only when more than one name comes back.
    measure("find: name list", 10, [&] { return find.nameList(FindQuery::FilterType::SpeciesName).size() > 1; });
    // A new NavigationTree is made in each round, so its construction is timed too.
    measure("navigation tree: lines of the file", 10, [&] {
        QString treeError;
        NavigationTree(ws).fileLines(&treeError);
        return treeError.isEmpty();
    });

    NextAnimal next(ws.db());
    // The number of rounds comes from --rounds, 300 by default; the 50 ms budget applies to the
    // 95th percentile.
    measure(
        "next animal: record, code, activities, photos", parser.value(rounds).toInt(), [&] { return next.step(); }, 50);
    std::printf("rows read while moving: %lld\n", next.rowsRead());
    if (allById < 0 || allByName < 0)
        return 1;
    BenchTable::againstGoal("Find with no condition, by ID (median of 10)", allById, 100);
    BenchTable::againstGoal("Find with no condition, by name (median of 10)", allByName, 100);
    return 0;
}
