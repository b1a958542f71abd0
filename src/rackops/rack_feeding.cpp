/*
 * Runs a rack's feeding workflow on the tubs table. Tubs are selected by setting Flagged; prepare
 * fills each flagged tub's food from the animal's last feeding; changeFood and setFoodForSelected
 * edit that food; post turns each flagged tub that has a food item into a feed activity row;
 * resetPreparation undoes the preparation. The tubs that selection, preparation and food edits
 * change are recorded per rack in m_touched, which only resetPreparation reads and clears. prepare
 * and post go through forEachFlaggedTub, which visits the flagged tubs inside one immediate
 * transaction, so a failure on any tub rolls back the changes of all of them.
 */
#include "rack_feeding.h"

#include "activity_store.h"
#include "activity_vocabulary.h"
#include "database.h"
#include "feeder_inventory.h"
#include "food_item_list.h"
#include "progress.h"
#include "prompter.h"
#include "rack_ops_messages.h"
#include "rack_store.h"
#include "schema.h"
#include "workspace.h"

#include <QList>

#include <algorithm>

namespace {

/** Raises the rack-posting flag for the life of the guard, so every row stored meanwhile takes the record date. */
class RackPostingFlag
{
public:
    // The flag is set in the constructor and cleared in the destructor, so it falls on every way
    // out of the guarding scope.
    RackPostingFlag(Workspace& ws) : m_ws(ws) { m_ws.flags.rackPosting = true; }
    ~RackPostingFlag() { m_ws.flags.rackPosting = false; }
    // Not copyable: a copy's destructor would lower the flag while the original still holds it.
    RackPostingFlag(const RackPostingFlag&) = delete;
    RackPostingFlag& operator=(const RackPostingFlag&) = delete;

private:
    Workspace& m_ws;
};

} // namespace

// m_feeding is built from the same workspace and prompter, so it works on the same database as
// this class.
RackFeeding::RackFeeding(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter), m_feeding(ws, prompter) {}

QStringList RackFeeding::foodStates()
{
    // The choices of the food editor's state list, in this order.
    return {QStringLiteral("L"), QStringLiteral("PK"), QStringLiteral("FT")};
}

QString RackFeeding::preparedMessage()
{
    return QStringLiteral("Feedings have been generated for selected animals in the rack.  Please verify the data "
                          "before posting to activity history.");
}

QString RackFeeding::postQuestion()
{
    return QStringLiteral("Are you sure all information on feedings is correct and that you want to post the feeding "
                          "records?");
}

QString RackFeeding::postedMessage()
{
    return QStringLiteral("Posting of Feeding Records is Complete.");
}

QString RackFeeding::noMasterRecordMessage(const QString& id)
{
    return QStringLiteral("Could not locate Master Record for ") + id;
}

namespace {

// Example: {3} gives "tub 3", {3, 7} gives "tubs 3, 7".
QString tubList(const QList<int>& tubs)
{
    QStringList numbers;
    for (const int tub : tubs)
        numbers << QString::number(tub);
    return (tubs.size() == 1 ? QStringLiteral("tub ") : QStringLiteral("tubs ")) + numbers.join(QStringLiteral(", "));
}

} // namespace

QString RackFeeding::noFoodPreparedMessage(const QList<int>& tubs)
{
    // Example: tubs {2, 5} give "2 selected tubs have no food item (tubs 2, 5)." followed by the
    // advice.
    const QString count = tubs.size() == 1 ? QStringLiteral("1 selected tub has")
                                           : QStringLiteral("%1 selected tubs have").arg(tubs.size());
    return count + QStringLiteral(" no food item (%1).").arg(tubList(tubs)) +
           QStringLiteral("  Choose one with \"Set food for selected tubs\" or \"Change Food Item\": a tub without "
                          "a food item is not posted.");
}

QString RackFeeding::noFoodSkippedMessage(const QString& rack, const QList<int>& tubs)
{
    return QStringLiteral("No food item was chosen for %1 of rack %2: %3 not posted.")
        .arg(tubList(tubs), rack,
             tubs.size() == 1 ? QStringLiteral("its feeding was") : QStringLiteral("their feedings were"));
}

QString RackFeeding::noFoodSelectedMessage(const QString& rack)
{
    return QStringLiteral("No feeding records were posted: no selected tub of rack %1 has a food item chosen.")
        .arg(rack);
}

QString RackFeeding::noneSelectedMessage(const QString& rack)
{
    return QStringLiteral("No tub of rack %1 is selected for feeding.  Use Select All or Select/Deselect first.")
        .arg(rack);
}

bool RackFeeding::anySelected(const QString& rack) const
{
    // COALESCE treats a NULL Flagged as unselected, the same test every query here uses; LIMIT 1
    // stops at the first flagged tub, and a valid result means one was found.
    return m_ws.db()
        .scalar(QStringLiteral("SELECT 1 FROM tubs WHERE Rackid = ? AND COALESCE(Flagged, 0) <> 0 LIMIT 1"), {rack})
        .isValid();
}

QStringList RackFeeding::foodItems() const
{
    return FoodItemList::load(m_ws.files());
}

bool RackFeeding::rackExists(const QString& rack, QString* error) const
{
    // An invalid result is a failed query, with its reason in error; a count of 0 becomes the
    // no-such-rack text.
    const QVariant n = m_ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM rack WHERE Rackid = ?"), {rack}, error);
    if (!n.isValid())
        return false;
    if (n.toInt() == 0) {
        *error = RackOpsMessages::noSuchRack(rack);
        return false;
    }
    return true;
}

bool RackFeeding::isShown(const QString& id, bool* shown, QString* error) const
{
    // The animals the main window shows: its filter applies, as it does to every locate of the window.
    QString failure;
    *shown = m_ws.filter.shownMorph(m_ws.db(), id, &failure).has_value();
    // A failure text, not the morph, tells an error apart from an animal that is merely hidden;
    // error may be null when only the answer is wanted.
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

bool RackFeeding::selectAll(const QString& rack)
{
    QString error;
    if (!rackExists(rack, &error)) {
        m_prompter.message(error);
        return false;
    }
    QSqlQuery occupied;
    if (!m_ws.db().select(occupied,
                          QStringLiteral("SELECT Tubid FROM tubs WHERE Rackid = ? AND COALESCE(Animalid, '') <> ''"),
                          {rack}, &error)) {
        m_prompter.error(error);
        return false;
    }
    // The occupied tubs are recorded before the update, so resetPreparation covers them later; a
    // tub without an animal is neither recorded nor flagged.
    while (occupied.next())
        m_touched[rack].insert(occupied.value(0).toInt());
    QSqlQuery q = m_ws.db().query();
    q.prepare(QStringLiteral("UPDATE tubs SET Flagged = 1 WHERE Rackid = ? AND COALESCE(Animalid, '') <> ''"));
    q.addBindValue(rack);
    if (!q.exec()) {
        m_prompter.error(Database::errorText(q));
        return false;
    }
    // No occupied tub matched, so nothing was flagged.
    if (q.numRowsAffected() == 0) {
        m_prompter.message(QStringLiteral("Rack %1 holds no animals to select.").arg(rack));
        return false;
    }
    return true;
}

bool RackFeeding::toggleSelection(const QString& rack, int tub)
{
    // A NULL Flagged counts as 0 and so becomes 1.
    return updateTub(QStringLiteral("Flagged = CASE WHEN COALESCE(Flagged, 0) <> 0 THEN 0 ELSE 1 END"), {}, rack, tub);
}

bool RackFeeding::updateTub(const QString& sets, QVariantList values, const QString& rack, int tub)
{
    QSqlQuery q = m_ws.db().query();
    // sets goes into the SQL text and must carry its own ? placeholders; its values are bound
    // first, then rack and tub for the WHERE clause, in that order.
    q.prepare(QStringLiteral("UPDATE tubs SET %1 WHERE Rackid = ? AND Tubid = ?").arg(sets));
    values << rack << tub;
    for (const QVariant& value : values)
        q.addBindValue(value);
    if (!q.exec()) {
        m_prompter.error(Database::errorText(q));
        return false;
    }
    // No row matched: the tub does not exist in this rack.
    if (q.numRowsAffected() == 0) {
        m_prompter.message(RackOpsMessages::noSuchTub(rack, tub));
        return false;
    }
    // Recorded only after a change has landed.
    m_touched[rack].insert(tub);
    return true;
}

bool RackFeeding::forEachFlaggedTub(const QString& rack, Progress& progress, QString* error,
                                    const std::function<bool(const TubRow&, QString*)>& visit)
{
    // All the visits' writes share this transaction, so they are committed or rolled back
    // together.
    Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
    QList<TubRow> tubs;
    // Read inside the transaction: a failure comes back as text, shown by the caller once it has ended.
    bool ok = tx.isActive() && RackStore(m_ws.db(), m_prompter).readTubs(rack, &tubs, error);
    // The bar counts every tub of the rack, flagged or not.
    progress.start(0, int(tubs.size()));
    for (qsizetype i = 0; ok && i < tubs.size(); ++i) {
        progress.setValue(int(i) + 1);
        // The first false from visit stops the loop; the tubs after it are not visited.
        if (tubs.at(i).isFlagged())
            ok = visit(tubs.at(i), error);
    }
    progress.finish();
    if (ok && tx.commit(error))
        return true;
    // This also rolls back the writes of every earlier visit; when no step gave a reason, the
    // transaction's own error is used.
    tx.rollback();
    if (error->isEmpty())
        *error = tx.error();
    return false;
}

bool RackFeeding::prepare(const QString& rack, Progress& progress)
{
    QString error;
    if (!rackExists(rack, &error)) {
        m_prompter.message(error);
        return false;
    }
    // prepared counts the flagged tubs whose food was written; withoutFood lists the ones holding
    // an animal that still have no food item.
    int prepared = 0;
    QList<int> withoutFood;
    QSet<int> visited;
    const bool done = forEachFlaggedTub(rack, progress, &error, [&](const TubRow& tub, QString* failure) {
        visited.insert(tub.tubId);
        TubFood food;
        // When the animal has no earlier feeding, food keeps its empty values, so the tub's food
        // type and state are cleared to NULL and its quantity set to 0; a stored quantity that is
        // not a number also becomes 0.
        const ProposedFeeding last = m_feeding.proposeLast(tub.animalId);
        if (last.found) {
            food.foodType = last.foodType;
            food.foodState = last.foodState;
            food.quantity = last.quantity.toInt();
        }
        *failure = Schema::widthError(QStringLiteral("tubs"), {{QStringLiteral("Foodtype"), food.foodType},
                                                               {QStringLiteral("Foodstate"), food.foodState}});
        // A proposed value too wide for its column fails the whole preparation before this tub is
        // written.
        if (!failure->isEmpty())
            return false;
        ++prepared;
        // A flagged tub without an animal is still prepared but is never reported as lacking food.
        if (food.foodType.isEmpty() && !tub.animalId.isEmpty())
            withoutFood << tub.tubId;
        return m_ws.db().exec(QStringLiteral("UPDATE tubs SET Foodtype = ?, Foodstate = ?, Foodqty = ? "
                                             "WHERE Rackid = ? AND Tubid = ?"),
                              {food.foodType.isEmpty() ? QVariant() : food.foodType,
                               food.foodState.isEmpty() ? QVariant() : food.foodState, food.quantity, rack, tub.tubId},
                              failure);
    });
    if (!done) {
        m_prompter.error(error);
        return false;
    }
    // Merged only after the transaction succeeded; a rolled-back run changed no tub.
    m_touched[rack].unite(visited);
    // Zero prepared with no failure means no tub was flagged.
    if (prepared == 0) {
        m_prompter.message(noneSelectedMessage(rack));
        return false;
    }
    // One message: the keeper learns at once which tubs still need a food item before posting.
    m_prompter.message(withoutFood.isEmpty()
                           ? preparedMessage()
                           : preparedMessage() + QStringLiteral("\n\n") + noFoodPreparedMessage(withoutFood));
    return true;
}

std::optional<TubFoodEditor> RackFeeding::foodEditor(const QString& rack, int tub) const
{
    QSqlQuery q;
    // nullopt for a failed query, a missing tub or an unselected tub: only selected tubs can be
    // edited.
    if (!m_ws.db().select(q,
                          QStringLiteral("SELECT COALESCE(Flagged, 0), Foodtype, Foodstate, COALESCE(Foodqty, 0) "
                                         "FROM tubs WHERE Rackid = ? AND Tubid = ?"),
                          {rack, tub}) ||
        !q.next() || q.value(0).toInt() == 0)
        return std::nullopt;
    TubFoodEditor editor;
    editor.foods = FoodItemList::load(m_ws.files());
    editor.states = foodStates();
    // A NULL food type or state reads as an empty string.
    editor.current = {q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()};
    return editor;
}

bool RackFeeding::changeFood(const QString& rack, int tub, const TubFood& food)
{
    QString error = Schema::widthError(QStringLiteral("tubs"), {{QStringLiteral("Foodtype"), food.foodType},
                                                                {QStringLiteral("Foodstate"), food.foodState}});
    // Unlike setFoodForSelected, an empty food type is accepted here and clears the tub's food
    // item.
    if (error.isEmpty() && food.quantity < 0)
        error = QStringLiteral("FoodQty can not be below 0.");
    if (!error.isEmpty()) {
        m_prompter.message(error);
        return false;
    }
    return updateTub(QStringLiteral("Foodtype = ?, Foodstate = ?, Foodqty = ?"),
                     {food.foodType.isEmpty() ? QVariant() : QVariant(food.foodType),
                      food.foodState.isEmpty() ? QVariant() : QVariant(food.foodState), food.quantity},
                     rack, tub);
}

int RackFeeding::setFoodForSelected(const QString& rack, const TubFood& food)
{
    QString error = Schema::widthError(QStringLiteral("tubs"), {{QStringLiteral("Foodtype"), food.foodType},
                                                                {QStringLiteral("Foodstate"), food.foodState}});
    // A bulk change must name a food; the name is trimmed, so a name made only of blanks counts as
    // none.
    if (error.isEmpty() && food.foodType.trimmed().isEmpty())
        error = QStringLiteral("Choose a food item for the selected tubs.");
    if (error.isEmpty() && food.quantity < 0)
        error = QStringLiteral("FoodQty can not be below 0.");
    if (!error.isEmpty()) {
        m_prompter.message(error);
        return 0;
    }
    QList<int> tubs;
    {
        Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
        QSqlQuery q;
        // The flagged tubs are listed and updated in one transaction, so the list that is counted
        // and marked touched matches the rows that changed.
        bool ok = tx.isActive() &&
                  m_ws.db().select(q,
                                   QStringLiteral("SELECT Tubid FROM tubs WHERE Rackid = ? AND COALESCE(Flagged, 0) "
                                                  "<> 0 ORDER BY Tubid"),
                                   {rack}, &error);
        while (ok && q.next())
            tubs << q.value(0).toInt();
        // With no flagged tub the update is skipped and the transaction still commits, which leads
        // to the none-selected message below.
        ok = ok && (tubs.isEmpty() ||
                    m_ws.db().exec(QStringLiteral("UPDATE tubs SET Foodtype = ?, Foodstate = ?, Foodqty = ? "
                                                  "WHERE Rackid = ? AND COALESCE(Flagged, 0) <> 0"),
                                   {food.foodType, food.foodState.isEmpty() ? QVariant() : QVariant(food.foodState),
                                    food.quantity, rack},
                                   &error));
        if (!ok || !tx.commit(&error)) {
            tx.rollback();
            if (error.isEmpty())
                error = tx.error();
            m_prompter.error(QStringLiteral("The food of the selected tubs was not changed: ") + error);
            return 0;
        }
    }
    if (tubs.isEmpty()) {
        m_prompter.message(noneSelectedMessage(rack));
        return 0;
    }
    for (const int tub : std::as_const(tubs))
        m_touched[rack].insert(tub);
    // The number of tubs changed; every refusal or failure above returns 0.
    return int(tubs.size());
}

RackFeeding::PostOutcome RackFeeding::post(const QString& rack, const QDate& recordDate, Progress& progress)
{
    // Cleared first so that a cancel or a failure leaves 0 posted.
    m_posted = 0;
    if (!m_prompter.confirm(postQuestion()))
        return PostOutcome::Cancelled;

    QStringList messages; // shown after the commit, in the order they arose
    QString error;
    int posted = 0;
    int hidden = 0;
    QList<int> withoutFood;
    {
        RackPostingFlag flag(m_ws);
        ActivityStore store(m_ws);
        store.setRackRecordDate(recordDate);
        const bool done = forEachFlaggedTub(rack, progress, &error, [&](const TubRow& tub, QString* failure) {
            bool shown = false;
            if (!isShown(tub.animalId, &shown, failure))
                return false;
            // A tub whose animal the main window's filter hides is skipped, not failed, and named
            // after the commit.
            if (!shown) {
                messages << noMasterRecordMessage(tub.animalId);
                ++hidden;
                return true;
            }
            // A feeding of nothing is no meal: the pick list would count it. The tub is named after the commit.
            if (tub.foodType.trimmed().isEmpty()) {
                withoutFood << tub.tubId;
                return true;
            }
            ActivityRow row;
            row.id = tub.animalId;
            row.date = recordDate;
            row.activity = ActivityVocabulary::feed();
            row.foodType = tub.foodType;
            row.foodState = tub.foodState;
            row.foodQty = tub.quantity();
            // Only with feeder tracking on is each feeding charged against the stock and costed; a
            // failed charge abandons the whole posting.
            if (m_ws.feederTracking) {
                // Each tub prices against the stock as the tubs before it left it; a quantity of 0 costs nothing.
                const std::optional<FeedingCharge> charge =
                    m_feeding.chargeLocked(tub.foodType, tub.quantity(), ZeroQuantity::PricedAsNothing, failure);
                if (!charge)
                    return false;
                if (!charge->shortageMessage.isEmpty())
                    messages << charge->shortageMessage;
                row.totalAssociatedCost = charge->cost;
            }
            // A failed insert rolls back every feeding already stored in this run.
            if (!store.insert(row, failure))
                return false;
            ++posted;
            return true;
        });
        // -1 marks the failure; the rows counted so far were rolled back.
        if (!done)
            posted = -1;
    }
    if (posted < 0) {
        m_prompter.error(QStringLiteral("No feeding records were posted: ") + error);
        return PostOutcome::Failed;
    }
    for (const QString& text : std::as_const(messages))
        m_prompter.message(text);
    m_posted = posted;
    // Example: three flagged tubs, one hidden and two without food, give posted 0 and hidden 1, so
    // the keeper reads the hidden animal's notice, the no-shown-animal text, then the skipped
    // tubs. With hidden 0 only the no-food text appears.
    if (posted == 0) {
        if (!withoutFood.isEmpty() && hidden == 0)
            m_prompter.message(noFoodSelectedMessage(rack));
        else
            m_prompter.message(QStringLiteral("No feeding records were posted: no selected tub of rack %1 holds an "
                                              "animal shown in the main window.")
                                   .arg(rack));
        if (!withoutFood.isEmpty() && hidden != 0)
            m_prompter.message(noFoodSkippedMessage(rack, withoutFood));
        return PostOutcome::NothingPosted;
    }
    if (!withoutFood.isEmpty())
        m_prompter.message(noFoodSkippedMessage(rack, withoutFood));
    m_prompter.message(postedMessage());
    return PostOutcome::Posted;
}

bool RackFeeding::resetPreparation()
{
    // Only the tubs this window worked on: another workstation may be feeding another rack meanwhile. The rack
    // store owns the rule; one transaction, so no tub is left half reset.
    if (m_touched.isEmpty())
        return true;
    QString error;
    {
        Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
        RackStore store(m_ws.db(), m_prompter);
        bool ok = tx.isActive();
        for (auto it = m_touched.cbegin(); ok && it != m_touched.cend(); ++it) {
            QList<int> tubs(it.value().cbegin(), it.value().cend());
            // Sorted so that each rack's tubs reach the store in ascending order.
            std::sort(tubs.begin(), tubs.end());
            // A rack with an empty set is passed over; the first failing rack stops the loop, and
            // the rollback restores every rack reset before it.
            ok = tubs.isEmpty() || store.resetPreparation(it.key(), tubs, &error);
        }
        if (!ok || !tx.commit(&error)) {
            tx.rollback();
            if (error.isEmpty())
                error = tx.error();
            m_prompter.error(error);
            return false;
        }
    }
    // Cleared only after the commit, so after a failure a later call resets the same tubs again.
    m_touched.clear();
    return true;
}
