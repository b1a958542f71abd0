#include "gui_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

GuiPrompter::GuiPrompter(QWidget* parent) : m_parent(parent) {}

QWidget* GuiPrompter::dialogParent() const
{
    // A question belongs to the window the keeper works in (the photo editor, a dialog), which then stays in
    // front when it is answered; the main window takes those asked while no window of the program is active.
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : m_parent;
}

Prompter::Answer GuiPrompter::ask(Kind kind, Buttons buttons, const QString& text)
{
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
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

std::optional<QString> GuiPrompter::askText(const QString& title, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), title, label, QLineEdit::Normal, initial, &ok);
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
        chosen = QFileDialog::getExistingDirectory(dialogParent(), title, directory);
        break;
    }
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}
