#pragma once

#include "feeding.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Prompter;
class Workspace;

/** An animal of the "Bulk Activity" check list. */
struct BulkAnimal
{
    QString id;
    QString name;
};

/** What the "Bulk Activity" window holds when OK is pressed. */
struct BulkRequest
{
    QDate date;
    QString activity;
    QString note;
    QString foodType;
    QString foodState;
    QString quantity; // per animal; read for feedings only
    QString cost;     // per animal; empty counts as 0
    QStringList ids;  // the ticked animals, in list order
};

/** What choosing an activity name does to the window. */
struct BulkChoice
{
    bool refused = false; // a sex rule refused the name for the current animal: the window closes
    bool quantityEnabled = false;
    QString foodType; // proposed from the current animal's last feeding ("Feed" only)
    QString foodState;
};

/**
 * "Bulk Activity": one activity stored for many animals at once, one row per ticked animal, all in one
 * transaction with the feeder stock they draw down. Messages go through the prompter.
 */
class BulkActivity
{
public:
    BulkActivity(Workspace& ws, Prompter& prompter);

    /** The names the bulk activity box leaves out of the activity list. */
    static const QStringList& removedNames();
    static QStringList activityChoices(const QStringList& activityList);

    /** Every active animal by `Id`, with its name. */
    QList<BulkAnimal> animals() const;

    /**
     * The activity dialog's rules for a chosen name, against the animal shown in the main window
     * (`currentAnimalId`): the sex refusal and, for "Feed", the food and state of its last feeding.
     */
    BulkChoice chooseActivity(const QString& name);
    /**
     * The cost per animal with feeder inventory tracking on: Value / Onhand x quantity to two decimals; nullopt
     * when tracking is off, the item has no stock row, the stock is short (its message is shown) or empty.
     */
    std::optional<QString> costPerAnimal(const QString& food, const QString& quantity);

    /**
     * OK: stores one row per ticked animal. True when the window closes (stored, or nothing ticked); false with the
     * message shown and nothing stored.
     */
    bool store(const BulkRequest& request);
    int storedCount() const { return m_stored; }

private:
    Workspace& m_ws;
    Prompter& m_prompter;
    Feeding m_feeding;
    int m_stored = 0;
};
