#pragma once

#include "list_editor.h"
#include "settings_files.h"

#include <QStringList>

class Prompter;

/**
 * The activity list (`Data/activityitems.ini`) and the rules of the "Activity Items" editor. Every change that
 * is made is written to the file at once; a failed write is reported through the prompter and the change undone.
 */
class ActivityList
{
public:
    ActivityList(SettingsFiles files, Prompter& prompter);

    /** The names the activity box offers: the file's lines, or the built-in list when there is no file. */
    static QStringList load(const SettingsFiles& files);
    /** Writes the built-in list when no file exists (done when the activity entry is first made). */
    static bool ensureExists(const SettingsFiles& files, QString* error);

    /** Opens the editor: the file's lines, or the given current list of the activity box when there is none. */
    void open(const QStringList& currentList);
    const QStringList& items() const { return m_list.items(); }

    /**
     * "Add to List": a built-in name gives "This activity already exists in the list" and changes nothing; any
     * other non-empty text is appended (even when listed already). False when nothing was added.
     */
    bool add(const QString& text);
    /** "Delete Selected": protected names are refused; others after "Are you sure?". False when nothing changed. */
    bool removeAt(int row);
    int moveUp(int row);
    int moveDown(int row);
    /** Writes the whole list (the editor's close). */
    bool save();

    static QString alreadyExistsMessage();
    static QString mayNotDeleteMessage();

private:
    SettingsFiles m_files;
    Prompter& m_prompter;
    ListEditor m_list;
};
