/*
 * Reads and changes racks and their tubs, and turns tub rows into the text and shade of rack grid
 * cells. Create, delete and clear each run in one Immediate transaction. create checks its input
 * before opening it and checks for a duplicate ID inside; insertLocked is the write step for
 * callers that already hold such a transaction. Cell text is produced by cellText and read back by
 * tubNumber and shade, so the "Bin n ..." format ties the three together. Messages and errors go
 * to the Prompter after each transaction has ended.
 */
#include "rack_store.h"

#include "codes.h"
#include "database.h"
#include "prompter.h"
#include "schema.h"

namespace {

// Shown by rackForScan when a scan of the right form matches no rack code.
const QString kNotFound = QStringLiteral("no fucking rack was found. what the shit?");

/** A typed count: a whole number of at least 1, or nullopt. */
std::optional<int> countOf(const QString& text)
{
    bool ok = false;
    // Trimming lets " 4 " count; "0", "-2" and "4.5" all give nullopt.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

} // namespace

// create treats this text as no ID, so a keeper who left the edit's prompt in place is asked for
// an ID.
QString RackStore::rackIdPrompt()
{
    return QStringLiteral("Enter Rack ID Here");
}

RackStore::RackStore(Database& db, Prompter& prompter) : m_db(db), m_prompter(prompter) {}

// Racks with a NULL or empty ID are left out; a failed query gives an empty list.
QStringList RackStore::rackIds() const
{
    QStringList ids;
    QSqlQuery q;
    if (!m_db.select(q, QStringLiteral("SELECT Rackid FROM rack WHERE COALESCE(Rackid, '') <> '' ORDER BY Rackid")))
        return ids;
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

// An empty ID, a failed query and no row all give nullopt, which requireRack reads as no such
// rack.
std::optional<RackRow> RackStore::rack(const QString& rackId) const
{
    QSqlQuery q;
    if (rackId.isEmpty() ||
        !m_db.select(q, QStringLiteral("SELECT Rackid, C, R, code FROM rack WHERE Rackid = ?"), {rackId}) || !q.next())
        return std::nullopt;
    return RackRow{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()};
}

// A failed read gives an empty list and no message.
QList<TubRow> RackStore::tubs(const QString& rackId) const
{
    QList<TubRow> list;
    QString error;
    readTubs(rackId, &list, &error);
    return list;
}

// Rows are appended to *tubs, after anything it already holds; tableOrder() orders rows that share
// a tub number.
bool RackStore::readTubs(const QString& rackId, QList<TubRow>* tubs, QString* error) const
{
    QSqlQuery q;
    if (!m_db.select(q,
                     QStringLiteral("SELECT Tubid, Animalid, Flagged, Foodtype, Foodstate, Foodqty, morph FROM tubs "
                                    "WHERE Rackid = ? ORDER BY Tubid, %1")
                         .arg(Database::tableOrder()),
                     {rackId}, error))
        return false;
    while (q.next())
        *tubs << TubRow{q.value(0).toInt(),    q.value(1).toString(), q.value(2),
                        q.value(3).toString(), q.value(4).toString(), q.value(5),
                        q.value(6).toString()};
    return true;
}

// Tubs are numbered row by row from the top left. With 4 columns, tub 6 gives row (5 / 4) + 1 = 2
// and column (5 % 4) + 1 = 2. A tub number or column count below 1 gives the zero place.
TubPlace RackStore::place(int tubId, int columns)
{
    if (tubId < 1 || columns < 1)
        return {};
    return {(tubId - 1) / columns + 1, (tubId - 1) % columns + 1};
}

// The parts are joined with single blanks, so empty parts leave doubled blanks. An occupied tub
// reads "Bin 6", then the animal ID, food, state, quantity and morph.
QString RackStore::cellText(const TubRow& tub)
{
    const QString bin = QStringLiteral("Bin ") + QString::number(tub.tubId);
    if (tub.animalId.isEmpty())
        return bin;
    // A quantity shows only with a prepared feeding: a tub with no food and 0 reads as no feeding, not as "0".
    const bool prepared = !tub.foodType.isEmpty() || tub.foodQty.toLongLong() != 0;
    // A NULL quantity is also shown as blank.
    const QString qty = tub.foodQty.isNull() || !prepared ? QString() : QString::number(tub.foodQty.toLongLong());
    return QStringList{bin, tub.animalId, tub.foodType, tub.foodState, qty, tub.morph}.join(QLatin1Char(' '));
}

// Takes the text between "Bin " and the next blank: "Bin 12 A3 ..." and "Bin 12" both give 12.
// Text without the prefix, or with no number there, gives 0.
int RackStore::tubNumber(const QString& cellText)
{
    static const QString prefix = QStringLiteral("Bin ");
    if (!cellText.startsWith(prefix))
        return 0;
    const qsizetype blank = cellText.indexOf(QLatin1Char(' '), prefix.size());
    const QString number = cellText.mid(prefix.size(), blank < 0 ? -1 : blank - prefix.size());
    return number.toInt();
}

TubShade RackStore::shade(const QString& cellText, const QVariant& flagged)
{
    // An empty tub's text is "Bin n", at most 7 characters while tubs stay below kTubLimit. An
    // occupied cell joins six parts around a non-empty ID, so it is at least 11.
    if (cellText.size() < 8)
        return TubShade::Empty;
    // A NULL Flagged marks a tub never set either way, shaded apart from one set to 0.
    if (flagged.isNull())
        return TubShade::Unmarked;
    return flagged.toBool() ? TubShade::Flagged : TubShade::Unflagged;
}

std::optional<RackRow> RackStore::create(const QString& typedId, const QString& columns, const QString& rows)
{
    const QString rackId = typedId.trimmed();
    if (rackId.isEmpty() || rackId == rackIdPrompt()) {
        m_prompter.message(QStringLiteral("Please enter a Rack ID for the new rack."));
        return std::nullopt;
    }
    // The width check runs on the trimmed ID, which is also the ID stored.
    const QString tooLong = Schema::widthError(QStringLiteral("rack"), {{QStringLiteral("Rackid"), rackId}});
    if (!tooLong.isEmpty()) {
        m_prompter.message(tooLong);
        return std::nullopt;
    }
    const std::optional<int> c = countOf(columns);
    const std::optional<int> r = countOf(rows);
    if (!c || !r) {
        m_prompter.message(QStringLiteral("The number of columns and the number of rows must each be a whole "
                                          "number of 1 or more."));
        return std::nullopt;
    }
    // Compared in 64 bits: two large counts must not wrap round below the limit.
    if (qint64(*c) * qint64(*r) >= kTubLimit) {
        m_prompter.message(QStringLiteral("Rack is too Large."));
        return std::nullopt;
    }

    // code stays empty until insertLocked fills it from the rack code series.
    RackRow made{rackId, *c, *r, QString()};
    QString error;
    bool taken = false;
    {
        Transaction tx(m_db, Transaction::Mode::Immediate);
        bool ok = tx.isActive();
        if (!ok)
            error = tx.error();
        // Checked under the write lock, so that two workstations never make the same rack.
        if (ok &&
            m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM rack WHERE Rackid = ?"), {rackId}, &error).toInt() > 0)
            taken = true;
        // The insert and the commit must both succeed; a failure leaves its message in error,
        // shown once the transaction's block has closed.
        if (ok && !taken)
            ok = insertLocked(m_db, made, &error) && tx.commit(&error);
    }
    // A taken ID is reported in its own words, and nothing is stored.
    if (taken) {
        m_prompter.message(QStringLiteral("The Rack ID ") + rackId +
                           QStringLiteral(" is already used by another rack.  Please enter another Rack ID."));
        return std::nullopt;
    }
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return std::nullopt;
    }
    return made;
}

bool RackStore::insertLocked(Database& db, RackRow& rack, QString* error)
{
    // The code is taken first, so a failure there stores no tubs.
    const std::optional<QString> code = Codes::takeNextLocked(db, Codes::Series::Rack, error);
    if (!code)
        return false;
    rack.code = *code;
    SteppedQuery insert(db, QStringLiteral("INSERT INTO tubs (Rackid, Tubid, Flagged, Foodqty) VALUES (?, ?, 0, 0)"));
    // Tubs 1 to columns * rows are inserted, each with Flagged and Foodqty 0 and no animal, before
    // the rack row itself. Rows inserted before a failure are not removed here; they stand or fall
    // with the caller's transaction.
    for (int n = 1; n <= rack.tubCount(); ++n) {
        if (!insert.exec({rack.rackId, n})) {
            *error = insert.error();
            return false;
        }
    }
    return db.exec(QStringLiteral("INSERT INTO rack (Rackid, C, R, code) VALUES (?, ?, ?, ?)"),
                   {rack.rackId, rack.columns, rack.rows, rack.code}, error);
}

bool RackStore::requireRack(const QString& rackId)
{
    // rack() is queried on each call, so a rack deleted elsewhere is caught.
    if (!rackId.isEmpty() && rack(rackId))
        return true;
    m_prompter.message(QStringLiteral("Please select a rack first."));
    return false;
}

bool RackStore::changeRack(const QString& rackId, const QString& question, const QStringList& statements)
{
    if (!requireRack(rackId))
        return false;
    if (m_prompter.ask(Prompter::Kind::Information, Prompter::Buttons::OkAbort, question) != Prompter::Answer::Ok)
        return false;
    QString error;
    {
        Transaction tx(m_db, Transaction::Mode::Immediate);
        bool ok = tx.isActive();
        if (!ok)
            error = tx.error();
        // Each statement gets the rack ID as its only parameter; && stops at the first failure and
        // skips the commit.
        for (const QString& sql : statements)
            ok = ok && m_db.exec(sql, {rackId}, &error);
        ok = ok && tx.commit(&error);
    }
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return false;
    }
    return true;
}

bool RackStore::deleteRack(const QString& rackId)
{
    // The tubs go first, then the rack row, then the animals' places are cleared, all in one
    // transaction.
    return changeRack(rackId,
                      QStringLiteral("Are you sure you want to delete the rack ") + rackId +
                          QStringLiteral(" and all of the tub info?"),
                      {QStringLiteral("DELETE FROM tubs WHERE Rackid = ?"),
                       QStringLiteral("DELETE FROM rack WHERE Rackid = ?"),
                       QStringLiteral("UPDATE Master SET tubid = NULL, rackid = NULL WHERE rackid = ?")});
}

bool RackStore::clearRack(const QString& rackId)
{
    if (!changeRack(rackId,
                    QStringLiteral("Are you sure you want to clear the rack ") + rackId +
                        QStringLiteral(" of the tub info?"),
                    {QStringLiteral("UPDATE tubs SET Animalid = NULL, morph = NULL WHERE Rackid = ?"),
                     QStringLiteral("UPDATE Master SET tubid = NULL, rackid = NULL WHERE rackid = ?")}))
        return false;
    // The preparation is dropped after the clear is stored: it is a reset of its own, as closing the window is.
    QString error;
    // This runs after changeRack's transaction has committed, so a failure here leaves the rack
    // cleared and its feedings as they were.
    if (!resetPreparation(rackId, {}, &error)) {
        m_prompter.error(error);
        return false;
    }
    return true;
}

std::optional<QString> RackStore::rackForScan(const QString& scanned)
{
    // "RACK00042" has nine characters, so "00042" is looked up as the code; mixed case such as
    // "Rack00042" is refused without a word.
    if (scanned.size() != 9)
        return std::nullopt;
    const QString head = scanned.left(4);
    if (head != QLatin1String("rack") && head != QLatin1String("RACK"))
        return std::nullopt;
    QSqlQuery q;
    QString error;
    // When several racks share a code, the first in tableOrder() order is taken.
    if (!m_db.select(q,
                     QStringLiteral("SELECT Rackid FROM rack WHERE code = ? ORDER BY %1").arg(Database::tableOrder()),
                     {scanned.mid(4)}, &error)) {
        m_prompter.error(error);
        return std::nullopt;
    }
    if (q.next())
        return q.value(0).toString();
    m_prompter.message(kNotFound);
    return std::nullopt;
}

bool RackStore::resetPreparation(const QString& rackId, const QList<int>& tubs, QString* error)
{
    QString sql = QStringLiteral("UPDATE tubs SET Flagged = 0, Foodtype = NULL, Foodstate = NULL, Foodqty = 0 "
                                 "WHERE Rackid = ?");
    QVariantList values{rackId};
    // With tubs {2, 5}, the statement gains " AND Tubid IN (?,?)" and the values become rackId, 2,
    // 5. An empty list resets every tub of the rack.
    if (!tubs.isEmpty()) {
        sql += QStringLiteral(" AND Tubid IN (%1)").arg(QStringList(tubs.size(), QStringLiteral("?")).join(','));
        for (const int tub : tubs)
            values << tub;
    }
    return m_db.exec(sql, values, error);
}

QString RackStore::animalName(const QString& animalId) const
{
    // An empty ID returns at once, without a query.
    if (animalId.isEmpty())
        return {};
    return m_db.scalar(QStringLiteral("SELECT Name FROM Master WHERE Id = ?"), {animalId}).toString();
}

bool RackStore::locateShown(const QStringList& shownIds, const QString& animalId)
{
    // Only animals listed in shownIds can be located; an empty ID gets the same message as one not
    // shown.
    if (!animalId.isEmpty() && shownIds.contains(animalId))
        return true;
    m_prompter.message(QStringLiteral("Animal not found. Possibly Marked Inactive."));
    return false;
}
