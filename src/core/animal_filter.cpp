/*
 * Keeps the main window's filter state: at most one active hide command plus the Show All mark.
 * The state round-trips through the four filter.ini lines and becomes the SQL condition on Master
 * used by the view and by shownMorph.
 */
#include "animal_filter.h"

#include "database.h"

#include <QSqlQuery>

void AnimalFilter::toggle(Hide which)
{
    // Toggling the active command clears it, and toggling another replaces it: Sold then Deceased
    // leaves only Deceased.
    m_hide = (m_hide == which) ? Hide::None : which;
}

void AnimalFilter::showAll()
{
    m_hide = Hide::None;
}

void AnimalFilter::restore(const QStringList& lines)
{
    m_hide = Hide::None;
    m_showAll = false;
    // A missing line reads as empty and so counts as false, as does anything other than exactly
    // 'true'.
    const auto isTrue = [&](int index) { return lines.value(index) == QLatin1String("true"); };
    if (isTrue(0))
        toggle(Hide::Sold);
    if (isTrue(1))
        toggle(Hide::Deceased);
    if (isTrue(2))
        toggle(Hide::Inactive);
    // Show All runs last, so a true fourth line clears any hide mark restored above it.
    if (isTrue(3)) {
        showAll();
        m_showAll = true;
    }
}

QStringList AnimalFilter::lines() const
{
    const auto text = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return {text(hideSold()), text(hideDeceased()), text(hideInactive()), text(m_showAll)};
}

QString AnimalFilter::sqlCondition() const
{
    // A flag with no value counts as false: such an animal is shown.
    switch (m_hide) {
    case Hide::Sold:
        // The columns are qualified with Master so the condition stays unambiguous in queries that
        // join other tables.
        return QStringLiteral("COALESCE(\"Master\".\"Sold\", 0) = 0");
    case Hide::Deceased:
        return QStringLiteral("COALESCE(\"Master\".\"Dead\", 0) = 0");
    case Hide::Inactive:
        return QStringLiteral("COALESCE(\"Master\".\"Inactive\", 0) = 0");
    case Hide::None:
        break;
    }
    return {};
}

std::optional<QString> AnimalFilter::shownMorph(Database& db, const QString& id, QString* error) const
{
    if (id.isEmpty())
        return std::nullopt;
    QString sql = QStringLiteral("SELECT COALESCE(Morph, '') FROM Master WHERE Id = ?");
    const QString condition = sqlCondition();
    // Parenthesized so the condition binds as one term after AND.
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND (") + condition + QStringLiteral(")");
    QSqlQuery q;
    if (!db.select(q, sql, {id}, error) || !q.next())
        return std::nullopt;
    return q.value(0).toString();
}
