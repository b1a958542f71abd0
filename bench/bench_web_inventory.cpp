// The web inventory of a large sale list: 1,000 animals offered for sale (in 10 common names, 20 morphs and three
// sexes), each with a card and a certificate picture and a year of feeding and weighing history, in a new
// installation made in a temporary folder. The target is the whole run, pages and pictures written, in under 5 s.
// Prints timings only.
//
//   bench_web_inventory [--animals N] [--history N]

#include "animal_photos.h"
#include "bench_collection.h"
#include "bench_table.h"
#include "progress.h"
#include "prompter.h"
#include "settings_files.h"
#include "web_inventory.h"
#include "workspace.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

/** Answers Yes to the one question and shows nothing. */
class YesPrompter : public SilentPrompter
{
public:
    Answer ask(Kind kind, Buttons buttons, const QString& text) override
    {
        return buttons == Buttons::YesNo ? Answer::Yes : SilentPrompter::ask(kind, buttons, text);
    }
};

bool fail(const QString& error)
{
    std::fprintf(stderr, "bench_web_inventory: %s\n", error.toUtf8().constData());
    return false;
}

QByteArray picture(int seed)
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 640, 480);
    g.setColorAt(0, QColor::fromHsv(seed % 360, 200, 200));
    g.setColorAt(1, QColor::fromHsv((seed * 7) % 360, 150, 90));
    p.fillRect(image.rect(), g);
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(seed));
    p.end();
    return AnimalPhotos::encodeJpeg(image);
}

bool generate(Workspace& ws, int animals, int history)
{
    Database& db = ws.db();
    Transaction t(db, Transaction::Mode::Immediate);
    QSqlQuery master = db.query();
    QSqlQuery master2 = db.query();
    QSqlQuery code = db.query();
    QSqlQuery activity = db.query();
    QSqlQuery photo = db.query();
    master.prepare(QStringLiteral("INSERT INTO Master (Id, Species, CommonName, Morph, Sex, Locality, DOB, Inactive) "
                                  "VALUES (?, 'Python regius', ?, ?, ?, 'Ghana', '2022-06-01', 0)"));
    master2.prepare(QStringLiteral("INSERT INTO Master2 (Id, AskingPrice) VALUES (?, ?)"));
    code.prepare(QStringLiteral("INSERT INTO mastercodes (Id, Code) VALUES (?, ?)"));
    activity.prepare(QStringLiteral("INSERT INTO Activity (Id, Stamp, Date, Activity, FoodType, FoodQty, FoodState, "
                                    "FoodRefused, Weight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    photo.prepare(QStringLiteral("INSERT INTO Photos (Id, Stamp, Photo, Cardphoto, cofo) VALUES (?, ?, ?, ?, ?)"));
    const QStringList sexes{QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("U")};
    const QByteArray card = picture(1);
    const QByteArray cofo = picture(2);
    const QDate start(2023, 1, 1);
    for (int i = 0; i < animals; ++i) {
        const QString id = QStringLiteral("WEB%1").arg(i, 5, 10, QLatin1Char('0'));
        master.addBindValue(id);
        master.addBindValue(QStringLiteral("Common Name %1").arg(i % 10));
        master.addBindValue(QStringLiteral("Morph %1%").arg(i % 20));
        master.addBindValue(sexes.at(i % 3));
        master2.addBindValue(id);
        master2.addBindValue(i % 7 == 0 ? -1.0 : 100.0 + i);
        code.addBindValue(id);
        code.addBindValue(QStringLiteral("%1").arg(i + 1, 9, 10, QLatin1Char('0')));
        if (!master.exec() || !master2.exec() || !code.exec())
            return fail(Database::errorText(master) + Database::errorText(master2) + Database::errorText(code));
        for (int h = 0; h < history; ++h) {
            const QDate date = start.addDays(h * 7);
            const bool weigh = h % 4 == 3;
            activity.addBindValue(id);
            activity.addBindValue(date.toString(QStringLiteral("yyyyMMdd")) + date.toString(Qt::ISODate));
            activity.addBindValue(date.toString(Qt::ISODate));
            activity.addBindValue(weigh ? QStringLiteral("Measurements") : QStringLiteral("Feed"));
            activity.addBindValue(weigh ? QVariant() : QVariant(QStringLiteral("Small Rat")));
            activity.addBindValue(weigh ? QVariant() : QVariant(1));
            activity.addBindValue(weigh ? QVariant() : QVariant(QStringLiteral("FT")));
            activity.addBindValue(weigh ? QVariant() : QVariant(h % 10 == 0 ? 1 : 0));
            activity.addBindValue(weigh ? QVariant(300.0 + h) : QVariant());
            if (!activity.exec())
                return fail(Database::errorText(activity));
        }
        for (int k = 0; k < 2; ++k) {
            photo.addBindValue(id);
            photo.addBindValue(QStringLiteral("2024010100000%1").arg(k));
            photo.addBindValue(k == 0 ? card : cofo);
            photo.addBindValue(k == 0 ? 1 : 0);
            photo.addBindValue(k == 0 ? 0 : 1);
            if (!photo.exec())
                return fail(Database::errorText(photo));
        }
    }
    QString error;
    if (!t.commit(&error))
        return fail(error);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption animalsOption(QStringLiteral("animals"), QStringLiteral("Animals for sale."),
                                           QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption historyOption(QStringLiteral("history"), QStringLiteral("History rows per animal."),
                                           QStringLiteral("N"), QStringLiteral("52"));
    parser.addOption(animalsOption);
    parser.addOption(historyOption);
    parser.addHelpOption();
    parser.process(app);
    const int animals = parser.value(animalsOption).toInt();
    const int history = parser.value(historyOption).toInt();

    QTemporaryDir temp;
    Workspace ws(temp.path() + QStringLiteral("/home"));
    if (!BenchCollection::createEmpty(ws, temp.path() + QStringLiteral("/install"), "bench_web_inventory"))
        return 1;
    QElapsedTimer timer;
    timer.start();
    if (!generate(ws, animals, history))
        return 1;
    std::printf("generated %d animals for sale with %d history rows and 2 pictures each in %.2f s\n", animals, history,
                timer.elapsed() / 1000.0);

    const QString folder = temp.path() + QStringLiteral("/site/qvxinv/");
    QDir().mkpath(folder);
    QFile templateFile(folder + QStringLiteral("template.htm"));
    if (!templateFile.open(QIODevice::WriteOnly) ||
        templateFile.write("<html>\r\n<head><title>For sale</title></head>\r\n<body>\r\n<h1>Animals for sale</h1>\r\n"
                           "<!-- QVXINV -->\r\n</body>\r\n</html>\r\n") < 0)
        return fail(QStringLiteral("cannot write the template")) ? 0 : 1;
    templateFile.close();
    if (!ws.files().writeLines(SettingFile::WebInvIni, {folder, QStringLiteral("https://keeper.example/")}))
        return fail(QStringLiteral("cannot write webinv.ini")) ? 0 : 1;

    YesPrompter prompter;
    NullProgress progress;
    for (int round = 1; round <= 2; ++round) {
        timer.restart();
        const WebInventory::Result result = WebInventory(ws, prompter).run(progress);
        const double seconds = timer.elapsed() / 1000.0;
        if (result.outcome != WebInventory::Outcome::Built)
            return fail(result.reason) ? 0 : 1;
        std::printf("web inventory run %d (%s): %d animals in %.2f s (target: under 5 s)\n", round,
                    round == 1 ? "new folder" : "replacing the first run's site", result.animals, seconds);
        BenchTable::againstGoal(QStringLiteral("web inventory of %1 animals, %2")
                                    .arg(result.animals)
                                    .arg(round == 1 ? QStringLiteral("new site") : QStringLiteral("replacing a site")),
                                seconds * 1000, 5000);
    }
    return 0;
}
