/*
 * GUI tests for the backup/restore dialog, driven through a real main window over a temporary home
 * folder. Each test builds the fixture, calls start() (or prepares files first and then calls it),
 * opens the dialog by action, key or button, and finds widgets by object name. A scripted prompter
 * records every message text and hands out queued answers to questions. The tests then check the
 * archive files on disk and the recorded texts. The workspace clock is fixed, so a backup taken
 * "now" is always named QVX47_2008Mar15at142530.qvx.
 */
#include "animal_record.h"
#include "backup_dialog.h"
#include "gui_test.h"
#include "main_window.h"
#include "main_window_start.h"
#include "scripted_prompter.h"
#include "setup_dialog.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using GuiTest::child;
using GuiTest::click;

namespace {

using Answer = Prompter::Answer;

class BackupDialogTest : public ::testing::Test
{
protected:
    // The comma expression runs writeZvIni on home before the Workspace is built from the program
    // folder; this relies on home being declared before ws.
    BackupDialogTest() : ws((writeZvIni(home, false), home.programFolder())), window(ws, prompter, home.programFolder())
    {
        // A fixed clock makes archive names predictable: 15 March 2008 at 14:25:30 becomes
        // "2008Mar15at142530".
        ws.clock().setFixed(QDateTime(QDate(2008, 3, 15), QTime(14, 25, 30)));
    }
    // Must run before any dialog is opened; clearing after startup keeps startup messages out of
    // texts(), so each test sees only what its own steps produced.
    void start()
    {
        startMainWindow(window);
        prompter.watch(ws.db());
        prompter.clear();
    }
    QString backups() const { return home.installationPath() + QStringLiteral("backups"); }
    // Null when no window named "backupDialog" is open, which lets tests check that the dialog
    // closed.
    BackupDialog* dialog() { return qobject_cast<BackupDialog*>(GuiTest::openWindow("backupDialog")); }
    // Only plain files, sorted by name; hidden entries and subfolders are not counted.
    QStringList archives() const { return QDir(backups()).entryList(QDir::Files, QDir::Name); }

    // Declaration order is construction order: home and prompter must exist before ws and window
    // use them, and window is destroyed first.
    TestHome home;
    ScriptedPrompter prompter;
    Workspace ws;
    MainWindow window;
};

// Ctrl+B opens the one "Backup/Restore" dialog, on the backup folder, with the Part's captions; again does nothing.
TEST_F(BackupDialogTest, CtrlBOpensOneDialogOnTheBackupFolder)
{
    start();
    QFile(backups() + QStringLiteral("/old.zip")).open(QIODevice::WriteOnly);
    QFile qvx(backups() + QStringLiteral("/QVX47_2008Mar14at101010.qvx"));
    ASSERT_TRUE(qvx.open(QIODevice::WriteOnly));
    // 13107200 bytes is 12.5 × 1048576, which is where the "12.50 MBytes" expected below comes
    // from; the other two files are empty.
    qvx.write(QByteArray(13107200, 'x'));
    qvx.close();
    QFile(backups() + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);

    // Key clicks reach the window's shortcut only while it is the active window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(dialog() != nullptr);
    BackupDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Backup/Restore"));
    // A second Ctrl+B and a direct trigger of the action must both reuse the open dialog rather
    // than add another.
    window.activateWindow();
    QTest::qWait(50);
    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
    GuiTest::trigger(&window, "actionBackupRestore");
    EXPECT_EQ(GuiTest::openWindows("backupDialog"), 1);

    EXPECT_EQ(d->shownFolder(), QDir::cleanPath(backups()));
    auto* list = child<QListWidget>(d, "backupArchiveList");
    // notes.txt is left out, so only the .qvx and .zip files are listed.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("QVX47_2008Mar14at101010.qvx"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("old.zip"));
    EXPECT_EQ(child<QLabel>(d, "backupFolderSize")->text(), QStringLiteral("12.50 MBytes"));
    EXPECT_EQ(d->findChildren<QProgressBar*>().size(), 2);
    QStringList captions;
    for (const char* name : {"backupButton", "restoreButton", "deleteBackupButton", "setLocationButton"})
        captions << child<QPushButton>(d, name)->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Backup Database"), QStringLiteral("Restore Database"),
                                     QStringLiteral("Delete Selected Backup"), QStringLiteral("Set  Location")}));
    bool folderSizeCaption = false;
    for (const QLabel* l : d->findChildren<QLabel*>())
        folderSizeCaption |= l->text() == QStringLiteral("Folder Size:");
    EXPECT_TRUE(folderSizeCaption);
}

// "Backup Database" writes the dated archive, says so and closes; the restore puts the data back and the main
// window shows it; Delete asks and refreshes the list.
TEST_F(BackupDialogTest, BackupRestoreAndDeleteFromTheDialog)
{
    start();
    GuiTest::trigger(&window, "actionBackupRestore");
    click(dialog(), "backupButton");
    // The archive lands in the configured backups folder under the fixed-clock name.
    EXPECT_EQ(archives(), QStringList{QStringLiteral("QVX47_2008Mar15at142530.qvx")});
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Backup process is complete.")});
    // Lets the dialog's pending close go through before checking that it is gone.
    QApplication::processEvents();
    EXPECT_EQ(dialog(), nullptr);

    // An animal added after the backup must vanish on restore; that proves the older data came
    // back.
    addAnimal(ws.db(), QStringLiteral("LATE-1"));
    ASSERT_TRUE(window.animalRecord().refresh());
    ASSERT_TRUE(window.animalRecord().ids().contains(QStringLiteral("LATE-1")));

    GuiTest::trigger(&window, "actionBackupRestore");
    prompter.clear();
    // With no archive selected, restore only asks for a selection and does nothing else.
    click(dialog(), "restoreButton");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Please Select a Backup to Restore.")});
    auto* list = child<QListWidget>(dialog(), "backupArchiveList");
    list->setCurrentRow(0);
    prompter.clear();
    // The queued Yes answers the restore's confirmation question, so the completion message is the
    // last text, not the only one.
    prompter.queueAnswer(Answer::Yes);
    click(dialog(), "restoreButton");
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Restore process is complete."));
    EXPECT_FALSE(window.animalRecord().ids().contains(QStringLiteral("LATE-1")));
    QApplication::processEvents();
    EXPECT_EQ(dialog(), nullptr);

    GuiTest::trigger(&window, "actionBackupRestore");
    child<QListWidget>(dialog(), "backupArchiveList")->setCurrentRow(0);
    prompter.clear();
    prompter.queueAnswer(Answer::Yes);
    // Delete also asks first; the queued Yes lets it go ahead.
    click(dialog(), "deleteBackupButton");
    EXPECT_TRUE(archives().isEmpty());
    EXPECT_EQ(child<QListWidget>(dialog(), "backupArchiveList")->count(), 0);
    EXPECT_NE(dialog(), nullptr); // stays open after a delete
}

// The folder tree opens on the backup folder and shows it; the arrow keys choose another folder as a click does.
TEST_F(BackupDialogTest, TreeOpensOnTheBackupFolderAndKeysChooseAFolder)
{
    start();
    ASSERT_TRUE(QDir(backups()).mkpath(QStringLiteral("older")));
    QFile(backups() + QStringLiteral("/older/QVX47_2007Jan01at000000.qvx")).open(QIODevice::WriteOnly);
    GuiTest::trigger(&window, "actionBackupRestore");
    BackupDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    auto* tree = child<QTreeView>(d, "backupFolderTree");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    // The tree's current item must be the backup folder itself, compared as cleaned paths.
    EXPECT_EQ(QDir::cleanPath(model->filePath(tree->currentIndex())), QDir::cleanPath(backups()));
    // Shown: every folder above it is open and its line lies within the tree's view.
    for (QModelIndex above = tree->currentIndex().parent(); above.isValid() && above != tree->rootIndex();
         above = above.parent())
        EXPECT_TRUE(tree->isExpanded(above)) << model->filePath(above).toStdString();
    // Scrolling to the item can finish after layout, so this polls instead of checking once.
    QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())));

    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Right); // opens the backup folder
    // QFileSystemModel loads folders asynchronously; wait until the single subfolder appears
    // before pressing Down.
    QTRY_VERIFY(model->rowCount(tree->currentIndex()) == 1);
    QTest::keyClick(tree, Qt::Key_Down); // to its only subfolder
    // Moving the tree's current item changes the shown folder and its archive list, just as a
    // click does.
    EXPECT_EQ(d->shownFolder(), QDir::cleanPath(backups() + QStringLiteral("/older")));
    auto* list = child<QListWidget>(d, "backupArchiveList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("QVX47_2007Jan01at000000.qvx"));
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(d->shownFolder(), QDir::cleanPath(backups()));
    // The backup folder holds no archive here; the only one sits in "older".
    EXPECT_EQ(list->count(), 0);
}

// "Backup Database" writes into the backup folder of backup2.ini, whatever folder the dialog is looking at.
TEST_F(BackupDialogTest, BackupGoesToTheBackupFolderWhateverFolderIsShown)
{
    start();
    const QString other = home.root() + QStringLiteral("looking-here");
    ASSERT_TRUE(QDir().mkpath(other));
    GuiTest::trigger(&window, "actionBackupRestore");
    // Only the folder on view changes; the configured backup folder does not.
    dialog()->showFolder(other);
    click(dialog(), "backupButton");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Backup process is complete.")});
    EXPECT_EQ(archives(), QStringList{QStringLiteral("QVX47_2008Mar15at142530.qvx")});
    // Nothing is written into the folder that was merely being looked at.
    EXPECT_TRUE(QDir(other).entryList(QDir::Files).isEmpty());
}

// What a killed backup left in the backup folder goes at the next start.
TEST_F(BackupDialogTest, LeftoversOfAKilledBackupGoAtStart)
{
    // The leftovers are made before start() because the cleanup happens while the window starts.
    ASSERT_TRUE(QDir().mkpath(backups() + QStringLiteral("/.vexlo-backup-k1Ll3d")));
    QFile copy(backups() + QStringLiteral("/.vexlo-backup-k1Ll3d/zv.sqlite"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(QByteArray(4096, 'd'));
    copy.close();
    QFile partial(backups() + QStringLiteral("/QVX47_2008Mar14at101010.qvx.part.Xy12Zw"));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write(QByteArray(4096, 'p'));
    partial.close();
    start();
    // QDir::Hidden is needed so that the dot-prefixed folder would be counted if it survived.
    EXPECT_TRUE(QDir(backups()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// "Set  Location" makes the folder shown the backup folder: backup2.ini and the setup dialog's "Path to Backups is:".
TEST_F(BackupDialogTest, SetLocationFromTheSetupDialogsButton)
{
    start();
    const QString other = home.root() + QStringLiteral("elsewhere");
    ASSERT_TRUE(QDir().mkpath(other));
    GuiTest::trigger(&window, "actionSystemSetupData");
    // The setup dialog's button opens the same backup dialog, which then updates that dialog's
    // label.
    click(window.setupDialog(), "setupSetBackupPath");
    ASSERT_NE(dialog(), nullptr);
    dialog()->showFolder(other);
    prompter.clear();
    click(dialog(), "setLocationButton");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Backup Path has been is set to: ") + QDir::cleanPath(other)});
    // The new location is stored as the first line of backup2.ini.
    EXPECT_EQ(TestHome::readLines(home.programFolder() + QStringLiteral("backup2.ini")).value(0),
              QDir::cleanPath(other));
    EXPECT_EQ(child<QLabel>(window.setupDialog(), "setupBackupPath")->text(), QDir::cleanPath(other));
    EXPECT_NE(dialog(), nullptr);
}

// "Auto Backup on Startup" opens the dialog once the window is up.
TEST_F(BackupDialogTest, StartupBackupOpensTheDialog)
{
    // The switch file must exist before start() for the startup backup to take effect.
    TestHome::touch(home.programFolder() + QStringLiteral("startupbackup.ini"));
    start();
    QApplication::processEvents();
    EXPECT_NE(dialog(), nullptr);
    // Opening the dialog at startup writes no archive by itself.
    EXPECT_TRUE(archives().isEmpty());
}

// At close: backup.ini backs up without asking; backupremind.ini asks first, and No makes none.
TEST_F(BackupDialogTest, BackupAtClose)
{
    // A missing answer means no question is expected; made says whether one archive should appear.
    const struct
    {
        const char* switchFile;
        std::optional<Answer> answer;
        bool made;
    } cases[] = {
        {"backup.ini", std::nullopt, true},
        {"backupremind.ini", Answer::Yes, true},
        {"backupremind.ini", Answer::No, false},
    };
    for (const auto& c : cases) {
        // Each case gets its own home, workspace and prompter so that switch files and texts from
        // earlier cases don't carry over.
        TestHome fresh;
        writeZvIni(fresh, false);
        TestHome::touch(fresh.programFolder() + QString::fromLatin1(c.switchFile));
        ScriptedPrompter answers;
        Workspace w(fresh.programFolder());
        w.clock().setFixed(QDateTime(QDate(2008, 3, 15), QTime(14, 25, 30)));
        {
            // The inner scope destroys the window before the backup folder is read.
            MainWindow closing(w, answers, fresh.programFolder());
            startMainWindow(closing);
            // Drops startup messages so only the close-time texts are compared.
            answers.clear();
            if (c.answer)
                answers.queueAnswer(*c.answer);
            closing.close();
        }
        const QStringList made =
            QDir(fresh.installationPath() + QStringLiteral("backups")).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(made.size(), c.made ? 1 : 0) << c.switchFile;
        QStringList expected;
        // The expected texts follow from the case: the question only when an answer was queued,
        // and the completion message only when an archive is made.
        if (c.answer)
            expected << QStringLiteral("Would you like to backup the database now?");
        if (c.made)
            expected << QStringLiteral("Backup process is complete.");
        EXPECT_EQ(answers.texts(), expected) << c.switchFile;
    }
}

} // namespace
