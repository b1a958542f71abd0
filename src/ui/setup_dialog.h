#pragma once

#include "system_setup.h"

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QVariantMap>
#include <array>

class Prompter;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class Workspace;

/**
 * "User/Company Setup Information": the keeper's details and logo, the system options and switch files, the paths,
 * the hatchling ID segments, the animal ID prefix and this workstation's report settings. Made once at start (its
 * creation does start-up work) and shown and hidden for the whole run.
 */
class SetupDialog : public QDialog
{
    Q_OBJECT
public:
    SetupDialog(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);

    /**
     * The work done when the dialog is made at start: the switch controls from their files, the financial fields,
     * the backup folder, zv.ini, and this workstation's report settings rows.
     */
    bool startUp(QString* error);
    /**
     * The feeder inventory question of a new installation (line 4 of zv.ini never settled), asked once the main
     * window is on screen so that it stands over it.
     */
    void offerFeederTracking();
    /** "System Setup Data": reads the setup row into the controls and shows the dialog. */
    void openForEditing();

    SystemSetup& setup() { return m_setup; }
    /** Shows the backup folder beside "Path to Backups is:" (after "Set  Location" in the backup dialog). */
    void showBackupFolder(const QString& folder);

Q_SIGNALS:
    /** Emitted at start and after OK with whether the purchase, asking, sold and market prices are hidden. */
    void financialHiddenChanged(bool hidden);
    /** Emitted when a new data path was set: the program must close so that no table stays open on the old one. */
    void closeProgramRequested();
    /** Emitted at start when "Auto Backup on Startup" is on: the backup dialog opens. */
    void backupAtStartRequested();
    /** Emitted by "Set Backup Path": the backup dialog opens, where "Set  Location" sets the folder. */
    void backupDialogRequested();
    /** Emitted by the menu's "Species List": the species list opens over this dialog. */
    void speciesListRequested();

private:
    void buildUserInfoPage(QTabWidget* tabs);
    void buildSystemOptionsPage(QTabWidget* tabs);
    void buildPathPage(QTabWidget* tabs);
    void buildSegmentPage(QTabWidget* tabs);
    void buildNewIdPage(QTabWidget* tabs);
    void buildReportPage(QTabWidget* tabs);
    void buildMenu();

    void readSwitches();
    void debug(const QString& text);
    void onTabChanged(int index);
    void onSwitchClicked(SettingFile file, bool on);
    void onFindLogo();
    void showLogo();
    void onOk();
    void onCancel();
    void onSetDataPath();
    void onSetReportExportPath();

    // Hatchling ID segments.
    void onSegmentCount(int index);
    void enableSegments(int count);
    void refreshSegment(int k);
    /** The number of segments and the delimiter as their files hold them: nothing chosen where nothing is stored. */
    void showSegmentFiles();
    /** The hatchling ID the stored files and the segments as shown will give. */
    void showIdPreview();

    /** A refusal's field: its page in front, the field focused. */
    void showField(QWidget* field);
    /** The text a box gives its field: a stored text longer than the box stays unless the keeper changed the box. */
    QVariant boxValue(const QString& field, const QLineEdit* box) const;
    HatchlingSegment& segment(int k) { return m_segments[size_t(k - 1)]; }

    // Report Setup.
    void loadReportRows();
    void onReportRowChanged();
    void onReportChoice(const QString& field, const QString& value);

    QVariantMap editedRow() const;

    Workspace& m_ws;
    Prompter& m_prompter;
    SystemSetup m_setup;
    QVariantMap m_original;
    QByteArray m_logo;

    QTabWidget* m_tabs = nullptr;
    QWidget* m_segmentPage = nullptr;
    QHash<QString, QLineEdit*> m_contact;
    QLabel* m_logoView = nullptr;
    QCheckBox* m_usDate = nullptr;
    QCheckBox* m_feederTracking = nullptr;
    QCheckBox* m_hideFinancial = nullptr;
    QMap<SettingFile, QCheckBox*> m_switches;
    QButtonGroup* m_cards = nullptr;
    QButtonGroup* m_labels = nullptr;
    QLabel* m_serverPath = nullptr;
    QLabel* m_backupPath = nullptr;
    QLineEdit* m_idPrefix = nullptr;
    QLineEdit* m_nextId = nullptr;

    struct SegmentControls
    {
        QGroupBox* box = nullptr;
        QCheckBox* numeric = nullptr;
        QCheckBox* autoIncrement = nullptr;
        QCheckBox* twoDigitYear = nullptr;
        QCheckBox* alpha = nullptr;
        QCheckBox* prompt = nullptr;
        QLineEdit* value = nullptr;
        QSpinBox* chars = nullptr;
        QLineEdit* text = nullptr;
    };
    QComboBox* m_segmentCount = nullptr;
    QComboBox* m_delimiter = nullptr;
    QLabel* m_idPreview = nullptr;
    std::array<SegmentControls, 4> m_segmentControls;
    std::array<HatchlingSegment, 4> m_segments;

    QTableWidget* m_reportGrid = nullptr;
    QComboBox* m_printer = nullptr;
    QComboBox* m_orientation = nullptr;
    QComboBox* m_preview = nullptr;
    QList<SystemSetup::ReportRow> m_reportRows;
};
