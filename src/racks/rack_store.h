#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;
class Prompter;
class Progress;

/** One rack row: its size and its code. */
struct RackRow
{
    QString rackId;
    int columns = 0;
    int rows = 0;
    QString code;

    int tubCount() const { return columns * rows; }
};

/** One tub row as the rack grid shows it. */
struct TubRow
{
    int tubId = 0;
    QString animalId;
    QVariant flagged; // NULL: never marked either way
    QString foodType;
    QString foodState;
    QVariant foodQty;
    QString morph;

    /** Selected for feeding; an empty flag is false. */
    bool isFlagged() const { return flagged.toBool(); }
    /** The prepared quantity; none prepared is 0. */
    int quantity() const { return foodQty.toInt(); }
};

/** Where a tub lies in its rack: rows and columns count from 1 at the top left. */
struct TubPlace
{
    int row = 0;
    int column = 0;
};

/** How a tub cell of the rack grid is painted. */
enum class TubShade { Empty, Flagged, Unflagged, Unmarked };

/**
 * The racks and their tubs: reading them, the text and shade of a tub cell, creating, clearing and deleting a rack
 * (each in one transaction), finding a rack by its scanned code, and resetting the prepared feedings.
 */
class RackStore
{
public:
    /** The largest number of tubs a rack may have is one below this. */
    static constexpr int kTubLimit = 1000;
    /** What the rack ID edit shows while a new rack is made; it is no rack ID. */
    static QString rackIdPrompt();
    /** True when the rack exists; otherwise the keeper is asked to select a rack first. */
    bool requireRack(const QString& rackId);

    RackStore(Database& db, Prompter& prompter);

    /** Every rack ID, sorted. */
    QStringList rackIds() const;
    std::optional<RackRow> rack(const QString& rackId) const;
    /** The tubs of a rack in tub order. */
    QList<TubRow> tubs(const QString& rackId) const;
    /** The same, with the database's message in error when they cannot be read; nothing is shown (a transaction may be
     * open). */
    bool readTubs(const QString& rackId, QList<TubRow>* tubs, QString* error) const;

    static TubPlace place(int tubId, int columns);
    /**
     * "Bin n" for an empty tub; the number, animal, prepared food and morph for an occupied one (the quantity only
     * with a prepared feeding).
     */
    static QString cellText(const TubRow& tub);
    /** The tub number a cell text names (the text between "Bin " and the next blank); 0 when none. */
    static int tubNumber(const QString& cellText);
    /** A cell shorter than eight characters is an empty tub; an occupied one shows its `Flagged` mark. */
    static TubShade shade(const QString& cellText, const QVariant& flagged);

    /**
     * "Create Rack": checks the ID and the counts, then stores the rack with its code from `nextrackcode` and its
     * tubs, all in one transaction. Refused with a message and nothing stored when the ID is empty, taken or too
     * long, a count is not a whole number or below 1, or the rack would have 1000 tubs or more.
     */
    std::optional<RackRow> create(const QString& rackId, const QString& columns, const QString& rows);
    /**
     * Stores a checked new rack inside the caller's Immediate transaction: its code from `nextrackcode` (put into
     * rack.code) and its empty tubs. false with the database's message.
     */
    static bool insertLocked(Database& db, RackRow& rack, QString* error);
    /** "Delete Rack": asks, then removes the tubs and the rack and empties its animals' places. */
    bool deleteRack(const QString& rackId);
    /** "Clear Rack": asks, then empties every tub of the rack and its animals' places, and resets its feedings. */
    bool clearRack(const QString& rackId);

    /**
     * The rack scan box: a 9-character text starting with "rack" or "RACK" names a rack by its code. The rack ID
     * when found; an unknown code is reported. Any other text gives nullopt without a word.
     */
    std::optional<QString> rackForScan(const QString& scanned);

    /**
     * Drops the prepared feeding (flag, food, state, quantity) of the given tubs of the rack, or of all its tubs when
     * none are given. Other racks are left as they are.
     */
    bool resetPreparation(const QString& rackId, const QList<int>& tubs = {}, QString* error = nullptr);

    /** The name of an animal, for the Shift hover; empty when there is none. */
    QString animalName(const QString& animalId) const;
    /**
     * Double-click on a tub: whether its animal is among the animals the main window shows; tells the keeper when
     * not.
     */
    bool locateShown(const QStringList& shownIds, const QString& animalId);

private:
    /**
     * Delete Rack and Clear Rack: a rack must be chosen and the keeper must answer Ok; then every statement runs with
     * the rack ID in one transaction. Failures are shown after it has ended.
     */
    bool changeRack(const QString& rackId, const QString& question, const QStringList& statements);
    Database& m_db;
    Prompter& m_prompter;
};
