#include "gui_test.h"
#include "hatchling_segments.h"
#include "main_window.h"
#include "main_window_start.h"
#include "scripted_prompter.h"
#include "setup_dialog.h"
#include "test_home.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using GuiTest::child;
using GuiTest::click;

namespace {

/** The main window started on a fresh installation, with the setup dialog open for editing. */
class SetupDialogTest : public ::testing::Test
{
protected:
    SetupDialogTest() : ws((writeZvIni(home, false), home.programFolder())), window(ws, prompter, home.programFolder())
    {
        prompter.watch(ws.db());
    }

    void SetUp() override
    {
        ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 42, 7)));
        startMainWindow(window);
        prompter.clear();
        GuiTest::trigger(&window, "actionSystemSetupData");
        ASSERT_TRUE(dialog().isVisible());
    }

    SetupDialog& dialog() { return *window.setupDialog(); }
    QString programFile(const QString& name) const { return home.programFolder() + name; }
    bool exists(const QString& name) const { return QFile::exists(programFile(name)); }

    /** The control of the dialog with the caption the keeper reads. */
    template <typename T> T* captioned(const QString& caption)
    {
        for (T* w : dialog().findChildren<T*>()) {
            if (w->text() == caption)
                return w;
        }
        ADD_FAILURE() << "no control captioned " << caption.toStdString();
        return nullptr;
    }
    /** Brings the page holding the control to the front, as the keeper does before clicking it. */
    void showPageOf(QWidget* control)
    {
        auto* tabs = child<QTabWidget>(&dialog(), "setupTabs");
        for (QWidget* w = control; w; w = w->parentWidget()) {
            if (tabs->indexOf(w) >= 0) {
                tabs->setCurrentWidget(w);
                // A page shown for the first time lays its controls out on the next pass of the event loop.
                QCoreApplication::processEvents();
                return;
            }
        }
    }
    /** Clicks a check box or radio button on its box: a long row is only a hit on the box and its caption. */
    static void pressIndicator(QAbstractButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    void clickCaptioned(const QString& caption)
    {
        QAbstractButton* b = captioned<QAbstractButton>(caption);
        ASSERT_NE(b, nullptr);
        showPageOf(b);
        pressIndicator(b);
    }
    void clickNamed(const char* name)
    {
        auto* b = child<QAbstractButton>(&dialog(), name);
        ASSERT_NE(b, nullptr);
        showPageOf(b);
        pressIndicator(b);
    }
    void pressOk() { click(&dialog(), "setupOk"); }
    void pressCancel() { click(&dialog(), "setupCancel"); }
    QVariant setupValue(const char* field)
    {
        return ws.db().scalar(QStringLiteral("SELECT %1 FROM usersetup").arg(QLatin1String(field)));
    }
    void choose(const char* combo, const QString& text)
    {
        auto* box = child<QComboBox>(&dialog(), combo);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
        Q_EMIT box->textActivated(text);
    }
    void openSegmentPage()
    {
        auto* tabs = child<QTabWidget>(&dialog(), "setupTabs");
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QLatin1String("Hatchling ID Generation"))
                tabs->setCurrentIndex(i);
        }
    }

    TestHome home;
    Workspace ws;
    ScriptedPrompter prompter;
    MainWindow window;
};

} // namespace

// Each switch check box writes an empty file of its name at once and deletes it when unchecked.
TEST_F(SetupDialogTest, EachSwitchWritesAndDeletesItsFile)
{
    const QList<std::pair<QString, QString>> switches{
        {"Use Colors In Activity Grid", "acolor.ini"},
        {"Auto Backup on Close", "backup.ini"},
        {"Auto Backup on Startup", "startupbackup.ini"},
        {"Backup Reminder on Close", "backupremind.ini"},
        {"Use Record Date Dialog at Startup.", "usedate.ini"},
        {"Default to Activity Tab on Startup.", "atab.ini"},
        {"Hide Splash Screen at Startup.", "splash.ini"},
        {"Auto Print Clutch Label on Clutch Activity.", "printclutch.ini"},
        {"Auto Print Barcode Labels After Tracking Generation.", "autoprintgentrack.ini"},
        {"Print ALT labels during hatchling generation", "usealtforbaby.ini"},
    };
    for (const auto& [caption, file] : switches) {
        SCOPED_TRACE(caption.toStdString());
        ASSERT_FALSE(exists(file));
        clickCaptioned(caption);
        EXPECT_TRUE(exists(file));
        EXPECT_EQ(QFileInfo(programFile(file)).size(), 0);
        clickCaptioned(caption);
        EXPECT_FALSE(exists(file));
    }
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// Turning one backup-at-close choice on turns the other off, box and file.
TEST_F(SetupDialogTest, AutoBackupOnCloseUnchecksTheReminderAndDeletesItsFile)
{
    clickCaptioned("Backup Reminder on Close");
    ASSERT_TRUE(exists("backupremind.ini"));
    clickCaptioned("Auto Backup on Close");
    EXPECT_TRUE(exists("backup.ini"));
    EXPECT_FALSE(exists("backupremind.ini"));
    EXPECT_FALSE(captioned<QCheckBox>("Backup Reminder on Close")->isChecked());
    EXPECT_TRUE(captioned<QCheckBox>("Auto Backup on Close")->isChecked());

    clickCaptioned("Backup Reminder on Close");
    EXPECT_TRUE(exists("backupremind.ini"));
    EXPECT_FALSE(exists("backup.ini"));
    EXPECT_FALSE(captioned<QCheckBox>("Auto Backup on Close")->isChecked());
}

// Choosing a format leaves only its file; the choice is what the next start shows; with no label file none is shown.
TEST_F(SetupDialogTest, CardAndLabelFormatsLeaveOnlyTheChosenFile)
{
    for (const char* caption :
         {"2.25 Inch x 1.25 Inch", "3 Inch x 1 Inch (Freedom Breeder Rack Style)", "2 Inch x 1 Inch"})
        EXPECT_FALSE(captioned<QRadioButton>(caption)->isChecked()) << caption;
    EXPECT_TRUE(captioned<QRadioButton>("4x6 Card")->isChecked());

    struct Case
    {
        QString caption;
        QString chosen;
        QStringList others;
    };
    const QList<Case> cases{
        {"5x7 Card", "5x7.ini", {"4x6.ini"}},
        {"4x6 Card", "4x6.ini", {"5x7.ini"}},
        {"3 Inch x 1 Inch (Freedom Breeder Rack Style)", "labelfreedom.ini", {"labelstandard.ini", "label21.ini"}},
        {"2 Inch x 1 Inch", "label21.ini", {"labelstandard.ini", "labelfreedom.ini"}},
        {"2.25 Inch x 1.25 Inch", "labelstandard.ini", {"labelfreedom.ini", "label21.ini"}},
        {"5x7 Card", "5x7.ini", {"4x6.ini"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        clickCaptioned(c.caption);
        EXPECT_TRUE(exists(c.chosen));
        for (const QString& other : c.others)
            EXPECT_FALSE(exists(other)) << other.toStdString();
    }
    pressCancel();

    // The next start: a setup dialog made afresh shows the choices of the files.
    SetupDialog next(ws, prompter);
    QString error;
    ASSERT_TRUE(next.startUp(&error)) << error.toStdString();
    auto radio = [&](const QString& caption) {
        for (QRadioButton* b : next.findChildren<QRadioButton*>())
            if (b->text() == caption)
                return b->isChecked();
        ADD_FAILURE() << caption.toStdString();
        return false;
    };
    EXPECT_TRUE(radio("5x7 Card"));
    EXPECT_FALSE(radio("4x6 Card"));
    EXPECT_TRUE(radio("2.25 Inch x 1.25 Inch"));
    EXPECT_EQ(PrintFormats::card(ws.files()), PrintFormats::Card::Card5x7);
}

// Cancel discards the row's edits but keeps the switch files written meanwhile.
TEST_F(SetupDialogTest, CancelKeepsSwitchFilesAlreadyWritten)
{
    child<QLineEdit>(&dialog(), "setupName")->setText(QStringLiteral("Scale House"));
    clickCaptioned("Use Colors In Activity Grid");
    EXPECT_TRUE(ws.flags.activityColours);
    pressCancel();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(exists("acolor.ini"));
    EXPECT_TRUE(ws.flags.activityColours);
    EXPECT_TRUE(setupValue("Name").toString().isEmpty());
}

// OK writes only what the keeper changed, over a row another workstation changed meanwhile.
TEST_F(SetupDialogTest, OkStoresOnlyTheChangedFields)
{
    ASSERT_TRUE(ws.db().exec(QStringLiteral("UPDATE usersetup SET City = 'Elsewhere'")));
    child<QLineEdit>(&dialog(), "setupName")->setText(QStringLiteral("Scale House"));
    child<QLineEdit>(&dialog(), "setupNextIDNumber")->setText(QStringLiteral("42"));
    child<QCheckBox>(&dialog(), "setupHideFinancial")->setChecked(true);
    clickCaptioned("US Date format");
    clickCaptioned("Use Feeder Inventory Tracking.");
    EXPECT_FALSE(ws.usDateFormat); // at once for the run; the file at OK
    EXPECT_EQ(TestHome::readLines(programFile("zv.ini")).value(0), QStringLiteral("usadate"));
    pressOk();
    EXPECT_EQ(TestHome::readLines(programFile("zv.ini")).value(0), QStringLiteral("eurodate"));
    EXPECT_EQ(TestHome::readLines(programFile("zv.ini")).value(3), QStringLiteral("true"));
    EXPECT_TRUE(ws.feederTracking);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(setupValue("Name").toString(), QStringLiteral("Scale House"));
    EXPECT_EQ(setupValue("NextIDNumber").toInt(), 42);
    EXPECT_EQ(setupValue("City").toString(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(setupValue("Hidefinancial").toInt(), 1);
    // Hidden on the main window at once.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == QLatin1String("Purchase Price")) {
            EXPECT_TRUE(label->isHidden());
        }
    }
}

// Every box takes at most its field's width; a text stored longer by older data stays while its box is untouched.
TEST_F(SetupDialogTest, BoxesTakeAtMostTheirFieldsWidth)
{
    ASSERT_TRUE(ws.db().exec(QStringLiteral("UPDATE usersetup SET Fax = '+44 20 7946 0958 ext 12'")));
    pressCancel();
    GuiTest::trigger(&window, "actionSystemSetupData");
    // The widths of the setup row's text fields.
    const QList<std::pair<const char*, int>> widths{
        {"Name", 100},  {"Address", 100}, {"City", 100},    {"State", 2},    {"Zip", 5},     {"Zip4", 4},
        {"Country", 100}, {"Phone", 13},  {"Email", 100},   {"Website", 100}, {"DefaultIdPrefix", 4},
    };
    for (const auto& [field, width] : widths) {
        auto* box = child<QLineEdit>(&dialog(), ("setup" + QByteArray(field)).constData());
        ASSERT_NE(box, nullptr) << field;
        showPageOf(box);
        box->setFocus();
        QTest::keyClicks(box, QString(width + 3, QLatin1Char('7')));
        EXPECT_EQ(box->text().size(), width) << field;
    }
    auto* phone = child<QLineEdit>(&dialog(), "setupPhone");
    phone->selectAll();
    QTest::keyClicks(phone, QStringLiteral("+1 (555) 010-0199 ext 7"));
    EXPECT_EQ(phone->text(), QStringLiteral("+1 (555) 010-"));
    pressOk();
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(setupValue("Phone").toString(), QStringLiteral("+1 (555) 010-"));
    EXPECT_EQ(setupValue("State").toString(), QStringLiteral("77"));
    EXPECT_EQ(setupValue("DefaultIdPrefix").toString(), QStringLiteral("7777"));
    EXPECT_EQ(setupValue("Fax").toString(), QStringLiteral("+44 20 7946 0958 ext 12"));
}

// A refusal at OK brings the page of its field to the front and puts the keyboard there.
TEST_F(SetupDialogTest, ARefusalShowsItsPageAndFocusesItsField)
{
    choose("setupSegmentCount", "4");
    auto* value = child<QLineEdit>(&dialog(), "segment3Value");
    clickNamed("segment3Numeric");
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("7a"));
    auto* tabs = child<QTabWidget>(&dialog(), "setupTabs");
    tabs->setCurrentIndex(0);
    prompter.clear();
    pressOk();
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith(QStringLiteral("The Current Value of segment 3 must be a number")));
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Hatchling ID Generation"));
    EXPECT_EQ(dialog().focusWidget(), value);
    EXPECT_EQ(value->selectedText(), QStringLiteral("7a"));
    EXPECT_EQ(setupValue("s3num").toInt(), 0);
}

// A new installation has neither segment file: the page chooses nothing, OK writes neither file, and the page shows
// what generation will give as the keeper chooses.
TEST_F(SetupDialogTest, ThePageShowsWhatIsStoredAndWhatWillBeGenerated)
{
    const QString data = home.dataDirectory();
    openSegmentPage();
    auto* count = child<QComboBox>(&dialog(), "setupSegmentCount");
    auto* delimiter = child<QComboBox>(&dialog(), "setupDelimiter");
    auto* preview = child<QLabel>(&dialog(), "setupHatchlingIdPreview");
    EXPECT_EQ(count->currentText(), QString());
    EXPECT_EQ(delimiter->currentText(), QString());
    EXPECT_EQ(child<QLineEdit>(&dialog(), "segment1Text")->text(), QString());
    EXPECT_FALSE(child<QGroupBox>(&dialog(), "segment2")->isEnabled());
    EXPECT_EQ(preview->text(), QStringLiteral("Hatchling Generation Not Setup.  Choose the Number of Segments."));
    EXPECT_EQ(child<QLabel>(&dialog(), "setupSegmentNote")->text(),
              QStringLiteral("Please NOTE: These Segments are used in conjunction with a Numeric, Auto increment "
                             "segment assigned in the Species Screen to create a unique ID per hatchling, per "
                             "species."));
    prompter.clear();
    pressOk();
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("segs.ini")));
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("segsdelimit.ini")));
    EXPECT_TRUE(setupValue("s1text").isNull());

    GuiTest::trigger(&window, "actionSystemSetupData");
    choose("setupSegmentCount", "1");
    EXPECT_EQ(TestHome::readLines(data + QStringLiteral("segs.ini")), QStringList{"1"});
    EXPECT_EQ(delimiter->currentText(), QString()); // still no delimiter file: the parts are joined bare
    EXPECT_EQ(preview->text(), QStringLiteral("Hatchling IDs will be: [Hatchling Prefix][Hatchling Number]"));

    // Two segments, a dash, RB and an auto-increment segment at 5 give RB-BP-005-017 for prefix BP and number 17.
    choose("setupSegmentCount", "2");
    choose("setupDelimiter", "-   (dash)");
    auto* text = child<QLineEdit>(&dialog(), "segment1Text");
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("RB"));
    clickNamed("segment2Numeric");
    clickNamed("segment2Auto");
    auto* value = child<QLineEdit>(&dialog(), "segment2Value");
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("5"));
    EXPECT_EQ(preview->text(), QStringLiteral("Hatchling IDs will be: RB-[Hatchling Prefix]-005-[Hatchling Number]"));
    pressOk();
    EXPECT_EQ(TestHome::readLines(data + QStringLiteral("segsdelimit.ini")), QStringList{"1"});
    EXPECT_EQ(setupValue("s1text").toString(), QStringLiteral("RB"));
    EXPECT_EQ(setupValue("s2auto").toInt(), 1);
    EXPECT_EQ(setupValue("s2value").toString(), QStringLiteral("5"));

    // A delimiter the file holds as itself is shown as it is.
    TestHome::writeLines(data + QStringLiteral("segsdelimit.ini"), {"/"});
    GuiTest::trigger(&window, "actionSystemSetupData");
    EXPECT_EQ(delimiter->currentText(), QStringLiteral("/"));
    EXPECT_EQ(preview->text(), QStringLiteral("Hatchling IDs will be: RB/[Hatchling Prefix]/005/[Hatchling Number]"));
}

// A picture is stored as JPEG; a file that is no picture is refused with a message and nothing changes.
TEST_F(SetupDialogTest, LogoIsStoredAsJpegAndANonPictureIsRefused)
{
    const QString notPicture = home.root() + QStringLiteral("notes.png");
    {
        QFile f(notPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    prompter.queueText(notPicture);
    click(&dialog(), "setupFindLogo");
    ASSERT_EQ(prompter.shown().size(), 2); // the file choice, then the message
    EXPECT_EQ(prompter.shown()[1].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.texts()[1].endsWith(QStringLiteral("The logo was not changed.")));
    EXPECT_TRUE(child<QLabel>(&dialog(), "setupLogo")->pixmap().isNull());

    const QString picture = home.root() + QStringLiteral("logo.png");
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture));
    prompter.queueText(picture);
    click(&dialog(), "setupFindLogo");
    EXPECT_FALSE(child<QLabel>(&dialog(), "setupLogo")->pixmap().isNull());
    EXPECT_TRUE(setupValue("Logo").isNull()); // stored by OK only
    pressOk();
    const QByteArray stored = setupValue("Logo").toByteArray();
    ASSERT_TRUE(stored.startsWith("\xFF\xD8")); // JPEG
    EXPECT_EQ(QImage::fromData(stored).size(), QSize(64, 32));
}

// Numeric of one segment changes only that segment; auto increment needs Numeric; a value that is no number is
// refused at OK; the fields are stored at OK.
TEST_F(SetupDialogTest, SegmentRulesKeepToTheirSegment)
{
    choose("setupSegmentCount", "4");
    openSegmentPage();
    ASSERT_EQ(prompter.texts(),
              QStringList{"Hatchling ID generation segements are used in conjunction with the Hatchling Prefix and "
                          "Hatchling Number in the Species Screen.  Please make sure you have these fields populated "
                          "in the species screen."});
    prompter.clear();
    clickNamed("segment1Alpha");
    clickNamed("segment3Alpha");
    clickNamed("segment3Numeric");
    EXPECT_TRUE(child<QCheckBox>(&dialog(), "segment1Alpha")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&dialog(), "segment1Numeric")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&dialog(), "segment3Alpha")->isChecked());
    EXPECT_EQ(child<QSpinBox>(&dialog(), "segment3Chars")->value(), 2);
    EXPECT_EQ(child<QLineEdit>(&dialog(), "segment3Value")->text(), QStringLiteral("00"));
    EXPECT_EQ(child<QLineEdit>(&dialog(), "segment3Text")->text(), QStringLiteral("00"));

    clickNamed("segment2Auto");
    EXPECT_EQ(prompter.texts(), QStringList{"Must be numeric to be autoincrement."});
    EXPECT_FALSE(child<QCheckBox>(&dialog(), "segment2Auto")->isChecked());

    clickNamed("segment2Year");
    EXPECT_EQ(child<QLineEdit>(&dialog(), "segment2Text")->text(), QStringLiteral("26"));

    prompter.clear();
    auto* value = child<QLineEdit>(&dialog(), "segment3Value");
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("7a"));
    EXPECT_EQ(child<QLineEdit>(&dialog(), "segment3Text")->text(), QStringLiteral("7a"));
    pressOk();
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].startsWith(QStringLiteral("The Current Value of segment 3 must be a number")));
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(setupValue("s3num").toInt(), 0);

    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("07"));
    pressOk();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(setupValue("s3num").toInt(), 1);
    EXPECT_EQ(setupValue("s3alpha").toInt(), 0);
    EXPECT_EQ(setupValue("s3value").toString(), QStringLiteral("07"));
    EXPECT_EQ(setupValue("s3text").toString(), QStringLiteral("07"));
    EXPECT_EQ(setupValue("s3chars").toInt(), 2);
    EXPECT_EQ(setupValue("s1alpha").toInt(), 1);
    EXPECT_EQ(setupValue("s2year").toInt(), 1);
    EXPECT_EQ(setupValue("s4num").toInt(), 0);
}

// The number of segments is written at once and disables the segments above it; the delimiter likewise.
TEST_F(SetupDialogTest, TwoSegmentsDisablesThreeAndFourAndWritesSegsIni)
{
    const QString data = home.dataDirectory();
    choose("setupSegmentCount", "2");
    EXPECT_EQ(TestHome::readLines(data + QStringLiteral("segs.ini")), QStringList{"2"});
    EXPECT_TRUE(child<QGroupBox>(&dialog(), "segment1")->isEnabled());
    EXPECT_TRUE(child<QGroupBox>(&dialog(), "segment2")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(&dialog(), "segment3")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(&dialog(), "segment4")->isEnabled());

    choose("setupDelimiter", ".   (period)");
    EXPECT_EQ(TestHome::readLines(data + QStringLiteral("segsdelimit.ini")), QStringList{"2"});
    EXPECT_EQ(HatchlingSegments::join(ws.files(), {"BP", "26", "07"}), QStringLiteral("BP.26.07"));
    pressCancel();
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("segs.ini")));

    // Shown again: the choices of the files.
    GuiTest::trigger(&window, "actionSystemSetupData");
    EXPECT_EQ(child<QComboBox>(&dialog(), "setupSegmentCount")->currentText(), QStringLiteral("2"));
    EXPECT_EQ(child<QComboBox>(&dialog(), "setupDelimiter")->currentText(), QStringLiteral(".   (period)"));
    EXPECT_FALSE(child<QGroupBox>(&dialog(), "segment3")->isEnabled());
}

// A path that does not exist is refused with a message and zv.ini is not changed; a usable data path is written
// and the program closes.
TEST_F(SetupDialogTest, PathsThatCannotBeUsedAreRefused)
{
    const QStringList before = TestHome::readLines(programFile("zv.ini"));
    prompter.queueText(home.root() + QStringLiteral("nowhere/Vexlo.exe"));
    GuiTest::trigger(&dialog(), "actionSetDataPath");
    ASSERT_EQ(prompter.texts().size(), 3);
    EXPECT_EQ(prompter.texts()[0],
              "Browse to the location of the Vexlo.exe on a mapped drive and open it to set the path.");
    EXPECT_EQ(prompter.texts()[1], "Browse to the desired location.");
    EXPECT_EQ(prompter.texts()[2],
              QStringLiteral("The folder %1 does not exist. Nothing was changed.").arg(home.root() + "nowhere/"));
    prompter.clear();

    // A folder that exists but holds no installation would stop every later start: refused as well.
    ASSERT_TRUE(QDir().mkpath(home.root() + QStringLiteral("empty")));
    prompter.queueText(home.root() + QStringLiteral("empty/Vexlo.exe"));
    GuiTest::trigger(&dialog(), "actionSetDataPath");
    ASSERT_EQ(prompter.shown().size(), 3);
    EXPECT_EQ(prompter.shown()[2].kind, Prompter::Kind::Error);
    prompter.clear();

    prompter.queueText(home.root() + QStringLiteral("nowhere/report.csv"));
    GuiTest::trigger(&dialog(), "actionSetReportExportPath");
    ASSERT_EQ(prompter.texts().size(), 3);
    EXPECT_EQ(prompter.texts()[2],
              QStringLiteral("The folder %1 does not exist. Nothing was changed.").arg(home.root() + "nowhere/"));
    EXPECT_EQ(TestHome::readLines(programFile("zv.ini")), before);
    prompter.clear();

    QSignalSpy closing(&dialog(), &SetupDialog::closeProgramRequested);
    prompter.queueText(home.installationPath() + QStringLiteral("filter.ini"));
    GuiTest::trigger(&dialog(), "actionSetDataPath");
    const QString path = home.installationPath();
    EXPECT_EQ(prompter.texts().mid(2), (QStringList{"Path will be set to " + path + " You must restart Vexlo now.",
                                                    path + " has been set.  Vexlo will now close."}));
    EXPECT_EQ(TestHome::readLines(programFile("zv.ini")).value(1), path);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(dialog().isVisible());
    QTRY_VERIFY(!window.isVisible());
}

// The grid holds this workstation's rows; a choice is stored at once in the selected row only.
TEST_F(SetupDialogTest, ReportSetupChangesThisWorkstationsRowOnly)
{
    const QString me = ws.workstation();
    const int mine = ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM reports WHERE Pc = ?"), {me}).toInt();
    ASSERT_GT(mine, 0);
    auto* grid = child<QTableWidget>(&dialog(), "setupReportGrid");
    EXPECT_EQ(grid->rowCount(), mine);
    // The columns of the grid, the last naming the workstation of each row.
    QStringList headers;
    for (int c = 0; c < grid->columnCount(); ++c)
        headers << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({"Report", "Printer", "Orientation", "Preview", "Pc"}));
    EXPECT_EQ(grid->item(0, 4)->text(), me);
    const QString title = grid->item(0, 0)->text();
    ASSERT_TRUE(ws.db().exec(QStringLiteral("INSERT INTO reports (Report, Orientation, Preview, Pc) VALUES (?, "
                                            "'orPortrait', 'Yes', 'OTHERPC')"),
                             {title}));
    const QString templateOrientation =
        ws.db()
            .scalar(QStringLiteral("SELECT Orientation FROM reports WHERE Report = ? AND Pc IS NULL"), {title})
            .toString();

    grid->setCurrentCell(0, 0);
    const QString next =
        child<QComboBox>(&dialog(), "setupReportOrientation")->currentText() == QLatin1String("orLandscape")
            ? QStringLiteral("orPortrait")
            : QStringLiteral("orLandscape");
    choose("setupReportOrientation", next);
    choose("setupReportPreview", "No");
    EXPECT_EQ(ws.db()
                  .scalar(QStringLiteral("SELECT Orientation FROM reports WHERE Report = ? AND Pc = ?"), {title, me})
                  .toString(),
              next);
    EXPECT_EQ(ws.db()
                  .scalar(QStringLiteral("SELECT Preview FROM reports WHERE Report = ? AND Pc = ?"), {title, me})
                  .toString(),
              QStringLiteral("No"));
    EXPECT_EQ(grid->item(0, 2)->text(), next);
    EXPECT_EQ(
        ws.db()
            .scalar(QStringLiteral("SELECT Orientation FROM reports WHERE Report = ? AND Pc = 'OTHERPC'"), {title})
            .toString(),
        QStringLiteral("orPortrait"));
    EXPECT_EQ(ws.db()
                  .scalar(QStringLiteral("SELECT Orientation FROM reports WHERE Report = ? AND Pc IS NULL"), {title})
                  .toString(),
              templateOrientation);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// A workstation that starts for the first time gets its own copy of every template row, once.
TEST_F(SetupDialogTest, ANewWorkstationGetsItsReportRowsOnce)
{
    const int templates = ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM reports WHERE Pc IS NULL")).toInt();
    ASSERT_GT(templates, 0);
    ws.setWorkstation(QStringLiteral("NEWPC"));
    for (int start = 0; start < 2; ++start) {
        SetupDialog next(ws, prompter);
        QString error;
        ASSERT_TRUE(next.startUp(&error)) << error.toStdString();
        EXPECT_EQ(ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM reports WHERE Pc = 'NEWPC'")).toInt(), templates);
        EXPECT_EQ(child<QTableWidget>(&next, "setupReportGrid")->rowCount(), templates);
    }
}
