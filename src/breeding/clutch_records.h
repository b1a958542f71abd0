#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

/** What a species row gives the clutches of its females: the clutch ID prefix and counter, the incubation days. */
struct SpeciesBreeding
{
    bool found = false;
    QVariant key; // the row's place in table order: duplicates of a species name are not prevented
    QString commonName;
    QString prefix;
    QVariant nextClutchNo;
    QVariant incubationDays;
};

/** What a clutch record is made from when its clutch activity is stored. */
struct NewClutch
{
    QString clutchId;
    QString femaleId;
    QString maleId;
    QString maleMorph;
    QDate date;
    bool eggs = true; // an egg clutch; otherwise a live birth
    std::optional<int> good;
    std::optional<int> bad;
    std::optional<int> questionable;
    std::optional<int> total;
};

/**
 * Clutch records and their numbering: the species' clutch counter (`ClutchPrefix`, `NextClutchNo`), the clutch ID,
 * and the one insert of a `Clutch` row, used by the activity dialog and the demo history alike.
 */
namespace ClutchRecords {

/** The first `Species` row (table order) with the species name; found is false when there is none. */
SpeciesBreeding speciesOf(Database& db, const QString& species, QString* error = nullptr);

/** A species row whose clutch counter is empty starts it at 1 (stored at once, as the clutch activity is chosen). */
bool startNumbering(Database& db, SpeciesBreeding& species, QString* error);

/**
 * A clutch ID: the species' clutch prefix, the two-digit year of the date, "-", the species' next clutch number,
 * "*" and the female's `Id`.
 */
QString clutchIdFor(const QString& prefix, const QDate& date, const QVariant& nextClutchNo, const QString& femaleId);
QString clutchIdFor(const SpeciesBreeding& species, const QDate& date, const QString& femaleId);

/** Advances the species' clutch counter by one, inside the caller's write transaction; no row is no change. */
bool advanceNumberLocked(Database& db, const SpeciesBreeding& species, QString* error);

/**
 * Inserts the clutch record inside the caller's write transaction: an egg clutch takes a barcode from the shared
 * series (returned in barcode) and a projected hatch date from the incubation days (none when they are empty); a
 * live birth gets neither. A text wider than its field is refused with the field's message and nothing is stored.
 */
bool insertLocked(Database& db, const NewClutch& clutch, const QVariant& incubationDays, QString* barcode,
                  QString* error);

} // namespace ClutchRecords
