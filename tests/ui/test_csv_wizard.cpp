/*
 * Exercises the CSV import/export wizard page by page on the Species table, and separately the
 * table chooser that names a table to process. The fixture builds a fresh workspace and lets the
 * scripted prompter watch its database. It then shows a wizard already set to Species. TearDown
 * closes the wizard if it still exists and checks that every queued prompter answer was used.
 * Tests click the wizard's next button through its pages, then inspect the written CSV, the saved
 * format file, the status labels and the imported rows.
 */
#include "csv_wizard.h"
#include "gui_test.h"
#include "scripted_prompter.h"
#include "table_chooser.h"
#include "table_rows.h"
#include "test_home.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using GuiTest::child;
using GuiTest::click;

class CsvWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prompter.watch(ws.db());
        wizard = new CsvWizard(ws, prompter);
        wizard->setTable(QStringLiteral("Species"));
        wizard->show();
    }
    // wizard is a guarded pointer, so a wizard that destroyed itself after Finish is not touched.
    // A leftover queued answer means a prompt the test expected never appeared.
    void TearDown() override
    {
        if (wizard)
            wizard->close();
        EXPECT_EQ(prompter.pendingAnswers(), 0u);
    }

    TestHome home;
    Workspace& ws = home.workspace();
    ScriptedPrompter prompter;
    QPointer<CsvWizard> wizard;
};

TEST_F(CsvWizardTest, ExportThroughThePagesAndSaveTheFormat)
{
    ws.db().exec(QStringLiteral("DELETE FROM Species"));
    TableRows::insert(ws.db(), "Species", {{"CommonName", "Ball Python"}, {"Species", "Python regius"}});
    auto* actions = child<QListWidget>(wizard, "actionList");
    // The default row 0 leads to import, as the import test relies on; row 2, chosen below, leads
    // to export.
    ASSERT_EQ(actions->count(), 3);
    EXPECT_EQ(actions->currentRow(), 0);
    EXPECT_EQ(child<QLabel>(wizard, "statusLine")->text(), QStringLiteral("Ready to Start"));
    EXPECT_TRUE(child<QCheckBox>(wizard, "includeQuotes")->isChecked());
    actions->setCurrentRow(2);
    click(wizard, "nextButton");
    // An empty export list is refused; then Species and CommonName, in that order.
    EXPECT_TRUE(child<QLineEdit>(wizard, "exportFile")->text().endsWith("export.csv"));
    const QString out = home.root() + "species.csv";
    child<QLineEdit>(wizard, "exportFile")->setText(out);
    click(wizard, "nextButton");
    auto* grid = child<QTableWidget>(wizard, "fieldsGrid");
    // Row 1 is included before row 0, so the exported column order follows the order of inclusion,
    // not the grid's order.
    grid->setCurrentCell(1, 0);
    click(wizard, "includeExportButton");
    grid->setCurrentCell(0, 0);
    click(wizard, "includeExportButton");
    // Headers on, quotes off and the format saved; the queued text answers the name prompt that
    // saving raises.
    child<QCheckBox>(wizard, "includeFieldHeaders")->setChecked(true);
    child<QCheckBox>(wizard, "includeQuotes")->setChecked(false);
    child<QCheckBox>(wizard, "saveExportFormat")->setChecked(true);
    prompter.queueText(QStringLiteral("species"));
    click(wizard, "nextButton");
    EXPECT_EQ(child<QPushButton>(wizard, "nextButton")->text(), QStringLiteral("&Start"));
    EXPECT_EQ(child<QLabel>(wizard, "recordCount")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(wizard, "statusLine")->text(), QStringLiteral("Ready to Export.."));
    click(wizard, "nextButton");
    EXPECT_EQ(child<QLabel>(wizard, "statusLine")->text(), QStringLiteral("Finished Exporting.."));
    EXPECT_EQ(child<QPushButton>(wizard, "nextButton")->text(), QStringLiteral("&Finish"));
    EXPECT_FALSE(child<QPushButton>(wizard, "cancelButton")->isEnabled());
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A header line, unquoted values, and CRLF line ends.
    EXPECT_EQ(f.readAll(), QByteArray("Species,CommonName\r\nPython regius,Ball Python\r\n"));
    EXPECT_EQ(prompter.texts(), (QStringList{"No export fields have been defined.", "Name"})); // the error, then the name asked
    // The format file holds the name, the output path, an option line, then each field in export
    // order.
    EXPECT_EQ(TestHome::readLines(home.programFolder() + "species.exp"),
              (QStringList{"species", out, "[HDR][]", "Species", "CommonName"}));
    click(wizard, "nextButton");
    // After Finish the wizard is either destroyed or hidden.
    EXPECT_TRUE(wizard.isNull() || !wizard->isVisible());
}

TEST_F(CsvWizardTest, ImportMapsColumnsAndHonoursTheRange)
{
    ws.db().exec(QStringLiteral("DELETE FROM Species"));
    const QString in = home.root() + "in.csv";
    TestHome::writeLines(in, {"Name,Latin", "Boa,Boa constrictor", "Corn,Pantherophis guttatus", "Kingsnake,L. g."});
    click(wizard, "nextButton");
    child<QLineEdit>(wizard, "importFile")->setText(in);
    // setText does not emit editingFinished, so the test emits it itself to make the wizard read
    // the file's header into the field list.
    emit child<QLineEdit>(wizard, "importFile")->editingFinished();
    auto* fields = child<QListWidget>(wizard, "importFields");
    // Two fields, one per header column.
    ASSERT_EQ(fields->count(), 2);
    child<QCheckBox>(wizard, "firstRowHeader")->setChecked(true);
    child<QTableWidget>(wizard, "mappingGrid")->setCurrentCell(0, 0);
    click(wizard, "includeImportButton"); // CommonName <- Name, Species <- Latin
    click(wizard, "includeImportButton");
    // Row 1's fourth column shows the CSV column mapped to the second table field.
    EXPECT_EQ(child<QTableWidget>(wizard, "mappingGrid")->item(1, 3)->text(), QStringLiteral("Latin"));
    click(wizard, "nextButton");
    // Three records, because the first line is taken as the header.
    EXPECT_EQ(child<QLabel>(wizard, "recordCount")->text(), QStringLiteral("3"));
    child<QRadioButton>(wizard, "rangeRecords")->setChecked(true);
    // The range ends at the last record by default; starting at 2 skips the first data record, so
    // only two rows are imported.
    EXPECT_EQ(child<QLineEdit>(wizard, "rangeTo")->text(), QStringLiteral("3"));
    child<QLineEdit>(wizard, "rangeFrom")->setText(QStringLiteral("2"));
    click(wizard, "nextButton");
    EXPECT_EQ(child<QLabel>(wizard, "statusLine")->text(), QStringLiteral("Finished Importing.."));
    QSqlQuery q = ws.db().query();
    // Reading back in rowid order also checks that rows were inserted in file order.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CommonName || '|' || Species FROM Species ORDER BY rowid")));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    EXPECT_EQ(rows, (QStringList{"Corn|Pantherophis guttatus", "Kingsnake|L. g."}));
}

TEST(TableChooser, OnlyOurTablesAreChosen)
{
    ScriptedPrompter prompter;
    TableChooser chooser(prompter);
    QSignalSpy chosen(&chooser, &TableChooser::tableChosen);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select a table to process:"));
    // The edit starts with its own object name as text; OK on that text is refused with a message
    // and no signal.
    auto* edit = child<QLineEdit>(&chooser, "Edit1");
    EXPECT_EQ(edit->text(), QStringLiteral("Edit1"));
    click(&chooser, "okButton");
    // The file name is accepted and the table is chosen as Master.
    edit->setText(QStringLiteral("master.db"));
    click(&chooser, "okButton");
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("Master"));
    EXPECT_EQ(prompter.texts(), QStringList{"\"Edit1\" is not a table of this database."});
}

} // namespace
