/*
 * Backs the "Bulk Activity" window: it filters the activity list, lists the active animals, checks
 * a chosen name against the main window's current animal, prices a feeding and stores the request.
 * store checks the cost, quantity and name before opening one immediate transaction. It then
 * inserts one row per ticked animal through a single ActivityStore and draws the feeder stock down
 * once for all of them; any failure rolls everything back.
 */
#include "bulk_activity.h"

#include "activity_entry.h"
#include "activity_store.h"
#include "activity_vocabulary.h"
#include "number_text.h"
#include "prompter.h"
#include "workspace.h"

#include <QSqlQuery>

BulkActivity::BulkActivity(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter), m_feeding(ws, prompter)
{
}

const QStringList& BulkActivity::removedNames()
{
    static const QStringList names{QStringLiteral("Clutch (Live Birth)"),
                                   QStringLiteral("Clutch (Eggs Laid)"),
                                   QStringLiteral("Ovulation"),
                                   QStringLiteral("Copulation"),
                                   QStringLiteral("Courting"),
                                   QStringLiteral("Pairing"),
                                   QStringLiteral("Cycled"),
                                   QStringLiteral("Cooling"),
                                   QStringLiteral("Burmation"),
                                   QStringLiteral("Regurge")};
    return names;
}

// Keeps the given order and drops only the names in removedNames().
QStringList BulkActivity::activityChoices(const QStringList& activityList)
{
    QStringList choices;
    for (const QString& name : activityList) {
        if (!removedNames().contains(name))
            choices << name;
    }
    return choices;
}

QList<BulkAnimal> BulkActivity::animals() const
{
    QList<BulkAnimal> list;
    QSqlQuery q;
    if (m_ws.db().select(q,
                         QStringLiteral("SELECT Id, Name FROM Master WHERE COALESCE(Inactive, 0) = 0 ORDER BY Id"))) {
        while (q.next())
            list << BulkAnimal{q.value(0).toString(), q.value(1).toString()};
    }
    return list;
}

BulkChoice BulkActivity::chooseActivity(const QString& name)
{
    BulkChoice choice;
    // The sex rule is checked against the current animal only, not against the ticked ones.
    const QString sex =
        m_ws.db().scalar(QStringLiteral("SELECT Sex FROM Master WHERE Id = ?"), {m_ws.currentAnimalId}).toString();
    if (const std::optional<QString> refusal = ActivityVocabulary::sexRefusal(name, sex)) {
        m_prompter.information(*refusal);
        choice.refused = true;
        return choice;
    }
    // Quantity is typed only for "Feed", while both feeding names, "Feed" and "Regurge", get the
    // last food proposed.
    choice.quantityEnabled = name == ActivityVocabulary::feed();
    if (ActivityVocabulary::isFeeding(name)) {
        const ProposedFeeding last = m_feeding.proposeLast(m_ws.currentAnimalId);
        choice.foodType = last.foodType;
        choice.foodState = last.foodState;
    }
    return choice;
}

std::optional<QString> BulkActivity::costPerAnimal(const QString& food, const QString& quantity)
{
    const std::optional<double> cost = m_feeding.price(food, quantity);
    if (!cost)
        return std::nullopt;
    return NumberText::money(*cost);
}

bool BulkActivity::store(const BulkRequest& request)
{
    // Reset first so that a refused request reports zero stored.
    m_stored = 0;
    const NumberText::RealResult cost = NumberText::toReal(request.cost);
    if (!cost.ok) {
        m_prompter.error(cost.error);
        return false;
    }
    // Nothing ticked closes the window with nothing stored, but only after the cost text has
    // parsed.
    if (request.ids.isEmpty())
        return true;
    if (request.activity.isEmpty()) {
        m_prompter.message(ActivityEntry::noActivityMessage());
        return false;
    }
    const bool feeding = ActivityVocabulary::isFeeding(request.activity);
    std::optional<int> quantity;
    if (feeding) {
        const NumberText::IntResult qty = NumberText::toInt(request.quantity);
        // A quantity of 0 parses but is refused with the not-integer message; an unparsable one
        // shows the parser's own error.
        if (!qty.ok || !qty.value) {
            m_prompter.error(qty.ok ? NumberText::notIntegerMessage(request.quantity) : qty.error);
            return false;
        }
        quantity = qty.value;
    }
    const double each = cost.value.value_or(0.0);

    ActivityStore store(m_ws);
    QString error;
    Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
    // If the transaction could not begin, the loop inserts nothing and the failure path reports
    // tx.error().
    bool ok = tx.isActive();
    for (const QString& id : request.ids) {
        if (!ok)
            break;
        ActivityRow row;
        row.id = id;
        row.notes = request.note;
        row.totalAssociatedCost = each;
        row.activity = request.activity;
        row.date = request.date;
        if (feeding) {
            row.foodType = request.foodType;
            row.foodState = request.foodState;
            row.foodQty = quantity;
            row.regurge = request.activity == ActivityVocabulary::regurge();
        }
        // The first failed insert stops the loop with its message in error, and the rollback
        // undoes the rows already inserted.
        ok = store.insert(row, &error);
    }
    if (ok && feeding) {
        const qsizetype n = request.ids.size();
        // Stock is drawn once for the whole batch: 3 animals at quantity 2 and cost 1.50 draw 6
        // items and 4.50.
        ok = m_feeding.drawDownLocked(request.activity, request.foodType, *quantity * int(n), each * double(n), &error);
    }
    // A failed commit also goes through rollback. The message prefers the insert, draw-down or
    // commit error and falls back to the transaction's own.
    if (!ok || !tx.commit(&error)) {
        tx.rollback();
        m_prompter.error(error.isEmpty() ? tx.error() : error);
        return false;
    }
    m_stored = int(request.ids.size());
    return true;
}
