/*
 * Exports one schema table to a comma-separated file through a QSaveFile. run checks the table and
 * the request, keeps only the requested fields the database table really has, reads the rows in
 * table order, turns each cell into text through CsvValues and appends lines to a buffer that is
 * flushed to the file in chunks of about 1 MB. The status callback is asked for each record, and a
 * false answer cancels. A cancel or any read or write problem discards the file being written, so
 * only a complete run reaches the target path.
 */
#include "csv_export.h"

#include "csv_values.h"
#include "csv_writer.h"
#include "database.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

CsvExport::CsvExport(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

// The folder is the absolute folder of the path; a path of only spaces is refused even when that
// folder exists, and the message shows the folder with native separators.
QString CsvExport::check(const CsvExportRequest& request)
{
    const QString folder = QFileInfo(request.path).absolutePath();
    if (request.path.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return QStringLiteral("Export directory invalid: ") + QDir::toNativeSeparators(folder);
    if (request.fields.isEmpty())
        return QStringLiteral("No export fields have been defined.");
    return {};
}

qint64 CsvExport::recordCount(const QString& table) const
{
    const Schema::Table* t = Schema::table(table);
    // An unknown table name counts 0 instead of failing; otherwise the schema's own spelling of
    // the name is what rowCount receives.
    return t ? m_ws.db().rowCount(t->name) : 0;
}

CsvExport::Result CsvExport::run(const CsvExportRequest& request, const StatusFn& status)
{
    Result result;
    // Every failure is both shown through the prompter and returned as a Failed result carrying
    // the same text.
    auto fail = [&](const QString& message) {
        result.outcome = Outcome::Failed;
        result.message = message;
        m_prompter.error(message);
        return result;
    };
    const Schema::Table* table = Schema::table(request.table);
    if (!table)
        return fail(CsvValues::notOurTable(request.table));
    const QString refused = check(request);
    if (!refused.isEmpty())
        return fail(refused);

    // Fields the table does not have are left out of the data lines; the header still names them.
    const QStringList columns = m_ws.db().columns(table->name);
    // selected and guarded stay parallel, index k describing the same column: fields [A, Missing,
    // B] with A text and B numeric give selected ["\"A\"", "\"B\""] and guarded [true, false].
    QStringList selected;
    QList<bool> guarded; // text fields: a cell a spreadsheet would run is written behind an apostrophe
    for (const QString& name : request.fields) {
        const Schema::Field* f = table->field(name);
        if (f && columns.contains(f->name, Qt::CaseInsensitive)) {
            selected << QStringLiteral("\"%1\"").arg(f->name);
            guarded << (f->type == Schema::FieldType::Text || f->type == Schema::FieldType::Memo);
        }
    }

    QSaveFile file(request.path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 could not be written: %2").arg(request.path, file.errorString()));

    QByteArray buffer;
    // The reserve matches the flush threshold below, so the buffer is not expected to grow between
    // flushes.
    buffer.reserve(1 << 20);
    if (request.header)
        CsvWriter::appendLine(buffer, request.fields, request.quotes);

    const qint64 count = recordCount(table->name);
    bool cancelled = false;
    QString problem;
    // With no usable field no query runs; the file holds at most the header, and written stays 0.
    if (!selected.isEmpty()) {
        SteppedQuery rows(m_ws.db(), QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                                         .arg(selected.join(QStringLiteral(", ")), table->name, Database::tableOrder()));
        // A failure to prepare or run the query lands in problem, and the loop below then never
        // steps.
        if (!rows.isValid() || !rows.run({}))
            problem = rows.error();
        QList<QByteArray> scratch(selected.size());
        QList<QByteArrayView> values(selected.size());
        qint64 number = 0;
        while (problem.isEmpty() && rows.next()) {
            ++number;
            // Example: count 250 and record 50 give 20; count 0 gives 100; qMin caps at 100 if
            // more rows arrive than were counted.
            const int percent = count > 0 ? int(qMin<qint64>(100, number * 100 / count)) : 100;
            if (!request.range.takes(number)) {
                // Skipped records are still numbered; above 1000 records only every tenth skip is
                // reported, yet a cancel is honoured on those reports.
                if ((count <= 1000 || number % 10 == 0) &&
                    !status(QStringLiteral("Skipping Record: %1..").arg(number), percent)) {
                    cancelled = true;
                    break;
                }
                continue;
            }
            if (!status(QStringLiteral("Exporting Record: %1..").arg(number), percent)) {
                cancelled = true;
                break;
            }
            for (int k = 0; k < selected.size(); ++k)
                values[k] = CsvValues::toText(rows, k, scratch[k], guarded.at(k));
            CsvWriter::appendLine(buffer, values, request.quotes);
            ++result.written;
            // The buffer is flushed once it comes within 4096 bytes of 1 MB; a short write is kept
            // in problem and stops the loop at its next test.
            if (buffer.size() > (1 << 20) - 4096) {
                if (file.write(buffer) != buffer.size())
                    problem = file.errorString();
                buffer.clear();
            }
        }
        // next() can also end early on a stepping error, which only rows.error() reveals.
        if (problem.isEmpty() && !rows.error().isEmpty())
            problem = rows.error();
        rows.finish();
    }
    // The rest of the buffer is written only on a clean, uncancelled run.
    if (problem.isEmpty() && !cancelled && file.write(buffer) != buffer.size())
        problem = file.errorString();
    if (!problem.isEmpty() || cancelled) {
        // The file being written is dropped; whatever was at the path before is left untouched.
        file.cancelWriting();
        if (cancelled) {
            result.outcome = Outcome::Cancelled;
            result.written = 0;
            result.message = QStringLiteral("The export was cancelled; no file was written.");
            m_prompter.information(result.message);
            return result;
        }
        return fail(QStringLiteral("The export failed: %1. No file was written.").arg(problem));
    }
    // The size is taken before commit, from the data written so far.
    result.bytes = file.size();
    if (!file.commit())
        return fail(QStringLiteral("%1 could not be written: %2").arg(request.path, file.errorString()));
    if (result.written == 0) {
        result.outcome = Outcome::Nothing;
        // Zero lines written with an empty table reads as "holds none"; otherwise the range is
        // named as the cause.
        result.message = count == 0 ? QStringLiteral("No records were exported: the table holds none.")
                                    : QStringLiteral("No records were exported: no record lies within the range.");
        m_prompter.information(result.message);
        status(result.message, 100);
        return result;
    }
    result.outcome = Outcome::Exported;
    result.message = QStringLiteral("Finished Exporting..");
    status(result.message, 100);
    return result;
}
