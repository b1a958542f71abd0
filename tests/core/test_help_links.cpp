/*
 * Tests how the Help and Forum commands pick their targets from links.ini, and checks the keeper's
 * guide shipped with the program. HelpLinks::help opens the address on the first line of links.ini
 * when there is one, otherwise the local guide as a file URL. A guide finder can be passed in; it
 * fills the list of places searched, which the error message repeats. The last test walks every
 * HTML page of the guide folder and checks its pictures, links and in-page targets.
 */
#include "help_links.h"
#include "paths.h"
#include "settings_files.h"
#include "test_home.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A guide finder that finds nothing. It records two searched places and returns an empty path, so
// the error text can be checked against both.
QString noGuide(QStringList* searched)
{
    *searched << QStringLiteral("/opt/vexlo/guide/index.html") << QStringLiteral("/src/docs/guide/index.html");
    return {};
}

// Reads a whole file as UTF-8; a failed open is reported as a test failure and gives empty text.
QString readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST(HelpLinks, HelpOpensTheConfiguredAddressElseTheKeepersGuide)
{
    TestHome home;
    const SettingsFiles files(home.programFolder(), home.installationPath());
    QDir().mkpath(home.programFolder());
    const QString guide = Paths::guideFile();
    ASSERT_FALSE(guide.isEmpty());
    ASSERT_TRUE(QFileInfo(guide).isFile());

    // No links.ini: nothing names an address.
    QString error;
    EXPECT_EQ(HelpLinks::help(files, &error), QUrl::fromLocalFile(guide));

    const struct
    {
        QStringList lines;
        QUrl expected;
    } cases[] = {
        {{QStringLiteral("https://help.example.org/vexlo"), QString()},
         QUrl(QStringLiteral("https://help.example.org/vexlo"))},
        {{QStringLiteral("  "), QStringLiteral("https://forum.example.org/")}, QUrl::fromLocalFile(guide)},
        {{}, QUrl::fromLocalFile(guide)},
    };
    for (const auto& c : cases) {
        // Each case rewrites the file, so nothing carries over between cases.
        TestHome::writeLines(files.path(SettingFile::LinksIni), c.lines);
        EXPECT_EQ(HelpLinks::help(files, &error), c.expected) << c.lines.join(QLatin1Char('|')).toStdString();
    }
}

TEST(HelpLinks, AMissingGuideOrForumAddressIsSaidWithWhereItWasLookedFor)
{
    TestHome home;
    const SettingsFiles files(home.programFolder(), home.installationPath());
    QDir().mkpath(home.programFolder());
    TestHome::writeLines(files.path(SettingFile::LinksIni), {QString(), QString()});

    QString error;
    // With both lines empty and the finder finding nothing, help returns an empty URL and the
    // error lists each place searched on its own line.
    EXPECT_TRUE(HelpLinks::help(files, &error, &noGuide).isEmpty());
    EXPECT_EQ(error, QStringLiteral("The keeper's guide was not found. It was looked for at:\n"
                                    "/opt/vexlo/guide/index.html\n/src/docs/guide/index.html"));

    EXPECT_TRUE(HelpLinks::forum(files, &error).isEmpty());
    EXPECT_EQ(
        error,
        QStringLiteral("No forum address is set up: write it on line 2 of %1.").arg(files.path(SettingFile::LinksIni)));
}

// The guide shipped with the program: every picture it shows exists, every picture taken is shown, and every link
// between its pages (with the place on the page) leads somewhere.
TEST(KeepersGuide, EveryPictureAndLocalLinkResolves)
{
    const QDir folder(QStringLiteral(VEXLO_GUIDE_DIR));
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));

    // Captures the attribute name and its quoted value for every src and href; id attributes are
    // collected separately to check fragments.
    const QRegularExpression reference(QStringLiteral(R"re((src|href)="([^"]*)")re"));
    const QRegularExpression anchor(QStringLiteral(R"re(id="([^"]+)")re"));
    QSet<QString> shown;
    for (const QString& page : pages) {
        const QString text = readAll(folder.filePath(page));
        for (const QRegularExpressionMatch& m : reference.globalMatch(text)) {
            const QString target = m.captured(2);
            // Targets with a scheme, or mail links, lead outside the guide and are skipped.
            if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
                continue;
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            const QString fragment = target.section(QLatin1Char('#'), 1);
            // An empty file part, as in "#setup", points to a place on the same page.
            const QString path = file.isEmpty() ? folder.filePath(page) : folder.filePath(file);
            EXPECT_TRUE(QFileInfo(path).isFile()) << page.toStdString() << ": " << target.toStdString();
            // Only src references count as pictures shown.
            if (m.captured(1) == QStringLiteral("src"))
                shown << QDir::cleanPath(path);
            // The fragment is checked only when the page exists, since a missing page is already
            // reported above.
            if (!fragment.isEmpty() && QFileInfo(path).isFile()) {
                QStringList ids;
                for (const QRegularExpressionMatch& a : anchor.globalMatch(readAll(path)))
                    ids << a.captured(1);
                EXPECT_TRUE(ids.contains(fragment)) << page.toStdString() << ": " << target.toStdString();
            }
        }
    }

    // Every png in the images folder must be shown by some page; both sides use cleaned paths, so
    // "./" or ".." forms compare equal.
    const QDir images(folder.filePath(QStringLiteral("images")));
    const QStringList pictures = images.entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_FALSE(pictures.isEmpty());
    for (const QString& picture : pictures)
        EXPECT_TRUE(shown.contains(QDir::cleanPath(images.filePath(picture))))
            << picture.toStdString() << " is not shown";
}
