#pragma once

#include "activity_dialog.h"
#include "activity_page.h"
#include "main_window.h"
#include "main_window_start.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_home.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

/**
 * The main window started on a fresh installation with feeder inventory tracking settled in zv.ini and a fixed
 * clock, ready for animals to be added and made current.
 */
class ActivityWindowTest : public ::testing::Test
{
protected:
    explicit ActivityWindowTest(bool tracking = true)
        : ws((writeZvIni(home, tracking), home.programFolder())), window(ws, prompter, home.programFolder())
    {
    }

    void SetUp() override
    {
        ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 42, 7)));
        startMainWindow(window);
    }

    Database& db() { return ws.db(); }

    void addAnimal(const QString& id, const QString& sex, const QString& species = QString(),
                   const QString& commonName = QString(), const QString& morph = QString())
    {
        QVariantMap master{{QStringLiteral("Id"), id},
                           {QStringLiteral("Name"), QStringLiteral("Name of ") + id},
                           {QStringLiteral("Sex"), sex},
                           {QStringLiteral("Inactive"), 0}};
        if (!species.isEmpty())
            master.insert(QStringLiteral("Species"), species);
        if (!commonName.isEmpty())
            master.insert(QStringLiteral("CommonName"), commonName);
        if (!morph.isEmpty())
            master.insert(QStringLiteral("Morph"), morph);
        TableRows::insert(db(), QStringLiteral("Master"), master);
        TableRows::insert(db(), QStringLiteral("Master2"), {{QStringLiteral("Id"), id}});
    }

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
    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }

    void trigger(const char* name)
    {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    template <typename T> T* child(QObject* parent, const char* name)
    {
        T* found = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    /** A visible top-level window or dialog with the object name. */
    static QWidget* openWindow(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        }
        return nullptr;
    }
    static int openWindows(const char* name)
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == QLatin1String(name) && w->isVisible() ? 1 : 0;
        return n;
    }

    ActivityPage& page() { return *window.activityPage(); }
    ActivityDialog& dialog() { return *window.activityDialog(); }

    TestHome home;
    Workspace ws;
    ScriptedPrompter prompter;
    MainWindow window;
};
