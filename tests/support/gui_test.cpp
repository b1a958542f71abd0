/*
 * Drives Qt widgets for GUI tests: it finds actions and buttons by object name and fires them,
 * finds visible top-level windows by name, and types text key by key.
 */
#include "gui_test.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace GuiTest {

void trigger(const QObject* parent, const char* name)
{
    auto* action = child<QAction>(parent, name);
    // ASSERT_NE returns from this function only, so a missing action is never triggered, while the
    // calling test goes on.
    ASSERT_NE(action, nullptr);
    action->trigger();
}

void click(const QObject* parent, const char* name)
{
    auto* button = child<QAbstractButton>(parent, name);
    ASSERT_NE(button, nullptr);
    // A disabled button ignores the click without a sign, so this names the button instead.
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

QWidget* openWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    }
    return nullptr;
}

int openWindows(const char* name)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == QLatin1String(name) && w->isVisible() ? 1 : 0;
    return n;
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        // ASCII goes through keyClicks, which maps characters to key codes. Other characters are
        // sent as Key_unknown with the text, as a keyboard layout delivers them.
        if (ch.unicode() < 128)
            QTest::keyClicks(widget, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace GuiTest
