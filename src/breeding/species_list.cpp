/*
 * Reads and writes the Species and morph tables through the Database helpers, and carries species
 * renames into Master. store inserts a new row, or writes only the fields the keeper changed over
 * the row as stored now; a changed common name moves its morphs in the same transaction and is
 * reported through SpeciesRename. storeAsked chains store, the keeper's question and
 * carryIntoAnimals, which updates the animal records in a transaction of its own. Each writer
 * checks field widths before it opens an immediate transaction. Errors travel through an optional
 * QString pointer, set by fail or by the Database calls.
 */
#include "species_list.h"

#include "database.h"
#include "prompter.h"
#include "schema.h"

#include <QSqlQuery>

namespace {

// Empty text is stored as NULL, which is why the lookups compare with COALESCE(field, '') to match
// NULL and "" alike.
QVariant orNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

SpeciesRow readRow(const QSqlQuery& q)
{
    // The query order puts Hatchling (5) before ClutchPrefix (6), but SpeciesRow lists
    // clutchPrefix first, hence 6 then 5.
    return SpeciesRow{
        q.value(0), q.value(1).toString(), q.value(2).toString(), q.value(3), q.value(4), q.value(6).toString(),
        q.value(5)};
}

const QString kColumns =
    QStringLiteral("%1, CommonName, Species, IncubationDays, NextClutchNo, Hatchling, ClutchPrefix");

// Returns false so callers can write return fail(error, text); a null error pointer just drops the
// text.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QString SpeciesRename::question() const
{
    return QStringLiteral("Update existing animal master records that match ") + oldCommonName +
           QStringLiteral(" and ") + oldSpecies + QStringLiteral(" to ") + newCommonName + QStringLiteral(" and ") +
           newSpecies + QStringLiteral("?");
}

namespace SpeciesList {

QList<SpeciesRow> rows(Database& db, const std::optional<QString>& onlyCommonName, QString* error)
{
    QList<SpeciesRow> list;
    QSqlQuery q;
    QString sql = QStringLiteral("SELECT ") + kColumns.arg(Database::rowKey()) + QStringLiteral(" FROM Species");
    QVariantList values;
    if (onlyCommonName) {
        // COALESCE lets an empty common name find rows stored with NULL.
        sql += QStringLiteral(" WHERE COALESCE(CommonName, '') = ?");
        values << *onlyCommonName;
    }
    sql += QStringLiteral(" ORDER BY ") + Database::tableOrder();
    // On a failed select the list comes back empty, with error set by select.
    if (!db.select(q, sql, values, error))
        return list;
    while (q.next())
        list << readRow(q);
    return list;
}

QStringList morphs(Database& db, const std::optional<QString>& commonName, QString* error)
{
    QStringList list;
    QSqlQuery q;
    const bool all = !commonName.has_value();
    const QString sql =
        all ? QStringLiteral("SELECT Morph FROM morph ORDER BY Morph")
            : QStringLiteral("SELECT Morph FROM morph WHERE COALESCE(CommonName, '') = ? ORDER BY Morph");
    if (!db.select(q, sql, all ? QVariantList() : QVariantList{*commonName}, error))
        return list;
    while (q.next())
        list << q.value(0).toString();
    return list;
}

bool store(Database& db, SpeciesRow& row, const SpeciesRow& original, SpeciesRename* rename, QString* error)
{
    // rename is reset first, so a failed or unchanged store reports changed() false.
    if (rename)
        *rename = SpeciesRename();
    const QString tooLong =
        Schema::widthError(QStringLiteral("Species"), {{QStringLiteral("CommonName"), row.commonName},
                                                       {QStringLiteral("Species"), row.species},
                                                       {QStringLiteral("ClutchPrefix"), row.clutchPrefix}});
    if (!tooLong.isEmpty())
        return fail(error, tooLong);
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive())
        return fail(error, tx.error());
    const QVariantList values{orNull(row.commonName), orNull(row.species),      row.incubationDays,
                              row.nextClutchNo,       orNull(row.clutchPrefix), row.hatchling};
    if (row.key.isNull()) {
        if (!db.exec(QStringLiteral("INSERT INTO Species (CommonName, Species, IncubationDays, NextClutchNo, "
                                    "ClutchPrefix, Hatchling) VALUES (?, ?, ?, ?, ?, ?)"),
                     values, error))
            return false;
        // The new rowid is read on the same connection before the commit; row.key is set only
        // after a successful commit, so a failed commit leaves the row new.
        const QVariant key = db.scalar(QStringLiteral("SELECT last_insert_rowid()"));
        if (!tx.commit(error))
            return false;
        row.key = key;
        return true;
    }
    // Only the fields the keeper changed are written, over the row as it is stored now: a counter raised meanwhile
    // by a clutch or a hatchling generation on another workstation stays. The names stored now decide the rename.
    QSqlQuery q;
    if (!db.select(q, QStringLiteral("SELECT CommonName, Species FROM Species WHERE %1 = ?").arg(Database::rowKey()),
                   {row.key}, error))
        return false;
    if (!q.next())
        return fail(error, QStringLiteral("The species row is no longer in the list."));
    // old and new both start as the stored names, so changed() stays false unless the keeper
    // edited a name; stored names, not original, become the old names.
    SpeciesRename changed{q.value(0).toString(), q.value(1).toString(), q.value(0).toString(), q.value(1).toString()};
    q.finish();
    QStringList sets;
    QVariantList update;
    const auto set = [&](const char* field, bool differs, const QVariant& value) {
        if (!differs)
            return;
        sets << QString::fromLatin1(field) + QStringLiteral(" = ?");
        update << value;
    };
    // Null versus non-null differs; two non-null values compare as text, so 5 and "5" count as
    // equal.
    const auto differs = [](const QVariant& a, const QVariant& b) {
        return a.isNull() != b.isNull() || (!a.isNull() && a.toString() != b.toString());
    };
    if (row.commonName != original.commonName)
        changed.newCommonName = row.commonName;
    if (row.species != original.species)
        changed.newSpecies = row.species;
    set("CommonName", row.commonName != original.commonName, orNull(row.commonName));
    set("Species", row.species != original.species, orNull(row.species));
    set("IncubationDays", differs(row.incubationDays, original.incubationDays), row.incubationDays);
    set("NextClutchNo", differs(row.nextClutchNo, original.nextClutchNo), row.nextClutchNo);
    set("ClutchPrefix", row.clutchPrefix != original.clutchPrefix, orNull(row.clutchPrefix));
    set("Hatchling", differs(row.hatchling, original.hatchling), row.hatchling);
    // When nothing differs, true comes back without a write or a commit.
    if (sets.isEmpty())
        return true;
    // The key goes last to match the WHERE placeholder after the SET values.
    update << row.key;
    if (!db.exec(QStringLiteral("UPDATE Species SET %1 WHERE %2 = ?")
                     .arg(sets.join(QStringLiteral(", ")), Database::rowKey()),
                 update, error))
        return false;
    // Morphs move only when the common name itself changed; a species-only rename leaves them.
    if (changed.changed() && changed.oldCommonName != changed.newCommonName) {
        if (!db.exec(QStringLiteral("UPDATE morph SET CommonName = ? WHERE COALESCE(CommonName, '') = ?"),
                     {orNull(changed.newCommonName), changed.oldCommonName}, error))
            return false;
    }
    if (!tx.commit(error))
        return false;
    // The rename is reported only after the commit has succeeded.
    if (rename && changed.changed())
        *rename = changed;
    return true;
}

bool carryIntoAnimals(Database& db, const SpeciesRename& rename, int* changedRows, QString* error)
{
    if (changedRows)
        *changedRows = 0;
    const QString tooLong =
        Schema::widthError(QStringLiteral("Master"), {{QStringLiteral("CommonName"), rename.newCommonName},
                                                      {QStringLiteral("Species"), rename.newSpecies}});
    if (!tooLong.isEmpty())
        return fail(error, tooLong);
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive())
        return fail(error, tx.error());
    int count = 0;
    const auto carry = [&](const QString& field, const QString& from, const QString& to) {
        // An unchanged name is skipped, so no update runs.
        if (from == to)
            return true;
        const QString where = QStringLiteral(" WHERE COALESCE(%1, '') = ?").arg(field);
        // Rows are counted before the update, while the old name still matches. An animal matched
        // by both names is counted once for each field.
        const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Master") + where, {from}).toInt();
        if (!db.exec(QStringLiteral("UPDATE Master SET %1 = ?").arg(field) + where, {orNull(to), from}, error))
            return false;
        count += rows;
        return true;
    };
    // Common name first, then species; a failure returns before the commit.
    if (!carry(QStringLiteral("CommonName"), rename.oldCommonName, rename.newCommonName) ||
        !carry(QStringLiteral("Species"), rename.oldSpecies, rename.newSpecies))
        return false;
    if (!tx.commit(error))
        return false;
    if (changedRows)
        *changedRows = count;
    return true;
}

bool storeAsked(Database& db, Prompter& prompter, SpeciesRow& row, const SpeciesRow& original, bool* animalsChanged)
{
    if (animalsChanged)
        *animalsChanged = false;
    SpeciesRename rename;
    QString error;
    if (!store(db, row, original, &rename, &error)) {
        prompter.error(error);
        return false;
    }
    // An unchanged name, or any answer other than Yes, ends here with the row already stored.
    if (!rename.changed() || !prompter.confirm(rename.question()))
        return true;
    int changed = 0;
    if (!carryIntoAnimals(db, rename, &changed, &error)) {
        prompter.error(error);
        // Returns true even when the carry fails, since the species row itself was stored; the
        // error has been shown.
        return true;
    }
    if (animalsChanged)
        *animalsChanged = changed > 0;
    return true;
}

bool remove(Database& db, const QVariant& key, QString* error)
{
    return db.exec(QStringLiteral("DELETE FROM Species WHERE %1 = ?").arg(Database::rowKey()), {key}, error);
}

std::optional<MorphList::Result> addMorph(Database& db, const QString& commonName, const QString& morph,
                                          QString* notice, QString* error)
{
    std::optional<MorphList::Result> result = MorphList::add(db, commonName, morph, error);
    if (result && !result->added && !morph.isEmpty() && notice)
        *notice = QStringLiteral("The morph %1 is listed already for %2.").arg(result->morph, commonName);
    return result;
}

bool deleteMorph(Database& db, const QString& commonName, const QString& morph, bool* deleted, QString* error)
{
    if (deleted)
        *deleted = false;
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive())
        return fail(error, tx.error());
    const QString where = QStringLiteral(" FROM morph WHERE COALESCE(CommonName, '') = ? AND COALESCE(Morph, '') = ?");
    // A missing morph returns true with deleted false, and no delete or commit runs.
    const int rows = db.scalar(QStringLiteral("SELECT COUNT(*)") + where, {commonName, morph}).toInt();
    if (rows == 0)
        return true;
    if (!db.exec(QStringLiteral("DELETE") + where, {commonName, morph}, error) || !tx.commit(error))
        return false;
    if (deleted)
        *deleted = true;
    return true;
}

QList<SpeciesRow> reference(Database& db, const QString& search, QString* error)
{
    QList<SpeciesRow> list;
    // Compared here rather than with LIKE, which folds ASCII letters only.
    for (const SpeciesRow& row : rows(db, std::nullopt, error)) {
        // An empty search matches every row, since startsWith("") is true.
        if (row.commonName.startsWith(search, Qt::CaseInsensitive))
            list << row;
    }
    return list;
}

} // namespace SpeciesList
