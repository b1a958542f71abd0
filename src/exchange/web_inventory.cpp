/*
 * Builds a static web site of the animals offered for sale in the folder named on the first line
 * of webinv.ini. WebInventory::run checks the settings, the template page and the no-image picture
 * before anything is touched. SiteWriter then deletes what the previous run's manifest lists and
 * starts a new manifest. Each offered animal, read in common name, morph, sex and ID order, gets a
 * folder chain of common name, morph and sex, a line on the index pages above it, its own page
 * with feeding and measurement history, and two pictures. Folders and pictures are written as each
 * animal is reached, pages are kept in memory until savePages, and every path is recorded in the
 * manifest before it is made.
 */
#include "web_inventory.h"

#include "date_text.h"
#include "progress.h"
#include "prompter.h"
#include "web_inventory_page.h"
#include "web_inventory_text.h"
#include "workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace T = WebInventoryText;

namespace {

/** One animal offered for sale, as the query gives it. */
struct Offered
{
    // id, commonName, morph and sex are stored as read. dob already holds display text from
    // displayDate, and price is the parsed asking price, which run never keeps as 0.
    QString id;
    QString commonName;
    QString morph;
    QString sex;
    QString code;
    QString species;
    QString locality;
    QString dob;
    double price = 0;
};

/** Whether a path relative to the inventory folder names something inside it: no empty, `.` or `..` part. */
bool isPlainRelative(const QString& relative)
{
    // A leading slash, a backslash, or an empty, "." or ".." part makes the path refused.
    // "a/b.htm" passes, while "a//b", "a/../b" and "/a" fail.
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || relative.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = relative.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) {
        return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
    });
}

/** Builds the site into one inventory folder, recording in the manifest everything before it is made. */
class SiteWriter
{
public:
    // m_canonical is empty when the folder does not exist; run checks that it is a folder before
    // building a writer.
    SiteWriter(const QString& folder, const WebInventoryPage& templatePage)
        : m_folder(folder), m_canonical(QFileInfo(folder).canonicalFilePath()), m_template(templatePage)
    {
    }

    QString folder() const { return m_folder; }
    // This is the path of the last failure, set by fail(); run reads it after a false return.
    QString failedPath() const { return m_failed; }

    /** Deletes what the manifest of the previous run lists, inside the folder only; false names what stayed. */
    bool deletePrevious()
    {
        // A missing manifest means there was no previous run, and nothing is deleted.
        QFile manifest(m_folder + WebInventory::manifestName());
        if (!manifest.exists())
            return true;
        if (!manifest.open(QIODevice::ReadOnly))
            return fail(manifest.fileName());
        QStringList folders;
        const QList<QByteArray> lines = manifest.readAll().split('\n');
        for (QByteArray raw : lines) {
            const QString entry = QString::fromUtf8(raw.trimmed());
            // Each line is one UTF-8 entry. Blank lines and lines starting with # are skipped.
            if (entry.isEmpty() || entry.startsWith(QLatin1Char('#')))
                continue;
            // A trailing slash marks a folder, for example "Boa/" gives the folder Boa.
            const bool isFolder = entry.endsWith(QLatin1Char('/'));
            const QString relative = isFolder ? entry.chopped(1) : entry;
            if (!isPlainRelative(relative))
                continue;
            const QString path = m_folder + relative;
            // The parent is resolved through links, so an entry whose parent folder is a link
            // leading out of the inventory folder is skipped.
            if (!parentInside(path))
                continue;
            if (isFolder) {
                folders << relative;
                continue;
            }
            const QFileInfo info(path);
            // A link is removed itself, never its target, and a directory listed as a file is left
            // alone.
            if (info.isSymLink() || info.isFile()) {
                // The first file that cannot be removed ends the deletion. run then reports it
                // before writing anything new.
                if (!QFile::remove(path))
                    return fail(path);
            }
        }
        // Deepest first; a folder the keeper has put something else into stays.
        std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
            // The count of slashes gives the depth, so "A/B/C" comes before "A/B", which comes
            // before "A".
            return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
        });
        for (const QString& relative : std::as_const(folders)) {
            const QFileInfo info(m_folder + relative);
            if (info.isDir() && !info.isSymLink())
                QDir(m_folder).rmdir(relative);
        }
        return true;
    }

    /** Starts the new manifest; from now on every folder and file is listed before it is made. */
    bool startManifest()
    {
        // Truncating drops the old listing, so this must follow deletePrevious, which reads the
        // same file.
        m_manifest.setFileName(m_folder + WebInventory::manifestName());
        if (!m_manifest.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(m_manifest.fileName());
        return record(QStringLiteral("# The files and folders the last web inventory run wrote; the next run deletes "
                                     "these and nothing else."));
    }

    /** Makes sure a folder below the inventory folder exists and lies inside it. */
    bool ensureFolder(const QString& relative)
    {
        // Folders already checked in this run are not made or checked again.
        if (m_folders.contains(relative))
            return true;
        const QString path = m_folder + relative;
        const QFileInfo info(path);
        // A dangling link does not exist but is a link, so no folder is made over it. The check
        // below then fails it.
        if (!info.exists() && !info.isSymLink()) {
            // mkdir makes one level only, which is why run ensures the common name, morph and sex
            // folders in that order.
            if (!record(relative + QLatin1Char('/')) || !QDir().mkdir(path))
                return fail(path);
        }
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // The resolved path must lie strictly below the inventory folder, so a folder that is a
        // link pointing elsewhere fails.
        if (!QFileInfo(path).isDir() || !canonical.startsWith(m_canonical + QLatin1Char('/')))
            return fail(path);
        m_folders.insert(relative);
        return true;
    }

    /** The page made by this run, or nullptr when it has none yet. */
    WebInventoryPage* page(const QString& relative)
    {
        const auto it = m_pages.find(relative);
        return it == m_pages.end() ? nullptr : &it.value();
    }

    /** A new page of this run, a copy of the template (an earlier page of the name is replaced). */
    WebInventoryPage& newPage(const QString& relative)
    {
        // A replaced page keeps its first place in m_order, so each page is saved once, in the
        // order it was first made.
        if (!m_pages.contains(relative))
            m_order << relative;
        return m_pages.insert(relative, m_template).value();
    }

    /** The page of this run, or a new copy of the template. */
    WebInventoryPage& pageOrTemplate(const QString& relative)
    {
        WebInventoryPage* existing = page(relative);
        return existing ? *existing : newPage(relative);
    }

    /** Writes a file whose folder is made and checked already. */
    bool writeFile(const QString& relative, const QByteArray& content)
    {
        const QString path = m_folder + relative;
        // The file is listed before it is made, because record flushes the manifest first.
        if (!record(relative))
            return fail(path);
        // A link in the place of a file is replaced, never followed.
        if (QFileInfo(path).isSymLink() && !QFile::remove(path))
            return fail(path);
        // Listed in the manifest already, so a file cut short by a failure is deleted by the next run; no sync to
        // disk per file (thousands of them) is needed.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            return fail(path);
        file.close();
        // close() pushes out what the file still buffers, so the error is checked after it.
        return file.error() == QFileDevice::NoError || fail(path);
    }

    /** Saves every page of this run. */
    bool savePages()
    {
        // Saving stops at the first page that fails; the pages after it are not written.
        for (const QString& relative : std::as_const(m_order)) {
            if (!writeFile(relative, m_pages.value(relative).content()))
                return false;
        }
        return true;
    }

private:
    bool record(const QString& entry)
    {
        const QByteArray line = entry.toUtf8() + '\n';
        // Each line is flushed at once, so the manifest on disk names an entry before that entry
        // exists.
        return m_manifest.write(line) == line.size() && m_manifest.flush();
    }

    bool parentInside(const QString& path) const
    {
        // A parent that is missing resolves to an empty path and counts as outside. The inventory
        // folder itself counts as inside, so its top-level files can be deleted.
        const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
        return !parent.isEmpty() && (parent == m_canonical || parent.startsWith(m_canonical + QLatin1Char('/')));
    }

    bool fail(const QString& path)
    {
        m_failed = path;
        return false;
    }

    QString m_folder;
    QString m_canonical;
    WebInventoryPage m_template;
    // Opened by startManifest and written through record for the rest of the writer's life.
    QFile m_manifest;
    QSet<QString> m_folders;
    // The hash has no order; m_order keeps the order in which pages were made, for saving.
    QHash<QString, WebInventoryPage> m_pages;
    QStringList m_order;
    QString m_failed;
};

QString displayDate(const QVariant& stored, bool usFormat)
{
    return DateText::display(DateText::fromAny(stored.toString()), usFormat);
}

QString numberText(const QVariant& value)
{
    // "12.50" gives "12.5", "abc" is returned as it stands, and a null or empty value gives empty
    // text.
    if (value.isNull() || value.toString().isEmpty())
        return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QString::number(number) : value.toString();
}

} // namespace

QString WebInventory::question()
{
    return QStringLiteral("Updated Web Inventory files will be created.  You must ensure that inactive records are "
                          "hidden before processing.  Proceed?");
}

QString WebInventory::notConfigured()
{
    return QStringLiteral("Your system is NOT configured for Web Inventory.  Please visit the Vexlo forum for "
                          "configuration support.");
}

QString WebInventory::noFolder(const QString& folder)
{
    return QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist. Process Aborted.");
}

QString WebInventory::noTemplate(const QString& folder)
{
    // folder already ends with '/' by readSettings, so appending the file name gives the
    // template's path.
    return QStringLiteral("The template file ") + folder +
           QStringLiteral("template.htm does not exist. Process Aborted.");
}

QString WebInventory::noMarker(const QString& folder)
{
    return QStringLiteral("The template file ") + folder +
           QStringLiteral("template.htm has no line containing QVXINV, the place the generated lines go. Process "
                          "Aborted.");
}

QString WebInventory::badAddress(int line, const QString& address)
{
    return QStringLiteral("Line %1 of webinv.ini (\"%2\") is not an http or https address. Process Aborted.")
        .arg(line)
        .arg(address);
}

QString WebInventory::noPicture(const QString& path)
{
    return QStringLiteral("The picture file ") + path +
           QStringLiteral(" (shown for animals without a picture) does not exist. Process Aborted.");
}

QString WebInventory::starting(const QString& folder)
{
    return QStringLiteral("Template found. Starting file creation process at ") + folder;
}

QString WebInventory::recordCount(int count)
{
    return QString::number(count) + QStringLiteral(" records will be processed to active web inventory.");
}

QString WebInventory::cannotCreate(const QString& path)
{
    return QStringLiteral("Cannot create ") + path;
}

QString WebInventory::cannotDelete(const QString& path)
{
    return QStringLiteral("Cannot delete ") + path +
           QStringLiteral(", a file of the previous web inventory. Nothing new was written.");
}

QString WebInventory::done()
{
    return QStringLiteral("Done.  If you processed, Please upload your files.");
}

WebInventory::Settings WebInventory::readSettings(const SettingsFiles& files)
{
    Settings settings;
    settings.exists = files.exists(SettingFile::WebInvIni);
    // Without webinv.ini only exists is set, and every other field stays empty.
    if (!settings.exists)
        return settings;
    settings.folder = files.line(SettingFile::WebInvIni, 1).trimmed();
    // A trailing slash is added so file names can be appended directly: "/srv/inv" becomes
    // "/srv/inv/".
    if (!settings.folder.isEmpty() && !settings.folder.endsWith(QLatin1Char('/')))
        settings.folder += QLatin1Char('/');
    settings.homeAddress = files.line(SettingFile::WebInvIni, 2).trimmed();
    // Only the third line, the credit address, is read through lineOrDefault.
    settings.creditAddress = files.lineOrDefault(SettingFile::WebInvIni, 3).trimmed();
    return settings;
}

WebInventory::WebInventory(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

WebInventory::Result WebInventory::run(Progress& progress)
{
    Result result;
    // When the keeper declines, the done message is still shown, and the result is returned as
    // default-constructed.
    if (!m_prompter.confirm(question())) {
        m_prompter.message(done());
        return result;
    }
    progress.start(0, 0);
    // refuse is used for checks made before anything is deleted: a warning, the done message, and
    // the outcome Refused. failed is used once work has begun: an error, no done message, and the
    // outcome Failed.
    const auto refuse = [&](const QString& text) {
        progress.finish();
        m_prompter.warning(text);
        m_prompter.message(done());
        result.outcome = Outcome::Refused;
        result.reason = text;
        return result;
    };
    const auto failed = [&](const QString& text) {
        progress.finish();
        m_prompter.error(text);
        result.outcome = Outcome::Failed;
        result.reason = text;
        return result;
    };

    // Every check comes before anything is deleted.
    const Settings settings = readSettings(m_ws.files());
    if (!settings.exists)
        return refuse(notConfigured());
    const QString& folder = settings.folder;
    // A relative folder would depend on where the program was started.
    if (folder.isEmpty() || QDir::isRelativePath(folder) || !QFileInfo(folder).isDir())
        return refuse(noFolder(folder));
    QFile templateFile(folder + QStringLiteral("template.htm"));
    // A folder named template.htm fails isFile and is refused like a missing template.
    if (!QFileInfo(templateFile.fileName()).isFile() || !templateFile.open(QIODevice::ReadOnly))
        return refuse(noTemplate(folder));
    // fromTemplate returns no page when the template lacks the QVXINV line.
    const std::optional<WebInventoryPage> templatePage = WebInventoryPage::fromTemplate(templateFile.readAll());
    templateFile.close();
    if (!templatePage)
        return refuse(noMarker(folder));
    if (!T::isWebAddress(settings.homeAddress))
        return refuse(badAddress(2, settings.homeAddress));
    if (!T::isWebAddress(settings.creditAddress))
        return refuse(badAddress(3, settings.creditAddress));
    // The picture is read before deletion, so when it is missing the previous site stays
    // untouched.
    const QString noImagePath = m_ws.dataDirectory() + QStringLiteral("noimage.jpg");
    QFile noImageFile(noImagePath);
    if (!noImageFile.open(QIODevice::ReadOnly))
        return refuse(noPicture(noImagePath));
    const QByteArray noImage = noImageFile.readAll();
    noImageFile.close();

    progress.setPhase(starting(folder));
    SiteWriter site(folder, *templatePage);
    // The new manifest is not started yet, so a failed deletion leaves the old manifest for the
    // next run.
    if (!site.deletePrevious())
        return failed(cannotDelete(site.failedPath()));
    if (!site.startManifest())
        return failed(cannotCreate(site.failedPath()));

    Database& db = m_ws.db();
    std::vector<Offered> offered;
    {
        QSqlQuery q = db.query();
        QString error;
        // Only animals with a Master2 row and a mastercodes row are listed; a null Inactive counts
        // as active. The order keeps each common name's animals together, which the home page's
        // one link per common name depends on.
        if (!db.select(q,
                       QStringLiteral("SELECT \"Master\".\"Id\", \"Master\".\"CommonName\", \"Master\".\"Morph\", "
                                      "\"Master\".\"Sex\", \"mastercodes\".\"Code\", \"Master\".\"Species\", "
                                      "\"Master\".\"Locality\", \"Master\".\"DOB\", \"Master2\".\"AskingPrice\" "
                                      "FROM \"Master\", \"Master2\", \"mastercodes\" "
                                      "WHERE \"Master\".\"Id\" = \"Master2\".\"Id\" "
                                      "AND \"Master\".\"Id\" = \"mastercodes\".\"Id\" "
                                      "AND \"Master2\".\"AskingPrice\" IS NOT NULL "
                                      "AND COALESCE(\"Master\".\"Inactive\", 0) = 0 "
                                      "ORDER BY \"Master\".\"CommonName\", \"Master\".\"Morph\", \"Master\".\"Sex\", "
                                      "\"Master\".\"Id\""),
                       {}, &error))
            return failed(error);
        while (q.next()) {
            // An empty or unreadable price counts as no price; an empty code as no code.
            bool isNumber = false;
            // The price "abc" gives isNumber false and "0" gives price 0, so both animals are left
            // out.
            const double price = q.value(8).toString().toDouble(&isNumber);
            if (!isNumber || price == 0 || q.value(4).toString().trimmed().isEmpty())
                continue;
            offered.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                               q.value(6).toString(), displayDate(q.value(7), m_ws.usDateFormat), price});
        }
    }

    const int count = static_cast<int>(offered.size());
    if (count > 0) {
        // The gauge gets a range only when there is something to count.
        progress.start(0, count, recordCount(count));
    }
    // Prepared once and run for each animal with that animal's ID.
    SteppedQuery history(db, QStringLiteral("SELECT \"Date\", \"Activity\", \"FoodType\", \"FoodQty\", "
                                            "\"FoodState\", \"FoodRefused\", \"Weight\" FROM \"Activity\" "
                                            "WHERE \"Id\" = ? AND (\"Activity\" = ? OR \"Activity\" = ?) "
                                            "ORDER BY \"Stamp\""));
    if (!history.isValid())
        return failed(history.error());
    QSqlQuery photos = db.query();
    if (!photos.prepare(QStringLiteral("SELECT \"Photo\", \"Cardphoto\", \"cofo\" FROM \"Photos\" WHERE \"Id\" = ? "
                                       "AND (\"Cardphoto\" = 1 OR \"cofo\" = 1)")))
        return failed(Database::errorText(photos));

    const QString today = DateText::display(m_ws.clock().today(), m_ws.usDateFormat);
    const QString homeLink = T::homeLink(settings.homeAddress);
    const QString creditLine = T::creditLine(settings.creditAddress);
    QString previousCommonName;
    // A failure ends the run; the pages made so far are saved as they stand.
    const auto stop = [&](const QString& text) {
        // The result of savePages is ignored here, and the workspace points at the last animal
        // reached.
        site.savePages();
        m_ws.currentAnimalId = result.lastAnimalId;
        return failed(text);
    };

    for (int index = 0; index < count; ++index) {
        const Offered& animal = offered[static_cast<size_t>(index)];
        const QString c = T::commonNameFolder(animal.commonName);
        const QString m = T::morphFolder(animal.morph);
        const QString s = T::sexFolder(animal.sex);
        const QString k = T::codeName(animal.code);
        const QString price = T::priceText(animal.price);

        // The home page gets one common name link each time the common name changes. The date line
        // goes in only with the page's first link.
        if (index == 0 || animal.commonName != previousCommonName) {
            // first means this run has not made index.htm yet.
            const bool first = !site.page(QStringLiteral("index.htm"));
            WebInventoryPage& homePage = site.pageOrTemplate(QStringLiteral("index.htm"));
            if (first) {
                const int at = homePage.beforeMarker();
                homePage.insert(at, T::dateLine(today));
                homePage.insert(at + 1, T::commonNameLink(c));
            } else {
                homePage.insert(homePage.markerPosition(), T::commonNameLink(c));
            }
        }
        previousCommonName = animal.commonName;

        const QString commonFolder = c + QLatin1Char('/');
        const QString morphFolder = commonFolder + m + QLatin1Char('/');
        const QString sexFolder = morphFolder + s + QLatin1Char('/');
        if (!site.ensureFolder(c))
            return stop(cannotCreate(site.failedPath()));
        // Each level's index page is made once per run. Its title goes in after the home link at
        // the same position, and so ends up above it.
        if (!site.page(commonFolder + QStringLiteral("index.htm"))) {
            WebInventoryPage& page = site.newPage(commonFolder + QStringLiteral("index.htm"));
            const int at = page.beforeMarker();
            page.insert(at, homeLink);
            page.insert(at, T::commonNameTitle(c));
        }
        if (!site.ensureFolder(c + QLatin1Char('/') + m))
            return stop(cannotCreate(site.failedPath()));
        if (!site.page(morphFolder + QStringLiteral("index.htm"))) {
            WebInventoryPage& page = site.newPage(morphFolder + QStringLiteral("index.htm"));
            const int at = page.beforeMarker();
            page.insert(at, homeLink);
            page.insert(at, T::morphTitle(m, c));
        }
        if (!site.ensureFolder(c + QLatin1Char('/') + m + QLatin1Char('/') + s))
            return stop(cannotCreate(site.failedPath()));
        if (!site.page(sexFolder + QStringLiteral("index.htm"))) {
            WebInventoryPage& page = site.newPage(sexFolder + QStringLiteral("index.htm"));
            // When sexTitle gives nothing, the sex page has neither a title nor a home link.
            if (const std::optional<QString> title = T::sexTitle(m, c, s)) {
                const int at = page.beforeMarker();
                page.insert(at, homeLink);
                page.insert(at, *title);
            }
        }

        // The animal's page: its history newest first, under its heading, above the credit line.
        m_ws.currentAnimalId = animal.id;
        result.lastAnimalId = animal.id;
        // Always a new page, so an animal whose code name repeats one in the same sex folder
        // replaces that page.
        WebInventoryPage& animalPage = site.newPage(sexFolder + k + QStringLiteral(".htm"));
        const int historyAt = animalPage.markerPosition();
        // Both positions are taken before any line is inserted.
        const int homeAt = animalPage.beforeMarker();
        animalPage.insert(historyAt, creditLine);
        // Only Feed and Measurements rows are read, in Stamp order.
        if (!history.run({animal.id, QStringLiteral("Feed"), QStringLiteral("Measurements")}))
            return stop(history.error());
        while (history.next()) {
            const QString date = displayDate(history.value(0), m_ws.usDateFormat);
            const QString activity = history.value(1).toString();
            if (activity == QLatin1String("Feed")) {
                animalPage.insert(historyAt, T::feedingLine({date, activity, history.value(2).toString(),
                                                             numberText(history.value(3)), history.value(4).toString(),
                                                             history.value(5).toLongLong() != 0}));
            } else {
                // Any row that is not Feed is a Measurements row, shown with its weight.
                animalPage.insert(historyAt, T::measurementLine(date, activity, numberText(history.value(6))));
            }
        }
        if (!history.error().isEmpty())
            return stop(history.error());
        animalPage.insert(historyAt, T::animalHeading({k, animal.species, animal.commonName, animal.sex, animal.dob,
                                                       animal.locality, animal.morph, price}));
        animalPage.insert(homeAt, homeLink);

        // The sex page's table for the animal, after those of the animals before it.
        WebInventoryPage& sexPage = site.pageOrTemplate(sexFolder + QStringLiteral("index.htm"));
        // Taken afresh for each animal, so each table goes after those already on the page.
        const int tableAt = sexPage.beforeMarker();
        sexPage.insert(tableAt, T::tableStart());
        sexPage.insert(tableAt + 1, T::idCell(k, price));
        sexPage.insert(tableAt + 2, T::pictureCell(k));
        sexPage.insert(tableAt + 3, T::tableEnd());

        // Pictures: the single card picture and the single certificate picture, else the no-image picture.
        photos.bindValue(0, animal.id);
        if (!photos.exec())
            return stop(Database::errorText(photos));
        QByteArray card;
        QByteArray cofo;
        int cards = 0;
        int cofos = 0;
        while (photos.next()) {
            if (photos.value(1).toLongLong() != 0) {
                ++cards;
                card = photos.value(0).toByteArray();
            }
            if (photos.value(2).toLongLong() != 0) {
                ++cofos;
                cofo = photos.value(0).toByteArray();
            }
        }
        photos.finish();
        // Exactly one flagged picture with data is used. No rows or two Cardphoto rows both give
        // noimage.jpg.
        if (!site.writeFile(sexFolder + k + QStringLiteral(".jpg"), cards == 1 && !card.isEmpty() ? card : noImage) ||
            !site.writeFile(sexFolder + k + QStringLiteral("cofo.jpg"), cofos == 1 && !cofo.isEmpty() ? cofo : noImage))
            return stop(cannotCreate(site.failedPath()));

        WebInventoryPage& morphPage = site.pageOrTemplate(morphFolder + QStringLiteral("index.htm"));
        const QString sexLink = T::sexLink(m, s);
        // Checked before inserting, so many animals of one sex add the sex link once.
        if (!morphPage.aboveMarkerContains(3, sexLink))
            morphPage.insert(morphPage.markerPosition(), sexLink);
        WebInventoryPage& commonPage = site.pageOrTemplate(commonFolder + QStringLiteral("index.htm"));
        const QString morphLink = T::morphLink(c, m);
        // The whole page is searched, so each morph link appears once.
        if (!commonPage.contains(morphLink))
            commonPage.insert(commonPage.markerPosition(), morphLink);

        progress.setValue(index + 1);
    }

    // This is the only save whose failure is reported, naming the page that could not be written.
    if (!site.savePages())
        return failed(cannotCreate(site.failedPath()));
    progress.finish();
    m_prompter.message(done());
    result.outcome = Outcome::Built;
    // The count of animals offered, each of which got a page.
    result.animals = count;
    return result;
}
