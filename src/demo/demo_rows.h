#pragma once

#include "activity_row.h"
#include "prompter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class ActivityStore;

/** Answers every question with its default and keeps the last error or warning, which a generator reports. */
class KeepingPrompter : public SilentPrompter
{
public:
    Answer ask(Kind kind, Buttons buttons, const QString& text) override
    {
        if (kind == Kind::Error || kind == Kind::Warning)
            lastError = text;
        return SilentPrompter::ask(kind, buttons, text);
    }
    QString lastError;
};

class Database;
class Workspace;

/**
 * The row writers of generated collections, shared by the demo and the benchmarks' generator: what they store is
 * stored as the program's own writers store it (booleans 0 or 1, codes from the counters, activity rows through the
 * activity store). Nothing here opens a transaction; callers write a collection in one.
 */
namespace DemoRows {

/** Fields by name from two lists of the same length. */
QVariantMap fields(const QStringList& names, const QVariantList& values);

/**
 * Inserts an animal's `Master` and `Master2` rows from their fields (with `Id` in master), every boolean field of
 * both that is not given as 0, and gives the animal the next animal code.
 */
bool insertAnimal(Database& db, const QVariantMap& master, QVariantMap master2, QString* error);

/** Stores the row through the store as if it was logged at that moment: the workspace clock is left there. */
bool insertActivity(Workspace& ws, ActivityStore& store, ActivityRow& row, const QDateTime& loggedAt, QString* error);

/**
 * Stores the clutch record of a clutch activity row (row.id's egg laying or live birth, sired by row.pairedWith of
 * morph row.user2, with the egg counts) as the activity dialog does: the clutch ID from the species' counter, which
 * advances, put into row.clutchId. Inside the caller's Immediate transaction.
 */
bool insertClutch(Database& db, ActivityRow& row, QString* error);

/** What the keeper adds to a clutch record once the clutch is out. */
struct ClutchOutcome
{
    bool eggs = true;
    QDate firstOut; // the first egg piping or the birth; none while the clutch is not out yet
    QDate lastOut;  // the last egg piping
    int final = 0;  // hatchlings or live born
    QString notes;
    bool trackingGenerated = false; // the young have animal records
};

/**
 * Records the outcome on the female's clutch record: an egg clutch is incubated artificially (with its piping dates
 * and hatchlings once out), a live birth maternally (with its live born once born).
 */
bool recordClutchOutcome(Database& db, const QString& femaleId, const QString& clutchId, const ClutchOutcome& outcome,
                         QString* error);

} // namespace DemoRows
