#pragma once

#include "hatchling_segments.h"
#include "print_formats.h"
#include "settings_files.h"

#include <QList>
#include <QVariantMap>
#include <optional>

class Workspace;

/**
 * The rules of the setup dialog: its work at start, the switch files it turns on and off, the setup row, the paths,
 * the hatchling ID segment files and this workstation's report settings. The dialog only calls these.
 */
class SystemSetup
{
public:
    explicit SystemSetup(Workspace& ws);

    /** A check box of the system options and the switch file it writes and deletes. */
    struct SwitchControl
    {
        SettingFile file;
        const char* caption;
    };
    /** The switch check boxes in the order they are shown. */
    static const QList<SwitchControl>& switchControls();

    /** The card format choices in their order ("Default card format for Cage Card button"). */
    static QStringList cardCaptions();
    /** The label format choices in their order ("Default Label Format"). */
    static QStringList labelCaptions();

    // Work at start, in this order.
    /** Line 1 of backup2.ini; a missing file is written with the installation path followed by `backups`. */
    std::optional<QString> backupFolderAtStart(QString* error);
    /** Reads zv.ini into the settings held for the run (date format, feeder inventory tracking). */
    void loadZv();
    /** This workstation's copy of every template report row it lacks. */
    bool addWorkstationReportRows(QString* error);

    /** The lines of zv.ini as the dialog holds them; OK saves them. */
    const ZvIni& zv() const { return m_zv; }
    void setUsDateFormat(bool on);
    void setFeederTracking(bool on);
    /** Saves the held lines of zv.ini. */
    bool saveZv(QString* error);

    /**
     * Turns a switch on or off at once. Turning one of "Auto Backup on Close" and "Backup Reminder on Close" on turns
     * the other off (listed in turnedOff); the activity colours switch also changes the run's flag.
     */
    bool setSwitch(SettingFile file, bool on, QList<SettingFile>* turnedOff, QString* error);
    /** Writes the chosen card format's file and deletes the other. */
    bool setCardFormat(PrintFormats::Card card, QString* error);
    /** Writes the chosen label format's file and deletes the other two. */
    bool setLabelFormat(PrintFormats::Label label, QString* error);

    // The setup row.
    /** The "User Info" fields in the order of the page, with their captions. */
    struct ContactField
    {
        const char* field;
        const char* caption;
    };
    static const QList<ContactField>& contactFields();
    /** Every field of the row the dialog edits (contact fields, Logo, Hidefinancial, ID prefix and number, segments).
     */
    static QStringList editedFields();
    /** The row's values by field name; booleans as bool, NULL as an empty text. */
    std::optional<QVariantMap> readRow(QString* error);
    /**
     * Stores the fields whose edited value differs from the original, after checking every text against its field's
     * width (the message names the field); the row is read afresh in the transaction. changed counts the fields
     * written.
     */
    bool storeRow(const QVariantMap& original, const QVariantMap& edited, int* changed, QString* error);
    /** The logo to store: the picture file as JPEG of quality 25; false with a message for a file that is no picture.
     */
    static bool readLogo(const QString& path, QByteArray* jpeg, QString* error);
    /** The segment k (1 to 4) of a row and back. */
    static HatchlingSegment segment(const QVariantMap& row, int k);
    static void putSegment(QVariantMap* row, int k, const HatchlingSegment& segment);
    /** Whether the setup row hides the financial fields. */
    bool hideFinancial() const;

    // Paths.
    /** A folder that does not exist or cannot be written: the message; empty when it can be used. */
    static QString folderProblem(const QString& folder);
    /**
     * The data path from a file chosen in the installation's folder: the folder with its trailing separator, or
     * empty with a message when it is no usable Vexlo installation (nothing is changed then).
     */
    static QString dataPathFromFile(const QString& file, QString* error);
    /** Puts the installation path into line 2 and saves zv.ini; it takes effect at the next start. */
    bool setDataPath(const QString& folder, QString* error);
    /** The report export folder from a chosen file, or empty with a message. */
    static QString exportPathFromFile(const QString& file, QString* error);
    /** Puts the report export path into line 3, saves zv.ini and uses it from now on. */
    bool setReportExportPath(const QString& folder, QString* error);

    // Hatchling ID segment files.
    int segmentCount() const;
    bool setSegmentCount(int count, QString* error);
    int delimiterChoice() const;
    bool setDelimiterChoice(int choice, QString* error);

    // This workstation's report settings.
    struct ReportRow
    {
        qint64 key = 0;
        QString report;
        QString printer;
        QString orientation;
        QString preview;
    };
    static QStringList orientations();
    static QStringList previews();
    /** This workstation's rows of `reports` in table order. */
    std::optional<QList<ReportRow>> reportRows(QString* error);
    /** Stores one of Printer, Orientation or Preview of a row of this workstation at once, width checked. */
    bool storeReportSetting(qint64 key, const QString& field, const QString& value, QString* error);

private:
    Workspace& m_ws;
    ZvIni m_zv;
};
