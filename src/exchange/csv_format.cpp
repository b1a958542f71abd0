/*
 * Reads and writes the import and export wizard's saved formats as line files in the program
 * folder, and lists them as the wizard's actions. CsvFormat turns its choices into lines (name,
 * file path, a line of tick-box markers, then mappings or export fields) and reads them back;
 * CsvFormats builds each file path from the folder, a checked name and the kind's extension, and
 * drives saving and deleting through the Prompter's questions. CsvRange decides which record
 * numbers an import or export takes.
 */
#include "csv_format.h"

#include "line_file.h"
#include "paths.h"
#include "prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The third line of a format file holds these markers: header on and quotes off give "[HDR][]";
// fromLines finds them with contains, so their position in the line does not matter.
const QString kHeader = QStringLiteral("[HDR]");
const QString kQuotes = QStringLiteral("[QUO]");
const QString kNone = QStringLiteral("[]");
} // namespace

qint64 CsvRange::bound(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Example: " 12 " gives 12; "abc" or an empty text gives 0.
    return ok ? n : 0;
}

bool CsvRange::takes(qint64 number) const
{
    // Example: from "3" to "5" takes 3, 4 and 5; an empty from counts as 0; a to below from takes
    // nothing.
    return all || (number >= bound(from) && number <= bound(to));
}

QString CsvFormat::extension(Kind kind)
{
    switch (kind) {
    case Kind::Import:
        return QStringLiteral(".imp");
    case Kind::NetImport:
        return QStringLiteral(".int");
    case Kind::Export:
        return QStringLiteral(".exp");
    }
    // Each of the three kinds returns above; the macro marks the path past the switch as never
    // taken.
    Q_UNREACHABLE();
}

QStringList CsvFormat::lines() const
{
    QStringList out{name, filePath};
    if (kind == Kind::Export) {
        // An export keeps both tick boxes on one line, header marker first.
        out << (header ? kHeader : kNone) + (quotes ? kQuotes : kNone);
        out << exportFields;
        return out;
    }
    // Only a plain import records the header box; an Internet import always writes "[]".
    out << (kind == Kind::Import && header ? kHeader : kNone);
    for (const CsvMapping& m : mappings) {
        // A row with neither a column nor a name is unmapped and not saved; a mapped one looks
        // like "3|Weight|2|".
        if (m.importColumn <= 0 && m.importName.isEmpty())
            continue;
        out << QStringLiteral("%1|%2|%3|%4").arg(QString::number(m.fieldNumber), m.fieldName,
                                                 QString::number(m.importColumn), m.importName);
    }
    return out;
}

std::optional<CsvFormat> CsvFormat::fromLines(Kind kind, const QStringList& lines)
{
    // Name, file path and the tick-box line must all be present; load turns nullopt into its
    // "invalid" message.
    if (lines.size() <= 2)
        return std::nullopt;
    CsvFormat f;
    f.kind = kind;
    f.name = lines.at(0);
    f.filePath = lines.at(1);
    f.header = lines.at(2).contains(kHeader);
    f.quotes = lines.at(2).contains(kQuotes);
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (kind == Kind::Export) {
            // For exports every non-empty line after the third is a field name, in order.
            if (!line.isEmpty())
                f.exportFields << line;
            continue;
        }
        const QStringList parts = line.split(QLatin1Char('|'));
        // A line without any "|" is skipped; missing third and fourth parts become 0 and empty
        // through value(), and a non-numeric number also reads as 0.
        if (parts.size() < 2)
            continue;
        CsvMapping m;
        m.fieldNumber = parts.at(0).trimmed().toInt();
        m.fieldName = parts.at(1);
        m.importColumn = parts.value(2).trimmed().toInt();
        m.importName = parts.value(3);
        f.mappings << m;
    }
    return f;
}

CsvFormats::CsvFormats(QString programFolder) : m_folder(Paths::asFolder(programFolder)) {}

QList<CsvFormats::Action> CsvFormats::actions() const
{
    using K = CsvFormat::Kind;
    QList<Action> list{{K::Import, QString(), QStringLiteral("Perform New ASCII import")},
                       {K::NetImport, QString(), QStringLiteral("Perform New Internet import")},
                       {K::Export, QString(), QStringLiteral("Perform New ASCII export")}};
    const QDir dir(m_folder);
    const struct
    {
        K kind;
        const char* prefix;
    } kinds[] = {{K::Import, "IMPORT: "}, {K::NetImport, "I-IMPORT: "}, {K::Export, "EXPORT: "}};
    for (const auto& k : kinds) {
        // The kinds are listed in the order of this table, each kind's files sorted by name.
        const QStringList files = dir.entryList({QStringLiteral("*") + CsvFormat::extension(k.kind)},
                                                QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& file : files) {
            // A format's name is its file name up to the first ".".
            if (!file.endsWith(CsvFormat::extension(k.kind)))
                continue;
            // "herd.imp" gives "herd"; ".imp" gives an empty name and is skipped.
            const QString name = file.section(QLatin1Char('.'), 0, 0);
            if (name.isEmpty())
                continue;
            list << Action{k.kind, name, QString::fromLatin1(k.prefix) + name};
        }
    }
    return list;
}

QString CsvFormats::path(CsvFormat::Kind kind, const QString& name) const
{
    // The name is joined as given; callers check it with isValidName where it comes from the
    // keeper.
    return m_folder + name + CsvFormat::extension(kind);
}

std::optional<CsvFormat> CsvFormats::load(CsvFormat::Kind kind, const QString& name, QString* error) const
{
    std::optional<CsvFormat> format;
    // An invalid name is never read and gets the same message as an unreadable file; error must
    // point somewhere, since it is written without a test.
    if (isValidName(name))
        format = CsvFormat::fromLines(kind, LineFile::read(path(kind, name)));
    if (!format) {
        *error = kind == CsvFormat::Kind::Export ? QStringLiteral("Export file is invalid!")
                                                 : QStringLiteral("Import file is invalid!");
        return std::nullopt;
    }
    return format;
}

bool CsvFormats::isValidName(const QString& name)
{
    // Slashes and dots are refused so the file stays in the folder and its name survives the cut
    // at the first "." in actions(); control characters are refused too.
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool CsvFormats::save(CsvFormat& format, Prompter& prompter) const
{
    const QString title = format.kind == CsvFormat::Kind::Export ? QStringLiteral("Save Export Format")
                                                                 : QStringLiteral("Save Import Format");
    const std::optional<QString> typed =
        prompter.askText(title, QStringLiteral("Name"), format.name.isEmpty() ? QStringLiteral("Untitled") : format.name);
    // A cancelled or empty answer saves nothing and shows no message.
    if (!typed || typed->isEmpty())
        return false;
    const QString name = *typed;
    if (!isValidName(name)) {
        prompter.error(QStringLiteral("A format name cannot hold \"/\", \"\\\" or \".\"; nothing was saved."));
        return false;
    }
    const QString file = path(format.kind, name);
    if (QFileInfo::exists(file)) {
        const QString shown = m_folder + name + CsvFormat::extension(format.kind);
        if (!prompter.confirm(QStringLiteral("File \"%1\" already exists. Overwrite?").arg(shown),
                              Prompter::Kind::Warning))
            return false;
    }
    // The copy carries the typed name, so the caller's format changes only after the write
    // succeeded.
    CsvFormat saved = format;
    saved.name = name;
    QString error;
    if (!LineFile::write(file, saved.lines(), &error)) {
        prompter.error(QStringLiteral("The format could not be saved: %1").arg(error));
        return false;
    }
    format.name = name;
    return true;
}

bool CsvFormats::remove(const Action& action, Prompter& prompter) const
{
    if (!action.saved()) {
        prompter.warning(QStringLiteral("You cannot delete this item"));
        return false;
    }
    const QString file = path(action.kind, action.name);
    if (!prompter.confirm(QStringLiteral("Delete \"%1\"?").arg(file), Prompter::Kind::Warning))
        return false;
    // A failed remove counts as success when the file is gone anyway.
    if (!QFile::remove(file) && QFileInfo::exists(file)) {
        prompter.error(QStringLiteral("%1 could not be deleted.").arg(file));
        return false;
    }
    return true;
}
