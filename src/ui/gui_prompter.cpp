/*
 * Implements the prompter interface with Qt dialogs: message boxes for questions, input and file
 * dialogs for text and paths, and small form dialogs for choosing texts or dates. Every dialog is
 * parented through dialogParent(), which picks the window the keeper is working in and remembers
 * it in m_last for the next question. Message boxes and the form dialogs force the arrow cursor
 * while they run and restore the earlier override afterwards. The methods that return an optional
 * give std::nullopt when the keeper cancels, so callers can tell a cancel from an empty answer.
 */
#include "gui_prompter.h"

#include "date_text.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

// m_last starts null, so the first question goes straight to the active window, a found program
// window or this parent.
GuiPrompter::GuiPrompter(QWidget* parent) : m_parent(parent) {}

QWidget* GuiPrompter::dialogParent() const
{
    // A question belongs to the window the keeper works in (the photo editor, the scanning window, a dialog), which
    // then stays in front when it is answered: the window manager hands the focus back to a box's own window.
    const auto working = [](const QWidget* w) {
        return w && w->isVisible() && w->isEnabled() &&
               (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
    };
    QWidget* active = QApplication::activeWindow();
    QWidget* chosen = nullptr;
    if (working(active)) {
        chosen = active;
    } else if (working(m_last)) {
        chosen = m_last;
    } else {
        // The first working window found is kept, but a later one may replace m_parent, so another
        // program window is preferred over the parent when both qualify; open message boxes are
        // never chosen.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (working(w) && !qobject_cast<QMessageBox*>(w) && (!chosen || chosen == m_parent))
                chosen = w;
        }
    }
    // When nothing qualifies, a visible but disabled active window is still preferred to the
    // parent; a null m_parent leaves the dialog without a parent window.
    if (!chosen)
        chosen = active && active->isVisible() ? active : m_parent;
    // m_last turns null once its window is deleted, and working() rejects a null pointer, so a
    // closed window is not chosen again.
    m_last = chosen;
    return chosen;
}

Prompter::Answer GuiPrompter::ask(Kind kind, Buttons buttons, const QString& text)
{
    // The box lives on the stack and is gone once the answer is read.
    QMessageBox box(dialogParent());
    box.setWindowTitle(QApplication::applicationName());
    box.setText(text);
    switch (kind) {
    case Kind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Kind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::OkAbort:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Abort);
        break;
    case Buttons::YesCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        break;
    }
    // The cursor may be the hourglass of a long operation; a question needs the arrow.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // exec() returns the value of the standard button pressed, which the switch below maps back to
    // an Answer.
    const int pressed = box.exec();
    QApplication::restoreOverrideCursor();
    switch (pressed) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Any other result counts as No for a yes/no question and as Ok for every other set of
        // buttons.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

std::optional<QString> GuiPrompter::askText(const QString& title, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), title, label, QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt; text accepted empty comes back as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> GuiPrompter::chooseFile(FileMode mode, const QString& title, const QString& directory,
                                               const QString& filter)
{
    QString chosen;
    switch (mode) {
    case FileMode::Open:
        chosen = QFileDialog::getOpenFileName(dialogParent(), title, directory, filter);
        break;
    case FileMode::Save:
        chosen = QFileDialog::getSaveFileName(dialogParent(), title, directory, filter);
        break;
    case FileMode::Folder:
        // The folder dialog takes no filter, so filter has no effect in this mode.
        chosen = QFileDialog::getExistingDirectory(dialogParent(), title, directory);
        break;
    }
    // The file dialogs report a cancel as an empty path, which is turned into nullopt here.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

namespace {

/** A dialog with the label on top, the fields in a form and OK / Cancel below. */
class PromptDialog : public QDialog
{
public:
    PromptDialog(QWidget* parent, const QString& title, const QString& label) : QDialog(parent)
    {
        // An empty title falls back to the application name, as the message boxes use.
        setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
        auto* layout = new QVBoxLayout(this);
        if (!label.isEmpty())
            layout->addWidget(new QLabel(label, this));
        // The form is added to the dialog's layout, so the dialog owns it and the fields added to
        // it later.
        m_form = new QFormLayout;
        layout->addLayout(m_form);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->setObjectName(QStringLiteral("promptButtons"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    QFormLayout* form() const { return m_form; }

    // Same cursor handling as ask(): the arrow is forced for the dialog and the earlier cursor
    // comes back afterwards.
    bool run()
    {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int result = exec();
        QApplication::restoreOverrideCursor();
        return result == QDialog::Accepted;
    }

private:
    QFormLayout* m_form;
};

QDateEdit* dateEdit(QWidget* parent, const QString& name, const QDate& date, bool usFormat)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(DateText::displayFormat(usFormat));
    // An invalid date opens the picker on today, so the picker never starts empty.
    edit->setDate(date.isValid() ? date : QDate::currentDate());
    return edit;
}

} // namespace

std::optional<QString> GuiPrompter::chooseText(const QString& title, const QString& label, const QStringList& items,
                                               const QString& initial)
{
    PromptDialog dialog(dialogParent(), title, label);
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName(QStringLiteral("promptChoice"));
    combo->setEditable(true);
    // NoInsert keeps typed text out of the list but still returns it through currentText(), so the
    // keeper may answer with a text that is not among the items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setMinimumContentsLength(24);
    // With no initial text the first item is preselected; with no items and no initial text the
    // field starts empty.
    combo->setCurrentText(initial.isEmpty() && !items.isEmpty() ? items.first() : initial);
    dialog.form()->addRow(combo);
    if (!dialog.run())
        return std::nullopt;
    // The edited text is returned as it stands, even when it matches none of the items.
    return combo->currentText();
}

std::optional<QStringList> GuiPrompter::chooseTexts(const QString& title, const QString& label,
                                                    const QStringList& items)
{
    PromptDialog dialog(dialogParent(), title, label);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("promptChoices"));
    // A click picks an item or lets it go again; nothing is picked at first.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->addItems(items);
    list->setMinimumHeight(240);
    dialog.form()->addRow(list);
    if (!dialog.run())
        return std::nullopt;
    QStringList picked;
    // Picked texts come back in list order, not in the order they were clicked.
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            picked << list->item(i)->text();
    }
    // Accepting with nothing picked gives an empty list, which differs from the nullopt of Cancel.
    return picked;
}

std::optional<Prompter::Dates> GuiPrompter::askDates(const QString& title, const QString& label, bool range,
                                                     const Dates& initial, bool usFormat)
{
    PromptDialog dialog(dialogParent(), title, label);
    QDateEdit* from = dateEdit(&dialog, QStringLiteral("promptFrom"), initial.from, usFormat);
    QDateEdit* to = nullptr;
    if (range) {
        // A missing end date starts the second picker at the start date; if both are invalid,
        // dateEdit opens both on today.
        to = dateEdit(&dialog, QStringLiteral("promptTo"), initial.to.isValid() ? initial.to : initial.from, usFormat);
        dialog.form()->addRow(QStringLiteral("From"), from);
        dialog.form()->addRow(QStringLiteral("To"), to);
    } else {
        dialog.form()->addRow(from);
    }
    if (!dialog.run())
        return std::nullopt;
    // Without a range the one date fills both ends, so callers always get from and to.
    Dates dates{from->date(), to ? to->date() : from->date()};
    return dates;
}
