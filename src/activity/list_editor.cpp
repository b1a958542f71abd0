/*
 * Holds the names in a QStringList; moves swap neighbours, and an out-of-range row changes nothing
 * and is returned as given.
 */
#include "list_editor.h"

bool ListEditor::removeAt(int row)
{
    if (row < 0 || row >= m_items.size())
        return false;
    m_items.removeAt(row);
    return true;
}

int ListEditor::moveUp(int row)
{
    if (row <= 0 || row >= m_items.size())
        return row;
    m_items.swapItemsAt(row, row - 1);
    return row - 1;
}

int ListEditor::moveDown(int row)
{
    if (row < 0 || row >= m_items.size() - 1)
        return row;
    m_items.swapItemsAt(row, row + 1);
    return row + 1;
}
