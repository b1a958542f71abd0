/*
 * A base dialog for editing a list of names. The subclass supplies the data through the pure
 * virtual items, add, removeAt, moveUp, moveDown and save, and this class wires the buttons to
 * them. After each command the whole list is redrawn from items(), and the row to select is taken
 * from the command's outcome. OK (through done) and a window close both end in finishClosing,
 * which saves once and emits listClosed.
 */
#include "name_list_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

NameListWindow::NameListWindow(const QString& caption, const QString& objectName, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_edit(new QLineEdit(this))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    m_list->setObjectName(QStringLiteral("nameList"));
    m_edit->setObjectName(QStringLiteral("nameEdit"));

    const auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off on every button and OK not the default, Enter neither closes the
        // dialog nor presses a focused button. Enter in the edit box reaches only the add
        // connection.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* addButton = button("Add to List", "addToListButton");
    QPushButton* deleteButton = button("Delete Selected", "deleteSelectedButton");
    QPushButton* upButton = button("Move Up", "moveUpButton");
    QPushButton* downButton = button("Move Down", "moveDownButton");
    QPushButton* okButton = button("OK", "okButton");
    okButton->setDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 6, 1);
    layout->addWidget(upButton, 0, 1);
    layout->addWidget(downButton, 1, 1);
    layout->addWidget(deleteButton, 2, 1);
    layout->setRowStretch(3, 1);
    layout->addWidget(m_edit, 6, 0);
    layout->addWidget(addButton, 6, 1);
    layout->addWidget(okButton, 7, 1);
    layout->setColumnStretch(0, 1);
    resize(420, 480);

    connect(addButton, &QPushButton::clicked, this, [this] {
        if (add(m_edit->text())) {
            m_edit->clear();
            // After a successful add, the last row is selected.
            showItems(int(items().size()) - 1);
        }
        m_edit->setFocus();
    });
    // Enter in the edit box adds, as the button does.
    connect(m_edit, &QLineEdit::returnPressed, addButton, &QPushButton::click);
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        const int row = selectedRow();
        // Keeping the deleted row's index selects the item that moved up into it, or the new last
        // row. For example, deleting row 2 of 3 gives min(2, 1) = 1. An emptied list gives -1, so
        // no row is selected.
        if (row >= 0 && removeAt(row))
            showItems(std::min(row, int(items().size()) - 1));
    });
    // The subclass's move returns the row to select, and it receives -1 when no row is selected. A
    // row outside the list selects nothing in showItems.
    connect(upButton, &QPushButton::clicked, this, [this] { showItems(moveUp(selectedRow())); });
    connect(downButton, &QPushButton::clicked, this, [this] { showItems(moveDown(selectedRow())); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void NameListWindow::showItems(int selectRow)
{
    m_list->clear();
    m_list->addItems(items());
    if (selectRow >= 0 && selectRow < m_list->count()) {
        m_list->setCurrentRow(selectRow);
        m_list->scrollToItem(m_list->currentItem());
    }
}

int NameListWindow::selectedRow() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // A current item counts only while it is selected, so a current but unselected item yields -1.
    return item && item->isSelected() ? m_list->row(item) : -1;
}

void NameListWindow::finishClosing()
{
    // std::exchange returns the previous flag, so a second call returns at once and the list is
    // saved and announced only once.
    if (std::exchange(m_closed, true))
        return;
    save();
    Q_EMIT listClosed();
}

// done() covers OK and the dialog's accept or reject paths, while closeEvent covers closing the
// window. The guard in finishClosing keeps them from saving twice.
void NameListWindow::done(int result)
{
    finishClosing();
    QDialog::done(result);
}

void NameListWindow::closeEvent(QCloseEvent* event)
{
    finishClosing();
    QDialog::closeEvent(event);
}
