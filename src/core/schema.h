#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

/** The data model as data: every table with its fields, types, widths, keys and indexes. */
namespace Schema {

enum class FieldType { Text, Memo, Date, Float, Integer, Boolean, Blob, Graphic };

struct Field
{
    QString name;
    FieldType type;
    int width = 0;         // text fields: most characters
    bool required = false; // a value must be given
    QString addedBy;       // marker file of the upgrade step that adds the column; empty for original columns
};

struct Index
{
    QString name;
    QString columns; // SQL column list, with collation and order
    bool unique = false;
    QString where = QString(); // for an index of some rows only: the condition, with constants only
};

struct Table
{
    QString name;
    QList<Field> fields;
    QStringList primaryKey;
    QList<Index> indexes;

    const Field* field(const QString& name) const; // case-insensitive
    QStringList fieldNames() const;
};

/** Which columns a created table has: all of them, or only those that predate the upgrade chain. */
enum class Layout { Current, Oldest };

const QList<Table>& tables();
/**
 * The table a user-given name stands for: any letter case, with or without a `.db` ending and quotes.
 * nullptr when it is not one of ours.
 */
const Table* table(const QString& name);

QString sqlType(FieldType type);
QString createTableSql(const Table& table, Layout layout = Layout::Current);
/** CREATE INDEX IF NOT EXISTS statements for the indexes whose columns exist in the layout. */
QStringList createIndexSql(const Table& table, Layout layout = Layout::Current);

/** Whether a value fits a field's width (texts only; other types always fit). */
bool fits(const Field& field, const QString& value);

/** Whether a whole number fits an integer field: 32 bits with sign, -2147483648 to 2147483647. */
bool fitsInteger(qlonglong value);

/** The message for a text wider than its field: "Morph can hold at most 50 characters." */
QString widthMessage(const Field& field);

/**
 * Where a table is written: the message for the first text wider than its field ("Morph can hold at most 50
 * characters."), or an empty text when every value fits. Each pair is a field name of the table and its text.
 */
QString widthError(const QString& table, const QList<std::pair<QString, QString>>& values);

} // namespace Schema
