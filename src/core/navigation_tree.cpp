/*
 * Builds and reads the navigation tree file. fileLines turns the active Master rows into species
 * lines, each followed by tab-prefixed IDs. build writes those lines to the tree setting file, and
 * load parses them back into groups. jumpTo makes a clicked ID the workspace's current animal when
 * the main window's filter lets it through.
 */
#include "navigation_tree.h"

#include "settings_files.h"
#include "workspace.h"

#include <QSqlQuery>

namespace {
const QChar Tab = QLatin1Char('\t');
}

NavigationTree::NavigationTree(Workspace& workspace) : m_ws(workspace) {}

QStringList NavigationTree::fileLines(QString* error) const
{
    // A flag with no value counts as not true: such an animal is active. NULL and '' species sort together.
    QSqlQuery q;
    if (!m_ws.db().select(q,
                          QStringLiteral("SELECT COALESCE(Species, ''), Id FROM Master WHERE COALESCE(Inactive, 0) = 0 "
                                         "ORDER BY COALESCE(Species, ''), Id"),
                          {}, error))
        return {};
    QStringList lines;
    QString previous;
    while (q.next()) {
        const QString species = q.value(0).toString();
        // Rows come sorted by species, so a heading is written only when the species changes.
        // Because previous starts empty, animals with no species lead without a heading: ("",A1),
        // ("Boa",B1) gives "\tA1", "Boa", "\tB1".
        if (species != previous)
            lines << species;
        previous = species;
        lines << Tab + q.value(1).toString();
    }
    return lines;
}

bool NavigationTree::build(QString* error) const
{
    QString readError;
    const QStringList lines = fileLines(&readError);
    // The error text is checked rather than an empty list, because no active animal also yields an
    // empty list.
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    return m_ws.files().writeLines(SettingFile::TreeIni, lines, error);
}

QList<NavigationTree::Group> NavigationTree::load() const
{
    QList<Group> groups;
    for (const QString& line : m_ws.files().lines(SettingFile::TreeIni)) {
        if (line.startsWith(Tab)) {
            // An ID before any heading opens the unheaded group of animals without a species.
            if (groups.isEmpty())
                groups << Group{QString(), false, {}};
            groups.last().ids << line.mid(1);
        } else {
            groups << Group{line, true, {}};
        }
    }
    return groups;
}

bool NavigationTree::jumpTo(const QString& nodeText) const
{
    const QString filter = m_ws.filter.sqlCondition();
    const QString sql = QStringLiteral("SELECT Id FROM Master WHERE Id = ?%1")
                            .arg(filter.isEmpty() ? QString() : QStringLiteral(" AND ") + filter);
    if (!m_ws.db().scalar(sql, {nodeText}).isValid())
        return false;
    m_ws.currentAnimalId = nodeText;
    return true;
}
