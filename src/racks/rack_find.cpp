/*
 * Backs the rack window's animal picker: the species drop-down, the filtered and sorted animal
 * list, and the scan box. The list and the species choices come from Master. Scanned codes are
 * resolved through Codes against the same database. Failed list queries just yield fewer rows,
 * while scan errors and unknown codes are shown through the prompter.
 */
#include "rack_find.h"

#include "animal_filter.h"
#include "codes.h"
#include "database.h"
#include "prompter.h"

QString RackFind::allSpecies()
{
    return QStringLiteral("Show All Species");
}

QStringList RackFind::headings()
{
    return {QStringLiteral("Id"),    QStringLiteral("Name"), QStringLiteral("Species"), QStringLiteral("CommonName"),
            QStringLiteral("Morph"), QStringLiteral("Sex"),  QStringLiteral("rackid"),  QStringLiteral("tubid")};
}

RackFind::RackFind(Database& db, Prompter& prompter) : m_db(db), m_prompter(prompter) {}

QStringList RackFind::speciesChoices() const
{
    QStringList choices{allSpecies()};
    QSqlQuery q;
    // When the query fails, only the "Show All Species" choice is offered. NULL and empty species
    // are left out.
    if (m_db.select(q, QStringLiteral("SELECT DISTINCT Species FROM Master WHERE COALESCE(Species, '') <> '' "
                                      "ORDER BY Species ASC")))
        while (q.next())
            choices << q.value(0).toString();
    return choices;
}

QList<PickerRow> RackFind::rows(Sort sort, bool filterBySpecies, const QString& species,
                                const AnimalFilter& filter) const
{
    QStringList conditions;
    QVariantList values;
    // The species is bound as a value. The hide filter's condition is appended to the SQL text as
    // given.
    if (filterBySpecies && !species.isEmpty() && species != allSpecies()) {
        conditions << QStringLiteral("Species = ?");
        values << species;
    }
    // The hide filter holds one condition at most: the hide command checked last is the one that applies.
    const QString hide = filter.sqlCondition();
    if (!hide.isEmpty())
        conditions << hide;
    QString sql = QStringLiteral("SELECT Id, Name, Species, CommonName, Morph, Sex, rackid, tubid FROM Master");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // A name sort breaks ties by Id, so animals with the same name keep a fixed order.
    sql += sort == Sort::ById ? QStringLiteral(" ORDER BY Id ASC") : QStringLiteral(" ORDER BY Name ASC, Id ASC");

    QList<PickerRow> list;
    QSqlQuery q;
    // A failed query yields an empty list, with nothing shown.
    if (!m_db.select(q, sql, values))
        return list;
    while (q.next())
        list << PickerRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()};
    return list;
}

RackFind::Scan RackFind::scan(const QString& text, const QString& caseMode, QString* animalId)
{
    // Any length other than 9 just waits, so partial input from a scanner triggers no lookup.
    if (text.size() != 9)
        return Scan::Waiting;
    // The cased form is used only in the not-found message. The lookup itself receives the raw
    // text together with the case mode.
    const QString cased = Codes::casedForLookup(text, caseMode, Codes::UnknownCaseMode::AsScanned).value_or(text);
    QString error;
    const std::optional<QString> found =
        Codes::lookupAnimalId(m_db, text, caseMode, Codes::UnknownCaseMode::AsScanned, &error);
    // A lookup error takes precedence over a not-found result and is shown as an error instead.
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return Scan::NotFound;
    }
    if (!found) {
        m_prompter.message(QStringLiteral("Scan Code Not Found in System for ") + cased);
        return Scan::NotFound;
    }
    if (animalId)
        *animalId = *found;
    return Scan::Found;
}
