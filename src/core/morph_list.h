#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Database;

/**
 * The morph list (`morph`): the one way a morph row is made, for the species list, the morph field of the animal
 * record, the male morph of a clutch activity and the demo collection. A morph belongs to a species through its
 * common name; within one common name a morph is listed once, whatever the letter case it is typed in.
 */
namespace MorphList {

struct Result
{
    QString morph;      // the morph as the list spells it (the stored spelling when it was listed already)
    bool added = false; // whether a row was made
};

/** The morph as the list spells it under one of the common names (letter case ignored); nullopt when not listed. */
std::optional<QString> find(Database& db, const QStringList& commonNames, const QString& morph,
                            QString* error = nullptr);

/**
 * Inside the caller's write transaction (Immediate): a morph already listed under the common name, or under one of
 * alsoListedUnder, is used as the list spells it and nothing is stored; a new morph gets a row under the common name
 * with the next code of the shared series. An empty morph adds nothing. nullopt with the message when a text is
 * wider than its field or no code can be given.
 */
std::optional<Result> addLocked(Database& db, const QString& commonName, const QString& morph,
                                const QString& expression, QString* error,
                                const QStringList& alsoListedUnder = QStringList());

/** addLocked in a write transaction of its own. */
std::optional<Result> add(Database& db, const QString& commonName, const QString& morph, QString* error);

} // namespace MorphList
