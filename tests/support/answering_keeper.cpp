/*
 * A timer polls every 50 ms for the application's active modal message box and presses Enter on it
 * once it is the active window and a widget has the keyboard, noting its text and the owner
 * window's name. A box that never gets focus is closed with Ok after 60 polls. Apart from that,
 * stackingOrder reads the window manager's stacking list from the root window through xprop.
 */
#include "answering_keeper.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

AnsweringKeeper::AnsweringKeeper()
{
    m_timer.setInterval(50);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start();
}

void AnsweringKeeper::look()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return;
    if (QApplication::activeWindow() != box || !QApplication::focusWidget()) {
        // 60 polls of 50 ms is the three seconds before giving up.
        if (++m_waited > 60) {
            m_waited = 0;
            m_answered << box->text() + QStringLiteral(" | never had the keyboard");
            box->done(QMessageBox::Ok);
        }
        return;
    }
    // Reset so the next box gets its full wait.
    m_waited = 0;
    // The owner is the top-level window of the box's parent, or none for a box without a parent.
    const QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    m_answered << box->text() + QStringLiteral(" | ") + (owner ? owner->objectName() : QStringLiteral("none"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

QList<WId> GuiTest::stackingOrder()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished();
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> ids;
    // xprop prints the property name, a '#', then comma-separated window ids in hexadecimal. No
    // '#' (no property, or no xprop) gives an empty list.
    const qsizetype hash = out.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return ids;
    for (const QString& id : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << WId(id.trimmed().toULongLong(nullptr, 16));
    return ids;
}
