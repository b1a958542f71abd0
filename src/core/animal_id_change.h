#pragma once

#include <QString>
#include <QStringList>

class Workspace;
class Prompter;
class Progress;

/**
 * "Edit Current Record Animal ID": gives an animal a new ID and carries it into every table that holds the
 * animal's own rows, in one transaction. The new-ID window calls begin() before it opens and submit() on OK.
 */
class AnimalIdChange
{
public:
    /** What the new-ID window does after OK. */
    enum class Outcome {
        Refused, // the typed ID was refused with a message; the window stays open
        Located, // the ID belongs to another animal, now the current animal; nothing changed; the window closes
        Changed, // the change is done and reported; the window closes
        Failed,  // the change failed, was undone and the reason shown; the window closes
    };

    /** The texts of the new-ID window. */
    static QString editText() { return QStringLiteral("Enter your new ID here"); }
    static QString okCaption() { return QStringLiteral("OK"); }
    static QString abortCaption() { return QStringLiteral("Abort"); }

    AnimalIdChange(Workspace& workspace, Prompter& prompter, Progress& progress);

    /**
     * The command: announces the change (OK/Abort) and refuses an animal that has clutches as dam or sire.
     * True when the new-ID window should open.
     */
    bool begin(const QString& oldId);

    /** The message refusing a typed ID (quotes, empty, longer than the field), or an empty text when it may be used. */
    static QString checkNewId(const QString& newId);

    /**
     * OK of the new-ID window: refuses a bad ID, moves to the animal that already has the ID, or runs the change
     * and reports it. After a change the current animal is the first animal of the filtered animal view.
     */
    Outcome submit(const QString& oldId, const QString& newId);

    /**
     * The change itself, in one transaction: photos, activities (the animal's own and, as paired male, other
     * animals' breeding rows), the second record half, the record, its tub and its code. References as sire, dam
     * or grandparent stay as they are. Shows only the debug messages, after the commit. On failure nothing is changed
     * and error says why. The activity stamping suspension flag is raised meanwhile.
     */
    bool change(const QString& oldId, const QString& newId, QString* error);

    static QString femaleHasClutchesMessage(const QString& oldId);
    static QString maleHasClutchesMessage(const QString& oldId);
    static QString takenMessage(const QString& newId);

private:
    void debug(const QString& text);
    /** The refusal text when the animal has clutches as dam or sire, empty when it has none; false on a db error. */
    bool clutchRefusal(const QString& oldId, QString* refusal, QString* error);
    bool changeLocked(const QString& oldId, const QString& newId, QString* error);
    QString firstAnimalOfView();

    Workspace& m_ws;
    Prompter& m_prompter;
    Progress& m_progress;
    QStringList m_debugLines;
};
