/*
 * Reads and writes an animal's two rows, `Master` and `Master2`, both keyed by `Id`, with the
 * record held as maps keyed by the schema's field names. setValue() converts a keeper's input into
 * its stored form according to the field's type. insert() writes a new animal and takes over a
 * leftover `Master2` row. update() lays the keeper's changes over the rows as they are stored now
 * and writes only the fields that differ. insert() always derives `Sold` and `Dead` from
 * `SoldPrice` and `DOD`; update() does so only when asked. Empty texts and nulls count as one
 * value throughout.
 */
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

// Every error output is optional; with a null pointer the text is dropped.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Any part other than Master maps to `Master2`; the schema must hold both tables, since the result
// is dereferenced.
const Schema::Table& tableOf(AnimalValues::Part part)
{
    return *Schema::table(part == AnimalValues::Part::Master ? kMaster : kMaster2);
}

QVariantMap emptyRow(const Schema::Table& t)
{
    // Each field of the table is listed with an invalid QVariant, so a blank record has every key,
    // each null.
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
        // Columns the schema does not list are dropped; fields the query lacks stay null from
        // emptyRow.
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
    // Only an empty string becomes null; a text of blanks is bound as it is.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return QVariant();
    return v;
}

/** The columns of the table and the values to bind for them, in the table's order. */
void columnsAndValues(const Schema::Table& t, const QVariantMap& row, QStringList* columns, QVariantList* values)
{
    // Columns and values are built in the same order, which insertRow relies on to pair them with
    // its positional placeholders.
    for (const Schema::Field& f : t.fields) {
        *columns << QStringLiteral("\"%1\"").arg(f.name);
        *values << bound(row.value(f.name));
    }
}

/** A row about to be stored new: its flags are 0 or 1, never null (a flag nobody set is off). */
void setFlags(const Schema::Table& t, QVariantMap& row)
{
    // Only Boolean fields change: a null or an empty text becomes 0, a non-zero number becomes 1.
    for (const Schema::Field& f : t.fields) {
        if (f.type == Schema::FieldType::Boolean) {
            const QVariant v = bound(row.value(f.name));
            row.insert(f.name, !v.isNull() && v.toBool() ? 1 : 0);
        }
    }
}

/** Whether two stored values differ, with empty texts and nulls alike. */
bool differs(const QVariant& a, const QVariant& b)
{
    // For example, null against an empty string is no change, null against 0 is a change, and
    // non-null values compare by their text, so an int 1 equals the string "1".
    const QVariant x = bound(a);
    const QVariant y = bound(b);
    if (x.isNull() || y.isNull())
        return x.isNull() != y.isNull();
    return x.toString() != y.toString();
}

bool insertRow(Database& db, const QString& table, const QVariantMap& row, QString* error)
{
    QStringList columns;
    QVariantList bindings;
    columnsAndValues(*Schema::table(table), row, &columns, &bindings);
    // One ? per column; the bindings fill them in column order.
    return db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QStringLiteral(", ")),
                            QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                   bindings, error);
}

/** Updates the named fields of the rows the condition selects; the number of rows changed goes to updated. */
bool updateFields(Database& db, const QString& table, const QVariantMap& row, const QStringList& fields,
                  const QString& condition, const QVariant& key, int* updated, QString* error)
{
    QStringList sets;
    QSqlQuery q = db.query();
    for (const QString& f : fields)
        sets << QStringLiteral("\"%1\" = ?").arg(f);
    // Field names go into the SQL text and values only into bindings; the key is bound last, so
    // the condition must end with its single ?.
    if (!q.prepare(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), condition))) {
        setError(error, Database::errorText(q));
        return false;
    }
    for (const QString& f : fields)
        q.addBindValue(bound(row.value(f)));
    q.addBindValue(key);
    if (!q.exec()) {
        setError(error, Database::errorText(q));
        return false;
    }
    *updated = q.numRowsAffected();
    return true;
}

} // namespace

void applySaveRule(AnimalValues& values)
{
    using Part = AnimalValues::Part;
    // For example, a `SoldPrice` of 120 sets `Sold` to 1, and an emptied `DOD` sets `Dead` back to
    // 0.
    values.master.insert(QStringLiteral("Sold"), values.isEmpty(Part::Master2, QStringLiteral("SoldPrice")) ? 0 : 1);
    values.master.insert(QStringLiteral("Dead"), values.isEmpty(Part::Master2, QStringLiteral("DOD")) ? 0 : 1);
}

QString goneMessage(const QString& id)
{
    return QStringLiteral("The animal %1 is no longer in the database (another workstation may have deleted it). "
                          "Nothing was stored.")
        .arg(id);
}

AnimalValues blank()
{
    AnimalValues v;
    v.master = emptyRow(tableOf(AnimalValues::Part::Master));
    v.master2 = emptyRow(tableOf(AnimalValues::Part::Master2));
    return v;
}

std::optional<AnimalValues> load(Database& db, const QString& id, QString* error)
{
    // Starting from blank() keeps every field present even when `Master2` has no row;
    // master2Stored is set only when one is found.
    AnimalValues v = blank();
    QSqlQuery q;
    if (!db.select(q, QStringLiteral("SELECT * FROM Master WHERE Id = ?"), {id}, error))
        return std::nullopt;
    // A missing animal returns nullopt with the error left untouched, which update() tells apart
    // from a failed query by an empty error text.
    if (!q.next())
        return std::nullopt;
    v.master = readRow(tableOf(AnimalValues::Part::Master), q);
    q.finish();
    // Only the first `Master2` row in table order is read, should several share the ID.
    if (!db.select(q,
                   QStringLiteral("SELECT * FROM Master2 WHERE Id = ? ORDER BY %1 LIMIT 1").arg(Database::tableOrder()),
                   {id}, error))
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
    // Null, invalid and all-blank values count as empty and are stored as null whatever the field
    // type, so clearing a field always succeeds.
    const bool empty = value.isNull() || !value.isValid() || (isText && text.trimmed().isEmpty());
    if (!empty) {
        switch (f->type) {
        case Schema::FieldType::Text:
        case Schema::FieldType::Memo:
            if (!Schema::fits(*f, text)) {
                setError(error, Schema::widthMessage(*f));
                return false;
            }
            stored = text;
            break;
        case Schema::FieldType::Date: {
            // A QDate is taken as it is; a text is parsed in the keeper's format first, then in
            // ISO yyyy-MM-dd form.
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
            // Parsing as 64-bit first lets a value beyond int, such as 3000000000, be refused
            // instead of wrapping.
            if (!ok || n < INT_MIN || n > INT_MAX) {
                setError(error, QStringLiteral("\"%1\" is not a whole number for %2.").arg(text, f->name));
                return false;
            }
            stored = n;
            break;
        }
        case Schema::FieldType::Boolean:
            // A Boolean takes any non-empty value through toBool, so it never fails.
            stored = value.toBool() ? 1 : 0;
            break;
        case Schema::FieldType::Blob:
        case Schema::FieldType::Graphic:
            stored = value;
            break;
        }
    }
    // The value goes under the schema's name for the field.
    values.part(part).insert(f->name, stored);
    return true;
}

bool checkWidths(const AnimalValues& values, QString* error)
{
    // Every field of both parts is checked, changed or not; only the first one too wide is
    // reported.
    for (AnimalValues::Part part : {AnimalValues::Part::Master, AnimalValues::Part::Master2}) {
        for (const Schema::Field& f : tableOf(part).fields) {
            if (!Schema::fits(f, values.text(part, f.name))) {
                setError(error, Schema::widthMessage(f));
                return false;
            }
        }
    }
    return true;
}

bool insert(Database& db, const AnimalValues& values, QString* error)
{
    // Works on a copy, so the caller's values keep their own `Sold`, `Dead` and null flags.
    AnimalValues row = values;
    applySaveRule(row);
    setFlags(tableOf(AnimalValues::Part::Master), row.master);
    setFlags(tableOf(AnimalValues::Part::Master2), row.master2);
    if (!checkWidths(row, error))
        return false;
    // The second half always follows the first half's ID.
    row.master2.insert(QStringLiteral("Id"), row.id());
    // `Master` is written first; when that fails, `Master2` is not touched.
    if (!insertRow(db, kMaster, row.master, error))
        return false;
    // A second half left behind under this ID (an old deletion) is taken over rather than doubled.
    QString readError;
    const QVariant key =
        db.scalar(QStringLiteral("SELECT %1 FROM Master2 WHERE Id = ? ORDER BY %1 LIMIT 1").arg(Database::tableOrder()),
                  {row.id()}, &readError);
    // The read's own error text is checked, since an invalid result alone cannot tell no row from
    // a failed query.
    if (!readError.isEmpty()) {
        setError(error, readError);
        return false;
    }
    if (!key.isValid())
        return insertRow(db, kMaster2, row.master2, error);
    int updated = 0;
    // Every `Master2` field is overwritten, nulls included, so the leftover row keeps only its
    // key.
    return updateFields(db, kMaster2, row.master2, tableOf(AnimalValues::Part::Master2).fieldNames(),
                        Database::tableOrder() + QStringLiteral(" = ?"), key, &updated, error);
}

bool update(Database& db, const AnimalValues& values, const AnimalValues& original, SaveRule rule, QString* error)
{
    using Part = AnimalValues::Part;
    const QString id = values.id();
    QString readError;
    // The animal is re-read at store time: a vanished animal gives goneMessage(), a failed read
    // its own error.
    std::optional<AnimalValues> stored = load(db, id, &readError);
    if (!stored) {
        setError(error, readError.isEmpty() ? goneMessage(id) : readError);
        return false;
    }
    // The row as stored now, with the keeper's changes over it: fields nobody touched here keep what another
    // workstation may have stored meanwhile.
    AnimalValues merged = *stored;
    // Only fields where the keeper's values differ from the original read are laid over the stored
    // row; if another workstation changed field A while the keeper changed field B, both changes
    // survive.
    for (Part part : {Part::Master, Part::Master2}) {
        for (const Schema::Field& f : tableOf(part).fields) {
            if (differs(values.value(part, f.name), original.value(part, f.name)))
                merged.part(part).insert(f.name, values.value(part, f.name));
        }
    }
    // `Id` is forced onto both halves, so no edit can move the rows to another ID.
    merged.master.insert(QStringLiteral("Id"), id);
    merged.master2.insert(QStringLiteral("Id"), id);
    // Without SaveRule::Apply, `Sold` and `Dead` keep what is stored or edited.
    if (rule == SaveRule::Apply)
        applySaveRule(merged);
    if (!checkWidths(merged, error))
        return false;

    // Only fields whose merged value differs from the stored one go into the UPDATE, so an
    // unchanged `Master` is not written at all.
    QStringList masterFields;
    for (const Schema::Field& f : tableOf(Part::Master).fields) {
        if (differs(merged.value(Part::Master, f.name), stored->value(Part::Master, f.name)))
            masterFields << f.name;
    }
    if (!masterFields.isEmpty()) {
        int updated = 0;
        if (!updateFields(db, kMaster, merged.master, masterFields, QStringLiteral("Id = ?"), id, &updated, error))
            return false;
        // Any count other than one is reported as the animal being gone.
        if (updated != 1) {
            setError(error, goneMessage(id));
            return false;
        }
    }
    // A missing `Master2` row is inserted whole, its flags set to 0 or 1, instead of being
    // updated.
    if (!stored->master2Stored) {
        setFlags(tableOf(Part::Master2), merged.master2);
        return insertRow(db, kMaster2, merged.master2, error);
    }
    QStringList master2Fields;
    for (const Schema::Field& f : tableOf(Part::Master2).fields) {
        if (differs(merged.value(Part::Master2, f.name), stored->value(Part::Master2, f.name)))
            master2Fields << f.name;
    }
    if (master2Fields.isEmpty())
        return true;
    // Only the row the record was read from, should an old data directory hold a second one.
    const QVariant key = db.scalar(
        QStringLiteral("SELECT %1 FROM Master2 WHERE Id = ? ORDER BY %1 LIMIT 1").arg(Database::tableOrder()), {id});
    int updated = 0;
    return updateFields(db, kMaster2, merged.master2, master2Fields, Database::tableOrder() + QStringLiteral(" = ?"),
                        key, &updated, error);
}

} // namespace AnimalStore
