#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

/**
 * The window of the small name-list editors: the list, an edit box, "Add to List", "Delete Selected", "Move Up",
 * "Move Down" and OK. Subclasses pass each command to their list service; closing by any means saves the list.
 */
class NameListWindow : public QDialog
{
    Q_OBJECT
public:
    NameListWindow(const QString& caption, const QString& objectName, QWidget* parent = nullptr);

    /** Shows the list's items and selects a row (-1: none). */
    void showItems(int selectRow = -1);

Q_SIGNALS:
    /** Emitted once the list was written at closing. */
    void listClosed();

protected:
    virtual QStringList items() const = 0;
    virtual bool add(const QString& text) = 0;
    virtual bool removeAt(int row) = 0;
    virtual int moveUp(int row) = 0;
    virtual int moveDown(int row) = 0;
    virtual bool save() = 0;

    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    int selectedRow() const;
    void finishClosing();

    QListWidget* m_list;
    QLineEdit* m_edit;
    bool m_closed = false;
};
