#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

class QWidget;

/** Finding and driving controls by their object names, as the GUI tests do. */
namespace GuiTest {

/** The child of parent with the object name; the test fails (and nullptr comes back) when there is none. */
template <typename T> T* child(const QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

/** Triggers the action of parent with the object name. */
void trigger(const QObject* parent, const char* name);
/** Clicks the button of parent with the object name with the mouse; it must be there and enabled. */
void click(const QObject* parent, const char* name);
/** A visible top-level window or dialog with the object name, or nullptr. */
QWidget* openWindow(const char* name);
/** How many visible top-level windows have the object name. */
int openWindows(const char* name);
/** Types text key by key; letters beyond ASCII come as keys without a key code, as a keyboard layout gives them. */
void typeText(QWidget* widget, const QString& text);

} // namespace GuiTest
