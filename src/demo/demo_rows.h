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

} // namespace DemoRows
