#pragma once

#include "sex_morph_entry.h"

#include <QWidget>

class Database;
class Prompter;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

/**
 * "Enter Sex/Morph for Hatchlings": the hatchlings of a clutch in a table, filled by counts of males, females and
 * unsexed with a morph picked by big letter buttons or typed with completion, then posted to the animal records.
 * Made once for the run of the program; stays on top of the main window.
 */
class SexMorphWindow : public QWidget
{
    Q_OBJECT
public:
    SexMorphWindow(Database& db, Prompter& prompter, QWidget* parent = nullptr);

    /**
     * Loads the clutch of the female and shows the window; false, with the message shown and the window left as it
     * was, when the clutch's hatchlings were not generated yet.
     */
    bool showForClutch(const QString& femaleId, const QString& clutchId);

Q_SIGNALS:
    /** Emitted after the table was posted: the animal list, the reproductive history and hatchlings change. */
    void posted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addCount(const QString& caption, const char* name, class QGridLayout* grid, int row);
    void openNumberList(QLineEdit* edit, QPushButton* button);
    void fillMorphList();
    void showCompletion(const QString& typed, bool lastKeyWasBackspace);
    void onLetter(QChar letter);
    /** The open drop-down marks the morph the text names, or none when the text names none. */
    void markTextInList();
    /** Keys typed while the drop-down is open: they type into the morph text, as they did before it opened. */
    bool typeFromList(QKeyEvent* key);
    bool leavesMorph(const QEvent* focusOut) const;
    bool leaveMorph();
    void onClearMorph();
    void onAdd();
    void onPost();
    void showRows();
    void resetInputs();

    SexMorphEntry m_entry;
    QTableWidget* m_table;
    QComboBox* m_morph;
    QList<QLineEdit*> m_counts;
    QPushButton* m_caps;
    QListWidget* m_numberList;
    QLineEdit* m_numberTarget = nullptr;
    bool m_lastKeyWasBackspace = false;
    QString m_checkedMorph; // the morph text last found listed or added, so that leaving again does not ask again
};
