/*
 * Drives the main window end to end on a temporary home folder and checks its widgets, the files
 * written beside the program and the messages the scripted prompter recorded. Each test builds a
 * Workspace and a MainWindow through Running, starts it as the program does, and fires menu
 * commands by their object names. Startup switches are empty files touched in the program folder
 * before the window is built. A dialog that a command or the start opens is answered by a
 * single-shot timer queued before that step, since the step does not return while the dialog is
 * up.
 */
#include "about_window.h"
#include "gui_test.h"
#include "main_window.h"
#include "main_window_start.h"
#include "scripted_prompter.h"
#include "test_home.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

/** A main window on the test home, made and shown as the program starts it. */
struct Running
{
    // The comma expression runs writeZvIni(home, false) before ws is built from the program
    // folder, so the workspace opens a home that already holds what writeZvIni writes.
    explicit Running(TestHome& home)
        : ws((writeZvIni(home, false), home.programFolder()))
        , window(ws, prompter, home.programFolder())
    {
        prompter.watch(ws.db());
    }
    // Tests that need a dialog answered queue the timer before calling this.
    void start() { startMainWindow(window); }
    void trigger(const char* name) { GuiTest::trigger(&window, name); }

    // Declaration order matters: ws and prompter are constructed before window, whose constructor
    // is given both.
    Workspace ws;
    ScriptedPrompter prompter;
    MainWindow window;
};

// Looks once, 200 ms later, and calls accept on every visible top-level widget with that object
// name; if none is visible then, nothing happens and the test's own checks fail instead.
void acceptDialogSoon(const char* name)
{
    QTimer::singleShot(200, [name] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                QMetaObject::invokeMethod(w, "accept");
        }
    });
}

} // namespace

// No installation is created here, so the window starts on a bare home.
TEST(MainWindow, StartsOnANewInstallationAndStoresTheFiltersAtClose)
{
    TestHome home;
    Running run(home);
    run.start();
    MainWindow& w = run.window;
    EXPECT_EQ(w.windowTitle(), MainWindow::captionFor(w.width(), w.height()));
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Vexlo Husbandry Database ")));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral(" by ")));

    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tabs"));
    ASSERT_NE(tabs, nullptr);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    EXPECT_EQ(captions, (QStringList{"General", "Activity", "Clutch Data", "Genealogy", "Photos"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    ASSERT_NE(w.findChild<QLineEdit*>(QStringLiteral("scanBox")), nullptr);
    auto* gauge = w.findChild<QProgressBar*>(QStringLiteral("progressGauge"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_FALSE(gauge->isVisible());

    // A hide command unchecks "Show All"'s companions; "Show All" never checks itself.
    run.trigger("actionHideSold");
    run.trigger("actionHideInactives");
    // HideSold then HideInactives leaves only HideInactives checked.
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("actionHideSold"))->isChecked());
    EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("actionHideInactives"))->isChecked());
    run.trigger("actionShowAll");
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("actionShowAll"))->isChecked());
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("actionHideInactives"))->isChecked());
    // After this only HideDeceased is checked, so the single true among the four lines of
    // filter.ini at close is its state.
    run.trigger("actionHideDeceased");

    // The expected caption uses the real width and height rather than 900 and 700, so a screen
    // that limits the resize does not fail the test.
    w.resize(900, 700);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vexlo Husbandry Database %1 by %2").arg(w.width()).arg(w.height()));
    EXPECT_TRUE(w.close());
    EXPECT_EQ(TestHome::readLines(home.installationPath() + QStringLiteral("filter.ini")),
              (QStringList{"false", "true", "false", "false"}));
    // Closing also writes WIN.INI into the program folder.
    EXPECT_TRUE(QFile::exists(home.programFolder() + QStringLiteral("WIN.INI")));
    // Neither the start nor the close showed any prompt.
    EXPECT_TRUE(run.prompter.texts().isEmpty());
}

TEST(MainWindow, StartUpSwitchesChooseTabLayoutAndDefaultDate)
{
    TestHome home;
    home.createInstallation();
    // Each switch is created as an empty file.
    for (const char* name : {"atab.ini", "usedate.ini", "tab.ini"})
        TestHome::touch(home.programFolder() + QString::fromLatin1(name));
    Running run(home);
    // With usedate.ini present the start shows the default date dialog; accepting it unchanged
    // leaves today as the default activity date.
    acceptDialogSoon("defaultDateDialog");
    run.start();
    EXPECT_EQ(run.window.findChild<QTabWidget*>(QStringLiteral("tabs"))->currentIndex(), 1);
    EXPECT_TRUE(run.window.findChild<QAction*>(QStringLiteral("actionVerticalTabletMode"))->isChecked());
    EXPECT_EQ(run.ws.defaultActivityDate, QDate::currentDate());

    // "PC Mode" leaves tablet mode for the next start and closes the window.
    run.trigger("actionPcMode");
    // PC mode removes tab.ini.
    EXPECT_FALSE(QFile::exists(home.programFolder() + QStringLiteral("tab.ini")));
    EXPECT_EQ(run.prompter.texts(), QStringList{"Vexlo will now close. Next startup will be PC mode."});
    EXPECT_FALSE(run.window.isVisible());
}

TEST(MainWindow, DefaultDateCommandNeedsItsSwitch)
{
    TestHome home;
    Running run(home);
    run.start();
    // Without usedate.ini the command only shows this message and opens no dialog.
    run.trigger("actionChangeDefaultActivityDate");
    EXPECT_EQ(run.prompter.texts(), QStringList{"Please enable in system setup screen."});
    // Cleared so the second run's check sees only its own prompts.
    run.prompter.clear();

    TestHome::touch(home.programFolder() + QStringLiteral("usedate.ini"));
    // The workspace clock is fixed so the run does not depend on the day it is made; the timer
    // then picks 18 December and accepts.
    run.ws.clock().setFixed(QDateTime(QDate(2026, 12, 20), QTime(8, 0)));
    QTimer::singleShot(200, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("defaultDateDialog") && w->isVisible()) {
                w->findChild<QDateEdit*>(QStringLiteral("defaultDatePicker"))->setDate(QDate(2026, 12, 18));
                QMetaObject::invokeMethod(w, "accept");
            }
        }
    });
    run.trigger("actionChangeDefaultActivityDate");
    EXPECT_EQ(run.ws.defaultActivityDate, QDate(2026, 12, 18));
    EXPECT_TRUE(run.prompter.texts().isEmpty());
}

TEST(MainWindow, SplashFollowsItsSwitchAndAboutOpensOnce)
{
    TestHome home;
    // QPointer turns null if the splash deletes itself, so the wait below accepts either null or
    // hidden.
    QPointer<AboutWindow> splash = AboutWindow::showSplash(home.programFolder(), QStringLiteral("https://example.org"));
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    // It closes itself after three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull() || !splash->isVisible(); }, 5000));

    // A pro.jpg beside the settings replaces the built-in picture.
    QImage custom(123, 45, QImage::Format_RGB32);
    // The colour is arbitrary; only the 123 by 45 size is checked against the label's pixmap.
    custom.fill(Qt::darkGreen);
    ASSERT_TRUE(custom.save(home.programFolder() + QStringLiteral("pro.jpg")));
    AboutWindow own(home.programFolder(), QString());
    EXPECT_EQ(own.findChild<QLabel*>(QStringLiteral("aboutPicture"))->pixmap().size(), QSize(123, 45));

    // With splash.ini present showSplash shows nothing and returns nullptr.
    TestHome::touch(home.programFolder() + QStringLiteral("splash.ini"));
    EXPECT_EQ(AboutWindow::showSplash(home.programFolder(), QString()), nullptr);

    Running run(home);
    run.start();
    // Triggered twice, yet the count over all top-level widgets finds one visible aboutWindow.
    run.trigger("actionAbout");
    run.trigger("actionAbout");
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += (w->objectName() == QLatin1String("aboutWindow") && w->isVisible()) ? 1 : 0;
    EXPECT_EQ(open, 1);
}

TEST(MainWindow, AFailedUpgradeAtFirstShowingStopsTheStart)
{
    TestHome home;
    home.createInstallation();
    // Without vactlist305.ini that list upgrade runs at this start.
    QFile::remove(home.dataDirectory() + QStringLiteral("vactlist305.ini"));
    // A folder where the list file should be: the list upgrade cannot write it, whoever runs the test.
    const QString list = home.dataDirectory() + QStringLiteral("activityitems.ini");
    ASSERT_TRUE(QFile::remove(list));
    ASSERT_TRUE(QDir().mkpath(list));
    // A known pattern, so the end can tell whether a close overwrote it.
    TestHome::writeLines(home.installationPath() + QStringLiteral("filter.ini"), {"true", "false", "false", "false"});
    Running run(home);
    QString error;
    // initialize and showForStart are called apart, not through startMainWindow, so the spy on
    // firstShowFinished exists before the window is shown.
    ASSERT_TRUE(run.window.initialize(&error)) << error.toStdString();
    QSignalSpy done(&run.window, &MainWindow::firstShowFinished);
    run.window.showForStart();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(run.window.startStopped());
    EXPECT_FALSE(run.window.isVisible());
    // Exactly one prompt, an Error naming the path that could not be written.
    ASSERT_EQ(run.prompter.shown().size(), 1);
    EXPECT_EQ(run.prompter.shown().first().kind, Prompter::Kind::Error);
    EXPECT_TRUE(run.prompter.texts().first().contains(list)) << run.prompter.texts().first().toStdString();
    // vactlist305.ini stays absent, so the failed upgrade is not recorded as done.
    EXPECT_FALSE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("vactlist305.ini")));
    // Stopped, not closed: nothing of the close is stored.
    EXPECT_EQ(TestHome::readLines(home.installationPath() + QStringLiteral("filter.ini")),
              (QStringList{"true", "false", "false", "false"}));
}
