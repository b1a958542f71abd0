#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Workspace;

/**
 * The navigation tree: the active animals grouped by species. Built once at start into Data/tree.ini, so it shows
 * the collection as it was then; its window loads the file and jumps to a clicked animal.
 */
class NavigationTree
{
public:
    /** One species with its animals' IDs. Animals without a species come first in a group with no heading. */
    struct Group
    {
        QString species;
        bool headed = true;
        QStringList ids;
    };

    static QString caption() { return QStringLiteral("Vexlo Navigation Tree"); }

    explicit NavigationTree(Workspace& workspace);

    /** The lines of the tree file: a species line, then a tab and the ID for each of its active animals. */
    QStringList fileLines(QString* error = nullptr) const;
    /** Writes Data/tree.ini from the data (empty when no animal is active). */
    bool build(QString* error = nullptr) const;

    /** The groups of Data/tree.ini in file order; none when the file is missing. */
    QList<Group> load() const;

    /**
     * A click on an animal's node: the animal whose ID equals the text becomes the current animal, unless there
     * is none or the main window's filter hides it. True when the current animal changed.
     */
    bool jumpTo(const QString& nodeText) const;

private:
    Workspace& m_ws;
};
