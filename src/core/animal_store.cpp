#include "animal_store.h"

#include "database.h"
#include "date_text.h"
#include "schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <climits>

namespace AnimalStore {
namespace {

const QString kMaster = QStringLiteral("Master");
const QString kMaster2 = QStringLiteral("Master2");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

const Schema::Table& tableOf(AnimalValues::Part part)
{
    return *Schema::table(part == AnimalValues::Part::Master ? kMaster : kMaster2);
}

QVariantMap emptyRow(const Schema::Table& t)
{
    QVariantMap row;
    for (const Schema::Field& f : t.fields)
        row.insert(f.name, QVariant());
    return row;
}

/** Reads the first row of the query into the map, keyed by the table's own spelling of each field. */
QVariantMap readRow(const Schema::Table& t, const QSqlQuery& q)
{
    QVariantMap row = emptyRow(t);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const Schema::Field* f = t.field(rec.fieldName(i));
        if (f)
            row.insert(f->name, q.value(i));
    }
    return row;
}

/** The value as it is bound: empty texts as null. */
QVariant bound(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return QVariant();
    return v;
}

QString tooLong(const QString& field, int width)
{
    return QStringLiteral("%1 can hold at most %2 characters.").arg(field, QString::number(width));
}

/** The columns of the table and the values to bind for them, in the table's order. */
void columnsAndValues(const Schema::Table& t, const QVariantMap& row, QStringList* columns, QVariantList* values)
{
    for (const Schema::Field& f : t.fields) {
        *columns << QStringLiteral("\"%1\"").arg(f.name);
        *values << bound(row.value(f.name));
    }
}

bool storeMaster2(Database& db, const AnimalValues& values, QString* error)
{
    const Schema::Table& t = tableOf(AnimalValues::Part::Master2);
    QVariantMap row = values.master2;
    // The second half always follows the first half's ID.
    row.insert(QStringLiteral("Id"), values.id());
    QStringList columns;
    QVariantList bindings;
    columnsAndValues(t, row, &columns, &bindings);
    QString readError;
    const QVariant rowid =
        db.scalar(QStringLiteral("SELECT rowid FROM Master2 WHERE Id = ? LIMIT 1"), {values.id()}, &readError);
    if (!readError.isEmpty()) {
        setError(error, readError);
        return false;
    }
    if (rowid.isValid()) {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        bindings << rowid;
        return db.exec(QStringLiteral("UPDATE Master2 SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))),
                       bindings, error);
    }
    return db.exec(QStringLiteral("INSERT INTO Master2 (%1) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")),
                            QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                   bindings, error);
}

} // namespace

AnimalValues blank()
{
    AnimalValues v;
    v.master = emptyRow(tableOf(AnimalValues::Part::Master));
    v.master2 = emptyRow(tableOf(AnimalValues::Part::Master2));
    return v;
}

std::optional<AnimalValues> load(Database& db, const QString& id, QString* error)
{
    AnimalValues v = blank();
    QSqlQuery q;
    if (!db.select(q, QStringLiteral("SELECT * FROM Master WHERE Id = ?"), {id}, error))
        return std::nullopt;
    if (!q.next())
        return std::nullopt;
    v.master = readRow(tableOf(AnimalValues::Part::Master), q);
    q.finish();
    if (!db.select(q, QStringLiteral("SELECT * FROM Master2 WHERE Id = ? ORDER BY rowid LIMIT 1"), {id}, error))
        return std::nullopt;
    if (q.next()) {
        v.master2 = readRow(tableOf(AnimalValues::Part::Master2), q);
        v.master2Stored = true;
    }
    q.finish();
    return v;
}

bool exists(Database& db, const QString& id)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM Master WHERE Id = ?"), {id}).isValid();
}

bool setValue(AnimalValues& values, AnimalValues::Part part, const QString& field, const QVariant& value,
              bool usDateFormat, QString* error)
{
    const Schema::Field* f = tableOf(part).field(field);
    if (!f) {
        setError(error, QStringLiteral("The animal record has no field %1.").arg(field));
        return false;
    }
    QVariant stored;
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = value.toString();
    const bool empty = value.isNull() || !value.isValid() || (isText && text.trimmed().isEmpty());
    if (!empty) {
        switch (f->type) {
        case Schema::FieldType::Text:
        case Schema::FieldType::Memo:
            if (!Schema::fits(*f, text)) {
                setError(error, tooLong(f->name, f->width));
                return false;
            }
            stored = text;
            break;
        case Schema::FieldType::Date: {
            QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : DateText::parse(text, usDateFormat);
            if (!d.isValid() && isText)
                d = QDate::fromString(text.trimmed(), Qt::ISODate);
            if (!d.isValid()) {
                setError(error, QStringLiteral("\"%1\" is not a valid date for %2.").arg(text, f->name));
                return false;
            }
            stored = DateText::stored(d);
            break;
        }
        case Schema::FieldType::Float: {
            bool ok = false;
            const double d = isText ? text.trimmed().toDouble(&ok) : value.toDouble(&ok);
            if (!ok) {
                setError(error, QStringLiteral("\"%1\" is not a number for %2.").arg(text, f->name));
                return false;
            }
            stored = d;
            break;
        }
        case Schema::FieldType::Integer: {
            bool ok = false;
            const qlonglong n = isText ? text.trimmed().toLongLong(&ok) : value.toLongLong(&ok);
            if (!ok || n < INT_MIN || n > INT_MAX) {
                setError(error, QStringLiteral("\"%1\" is not a whole number for %2.").arg(text, f->name));
                return false;
            }
            stored = n;
            break;
        }
        case Schema::FieldType::Boolean:
            stored = value.toBool() ? 1 : 0;
            break;
        case Schema::FieldType::Blob:
        case Schema::FieldType::Graphic:
            stored = value;
            break;
        }
    }
    values.part(part).insert(f->name, stored);
    return true;
}

bool checkWidths(const AnimalValues& values, QString* error)
{
    for (AnimalValues::Part part : {AnimalValues::Part::Master, AnimalValues::Part::Master2}) {
        for (const Schema::Field& f : tableOf(part).fields) {
            if (!Schema::fits(f, values.text(part, f.name))) {
                setError(error, tooLong(f.name, f.width));
                return false;
            }
        }
    }
    return true;
}

bool insert(Database& db, const AnimalValues& values, QString* error)
{
    if (!checkWidths(values, error))
        return false;
    QStringList columns;
    QVariantList bindings;
    columnsAndValues(tableOf(AnimalValues::Part::Master), values.master, &columns, &bindings);
    if (!db.exec(QStringLiteral("INSERT INTO Master (%1) VALUES (%2)")
                     .arg(columns.join(QStringLiteral(", ")),
                          QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                 bindings, error))
        return false;
    return storeMaster2(db, values, error);
}

bool update(Database& db, const AnimalValues& values, QString* error)
{
    if (!checkWidths(values, error))
        return false;
    QStringList columns;
    QVariantList bindings;
    columnsAndValues(tableOf(AnimalValues::Part::Master), values.master, &columns, &bindings);
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    bindings << values.id();
    if (!db.exec(QStringLiteral("UPDATE Master SET %1 WHERE Id = ?").arg(sets.join(QStringLiteral(", "))), bindings,
                 error))
        return false;
    return storeMaster2(db, values, error);
}

} // namespace AnimalStore
