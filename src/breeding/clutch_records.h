#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class Database;
struct QueryRows;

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

/** Where the clutch records of scan posting differ from those of the activity dialog. */
struct ClutchStyle
{
    /** An egg clutch takes a barcode from the shared series (the activity dialog); scan posting gives none. */
    bool takeBarcode = true;
    /** A live birth gets a projected hatch date too (scan posting); the activity dialog gives it none. */
    bool projectLiveBirth = false;
    QString incubationType;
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

/**
 * A clutch ID the female has not used yet, inside the caller's write transaction: numbered from the species' next
 * clutch number (from 1 when she has no species row), stepping on past every number whose ID she already has in
 * `Clutch` or `Activity`. The number taken is left in species.nextClutchNo. nullopt when the read failed (error set).
 */
std::optional<QString> unusedClutchIdLocked(Database& db, SpeciesBreeding& species, const QDate& date,
                                            const QString& femaleId, QString* error);

/** Sets the species' clutch counter to the number after the one taken (species.nextClutchNo); no row is no change. */
bool numberTakenLocked(Database& db, const SpeciesBreeding& species, QString* error);

/** Advances the species' clutch counter by one, inside the caller's write transaction; no row is no change. */
bool advanceNumberLocked(Database& db, const SpeciesBreeding& species, QString* error);

/**
 * Inserts the clutch record inside the caller's write transaction: an egg clutch takes a barcode from the shared
 * series (returned in barcode; unless the style says otherwise) and a projected hatch date from the incubation days
 * (none when they are empty); a live birth gets neither unless the style projects its hatch date. A text wider than its
 * field is refused with the field's message and nothing is stored.
 */
bool insertLocked(Database& db, const NewClutch& clutch, const QVariant& incubationDays, QString* barcode,
                  QString* error, const ClutchStyle& style = ClutchStyle());

/** The message for storing a clutch record that has no clutch ID. */
QString emptyClutchIdMessage();

/**
 * The clutch record of a female's clutch activity: the first `Clutch` row (table order) with the `FemaleID` and
 * `ClutchID`, every field by name in its stored form (dates as ISO text, empty fields null). nullopt when there is no
 * such row (error stays empty) or the read failed (error set).
 */
std::optional<QVariantMap> load(Database& db, const QString& femaleId, const QString& clutchId, QString* error);

/** The fields a keeper edits on the clutch record, in the order of the page. */
const QStringList& editableFields();

/** Whether an egg clutch ("Eggs"), a live birth ("Live"), or neither (both count groups are then disabled). */
enum class Kind { None, Eggs, Live };
Kind kindOf(const QVariant& liveOrEggs);

/**
 * A typed text put into a clutch field the way it is stored: dates read in the keeper's format, counts as whole
 * numbers, texts checked against the field's width; an empty text is an empty field. false with a message naming
 * the field when the text does not fit or cannot be read.
 */
bool setTyped(QVariantMap& values, const QString& field, const QString& typed, bool usDateFormat, QString* error);

/** A stored value as the page shows it: dates in the keeper's format. */
QString shown(const QVariantMap& values, const QString& field, bool usDateFormat);

enum class StoreOutcome {
    Stored,
    Unchanged,     // the edits changed no field
    EmptyClutchId, // emptyClutchIdMessage(): nothing stored
    Failed,        // the message is in error; nothing stored
};

/**
 * Stores the keeper's edits of a clutch record: the fields whose edited value differs from the original are
 * written over the row as it is stored now, read afresh inside one write transaction. A record without a clutch ID
 * is refused with emptyClutchIdMessage().
 */
StoreOutcome storeEdits(Database& db, const QVariantMap& original, const QVariantMap& edited, QString* error);

/** The animals generated from a clutch (their `Master2.ClutchID`), with the fields of both rows; none for an empty
 *  clutch ID. */
QueryRows hatchlings(Database& db, const QString& clutchId, QString* error = nullptr);

} // namespace ClutchRecords
