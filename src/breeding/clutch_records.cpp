/*
 * Reads and writes Clutch rows. New clutch IDs are built from the species' prefix, year and clutch
 * counter, skipping IDs the female already uses, and new clutches are inserted with their counts,
 * barcode and projected hatch date. For editing, load gives a QVariantMap keyed by field name.
 * setTyped fills it from typed text, shown turns it back into display text, and storeEdits
 * compares it with the loaded original to update only the changed editable fields, inside its own
 * immediate transaction. Throughout, empty text and NULL are treated as the same value.
 */
#include "clutch_records.h"

#include "animal_details.h"
#include "codes.h"
#include "database.h"
#include "date_text.h"
#include "schema.h"

#include <QSqlQuery>

namespace {

// Empty text is bound as NULL, so an unfilled field is stored as NULL rather than as an empty
// string.
QVariant textOrNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Dereferenced without a check: the schema must define a Clutch table.
const Schema::Table& clutchTable()
{
    return *Schema::table(QStringLiteral("Clutch"));
}

// For example, {Date, Notes} becomes "Date", "Notes" with double quotes, which keeps names like
// Date usable as columns.
QString quotedList(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& f : fields)
        quoted << QStringLiteral("\"%1\"").arg(f);
    return quoted.join(QStringLiteral(", "));
}

// Whitespace-only text counts as empty, the same as NULL.
bool isEmptyValue(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Empty values match only each other; for example, NULL and "  " are equal. Other values are
// compared as text, so the integer 5 and "5" are the same.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (isEmptyValue(a) || isEmptyValue(b))
        return isEmptyValue(a) == isEmptyValue(b);
    return a.toString() == b.toString();
}

QVariant intOrNull(const std::optional<int>& v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

namespace ClutchRecords {

// An empty species runs no query. A failed query or a missing species both return found as false;
// only the error text tells them apart. With duplicate species rows, the first in table order is
// used.
SpeciesBreeding speciesOf(Database& db, const QString& species, QString* error)
{
    SpeciesBreeding s;
    if (species.isEmpty())
        return s;
    QSqlQuery q;
    if (!db.select(q,
                   QStringLiteral("SELECT %1, CommonName, ClutchPrefix, NextClutchNo, IncubationDays FROM Species "
                                  "WHERE Species = ? ORDER BY %1 LIMIT 1")
                       .arg(Database::tableOrder()),
                   {species}, error) ||
        !q.next())
        return s;
    s.found = true;
    s.key = q.value(0);
    s.commonName = q.value(1).toString();
    s.prefix = q.value(2).toString();
    s.nextClutchNo = q.value(3);
    s.incubationDays = q.value(4);
    return s;
}

// Runs only for a found species with an empty NextClutchNo. A stored 0 counts as a value and is
// left alone. The database and the struct are both set to 1, so later ID building sees the same
// number.
bool startNumbering(Database& db, SpeciesBreeding& species, QString* error)
{
    if (!species.found || !species.nextClutchNo.toString().isEmpty())
        return true;
    if (!db.exec(QStringLiteral("UPDATE Species SET NextClutchNo = 1 WHERE %1 = ?").arg(Database::tableOrder()),
                 {species.key}, error))
        return false;
    species.nextClutchNo = 1;
    return true;
}

// For example, prefix BP, a date in 2024, number 3 and female F12 give BP24-3*F12.
QString clutchIdFor(const QString& prefix, const QDate& date, const QVariant& nextClutchNo, const QString& femaleId)
{
    return prefix + date.toString(QStringLiteral("yy")) + QLatin1Char('-') + nextClutchNo.toString() +
           QLatin1Char('*') + femaleId;
}

QString clutchIdFor(const SpeciesBreeding& species, const QDate& date, const QString& femaleId)
{
    return clutchIdFor(species.prefix, date, species.nextClutchNo, femaleId);
}

// Starting from the species counter, or 1, each number is tried until no Clutch or Activity row of
// this female holds that ID. The number found is stored only in species.nextClutchNo;
// numberTakenLocked writes it to the database. For example, counter 3 with BP24-3*F12 already in
// Activity returns BP24-4*F12.
std::optional<QString> unusedClutchIdLocked(Database& db, SpeciesBreeding& species, const QDate& date,
                                            const QString& femaleId, QString* error)
{
    // Clutches are reached by (FemaleID, ClutchID): a number that would repeat one of hers is passed over.
    bool counted = false;
    // A NULL or non-numeric counter fails the conversion and, like a counter below 1 or a species
    // that was not found, starts at 1.
    qlonglong number = species.found ? species.nextClutchNo.toLongLong(&counted) : 1;
    if (!counted || number < 1)
        number = 1;
    for (;; ++number) {
        const QString id = clutchIdFor(species.prefix, date, number, femaleId);
        QString readError;
        const bool taken =
            db.scalar(QStringLiteral("SELECT 1 FROM Clutch WHERE FemaleID = ? AND ClutchID = ? UNION ALL "
                                     "SELECT 1 FROM Activity WHERE Id = ? AND ClutchID = ? LIMIT 1"),
                      {femaleId, id, femaleId, id}, &readError)
                .isValid();
        if (!readError.isEmpty()) {
            if (error)
                *error = readError;
            return std::nullopt;
        }
        if (!taken) {
            species.nextClutchNo = number;
            return id;
        }
    }
}

// Stores the number that was used plus one. After unusedClutchIdLocked settles on 4, the counter
// becomes 5. A species that was not found changes nothing and counts as success.
bool numberTakenLocked(Database& db, const SpeciesBreeding& species, QString* error)
{
    if (!species.found)
        return true;
    return db.exec(QStringLiteral("UPDATE Species SET NextClutchNo = ? WHERE %1 = ?").arg(Database::tableOrder()),
                   {species.nextClutchNo.toLongLong() + 1, species.key}, error);
}

// Adds one to the stored counter, whatever the struct holds; a NULL counter becomes 1.
bool advanceNumberLocked(Database& db, const SpeciesBreeding& species, QString* error)
{
    if (!species.found)
        return true;
    return db.exec(QStringLiteral("UPDATE Species SET NextClutchNo = COALESCE(NextClutchNo, 0) + 1 WHERE %1 = ?")
                       .arg(Database::tableOrder()),
                   {species.key}, error);
}

// Widths are checked first, so an overlong value fails before any barcode is taken. A barcode is
// drawn only for egg clutches when the style asks for one. The projected date is the clutch date
// plus the incubation days; for example, 10 May 2024 plus 60 days gives 9 July 2024.
bool insertLocked(Database& db, const NewClutch& clutch, const QVariant& incubationDays, QString* barcode,
                  QString* error, const ClutchStyle& style)
{
    const QString tooLong =
        Schema::widthError(QStringLiteral("Clutch"), {{QStringLiteral("ClutchID"), clutch.clutchId},
                                                      {QStringLiteral("FemaleID"), clutch.femaleId},
                                                      {QStringLiteral("MaleID"), clutch.maleId},
                                                      {QStringLiteral("malemorph"), clutch.maleMorph},
                                                      {QStringLiteral("IncubationType"), style.incubationType}});
    if (!tooLong.isEmpty()) {
        if (error)
            *error = tooLong;
        return false;
    }
    QVariant code;
    QVariant projected;
    if (clutch.eggs && style.takeBarcode) {
        const std::optional<QString> taken = Codes::takeNextLocked(db, Codes::Series::Shared, error);
        if (!taken)
            return false;
        code = *taken;
        if (barcode)
            *barcode = *taken;
    }
    if ((clutch.eggs || style.projectLiveBirth) && !incubationDays.toString().isEmpty())
        projected = DateText::stored(clutch.date.addDays(incubationDays.toInt()));
    // Either set of four count columns takes the same good, bad, questionable and total values.
    // New rows always get TrackingGenerated 0.
    const QString counts = clutch.eggs ? QStringLiteral("N_eggslaidgood, N_eggslaidbad, N_eggslaidq, N_eggslaidtotal")
                                       : QStringLiteral("N_goodlive, N_badlive, N_qlive, N_totallive");
    return db.exec(QStringLiteral("INSERT INTO Clutch (ClutchID, FemaleID, MaleID, malemorph, Date, LiveOrEggs, "
                                  "TrackingGenerated, %1, barcode, ProjectedHatchDate, IncubationType) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(counts),
                   {textOrNull(clutch.clutchId), textOrNull(clutch.femaleId), textOrNull(clutch.maleId),
                    textOrNull(clutch.maleMorph), textOrNull(DateText::stored(clutch.date)),
                    clutch.eggs ? QStringLiteral("Eggs") : QStringLiteral("Live"), intOrNull(clutch.good),
                    intOrNull(clutch.bad), intOrNull(clutch.questionable), intOrNull(clutch.total), code, projected,
                    textOrNull(style.incubationType)},
                   error);
}

QString emptyClutchIdMessage()
{
    return QStringLiteral("Please enter Clutch Activity Data.");
}

// Every schema field is read, and empty text becomes an invalid QVariant, so empty and NULL look
// alike to sameValue. If (FemaleID, ClutchID) repeats, the first row in table order is loaded.
// nullopt means a failed query or no row.
std::optional<QVariantMap> load(Database& db, const QString& femaleId, const QString& clutchId, QString* error)
{
    const QStringList fields = clutchTable().fieldNames();
    QSqlQuery q;
    if (!db.select(q,
                   QStringLiteral("SELECT %1 FROM Clutch WHERE FemaleID = ? AND ClutchID = ? ORDER BY %2 LIMIT 1")
                       .arg(quotedList(fields), Database::tableOrder()),
                   {femaleId, clutchId}, error) ||
        !q.next())
        return std::nullopt;
    QVariantMap values;
    for (int i = 0; i < fields.size(); ++i)
        values.insert(fields.at(i), q.value(i).toString().isEmpty() ? QVariant() : q.value(i));
    return values;
}

// Only these fields are compared and written by storeEdits; ClutchID, FemaleID, Date and the rest
// are never changed through it.
const QStringList& editableFields()
{
    static const QStringList fields{QStringLiteral("N_eggslaidgood"),
                                    QStringLiteral("N_eggslaidbad"),
                                    QStringLiteral("N_eggslaidq"),
                                    QStringLiteral("N_eggslaidtotal"),
                                    QStringLiteral("ProjectedHatchDate"),
                                    QStringLiteral("FirstEggPiping"),
                                    QStringLiteral("LastEggPiping"),
                                    QStringLiteral("FinalNumberHatchlings"),
                                    QStringLiteral("N_goodlive"),
                                    QStringLiteral("N_badlive"),
                                    QStringLiteral("N_qlive"),
                                    QStringLiteral("N_totallive"),
                                    QStringLiteral("FinalNumberLiveBorn"),
                                    QStringLiteral("IncubationType"),
                                    QStringLiteral("Notes"),
                                    QStringLiteral("Sire2"),
                                    QStringLiteral("Sire3"),
                                    QStringLiteral("Sire4"),
                                    QStringLiteral("Sire5")};
    return fields;
}

// Matches are exact and case-sensitive; any other value, NULL included, gives None.
Kind kindOf(const QVariant& liveOrEggs)
{
    const QString k = liveOrEggs.toString();
    if (k == QLatin1String("Eggs"))
        return Kind::Eggs;
    if (k == QLatin1String("Live"))
        return Kind::Live;
    return Kind::None;
}

// Blank text sets NULL whatever the field type. Dates are parsed in the keeper's format and kept
// in stored form. Integers must be plain whole numbers: "12" passes, while "12.5" and "1,000"
// fail. Other types are checked for width, and the untrimmed text is stored.
bool setTyped(QVariantMap& values, const QString& field, const QString& typed, bool usDateFormat, QString* error)
{
    const Schema::Field* f = clutchTable().field(field);
    if (!f) {
        if (error)
            *error = QStringLiteral("%1 is no field of the clutch record.").arg(field);
        return false;
    }
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        values.insert(f->name, QVariant());
        return true;
    }
    switch (f->type) {
    case Schema::FieldType::Date: {
        const QDate d = DateText::parse(t, usDateFormat);
        if (!d.isValid()) {
            if (error)
                *error =
                    QStringLiteral("%1: \"%2\" is not a date (%3).")
                        .arg(f->name, t, usDateFormat ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("dd/mm/yyyy"));
            return false;
        }
        values.insert(f->name, DateText::stored(d));
        return true;
    }
    case Schema::FieldType::Integer: {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral("%1: \"%2\" is not a whole number.").arg(f->name, t);
            return false;
        }
        values.insert(f->name, n);
        return true;
    }
    default:
        if (!Schema::fits(*f, typed)) {
            if (error)
                *error = Schema::widthMessage(*f);
            return false;
        }
        values.insert(f->name, typed);
        return true;
    }
}

// Stored dates are shown in the keeper's format and booleans as 1 or 0. A field missing from the
// schema is shown as plain text.
QString shown(const QVariantMap& values, const QString& field, bool usDateFormat)
{
    const QVariant v = values.value(field);
    const Schema::Field* f = clutchTable().field(field);
    if (f && f->type == Schema::FieldType::Date)
        return DateText::display(DateText::fromStored(v.toString()), usDateFormat);
    if (f && f->type == Schema::FieldType::Boolean)
        return v.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

// The row is found by the original FemaleID and ClutchID. Only the editable fields that differ
// under sameValue are written, with empty values bound as NULL. Nothing changed returns Unchanged
// without opening a transaction, and width errors are caught before one is opened.
StoreOutcome storeEdits(Database& db, const QVariantMap& original, const QVariantMap& edited, QString* error)
{
    const QString femaleId = original.value(QStringLiteral("FemaleID")).toString();
    const QString clutchId = original.value(QStringLiteral("ClutchID")).toString();
    if (clutchId.isEmpty()) {
        if (error)
            *error = emptyClutchIdMessage();
        return StoreOutcome::EmptyClutchId;
    }
    QStringList changed;
    QVariantList values;
    QList<std::pair<QString, QString>> texts;
    for (const QString& field : editableFields()) {
        if (sameValue(original.value(field), edited.value(field)))
            continue;
        changed << QStringLiteral("\"%1\" = ?").arg(field);
        const QVariant v = edited.value(field);
        values << (isEmptyValue(v) ? QVariant() : v);
        texts << std::pair{field, v.toString()};
    }
    if (changed.isEmpty())
        return StoreOutcome::Unchanged;
    const QString tooLong = Schema::widthError(QStringLiteral("Clutch"), texts);
    if (!tooLong.isEmpty()) {
        if (error)
            *error = tooLong;
        return StoreOutcome::Failed;
    }
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return StoreOutcome::Failed;
    }
    // The row as stored now: fields another workstation changed meanwhile stay as they are.
    const QVariant key =
        db.scalar(QStringLiteral("SELECT %1 FROM Clutch WHERE FemaleID = ? AND ClutchID = ? ORDER BY %1 LIMIT 1")
                      .arg(Database::rowKey()),
                  {femaleId, clutchId}, error);
    // An invalid key means either no row or a failed read. The no-longer-stored message is set
    // only when the read left no error of its own.
    if (!key.isValid()) {
        if (error && error->isEmpty())
            *error = QStringLiteral("The clutch record %1 is no longer stored. Nothing was saved.").arg(clutchId);
        return StoreOutcome::Failed;
    }
    // The key goes last, matching the WHERE placeholder that follows all the SET placeholders.
    values << key;
    if (!db.exec(QStringLiteral("UPDATE Clutch SET %1 WHERE %2 = ?")
                     .arg(changed.join(QStringLiteral(", ")), Database::rowKey()),
                 values, error) ||
        !tx.commit(error))
        return StoreOutcome::Failed;
    return StoreOutcome::Stored;
}

// The fields are all Master fields followed by the Master2 fields except Id, so Id appears once.
// An empty clutch ID returns that field list with no rows and runs no query. A failed query
// returns the same with the error set.
QueryRows hatchlings(Database& db, const QString& clutchId, QString* error)
{
    QueryRows result;
    QStringList columns;
    for (const QString& f : Schema::table(QStringLiteral("Master"))->fieldNames()) {
        result.fields << f;
        columns << QStringLiteral("m.\"%1\"").arg(f);
    }
    for (const QString& f : Schema::table(QStringLiteral("Master2"))->fieldNames()) {
        if (f == QLatin1String("Id"))
            continue;
        result.fields << f;
        columns << QStringLiteral("m2.\"%1\"").arg(f);
    }
    if (clutchId.isEmpty())
        return result;
    QSqlQuery q;
    if (!db.select(q,
                   QStringLiteral("SELECT %1 FROM Master m JOIN Master2 m2 ON m.Id = m2.Id WHERE m2.ClutchID = ? "
                                  "ORDER BY m2.%2")
                       .arg(columns.join(QStringLiteral(", ")), Database::tableOrder()),
                   {clutchId}, error))
        return result;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < result.fields.size(); ++i)
            row << q.value(i);
        result.rows << row;
    }
    return result;
}

} // namespace ClutchRecords
