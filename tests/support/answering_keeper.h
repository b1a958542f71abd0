#pragma once

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

/**
 * Answers the program's own message boxes as a keeper does under a window manager: a box is answered with Enter,
 * sent to the widget that has the keyboard, once it is the active window. Each answer is noted as the box's text, " | "
 * and the object name of the window the box belongs to. A box that never gets the keyboard is closed after three
 * seconds and noted with " | never had the keyboard", so that a test ends.
 */
class AnsweringKeeper
{
public:
    AnsweringKeeper();
    const QStringList& answered() const { return m_answered; }
    void stop() { m_timer.stop(); }

private:
    void look();

    QTimer m_timer;
    QStringList m_answered;
    int m_waited = 0;
};

namespace GuiTest {
/** The client windows from the bottom of the stack to the top, as the window manager keeps them (X11 only). */
QList<WId> stackingOrder();
} // namespace GuiTest
