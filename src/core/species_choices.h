#pragma once

#include <QList>
#include <QString>

class Database;

/** The rows of `Species` that the main window offers in its species and common name fields. */
namespace SpeciesChoices {

struct Choice
{
    QString commonName;
    QString species;
};

/** Every `Species` row in table order; empty (with the message in error) when the table cannot be read. */
QList<Choice> all(Database& db, QString* error = nullptr);

} // namespace SpeciesChoices
