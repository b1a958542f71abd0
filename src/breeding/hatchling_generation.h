#pragma once

#include <QString>
#include <QStringList>

class Progress;
class Prompter;
class Workspace;

/** What a generation run came to. */
struct GenerationResult
{
    enum class Outcome {
        Generated, // the hatchlings are stored, the clutch marked generated and the counters advanced
        Stopped,   // a check stopped it (its message has been shown); nothing changed but a "Bad scan." final number
        OpenSetup, // stopped as Stopped, and the hatchling ID settings of the Setup dialog should be opened
    };
    Outcome outcome = Outcome::Stopped;
    /** The hatchling IDs, in the order they were created. */
    QStringList createdIds;
    /** The clutch's barcode, read before generating (the clutch label prints it after "EGG"). */
    QString barcode;
    /** Whether the marker `autoprintgentrack.ini` asks for the hatchling labels now. */
    bool printLabels = false;
};

/**
 * "Generate Tracking Records": turns a finished clutch into one animal record per hatchling, with its hatchling ID
 * from the ID segments, the species' clutch prefix and hatchling counter, its lineage over two generations and an
 * animal code. Every check runs before anything is written; the clutch flag, the hatchlings, the segment counters
 * and the species counter are stored in one write transaction, so a failure part-way changes nothing. Questions and
 * messages come before that transaction opens or after it ends; the debug messages of the loop are collected and
 * shown, in their order, after the commit.
 */
class HatchlingGeneration
{
public:
    HatchlingGeneration(Workspace& ws, Prompter& prompter, Progress& progress);

    /** Generates the hatchlings of the dam's clutch (by the dam's `Id` and the `ClutchID`). */
    GenerationResult run(const QString& damId, const QString& clutchId);

private:
    Workspace& m_ws;
    Prompter& m_prompter;
    Progress& m_progress;
};
