#pragma once

#include <QString>

class Prompter;
class Workspace;

/** "Update Morphs from Master Records": each tub of the rack shows the morph its animal's record holds now. */
class RackMorphUpdate
{
public:
    RackMorphUpdate(Workspace& ws, Prompter& prompter);

    /**
     * Every animal the main window shows whose record places it in a tub of the rack gives that tub its `Morph`,
     * in one transaction. False, with the reason, when no tub was found for any animal.
     */
    bool run(const QString& rack);
    /** The tubs the last run() updated. */
    int updatedCount() const { return m_updated; }

    static QString startMessage();
    static QString doneMessage();

private:
    Workspace& m_ws;
    Prompter& m_prompter;
    int m_updated = 0;
};
