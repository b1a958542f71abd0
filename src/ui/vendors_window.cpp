/*
 * Builds the window-modal vendors dialog around a vendor-kind ContactBook and a ContactForm
 * showing the book's current row. The book holds the browsing or editing state. Each command calls
 * the book, has the form redisplay, and then calls followState, which sets the form and the two
 * groups of buttons and menu actions to match that state. Save and Delete emit vendorsChanged only
 * when the book reports success.
 */
#include "vendors_window.h"

#include "contact_form.h"
#include "workspace.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

VendorsWindow::VendorsWindow(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_book(ws.db(), prompter, ContactBook::Kind::Vendors), m_form(new ContactForm(m_book, this))
{
    setObjectName(QStringLiteral("vendorsWindow"));
    setWindowTitle(QStringLiteral("Vendors"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window waits while the vendors are edited.
    setWindowModality(Qt::WindowModal);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    layout->addWidget(m_form);
    auto* note = new QLabel(
        QStringLiteral(
            "Did you know: you can right click on any source field to see your list of animal vendor names?"),
        this);
    note->setObjectName(QStringLiteral("vendorNote"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    // Each command gets a button and a File menu action bound to the same slot. The editing flag
    // files both into the lists that followState toggles, so Save is enabled only while editing
    // and New only while browsing.
    struct Command
    {
        const char* caption;
        const char* name;
        void (VendorsWindow::*slot)();
        bool editing; // enabled while a vendor is being edited (else while browsing)
    } commands[] = {
        {"New", "New", &VendorsWindow::startNew, false},
        {"Edit", "Edit", &VendorsWindow::onEdit, false},
        {"Save", "Save", &VendorsWindow::onSave, true},
        {"Cancel", "Cancel", &VendorsWindow::onCancel, true},
    };
    for (const Command& c : commands) {
        auto* button = new QPushButton(QString::fromLatin1(c.caption), this);
        // Names come from the name field, lowercased for buttons: "New" gives newButton and
        // actionNew.
        button->setObjectName(QString::fromLatin1(c.name).toLower() + QStringLiteral("Button"));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, c.slot);
        buttons->addWidget(button);
        (c.editing ? m_whileEditing : m_whileBrowsing) << button;
        QAction* action = file->addAction(QString::fromLatin1(c.caption));
        action->setObjectName(QStringLiteral("action") + QString::fromLatin1(c.name));
        connect(action, &QAction::triggered, this, c.slot);
        (c.editing ? m_editingActions : m_browsingActions) << action;
    }
    // Delete has a menu action but no button, and counts as a browsing command.
    QAction* remove = file->addAction(QStringLiteral("Delete"));
    remove->setObjectName(QStringLiteral("actionDelete"));
    connect(remove, &QAction::triggered, this, &VendorsWindow::onDelete);
    m_browsingActions << remove;
    buttons->addStretch(1);
    auto* list = new QPushButton(QStringLiteral("View Vendor List"), this);
    list->setObjectName(QStringLiteral("viewVendorListButton"));
    list->setAutoDefault(false);
    // "View Vendor List" is in neither group, so it stays enabled in both states.
    connect(list, &QPushButton::clicked, this, &VendorsWindow::vendorListRequested);
    buttons->addWidget(list);
    layout->addLayout(buttons);

    // Each move reported by the form brings the enabled state back in line with the book.
    connect(m_form, &ContactForm::moved, this, &VendorsWindow::followState);
    // The book is loaded before the first showRow, so the form opens on data; followState then
    // sets the starting state.
    m_book.refresh();
    m_form->showRow();
    followState();
    resize(560, 600);
}

// The form's editability and every grouped command follow one flag, so one of the two groups is
// always enabled and the other disabled.
void VendorsWindow::followState()
{
    const bool editing = m_book.isEditing();
    m_form->setEditable(editing);
    for (QWidget* w : std::as_const(m_whileBrowsing))
        w->setEnabled(!editing);
    for (QWidget* w : std::as_const(m_whileEditing))
        w->setEnabled(editing);
    for (QAction* a : std::as_const(m_browsingActions))
        a->setEnabled(!editing);
    for (QAction* a : std::as_const(m_editingActions))
        a->setEnabled(editing);
}

void VendorsWindow::startNew()
{
    m_book.startNew();
    m_form->showRow();
    followState();
    // Focus is set last, after followState has made the form editable.
    m_form->focusName();
}

void VendorsWindow::onEdit()
{
    m_book.edit();
    followState();
    m_form->focusName();
}

void VendorsWindow::onSave()
{
    // The form is redisplayed and the state synced whether or not the save succeeded, so after a
    // failed save the window shows whatever state the book kept.
    if (m_book.save())
        Q_EMIT vendorsChanged();
    m_form->showRow();
    followState();
}

void VendorsWindow::onCancel()
{
    m_book.cancel();
    m_form->showRow();
    followState();
}

void VendorsWindow::onDelete()
{
    // As with Save, the form and state are refreshed even when nothing was removed.
    if (m_book.removeCurrent())
        Q_EMIT vendorsChanged();
    m_form->showRow();
    followState();
}
