#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Prompter;

/** One row of an import mapping: a field of the table and the import column (or name) that fills it. */
struct CsvMapping
{
    int fieldNumber = 0;  // 1 for the table's first field
    QString fieldName;
    int importColumn = 0; // 1 for the file's first column; 0 when the field is not mapped
    QString importName;   // the column's name (a name-value import maps by it)
};

/** Which rows an import or export takes: all, or those numbered from .. to (both inclusive). */
struct CsvRange
{
    bool all = true;
    QString from;
    QString to;

    /** A typed bound: a text that is not a whole number counts as 0. */
    static qint64 bound(const QString& text);
    bool takes(qint64 number) const;
};

/** A saved import or export: the wizard's choices as a format file of the program folder. */
struct CsvFormat
{
    enum class Kind { Import, NetImport, Export };

    Kind kind = Kind::Import;
    QString name;
    QString filePath;
    bool header = false;
    bool quotes = true;
    QList<CsvMapping> mappings; // imports
    QStringList exportFields;   // exports

    /** ".imp", ".int" or ".exp". */
    static QString extension(Kind kind);
    /** The file's lines: name, file path, the tick boxes, then the mappings or the export fields. */
    QStringList lines() const;
    /** Reads a format file's lines; nullopt for a file of two lines or fewer. */
    static std::optional<CsvFormat> fromLines(Kind kind, const QStringList& lines);
};

/** The format files of the program folder: the wizard's list of actions, loading, saving and deleting. */
class CsvFormats
{
public:
    /** An entry of the action list: one of the three new actions or a saved format. */
    struct Action
    {
        CsvFormat::Kind kind;
        QString name; // empty for a new action
        QString text; // as the list shows it
        bool saved() const { return !name.isEmpty(); }
    };

    explicit CsvFormats(QString programFolder);

    // The wizard's messages when its Next cannot go on.
    static QString noActionMessage() { return QStringLiteral("Please select an action"); }
    static QString noTableMessage() { return QStringLiteral("Dataset property not assigned"); }
    static QString importFileMissingMessage(const QString& path)
    {
        return QStringLiteral("Import file not found: ") + path;
    }

    /** The new actions, then the saved imports, Internet imports and exports, each by name. */
    QList<Action> actions() const;
    QString path(CsvFormat::Kind kind, const QString& name) const;
    /**
     * Loads a saved format; nullopt with "Import file is invalid!" or "Export file is invalid!" in error for a file of
     * two lines or fewer (or one that cannot be read).
     */
    std::optional<CsvFormat> load(CsvFormat::Kind kind, const QString& name, QString* error) const;
    /**
     * Asks for the name (proposing the format's own or "Untitled"), asks before replacing a file, and writes the
     * format. False when nothing was saved (cancelled, No, or a failure already shown).
     */
    bool save(CsvFormat& format, Prompter& prompter) const;
    /** The "&Delete" of the action page: refuses the new actions, asks, deletes the file. True when deleted. */
    bool remove(const Action& action, Prompter& prompter) const;

    /** Whether a typed name can name a format file of the folder (no folder part, nothing that leaves it). */
    static bool isValidName(const QString& name);

private:
    QString m_folder;
};
