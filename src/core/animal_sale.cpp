/*
 * Carries out an animal's sale through the animal record. start() raises the sale-mode flag kept
 * in the workspace, and beginEditing() puts the current animal into editing. complete() writes the
 * price, date and customer through the record's setValue and relies on the record's Save to store
 * them and derive `Sold`.
 */
#include "animal_sale.h"

#include "animal_record.h"
#include "date_text.h"
#include "prompter.h"
#include "workspace.h"

namespace {

using Part = AnimalValues::Part;

} // namespace

AnimalSale::AnimalSale(Workspace& ws, AnimalRecord& record, Prompter& prompter)
    : m_ws(ws), m_record(record), m_prompter(prompter)
{
}

void AnimalSale::start()
{
    m_ws.flags.saleMode = true;
}

bool AnimalSale::inSaleMode() const
{
    return m_ws.flags.saleMode;
}

bool AnimalSale::beginEditing()
{
    // When the record cannot enter editing, the keeper is told to choose an animal and the caller
    // gets false.
    if (m_record.edit())
        return true;
    m_prompter.information(QStringLiteral("There is no animal to sell: choose the animal first."));
    return false;
}

QString AnimalSale::animalCaption(const AnimalValues& values)
{
    return QStringLiteral("Animal ") + values.id() + QLatin1Char(' ') +
           values.text(Part::Master, QStringLiteral("Name")) + QLatin1Char(' ') +
           values.text(Part::Master, QStringLiteral("CommonName"));
}

QString AnimalSale::pickedDate(const QDate& date) const
{
    return DateText::display(date, m_ws.usDateFormat);
}

bool AnimalSale::complete(const QString& price, const QString& date, const QString& customer)
{
    if (!beginEditing())
        return false;
    // The writes run in order and stop at the first refused value; earlier writes stay pending in
    // the record, since nothing here undoes them.
    const struct
    {
        Part part;
        const char* field;
        const QString& value;
    } writes[] = {
        {Part::Master2, "SoldPrice", price},
        {Part::Master2, "DateOut", date},
        {Part::Master, "soldto", customer},
    };
    for (const auto& w : writes) {
        QString error;
        // Trimming lets an all-blank price reach setValue as empty, so it is stored as null and
        // the animal stays unsold.
        if (!m_record.setValue(w.part, QString::fromLatin1(w.field), w.value.trimmed(), &error)) {
            m_prompter.error(error);
            return false;
        }
    }
    // Save marks the animal sold by its price; the question about its rack place belongs to Save as well.
    if (!m_record.save())
        return false;
    // Reached only after Save succeeded, so a failed store leaves sale mode on for another try.
    m_ws.flags.saleMode = false;
    return true;
}
