#pragma once

#include <QStringList>

/** An ordered list of names with the moves of the list editors; a row index of -1 means "no selection". */
class ListEditor
{
public:
    ListEditor() = default;
    explicit ListEditor(QStringList items) : m_items(std::move(items)) {}

    const QStringList& items() const { return m_items; }
    void append(const QString& item) { m_items.append(item); }
    /** Removes the row; false when there is no such row. */
    bool removeAt(int row);
    /** Moves the row one place up and returns where it is now selected (unchanged on the first row or none). */
    int moveUp(int row);
    /** Moves the row one place down; unchanged on the last row or none. */
    int moveDown(int row);

private:
    QStringList m_items;
};
