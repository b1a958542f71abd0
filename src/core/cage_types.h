#pragma once

#include "settings_files.h"

#include <QStringList>

/**
 * The cage and tub types of `Data/cages.ini`: one type a line, in the order entered; the file is missing until the
 * first list is saved. The Cage Types window edits the list and saves it when it closes.
 */
class CageTypes
{
public:
    explicit CageTypes(SettingsFiles files);

    /** The text the edit box starts with; adding it adds nothing. */
    static QString promptText() { return QStringLiteral("Enter Cage/Tub Type Here."); }

    /** The types as saved (none when the file is missing): the cage type field's menu. */
    QStringList saved() const;

    /** Loads the list for editing. */
    void load();
    const QStringList& items() const { return m_items; }
    /** Adds the text unless it is empty or still the prompt text; false when nothing was added. */
    bool add(const QString& text);
    /** Removes the line; false when there is no such line. */
    bool removeAt(int row);
    /** Writes the list to the file; false with the reason. */
    bool save(QString* error) const;

private:
    SettingsFiles m_files;
    QStringList m_items;
};
