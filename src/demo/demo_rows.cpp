/*
 * Writes the rows of generated collections the way the program's own writers do. insertRow checks
 * field names against the schema and builds one parameterised INSERT, which insertAnimal uses for
 * the Master and Master2 rows before taking the next animal code. insertActivity fixes the
 * workspace clock before the activity store writes. insertClutch numbers a clutch from its
 * species' breeding counter, and recordClutchOutcome later updates that clutch record. The Locked
 * calls expect the caller to already hold the write transaction.
 */
#include "demo_rows.h"

#include "activity_store.h"
#include "activity_vocabulary.h"
#include "clutch_records.h"
#include "codes.h"
#include "database.h"
#include "date_text.h"
#include "schema.h"
#include "workspace.h"

namespace DemoRows {
namespace {

/** Inserts one row of a table of the data model; booleans not given are stored as 0. */
bool insertRow(Database& db, const QString& table, QVariantMap values, QString* error)
{
    const Schema::Table* t = Schema::table(table);
    for (const Schema::Field& f : t->fields) {
        // A key that is missing and a key holding a null QVariant both read as null here, so
        // either one is stored as 0.
        if (f.type == Schema::FieldType::Boolean && values.value(f.name).isNull())
            values.insert(f.name, 0);
    }
    QStringList names;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A key the table lacks stops the insert before anything is written.
        if (!t->field(it.key())) {
            if (error)
                *error = QStringLiteral("%1 has no field %2.").arg(t->name, it.key());
            return false;
        }
        names << it.key();
    }
    // QVariantMap keeps its keys sorted, and values() returns the values in that same order, so
    // each ? matches its name. For example, {Id, Sex} gives INSERT INTO Master (Id, Sex) VALUES
    // (?, ?).
    return db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(t->name, names.join(QStringLiteral(", ")),
                            QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                   values.values(), error);
}

} // namespace

QVariantMap fields(const QStringList& names, const QVariantList& values)
{
    QVariantMap map;
    for (qsizetype i = 0; i < names.size(); ++i)
        map.insert(names.at(i), values.value(i));
    return map;
}

bool insertAnimal(Database& db, const QVariantMap& master, QVariantMap master2, QString* error)
{
    const QVariant id = master.value(QStringLiteral("Id"));
    // The Id from master overrides any Id passed in master2, so the two rows always share one key.
    master2.insert(QStringLiteral("Id"), id);
    if (!insertRow(db, QStringLiteral("Master"), master, error) ||
        !insertRow(db, QStringLiteral("Master2"), master2, error))
        return false;
    // The code is taken only after both rows are in. A failure here returns false with the rows
    // left inside the caller's transaction.
    const std::optional<QString> code = Codes::takeNextLocked(db, Codes::Series::Animal, error);
    return code && db.exec(QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)"), {*code, id}, error);
}

bool insertActivity(Workspace& ws, ActivityStore& store, ActivityRow& row, const QDateTime& loggedAt, QString* error)
{
    ws.clock().setFixed(loggedAt);
    return store.insert(row, error);
}

bool insertClutch(Database& db, ActivityRow& row, QString* error)
{
    const QString species =
        db.scalar(QStringLiteral("SELECT Species FROM Master WHERE Id = ?"), {row.id}, error).toString();
    QString readError;
    SpeciesBreeding breeding = ClutchRecords::speciesOf(db, species, &readError);
    // speciesOf reports failure only through readError. An unknown species still passes with
    // breeding.found false, and its incubation days are then stored as null.
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    if (!ClutchRecords::startNumbering(db, breeding, error))
        return false;
    // The ID is computed from the counter before advanceNumberLocked moves the counter on.
    row.clutchId = ClutchRecords::clutchIdFor(breeding, row.date, row.id);
    if (!ClutchRecords::advanceNumberLocked(db, breeding, error))
        return false;
    const NewClutch clutch{row.clutchId,    row.id,         row.pairedWith,
                           row.user2,       row.date,       row.activity == ActivityVocabulary::eggsLaid(),
                           row.numEggsGood, row.numEggsBad, row.numEggsQuestionable,
                           row.numEggsLaid};
    return ClutchRecords::insertLocked(db, clutch, breeding.found ? breeding.incubationDays : QVariant(), nullptr,
                                       error);
}

bool recordClutchOutcome(Database& db, const QString& femaleId, const QString& clutchId, const ClutchOutcome& outcome,
                         QString* error)
{
    // Empty notes are stored as NULL, not as an empty string.
    const QVariant notes = outcome.notes.isEmpty() ? QVariant() : QVariant(outcome.notes);
    bool ok = true;
    // Which update runs is chosen by two values. Eggs that are out get piping dates and
    // hatchlings. A live birth that is out gets its live born. Eggs not yet out get only the
    // incubation type. A live birth not yet out updates nothing here.
    if (outcome.firstOut.isValid() && outcome.eggs)
        ok = db.exec(QStringLiteral("UPDATE Clutch SET FirstEggPiping = ?, LastEggPiping = ?, "
                                    "FinalNumberHatchlings = ?, IncubationType = 'Artificial', Notes = ? "
                                    "WHERE FemaleID = ? AND ClutchID = ?"),
                     {DateText::stored(outcome.firstOut), DateText::stored(outcome.lastOut), outcome.final, notes,
                      femaleId, clutchId},
                     error);
    else if (outcome.firstOut.isValid())
        ok = db.exec(QStringLiteral("UPDATE Clutch SET FinalNumberLiveBorn = ?, IncubationType = 'Maternal', Notes = ? "
                                    "WHERE FemaleID = ? AND ClutchID = ?"),
                     {outcome.final, notes, femaleId, clutchId}, error);
    else if (outcome.eggs)
        ok = db.exec(QStringLiteral("UPDATE Clutch SET IncubationType = 'Artificial', Notes = ? WHERE FemaleID = ? AND "
                                    "ClutchID = ?"),
                     {notes, femaleId, clutchId}, error);
    // The tracking flag is set whichever branch ran, but only if that branch succeeded.
    if (ok && outcome.trackingGenerated)
        ok = db.exec(QStringLiteral("UPDATE Clutch SET TrackingGenerated = 1 WHERE FemaleID = ? AND ClutchID = ?"),
                     {femaleId, clutchId}, error);
    return ok;
}

} // namespace DemoRows
