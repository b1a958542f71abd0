// The web inventory of a large sale list: the animals offered for sale in a large collection made by bench_generate
// (about one in ten, each with a cage card and a certificate photo and its lifetime of feedings and weighings). The
// target is the whole run, pages and pictures written, in under 5 s. The site goes to a temporary folder; the
// collection's webinv.ini, which names that folder, is put back as it was. Prints timings only.
//
//   bench_web_inventory INSTALL

#include "bench_collection.h"
#include "bench_table.h"
#include "progress.h"
#include "prompter.h"
#include "settings_files.h"
#include "web_inventory.h"
#include "workspace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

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

/** Puts a settings file back as it was when made: its former bytes, or no file. */
class RestoredFile
{
public:
    explicit RestoredFile(QString path) : m_path(std::move(path))
    {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly))
            m_bytes = file.readAll();
    }
    ~RestoredFile()
    {
        QFile file(m_path);
        if (!m_bytes) {
            file.remove();
        } else if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*m_bytes) < 0) {
            std::fprintf(stderr, "bench_web_inventory: cannot put %s back\n", m_path.toUtf8().constData());
        }
    }
    RestoredFile(const RestoredFile&) = delete;
    RestoredFile& operator=(const RestoredFile&) = delete;

private:
    QString m_path;
    std::optional<QByteArray> m_bytes;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "bench_web_inventory: expected the installation folder made by bench_generate\n");
        return 1;
    }
    QTemporaryDir temp;
    Workspace ws(temp.path() + QStringLiteral("/home"));
    if (!BenchCollection::open(ws, app.arguments().at(1), "bench_web_inventory"))
        return 1;
    const RestoredFile settings(ws.files().path(SettingFile::WebInvIni));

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
        QElapsedTimer timer;
        timer.start();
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
