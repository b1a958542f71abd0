#include "bench_table.h"
#include "gui_prompter.h"
#include "main_window.h"
#include "settings_files.h"
#include "workspace.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

/**
 * Prints the median, 95th percentile and worst of the times against a budget, and the figure against the goals of
 * a median under 50 ms and a 95th percentile under 100 ms.
 */
void report(const QString& what, QList<double> ms, double budgetMs)
{
    std::sort(ms.begin(), ms.end());
    const double median = ms.at(ms.size() / 2);
    const double p95 = ms.at(qMin(ms.size() - 1, qsizetype(ms.size() * 0.95)));
    std::printf("%-44s median %8.2f ms  p95 %8.2f ms  max %8.2f ms  (budget %.0f ms: %s)\n",
                what.toUtf8().constData(), median, p95, ms.last(), budgetMs, p95 <= budgetMs ? "met" : "MISSED");
    BenchTable::againstGoals(what, median, p95, 50, 100);
}

/** Moves to the next animal with the window's command, painting after each move, and returns the times. */
QList<double> nextAnimal(MainWindow& window, int rounds)
{
    QAction* next = window.findChild<QAction*>(QStringLiteral("actionNextRecord"));
    QAction* first = window.findChild<QAction*>(QStringLiteral("actionFirstRecord"));
    QList<double> ms;
    first->trigger();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        next->trigger();
        window.repaint();
        ms << t.nsecsElapsed() / 1e6;
    }
    return ms;
}

} // namespace

// Times the main window over a large collection (see bench_generate): start-up to a ready window, and the move to
// the next animal with every view refreshed, on the General tab and with the Genealogy tab shown.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the main window's start and its move to the next animal."));
    parser.addHelpOption();
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Moves to the next animal."),
                                    QStringLiteral("N"), QStringLiteral("200"));
    parser.addOption(rounds);
    parser.addPositionalArgument(QStringLiteral("INSTALL"), QStringLiteral("an installation made by bench_generate"));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "bench_main_window: expected the installation folder; see --help\n");
        return 1;
    }

    // A program folder of its own whose zv.ini names the installation.
    QTemporaryDir home;
    const QString installation = QDir(parser.positionalArguments().at(0)).absolutePath() + QLatin1Char('/');
    ZvIni zv = ZvIni::load(SettingsFiles(home.path(), QString()));
    zv.setLine(2, installation);
    // Settles the feeder inventory tracking question, which would otherwise wait for an answer at start.
    zv.setLine(4, QStringLiteral("false"));
    QString error;
    if (!zv.save(SettingsFiles(home.path(), QString()), &error)) {
        std::fprintf(stderr, "bench_main_window: %s\n", error.toUtf8().constData());
        return 1;
    }

    QElapsedTimer startup;
    startup.start();
    Workspace ws(home.path());
    GuiPrompter prompter;
    MainWindow window(ws, prompter, home.path());
    if (!window.initialize(&error)) {
        std::fprintf(stderr, "bench_main_window: %s\n", error.toUtf8().constData());
        return 1;
    }
    QSignalSpy ready(&window, &MainWindow::firstShowFinished);
    window.showForStart();
    if (!ready.wait(60000)) {
        std::fprintf(stderr, "bench_main_window: the window did not finish its first showing\n");
        return 1;
    }
    QApplication::processEvents();
    const double startMs = startup.nsecsElapsed() / 1e6;
    std::printf("%-44s %8.2f ms  (budget 2000 ms: %s)\n", "start-up to a ready main window", startMs,
                startMs <= 2000 ? "met" : "MISSED");
    BenchTable::againstGoal("start-up to a ready main window", startMs, 2000);

    const int n = parser.value(rounds).toInt();
    // Every tab in turn, the General tab (shown at start) first.
    QTabWidget* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabs"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QString name = tabs->tabText(tab);
        name.remove(QLatin1Char('&'));
        report(QStringLiteral("next animal, %1 tab").arg(name), nextAnimal(window, n), 50);
    }
    return 0;
}
