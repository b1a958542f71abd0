/*
 * Base fixture for activity tests. The constructor writes zv.ini before the workspace is built,
 * the prompter watches that workspace's database, and SetUp fixes the clock and then starts the
 * main window. The helpers read and set feeder stock in fooditems and run scalar queries.
 */
#pragma once

#include "activity_dialog.h"
#include "activity_entry.h"
#include "activity_page.h"
#include "gui_test.h"
#include "main_window.h"
#include "main_window_start.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using GuiTest::child;
using GuiTest::click;
using GuiTest::openWindow;
using GuiTest::openWindows;

/**
 * The main window started on a fresh installation with feeder inventory tracking settled in zv.ini and a fixed
 * clock, ready for animals to be added and made current.
 */
class ActivityWindowTest : public ::testing::Test
{
protected:
    /* The comma expression writes zv.ini before ws is constructed. This works because members
       initialize in declaration order: home first, then ws, prompter and window. */
    explicit ActivityWindowTest(bool tracking = true)
        : ws((writeZvIni(home, tracking), home.programFolder())), window(ws, prompter, home.programFolder())
    {
        prompter.watch(ws.db());
    }

    void SetUp() override
    {
        /* The clock is fixed before the window starts, so every date it proposes from the start on
           is the fixed day. */
        ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 42, 7)));
        startMainWindow(window);
    }

    Database& db() { return ws.db(); }

    void setStock(const QString& item, int onhand, double value)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE fooditems SET Onhand = ?, Value = ? WHERE Itemname = ?"),
                              {onhand, value, item}));
    }
    int onhand(const QString& item)
    {
        return db().scalar(QStringLiteral("SELECT Onhand FROM fooditems WHERE Itemname = ?"), {item}).toInt();
    }
    double value(const QString& item)
    {
        return db().scalar(QStringLiteral("SELECT Value FROM fooditems WHERE Itemname = ?"), {item}).toDouble();
    }
    /* Returns the first column of the query's result as an integer, as with a COUNT. */
    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }

    void trigger(const char* name) { GuiTest::trigger(&window, name); }

    ActivityPage& page() { return *window.activityPage(); }
    ActivityDialog& dialog() { return *window.activityDialog(); }

    TestHome home;
    Workspace ws;
    ScriptedPrompter prompter;
    MainWindow window;
};
