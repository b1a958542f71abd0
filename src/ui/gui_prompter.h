#pragma once

#include "prompter.h"

class QWidget;

/** Shows the program's messages and questions in message boxes and file dialogs. */
class GuiPrompter : public Prompter
{
public:
    explicit GuiPrompter(QWidget* parent = nullptr);
    void setParent(QWidget* parent) { m_parent = parent; }

    Answer ask(Kind kind, Buttons buttons, const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override;
    std::optional<QString> chooseFile(FileMode mode, const QString& title, const QString& directory,
                                      const QString& filter) override;

    /** The window a message or file dialog shown now belongs to: the active window of the program, else the parent. */
    QWidget* dialogParent() const;

private:
    QWidget* m_parent;
};
