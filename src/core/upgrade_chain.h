#pragma once

#include <QString>
#include <QStringList>

class Workspace;
class Prompter;
class Progress;

/**
 * Brings the tables and list files of a data directory of any older version to the current layout, one step at a
 * time. Each step is guarded by a marker file in the data directory: it runs only when its marker is missing and
 * writes the marker when its work is stored.
 */
class UpgradeChain
{
public:
    /** The steps run while the main window is made, and those run when it is first shown. */
    enum class Phase { Creation, FirstShow, All };

    UpgradeChain(Workspace& workspace, Prompter& prompter, Progress& progress);

    /**
     * Runs the missing steps of the phase in chain order, each in its own exclusive transaction: its work commits,
     * then its marker is written, then its completion message is shown. A step that fails writes no marker; the
     * chain stops there with the database's message in error and returns false (the steps before it stay done).
     */
    bool run(Phase phase, QString* error);

    /** The markers of the phase whose files are missing, in chain order. */
    QStringList pendingMarkers(Phase phase) const;

    /** Every marker file of the chain, in chain order. */
    static QStringList markerFiles();
    /** The columns each step adds, as (table, column) pairs, in chain order; for test fixtures and reports. */
    static QList<QPair<QString, QString>> addedColumns();

    struct Step;

private:
    bool runStep(const Step& step, QString* error);

    Workspace& m_ws;
    Prompter& m_prompter;
    Progress& m_progress;
};
