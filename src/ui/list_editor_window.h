#pragma once

#include "name_list_window.h"

#include <utility>

/** A name-list window whose commands go straight to a list service of the same interface. */
template <typename List> class ListEditorWindow : public NameListWindow
{
public:
    /** The arguments after the parent build the list service. */
    template <typename... ListArgs>
    ListEditorWindow(const QString& caption, const QString& objectName, QWidget* parent, ListArgs&&... listArgs)
        : NameListWindow(caption, objectName, parent), m_list(std::forward<ListArgs>(listArgs)...)
    {
    }

protected:
    QStringList items() const override { return m_list.items(); }
    bool add(const QString& text) override { return m_list.add(text); }
    bool removeAt(int row) override { return m_list.removeAt(row); }
    int moveUp(int row) override { return m_list.moveUp(row); }
    int moveDown(int row) override { return m_list.moveDown(row); }
    bool save() override { return m_list.save(); }

    List m_list;
};
