#pragma once

#include "animal_values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>

class Database;

/** Rows of a query for a grid: the field names in the table's order and one list of values per row. */
struct QueryRows
{
    QStringList fields;
    QList<QVariantList> rows;
};

/** What the main window shows beside the current animal's fields: its code, reproductive history and lineage. */
namespace AnimalDetails {

/** The animal's code from `mastercodes` (the first row in table order); empty when it has none. */
QString animalCode(Database& db, const QString& id);

/**
 * The animal's clutches for the reproductive history grid: sex F, those with the animal as `FemaleID` ordered by
 * date; M, those with it as `MaleID` ordered by date; U, those with it as `FemaleID` in table order; any other or an
 * empty sex gives no rows (and the fields of `Clutch` all the same).
 */
QueryRows reproductiveHistory(Database& db, const QString& id, const QString& sex, QString* error = nullptr);

/** The six lineage labels, in the order of LineageLabel. */
enum LineageLabel { Sire, Dam, SiresSire, DamsSire, SiresDam, DamsDam, LineageLabelCount };

/**
 * The `Morph` of each ancestor named in the record: sire (`SireID`), dam (`DamID`), sire's sire (`GrandSireID`),
 * dam's sire (`DGrandSireID`), sire's dam (`GrandDamID`) and dam's dam (`DGrandDamID`); empty when the ID is empty
 * or names no animal.
 */
std::array<QString, LineageLabelCount> lineageMorphs(Database& db, const AnimalValues& values);

/**
 * The slim header above the tabs: the animal's ID, name, species (with its common name), morph and sex, the empty
 * ones left out. "New animal" while a new animal has no ID yet; empty when there is no animal at all.
 */
QString header(const AnimalValues& values, bool newAnimal);

/** The word for a stored sex: "Male", "Female", "Unsexed"; any other text as it is. */
QString sexWord(const QString& sex);

/**
 * The column title of a field in a grid that shows whole rows of the animal or clutch tables ("Eggs Good" for
 * `N_eggslaidgood`): a readable title where the field's name is not one, otherwise the name's words.
 */
QString fieldCaption(const QString& field);

} // namespace AnimalDetails
