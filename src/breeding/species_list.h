#pragma once

#include "morph_list.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;
class Prompter;

/** One `Species` row as the species list edits it; key is null for a row not stored yet. */
struct SpeciesRow
{
    QVariant key;
    QString commonName;
    QString species;
    QVariant incubationDays;
    QVariant nextClutchNo;
    QString clutchPrefix;
    QVariant hatchling;
};

/** A stored species row whose common name or species changed: what is carried into the morphs and the animals. */
struct SpeciesRename
{
    QString oldCommonName;
    QString oldSpecies;
    QString newCommonName;
    QString newSpecies;

    bool changed() const { return oldCommonName != newCommonName || oldSpecies != newSpecies; }
    /** The keeper's question whether the animal records follow the new names. */
    QString question() const;
};

/**
 * The species list (`Species`) and its morphs: the rows the species window edits, a renamed species carried into
 * its morphs and, when the keeper agrees, into the animal records, morphs added and deleted by name, and the
 * reference list searched by the first letters of a common name.
 */
namespace SpeciesList {

/** Every species row in table order, or only those of one common name (the morph look-up). */
QList<SpeciesRow> rows(Database& db, const std::optional<QString>& onlyCommonName = std::nullopt,
                       QString* error = nullptr);

/** The morph names of one common name, or of every species when commonName is nullopt, ordered by name. */
QStringList morphs(Database& db, const std::optional<QString>& commonName, QString* error = nullptr);

/**
 * Stores a species row in one transaction: a new row is inserted (row.key is set); of a stored row only the
 * fields that differ from original (the row as the list read it) are written, over the row as it is stored now. When a
 * stored row's common name or species changed, its morphs move to the new common name in the same transaction and
 * rename tells what changed (changed() false otherwise). Texts wider than their fields are refused with the field's
 * message, and nothing is stored.
 */
bool store(Database& db, SpeciesRow& row, const SpeciesRow& original, SpeciesRename* rename, QString* error);

/**
 * Carries a rename into the animal records in one transaction: the common name where the old common name stood,
 * then the species where the old species stood. A name too wide for the animal record's field is refused with the
 * field's message and nothing is changed. changedRows gets the number of animal rows written.
 */
bool carryIntoAnimals(Database& db, const SpeciesRename& rename, int* changedRows, QString* error);

/**
 * The species window's store of a row: store(), then, when a stored row was renamed, the keeper's question; Yes
 * carries the new names into the animal records (animalsChanged is then true), No leaves them. Failures are shown
 * as errors, after any transaction has ended. False when the row was not stored.
 */
bool storeAsked(Database& db, Prompter& prompter, SpeciesRow& row, const SpeciesRow& original,
                bool* animalsChanged = nullptr);

/** Deletes a species row (no question is asked). */
bool remove(Database& db, const QVariant& key, QString* error);

/**
 * Adds a morph under a common name with the next code of the shared series (one transaction); a morph already
 * listed under that name (letter case ignored) adds nothing and notice says so. An empty morph adds nothing.
 */
std::optional<MorphList::Result> addMorph(Database& db, const QString& commonName, const QString& morph,
                                          QString* notice, QString* error);

/** Deletes the morph of the common name; deleted is false when there was no such row. */
bool deleteMorph(Database& db, const QString& commonName, const QString& morph, bool* deleted, QString* error);

/** The reference list: rows whose common name begins with the search text, letter case ignored; all when empty. */
QList<SpeciesRow> reference(Database& db, const QString& search, QString* error = nullptr);

} // namespace SpeciesList
