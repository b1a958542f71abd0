// Fuzz target of the settings line files: the first byte picks a file, the other bytes are written as its content,
// and the program's readers of that file read it. Whatever the file holds, they end, and what they make of it keeps
// to their own rules: zv.ini is completed to four lines and reads back as saved, the filter restores to a state that
// restores to itself, the scanning settings are never empty and parse a batch into rows that fit their fields, the
// segment count and delimiter choice stay in range, a clutch date read back shows as the same date, and the web
// inventory's folder and addresses are single trimmed lines that reach a page only escaped.
#include "activity_list.h"
#include "animal_filter.h"
#include "cage_types.h"
#include "date_text.h"
#include "find_query.h"
#include "food_item_list.h"
#include "hatchling_segments.h"
#include "help_links.h"
#include "navigation_tree.h"
#include "paths.h"
#include "scan_parser.h"
#include "schema.h"
#include "settings_files.h"
#include "web_inventory.h"
#include "web_inventory_text.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    Workspace ws;

    Fixture() : ws(dir.filePath(QStringLiteral("home/")))
    {
        if (!dir.isValid())
            std::abort();
        ws.setInstallationPath(dir.filePath(QStringLiteral("installation/")));
        QDir().mkpath(ws.programFolder());
        QDir().mkpath(ws.dataDirectory());
    }
};

Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "fuzz_settings_files";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void readZv(const SettingsFiles& files)
{
    bool completed = false;
    QString error;
    const ZvIni zv = ZvIni::load(files, &completed, &error);
    check(error.isEmpty() && zv.lines().size() >= ZvIni::LineCount && !zv.isBlank(1));
    for (int n = 2; n <= ZvIni::LineCount; ++n)
        check(!zv.line(n).isEmpty());
    // The start-up takes lines 2 and 3 as folders.
    for (int n = 2; n <= 3; ++n) {
        if (!zv.isBlank(n))
            check(Paths::asFolder(zv.line(n)).endsWith(QLatin1Char('/')));
    }
    // What is saved reads back the same, with nothing left to complete.
    check(zv.save(files, &error));
    bool again = true;
    const ZvIni back = ZvIni::load(files, &again, &error);
    check(error.isEmpty() && !again && back.lines() == zv.lines());
}

void readFilter(const SettingsFiles& files)
{
    AnimalFilter filter;
    filter.restore(files.lines(SettingFile::FilterIni));
    const QStringList lines = filter.lines();
    check(lines.size() == 4);
    AnimalFilter again;
    again.restore(lines);
    check(again.lines() == lines && again.sqlCondition() == filter.sqlCondition());
}

void readScanKey(const SettingsFiles& files)
{
    const ScanSettings settings = ScanSettings::load(files);
    check(!settings.tokenSeparator.isEmpty() && !settings.morphKeyMark.isEmpty() && !settings.codeCaseMode.isEmpty());
    // A batch of the usual lines, with the separator and mark of the file.
    const QString sep = settings.tokenSeparator;
    const QString mark = settings.morphKeyMark;
    const QStringList lines{QStringLiteral("000000001") + sep + QStringLiteral("FEED") + sep + QStringLiteral("2"),
                            QStringLiteral("000000001") + sep + QStringLiteral("PAIR") + sep + mark +
                                QStringLiteral("Pastel"),
                            QStringLiteral("00001") + sep + QStringLiteral("RACKFEED"),
                            QStringLiteral("WGHT") + sep + QStringLiteral("000000001") + sep + QStringLiteral("512")};
    ScanRackSnapshot racks;
    racks.insert(QStringLiteral("00001"),
                 ScanRack{QStringLiteral("R1"), {ScanTub{QStringLiteral("A"), QStringLiteral("000000001")}}});
    const ScanParseResult result =
        ScanParser::parse(lines, settings, QStringLiteral("Station01"), QDate(2024, 3, 15), racks);
    for (qsizetype i = 0; i < result.rows.size(); ++i) {
        const ScanRow& row = result.rows.at(i);
        check(row.num == i + 1);
        const QList<std::pair<QString, QString>> values{
            {QStringLiteral("Codeid"), row.codeid}, {QStringLiteral("Act"), row.act},
            {QStringLiteral("Fstate"), row.fstate}, {QStringLiteral("Refu"), row.refu},
            {QStringLiteral("Male"), row.male},     {QStringLiteral("Mmorph"), row.mmorph},
            {QStringLiteral("Sent"), row.sent},     {QStringLiteral("Forc"), row.forc}};
        check(Schema::widthError(QStringLiteral("scan"), values).isEmpty());
    }
}

void readSegments(const SettingsFiles& files)
{
    const int count = HatchlingSegments::count(files);
    const int choice = HatchlingSegments::delimiterChoice(files);
    check(count >= 0 && count <= 4 && choice >= 0 && choice <= 3);
    const QString joined = HatchlingSegments::join(files, {QStringLiteral("BP"), QStringLiteral("24")});
    check(joined.startsWith(QLatin1String("BP")) && joined.endsWith(QLatin1String("24")));
    HatchlingSegments::generationDelimiter(files);
}

void readClutchDates(const SettingsFiles& files)
{
    for (const bool us : {true, false}) {
        for (int n = 1; n <= 2; ++n) {
            const QDate date = DateText::parse(files.line(SettingFile::Cdate1Ini, n).trimmed(), us);
            if (date.isValid())
                check(DateText::parse(DateText::display(date, us), us) == date);
        }
    }
}

void readLists(Workspace& ws, const SettingsFiles& files)
{
    const QStringList lines = files.lines(SettingFile::TreeIni);
    qsizetype entries = 0;
    for (const NavigationTree::Group& group : NavigationTree(ws).load())
        entries += (group.headed ? 1 : 0) + group.ids.size();
    check(entries == lines.size());
    CageTypes cages(files);
    cages.load();
    ActivityList::load(files);
    FoodItemList::load(files);
    FindQuery(ws).initialOptions();
    QString error;
    HelpLinks::help(files, &error, [](QStringList*) { return QString(); });
    HelpLinks::forum(files, &error);
}

void readWebInventory(const SettingsFiles& files)
{
    const WebInventory::Settings settings = WebInventory::readSettings(files);
    check(settings.exists);
    check(settings.folder.isEmpty() || settings.folder.endsWith(QLatin1Char('/')));
    for (const QString& value : {settings.folder, settings.homeAddress, settings.creditAddress}) {
        // One line each, trimmed; whatever it holds, it goes into a page only escaped.
        check(value == value.trimmed() && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')));
        const QString escaped = WebInventoryText::escape(value);
        check(!escaped.contains(QLatin1Char('<')) && !escaped.contains(QLatin1Char('"')));
        check(WebInventory::badAddress(2, value).contains(value));
    }
    // An address taken into a link is an http(s) address with a host, and its link is one line.
    for (const QString& address : {settings.homeAddress, settings.creditAddress}) {
        if (!WebInventoryText::isWebAddress(address))
            continue;
        check(address.startsWith(QLatin1String("http"), Qt::CaseInsensitive));
        check(!WebInventoryText::homeLink(address).contains(QLatin1Char('\n')));
        check(!WebInventoryText::creditLine(address).contains(QLatin1Char('\n')));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const SettingFile picks[] = {SettingFile::ZvIni,        SettingFile::FilterIni,   SettingFile::ScanKeyIni,
                                        SettingFile::SegsIni,      SettingFile::SegsDelimitIni, SettingFile::Cdate1Ini,
                                        SettingFile::TreeIni,      SettingFile::CagesIni,    SettingFile::ActivityItemsIni,
                                        SettingFile::FoodItemsIni, SettingFile::FsIni,       SettingFile::LinksIni,
                                        SettingFile::WebInvIni};
    const SettingFile file = picks[data[0] % std::size(picks)];
    Fixture& f = fixture();
    const SettingsFiles files = f.ws.files();
    const QString path = files.path(file);
    {
        QFile out(path);
        const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
        check(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size());
    }
    switch (file) {
    case SettingFile::ZvIni:
        readZv(files);
        break;
    case SettingFile::FilterIni:
        readFilter(files);
        break;
    case SettingFile::ScanKeyIni:
        readScanKey(files);
        break;
    case SettingFile::SegsIni:
    case SettingFile::SegsDelimitIni:
        readSegments(files);
        break;
    case SettingFile::Cdate1Ini:
        readClutchDates(files);
        break;
    case SettingFile::WebInvIni:
        readWebInventory(files);
        break;
    default:
        readLists(f.ws, files);
        break;
    }
    // Each input meets the defaults of every other file.
    QFile::remove(path);
    return 0;
}
