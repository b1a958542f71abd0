#pragma once

#include "activity_entry.h"
#include "activity_grid.h"

#include <QWidget>

class ActivityDialog;
class ActivityTableModel;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class Workspace;

/**
 * The "Activity" tab: the current animal's lifetime activity log, the quick posts, the raw edit and the
 * breeding-records filter. Rows change only through the "Record Activity" dialog.
 */
class ActivityPage : public QWidget
{
    Q_OBJECT
public:
    ActivityPage(Workspace& ws, Prompter& prompter, ActivityDialog& dialog, QWidget* parent = nullptr);

    /** The `Id` the page shows. */
    const QString& animalId() const { return m_animalId; }
    QTableView* grid() const { return m_grid; }
    const ActivityTableModel& model() const { return *m_model; }
    /** The "Clutch Data" panel for the selected row. */
    const ClutchPanel& clutchPanel() const { return m_panel; }

public Q_SLOTS:
    /** The current animal changed. */
    void setAnimal(const QString& id);
    /** Reads the animal's rows again, keeping the selected row where it can. */
    void refresh();
    /** The tab was selected: the rows are read again and the last row selected. */
    void showLastRow();
    /** "Record New Activity [Ctrl+Ins]". */
    void newActivity();
    /** A quick post of the named activity. */
    void quickPost(const QString& name);
    /** A quick post of the named activity stored at once, the dialog shown only when it cannot be. */
    void quickPostAtOnce(const QString& name);
    /** "Raw Editing of Activity Database" of the selected row. */
    void rawEdit();
    /**
     * Shows every row again, the breeding records filter lifted whatever its box shows (the box and its switch file
     * stay); the box applies it again when the keeper turns it on.
     */
    void removeFilter();
    /** Selects the row of the shown animal with the clutch ID; false when none is shown. */
    bool selectClutch(const QString& clutchId);

Q_SIGNALS:
    /** Emitted when the "Clutch Data" panel changes with the selected row. */
    void clutchPanelChanged(const ClutchPanel& panel);
    /** Emitted when the selected row changes, with its `Id` and `ClutchID` (empty for a row without clutch). */
    void clutchSelected(const QString& id, const QString& clutchId);
    /** Emitted when the activity dialog closed; clutchCreated when a stored activity made a clutch record. */
    void activityFinished(bool clutchCreated);

private:
    void buildWidgets();
    QPushButton* quickPostButton(const QString& name, const QString& caption, const QString& hint);
    void showAnimalFields();
    void showSelectedRow();
    void onBreedingOnly(bool on);
    void onDialogClosed(ActivityEntry::Outcome outcome);

    Workspace& m_ws;
    Prompter& m_prompter;
    ActivityDialog& m_dialog;
    QString m_animalId;
    ClutchPanel m_panel;
    bool m_dialogForThisPage = false;
    bool m_filterLifted = false;

    ActivityTableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_animalLabel = nullptr;
    QLabel* m_defaultDate = nullptr;
    QLineEdit* m_feedInterval = nullptr;
    QCheckBox* m_breedingOnly = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QCheckBox* m_regurge = nullptr;
    QCheckBox* m_forceFeed = nullptr;
    QCheckBox* m_overNight = nullptr;
    QCheckBox* m_foodRefused = nullptr;
    QCheckBox* m_scented = nullptr;
    QLineEdit* m_length = nullptr;
    QLineEdit* m_weight = nullptr;
    QList<QPushButton*> m_animalButtons;
};
