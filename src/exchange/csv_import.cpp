/*
 * Imports records from a comma-separated or name-value file into one schema table. importFields
 * and scan read a file ahead of a run for the wizard, giving the first record's fields or the
 * names and a record count. run turns the mappings into targets, reads and splits the whole file,
 * then in one immediate transaction converts each record in range through CsvValues and inserts
 * it: Activity rows through ActivityStore, the others through one prepared INSERT. A bad record, a
 * cancel from the status callback or a failed commit means nothing is committed, and stored is
 * reset to 0.
 */
#include "csv_import.h"

#include "activity_store.h"
#include "csv_name_value.h"
#include "csv_reader.h"
#include "csv_values.h"
#include "database.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

#include <QFile>
#include <QFileInfo>

namespace {

/** The file's text, or nullopt with the message. */
std::optional<QString> readText(const QString& path, QString* error)
{
    QFile file(path);
    // A missing path, a folder or a file that cannot be opened all give the same "not found" text;
    // a decoding failure is prefixed with the path.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Import file not found: ") + path;
        return std::nullopt;
    }
    QString reason;
    std::optional<QString> text = CsvReader::decode(file.readAll(), &reason);
    if (!text)
        *error = path + QStringLiteral(": ") + reason;
    return text;
}

/** One record of the file as the import takes it: its number and, per mapped field, the text found. */
struct Record
{
    // Stays 0 for name-value records, whose messages name only the record number.
    qint64 line = 0;
    QStringList fields;                        // comma-separated
    QList<CsvNameValue::Line> lines;           // name-value
};

/** A mapped field: where in the table it goes and where in the file it comes from. */
struct Target
{
    const Schema::Field* field;
    int column;      // comma-separated: 1 for the first
    QString name;    // name-value
};

/** Whether a skipped record's status is shown: every one in a short file, every tenth in a long one. */
bool showSkip(qint64 number, qint64 count)
{
    // Example: in a file of 5000 records only skips 10, 20, 30 and so on report status.
    return count <= 1000 || number % 10 == 0;
}

int percent(qint64 number, qint64 count)
{
    // Example: record 30 of 120 gives 25; an empty count gives 100, and qMin keeps the result at
    // 100 or below.
    return count > 0 ? int(qMin<qint64>(100, number * 100 / count)) : 100;
}

} // namespace

CsvImport::CsvImport(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

QStringList CsvImport::importFields(CsvFormat::Kind kind, const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // A name-value file is decoded whole, since the names come from the parsed records.
    if (kind == CsvFormat::Kind::NetImport) {
        QString error;
        const std::optional<QString> text = CsvReader::decode(file.readAll(), &error);
        return text ? CsvNameValue::parse(*text).names() : QStringList();
    }
    // The first record is enough: read the head of the file (a record broken at its end is cut there).
    QString text = QString::fromUtf8(file.read(64 * 1024));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    CsvReader reader(text);
    QStringList fields;
    // The first non-blank record is returned; a file with none gives an empty list.
    while (reader.next(&fields)) {
        if (!reader.blank())
            return fields;
    }
    return {};
}

std::optional<CsvFileScan> CsvImport::scan(const CsvImportRequest& request, QString* error)
{
    const std::optional<QString> text = readText(request.path, error);
    if (!text)
        return std::nullopt;
    CsvFileScan result;
    if (request.kind == CsvFormat::Kind::NetImport) {
        const CsvNameValue file = CsvNameValue::parse(*text);
        result.records = file.records().size();
        result.size = file.lineCount();
        return result;
    }
    // The size is in bytes here, while a name-value scan reports a line count instead.
    result.size = QFileInfo(request.path).size();
    CsvReader reader(*text);
    QStringList fields;
    while (reader.next(&fields)) {
        if (!reader.blank())
            ++result.records;
    }
    // The header record is not a data record; the test keeps the count from going below 0.
    if (request.header && result.records > 0)
        --result.records;
    return result;
}

CsvImport::Result CsvImport::run(const CsvImportRequest& request, const StatusFn& status)
{
    Result result;
    auto fail = [&](const QString& message) {
        result.outcome = Outcome::Failed;
        result.message = message;
        m_prompter.error(message);
        return result;
    };

    const Schema::Table* table = Schema::table(request.table);
    if (!table)
        return fail(CsvValues::notOurTable(request.table));
    const bool nameValue = request.kind == CsvFormat::Kind::NetImport;

    // The fields mapped to the file: those of the table the database has, each once.
    const QStringList columns = m_ws.db().columns(table->name);
    QList<Target> targets;
    for (const CsvMapping& m : request.mappings) {
        const Schema::Field* f = table->field(m.fieldName);
        if (!f || !columns.contains(f->name, Qt::CaseInsensitive))
            continue;
        // A name-value import needs an import name and a comma-separated one a column above 0;
        // others are left out.
        if (nameValue ? m.importName.isEmpty() : m.importColumn <= 0)
            continue;
        // When two mappings name the same field, the first one is kept.
        bool twice = false;
        for (const Target& t : std::as_const(targets))
            twice = twice || t.field == f;
        if (!twice)
            targets << Target{f, m.importColumn, m.importName};
    }
    // This fails before the file is read, so an unreadable file is not reported when nothing is
    // mapped.
    if (targets.isEmpty())
        return fail(QStringLiteral("No field of %1 is mapped to the import file; nothing was imported.")
                        .arg(table->name));

    QString error;
    const std::optional<QString> text = readText(request.path, &error);
    if (!text)
        return fail(error);

    QList<Record> records;
    if (nameValue) {
        const CsvNameValue file = CsvNameValue::parse(*text);
        for (const QList<CsvNameValue::Line>& lines : file.records())
            records << Record{0, {}, lines};
    } else {
        CsvReader reader(*text);
        QStringList fields;
        bool first = true;
        while (reader.next(&fields)) {
            // An unclosed quote stops the import before any record is stored, and the message
            // gives the reader's line.
            if (reader.unclosedQuote())
                return fail(QStringLiteral("Line %1 of the import file opens a quoted field that is never closed; "
                                           "nothing was imported.")
                                .arg(reader.line()));
            if (reader.blank())
                continue;
            // The header is the first non-blank record; blank lines before it do not count as the
            // header.
            if (first && request.header) {
                first = false;
                continue;
            }
            first = false;
            records << Record{reader.line(), fields, {}};
        }
    }
    const qint64 count = records.size();

    QStringList names;
    QStringList marks;
    for (const Target& t : std::as_const(targets)) {
        names << QStringLiteral("\"%1\"").arg(t.field->name);
        marks << QStringLiteral("?");
    }
    // Example: targets Name and Date give INSERT INTO "T" ("Name", "Date") VALUES (?, ?); bind
    // index k follows target k.
    const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(table->name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

    // Activity rows are stored as every other writer stores them: stamped, with month and year from their date.
    const bool activity = table->name == QLatin1String("Activity");
    bool cancelled = false;
    QString problem;
    {
        // The whole run is one write transaction, so a problem on any record leaves the table as
        // it was before.
        Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
        if (!tx.isActive())
            return fail(QStringLiteral("The import could not start: %1").arg(tx.error()));
        ActivityStore activities(m_ws);
        activities.keepStatements();
        QSqlQuery insert = m_ws.db().query();
        // Activity rows go through ActivityStore, so the plain INSERT is prepared only for other
        // tables.
        if (!activity && !insert.prepare(sql))
            problem = Database::errorText(insert);
        for (qint64 i = 0; i < count && problem.isEmpty(); ++i) {
            const qint64 number = i + 1;
            const Record& record = records.at(i);
            // Records outside the range still take a number, so the range counts records of the
            // file, header excluded.
            if (!request.range.takes(number)) {
                if (showSkip(number, count) &&
                    !status(QStringLiteral("Skipping Record: %1..").arg(number), percent(number, count))) {
                    cancelled = true;
                    break;
                }
                continue;
            }
            if (!status(QStringLiteral("Importing Record: %1..").arg(number), percent(number, count))) {
                cancelled = true;
                break;
            }
            // Messages name the record and, for comma-separated files, the line it started on.
            const QString where = nameValue ? QStringLiteral("Record %1").arg(number)
                                            : QStringLiteral("Record %1 (line %2)").arg(number).arg(record.line);
            QList<std::pair<QString, QString>> texts;
            for (const Target& t : std::as_const(targets)) {
                QString value;
                if (nameValue) {
                    // The last line of the block with the name fills the field.
                    for (const CsvNameValue::Line& line : record.lines) {
                        if (line.first == t.name)
                            value = line.second;
                    }
                } else if (t.column > record.fields.size()) {
                    problem = QStringLiteral("%1 has %2 fields, but %3 is mapped to field %4.")
                                  .arg(where)
                                  .arg(record.fields.size())
                                  .arg(t.field->name)
                                  .arg(t.column);
                    break;
                } else {
                    value = record.fields.at(t.column - 1);
                    // A text the export wrote behind an apostrophe (a spreadsheet would run it) is read back as it was.
                    if (t.field->type == Schema::FieldType::Text || t.field->type == Schema::FieldType::Memo)
                        value = CsvValues::unguarded(value);
                }
                texts << std::pair{t.field->name, value};
            }
            if (!problem.isEmpty())
                break;
            // Widths are checked on the texts of all fields before any of them is converted.
            const QString tooWide = Schema::widthError(table->name, texts);
            if (!tooWide.isEmpty()) {
                problem = QStringLiteral("%1: %2").arg(where, tooWide);
                break;
            }
            QVariantMap stored;
            for (qsizetype k = 0; k < texts.size(); ++k) {
                QString reason;
                // Dates are read with the workspace's date order; any conversion reason fails the
                // import at this record.
                const QVariant value = CsvValues::toStored(*targets.at(k).field, texts.at(k).second,
                                                           m_ws.usDateFormat, &reason);
                if (!reason.isEmpty()) {
                    problem = QStringLiteral("%1: %2").arg(where, reason);
                    break;
                }
                if (activity)
                    stored.insert(targets.at(k).field->name, value);
                else
                    insert.bindValue(int(k), value);
            }
            if (!problem.isEmpty())
                break;
            if (activity) {
                ActivityRow row = ActivityStore::fromStored(stored);
                QString why;
                if (!activities.insert(row, &why)) {
                    problem = QStringLiteral("%1: %2").arg(where, why);
                    break;
                }
            } else if (!insert.exec()) {
                problem = QStringLiteral("%1: %2").arg(where, Database::errorText(insert));
                break;
            }
            ++result.stored;
        }
        // A commit happens only on a clean, uncancelled run; its error text is wrapped in the
        // failure message.
        if (problem.isEmpty() && !cancelled && !tx.commit(&problem))
            problem = QStringLiteral("The import could not be stored: %1").arg(problem);
    }
    if (!problem.isEmpty()) {
        // Records inserted before the problem are not counted, since nothing was committed.
        result.stored = 0;
        return fail(problem + QStringLiteral(" Nothing was imported."));
    }
    if (cancelled) {
        result.stored = 0;
        result.outcome = Outcome::Cancelled;
        result.message = QStringLiteral("The import was cancelled; nothing was imported.");
        m_prompter.information(result.message);
        return result;
    }
    // With the table written to nowhere, an empty file and a range that takes no record give
    // different messages.
    if (result.stored == 0) {
        result.outcome = Outcome::Nothing;
        result.message = count == 0 ? QStringLiteral("Nothing was imported: the file holds no records.")
                                    : QStringLiteral("Nothing was imported: no record lies within the range.");
        m_prompter.information(result.message);
        status(result.message, 100);
        return result;
    }
    result.outcome = Outcome::Imported;
    result.message = QStringLiteral("Finished Importing..");
    status(result.message, 100);
    return result;
}
