#include "settings_files.h"

#include "builtin_lists.h"
#include "line_file.h"

#include <QDir>
#include <QFile>

namespace {

using P = SettingPlace;

// Builds one entry per SettingFile value with its name, folder kind, switch flag, default lines
// and a readers note. settingFileInfo finds entries by linear search, so a value with no entry
// here reaches Q_UNREACHABLE there.
QList<SettingFileInfo> makeTable()
{
    const QStringList blank3{ZvIni::blank(), ZvIni::blank(), ZvIni::blank()};
    // Switch entries carry no defaults because only their presence is read. A line file whose
    // defaults are empty reads as no lines when it is absent.
    return {
        {SettingFile::ZvIni, "zv.ini", P::ProgramFolder, false, QStringList{QStringLiteral("usadate")} + blank3,
         "start-up (lines 1-3), setup dialog (lines 1 and 4)"},
        {SettingFile::FilterIni, "filter.ini", P::InstallationPath, false, QStringList(4, QStringLiteral("false")),
         "start-up; written at close"},
        {SettingFile::Backup2Ini, "backup2.ini", P::ProgramFolder, false, {}, "backup, setup dialog"},
        {SettingFile::ScanKeyIni,
         "scankey.ini",
         P::DataDirectory,
         false,
         {QStringLiteral("^"), QStringLiteral("@"), QStringLiteral("Y")},
         "start-up; scanning and rack find"},
        {SettingFile::ActivityItemsIni, "activityitems.ini", P::DataDirectory, false, BuiltinLists::activityNames(),
         "activity dialog, activity list editor, list upgrades"},
        {SettingFile::FoodItemsIni,
         "fooditems.ini",
         P::DataDirectory,
         false,
         {},
         "activity dialog, food items, rack feeding"},
        {SettingFile::SegsIni, "segs.ini", P::DataDirectory, false, {}, "setup dialog, hatchling IDs"},
        {SettingFile::SegsDelimitIni, "segsdelimit.ini", P::DataDirectory, false, {}, "setup dialog, hatchling IDs"},
        {SettingFile::LinksIni,
         "links.ini",
         P::ProgramFolder,
         false,
         {QString(), QStringLiteral("https://vexlo.example/forum")},
         "Help and Online Forum (line 1 support page, the keeper's guide when blank; line 2 forum)"},
        {SettingFile::FsIni,
         "fs.ini",
         P::ProgramFolder,
         false,
         {QStringLiteral("0"), QStringLiteral("0")},
         "Find window (line 1 sort 0 by ID / 1 by name, line 2 filter type 0 species / 1 common name)"},
        {SettingFile::TreeIni,
         "tree.ini",
         P::DataDirectory,
         false,
         {},
         "navigation tree (species lines, each followed by its animals' IDs after a tab); built at start"},
        {SettingFile::CagesIni,
         "cages.ini",
         P::DataDirectory,
         false,
         {},
         "cage types window and the cage type field's menu (one cage or tub type a line)"},
        {SettingFile::Cdate1Ini,
         "cdate1.ini",
         P::ProgramFolder,
         false,
         {},
         "Clutch Records (line 1 start date, line 2 end date, in the keeper's date format)"},
        {SettingFile::StateIni,
         "state.ini",
         P::DataDirectory,
         false,
         {QStringLiteral("0")},
         "scanning window (default feeder state of a scan batch: 0 Live, 1 P/K, 2 F/T)"},
        {SettingFile::WebInvIni,
         "webinv.ini",
         P::DataDirectory,
         false,
         {QString(), QString(), QStringLiteral("https://vexlo.example/")},
         "Create Web Inventory (line 1 the inventory folder, line 2 the keeper's home page, line 3 the address of the "
         "pages' credit line)"},
        {SettingFile::Debug, "debug.ini", P::ProgramFolder, true, {}, "start-up and the debug messages"},
        {SettingFile::Splash, "splash.ini", P::ProgramFolder, true, {}, "start-up"},
        {SettingFile::Tablet, "tab.ini", P::ProgramFolder, true, {}, "start-up; Vertical Tablet Mode, PC Mode"},
        {SettingFile::ActivityTab, "atab.ini", P::ProgramFolder, true, {}, "start-up (first showing)"},
        {SettingFile::ActivityColours, "acolor.ini", P::ProgramFolder, true, {}, "start-up; activity grid"},
        {SettingFile::BreedingOnly, "breedonly.ini", P::ProgramFolder, true, {}, "start-up; activity grid"},
        {SettingFile::UseDate, "usedate.ini", P::ProgramFolder, true, {}, "start-up; Change Default Activity Date"},
        {SettingFile::BackupOnClose, "backup.ini", P::ProgramFolder, true, {}, "close"},
        {SettingFile::BackupReminder, "backupremind.ini", P::ProgramFolder, true, {}, "close"},
        {SettingFile::StartupBackup, "startupbackup.ini", P::ProgramFolder, true, {}, "setup dialog at start"},
        {SettingFile::Card4x6, "4x6.ini", P::ProgramFolder, true, {}, "card format"},
        {SettingFile::Card5x7, "5x7.ini", P::ProgramFolder, true, {}, "card format"},
        {SettingFile::LabelStandard, "labelstandard.ini", P::ProgramFolder, true, {}, "label format"},
        {SettingFile::LabelFreedom, "labelfreedom.ini", P::ProgramFolder, true, {}, "label format"},
        {SettingFile::Label21, "label21.ini", P::ProgramFolder, true, {}, "label format"},
        {SettingFile::PrintClutch, "printclutch.ini", P::ProgramFolder, true, {}, "clutch activities"},
        {SettingFile::AutoPrintGenTrack, "autoprintgentrack.ini", P::ProgramFolder, true, {}, "hatchling generation"},
        {SettingFile::UseAltForBaby, "usealtforbaby.ini", P::ProgramFolder, true, {}, "hatchling generation"},
    };
}

} // namespace

// The list is built on the first call. A function-local static is initialised once even with
// concurrent callers, and every later call returns that same list.
const QList<SettingFileInfo>& settingFileTable()
{
    static const QList<SettingFileInfo> table = makeTable();
    return table;
}

const SettingFileInfo& settingFileInfo(SettingFile file)
{
    // The search walks the table in order and returns the first entry whose file matches.
    for (const SettingFileInfo& info : settingFileTable()) {
        if (info.file == file)
            return info;
    }
    // Every enum value must have an entry in makeTable, so falling through the loop is declared
    // impossible.
    Q_UNREACHABLE();
}

SettingsFiles::SettingsFiles(QString programFolder, QString installationPath)
    : m_programFolder(std::move(programFolder)), m_installationPath(std::move(installationPath))
{
}

// Joins the entry's name to the folder named by its place: the program folder, the installation
// path, or that path's Data subfolder. For example, with the installation path /srv/zv,
// scankey.ini resolves to /srv/zv/Data/scankey.ini.
QString SettingsFiles::path(SettingFile file) const
{
    const SettingFileInfo& info = settingFileInfo(file);
    // Table names are ASCII literals, so decoding them as Latin-1 leaves them unchanged.
    const QString name = QString::fromLatin1(info.name);
    switch (info.place) {
    case SettingPlace::ProgramFolder:
        return QDir(m_programFolder).filePath(name);
    case SettingPlace::InstallationPath:
        return QDir(m_installationPath).filePath(name);
    case SettingPlace::DataDirectory:
        return QDir(QDir(m_installationPath).filePath(QStringLiteral("Data"))).filePath(name);
    }
    Q_UNREACHABLE();
}

QStringList SettingsFiles::lines(SettingFile file) const
{
    bool present = false;
    const QStringList read = LineFile::read(path(file), &present);
    // When LineFile::read leaves present false, the table's defaults are returned instead of
    // whatever was read.
    return present ? read : settingFileInfo(file).defaults;
}

bool SettingsFiles::exists(SettingFile file) const
{
    return QFile::exists(path(file));
}

QString SettingsFiles::line(SettingFile file, int number) const
{
    // Converts the 1-based number to a 0-based index. QStringList::value gives an empty string for
    // any index out of range, including the index -1 that number 0 produces.
    return lines(file).value(number - 1);
}

QString SettingsFiles::lineOrDefault(SettingFile file, int number) const
{
    const QString value = line(file, number);
    return value.isEmpty() ? settingFileInfo(file).defaults.value(number - 1) : value;
}

bool SettingsFiles::writeLines(SettingFile file, const QStringList& lines, QString* error) const
{
    return LineFile::write(path(file), lines, error);
}

// A switch is on exactly when its file exists. The check runs on every call with no caching, and
// the file's content is never read.
bool SettingsFiles::isOn(SettingFile file) const
{
    return QFile::exists(path(file));
}

// Turning a switch off deletes its file and succeeds when the file is already absent. Turning it
// on creates the file, or empties an existing one, because presence alone is the setting. The
// QFile closes when it goes out of scope, leaving a zero-length file.
bool SettingsFiles::setSwitch(SettingFile file, bool on, QString* error) const
{
    const QString p = path(file);
    if (!on) {
        if (QFile::exists(p) && !QFile::remove(p)) {
            if (error)
                *error = QStringLiteral("Cannot delete %1").arg(p);
            return false;
        }
        return true;
    }
    QFile f(p);
    // Truncate empties an existing switch file. QFile does not create folders, so opening fails
    // when the folder is missing.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(p, f.errorString());
        return false;
    }
    return true;
}

// Sets each switch in group order, turning on only the one equal to chosen. It stops at the first
// failure, and switches already set stay changed. If chosen is not in the group, every switch in
// it is turned off.
bool SettingsFiles::selectSwitch(const QList<SettingFile>& group, SettingFile chosen, QString* error) const
{
    for (SettingFile f : group) {
        if (!setSwitch(f, f == chosen, error))
            return false;
    }
    return true;
}

ZvIni ZvIni::load(const SettingsFiles& files, bool* completed, QString* error)
{
    ZvIni ini;
    bool present = false;
    QString readError;
    const QString path = files.path(SettingFile::ZvIni);
    ini.m_lines = LineFile::read(path, &present, &readError);
    if (!readError.isEmpty() && error)
        *error = QStringLiteral("The settings file %1 exists but cannot be read (%2). Nothing was changed; make the "
                                "file readable and start again.")
                     .arg(path, readError);
    // A missing file always counts as changed, so the caller writes the completed defaults out.
    bool changed = !present;
    // Makes sure index 0 exists before it is read below.
    if (ini.m_lines.isEmpty())
        ini.m_lines << QString();
    // A first line of only spaces is replaced too, because the test is on the trimmed text.
    if (ini.m_lines[0].trimmed().isEmpty()) {
        ini.m_lines[0] = QStringLiteral("usadate");
        changed = true;
    }
    while (ini.m_lines.size() < LineCount) {
        ini.m_lines << blank();
        changed = true;
    }
    // An empty line stands for "not set", like a single blank.
    for (int i = 1; i < LineCount; ++i) {
        // Only truly empty lines are replaced. A line of several spaces already counts as blank to
        // isBlank and is left as it is, and lines past LineCount are kept unchanged.
        if (ini.m_lines[i].isEmpty()) {
            ini.m_lines[i] = blank();
            changed = true;
        }
    }
    if (completed)
        *completed = changed;
    return ini;
}

bool ZvIni::save(const SettingsFiles& files, QString* error) const
{
    return files.writeLines(SettingFile::ZvIni, m_lines, error);
}

void ZvIni::setLine(int number, const QString& value)
{
    while (m_lines.size() < number)
        m_lines << blank();
    m_lines[number - 1] = value.isEmpty() ? blank() : value;
}

bool ZvIni::isBlank(int number) const
{
    // Trimming treats the single-blank marker, a run of spaces and a line past the end all as not
    // set.
    return line(number).trimmed().isEmpty();
}
