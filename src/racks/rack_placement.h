#pragma once

#include <QString>
#include <QStringList>

class Database;
class Prompter;

/**
 * Putting animals into tubs and taking them out, keeping the animal's `rackid` and `tubid` in step with the tub:
 * the picker, "Remove Animal from Bin", "Build Rack With Scanner" and the General tab's Rack and Bin Number lists.
 * Each command is one transaction; its messages are shown after it is stored.
 */
class RackPlacement
{
public:
    RackPlacement(Database& db, Prompter& prompter);

    /**
     * The picker's placement: refused when the tub holds an animal or the animal is in a tub already (with its
     * location); otherwise the tub takes the animal and its morph, and the animal its place.
     */
    bool placeAnimal(const QString& rackId, int tubId, const QString& animalId);
    /**
     * The picker's placement once its checks have passed, inside the caller's Immediate transaction: the empty tub
     * takes the animal and its morph, and the animal, housed nowhere, its place. false with the database's message.
     */
    static bool placeLocked(Database& db, const QString& rackId, int tubId, const QString& animalId, QString* error);
    /** "Remove Animal from Bin": empties the tub and the place of its animal. Says so when the tub is empty. */
    bool removeAnimal(const QString& rackId, int tubId);
    /**
     * "Build Rack With Scanner": line k holds the code of the animal for tub k (up to the rack's size); a blank
     * line, or one holding the empty tub word, leaves its tub alone. An animal housed elsewhere is moved. Returns the
     * number of animals placed.
     */
    int buildWithScanner(const QString& rackId, const QStringList& lines);
    /** Before building with the scanner: a rack must be chosen, and the keeper is told how to scan. */
    bool beginBuildWithScanner(const QString& rackId);
    /**
     * The General tab's Bin Number: moves the animal to the tub. A tub holding another animal asks first and, on
     * Yes, takes that animal out; a tub that does not exist changes nothing. true when the animal was placed.
     */
    bool placeFromList(const QString& animalId, const QString& rackId, const QString& binText);

    /** The bin numbers the General tab offers for a rack: "1" to the rack's number of tubs. */
    QStringList binNumbers(const QString& rackId) const;

    /** The message when the tub chosen holds an animal already. */
    static QString removeFirstMessage();

    /**
     * Frees every tub the animal occupies, in whatever rack: the tub loses the animal, its feeding mark, its
     * prepared food with its cost, and the morph. The animal's own `rackid` and `tubid` are the caller's. Runs inside
     * the caller's transaction; freed receives the number of tubs freed.
     */
    static bool freeTubsOf(Database& db, const QString& animalId, int* freed, QString* error);

private:
    /** The tub (rack, tub) an animal is in: empty rack when none. */
    struct Where
    {
        QString rackId;
        int tubId = 0;
    };
    Where whereIs(const QString& animalId, QString* error) const;
    QString tubAnimal(const QString& rackId, int tubId, bool* exists, QString* error) const;
    static bool setTub(Database& db, const QString& rackId, int tubId, const QString& animalId, bool withMorph,
                       QString* error);
    static bool setPlace(Database& db, const QString& animalId, const QString& rackId, int tubId, QString* error);
    void showAll(const QStringList& messages, const QString& error);

    Database& m_db;
    Prompter& m_prompter;
};
