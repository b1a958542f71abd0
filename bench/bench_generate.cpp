/*
 * Reads the counts and seed, checks them, and builds a CollectionGenerator from them, so the
 * generator and its stamp always reflect the options actually used. With --stamp the run stops
 * after printing and touches no folder. Otherwise the generator fills the folder with progress
 * shown on the console, and only after it succeeds is the stamp file saved, so the stamp's
 * presence marks a finished collection. The elapsed time reported covers both the generation and
 * the stamp write.
 */
#include "cli_prompter.h"
#include "collection_generator.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

// Makes an installation holding a large collection for the benchmarks, and beside its data the file
// bench-collection.txt holding the generator's stamp (its version and options); --stamp prints the stamp only.
int main(int argc, char* argv[])
{
    // Lets the program run without a display through Qt's offscreen platform, while a platform the
    // caller already chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes a new installation holding a large collection."));
    parser.addHelpOption();
    // The generator's default options give the defaults shown by --help; the parsed values
    // overwrite them before the generator is built.
    CollectionGenerator::Options options;
    const QCommandLineOption animals(QStringLiteral("animals"), QStringLiteral("Number of animals."),
                                     QStringLiteral("N"), QString::number(options.animals));
    const QCommandLineOption activities(QStringLiteral("activities"), QStringLiteral("Number of activity rows."),
                                        QStringLiteral("N"), QString::number(options.activities));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the random choices."),
                                  QStringLiteral("S"), QString::number(options.seed));
    const QCommandLineOption stampOnly(QStringLiteral("stamp"),
                                       QStringLiteral("Print the stamp of a collection made with these options."));
    parser.addOptions({animals, activities, seed, stampOnly});
    parser.addPositionalArgument(QStringLiteral("INSTALL"), QStringLiteral("the new installation folder"));
    parser.process(app);
    // A folder is required unless only the stamp is asked for.
    if (parser.positionalArguments().size() != 1 && !parser.isSet(stampOnly)) {
        std::fprintf(stderr, "bench_generate: expected the installation folder; see --help\n");
        return 1;
    }
    bool ok1 = false;
    bool ok2 = false;
    bool ok3 = false;
    options.animals = parser.value(animals).toInt(&ok1);
    options.activities = parser.value(activities).toInt(&ok2);
    options.seed = parser.value(seed).toUInt(&ok3);
    // Rejects text that is not a number as well as out-of-range counts: --animals 0 fails, but
    // --activities 0 is accepted. A seed of "-1" fails toUInt and is rejected too.
    if (!ok1 || !ok2 || !ok3 || options.animals < 1 || options.activities < 0) {
        std::fprintf(stderr, "bench_generate: --animals, --activities and --seed take whole numbers\n");
        return 1;
    }

    CollectionGenerator generator(options);
    // The stamp depends on the options alone, so it can be printed before any folder exists.
    if (parser.isSet(stampOnly)) {
        std::printf("%s\n", generator.stamp().toUtf8().constData());
        return 0;
    }

    QElapsedTimer timer;
    timer.start();
    CliProgress progress;
    QString error;
    const QString folder = parser.positionalArguments().at(0);
    if (!generator.createInstallation(folder, &error, &progress)) {
        std::fprintf(stderr, "bench_generate: %s\n", error.toUtf8().constData());
        return 1;
    }
    // Written last: a folder holding the stamp holds a whole collection.
    QSaveFile stamp(QDir(folder).filePath(QStringLiteral("bench-collection.txt")));
    // QSaveFile writes to a temporary file and renames it only on commit, so a half-written stamp
    // never appears; a failure at open, write or commit is reported with the file's own error
    // string.
    if (!stamp.open(QIODevice::WriteOnly) || stamp.write(generator.stamp().toUtf8() + '\n') < 0 || !stamp.commit()) {
        std::fprintf(stderr, "bench_generate: cannot write %s: %s\n", stamp.fileName().toUtf8().constData(),
                     stamp.errorString().toUtf8().constData());
        return 1;
    }
    // Milliseconds become seconds with one decimal: 12345 ms prints as 12.3 s.
    std::printf("%d animals and %d activity rows written in %.1f s\n", options.animals, options.activities,
                timer.elapsed() / 1000.0);
    return 0;
}
