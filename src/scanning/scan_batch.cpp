/*
 * Keeps a station's batch in the scan table. parse() and parseCodes() both check the station
 * first. Each then replaces the station's rows in one immediate transaction through replaceRows(),
 * which deletes the station's rows and inserts the new ones. parse() goes through storeParsed():
 * inside that same transaction it takes a rack snapshot, runs ScanParser on the lines, and sets
 * the rack date columns. rows() reads the batch back, and rackSnapshot() maps rack codes to rack
 * ids, each tub's animal, and that animal's first code. parse() and parseCodes() report failures
 * through the prompter; the other methods return them in error.
 */
#include "scan_batch.h"

#include "progress.h"
#include "prompter.h"
#include "scan_station.h"
#include "schema.h"
#include "workspace.h"

namespace {

// Empty text becomes a null QVariant, so empty text columns are stored as NULL rather than as "".
QVariant text(const QString& value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// The only rack columns a parsed rack date may set. The column name is spliced into the UPDATE, so
// anything else is skipped.
const QStringList& rackDateFields()
{
    static const QStringList fields{QStringLiteral("lastwater"), QStringLiteral("lastsub"), QStringLiteral("lastspot")};
    return fields;
}

} // namespace

ScanBatch::ScanBatch(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

bool ScanBatch::checkStation(const QString& station)
{
    // A station not in ScanStation::names() gets the information prompt, and nothing in the
    // database is touched.
    if (ScanStation::names().contains(station))
        return true;
    m_prompter.information(ScanStation::mustSelectMessage());
    return false;
}

std::optional<ScanParseResult> ScanBatch::parse(const QString& station, const QStringList& lines, Progress* progress,
                                                const ScanParser::LineWatcher& watcher)
{
    if (!checkStation(station))
        return std::nullopt;
    // Without a caller's gauge, a NullProgress takes the calls, so the code below never tests for
    // null.
    NullProgress noGauge;
    Progress& gauge = progress ? *progress : noGauge;
    gauge.start(0, static_cast<int>(lines.size()), QStringLiteral("Parsing Scanned Data..."));

    ScanParseResult result;
    QString error;
    // Each line the parser takes moves the gauge to that line's index before the caller's watcher,
    // if any, is called.
    storeParsed(station, lines, &result, &error, [&](qsizetype index, const QString& line) {
        gauge.setValue(static_cast<int>(index));
        if (watcher)
            watcher(index, line);
    });
    // The gauge is set to the full count even after a failure, so it always ends complete.
    gauge.setValue(static_cast<int>(lines.size()));
    // Failure is judged by the error text, which storeParsed sets on every path that returns
    // false.
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return std::nullopt;
    }
    return result;
}

bool ScanBatch::storeParsed(const QString& station, const QStringList& lines, ScanParseResult* result, QString* error,
                            const ScanParser::LineWatcher& watcher)
{
    Database& db = m_ws.db();
    // The transaction rolls back when it leaves scope uncommitted, so every early return below
    // leaves the scan and rack tables unchanged.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        *error = tx.error();
        return false;
    }
    // The racks are read inside the transaction, so the rows and the dates stored agree with what is there.
    const std::optional<ScanRackSnapshot> racks = rackSnapshot(ScanParser::rackCodes(lines, m_ws.scan), error);
    if (!racks)
        return false;
    *result = ScanParser::parse(lines, m_ws.scan, station, m_ws.clock().today(), *racks, watcher);
    if (!replaceRows(station, result->rows, error))
        return false;
    for (const ScanRackDate& date : result->rackDates) {
        if (!rackDateFields().contains(date.field)) // the column name is ours, never scanned text
            continue;
        if (!db.exec(QStringLiteral("UPDATE rack SET %1 = ? WHERE Rackid = ?").arg(date.field),
                     {date.date, date.rackId}, error))
            return false;
    }
    return tx.commit(error);
}

std::optional<QList<ScanRow>> ScanBatch::parseCodes(const QString& station, const QStringList& lines)
{
    if (!checkStation(station))
        return std::nullopt;
    QList<ScanRow> rows;
    for (const QString& line : ScanParser::casedLines(lines, m_ws.scan)) {
        if (line.isEmpty())
            continue;
        ScanRow row;
        // Num counts only stored rows, so skipped empty lines leave no gaps: lines "A", "", "B"
        // give Num 1 and 2.
        row.num = static_cast<int>(rows.size()) + 1;
        row.station = station;
        // Lines longer than nine characters are cut to nine; shorter lines are kept whole.
        row.codeid = line.left(9);
        row.qty = 1;
        rows << row;
    }
    QString error;
    {
        Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
        if (!tx.isActive())
            error = tx.error();
        else if (replaceRows(station, rows, &error))
            tx.commit(&error);
    }
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return std::nullopt;
    }
    return rows;
}

bool ScanBatch::replaceRows(const QString& station, const QList<ScanRow>& rows, QString* error)
{
    Database& db = m_ws.db();
    // The station's rows are deleted before any insert, so the batch is replaced rather than
    // merged. This relies on the caller's transaction to undo the delete if an insert fails.
    if (!db.exec(QStringLiteral("DELETE FROM scan WHERE Station = ?"), {station}, error))
        return false;
    QSqlQuery insert = db.query();
    if (!insert.prepare(QStringLiteral("INSERT INTO scan (Num, Station, Codeid, Act, Fstate, Refu, Qty, Male, Mmorph, "
                                       "Sent, Forc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
        *error = Database::errorText(insert);
        return false;
    }
    for (const ScanRow& row : rows) {
        // Every row is width-checked before its insert. The first row that is too wide ends the
        // loop with that message, and the rows already inserted remain until the caller rolls
        // back.
        const QString tooWide = Schema::widthError(QStringLiteral("scan"), {{QStringLiteral("Station"), row.station},
                                                                            {QStringLiteral("Codeid"), row.codeid},
                                                                            {QStringLiteral("Act"), row.act},
                                                                            {QStringLiteral("Fstate"), row.fstate},
                                                                            {QStringLiteral("Refu"), row.refu},
                                                                            {QStringLiteral("Male"), row.male},
                                                                            {QStringLiteral("Mmorph"), row.mmorph},
                                                                            {QStringLiteral("Sent"), row.sent},
                                                                            {QStringLiteral("Forc"), row.forc}});
        if (!tooWide.isEmpty()) {
            *error = tooWide;
            return false;
        }
        // The values follow the column order of the INSERT. Num and Qty are bound as numbers; the
        // text columns are bound as NULL when empty.
        const QVariantList values{row.num,          row.station,    text(row.codeid), text(row.act),
                                  text(row.fstate), text(row.refu), row.qty,          text(row.male),
                                  text(row.mmorph), text(row.sent), text(row.forc)};
        // One prepared statement is reused for every row, with all eleven positions bound again
        // each time.
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        if (!insert.exec()) {
            *error = Database::errorText(insert);
            return false;
        }
    }
    return true;
}

std::optional<QList<ScanRow>> ScanBatch::rows(const QString& station, QString* error)
{
    // A NULL column reads back as an empty string through toString(), so a stored batch comes back
    // with "" where replaceRows wrote NULL.
    QSqlQuery q = m_ws.db().query();
    if (!m_ws.db().select(
            q,
            QStringLiteral("SELECT Num, Station, Codeid, Act, Fstate, Refu, Qty, Male, Mmorph, Sent, Forc "
                           "FROM scan WHERE Station = ? ORDER BY Num"),
            {station}, error))
        return std::nullopt;
    QList<ScanRow> rows;
    while (q.next()) {
        ScanRow row;
        row.num = q.value(0).toInt();
        row.station = q.value(1).toString();
        row.codeid = q.value(2).toString();
        row.act = q.value(3).toString();
        row.fstate = q.value(4).toString();
        row.refu = q.value(5).toString();
        row.qty = q.value(6).toInt();
        row.male = q.value(7).toString();
        row.mmorph = q.value(8).toString();
        row.sent = q.value(9).toString();
        row.forc = q.value(10).toString();
        rows << row;
    }
    return rows;
}

std::optional<ScanRackSnapshot> ScanBatch::rackSnapshot(const QStringList& rackCodes, QString* error)
{
    Database& db = m_ws.db();
    const QString order = Database::tableOrder();
    QSqlQuery rack = db.query();
    QSqlQuery tubs = db.query();
    QSqlQuery code = db.query();
    // The three look-ups are prepared once and reused for every rack code; each is ordered by the
    // table order column, so the first row is the one in table order.
    if (!rack.prepare(QStringLiteral("SELECT Rackid FROM rack WHERE code = ? ORDER BY %1").arg(order)) ||
        !tubs.prepare(QStringLiteral("SELECT Animalid FROM tubs WHERE Rackid = ? ORDER BY %1").arg(order)) ||
        !code.prepare(QStringLiteral("SELECT Code FROM mastercodes WHERE Id = ? ORDER BY %1").arg(order))) {
        if (error)
            *error = Database::errorText(rack.lastError().isValid() ? rack : tubs.lastError().isValid() ? tubs : code);
        return std::nullopt;
    }
    // run() binds the single value and executes, writing the reason to error only when the caller
    // gave somewhere to put it.
    auto run = [&](QSqlQuery& q, const QString& value) {
        q.bindValue(0, value);
        if (q.exec())
            return true;
        if (error)
            *error = Database::errorText(q);
        return false;
    };

    ScanRackSnapshot snapshot;
    for (const QString& rackCode : rackCodes) {
        if (!run(rack, rackCode))
            return std::nullopt;
        // A rack code with no rack gets no entry in the snapshot, and the loop moves on to the
        // next code.
        if (!rack.next())
            continue;
        ScanRack entry;
        entry.rackId = rack.value(0).toString();
        // Only the first rack of a code is used; finish() releases the statement before the tubs
        // query runs.
        rack.finish();
        if (!run(tubs, entry.rackId))
            return std::nullopt;
        while (tubs.next())
            entry.tubs << ScanTub{tubs.value(0).toString(), std::nullopt};
        tubs.finish();
        for (ScanTub& tub : entry.tubs) {
            // A tub that holds no animal keeps no code and needs no query.
            if (tub.animalId.isEmpty())
                continue;
            if (!run(code, tub.animalId))
                return std::nullopt;
            // The animal's first code in table order is used. With no code, or an empty code,
            // tub.code stays nullopt.
            if (code.next() && !code.value(0).toString().isEmpty())
                tub.code = code.value(0).toString();
            code.finish();
        }
        // The entry is keyed by the rack code as passed in. A code that appears twice is read
        // again and its entry overwritten.
        snapshot.insert(rackCode, entry);
    }
    return snapshot;
}
