/*
 * Shows and edits the cage type list held by CageTypes. The list is loaded once at construction,
 * Add and Remove change the in-memory list and redraw it, and the list is written back only when
 * the dialog finishes. Pressing Return in the line edit also adds.
 */
#include "cage_types_window.h"

#include "prompter.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CageTypesWindow::CageTypesWindow(SettingsFiles files, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_types(std::move(files)), m_prompter(prompter), m_list(new QListWidget(this)),
      m_edit(new QLineEdit(CageTypes::promptText(), this))
{
    setObjectName(QStringLiteral("cageTypesWindow"));
    setWindowTitle(QStringLiteral("Cage Types"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_list->setObjectName(QStringLiteral("cageTypeList"));
    m_edit->setObjectName(QStringLiteral("cageTypeEdit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button("Add", "addButton"), &QPushButton::clicked, this, &CageTypesWindow::onAdd);
    connect(button("Remove", "removeButton"), &QPushButton::clicked, this, &CageTypesWindow::onRemove);
    connect(button("Close", "closeButton"), &QPushButton::clicked, this, &QWidget::close);
    layout->addLayout(buttons);
    connect(m_edit, &QLineEdit::returnPressed, this, &CageTypesWindow::onAdd);
    m_types.load();
    showItems();
    resize(320, 400);
}

// Redraws the whole list from m_types, so list rows keep matching the indexes that removeAt
// receives.
void CageTypesWindow::showItems()
{
    m_list->clear();
    m_list->addItems(m_types.items());
}

void CageTypesWindow::onAdd()
{
    // When add refuses the text, the edit keeps it so the user can correct it.
    if (!m_types.add(m_edit->text()))
        return;
    showItems();
    m_edit->clear();
}

void CageTypesWindow::onRemove()
{
    // currentRow is -1 when nothing is selected; it is passed on unchanged, and the list is
    // redrawn only if removeAt reports a removal.
    if (m_types.removeAt(m_list->currentRow()))
        showItems();
}

// Close, Escape and the window's close box all finish through done. m_saved makes the save run
// only once even if done is reached again, and a failed save is reported but does not keep the
// dialog open.
void CageTypesWindow::done(int result)
{
    if (!m_saved) {
        QString error;
        if (!m_types.save(&error))
            m_prompter.error(error);
        m_saved = true;
    }
    QDialog::done(result);
}
