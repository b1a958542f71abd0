// The work a workstation does while others share its data directory, each operation a loop of what a keeper does in
// one window, through the same services that window calls. Every operation waits for a start file first, so that a
// test can release several workstations at the same moment, and prints one line per result, its fields separated by
// tabs (IDs, names and stamps may hold blanks):
//
//   activity ID STAMP QTY      a row stored through the "Record Activity" dialog (QTY: the feeding's quantity)
//   animal ID CODE             a new animal from "New" with its generated ID and its animal code
//   rack RACK POSTED           one "Post Feedings" of a rack and the rows it stored
//   stock ITEM CHANGE          one "Commit to Inventory" of the Feeder Inventory window, as a signed quantity
//   fault: TEXT                an error message shown to the keeper, or any message or question shown while this
//                              workstation held a transaction open (it would hold every other workstation)

#include "activity_entry.h"
#include "activity_vocabulary.h"
#include "animal_record.h"
#include "database.h"
#include "feeder_inventory.h"
#include "progress.h"
#include "prompter.h"
#include "rack_feeding.h"
#include "worker.h"
#include "workspace.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <optional>

namespace Worker {
namespace {

/**
 * Passes everything to the worker's prompter, and reports what a keeper must never meet: an error message, or a
 * message or question shown while the connection holds a transaction open.
 */
class WatchingPrompter : public Prompter
{
public:
    WatchingPrompter(Database& db, Prompter& inner) : m_db(db), m_inner(inner) {}

    int faults() const { return m_faults; }

    Answer ask(Kind kind, Buttons buttons, const QString& text) override
    {
        watch(text);
        if (kind == Kind::Error)
            fault(QStringLiteral("error message: ") + text);
        return m_inner.ask(kind, buttons, text);
    }
    std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override
    {
        watch(label);
        return m_inner.askText(title, label, initial);
    }
    std::optional<QString> chooseFile(FileMode mode, const QString& title, const QString& directory,
                                      const QString& filter) override
    {
        watch(title);
        return m_inner.chooseFile(mode, title, directory, filter);
    }
    std::optional<QString> chooseText(const QString& title, const QString& label, const QStringList& items,
                                      const QString& initial) override
    {
        watch(label);
        return m_inner.chooseText(title, label, items, initial);
    }
    std::optional<QStringList> chooseTexts(const QString& title, const QString& label,
                                           const QStringList& items) override
    {
        watch(label);
        return m_inner.chooseTexts(title, label, items);
    }
    std::optional<Dates> askDates(const QString& title, const QString& label, bool range, const Dates& initial,
                                  bool usFormat) override
    {
        watch(label);
        return m_inner.askDates(title, label, range, initial, usFormat);
    }

    void fault(const QString& text)
    {
        ++m_faults;
        print(QStringLiteral("fault: ") + text);
    }

private:
    void watch(const QString& text)
    {
        if (m_db.inTransaction())
            fault(QStringLiteral("shown while a transaction is open: ") + text);
    }

    Database& m_db;
    Prompter& m_inner;
    int m_faults = 0;
};

/** The arguments every sharing operation starts with: the start file, the number of rounds and, if it takes one, DATE. */
struct Rounds
{
    int count = 0;
    QDate date;
    QStringList rest; // the operation's own arguments after DATE
};

/**
 * Reads START COUNT (and DATE when dated) and waits until START exists; nullopt, with the reason printed and the
 * status set, when it cannot.
 */
std::optional<Rounds> awaitStart(const WorkerContext& c, int ownArguments, bool dated, int* status)
{
    *status = 1;
    const int before = dated ? 3 : 2;
    if (c.arguments.size() < before + ownArguments) {
        *status = fail(QStringLiteral("expected START COUNT%1 and %2 more arguments")
                           .arg(dated ? QStringLiteral(" DATE") : QString())
                           .arg(ownArguments));
        return std::nullopt;
    }
    bool ok = false;
    Rounds rounds{c.arguments.at(1).toInt(&ok), {}, c.arguments.mid(before)};
    if (!ok || rounds.count < 1) {
        *status = fail(QStringLiteral("COUNT must be a whole number above 0, not %1").arg(c.arguments.at(1)));
        return std::nullopt;
    }
    if (dated) {
        rounds.date = QDate::fromString(c.arguments.at(2), Qt::ISODate);
        if (!rounds.date.isValid()) {
            *status = fail(QStringLiteral("DATE takes yyyy-MM-dd, not %1").arg(c.arguments.at(2)));
            return std::nullopt;
        }
    }
    const QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(c.arguments.at(0))) {
        if (deadline.hasExpired()) {
            *status = fail(QStringLiteral("the start file %1 never appeared").arg(c.arguments.at(0)));
            return std::nullopt;
        }
        QThread::msleep(5);
    }
    return rounds;
}

/** One round of an operation: its result line, or nullopt once it has reported its fault. */
using Round = std::function<std::optional<QString>(int round)>;

/** Runs the rounds, printing each result; stops at the first that fails. Fails when any fault was reported. */
int runRounds(WatchingPrompter& prompter, int count, const Round& round)
{
    int done = 0;
    for (; done < count; ++done) {
        const std::optional<QString> line = round(done);
        if (!line)
            break;
        print(*line);
    }
    if (prompter.faults() > 0)
        return fail(QStringLiteral("%1 fault(s) after %2 of %3 rounds").arg(prompter.faults()).arg(done).arg(count));
    return 0;
}

/**
 * The "Record Activity" dialog opened again and again: a feeding of one FOOD on DATE for each animal in turn; every
 * third round a measurement instead, which draws no stock.
 */
int postActivities(WorkerContext& c)
{
    int status = 0;
    const std::optional<Rounds> rounds = awaitStart(c, 2, true, &status);
    if (!rounds)
        return status;
    const QString food = rounds->rest.at(0);
    const QStringList animals = rounds->rest.mid(1);
    WatchingPrompter prompter(c.ws.db(), c.prompter);
    ActivityEntry entry(c.ws, prompter);
    return runRounds(prompter, rounds->count, [&](int i) -> std::optional<QString> {
        const QString animal = animals.at(i % animals.size());
        entry.beginNew(animal);
        const bool feeding = i % 3 != 2;
        entry.changeActivity(feeding ? ActivityVocabulary::feed() : ActivityVocabulary::measurements());
        entry.setDate(rounds->date);
        if (feeding) {
            entry.setFoodType(food);
            entry.setFoodQty(QString::number(i % 2 + 1));
        } else {
            entry.draft().weight = QString::number(100 + i);
        }
        if (entry.save() != ActivityEntry::Outcome::Stored) {
            prompter.fault(QStringLiteral("the activity of %1 was not stored").arg(animal));
            return std::nullopt;
        }
        const ActivityRow& row = entry.lastSave().row;
        return QStringLiteral("activity\t%1\t%2\t%3").arg(row.id, row.stamp).arg(row.foodQty.value_or(0));
    });
}

/** "New" in the main window again and again, the generated ID accepted: each animal is stored with its code. */
int newAnimals(WorkerContext& c)
{
    int status = 0;
    const std::optional<Rounds> rounds = awaitStart(c, 0, false, &status);
    if (!rounds)
        return status;
    WatchingPrompter prompter(c.ws.db(), c.prompter);
    NullProgress progress;
    AnimalRecord record(c.ws, prompter, progress);
    return runRounds(prompter, rounds->count, [&](int) -> std::optional<QString> {
        if (record.newAnimal() != AnimalRecord::NewOutcome::Generated) {
            prompter.fault(QStringLiteral("New did not store an animal"));
            return std::nullopt;
        }
        const QString id = record.currentId();
        QString error;
        const QVariant code = c.ws.db().scalar(QStringLiteral("SELECT Code FROM mastercodes WHERE Id = ?"), {id}, &error);
        if (!record.save() || !code.isValid()) {
            prompter.fault(QStringLiteral("%1 was not saved with a code %2").arg(id, error));
            return std::nullopt;
        }
        return QStringLiteral("animal\t%1\t%2").arg(id, code.toString());
    });
}

/** The rack window: "Select All", "Prep. Feedings" and "Post Feedings" of one rack, again and again. */
int feedRack(WorkerContext& c)
{
    int status = 0;
    const std::optional<Rounds> rounds = awaitStart(c, 1, true, &status);
    if (!rounds)
        return status;
    const QString rack = rounds->rest.at(0);
    WatchingPrompter prompter(c.ws.db(), c.prompter);
    NullProgress progress;
    RackFeeding feeding(c.ws, prompter);
    return runRounds(prompter, rounds->count, [&](int) -> std::optional<QString> {
        if (!feeding.selectAll(rack) || !feeding.prepare(rack, progress) ||
            feeding.post(rack, rounds->date, progress) != RackFeeding::PostOutcome::Posted) {
            prompter.fault(QStringLiteral("rack %1 was not fed").arg(rack));
            return std::nullopt;
        }
        return QStringLiteral("rack\t%1\t%2").arg(rack).arg(feeding.postedCount());
    });
}

/**
 * The Feeder Inventory window on one item: receipts and wastes committed in turn, and after each the reorder point
 * typed into its field and stored (a direct edit of another field, which must not undo anyone's stock change).
 */
int changeStock(WorkerContext& c)
{
    int status = 0;
    const std::optional<Rounds> rounds = awaitStart(c, 1, false, &status);
    if (!rounds)
        return status;
    const QString item = rounds->rest.at(0);
    WatchingPrompter prompter(c.ws.db(), c.prompter);
    FeederInventory inventory(c.ws, prompter);
    if (!inventory.open())
        return fail(QStringLiteral("the Feeder Inventory window did not open"));
    return runRounds(prompter, rounds->count, [&](int i) -> std::optional<QString> {
        const bool receive = i % 2 == 0;
        const int quantity = receive ? i % 5 + 1 : 1;
        StockEdit edit;
        edit.reorder = QString::number(i);
        if (!inventory.commit(item, receive ? FeederInventory::Move::Receive : FeederInventory::Move::Waste,
                              QString::number(quantity), QStringLiteral("0.25")) ||
            !inventory.saveEdit(item, edit)) {
            prompter.fault(QStringLiteral("the stock of %1 was not changed").arg(item));
            return std::nullopt;
        }
        return QStringLiteral("stock\t%1\t%2").arg(item).arg(receive ? quantity : -quantity);
    });
}

} // namespace

QList<WorkerOp> sharingOps()
{
    return {
        {QStringLiteral("share-activity"), QStringLiteral("START COUNT DATE FOOD ANIMAL..."), postActivities},
        {QStringLiteral("share-animals"), QStringLiteral("START COUNT"), newAnimals},
        {QStringLiteral("share-rack-feed"), QStringLiteral("START COUNT DATE RACK"), feedRack},
        {QStringLiteral("share-stock"), QStringLiteral("START COUNT ITEM"), changeStock},
    };
}

} // namespace Worker
