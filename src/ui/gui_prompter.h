#pragma once

#include "prompter.h"

#include <QPointer>
#include <QWidget>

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
    /** A small dialog with an editable list holding the items in their order. */
    std::optional<QString> chooseText(const QString& title, const QString& label, const QStringList& items,
                                      const QString& initial) override;
    std::optional<QStringList> chooseTexts(const QString& title, const QString& label,
                                           const QStringList& items) override;
    /** A small dialog with one date picker, or two (from and to) for a range. */
    std::optional<Dates> askDates(const QString& title, const QString& label, bool range, const Dates& initial,
                                  bool usFormat) override;

    /**
     * The window a message or file dialog shown now belongs to: the window the keeper works in. That is the active
     * window when it is enabled; else (between two messages no window is active for a moment, and a disabled main
     * window behind the scanning or rack window is no working window) the window of the last message while it is
     * still shown and enabled, else a shown, enabled window of the program, else the parent.
     */
    QWidget* dialogParent() const;

private:
    QWidget* m_parent;
    mutable QPointer<QWidget> m_last;
};
