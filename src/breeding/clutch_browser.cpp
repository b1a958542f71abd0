/*
 * Backs the clutch records window with queries over the workspace's database. One column table
 * feeds both the grid titles and the SELECT list, so the titles and the values stay in the same
 * order. The date range is read from and written to the Cdate1 settings file in the keeper's date
 * format. Hatchling rows come from ClutchRecords, whose error text is turned into nullopt here.
 * Deleting a clutch checks the chosen row again inside an immediate transaction before removing
 * it.
 */
#include "clutch_browser.h"

#include "clutch_records.h"

#include "date_text.h"
#include "schema.h"
#include "workspace.h"

#include <QSqlQuery>

namespace {

// One grid column as a table and a field name in Latin-1. clutchColumns uses only the field;
// clutches quotes both.
struct Column
{
    const char* table;
    const char* field;
};

// The clutch grid: the clutch's own fields with the female's morph, name, species, common name and tub.
const Column clutchGrid[] = {
    {"Clutch", "ClutchID"},
    {"Clutch", "Date"},
    {"Clutch", "FemaleID"},
    {"Master", "Morph"},
    {"Master", "Name"},
    {"Master", "Species"},
    {"Master", "CommonName"},
    {"Clutch", "IncubationType"},
    {"Clutch", "MaleID"},
    {"Clutch", "malemorph"},
    {"Clutch", "N_goodlive"},
    {"Clutch", "N_badlive"},
    {"Clutch", "N_totallive"},
    {"Clutch", "N_eggslaidgood"},
    {"Clutch", "N_eggslaidbad"},
    {"Clutch", "N_eggslaidtotal"},
    {"Clutch", "FirstEggPiping"},
    {"Clutch", "ProjectedHatchDate"},
    {"Clutch", "FinalNumberHatchlings"},
    {"Clutch", "FinalNumberLiveBorn"},
    {"Clutch", "Sire2"},
    {"Clutch", "Sire3"},
    {"Clutch", "Sire4"},
    {"Clutch", "Sire5"},
    {"Master", "rackid"},
    {"Master", "tubid"},
};

// Only the field is double-quoted, for example Master."Morph", which lets field names such as Date
// appear in SQL.
QString quoted(const QString& table, const QString& field)
{
    return QStringLiteral("%1.\"%2\"").arg(table, field);
}

// Any filter type other than SpeciesName uses the CommonName column.
QString filterField(ClutchBrowser::FilterType type)
{
    return type == ClutchBrowser::FilterType::SpeciesName ? QStringLiteral("Species") : QStringLiteral("CommonName");
}

} // namespace

QString ClutchBrowser::deleteQuestion()
{
    return QStringLiteral("Are you Sure?  The Clutch Actvity record will NOT be deleted.  This feature should only be "
                          "used in the event that a Clutch record exists without a matching Activity record for that "
                          "Clutch.");
}

QString ClutchBrowser::goneMessage()
{
    return QStringLiteral("This clutch record is no longer there (another workstation may have deleted it); nothing "
                          "was deleted.");
}

// Field names in clutchGrid order. Title i matches query column i + 1 of clutches, because query
// column 0 is the row key.
QStringList ClutchBrowser::clutchColumns()
{
    QStringList names;
    for (const Column& c : clutchGrid)
        names << QString::fromLatin1(c.field);
    return names;
}

ClutchBrowser::ClutchBrowser(Workspace& ws) : m_ws(ws) {}

ClutchBrowser::Range ClutchBrowser::defaultRange(const QDate& today)
{
    // QDate::addYears takes 29 February to 28 February of a year without one.
    return {today.addYears(-1), today};
}

// Each line is parsed on its own. A valid end line with an unreadable start line gives the default
// start and the stored end. If the file is missing, the whole default range is used.
ClutchBrowser::Range ClutchBrowser::openingRange() const
{
    Range range = defaultRange(m_ws.clock().today());
    const SettingsFiles files = m_ws.files();
    if (!files.exists(SettingFile::Cdate1Ini))
        return range;
    // A line that holds no date (an edited file, another date format) keeps the opening date of its own.
    const QDate start = DateText::parse(files.line(SettingFile::Cdate1Ini, 1).trimmed(), m_ws.usDateFormat);
    const QDate end = DateText::parse(files.line(SettingFile::Cdate1Ini, 2).trimmed(), m_ws.usDateFormat);
    if (start.isValid())
        range.start = start;
    if (end.isValid())
        range.end = end;
    return range;
}

// Writes the same display format that openingRange parses, so reading the file back gives the same
// dates while usDateFormat stays unchanged.
bool ClutchBrowser::saveRange(const Range& range, QString* error) const
{
    return m_ws.files().writeLines(
        SettingFile::Cdate1Ini,
        {DateText::display(range.start, m_ws.usDateFormat), DateText::display(range.end, m_ws.usDateFormat)}, error);
}

// DISTINCT applies to the pair, so a species stored with two common names appears twice. For
// example, species X with common names A and B gives "Show All", X, X.
std::optional<QStringList> ClutchBrowser::filterValues(FilterType type, QString* error) const
{
    const QString sql = type == FilterType::SpeciesName
                            ? QStringLiteral("SELECT DISTINCT Species, CommonName FROM Master ORDER BY Species ASC")
                            : QStringLiteral("SELECT DISTINCT CommonName, Species FROM Master ORDER BY CommonName ASC");
    QSqlQuery q;
    if (!m_ws.db().select(q, sql, {}, error))
        return std::nullopt;
    QStringList values{showAll()};
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// Dates are compared in their stored text form, and both ends are included. Query column 0 is the
// row key, which goes to keys; the remaining columns fill rows, so keys.at(i) names the Clutch row
// shown in rows.at(i).
std::optional<ClutchBrowser::ClutchList> ClutchBrowser::clutches(const Range& range, FilterType type,
                                                                 const QString& value, QString* error) const
{
    QStringList fields;
    for (const Column& c : clutchGrid)
        fields << quoted(QString::fromLatin1(c.table), QString::fromLatin1(c.field));
    QString sql = QStringLiteral("SELECT Clutch.%1, %2 FROM Clutch, Master WHERE Clutch.FemaleID = Master.Id "
                                 "AND Clutch.\"Date\" >= ? AND Clutch.\"Date\" <= ?")
                      .arg(Database::rowKey(), fields.join(QStringLiteral(", ")));
    // The values are bound in placeholder order: start, end, and then the filter value when one is
    // added.
    QVariantList values{DateText::stored(range.start), DateText::stored(range.end)};
    if (value != showAll()) {
        // An empty field and NULL are alike: the empty entry of the list finds the animals without a value.
        sql += QStringLiteral(" AND COALESCE(%1, '') = ?").arg(quoted(QStringLiteral("Master"), filterField(type)));
        values << value;
    }
    // Table order breaks ties between clutches of the same date, so their order stays the same
    // from one query to the next.
    sql += QStringLiteral(" ORDER BY Clutch.\"Date\", Clutch.%1").arg(Database::tableOrder());

    QSqlQuery q;
    if (!m_ws.db().select(q, sql, values, error))
        return std::nullopt;
    ClutchList list;
    list.rows.fields = clutchColumns();
    while (q.next()) {
        list.keys << q.value(0);
        QVariantList row;
        for (int i = 0; i < list.rows.fields.size(); ++i)
            row << q.value(i + 1);
        list.rows.rows << row;
    }
    return list;
}

// ClutchRecords::hatchlings returns a field list even when it fails, so only the error text
// decides between rows and nullopt.
std::optional<QueryRows> ClutchBrowser::hatchlings(const QString& clutchId, QString* error) const
{
    QString readError;
    QueryRows rows = ClutchRecords::hatchlings(m_ws.db(), clutchId, &readError);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    return rows;
}

std::optional<QStringList> ClutchBrowser::hatchlingIds(const QString& clutchId, QString* error) const
{
    QSqlQuery q;
    if (!m_ws.db().select(
            q, QStringLiteral("SELECT Id FROM Master2 WHERE ClutchID = ? ORDER BY %1").arg(Database::tableOrder()),
            {clutchId}, error))
        return std::nullopt;
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

// If the rows have no Id field, indexOf gives -1 and each row adds an empty string. The list is
// empty, and the message is set, only when there are no rows.
QStringList ClutchBrowser::labelIds(const QueryRows& hatchlings, QString* message)
{
    const int idColumn = hatchlings.fields.indexOf(QStringLiteral("Id"));
    QStringList ids;
    for (const QVariantList& row : hatchlings.rows)
        ids << row.value(idColumn).toString();
    if (ids.isEmpty() && message)
        *message = noRecordsMessage();
    return ids;
}

// message is written without a null check, so callers must pass one. The immediate transaction
// starts before the count, so the check and the delete see the same row.
ClutchBrowser::DeleteOutcome ClutchBrowser::deleteClutch(const QVariant& key, const QString& femaleId,
                                                         const QString& clutchId, QString* message) const
{
    Database& db = m_ws.db();
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        *message = tx.error();
        return DeleteOutcome::Failed;
    }
    // Read afresh inside the transaction: only the row the keeper chose, and only while it is still that clutch.
    const QString where = QStringLiteral("%1 = ? AND FemaleID = ? AND ClutchID = ?").arg(Database::rowKey());
    QString error;
    const QVariant found =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Clutch WHERE %1").arg(where), {key, femaleId, clutchId}, &error);
    if (!error.isEmpty()) {
        *message = error;
        return DeleteOutcome::Failed;
    }
    // A key that no longer matches this female and clutch ID counts as gone, even if a row with
    // that key still exists.
    if (found.toInt() == 0) {
        *message = goneMessage();
        return DeleteOutcome::Gone;
    }
    if (!db.exec(QStringLiteral("DELETE FROM Clutch WHERE %1").arg(where), {key, femaleId, clutchId}, &error) ||
        !tx.commit(&error)) {
        *message = error;
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Deleted;
}
