#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class AnimalFilter;
class Database;
class Prompter;

/** One animal of the picker's list. */
struct PickerRow
{
    QString id;
    QString name;
    QString species;
    QString commonName;
    QString morph;
    QString sex;
    QString rackId;
    QString tubId;
};

/** The animal picker of the rack window: its species choices, its list and its scan box. */
class RackFind
{
public:
    enum class Sort { ById, ByName };
    /** The first species choice, which shows every species. */
    static QString allSpecies();
    /** The headings of the list's columns, in the order of PickerRow. */
    static QStringList headings();

    RackFind(Database& db, Prompter& prompter);

    /** "Show All Species" and then every species the animals have, in ascending order. */
    QStringList speciesChoices() const;
    /**
     * The animals the picker lists: of the species when the species filter is on and a species other than "Show
     * All Species" is chosen, within the main window's hide filter, sorted by ID or by name.
     */
    QList<PickerRow> rows(Sort sort, bool filterBySpecies, const QString& species, const AnimalFilter& filter) const;

    /** What a text in the scan box comes to. */
    enum class Scan { Waiting, Found, NotFound };
    /**
     * Nothing happens before the text is exactly 9 characters; then it is cased by the code case mode and looked up
     * in `mastercodes`. An unknown code is reported. animalId receives the animal of a found code.
     */
    Scan scan(const QString& text, const QString& caseMode, QString* animalId);

private:
    Database& m_db;
    Prompter& m_prompter;
};
