/*
 * Moves animals into and out of rack tubs, and keeps the tub's Animalid and the Master row's
 * rackid and tubid pointing at each other. Each public command opens an Immediate transaction. It
 * reads the tub with tubAnimal and the animal's current place with whereIs, writes both sides
 * through setTub and setPlace, and commits only when every step succeeded. Messages and database
 * errors are collected during the transaction and passed to showAll only after its scope has
 * closed. placeLocked and freeTubsOf take a Database and run inside a transaction the caller
 * already holds.
 */
#include "rack_placement.h"

#include "codes.h"
#include "database.h"
#include "prompter.h"
#include "rack_store.h"
#include "scan_words.h"

namespace {

// Maps an empty string to SQL NULL, so cleared Animalid, rackid and morph columns hold NULL rather
// than an empty text.
QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// For rack "A" and tub 4 this gives "The current location is Rack A Bin 4."
QString locationMessage(const QString& rackId, int tubId)
{
    return QStringLiteral("The current location is Rack ") + rackId + QStringLiteral(" Bin ") + QString::number(tubId) +
           QLatin1Char('.');
}

} // namespace

RackPlacement::RackPlacement(Database& db, Prompter& prompter) : m_db(db), m_prompter(prompter) {}

QString RackPlacement::removeFirstMessage()
{
    return QStringLiteral("Please Remove the Current Animal First.");
}

// Returns the first tubs row holding the animal, in Database::tableOrder() order. An empty ID, a
// failed query and no row all give an empty Where, so callers read "housed nowhere" from an empty
// rackId and must look at error to tell a failure apart.
RackPlacement::Where RackPlacement::whereIs(const QString& animalId, QString* error) const
{
    QSqlQuery q;
    if (animalId.isEmpty() ||
        !m_db.select(
            q,
            QStringLiteral("SELECT Rackid, Tubid FROM tubs WHERE Animalid = ? ORDER BY %1").arg(Database::tableOrder()),
            {animalId}, error) ||
        !q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toInt()};
}

// exists is true only when the query ran and the (rack, tub) row is present; a failed query also
// leaves it false, with the message in error. An existing tub whose Animalid is NULL returns an
// empty string.
QString RackPlacement::tubAnimal(const QString& rackId, int tubId, bool* exists, QString* error) const
{
    QSqlQuery q;
    *exists = m_db.select(q, QStringLiteral("SELECT Animalid FROM tubs WHERE Rackid = ? AND Tubid = ?"),
                          {rackId, tubId}, error) &&
              q.next();
    return *exists ? q.value(0).toString() : QString();
}

// An empty animalId empties the tub by writing NULL. With withMorph, the animal's Master.Morph is
// copied into the tub too, and an empty morph is stored as NULL. Without it, the tub's morph
// column is left as it was.
bool RackPlacement::setTub(Database& db, const QString& rackId, int tubId, const QString& animalId, bool withMorph,
                           QString* error)
{
    if (!withMorph)
        return db.exec(QStringLiteral("UPDATE tubs SET Animalid = ? WHERE Rackid = ? AND Tubid = ?"),
                       {orNull(animalId), rackId, tubId}, error);
    // An emptied tub gets a NULL morph without reading Master.
    const QVariant morph = animalId.isEmpty()
                               ? QVariant()
                               : db.scalar(QStringLiteral("SELECT Morph FROM Master WHERE Id = ?"), {animalId});
    return db.exec(QStringLiteral("UPDATE tubs SET Animalid = ?, morph = ? WHERE Rackid = ? AND Tubid = ?"),
                   {orNull(animalId), morph.toString().isEmpty() ? QVariant() : morph, rackId, tubId}, error);
}

// An empty rackId sets both rackid and tubid to NULL, so a tub number is never stored without its
// rack.
bool RackPlacement::setPlace(Database& db, const QString& animalId, const QString& rackId, int tubId, QString* error)
{
    return db.exec(QStringLiteral("UPDATE Master SET rackid = ?, tubid = ? WHERE Id = ?"),
                   {orNull(rackId), rackId.isEmpty() ? QVariant() : QVariant(tubId), animalId}, error);
}

// The tub is written first, then the animal's place; && stops at the first failure and leaves the
// outcome to the caller's transaction.
bool RackPlacement::placeLocked(Database& db, const QString& rackId, int tubId, const QString& animalId, QString* error)
{
    return setTub(db, rackId, tubId, animalId, true, error) && setPlace(db, animalId, rackId, tubId, error);
}

// Messages are shown before the error; an empty error shows nothing.
void RackPlacement::showAll(const QStringList& messages, const QString& error)
{
    for (const QString& text : messages)
        m_prompter.message(text);
    if (!error.isEmpty())
        m_prompter.error(error);
}

bool RackPlacement::placeAnimal(const QString& rackId, int tubId, const QString& animalId)
{
    QStringList messages;
    QString error;
    bool placed = false;
    {
        // The Immediate transaction is opened before the tub and the animal are read, so the
        // checks and the writes below see the same rows.
        Transaction tx(m_db, Transaction::Mode::Immediate);
        if (!tx.isActive()) {
            error = tx.error();
        } else {
            bool exists = false;
            // Both reads write to the same error, so a failure in either leaves it non-empty. The
            // empty branch then skips every write, and the transaction ends without a commit.
            const QString holder = tubAnimal(rackId, tubId, &exists, &error);
            const Where where = whereIs(animalId, &error);
            if (!error.isEmpty()) {
            } else if (!exists) {
                messages << QStringLiteral("Rack or Tub not found.  Please check configuration on Rack Ops screen.");
            } else if (!holder.isEmpty()) {
                messages << removeFirstMessage();
            } else if (!where.rackId.isEmpty()) {
                messages << QStringLiteral("This Animal is already in another location.  You must remove it from the "
                                           "current location first.")
                         << locationMessage(where.rackId, where.tubId);
            } else if (placeLocked(m_db, rackId, tubId, animalId, &error)) {
                // placed stays false when the commit fails; the commit's message goes into error.
                placed = tx.commit(&error);
            }
        }
    }
    // Called after the transaction's block has closed, so nothing is shown while it is open.
    showAll(messages, error);
    return placed;
}

bool RackPlacement::removeAnimal(const QString& rackId, int tubId)
{
    QStringList messages;
    QString error;
    bool removed = false;
    {
        Transaction tx(m_db, Transaction::Mode::Immediate);
        if (!tx.isActive()) {
            error = tx.error();
        } else {
            bool exists = false;
            // The holder read here is the animal whose place is cleared below. The Master update
            // also matches rackid and tubid, so an animal whose own place points elsewhere keeps
            // that place, while the tub is emptied either way.
            const QString holder = tubAnimal(rackId, tubId, &exists, &error);
            if (!error.isEmpty()) {
            } else if (!exists) {
                messages << QStringLiteral("Rack or Tub not found.  Please check configuration on Rack Ops screen.");
            } else if (holder.isEmpty()) {
                messages << QStringLiteral("Bin ") + QString::number(tubId) +
                                QStringLiteral(" is empty; there is no animal to remove.");
            } else if (m_db.exec(QStringLiteral("UPDATE Master SET rackid = NULL, tubid = NULL WHERE Id = ? AND "
                                                "rackid = ? AND tubid = ?"),
                                 {holder, rackId, tubId}, &error) &&
                       setTub(m_db, rackId, tubId, QString(), true, &error)) {
                // Reached only when both the Master update and the tub clearing succeeded.
                removed = tx.commit(&error);
            }
        }
    }
    showAll(messages, error);
    return removed;
}

// Prepares and runs the query itself so that numRowsAffected gives the count; an animal listed in
// two tubs gives *freed == 2. freed may be null. Besides the animal, each freed tub loses its
// flag, food, quantity, cost and morph.
bool RackPlacement::freeTubsOf(Database& db, const QString& animalId, int* freed, QString* error)
{
    QSqlQuery q = db.query();
    if (!q.prepare(QStringLiteral("UPDATE tubs SET Animalid = NULL, Flagged = 0, Foodtype = NULL, Foodstate = NULL, "
                                  "Foodqty = 0, Cost = 0, morph = NULL WHERE Animalid = ?"))) {
        *error = Database::errorText(q);
        return false;
    }
    q.addBindValue(animalId);
    if (!q.exec()) {
        *error = Database::errorText(q);
        return false;
    }
    if (freed)
        *freed = q.numRowsAffected();
    return true;
}

// An empty or unknown rack ID fails with RackStore's "select a rack" message; otherwise the two
// scanning instructions are shown.
bool RackPlacement::beginBuildWithScanner(const QString& rackId)
{
    if (!RackStore(m_db, m_prompter).requireRack(rackId))
        return false;
    m_prompter.message(QStringLiteral("Start Scanning at Tub 1 {in the top row} and scan from left to right, then "
                                      "move to the next row."));
    m_prompter.message(QStringLiteral("If you need to leave a tub empty, press enter to create a blank line."));
    return true;
}

// Line k-1 of lines is matched to tub k, and the loop stops at the shorter of the list and the
// rack's C * R. For example, 30 lines for a 5 by 4 rack place at most 20 animals and ignore the
// other 10.
int RackPlacement::buildWithScanner(const QString& rackId, const QStringList& lines)
{
    QStringList messages;
    QString error;
    int placed = 0;
    {
        Transaction tx(m_db, Transaction::Mode::Immediate);
        bool ok = tx.isActive();
        if (!ok)
            error = tx.error();
        // C * R is the rack's tub count; it is read inside the transaction, and only when the
        // transaction started.
        const int tubCount =
            ok ? m_db.scalar(QStringLiteral("SELECT C * R FROM rack WHERE Rackid = ?"), {rackId}, &error).toInt() : 0;
        for (int k = 1; ok && k <= lines.size() && k <= tubCount; ++k) {
            const QString line = lines.at(k - 1);
            // The empty tub key stands for the blank line a scanner cannot send.
            if (ScanWords::isEmptyTub(line))
                continue;
            // Scanned exactly as it came: the scanner's own case is kept.
            const std::optional<QString> animal =
                Codes::lookupAnimalId(m_db, line, QStringLiteral("X"), Codes::UnknownCaseMode::AsScanned, &error);
            // A lookup failure ends the whole build: ok turns false, the commit is skipped and
            // placed is reset to 0.
            if (!error.isEmpty()) {
                ok = false;
                break;
            }
            // A truly empty line finds no animal and is skipped without a word; any other unknown
            // code is reported.
            if (!animal) {
                if (!line.isEmpty())
                    messages << QStringLiteral("Code ") + line + QStringLiteral(" not located in system.");
                continue;
            }
            bool exists = false;
            // A tub that already holds an animal is never overwritten, and a tub number without a
            // tubs row is passed over without a message.
            const QString holder = tubAnimal(rackId, k, &exists, &error);
            if (!holder.isEmpty()) {
                messages << removeFirstMessage();
                continue;
            }
            if (!exists)
                continue;
            // An animal housed elsewhere first loses its old tub, so it does not stand in two
            // tubs; its Master place is then overwritten by setPlace.
            const Where old = whereIs(*animal, &error);
            if (!old.rackId.isEmpty())
                ok = setTub(m_db, old.rackId, old.tubId, QString(), false, &error);
            ok = ok && setTub(m_db, rackId, k, *animal, true, &error) && setPlace(m_db, *animal, rackId, k, &error);
            if (ok)
                ++placed;
        }
        // Any failure, the commit included, sets placed to 0, because none of the build is kept.
        ok = ok && tx.commit(&error);
        if (!ok)
            placed = 0;
    }
    // A database error replaces the per-line messages, which would describe work that was not
    // stored.
    if (!error.isEmpty())
        messages.clear();
    showAll(messages, error);
    return placed;
}

// For a rack with 3 columns and 2 rows, C * R is 6 and the list runs "1" to "6".
QStringList RackPlacement::binNumbers(const QString& rackId) const
{
    QStringList numbers;
    const int count = m_db.scalar(QStringLiteral("SELECT C * R FROM rack WHERE Rackid = ?"), {rackId}).toInt();
    for (int n = 1; n <= count; ++n)
        numbers << QString::number(n);
    return numbers;
}

// binText must parse as an integer after trimming: " 7 " gives tub 7. "7a", an empty animal ID or
// an empty rack ID returns false without a message.
bool RackPlacement::placeFromList(const QString& animalId, const QString& rackId, const QString& binText)
{
    bool numeric = false;
    const int tubId = binText.trimmed().toInt(&numeric);
    if (animalId.isEmpty() || rackId.isEmpty() || !numeric)
        return false;
    const QString notFound = QStringLiteral("Rack or Tub not found.  Please check configuration on Rack Ops screen.");

    // The question comes before the transaction; inside it the tub is read again and must hold the same animal.
    bool exists = false;
    QString error;
    const QString other = tubAnimal(rackId, tubId, &exists, &error);
    // A missing tub is reported here only when the read itself raised no error.
    if (!exists && error.isEmpty()) {
        m_prompter.message(notFound);
        return false;
    }
    if (other == animalId) {
        m_prompter.message(QStringLiteral("This animal is already in Rack ") + rackId + QStringLiteral(" Bin ") +
                           QString::number(tubId) + QLatin1Char('.'));
        return false;
    }
    // The keeper is asked before the transaction opens, so no transaction is open while the answer
    // is awaited. Any answer but Yes leaves everything unchanged.
    if (!other.isEmpty() &&
        m_prompter.ask(Prompter::Kind::Confirmation, Prompter::Buttons::YesNo,
                       QStringLiteral("Rack ") + rackId + QStringLiteral(" Bin ") + QString::number(tubId) +
                           QStringLiteral(" holds the animal ") + other +
                           QStringLiteral(".  Take it out of the bin and put this animal in its place?")) !=
            Prompter::Answer::Yes)
        return false;

    QStringList messages;
    bool placed = false;
    {
        Transaction tx(m_db, Transaction::Mode::Immediate);
        bool ok = tx.isActive();
        if (!ok)
            error = tx.error();
        const QString holder = ok ? tubAnimal(rackId, tubId, &exists, &error) : QString();
        // The re-read inside the transaction must find the same occupant the question was about.
        // When the tub is gone or holds someone else, nothing is written and the keeper is asked
        // to try again.
        if (ok && (!exists || holder != other)) {
            ok = false;
            messages << QStringLiteral("Bin ") + QString::number(tubId) + QStringLiteral(" of Rack ") + rackId +
                            QStringLiteral(" was changed meanwhile.  Nothing was moved; please try again.");
        }
        // The displaced animal's place is cleared only where it still points at this tub; its tub
        // row is overwritten by the setTub below rather than cleared here.
        if (ok && !other.isEmpty())
            ok = m_db.exec(QStringLiteral("UPDATE Master SET rackid = NULL, tubid = NULL WHERE Id = ? AND rackid = ? "
                                          "AND tubid = ?"),
                           {other, rackId, tubId}, &error);
        // Every tub the animal occupies is emptied, not only the first one whereIs found, and the
        // move is announced with the old location.
        const Where old = ok ? whereIs(animalId, &error) : Where{};
        if (ok && !old.rackId.isEmpty()) {
            messages << QStringLiteral("Location changed from Rack ") + old.rackId + QStringLiteral(" Bin ") +
                            QString::number(old.tubId) + QLatin1Char('.');
            ok = m_db.exec(QStringLiteral("UPDATE tubs SET Animalid = NULL WHERE Animalid = ?"), {animalId}, &error);
        }
        // withMorph is false here, so the tub keeps the morph it had.
        ok = ok && setTub(m_db, rackId, tubId, animalId, false, &error) &&
             setPlace(m_db, animalId, rackId, tubId, &error);
        placed = ok && tx.commit(&error);
    }
    // A failure with a database message drops the other messages; the "changed meanwhile" refusal
    // sets no error, so its message is kept.
    if (!placed && !error.isEmpty())
        messages.clear();
    showAll(messages, error);
    return placed;
}
