#pragma once

#include <QString>
#include <QStringList>

/** Every settings file of the program: line files read by line number and switch files whose presence is a setting. */
enum class SettingFile {
    // Line files
    ZvIni,
    FilterIni,
    Backup2Ini,
    ScanKeyIni,
    ActivityItemsIni,
    FoodItemsIni,
    SegsIni,
    SegsDelimitIni,
    LinksIni,
    FsIni,
    TreeIni,
    CagesIni,
    Cdate1Ini,
    StateIni,
    WebInvIni,
    // Switch files
    Debug,
    Splash,
    Tablet,
    ActivityTab,
    ActivityColours,
    BreedingOnly,
    UseDate,
    BackupOnClose,
    BackupReminder,
    StartupBackup,
    Card4x6,
    Card5x7,
    LabelStandard,
    LabelFreedom,
    Label21,
    PrintClutch,
    AutoPrintGenTrack,
    UseAltForBaby,
};

/** The three places a settings file may live. */
enum class SettingPlace { ProgramFolder, InstallationPath, DataDirectory };

struct SettingFileInfo
{
    SettingFile file;
    const char* name;
    SettingPlace place;
    bool isSwitch;
    /** Lines a missing file stands for (line files only). */
    QStringList defaults;
    /** Who reads the file; documentation for maintainers. */
    const char* readers;
};

/** The table of all settings files. */
const QList<SettingFileInfo>& settingFileTable();
const SettingFileInfo& settingFileInfo(SettingFile file);

/** Reads and writes the settings files of one program folder and one installation. */
class SettingsFiles
{
public:
    SettingsFiles(QString programFolder, QString installationPath);

    QString path(SettingFile file) const;

    /** Line files: all lines; when the file is missing, its defaults. */
    QStringList lines(SettingFile file) const;
    bool exists(SettingFile file) const;
    /** Line n counting from 1, or an empty text when the file is shorter. */
    QString line(SettingFile file, int number) const;
    bool writeLines(SettingFile file, const QStringList& lines, QString* error = nullptr) const;
    /** Line n counting from 1; a missing, short or empty line gives the file's default for that line. */
    QString lineOrDefault(SettingFile file, int number) const;

    /** Switch files: tested each time. */
    bool isOn(SettingFile file) const;
    bool setSwitch(SettingFile file, bool on, QString* error = nullptr) const;
    /** Turns one switch of a group on and the others off (card format, label format, backup on close). */
    bool selectSwitch(const QList<SettingFile>& group, SettingFile chosen, QString* error = nullptr) const;

private:
    QString m_programFolder;
    QString m_installationPath;
};

/** `zv.ini`: the date format, the installation path, the report export path and feeder inventory tracking. */
class ZvIni
{
public:
    static constexpr int LineCount = 4;
    /** The text standing for "not set" on lines 2 to 4. */
    static QString blank() { return QStringLiteral(" "); }

    /**
     * Reads the file; a missing or short file is completed in memory with `usadate` and single blanks. A file that
     * exists but cannot be read sets error to a message saying so (the caller must then stop and change nothing).
     */
    static ZvIni load(const SettingsFiles& files, bool* completed = nullptr, QString* error = nullptr);
    bool save(const SettingsFiles& files, QString* error = nullptr) const;

    QString line(int number) const { return m_lines.value(number - 1); }
    void setLine(int number, const QString& value);
    /** A line holding a single blank (or nothing) is not set. */
    bool isBlank(int number) const;

    bool usDateFormat() const { return line(1) == QLatin1String("usadate"); }
    /** Line 4: `true`, `false` or not asked yet. */
    bool feederTrackingOn() const { return line(4) == QLatin1String("true"); }

    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};
