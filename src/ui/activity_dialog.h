#pragma once

#include "activity_entry.h"

#include <QDialog>

class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class Workspace;

/**
 * "Record Activity": composes, stores, edits or deletes one activity row of the current animal. Made once and
 * kept; each opening shows it application-modal. Every control is bound to the draft of ActivityEntry, which holds
 * the rules; this window only passes the control events on and shows the draft again.
 */
class ActivityDialog : public QDialog
{
    Q_OBJECT
public:
    ActivityDialog(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);

    ActivityEntry& entry() { return m_entry; }

    /** The activity box follows the activity list file (at start and when the Activity Items editor closes). */
    void reloadActivityList();
    /** The names the activity box offers now. */
    QStringList activityItems() const;
    /** The food box follows the food item list file (at start and when the Food Items editor closes). */
    void reloadFoodList();

    /** "Record New Activity": a new row, no name chosen. */
    void openNew(const QString& animalId);
    /** A quick post; false when the name was refused or the row stored at once (the dialog stays hidden). */
    bool openQuickPost(const QString& animalId, const QString& name);
    /**
     * A quick post stored at once, as pressing OK on it would: the dialog is shown only when the row cannot be stored
     * as it stands, so the window the keeper scans into keeps the keyboard.
     */
    void postAtOnce(const QString& animalId, const QString& name);
    /** Raw edit of a stored row after its question; false when declined. */
    bool openRawEdit(const QString& animalId, const QString& stamp);

    /** The scan box is shown only when the live scan opens the dialog. */
    void setScanBoxVisible(bool on);
    /** The live scan's follow-ups of a new row: OK, the scan box waiting for the male's code, the follicle size. */
    void pressOk();
    void waitForMale();
    void focusFollicleSize();
    /**
     * The scanned label goes on after its word (the token separator of "WGHT^"): those characters, typed first into
     * the weight or the follicle size, are dropped.
     */
    void dropLabelRest(const QString& rest);

Q_SIGNALS:
    /** Emitted when the dialog closes: stored, deleted or closed without storing. */
    void activityClosed(ActivityEntry::Outcome outcome);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void buildMenus();
    void connectControls();
    void present();
    void pull();
    void reloadMales();
    /** The male list highlights the selected sire, and nothing when none is selected. */
    void markSelectedSire();
    QString withoutLabelRest(QLineEdit* edit, const QString& text);
    void refillMorphs();
    void finish(ActivityEntry::Outcome outcome);
    EntryField focusedField() const;

    void onActivityChanged(const QString& name);
    void onMorphEdited(const QString& text);
    void onMaleClicked(int row);
    void onOk();
    void onPostEdit();
    void onDelete();
    void onCancel();
    void onScan(const QString& text);
    void onNumberKey(int digit);
    void onBackspaceKey();
    void onConvert();

    Workspace& m_ws;
    ActivityEntry m_entry;
    bool m_updating = false;
    bool m_malesLoaded = false;
    bool m_malesSameSpecies = false;
    bool m_lastKeyBackspace = false;

    QLineEdit* m_scanBox = nullptr;
    QLineEdit* m_idEdit = nullptr;
    QDateEdit* m_datePicker = nullptr;
    QComboBox* m_activityBox = nullptr;
    QPlainTextEdit* m_notesEdit = nullptr;
    QLineEdit* m_costEdit = nullptr;

    QGroupBox* m_feedingGroup = nullptr;
    QComboBox* m_foodTypeBox = nullptr;
    QComboBox* m_foodStateBox = nullptr;
    QLineEdit* m_foodQtyEdit = nullptr;
    QToolButton* m_foodQtyUp = nullptr;
    QToolButton* m_foodQtyDown = nullptr;
    QCheckBox* m_foodRefused = nullptr;
    QCheckBox* m_forceFeed = nullptr;
    QCheckBox* m_overNight = nullptr;
    QCheckBox* m_regurge = nullptr;
    QCheckBox* m_scented = nullptr;

    QGroupBox* m_measurementGroup = nullptr;
    QLabel* m_weightLabel = nullptr;
    QLineEdit* m_weightEdit = nullptr;
    QString m_labelRest;
    QLabel* m_lengthLabel = nullptr;
    QLineEdit* m_lengthEdit = nullptr;
    QGroupBox* m_englishGroup = nullptr;
    QLineEdit* m_poundsEdit = nullptr;
    QLineEdit* m_ozEdit = nullptr;
    QLabel* m_feetLabel = nullptr;
    QLineEdit* m_feetEdit = nullptr;
    QLabel* m_inchesLabel = nullptr;
    QLineEdit* m_inchesEdit = nullptr;
    QWidget* m_follicleRow = nullptr;
    QLineEdit* m_follicleEdit = nullptr;

    QGroupBox* m_breedingGroup = nullptr;
    QTableWidget* m_maleList = nullptr;
    QLabel* m_sireLabel = nullptr;
    QComboBox* m_maleMorphBox = nullptr;
    QCheckBox* m_sameSpecies = nullptr;

    QGroupBox* m_eggGroup = nullptr;
    QLineEdit* m_eggsLaidEdit = nullptr;
    QLineEdit* m_eggsGoodEdit = nullptr;
    QLineEdit* m_eggsBadEdit = nullptr;
    QLineEdit* m_eggsQuestionableEdit = nullptr;
    QLineEdit* m_clutchIdEdit = nullptr;

    QGroupBox* m_numberKeys = nullptr;

    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_postEditButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QAction* m_postEditAction = nullptr;
};
