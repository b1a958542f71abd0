// "Create Web Inventory" from the main window's File menu: the site is built from the tables whatever the window's
// filter, the filter is the same afterwards, and the animal processed last becomes the current one.
#include "animal_record.h"
#include "gui_test.h"
#include "main_window.h"
#include "main_window_start.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(WebInventoryMenu, BuildsTheSiteAndKeepsTheFilter)
{
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
    prompter.watch(db);
    writeZvIni(home, false);
    // A1 is shown; S1 is sold (hidden by the filter) but still offered; Z9 is last in ID order but not offered.
    addAnimal(db, "A1", keptAnimal("A1", "F", "Python regius", "Ball Python", "Pastel"), {{"AskingPrice", 100}});
    addAnimal(db, "S1", keptAnimal("S1", "M", "Python regius", "Ball Python", "Pastel"), {{"AskingPrice", -1}});
    ASSERT_TRUE(db.exec("UPDATE Master SET Sold = 1 WHERE Id = 'S1'"));
    addAnimal(db, "Z9", keptAnimal("Z9", "F", "Python regius", "Ball Python", "Pastel"));
    TableRows::insert(db, "mastercodes", {{"Code", "000000001"}, {"Id", "A1"}});
    TableRows::insert(db, "mastercodes", {{"Code", "000000002"}, {"Id", "S1"}});
    const QString folder = home.root() + "qvxinv/";
    QDir().mkpath(folder);
    TestHome::writeLines(folder + "template.htm", {"<html>", "<body>", "<!-- QVXINV -->", "</body>", "</html>"});
    TestHome::writeLines(home.dataDirectory() + "webinv.ini", {folder, "https://keeper.example/"});
    TestHome::writeLines(home.installationPath() + "filter.ini", {"true", "false", "false", "false"});

    MainWindow window(ws, prompter, home.programFolder());
    startMainWindow(window);
    QAction* hideSold = GuiTest::child<QAction>(&window, "actionHideSold");
    ASSERT_TRUE(hideSold && hideSold->isChecked());
    window.animalRecord().moveTo("Z9");
    window.showCurrentAnimal();

    QAction* create = GuiTest::child<QAction>(&window, "actionCreateWebInventory");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->text(), QStringLiteral("Create Web Inventory"));
    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::Yes);
    create->trigger();

    EXPECT_EQ(prompter.texts(),
              (QStringList{"Updated Web Inventory files will be created.  You must ensure that inactive records are "
                           "hidden before processing.  Proceed?",
                           "Done.  If you processed, Please upload your files."}));
    EXPECT_TRUE(QFile::exists(folder + "BallPython/Pastel/F/000000001.htm"));
    EXPECT_TRUE(QFile::exists(folder + "BallPython/Pastel/M/000000002.htm")); // hidden by the filter, still offered
    EXPECT_TRUE(hideSold->isChecked());
    EXPECT_TRUE(ws.filter.hideSold());
    // S1 was processed last but the filter hides it: the window stays on a shown animal.
    EXPECT_EQ(window.animalRecord().currentId(), ws.currentAnimalId);
    EXPECT_EQ(ws.currentAnimalId, QStringLiteral("Z9"));
    EXPECT_EQ(prompter.pendingAnswers(), 0u);
}

} // namespace
