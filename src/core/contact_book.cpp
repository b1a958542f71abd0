/*
 * Shows the vendor or customer table as a form moved row by row. refresh reads the row keys in
 * table order into m_keys, and m_index points at the current key. loadCurrent reads that row into
 * m_values and keeps a copy in m_loaded. m_state goes from Browsing to Editing through edit or
 * setValue, or to Inserting through startNew. moveTo and startNew first store any pending edit
 * through save. store writes inside an Immediate transaction and, for an existing row, writes only
 * the fields that differ from m_loaded. cancel and refresh discard unsaved edits.
 */
#include "contact_book.h"

#include "database.h"
#include "prompter.h"
#include "schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const Schema::Table& schemaTable(ContactBook::Kind kind)
{
    // Vendors selects the `vendor` table; any other kind selects `customer`.
    return *Schema::table(kind == ContactBook::Kind::Vendors ? QStringLiteral("vendor") : QStringLiteral("customer"));
}

bool isFlag(const Schema::Field& f)
{
    return f.type == Schema::FieldType::Boolean;
}

/** A value as it is stored: empty texts as null, flags as 0 or 1. */
QVariant stored(const Schema::Field& f, const QVariant& v)
{
    // Example: a flag true becomes 1, the text "" becomes a null QVariant, and "abc" stays "abc".
    if (isFlag(f))
        return v.toBool() ? 1 : 0;
    const QString text = v.toString();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

bool same(const Schema::Field& f, const QVariant& a, const QVariant& b)
{
    // Flags compare as booleans and all other fields as text, so null and "" compare equal and
    // count as unchanged.
    if (isFlag(f))
        return a.toBool() == b.toBool();
    return a.toString() == b.toString();
}

} // namespace

ContactBook::ContactBook(Database& db, Prompter& prompter, Kind kind) : m_db(db), m_prompter(prompter), m_kind(kind) {}

QString ContactBook::table() const
{
    return schemaTable(m_kind).name;
}

QStringList ContactBook::fields() const
{
    return schemaTable(m_kind).fieldNames();
}

QString ContactBook::flagField(VendorFlag flag)
{
    switch (flag) {
    case VendorFlag::Animal:
        return QStringLiteral("AVendor");
    case VendorFlag::Feeder:
        return QStringLiteral("FVendor");
    case VendorFlag::Caging:
        return QStringLiteral("CVendor");
    case VendorFlag::Supplies:
        // Supplies breaks out of the switch to "SVendor", the same value any unlisted flag gets.
        break;
    }
    return QStringLiteral("SVendor");
}

QStringList ContactBook::vendorNames(Database& db, VendorFlag flag, QString* error)
{
    QStringList names;
    QSqlQuery q = db.query();
    // The flag's column comes from the fixed list above, never from the keeper.
    if (db.select(q, QStringLiteral("SELECT Name FROM vendor WHERE %1 = ? ORDER BY Name").arg(flagField(flag)), {1},
                  error)) {
        while (q.next())
            names << q.value(0).toString();
    }
    return names;
}

QString ContactBook::noun() const
{
    return m_kind == Kind::Vendors ? QStringLiteral("vendor") : QStringLiteral("customer");
}

bool ContactBook::refresh()
{
    // Remembers the current key so the same row stays current after the reload, even if its
    // position moves. -1 means there was no current row.
    const qint64 keep = m_index >= 0 && m_index < m_keys.size() ? m_keys.at(m_index) : -1;
    m_keys.clear();
    QString error;
    QSqlQuery q = m_db.query();
    if (!m_db.select(
            q, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(Database::rowKey(), table(), Database::tableOrder()),
            {}, &error)) {
        m_prompter.error(error);
        return false;
    }
    while (q.next())
        m_keys << q.value(0).toLongLong();
    // indexOf gives -1 for a key that is gone. The next step then falls back to the first row, or
    // leaves -1 when the table is empty.
    m_index = keep >= 0 ? int(m_keys.indexOf(keep)) : -1;
    if (m_index < 0 && !m_keys.isEmpty())
        m_index = 0;
    // Setting Browsing here drops any edit or new row in progress.
    m_state = State::Browsing;
    loadCurrent();
    return true;
}

std::optional<ContactBook::Values> ContactBook::load(qint64 key, QString* error) const
{
    QSqlQuery q = m_db.query();
    if (!m_db.select(q, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table(), Database::rowKey()), {key}, error))
        return std::nullopt;
    if (!q.next())
        return std::nullopt;
    Values values;
    for (const Schema::Field& f : schemaTable(m_kind).fields) {
        const QVariant v = q.record().value(f.name);
        // Flags become bools and null texts become empty strings. This keeps m_values and m_loaded
        // comparable through same(). When no row matches, nullopt is returned with error left
        // empty.
        values[f.name] = isFlag(f) ? QVariant(v.toInt() != 0) : QVariant(v.isNull() ? QString() : v.toString());
    }
    return values;
}

void ContactBook::loadCurrent()
{
    m_values.clear();
    if (m_index >= 0 && m_index < m_keys.size()) {
        QString error;
        // A failed read is not reported here; it leaves an empty record.
        if (const std::optional<Values> row = load(m_keys.at(m_index), &error))
            m_values = *row;
    }
    // m_loaded is the baseline store uses to find the fields the keeper changed.
    m_loaded = m_values;
}

bool ContactBook::moveTo(int index)
{
    // Moving to the current row is refused, except while inserting: from a new row, that index
    // still means leaving the new row.
    if (index < 0 || index >= count() || (index == m_index && m_state != State::Inserting))
        return false;
    // A failed save keeps the keeper on the current row with the edits intact.
    if (!save())
        return false;
    m_index = index;
    m_state = State::Browsing;
    loadCurrent();
    return true;
}

bool ContactBook::startNew()
{
    if (!save())
        return false;
    m_values.clear();
    // A new record has every field present, with flags false and texts empty, so store's INSERT
    // binds a value for each column.
    for (const Schema::Field& f : schemaTable(m_kind).fields)
        m_values[f.name] = isFlag(f) ? QVariant(false) : QVariant(QString());
    m_loaded = m_values;
    m_state = State::Inserting;
    return true;
}

bool ContactBook::edit()
{
    // This returns true when already editing or inserting, and false only when there is no current
    // row.
    if (m_state != State::Browsing)
        return true;
    if (m_index < 0)
        return false;
    // Reloads so the edit starts from the row as it is stored now.
    loadCurrent();
    m_state = State::Editing;
    return true;
}

bool ContactBook::setValue(const QString& field, const QVariant& value)
{
    const Schema::Field* f = schemaTable(m_kind).field(field);
    if (!f)
        return false;
    // Typing into an empty list starts its first row, as a form over an empty table does.
    if (m_state == State::Browsing && !edit() && !(count() == 0 && startNew()))
        return false;
    m_values[f->name] = isFlag(*f) ? QVariant(value.toBool()) : QVariant(value.toString());
    return true;
}

QString ContactBook::check(const Values& values) const
{
    // A name of only spaces counts as missing.
    if (values.value(QStringLiteral("Name")).toString().trimmed().isEmpty())
        return QStringLiteral("Name is required: the %1 was not stored.").arg(noun());
    QList<std::pair<QString, QString>> texts;
    for (const Schema::Field& f : schemaTable(m_kind).fields) {
        if (!isFlag(f))
            texts.append({f.name, values.value(f.name).toString()});
    }
    // Only text fields are checked for width. An empty result lets save go on to store.
    return Schema::widthError(table(), texts);
}

bool ContactBook::store(QString* error)
{
    const Schema::Table& t = schemaTable(m_kind);
    Transaction tx(m_db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        *error = tx.error();
        return false;
    }
    qint64 key = -1;
    if (m_state == State::Inserting) {
        QStringList names, marks;
        QVariantList values;
        for (const Schema::Field& f : t.fields) {
            names << f.name;
            marks << QStringLiteral("?");
            values << stored(f, m_values.value(f.name));
        }
        QSqlQuery q;
        // Running the INSERT through select keeps the query object, whose lastInsertId gives the
        // new row's key.
        if (!m_db.select(q,
                         QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(t.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                         values, error))
            return false;
        key = q.lastInsertId().toLongLong();
    } else {
        key = m_keys.at(m_index);
        // Only what the keeper changed, over the row as it is stored now.
        if (!load(key, error)) {
            if (error->isEmpty())
                *error = QStringLiteral("This %1 was deleted meanwhile: the changes were not stored.").arg(noun());
            return false;
        }
        QStringList assignments;
        QVariantList values;
        for (const Schema::Field& f : t.fields) {
            // Fields equal to m_loaded are skipped, so changes another workstation made to other
            // fields stay.
            if (same(f, m_values.value(f.name), m_loaded.value(f.name)))
                continue;
            assignments << f.name + QStringLiteral(" = ?");
            values << stored(f, m_values.value(f.name));
        }
        // With nothing changed, no UPDATE runs, but the transaction is still committed.
        if (!assignments.isEmpty()) {
            values << key;
            if (!m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                               .arg(t.name, assignments.join(QStringLiteral(", ")), Database::rowKey()),
                           values, error))
                return false;
        }
    }
    if (!tx.commit(error))
        return false;
    // The new key is appended at the end and made current. It takes its table-order place at the
    // next refresh.
    if (m_state == State::Inserting) {
        m_keys << key;
        m_index = int(m_keys.size()) - 1;
    }
    return true;
}

bool ContactBook::save()
{
    if (m_state == State::Browsing)
        return true;
    QString error = check(m_values);
    // check runs first, so store is called only when there is no message.
    const bool ok = error.isEmpty() && store(&error);
    if (!ok) {
        m_prompter.error(error);
        return false;
    }
    m_state = State::Browsing;
    // The reload makes m_loaded match what is now stored.
    loadCurrent();
    return true;
}

void ContactBook::cancel()
{
    m_state = State::Browsing;
    // refresh rereads the keys and the current row, which throws away m_values.
    refresh();
}

bool ContactBook::removeCurrent()
{
    if (m_state == State::Inserting) {
        // Removing an unsaved new row only discards it; nothing is deleted.
        cancel();
        return true;
    }
    if (m_index < 0 || m_index >= count())
        return false;
    QString error;
    bool ok = false;
    {
        // The block ends the Transaction object before refresh runs. The error from beginning the
        // transaction is captured first, so a failed start is reported.
        Transaction tx(m_db, Transaction::Mode::Immediate);
        error = tx.error();
        ok = tx.isActive() &&
             m_db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table(), Database::rowKey()),
                       {m_keys.at(m_index)}, &error) &&
             tx.commit(&error);
    }
    if (!ok) {
        m_prompter.error(error);
        return false;
    }
    // Example: keys [5,7,9] with index 1 removed become [5,9], and index 1 now means 9. Removing
    // index 2 instead clamps the index to 1. refresh then keeps that key current.
    m_keys.removeAt(m_index);
    if (m_index >= count())
        m_index = count() - 1;
    m_state = State::Browsing;
    return refresh();
}
