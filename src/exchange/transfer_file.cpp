/*
 * Writes and reads the four single-table SQLite files of an animal transfer file. Writing holds a
 * deferred transaction on the keeper's database while it creates each member file from the
 * schema's create statement, copies the animal's rows into it with copyRows, blanks the sale and
 * status columns in the copies, and then rolls the read transaction back. Reading first checks
 * that the folder holds exactly the member files. It opens each one read-only through openMember
 * and converts every value through storedValue in readRows. It then checks that every row belongs
 * to the one animal and keeps only the fields the import takes. Both directions take their columns
 * from the Schema tables, so the file follows the current layout.
 */
#include "transfer_file.h"

#include "activity_store.h"
#include "animal_store.h"
#include "database.h"
#include "id_scheme.h"
#include "schema.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <memory>

namespace TransferFile {
namespace {

// Each name is used both to look up the table in Schema and as the key of the per-table maps in
// write() and read().
const QString kMaster = QStringLiteral("Master");
const QString kMaster2 = QStringLiteral("Master2");
const QString kActivity = QStringLiteral("Activity");
const QString kClutch = QStringLiteral("Clutch");

// Returns false so that a check can end with return fail(...). Callers that return an optional
// call it only for the text and then return nullopt themselves.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The lookup result is dereferenced unchecked. Only the four member table names, from the
// constants or from members(), reach it in this file.
const Schema::Table& tableOf(const QString& name)
{
    return *Schema::table(name);
}

// Double-quotes each name as an SQL identifier, so Id and Sex become "Id", "Sex". The names always
// come from the schema, never from a file being read.
QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << QStringLiteral("\"%1\"").arg(n);
    return quoted.join(QStringLiteral(", "));
}

/** The fields of a table from the first one through the named one, in stored order. */
QStringList fieldsThrough(const QString& table, const QString& last)
{
    // When last is not one of the table's field names, every field is returned.
    QStringList names;
    for (const Schema::Field& f : tableOf(table).fields) {
        names << f.name;
        if (f.name == last)
            break;
    }
    return names;
}

// ---- Writing ----

/**
 * Copies the rows the condition selects (one value bound) from the keeper's table into the same table of the copy,
 * in table order; limit 0 copies them all. count receives the number copied.
 */
bool copyRows(Database& source, Database& copy, const QString& table, const QString& condition, const QVariant& key,
              int limit, int* count, QString* error)
{
    // The columns come from the schema, not from the source, so the copy gets exactly the layout
    // its table was created with.
    const QStringList names = tableOf(table).fieldNames();
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                      .arg(quotedList(names), table, condition, Database::tableOrder());
    // Master and Master2 are copied with limit 1, and activities and clutches with 0, which means
    // all rows.
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    QSqlQuery rows = source.query();
    // The rows are walked forward once, so Qt need not keep earlier rows for moving back.
    rows.setForwardOnly(true);
    if (!source.select(rows, sql, {key}, error))
        return false;
    // All inserts of one table are committed together. Any failure returns before commit(), so
    // that table's rows are never committed.
    Transaction tx(copy, Transaction::Mode::Immediate);
    if (!tx.isActive())
        return fail(error, tx.error());
    QSqlQuery insert = copy.query();
    // There is one placeholder per column; three columns give "?, ?, ?".
    if (!insert.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(table, quotedList(names),
                                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")))))
        return fail(error, Database::errorText(insert));
    *count = 0;
    // Values are bound by position, which works because the SELECT and the INSERT list the same
    // names in the same order.
    while (rows.next()) {
        for (int i = 0; i < names.size(); ++i)
            insert.bindValue(i, rows.value(i));
        if (!insert.exec())
            return fail(error, Database::errorText(insert));
        ++*count;
    }
    // A read error ends next() just as running out of rows does; lastError tells the two apart.
    if (rows.lastError().isValid())
        return fail(error, Database::errorText(rows));
    return tx.commit(error);
}

// ---- Reading ----

/** A file's value in its stored form, or the reason it cannot be one of the field's values. */
std::optional<QVariant> storedValue(const Schema::Field& f, const QVariant& v, QString* why)
{
    using T = Schema::FieldType;
    // A null stays null for every field type, before any type check.
    if (v.isNull())
        return QVariant();
    const int type = v.typeId();
    const bool isText = type == QMetaType::QString;
    // Either integer type the driver returns counts as a whole number.
    const bool isInteger = type == QMetaType::LongLong || type == QMetaType::Int;
    const bool isReal = type == QMetaType::Double;
    switch (f.type) {
    case T::Text:
    case T::Memo:
        if (!isText) {
            *why = QStringLiteral("%1 holds something other than a text.").arg(f.name);
            return std::nullopt;
        }
        if (!Schema::fits(f, v.toString())) {
            *why = Schema::widthMessage(f);
            return std::nullopt;
        }
        // Empty text is stored as null, so an empty string and a missing value read the same.
        return v.toString().isEmpty() ? QVariant() : v;
    case T::Date: {
        if (!isText) {
            *why = QStringLiteral("%1 holds something other than a date.").arg(f.name);
            return std::nullopt;
        }
        const QString text = v.toString();
        if (text.isEmpty())
            return QVariant();
        // Both the length and the ISO parse must pass. A date written without leading zeros fails
        // the length, and a day that its month lacks fails the parse.
        if (text.size() != 10 || !QDate::fromString(text, Qt::ISODate).isValid()) {
            *why =
                QStringLiteral("%1 holds \"%2\", which is not a date written yyyy-mm-dd.").arg(f.name, text.left(40));
            return std::nullopt;
        }
        return v;
    }
    case T::Integer: {
        // The conversion runs before the type check, but only the type decides: the text "5" is
        // refused.
        const qlonglong n = v.toLongLong();
        if (!isInteger || !Schema::fitsInteger(n)) {
            *why = QStringLiteral("%1 holds something other than a whole number it can keep.").arg(f.name);
            return std::nullopt;
        }
        // The value is narrowed to int only after fitsInteger has accepted it.
        return QVariant(int(n));
    }
    case T::Float:
        // A whole number is accepted here and converted, so 3 is stored as 3.0.
        if (!isInteger && !isReal) {
            *why = QStringLiteral("%1 holds something other than a number.").arg(f.name);
            return std::nullopt;
        }
        return QVariant(v.toDouble());
    case T::Boolean:
        // Only the integers 0 and 1 pass. The integer 2 or the text "1" is refused.
        if (!isInteger || (v.toLongLong() != 0 && v.toLongLong() != 1)) {
            *why = QStringLiteral("%1 holds something other than true (1) or false (0).").arg(f.name);
            return std::nullopt;
        }
        return QVariant(int(v.toLongLong()));
    case T::Blob:
    case T::Graphic:
        // Only a QByteArray passes, so a text held in a picture column is refused.
        if (type != QMetaType::QByteArray) {
            *why = QStringLiteral("%1 holds something other than binary data.").arg(f.name);
            return std::nullopt;
        }
        return v;
    }
    return std::nullopt;
}

/** Opens a member's file and checks that it holds exactly its one table with the current layout's columns. */
bool openMember(Database& db, const QString& folder, const Member& m, QString* error)
{
    QString why;
    // The reason from the database is passed on after the member's file name.
    if (!db.openReadOnly(QDir(folder).filePath(m.fileName), &why))
        return fail(error, QStringLiteral("%1 cannot be opened: %2").arg(m.fileName, why));
    QList<std::pair<QString, QString>> objects;
    if (!db.schemaObjects(&objects, &why))
        return fail(error, QStringLiteral("%1 is not a database file: %2").arg(m.fileName, why));
    bool found = false;
    // Indexes are skipped, and the member's own table is the only other object allowed. A view, a
    // trigger or a second table makes the file invalid.
    for (const auto& [kind, name] : objects) {
        if (kind == QLatin1String("index"))
            continue; // an index changes no value read
        if (kind == QLatin1String("table") && name == m.table) {
            found = true;
            continue;
        }
        return fail(error, QStringLiteral("%1 holds the %2 \"%3\", which does not belong in it.")
                               .arg(m.fileName, kind, name.left(60)));
    }
    if (!found)
        return fail(error, QStringLiteral("%1 does not hold the table %2.").arg(m.fileName, m.table));

    // Columns are checked both ways, missing and extra. Their order is not checked, because
    // readRows selects them by name.
    const QStringList present = db.columns(m.table);
    const QStringList expected = tableOf(m.table).fieldNames();
    for (const QString& name : expected) {
        if (!present.contains(name))
            return fail(error, QStringLiteral("%1 lacks the column %2.").arg(m.fileName, name));
    }
    for (const QString& name : present) {
        if (!expected.contains(name))
            return fail(error, QStringLiteral("%1 has the column \"%2\", which the table %3 does not have.")
                                   .arg(m.fileName, name.left(60), m.table));
    }
    return true;
}

/**
 * Reads every row of a member's table, each value checked and in its stored form, by field name. At most limit
 * rows are allowed.
 */
std::optional<QList<QVariantMap>> readRows(Database& db, const Member& m, int limit, QString* error)
{
    const Schema::Table& t = tableOf(m.table);
    QString why;
    // The count comes first, so an oversized table is refused before any row is converted. An
    // Activity.db of 200001 rows fails against maxActivityRows.
    const QVariant count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(m.table), {}, &why);
    // scalar reports failure only through why, so a non-empty why is the test.
    if (!why.isEmpty()) {
        fail(error, QStringLiteral("%1 cannot be read: %2").arg(m.fileName, why));
        return std::nullopt;
    }
    if (count.toLongLong() > limit) {
        fail(error, QStringLiteral("%1 holds %2 rows; a transfer file holds at most %3.")
                        .arg(m.fileName)
                        .arg(count.toLongLong())
                        .arg(limit));
        return std::nullopt;
    }
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    // The columns are selected by schema name in schema order, so q.value(i) lines up with
    // t.fields.at(i).
    if (!db.select(q,
                   QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                       .arg(quotedList(t.fieldNames()), m.table, Database::tableOrder()),
                   {}, &why)) {
        fail(error, QStringLiteral("%1 cannot be read: %2").arg(m.fileName, why));
        return std::nullopt;
    }
    QList<QVariantMap> rows;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < t.fields.size(); ++i) {
            const std::optional<QVariant> value = storedValue(t.fields.at(i), q.value(i), &why);
            if (!value) {
                // Row numbers in messages count from 1 in table order.
                fail(error, QStringLiteral("%1, row %2: %3").arg(m.fileName).arg(rows.size() + 1).arg(why));
                return std::nullopt;
            }
            row.insert(t.fields.at(i).name, *value);
        }
        rows << row;
    }
    if (q.lastError().isValid()) {
        fail(error, QStringLiteral("%1 cannot be read: %2").arg(m.fileName, Database::errorText(q)));
        return std::nullopt;
    }
    return rows;
}

/** The named fields of a row; booleans the file leaves empty are stored as false. */
QVariantMap taken(const QString& table, const QVariantMap& row, const QStringList& fields)
{
    QVariantMap out;
    for (const Schema::Field& f : tableOf(table).fields) {
        if (!fields.contains(f.name))
            continue;
        QVariant v = row.value(f.name);
        // Only Boolean fields get a default: a null Dead becomes 0, while a null text field stays
        // null.
        if (f.type == Schema::FieldType::Boolean && v.isNull())
            v = 0;
        out.insert(f.name, v);
    }
    return out;
}

ActivityRow activityOf(const QVariantMap& r)
{
    // The three fields are cleared after conversion, so whatever fromStored makes of them is
    // overwritten.
    ActivityRow a = ActivityStore::fromStored(r);
    // User1, User2 and Scented are not taken over.
    a.user1.clear();
    a.user2.clear();
    a.scented = false;
    return a;
}

} // namespace

const QList<Member>& members()
{
    // Built once, on the first call. File names are compared exactly in read(), so a file named
    // clutch.db instead of Clutch.DB is refused.
    static const QList<Member> list{{kMaster, QStringLiteral("Master.db")},
                                    {kMaster2, QStringLiteral("Master2.db")},
                                    {kActivity, QStringLiteral("Activity.db")},
                                    {kClutch, QStringLiteral("Clutch.DB")}};
    return list;
}

QString archiveName()
{
    return QStringLiteral("exportanimal.qvx");
}

bool write(Database& source, const QString& animalId, const QString& folder, const StepFn& step, QString* error)
{
    // One read transaction: the four tables are read as one moment of the data, whatever other workstations do.
    Transaction snapshot(source, Transaction::Mode::Deferred);
    if (!snapshot.isActive())
        return fail(error, snapshot.error());
    QSqlQuery animal;
    // Only Sex is needed up front. It picks the clutch column, and when the animal is missing the
    // write ends before any file is made.
    if (!source.select(animal, QStringLiteral("SELECT Sex FROM Master WHERE Id = ?"), {animalId}, error))
        return false;
    if (!animal.next())
        return fail(error, AnimalStore::goneMessage(animalId));
    const QString sex = animal.value(0).toString();
    // The query is released before the copies are made, while the read transaction stays open.
    animal.finish();

    QMap<QString, std::shared_ptr<Database>> copies;
    for (const Member& m : members()) {
        // Every member file must be new, so copied rows never join rows of an earlier run.
        const QString path = QDir(folder).filePath(m.fileName);
        if (QFileInfo::exists(path))
            return fail(error, QStringLiteral("%1 is in the way.").arg(path));
        auto copy = std::make_shared<Database>();
        // Each copy gets its table before any rows are copied, so the INSERTs in copyRows find it.
        if (!copy->open(path, true, error) || !copy->exec(Schema::createTableSql(tableOf(m.table)), {}, error))
            return false;
        copies.insert(m.table, copy);
    }
    auto advance = [&](int position) {
        if (step)
            step(position);
    };

    int count = 0;
    // An F animal's clutches are found by FemaleID and an M animal's by MaleID. Any other sex
    // copies none, and the gauge still moves to 1.
    if (sex == QLatin1String("F") || sex == QLatin1String("M")) {
        const QString column = sex == QLatin1String("F") ? QStringLiteral("FemaleID") : QStringLiteral("MaleID");
        if (!copyRows(source, *copies.value(kClutch), kClutch, column + QStringLiteral(" = ?"), animalId, 0, &count,
                      error))
            return false;
    }
    advance(1);
    // count is shared by every call, and only its value after the Master2 copy is used.
    if (!copyRows(source, *copies.value(kActivity), kActivity, QStringLiteral("Id = ?"), animalId, 0, &count, error))
        return false;
    advance(2);
    Database& master2 = *copies.value(kMaster2);
    if (!copyRows(source, master2, kMaster2, QStringLiteral("Id = ?"), animalId, 1, &count, error))
        return false;
    // An animal of old data may lack its second half; the file always holds one.
    if (count == 0 && !master2.exec(QStringLiteral("INSERT INTO Master2 (Id) VALUES (?)"), {animalId}, error))
        return false;
    advance(3);
    // There is no WHERE clause because the copy holds only this animal's row. Sold and Inactive
    // become 0, not NULL.
    if (!master2.exec(QStringLiteral("UPDATE Master2 SET DateOut = NULL, Sold = ?, SoldPrice = NULL, "
                                     "AskingPrice = NULL, Inactive = ?"),
                      {0, 0}, error))
        return false;
    advance(5);
    Database& master = *copies.value(kMaster);
    if (!copyRows(source, master, kMaster, QStringLiteral("Id = ?"), animalId, 1, &count, error))
        return false;
    advance(6);
    // As with Master2, the copy's one row is cleared; DateIn, Cost and Market become NULL.
    if (!master.exec(QStringLiteral("UPDATE Master SET DateIn = NULL, Cost = NULL, Sold = ?, Inactive = ?, "
                                    "Market = NULL"),
                     {0, 0}, error))
        return false;
    advance(7);
    // Nothing was written to the source, so the read transaction is ended by rolling back.
    snapshot.rollback();
    return true;
}

std::optional<Content> read(const QString& folder, QString* error)
{
    // Exactly the four files: anything else means the archive is not a transfer file of this program.
    const QStringList present =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected;
    for (const Member& m : members())
        expected << m.fileName;
    for (const QString& name : present) {
        if (!expected.contains(name)) {
            fail(error, QStringLiteral("It holds \"%1\", which is not one of the tables of a transfer file.")
                            .arg(name.left(80)));
            return std::nullopt;
        }
    }
    for (const QString& name : expected) {
        if (!present.contains(name)) {
            fail(error, QStringLiteral("It does not hold %1.").arg(name));
            return std::nullopt;
        }
    }

    QMap<QString, QList<QVariantMap>> tables;
    // The animal's two halves are counted after reading, so that a file of several animals is named as such.
    const QMap<QString, int> limits{
        {kMaster, 1000}, {kMaster2, 1000}, {kActivity, maxActivityRows}, {kClutch, maxClutchRows}};
    for (const Member& m : members()) {
        Database db;
        if (!openMember(db, folder, m, error))
            return std::nullopt;
        // Every member is read in full before any cross-table check, in members() order.
        std::optional<QList<QVariantMap>> rows = readRows(db, m, limits.value(m.table), error);
        if (!rows)
            return std::nullopt;
        tables.insert(m.table, *rows);
    }

    const QList<QVariantMap>& masters = tables.value(kMaster);
    if (masters.size() != 1) {
        fail(error,
             QStringLiteral("Master.db holds %1 animals; a transfer file holds exactly one.").arg(masters.size()));
        return std::nullopt;
    }
    // The ID comes from the file's single Master row and is the value every other table is checked
    // against.
    const QString id = masters.first().value(QStringLiteral("Id")).toString();
    if (id.isEmpty()) {
        fail(error, QStringLiteral("Master.db holds an animal without an ID."));
        return std::nullopt;
    }
    const QString refusal = IdScheme::refusal(id);
    if (!refusal.isEmpty()) {
        fail(error, QStringLiteral("Master.db: %1").arg(refusal));
        return std::nullopt;
    }
    const QList<QVariantMap>& seconds = tables.value(kMaster2);
    // A Master2 row with any other ID fails even when the row count is right.
    if (seconds.size() != 1 || seconds.first().value(QStringLiteral("Id")).toString() != id) {
        fail(error, QStringLiteral("Master2.db must hold exactly one row, that of the animal %1.").arg(id));
        return std::nullopt;
    }

    Content content;
    content.animal = AnimalStore::blank();
    // Master fields from the first through SireID, plus Dead and Inactive, are taken. Every other
    // Master field keeps the value AnimalStore::blank() gave it.
    QStringList masterFields = fieldsThrough(kMaster, QStringLiteral("SireID"));
    masterFields << QStringLiteral("Dead") << QStringLiteral("Inactive");
    const QVariantMap master = taken(kMaster, masters.first(), masterFields);
    for (auto it = master.begin(); it != master.end(); ++it)
        content.animal.master.insert(it.key(), it.value());
    QStringList secondFields = tableOf(kMaster2).fieldNames();
    // Every Master2 field except SoldPrice is taken.
    secondFields.removeAll(QStringLiteral("SoldPrice"));
    const QVariantMap second = taken(kMaster2, seconds.first(), secondFields);
    for (auto it = second.begin(); it != second.end(); ++it)
        content.animal.master2.insert(it.key(), it.value());

    QSet<QString> stamps;
    int row = 0;
    for (const QVariantMap& r : tables.value(kActivity)) {
        ++row;
        if (r.value(QStringLiteral("Id")).toString() != id) {
            fail(error, QStringLiteral("Activity.db, row %1, belongs to another animal than %2.").arg(row).arg(id));
            return std::nullopt;
        }
        // A row without a stamp (an older installation's import stored it so) is stamped on storing, by its date.
        const QString stamp = r.value(QStringLiteral("Stamp")).toString();
        // Empty stamps go into the set but are never tested, so several rows without a stamp pass,
        // while two rows with the same non-empty stamp fail.
        if (!stamp.isEmpty() && stamps.contains(stamp)) {
            fail(error, QStringLiteral("Activity.db, row %1, repeats the Stamp of an earlier row.").arg(row));
            return std::nullopt;
        }
        stamps.insert(stamp);
        content.activities << activityOf(r);
    }

    const QString sex = master.value(QStringLiteral("Sex")).toString();
    // An empty parentColumn means the animal has no sex that can parent a clutch.
    const QString parentColumn = sex == QLatin1String("F")   ? QStringLiteral("FemaleID")
                                 : sex == QLatin1String("M") ? QStringLiteral("MaleID")
                                                             : QString();
    const QStringList clutchFields = fieldsThrough(kClutch, QStringLiteral("IncubationType"));
    row = 0;
    for (const QVariantMap& r : tables.value(kClutch)) {
        ++row;
        // The test sits inside the loop, so an animal of another sex passes when Clutch.DB is
        // empty.
        if (parentColumn.isEmpty()) {
            fail(error,
                 QStringLiteral("Clutch.DB holds clutches, but the animal %1 is neither female nor male.").arg(id));
            return std::nullopt;
        }
        // For a male with ID A1, every clutch row must have MaleID A1; any other row fails and is
        // named by its row number.
        if (r.value(parentColumn).toString() != id) {
            fail(error, QStringLiteral("Clutch.DB, row %1, is not a clutch of the animal %2 as its %3.")
                            .arg(row)
                            .arg(id, sex == QLatin1String("M") ? QStringLiteral("sire") : QStringLiteral("dam")));
            return std::nullopt;
        }
        // Only clutch fields from the first through IncubationType are handed on.
        content.clutches << taken(kClutch, r, clutchFields);
    }
    return content;
}

} // namespace TransferFile
