/*
 * Drives the report windows through real widgets. The custom report viewer builds a folder tree of
 * .rpt files and runs a double-clicked file into a preview. The window report output prints,
 * previews and exports PDFs. The GUI prompter shows parameter dialogs. ScriptedPrompter records
 * each prompt shown and answers file questions from text queued before the action, so a test
 * checks prompts by reading that record after the action. Modal dialogs from GuiPrompter are
 * answered by a zero-delay timer callback, which runs inside the dialog's own event loop.
 */
#include "custom_report_viewer.h"
#include "export_files.h"
#include "gui_prompter.h"
#include "gui_test.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_home.h"
#include "window_report_output.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Minimal report definition with one detail band holding one text item bound to Master.Id; every
// .rpt file the tests write gets this content.
const char* const kReport = R"({"format": 1, "title": "Custom", "units": "in", "page": {"size": "Letter"},
 "data": {"table": "Master"},
 "bands": {"detail": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 4, "height": 0.25,
                                                 "text": "{Master.Id}"}]}}})";

// Nested paths such as Breeding/old/eggs.rpt need their folders made first; an ASSERT failure here
// returns only from this helper, and the calling test still runs.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Collects item texts in display order, so comparing the result against a list also checks the
// order.
QStringList listed(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

/** The visible modal dialog shown now, once it is up. */
QDialog* modalDialog()
{
    // Polls every 10 ms for up to 5000 ms in total; qWait keeps processing events so the dialog
    // can come up, and nullptr comes back when none appears in time.
    for (int waited = 0; waited < 5000; waited += 10) {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            return dialog;
        QTest::qWait(10);
    }
    return nullptr;
}

} // namespace

TEST(CustomReportViewer, ListsTheRptFilesOfTheChosenFolderAndAsksForASelection)
{
    TestHome home;
    Workspace& ws = home.workspace();
    const QString root = ws.installationPath() + QStringLiteral("customreports/");
    writeFile(root + QStringLiteral("stock.rpt"), kReport);
    // A .txt file sits beside stock.rpt; only .rpt files may be listed.
    writeFile(root + QStringLiteral("notes.txt"), "not a report");
    writeFile(root + QStringLiteral("Breeding/clutches.rpt"), kReport);
    writeFile(root + QStringLiteral("Breeding/old/eggs.rpt"), kReport);

    ScriptedPrompter prompter;
    CustomReportViewer viewer(ws, prompter);
    viewer.show();
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Vexlo Custom Report Viewer."));
    EXPECT_EQ(GuiTest::child<QLabel>(&viewer, "viewerText")->text(),
              QStringLiteral("Viewer for Vexlo report definitions (.rpt)."));

    QTreeWidget* tree = viewer.folderTree();
    // One top node named after the customreports folder, with subfolders nested under it, while
    // the file list starts on the top folder's own files.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("customreports"));
    ASSERT_EQ(top->childCount(), 1);
    EXPECT_EQ(top->child(0)->text(0), QStringLiteral("Breeding"));
    ASSERT_EQ(top->child(0)->childCount(), 1);
    EXPECT_EQ(top->child(0)->child(0)->text(0), QStringLiteral("old"));
    EXPECT_EQ(listed(viewer.fileList()), QStringList{QStringLiteral("stock.rpt")});

    // Nothing selected: the information, and nothing runs.
    GuiTest::click(&viewer, "executeReport");
    // Executing with no file selected gives exactly one Ok information prompt and opens no
    // preview.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].kind, Prompter::Kind::Information);
    EXPECT_EQ(prompter.shown()[0].buttons, Prompter::Buttons::Ok);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Please select a report to execute."));
    EXPECT_EQ(viewer.output().currentPreview(), nullptr);

    // Choosing a subfolder node replaces the list with that folder's .rpt files only.
    tree->setCurrentItem(top->child(0));
    EXPECT_EQ(listed(viewer.fileList()), QStringList{QStringLiteral("clutches.rpt")});

    // A file added while the window was closed is there when it opens again.
    viewer.hide();
    // Written while the window is hidden; showing it again must rescan, so both files appear in
    // name order.
    writeFile(root + QStringLiteral("Breeding/hatchlings.rpt"), kReport);
    viewer.show();
    EXPECT_EQ(listed(viewer.fileList()),
              (QStringList{QStringLiteral("clutches.rpt"), QStringLiteral("hatchlings.rpt")}));
}

TEST(CustomReportViewer, ADoubleClickedFileRunsIntoTheCustomReportPreview)
{
    TestHome home;
    Workspace& ws = home.workspace();
    writeFile(ws.installationPath() + QStringLiteral("customreports/stock.rpt"), kReport);
    // One Master row, so the detail band has data to lay out.
    TableRows::insert(ws.db(), QStringLiteral("Master"), {{"Id", "A1"}});
    ScriptedPrompter prompter;
    CustomReportViewer viewer(ws, prompter);
    viewer.show();
    int finished = 0;
    viewer.output().setFinished([&finished]() { ++finished; });

    QListWidget* files = viewer.fileList();
    ASSERT_EQ(files->count(), 1);
    // The click selects the item and the double-click at the same point starts the run.
    files->setCurrentRow(0);
    const QRect cell = files->visualItemRect(files->item(0));
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, cell.center());

    QPrintPreviewDialog* preview = viewer.output().currentPreview();
    // On failure the prompt texts are printed to show why no preview opened.
    ASSERT_NE(preview, nullptr) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Vexlo Custom Report"));
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(prompter.shown().isEmpty());

    // Export to PDF: the file chosen is written.
    const QString pdf = home.root() + QStringLiteral("custom.pdf");
    // Queued answer for the save-file question that the export action asks.
    prompter.queueText(pdf);
    auto* exportPdf = preview->findChild<QAction*>(QStringLiteral("exportPdf"));
    ASSERT_NE(exportPdf, nullptr);
    exportPdf->trigger();
    // Exactly one prompt was asked, and it was titled for the PDF export.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Export to PDF")});
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    preview->close();
    // Closing the preview fires the finished callback once.
    EXPECT_EQ(finished, 1);
}

TEST(WindowReportOutput, APrinterThatIsNotThereIsNamedAndNothingIsPrinted)
{
    TestHome home;
    ScriptedPrompter prompter;
    WindowReportOutput output(nullptr, home.workspace(), prompter);
    int finished = 0;
    output.setFinished([&finished]() { ++finished; });
    LaidOutReport report;
    // 612 by 792 points is a Letter page at 72 points per inch; one blank page is enough to print
    // or export.
    report.pageSize = QSizeF(612, 792);
    report.pages.append(LaidOutPage{QSizeF(612, 792), {}});
    QString error;
    // A printer not installed makes print return false, names the printer in the error, and leaves
    // finished uncalled.
    EXPECT_FALSE(output.print(report, QStringLiteral("Front Desk Zebra"), &error));
    EXPECT_EQ(
        error,
        QStringLiteral("The printer \"Front Desk Zebra\" is not available on this workstation; nothing was printed."));
    EXPECT_EQ(finished, 0);
}

// A title holds slashes and colons (a pick list's date and time): the name proposed is one valid file name, never
// folders, in the report export path, which is made when it is missing.
TEST(WindowReportOutput, ExportProposesAFileNameMadeFromTheTitleInTheReportExportPath)
{
    // Each row pairs a title with the expected name. Slashes in the date and colons in the time
    // each become a hyphen. Backslash, quote, star, question mark, angle brackets and bar each
    // become one hyphen. Leading dots and a trailing dot and space are trimmed, giving
    // "hidden.pdf". An existing .PDF extension is kept as it is. A title that is blank after
    // trimming becomes "report.pdf". 300 characters are cut to 200 before ".pdf" is added.
    const struct
    {
        QString given;
        QString proposed;
    } names[] = {
        {QStringLiteral("Feeder Pick List for 12/13/2026 19:55:36"),
         QStringLiteral("Feeder Pick List for 12-13-2026 19-55-36.pdf")},
        {QStringLiteral("CageCard for WC\\2018\"7*?<>|"), QStringLiteral("CageCard for WC-2018-7-----.pdf")},
        {QStringLiteral("..hidden. "), QStringLiteral("hidden.pdf")},
        {QStringLiteral("Tab\there.PDF"), QStringLiteral("Tab-here.PDF")},
        {QStringLiteral(" / "), QStringLiteral("-.pdf")},
        {QStringLiteral("  "), QStringLiteral("report.pdf")},
        {QString(300, QLatin1Char('x')), QString(200, QLatin1Char('x')) + QStringLiteral(".pdf")},
    };
    // The given title is streamed on failure so the failing row can be found.
    for (const auto& n : names)
        EXPECT_EQ(ExportFiles::nameFor(n.given), n.proposed) << n.given.toStdString();

    TestHome home;
    Workspace& ws = home.workspace();
    // This folder does not exist yet; the export must create it.
    const QString folder = home.root() + QStringLiteral("exports/reports/");
    ws.setReportExportPath(folder);
    ScriptedPrompter prompter;
    WindowReportOutput output(nullptr, ws, prompter);
    LaidOutReport report;
    report.pageSize = QSizeF(612, 792);
    report.pages.append(LaidOutPage{QSizeF(612, 792), {}});
    ReportRequest request;
    request.title = QStringLiteral("Feeder Pick List for 12/13/2026 19:55:36");
    QString error;
    ASSERT_TRUE(output.preview(report, request, &error));
    QPrintPreviewDialog* preview = output.currentPreview();
    ASSERT_NE(preview, nullptr);

    const QString chosen = folder + QStringLiteral("picks.pdf");
    prompter.queueText(chosen);
    preview->findChild<QAction*>(QStringLiteral("exportPdf"))->trigger();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Export to PDF"));
    // The proposed path joins the export folder with the name made from the request title.
    EXPECT_EQ(prompter.shown()[0].proposed, folder + QStringLiteral("Feeder Pick List for 12-13-2026 19-55-36.pdf"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_GT(QFileInfo(chosen).size(), 0);
    // Apart from the reports folder, nothing else is created under exports.
    EXPECT_EQ(QDir(home.root() + QStringLiteral("exports")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("reports")});
    preview->close();
}

// Print in the preview uses this workstation's stored printer; one that is not installed is named before the
// preview opens on the default printer.
TEST(WindowReportOutput, ThePreviewPrintsOnTheStoredPrinter)
{
    TestHome home;
    ScriptedPrompter prompter;
    WindowReportOutput output(nullptr, home.workspace(), prompter);
    LaidOutReport report;
    report.pageSize = QSizeF(612, 792);
    report.pages.append(LaidOutPage{QSizeF(612, 792), {}});
    ReportRequest request;
    request.title = QStringLiteral("Animals");
    QString error;

    // Only when some printer is installed is the stored-printer case checked, using the last name
    // listed.
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    if (!installed.isEmpty()) {
        request.printer = installed.constLast();
        ASSERT_TRUE(output.preview(report, request, &error));
        ASSERT_NE(output.currentPreview(), nullptr);
        // An installed stored printer becomes the preview's printer, and no prompt is shown.
        EXPECT_EQ(output.currentPreview()->printer()->printerName(), installed.constLast());
        EXPECT_TRUE(prompter.shown().isEmpty());
        output.currentPreview()->close();
    }

    request.printer = QStringLiteral("Front Desk Zebra");
    // An unknown stored printer still lets the preview open; it falls back to a different printer
    // and shows one message naming the missing one.
    ASSERT_TRUE(output.preview(report, request, &error));
    ASSERT_NE(output.currentPreview(), nullptr);
    EXPECT_TRUE(output.currentPreview()->isVisible());
    EXPECT_NE(output.currentPreview()->printer()->printerName(), request.printer);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("The printer \"Front Desk Zebra\" is not available on this "
                                                           "workstation; Print in the preview uses the default "
                                                           "printer.")});
    output.currentPreview()->close();
}

// The parameter questions are real dialogs: an editable list holding the command's values in order, and date pickers
// in the setup's date format.
TEST(GuiPrompter, OffersTheListInOrderAndAsksDatesInTheSetupsFormat)
{
    GuiPrompter prompter;
    // A zero-delay timer queues this callback; it runs inside the modal loop that chooseText
    // starts, and modalDialog waits until that dialog is active.
    QTimer::singleShot(0, []() {
        QDialog* dialog = modalDialog();
        ASSERT_NE(dialog, nullptr);
        auto* combo = GuiTest::child<QComboBox>(dialog, "promptChoice");
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->isEditable());
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, (QStringList{QStringLiteral("Weigh"), QStringLiteral("Feed"), QStringLiteral("Shed")}));
        // The first item is preselected.
        EXPECT_EQ(combo->currentText(), QStringLiteral("Weigh"));
        // The combo is editable, so a text not among the offered items is accepted and returned.
        combo->setCurrentText(QStringLiteral("Soak"));
        dialog->accept();
    });
    EXPECT_EQ(prompter.chooseText(QStringLiteral("Activities"), QStringLiteral("Which activity?"),
                                  {QStringLiteral("Weigh"), QStringLiteral("Feed"), QStringLiteral("Shed")}, QString()),
              std::optional<QString>(QStringLiteral("Soak")));

    QTimer::singleShot(0, []() {
        QDialog* dialog = modalDialog();
        ASSERT_NE(dialog, nullptr);
        auto* from = GuiTest::child<QDateEdit>(dialog, "promptFrom");
        auto* to = GuiTest::child<QDateEdit>(dialog, "promptTo");
        ASSERT_TRUE(from && to);
        // With the final argument false, the pickers use day-first format; with a range, both
        // pickers are shown.
        EXPECT_EQ(from->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(from->date(), QDate(2026, 12, 1));
        to->setDate(QDate(2026, 12, 24));
        dialog->accept();
    });
    const std::optional<Prompter::Dates> range =
        prompter.askDates(QStringLiteral("Activities"), QStringLiteral("Which days?"), true,
                          {QDate(2026, 12, 1), QDate(2026, 12, 1)}, false);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->from, QDate(2026, 12, 1));
    EXPECT_EQ(range->to, QDate(2026, 12, 24));

    QTimer::singleShot(0, []() {
        QDialog* dialog = modalDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QDateEdit*>(QStringLiteral("promptTo")), nullptr);
        // With the range flag false only the From picker exists, and with the final argument true
        // the format is month-first.
        EXPECT_EQ(GuiTest::child<QDateEdit>(dialog, "promptFrom")->displayFormat(), QStringLiteral("MM/dd/yyyy"));
        dialog->reject();
    });
    // Rejecting the dialog yields an empty optional.
    EXPECT_FALSE(prompter.askDates(QStringLiteral("Activities"), QStringLiteral("Which day?"), false,
                                   {QDate(2026, 12, 1), QDate(2026, 12, 1)}, true));
}
