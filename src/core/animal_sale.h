#pragma once

#include <QDate>
#include <QString>

class AnimalRecord;
struct AnimalValues;
class Prompter;
class Workspace;

/**
 * The sale of the current animal ("Sold Animal", "Complete Sale"): the sale mode flag, the animal's line of the sale
 * controls, and the store of the price, the date and the customer through the animal record's Save, which marks the
 * animal sold by its price. Printing the receipt is the caller's (ReportCommands::receipt).
 */
class AnimalSale
{
public:
    AnimalSale(Workspace& ws, AnimalRecord& record, Prompter& prompter);

    /** "Sold Animal": raises the sale mode flag. */
    void start();
    bool inSaleMode() const;
    /** Opening the customers window in sale mode: puts the animal record into editing; false (said why) when none. */
    bool beginEditing();

    /** "Animal " followed by the ID, a blank, the name, a blank and the common name. */
    static QString animalCaption(const AnimalValues& values);
    /** The date picker of the sale controls: the date as the keeper's format writes it into `DateOut`. */
    QString pickedDate(const QDate& date) const;

    /**
     * "Complete Sale": writes the price into `SoldPrice`, the date into `DateOut` and the customer into `soldto`,
     * then saves the animal as the main window's Save does (`Sold` follows the price: an empty price leaves the
     * animal unsold while the customer is stored). false, with the message shown, when a value is refused or the
     * store fails; the sale mode then stays so the keeper can correct it. On success the flag is cleared.
     */
    bool complete(const QString& price, const QString& date, const QString& customer);

private:
    Workspace& m_ws;
    AnimalRecord& m_record;
    Prompter& m_prompter;
};
