#pragma once

#include "animal_record.h"

#include <QObject>
#include <functional>

class QAction;
class QPushButton;
class QToolButton;
class QWidget;

/**
 * The main window's record commands: New, Save, Edit, Cancel, Delete and the moves through the animal view, as
 * actions with their captions and short cuts, with the bar of buttons and the record navigator that run them.
 */
class RecordCommands : public QObject
{
    Q_OBJECT
public:
    RecordCommands(AnimalRecord& record, QWidget* window);

    QAction* newRecord() const { return m_new; }
    QAction* save() const { return m_save; }
    QAction* edit() const { return m_edit; }
    QAction* cancel() const { return m_cancel; }
    QAction* remove() const { return m_delete; }
    QAction* first() const { return m_first; }
    QAction* last() const { return m_last; }
    QAction* previous() const { return m_previous; }
    QAction* next() const { return m_next; }

    /** The buttons New, Edit, Save and Cancel and the record navigator (first, prior, next, last, refresh). */
    QWidget* createBar();
    /** Enables the commands and buttons as the record state allows. */
    void followState();

Q_SIGNALS:
    /** Emitted before a command runs, so that edits still in the controls reach the record first. */
    void aboutToRun();
    /** Emitted after a command moved the current animal or changed the record state. */
    void recordChanged();
    /** Emitted after a button of the record navigator moved the record (the activity view then goes to its end). */
    void navigatorUsed();
    /** Emitted after New started an animal (or failed to). */
    void newStarted(AnimalRecord::NewOutcome outcome);

private:
    QAction* action(const QString& caption, const QString& name, const QKeySequence& shortcut);
    void run(const std::function<void()>& command, bool commitFirst = true);
    QPushButton* button(const QString& caption, const QString& name, QAction* action);
    QToolButton* navigatorButton(int icon, const QString& name, const QString& tip, QAction* action);

    AnimalRecord& m_record;
    QWidget* m_window;
    QAction* m_new;
    QAction* m_save;
    QAction* m_edit;
    QAction* m_cancel;
    QAction* m_delete;
    QAction* m_first;
    QAction* m_last;
    QAction* m_previous;
    QAction* m_next;
    QAction* m_refresh;
    QToolButton* m_navFirst = nullptr;
    QToolButton* m_navPrior = nullptr;
    QToolButton* m_navNext = nullptr;
    QToolButton* m_navLast = nullptr;
};
