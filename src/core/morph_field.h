#pragma once

#include <QString>
#include <QStringList>

class Database;

/** The rules of the main window's morph field: its list, the completion while typing, and adding a new morph. */
class MorphField
{
public:
    struct Completion
    {
        QString text;       // what the field shows
        int selectionStart; // the completed part is selected from here to the end
        bool completed;     // whether an entry of the list was taken
    };

    /** The morphs listed for the common name, in table order (an empty common name lists the morphs without one). */
    static QStringList morphsFor(Database& db, const QString& commonName, QString* error = nullptr);

    /**
     * Completes typed text: unless the last key was Backspace, the first entry that begins with the text (ignoring
     * letter case) is shown with its part after the typed characters selected, so that typing on replaces it.
     * Otherwise, and for an empty text, the text stays as typed with nothing selected.
     */
    static Completion complete(const QStringList& morphs, const QString& typed, bool lastKeyWasBackspace);

    /**
     * On leaving the field: a morph not yet listed for the common name is added to `morph` with the next code of the
     * shared series, in one transaction (MorphList::add). added tells whether a row was made; stored receives the
     * morph as the list spells it (a listed morph typed in another letter case keeps the listed spelling). False with
     * the message when the morph is too long or no code can be given (nothing is then added).
     */
    static bool addIfMissing(Database& db, const QString& commonName, const QString& morph, bool* added, QString* error,
                             QString* stored = nullptr);
};
