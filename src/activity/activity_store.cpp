/*
 * Reads and writes rows of the Activity table, keyed by Id and Stamp. Writes go through
 * applyStamp, which sets Stamp, Month and Year from the workspace's run flags. Next, takeFreeStamp
 * adds a suffix to a stamp the animal already has. Then refusal rejects an empty stamp or an
 * over-wide text, and only after that does the SQL run. values and rowOf map a row to and from the
 * columns in one fixed order. Insert and stamp-check statements can stay prepared between calls
 * while m_keepStatements is set.
 */
#include "activity_store.h"

#include "activity_vocabulary.h"
#include "date_text.h"
#include "schema.h"
#include "workspace.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The column order shared by the INSERT, the UPDATE and the SELECTs; values() and rowOf() follow
// it position by position, and insert() writes exactly 28 placeholders for it.
const char* const kColumns =
    "Id, Date, Activity, Notes, FoodType, FoodState, Regurge, ForceFeed, OverNight, FoodRefused, Scented, FoodQty, "
    "Stamp, Month, Year, TotalAssociatedCost, Length, Weight, LengthUnit, WeightUnit, PairedWith, NumEggsLaid, "
    "NumEggsGood, NumEggsBad, NumEggsQuestionable, ClutchID, User1, User2";

// Empty texts become NULL, so nothing is written as an empty string.
QVariant text(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

template <typename T> QVariant number(const std::optional<T>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// The five flags are written as 0 or 1; absent optional numbers become NULL.
QVariantList values(const ActivityRow& r)
{
    return {text(r.id),
            text(DateText::stored(r.date)),
            text(r.activity),
            text(r.notes),
            text(r.foodType),
            text(r.foodState),
            int(r.regurge),
            int(r.forceFeed),
            int(r.overNight),
            int(r.foodRefused),
            int(r.scented),
            number(r.foodQty),
            text(r.stamp),
            text(r.month),
            text(r.year),
            number(r.totalAssociatedCost),
            number(r.length),
            number(r.weight),
            text(r.lengthUnit),
            text(r.weightUnit),
            text(r.pairedWith),
            number(r.numEggsLaid),
            number(r.numEggsGood),
            number(r.numEggsBad),
            number(r.numEggsQuestionable),
            text(r.clutchId),
            text(r.user1),
            text(r.user2)};
}

// NULL or empty text reads as absent; any other value goes through toInt, so non-numeric text
// reads as 0.
std::optional<int> intOf(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return v.toInt();
}

std::optional<double> realOf(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return v.toDouble();
}

// Reads by position in kColumns order, so the query must select exactly kColumns.
ActivityRow rowOf(const QSqlQuery& q)
{
    ActivityRow r;
    int i = 0;
    r.id = q.value(i++).toString();
    r.date = DateText::fromStored(q.value(i++).toString());
    r.activity = q.value(i++).toString();
    r.notes = q.value(i++).toString();
    r.foodType = q.value(i++).toString();
    r.foodState = q.value(i++).toString();
    r.regurge = q.value(i++).toInt() != 0;
    r.forceFeed = q.value(i++).toInt() != 0;
    r.overNight = q.value(i++).toInt() != 0;
    r.foodRefused = q.value(i++).toInt() != 0;
    r.scented = q.value(i++).toInt() != 0;
    r.foodQty = intOf(q.value(i++));
    r.stamp = q.value(i++).toString();
    r.month = q.value(i++).toString();
    r.year = q.value(i++).toString();
    r.totalAssociatedCost = realOf(q.value(i++));
    r.length = realOf(q.value(i++));
    r.weight = realOf(q.value(i++));
    r.lengthUnit = q.value(i++).toString();
    r.weightUnit = q.value(i++).toString();
    r.pairedWith = q.value(i++).toString();
    r.numEggsLaid = intOf(q.value(i++));
    r.numEggsGood = intOf(q.value(i++));
    r.numEggsBad = intOf(q.value(i++));
    r.numEggsQuestionable = intOf(q.value(i++));
    r.clutchId = q.value(i++).toString();
    r.user1 = q.value(i++).toString();
    r.user2 = q.value(i++).toString();
    return r;
}

QString selectSql(const char* rest)
{
    return QStringLiteral("SELECT %1 FROM Activity %2").arg(QLatin1String(kColumns), QLatin1String(rest));
}

} // namespace

ActivityStore::ActivityStore(Workspace& ws) : m_ws(ws) {}

QDate ActivityStore::defaultDate(const Workspace& ws)
{
    // An invalid, that is unset, workspace default falls back to the clock's today.
    return ws.defaultActivityDate.isValid() ? ws.defaultActivityDate : ws.clock().today();
}

// The schema width of a text column of Activity; 0 for a missing table or field, or a field that
// is not text.
int ActivityStore::maxLength(const QString& field)
{
    const Schema::Table* t = Schema::table(QStringLiteral("Activity"));
    const Schema::Field* f = t ? t->field(field) : nullptr;
    return f && f->type == Schema::FieldType::Text ? f->width : 0;
}

QString ActivityStore::refusal(const ActivityRow& r)
{
    // The key is compared exactly and NULL equals nothing: a row without a stamp could not be reached again.
    if (r.stamp.isEmpty())
        return QStringLiteral("Stamp is required: the activity record was not stored.");
    // Otherwise the schema width check runs over the listed text columns; Notes is not among them.
    // An empty result means the row may be stored.
    return Schema::widthError(QStringLiteral("Activity"), {{QStringLiteral("Id"), r.id},
                                                           {QStringLiteral("Activity"), r.activity},
                                                           {QStringLiteral("FoodType"), r.foodType},
                                                           {QStringLiteral("FoodState"), r.foodState},
                                                           {QStringLiteral("Stamp"), r.stamp},
                                                           {QStringLiteral("Month"), r.month},
                                                           {QStringLiteral("Year"), r.year},
                                                           {QStringLiteral("LengthUnit"), r.lengthUnit},
                                                           {QStringLiteral("WeightUnit"), r.weightUnit},
                                                           {QStringLiteral("PairedWith"), r.pairedWith},
                                                           {QStringLiteral("ClutchID"), r.clutchId},
                                                           {QStringLiteral("User1"), r.user1},
                                                           {QStringLiteral("User2"), r.user2}});
}

QString ActivityStore::momentText() const
{
    // A stamp is the date as yyyyMMdd followed directly by this text, with no separator.
    return m_ws.clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void ActivityStore::applyStamp(ActivityRow& row) const
{
    const RunFlags& flags = m_ws.flags;
    // A copied row that arrives with a stamp is left untouched, month and year included.
    if (keepsStamp(row))
        return;
    if (flags.stampingSuspended) {
        // A copied row that never had a stamp (an older import stored it so) is stamped as a new row by its date; a
        // month and year it carries stay.
        row.stamp = row.date.toString(QStringLiteral("yyyyMMdd")) + momentText();
        if (row.month.isEmpty() && row.year.isEmpty() && row.date.isValid()) {
            row.month = row.date.toString(QStringLiteral("MM"));
            row.year = row.date.toString(QStringLiteral("yyyy"));
        }
        return;
    }
    // During rack posting, a set rack date takes the place of the row's date for stamp, month and
    // year.
    if (flags.rackPosting) {
        const QDate d = m_rackDate.isValid() ? m_rackDate : row.date;
        row.stamp = d.toString(QStringLiteral("yyyyMMdd")) + momentText();
        row.month = d.toString(QStringLiteral("MM"));
        row.year = d.toString(QStringLiteral("yyyy"));
        return;
    }
    // Month and Year always follow the row's Date: a May feeding posted or refused by a scan in June counts in May.
    row.month = row.date.toString(QStringLiteral("MM"));
    row.year = row.date.toString(QStringLiteral("yyyy"));
    if (flags.scanPosting)
        return; // the stamp stays as the batch wrote it
    row.stamp = row.date.toString(QStringLiteral("yyyyMMdd")) + momentText();
}

ActivityStore::~ActivityStore() = default;

bool ActivityStore::keepsStamp(const ActivityRow& row) const
{
    // True only while stamping is suspended and only for a row that arrives with a stamp.
    return m_ws.flags.stampingSuspended && !row.stamp.isEmpty();
}

bool ActivityStore::takeFreeStamp(ActivityRow& row, const QString& ownStamp, bool copiedStamp, QString* error)
{
    // Rows of one animal stored within the same second (a scanner sends SHED and DEFE in a breath; two scan batches
    // post in the same second) would share their key. A stamp the animal has already gets "-2", "-3", ... after it,
    // so the later row is stored instead of failing. A copied row keeps its own stamp: there a taken key is an error.
    if (copiedStamp)
        return true;
    // Each suffix is built on the original stamp, so the tries run base, base-2, base-3 rather
    // than base-2-3.
    const QString base = row.stamp;
    for (int n = 2;; ++n) {
        // During an update, meeting the row's own current stamp counts as free, so an edited row
        // does not get a suffix on its own key.
        if (row.stamp == ownStamp)
            return true;
        const QString sql = QStringLiteral("SELECT 1 FROM Activity WHERE Id = ? AND Stamp = ?");
        QString readError;
        bool taken = false;
        // With kept statements one prepared query is reused, created on first use and finished
        // after each run so that it can run again.
        if (m_keepStatements) {
            if (!m_stampTaken)
                m_stampTaken = std::make_unique<SteppedQuery>(m_ws.db(), sql);
            if (m_stampTaken->run({row.id, row.stamp})) {
                taken = m_stampTaken->next();
                m_stampTaken->finish();
            }
            readError = m_stampTaken->error();
        } else {
            taken = m_ws.db().scalar(sql, {row.id, row.stamp}, &readError).isValid();
        }
        // A failed read stops the search and reports the database error instead of treating the
        // stamp as free.
        if (!readError.isEmpty()) {
            if (error)
                *error = readError;
            return false;
        }
        if (!taken)
            return true;
        row.stamp = base + QLatin1Char('-') + QString::number(n);
    }
}

bool ActivityStore::insert(ActivityRow& row, QString* error)
{
    // Stamping works on a copy; the caller's row takes the final stamp, month and year only once
    // the insert succeeds.
    ActivityRow stamped = row;
    applyStamp(stamped);
    // keepsStamp is asked of the unstamped row: after applyStamp every copy has a stamp, so only
    // the original tells whether the stamp was copied.
    if (!takeFreeStamp(stamped, QString(), keepsStamp(row), error))
        return false;
    // The refusal runs after stamping and suffixing, so it checks the stamp that will actually be
    // stored.
    if (const QString why = refusal(stamped); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    const QString sql = QStringLiteral("INSERT INTO Activity (%1) VALUES (%2)")
                            .arg(QLatin1String(kColumns), QStringList(28, QStringLiteral("?")).join(QLatin1Char(',')));
    if (m_keepStatements) {
        if (!m_insert)
            m_insert = std::make_unique<SteppedQuery>(m_ws.db(), sql);
        if (!m_insert->exec(values(stamped))) {
            if (error)
                *error = m_insert->error();
            return false;
        }
    } else if (!m_ws.db().exec(sql, values(stamped), error)) {
        return false;
    }
    row = stamped;
    return true;
}

bool ActivityStore::update(const QString& id, const QString& oldStamp, ActivityRow& row, QString* error)
{
    ActivityRow stamped = row;
    applyStamp(stamped);
    // The old stamp counts as free only when the Id is unchanged; a row moved to another animal
    // has its stamp checked against that animal's rows.
    if (!takeFreeStamp(stamped, stamped.id == id ? oldStamp : QString(), keepsStamp(row), error))
        return false;
    if (const QString why = refusal(stamped); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    QStringList assignments;
    for (const QString& c : QString::fromLatin1(kColumns).split(QStringLiteral(", ")))
        assignments << c + QStringLiteral(" = ?");
    QVariantList v = values(stamped);
    v << id << oldStamp;
    const QString sql =
        QStringLiteral("UPDATE Activity SET %1 WHERE Id = ? AND Stamp = ?").arg(assignments.join(QStringLiteral(", ")));
    // The statement runs on a query object so that numRowsAffected can be read afterwards.
    QSqlQuery q;
    if (!m_ws.db().select(q, sql, v, error))
        return false;
    // No affected row means that Id and old stamp no longer match any stored row.
    if (q.numRowsAffected() != 1) {
        if (error)
            *error = notFoundMessage();
        return false;
    }
    row = stamped;
    return true;
}

bool ActivityStore::remove(const QString& id, const QString& stamp, QString* error)
{
    QString readError;
    // Checking existence first lets a missing row give the not-found message instead of a silent
    // delete of zero rows.
    const bool there =
        m_ws.db()
            .scalar(QStringLiteral("SELECT 1 FROM Activity WHERE Id = ? AND Stamp = ?"), {id, stamp}, &readError)
            .isValid();
    if (!there) {
        if (error)
            *error = readError.isEmpty() ? notFoundMessage() : readError;
        return false;
    }
    return m_ws.db().exec(QStringLiteral("DELETE FROM Activity WHERE Id = ? AND Stamp = ?"), {id, stamp}, error);
}

QString ActivityStore::notFoundMessage()
{
    return QStringLiteral("The activity record was not found; another workstation may have deleted it.");
}

// Builds a row from a map keyed by column name, with the same NULL and empty rules as rowOf.
ActivityRow ActivityStore::fromStored(const QVariantMap& v)
{
    auto textOf = [&](const char* name) { return v.value(QLatin1String(name)).toString(); };
    auto flagOf = [&](const char* name) { return v.value(QLatin1String(name)).toInt() != 0; };
    auto wholeOf = [&](const char* name) { return intOf(v.value(QLatin1String(name))); };
    auto numberOf = [&](const char* name) { return realOf(v.value(QLatin1String(name))); };
    ActivityRow a;
    a.id = textOf("Id");
    a.date = DateText::fromStored(textOf("Date"));
    a.activity = textOf("Activity");
    a.notes = textOf("Notes");
    a.foodType = textOf("FoodType");
    a.foodState = textOf("FoodState");
    a.regurge = flagOf("Regurge");
    a.forceFeed = flagOf("ForceFeed");
    a.overNight = flagOf("OverNight");
    a.foodRefused = flagOf("FoodRefused");
    a.scented = flagOf("Scented");
    a.foodQty = wholeOf("FoodQty");
    a.stamp = textOf("Stamp");
    a.month = textOf("Month");
    a.year = textOf("Year");
    a.totalAssociatedCost = numberOf("TotalAssociatedCost");
    a.length = numberOf("Length");
    a.weight = numberOf("Weight");
    a.lengthUnit = textOf("LengthUnit");
    a.weightUnit = textOf("WeightUnit");
    a.pairedWith = textOf("PairedWith");
    a.numEggsLaid = wholeOf("NumEggsLaid");
    a.numEggsGood = wholeOf("NumEggsGood");
    a.numEggsBad = wholeOf("NumEggsBad");
    a.numEggsQuestionable = wholeOf("NumEggsQuestionable");
    a.clutchId = textOf("ClutchID");
    a.user1 = textOf("User1");
    a.user2 = textOf("User2");
    return a;
}

std::optional<ActivityRow> ActivityStore::find(const QString& id, const QString& stamp) const
{
    QSqlQuery q;
    // A failed query and a missing row both give nullopt.
    if (!m_ws.db().select(q, selectSql("WHERE Id = ? AND Stamp = ?"), {id, stamp}) || !q.next())
        return std::nullopt;
    return rowOf(q);
}

QList<ActivityRow> ActivityStore::rowsOf(const QString& id, bool breedingOnly, QString* error) const
{
    QList<ActivityRow> rows;
    QSqlQuery q;
    QVariantList v{id};
    QString sql;
    // The breeding names are bound after the Id, with one placeholder each.
    if (breedingOnly) {
        const QStringList& names = ActivityVocabulary::breedingRecordNames();
        sql = QStringLiteral("SELECT %1 FROM Activity WHERE Id = ? AND Activity IN (%2) ORDER BY Stamp")
                  .arg(QLatin1String(kColumns), QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const QString& n : names)
            v << n;
    } else {
        sql = selectSql("WHERE Id = ? ORDER BY Stamp");
    }
    // When the query fails, the list comes back empty.
    if (!m_ws.db().select(q, sql, v, error))
        return rows;
    while (q.next())
        rows << rowOf(q);
    return rows;
}

std::optional<ActivityRow> ActivityStore::lastFeeding(const QString& id) const
{
    QSqlQuery q;
    // Takes the Feed row with the greatest stamp; stamps set by applyStamp begin with the row's
    // date as yyyyMMdd, so for those rows this is the latest-dated feeding.
    if (!m_ws.db().select(q, selectSql("WHERE Id = ? AND Activity = ? ORDER BY Stamp DESC LIMIT 1"),
                          {id, ActivityVocabulary::feed()}) ||
        !q.next())
        return std::nullopt;
    return rowOf(q);
}
