#pragma once

#include <QDate>
#include <QHash>
#include <QVariantMap>
#include <QWidget>

struct QueryRows;
class DateField;
class Prompter;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QueryRowsModel;
class Workspace;

/**
 * The Clutch Data tab: the clutch record of the selected clutch activity (counts, dates with pickers, other possible
 * sires, incubation, final numbers, barcode), edited only after "Edit Clutch" and stored by "Save Clutch"; the
 * hatchlings generated from it, the animal's reproductive history, and the buttons that lead to generation, labels
 * and sex/morph entry.
 */
class ClutchDataPage : public QWidget
{
    Q_OBJECT
public:
    ClutchDataPage(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);

    /** Fills the history grid; dates are shown in the keeper's format. */
    void showHistory(const QueryRows& rows);

    /**
     * Shows the clutch record of the female's clutch activity (an empty record when there is none or the clutch ID
     * is empty). Pending edits of the clutch shown so far are stored first.
     */
    void showClutch(const QString& femaleId, const QString& clutchId);
    /** Reads the shown clutch again (after generation changed it). */
    void reload();

    QString femaleId() const;
    QString clutchId() const;
    bool isEditing() const { return m_editing; }

    /** "Edit Clutch": the record goes into edit and the other-sire edits are enabled. */
    void editClutch();
    /**
     * "Save Clutch": stores the edits (when editing) and leaves edit. false when nothing could be stored: the
     * message has been shown; a record without clutch ID is cancelled and re-read, and the Activity tab asked for.
     */
    bool saveClutch();
    /**
     * A scanned clutch barcode at hatching: "Edit Clutch", the date into "Actual Hatch Date:" in the keeper's date
     * format, and the focus into "Final Number Hatchlings". Nothing is stored until "Save Clutch".
     */
    void beginHatching(const QDate& date);
    /** Drops pending edits and shows the record as stored. */
    void cancelEdit();

Q_SIGNALS:
    /** Emitted when the shown clutch record changed, with its `FemaleID` (empty for an empty record). */
    void clutchRecordChanged(const QString& femaleId);
    /** Emitted when "Generate Tracking Records" was clicked. */
    void generateRequested();
    /** Emitted when the window should show the Activity tab (a clutch without clutch ID was to be stored). */
    void activityTabRequested();
    /** Emitted on a double-click in the hatchling grid, with the hatchling's `Id`. */
    void hatchlingOpenRequested(const QString& id);
    /** Emitted on a double-click in the history grid, with the row's `FemaleID` and `ClutchID`. */
    void clutchOpenRequested(const QString& femaleId, const QString& clutchId);
    /** Emitted when "Print Clutch Label" was clicked. */
    void clutchLabelRequested();
    /** Emitted when a hatchling label button was clicked: kind is "Regular", "ALT" or "EXP". */
    void hatchlingLabelsRequested(const QString& kind);
    /** Emitted when "Sex/Morph Quick Entry" was clicked. */
    void sexMorphRequested();

private:
    void buildWidgets();
    QWidget* buildRecordArea();
    QLineEdit* addEdit(const QString& field, const QString& objectName);
    DateField* addDate(const QString& field, const QString& name);
    void showRecord();
    void setEditing(bool on);
    void onDatePicked(const QString& field, const QDate& date);

    Workspace& m_ws;
    Prompter& m_prompter;
    QVariantMap m_loaded; // the record as last read; empty when none is shown
    bool m_editing = false;

    QHash<QString, QLineEdit*> m_edits; // editable fields
    QHash<QString, DateField*> m_dates;
    QHash<QString, QLineEdit*> m_shown; // read-only fields
    QPlainTextEdit* m_notes = nullptr;
    QGroupBox* m_eggGroup = nullptr;
    QGroupBox* m_liveGroup = nullptr;
    QWidget* m_siresPanel = nullptr;
    QToolButton* m_siresButton = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_generate = nullptr;
    QCheckBox* m_generated = nullptr;
    QueryRowsModel* m_hatchlingModel = nullptr;
    QTableView* m_hatchlingView = nullptr;
    QueryRowsModel* m_model = nullptr;
    QTableView* m_view = nullptr;
};
