#pragma once

#include "main_window.h"
#include "test_home.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

/** Settles the feeder inventory tracking question in zv.ini, which a new installation otherwise asks at start. */
inline void writeZvIni(const TestHome& home, bool tracking)
{
    TestHome::writeLines(home.programFolder() + QStringLiteral("zv.ini"),
                         {QStringLiteral("usadate"), QStringLiteral(" "), QStringLiteral(" "),
                          tracking ? QStringLiteral("true") : QStringLiteral("false")});
}

/** Starts the window as the program starts it: initialize, then the first show to its end. */
inline void startMainWindow(MainWindow& window)
{
    QString error;
    ASSERT_TRUE(window.initialize(&error)) << error.toStdString();
    QSignalSpy done(&window, &MainWindow::firstShowFinished);
    window.showForStart();
    ASSERT_TRUE(done.wait(5000));
}
