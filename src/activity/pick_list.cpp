#include "pick_list.h"

#include "database.h"
#include "date_text.h"
#include "progress.h"
#include "workspace.h"

#include <QSqlQuery>

namespace {

const QString kFeed = QStringLiteral("Feed");
const QString kOpaque = QStringLiteral("Opaque");
const QString kShed = QStringLiteral("Shed");

struct Animal
{
    QString id;
    QString name;
    QString species;
    QVariant interval;
};

struct PickRow
{
    const Animal* animal;
    QDate fed;
    QVariant type;
    QVariant state;
    QVariant quantity;
    qint64 dayDiff;
    QVariant blue;
};

// A feeding counts when neither Regurge nor FoodRefused holds a value other than false; an empty flag does not
// count as false here.
bool isCounted(const SteppedQuery& q)
{
    auto storedFalse = [&](int column) {
        const QVariant v = q.value(column);
        return !v.isNull() && !v.toString().isEmpty() && !v.toBool();
    };
    return q.value(0).toString() == kFeed && storedFalse(5) && storedFalse(6);
}

} // namespace

PickList::PickList(Workspace& workspace, Progress& progress) : m_ws(workspace), m_progress(progress) {}

bool PickList::compute(Kind kind, const QDate& processingDate, Result* result, QString* error)
{
    Database& db = m_ws.db();
    const QDateTime now = m_ws.clock().now();
    const QDate today = now.date();

    // Everything is read in one read transaction: one consistent picture of the collection, and one lock instead of
    // one per animal.
    Transaction reading(db);
    if (!reading.isActive()) {
        if (error)
            *error = reading.error();
        return false;
    }

    // The animals the main window shows, in its order, with what decides whether each is fed at all.
    QString sql = QStringLiteral(
        "SELECT Master.Id, Master.Name, Master.Species, Master2.FeedingInterval, Master2.DOD, Master2.DateOut, "
        "Master.Inactive, Master2.Id FROM Master LEFT JOIN Master2 ON Master2.Id = Master.Id");
    const QString filter = m_ws.filter.sqlCondition();
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    sql += QStringLiteral(" ORDER BY Master.Id");
    QList<Animal> animals;
    QList<bool> eligible;
    {
        SteppedQuery q(db, sql);
        if (!q.run({})) {
            if (error)
                *error = q.error();
            return false;
        }
        QString previous;
        bool first = true;
        while (q.next()) {
            const QString id = q.value(0).toString();
            // A second Master2 row of one animal must not walk it twice.
            if (!first && id == previous)
                continue;
            first = false;
            previous = id;
            auto empty = [&](int column) { return q.value(column).isNull() || q.value(column).toString().isEmpty(); };
            animals.append({id, q.value(1).toString(), q.value(2).toString(), q.value(3)});
            eligible.append(empty(4) && empty(5) && !q.value(6).toBool() && !empty(3));
        }
        if (!q.error().isEmpty()) {
            if (error)
                *error = q.error();
            return false;
        }
    }

    // Each animal's feeding, opaque and shed rows from the latest back, through the index of those rows only: the
    // walk stops as soon as the list has what it needs. The condition repeats the index's own, in constants, so that
    // the database can tell the index serves the statement.
    const QString rowsSql =
        QStringLiteral("SELECT Activity, Date, FoodType, FoodState, FoodQty, Regurge, FoodRefused, Stamp FROM Activity "
                       "WHERE Id = ? AND Activity IN ('Feed', 'Opaque', 'Shed')%1 ORDER BY Stamp DESC")
            .arg(kind == Kind::Daily ? QString() : QStringLiteral(" AND Activity = 'Feed'"));
    SteppedQuery q(db, rowsSql);
    if (!q.isValid()) {
        if (error)
            *error = q.error();
        return false;
    }

    QList<PickRow> rows;
    m_progress.start(0, int(animals.size()));
    for (qsizetype i = 0; i < animals.size(); ++i) {
        m_progress.setValue(int(i + 1));
        if (!eligible.at(i))
            continue;
        const Animal& animal = animals.at(i);
        if (!q.run({animal.id})) {
            m_progress.finish();
            if (error)
                *error = q.error();
            return false;
        }
        bool latest = true;
        bool shedSeen = false;
        QDate fixed;
        while (q.next()) {
            const QString activity = q.value(0).toString();
            if (kind == Kind::Daily && latest) {
                // An animal whose latest row is an opaque is in shed and is not fed.
                if (activity == kOpaque)
                    break;
                shedSeen = activity == kShed;
            }
            latest = false;
            if (isCounted(q)) {
                const QDate fed = DateText::fromStored(q.value(1).toString());
                if (!fed.isValid()) {
                    if (error)
                        *error = QStringLiteral("The feeding of %1 stored at %2 has no valid date; the pick list was "
                                                "not made.")
                                     .arg(animal.id, q.value(7).toString());
                    m_progress.finish();
                    return false;
                }
                if (!fixed.isValid())
                    fixed = fed;
                else if (fed != fixed)
                    break;
                PickRow row{&animal, fixed, q.value(2), q.value(3), q.value(4), 0, QVariant()};
                switch (kind) {
                case Kind::Daily:
                    if (row.quantity.isNull() || row.quantity.toString().isEmpty() || row.quantity.toLongLong() == 0)
                        row.quantity = 1;
                    row.dayDiff = fixed.daysTo(today);
                    row.blue = 0;
                    break;
                case Kind::Future:
                    row.dayDiff = fixed.daysTo(processingDate);
                    break;
                case Kind::Problem:
                    // Calendar days up to this moment, one more from midday on. Counted in calendar days, not hours,
                    // so a day of 23 or 25 hours (a daylight-saving change) moves nothing.
                    row.dayDiff = fixed.daysTo(now.date()) + (now.time() >= QTime(12, 0) ? 1 : 0);
                    break;
                }
                rows.append(row);
            }
            if (kind == Kind::Daily && !shedSeen) {
                if (activity == kOpaque)
                    break;
                if (activity == kShed)
                    shedSeen = true;
            }
        }
        q.finish();
        if (!q.error().isEmpty()) {
            m_progress.finish();
            if (error)
                *error = q.error();
            return false;
        }
    }
    m_progress.finish();
    reading.rollback();

    Transaction tx(db, Transaction::Mode::Immediate);
    QString failure = tx.error();
    bool ok = tx.isActive() && db.exec(QStringLiteral("DELETE FROM feedpick"), {}, &failure);
    if (ok) {
        SteppedQuery insert(db, QStringLiteral("INSERT INTO feedpick (Id, Name, Species, Ldate, Ftype, Fstate, Fqty, "
                                               "Interval, Daydiff, blue) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        ok = insert.isValid();
        for (qsizetype i = 0; ok && i < rows.size(); ++i) {
            const PickRow& r = rows.at(i);
            ok = insert.exec({r.animal->id, r.animal->name, r.animal->species, DateText::stored(r.fed), r.type, r.state,
                              r.quantity, r.animal->interval, r.dayDiff, r.blue});
        }
        if (!ok)
            failure = insert.error();
    }
    ok = ok && tx.commit(&failure);
    if (!ok) {
        tx.rollback();
        if (error)
            *error = failure;
        return false;
    }
    if (result) {
        result->animals = int(animals.size());
        result->rows = int(rows.size());
        result->pickDate = kind == Kind::Future ? QDateTime(processingDate, now.time()) : now;
    }
    return true;
}

std::optional<QStringList> PickList::csvLines(Database& db, QString* error)
{
    // A value holding a comma, a quote or a line break is quoted, its quotes doubled.
    auto field = [](const QVariant& v) {
        QString text = v.isNull() ? QString() : v.toString();
        if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
            text.contains(QLatin1Char('\r')))
            text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        return text;
    };
    const QStringList columns{QStringLiteral("Id"),    QStringLiteral("Name"),     QStringLiteral("Species"),
                              QStringLiteral("Ldate"), QStringLiteral("Ftype"),    QStringLiteral("Fstate"),
                              QStringLiteral("Fqty"),  QStringLiteral("Interval"), QStringLiteral("Daydiff")};
    QSqlQuery q;
    if (!db.select(q,
                   QStringLiteral("SELECT %1 FROM feedpick ORDER BY %2")
                       .arg(columns.join(QStringLiteral(", ")), Database::tableOrder()),
                   {}, error))
        return std::nullopt;
    QStringList lines{columns.join(QLatin1Char(','))};
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << field(q.value(i));
        lines << values.join(QLatin1Char(','));
    }
    return lines;
}

QString PickList::reportFile(Kind kind)
{
    return kind == Kind::Problem ? QStringLiteral("picklist2.rpt") : QStringLiteral("picklistnew.rpt");
}

QString PickList::reportTitle(Kind kind, const QDateTime& pickDate, bool usDateFormat)
{
    if (kind == Kind::Problem)
        return {};
    return QStringLiteral("Pick List Date is: ") + DateText::displayDateTime(pickDate, usDateFormat);
}

QString PickList::settingsTitle(Kind kind)
{
    return kind == Kind::Daily ? QStringLiteral("Activity and Financial Reports") : QString();
}
