/*
 * Moves an animal from one installation to another through the main window's File menu. A seller
 * home holding one animal exports it to a file, and a separately created buyer installation
 * imports that file. Each side gets its own Running bundle, whose ScriptedPrompter takes queued
 * answers and file paths in the order the window asks for them and records the texts it showed.
 * The seller's bundle lives in an inner block, so its window and workspace are gone before the
 * buyer's are built.
 */
#include "animal_record.h"
#include "gui_test.h"
#include "main_window_start.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "transfer_animal.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

struct Running
{
    // The comma expression writes the ini file before ws is constructed from the program folder.
    // Members are built in declaration order, so ws and prompter exist before window takes them;
    // moving window above either would hand it an object not yet constructed.
    explicit Running(TestHome& home)
        : ws((writeZvIni(home, false), home.programFolder())), window(ws, prompter, home.programFolder())
    {
        prompter.watch(ws.db());
    }
    Workspace ws;
    ScriptedPrompter prompter;
    MainWindow window;
};

TEST(MainWindowTransfer, TheFileMenuExportsTheCurrentAnimalAndImportsOneIntoEditing)
{
    QTemporaryDir files;
    TestHome seller;
    addAnimal(seller.workspace().db(), QStringLiteral("BP-7"),
              {{QStringLiteral("Name"), QStringLiteral("Nova")}, {QStringLiteral("Sex"), QStringLiteral("F")}});
    const QString file = files.filePath(QStringLiteral("nova.qvx"));
    {
        Running run(seller);
        startMainWindow(run.window);
        QStringList captions;
        for (QAction* a : run.window.menuBar()->actions().first()->menu()->actions())
            captions << a->text();
        EXPECT_TRUE(captions.contains(QStringLiteral("Export Animal to QVX User")));
        EXPECT_TRUE(captions.contains(QStringLiteral("Import Animal from QVX User")));
        // Export asks for confirmation first and for the file path second, so the answers are
        // queued in that order; import, below, asks for the path before it confirms.
        run.prompter.queueAnswer(Prompter::Answer::Yes);
        run.prompter.queueText(file);
        GuiTest::trigger(&run.window, "actionExportAnimal");
        EXPECT_EQ(run.prompter.texts().value(0),
                  QStringLiteral("Vexlo database for the animal BP-7 (Nova) will be created."));
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_FALSE(run.window.findChild<QProgressBar*>(QStringLiteral("progressGauge"))->isVisible());
        run.window.close();
    }

    TestHome buyer;
    buyer.createInstallation();
    Running run(buyer);
    startMainWindow(run.window);
    run.prompter.queueText(file);
    run.prompter.queueAnswer(Prompter::Answer::Yes);
    GuiTest::trigger(&run.window, "actionImportAnimal");
    EXPECT_EQ(run.prompter.texts().last(), QStringLiteral("Import process complete."));
    AnimalRecord& record = run.window.animalRecord();
    EXPECT_EQ(record.currentId(), QStringLiteral("BP-7"));
    EXPECT_EQ(record.state(), AnimalRecord::State::Editing);
    EXPECT_EQ(run.ws.currentAnimalId, QStringLiteral("BP-7"));
    EXPECT_FALSE(run.window.findChild<QProgressBar*>(QStringLiteral("progressGauge"))->isVisible());
    // The buyer's mastercodes table must end up holding exactly the imported animal's Id.
    EXPECT_EQ(TableRows::column(run.ws.db(), QStringLiteral("SELECT Id FROM mastercodes")),
              QStringList{QStringLiteral("BP-7")});
    // Closing asks to store the pending feeding interval; No leaves the stored animal as imported.
    run.prompter.queueAnswer(Prompter::Answer::No);
    run.window.close();
}

} // namespace
