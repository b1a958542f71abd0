/*
 * Edits the user/company setup row and the program's setting switches in one tabbed dialog. The
 * constructor builds a menu and six pages; `startUp` runs first to read the switches, backup
 * folder, zv data and report rows, and `openForEditing` loads the stored row into the fields.
 * Contact fields, logo, hide-financial, ID prefix, next ID and the four segments are held in the
 * widgets, `m_logo` and `m_segments` until OK. `onOk` checks the segments, stores the edited row
 * against `m_original` and saves zv. Switches, card and label formats, segment files, paths and
 * report settings are written through `m_setup` as soon as they are chosen, so Cancel leaves them
 * written.
 */
#include "setup_dialog.h"

#include "feeder_inventory.h"
#include "hatchling_segments.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds a widget name from the prefix and the setting file's name with its last four characters
// (the ".ini") cut off. For example, prefix "switch_" and "x.ini" give "switch_x".
QString objectNameFor(const QString& prefix, SettingFile file)
{
    QString name = QString::fromLatin1(settingFileInfo(file).name);
    name.chop(4); // ".ini"
    return prefix + name;
}

/** The most characters a text field of the setup row holds. */
int widthOf(const QString& field)
{
    // Text fields of the usersetup table give their schema width. Unknown or non-text fields give
    // 32767, which is QLineEdit's own default, so they add no limit.
    const Schema::Field* f = Schema::table(QStringLiteral("usersetup"))->field(field);
    return f && f->type == Schema::FieldType::Text ? f->width : 32767;
}

// Shown by `onTabChanged` each time the user brings the segment page to the front.
const char* hatchlingNote = "Hatchling ID generation segements are used in conjunction with the Hatchling Prefix and "
                            "Hatchling Number in the Species Screen.  Please make sure you have these fields "
                            "populated in the species screen.";

} // namespace

// The order of the build calls sets the tab order and tab indexes. `showField` and `onTabChanged`
// find pages by widget, not by index.
SetupDialog::SetupDialog(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_prompter(prompter), m_setup(ws)
{
    setObjectName(QStringLiteral("setupDialog"));
    setWindowTitle(QStringLiteral("User/Company Setup Information"));
    // The layout must exist before `buildMenu`, which reaches it through `layout()` to install the
    // menu bar.
    auto* layout = new QVBoxLayout(this);
    buildMenu();
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("setupTabs"));
    buildUserInfoPage(m_tabs);
    buildSystemOptionsPage(m_tabs);
    buildPathPage(m_tabs);
    buildSegmentPage(m_tabs);
    buildNewIdPage(m_tabs);
    buildReportPage(m_tabs);
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("setupOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("setupCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SetupDialog::onOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &SetupDialog::onCancel);
    layout->addWidget(buttons);
    // Connected only after every page is added, so adding the first tab does not reach
    // `onTabChanged`. The window is made at least 900 by 650.
    connect(m_tabs, &QTabWidget::currentChanged, this, &SetupDialog::onTabChanged);
    resize(sizeHint().expandedTo(QSize(900, 650)));
}

// "Set Data Path" and "Set Report Export Path" are handled here. "Set Backup Path" and "Species
// List" only emit signals for the owner to act on.
void SetupDialog::buildMenu()
{
    auto* bar = new QMenuBar(this);
    // `setMenuBar` puts the bar above the tabs rather than adding it as a row of the layout.
    layout()->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    QMenu* paths = file->addMenu(QStringLiteral("Path Setup"));
    QAction* data = paths->addAction(QStringLiteral("Set Data Path"));
    data->setObjectName(QStringLiteral("actionSetDataPath"));
    connect(data, &QAction::triggered, this, &SetupDialog::onSetDataPath);
    QAction* backup = paths->addAction(QStringLiteral("Set Backup Path"));
    backup->setObjectName(QStringLiteral("actionSetBackupPath"));
    // The backup dialog sets the folder with its "Set  Location" button.
    connect(backup, &QAction::triggered, this, &SetupDialog::backupDialogRequested);
    QAction* exports = paths->addAction(QStringLiteral("Set Report Export Path"));
    exports->setObjectName(QStringLiteral("actionSetReportExportPath"));
    connect(exports, &QAction::triggered, this, &SetupDialog::onSetReportExportPath);
    QAction* species = bar->addAction(QStringLiteral("Species List"));
    species->setObjectName(QStringLiteral("actionSetupSpeciesList"));
    connect(species, &QAction::triggered, this, &SetupDialog::speciesListRequested);
}

// One line edit per contact field, keyed in `m_contact` by field name. `openForEditing` fills them
// by that key, `editedRow` reads them back, and `onOk` looks a refused field up by it.
void SetupDialog::buildUserInfoPage(QTabWidget* tabs)
{
    auto* page = new QWidget;
    auto* form = new QFormLayout;
    for (const SystemSetup::ContactField& f : SystemSetup::contactFields()) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("setup") + QString::fromLatin1(f.field));
        // The edit's limit is the schema width. `boxValue` keeps a longer stored value that the
        // limit cut short on display.
        edit->setMaxLength(widthOf(QString::fromLatin1(f.field)));
        m_contact.insert(QString::fromLatin1(f.field), edit);
        form->addRow(QString::fromLatin1(f.caption), edit);
    }
    m_usDate = new QCheckBox(QStringLiteral("US Date format"));
    m_usDate->setObjectName(QStringLiteral("setupUsDate"));
    // The date format goes to `m_setup` the moment it is clicked, not through the edited row that
    // OK stores.
    connect(m_usDate, &QCheckBox::clicked, this, [this](bool on) { m_setup.setUsDateFormat(on); });
    form->addRow(m_usDate);
    auto* note = new QLabel(QStringLiteral("(uncheck if you are using european date format)  Valid format is either "
                                           "mm/dd/yyyy (US) or dd/mm/yyyy"));
    note->setWordWrap(true);
    form->addRow(note);

    auto* logoBox = new QGroupBox(QStringLiteral("Logo"));
    auto* logoLayout = new QVBoxLayout(logoBox);
    m_logoView = new QLabel;
    m_logoView->setObjectName(QStringLiteral("setupLogo"));
    m_logoView->setFixedSize(200, 120);
    m_logoView->setAlignment(Qt::AlignCenter);
    m_logoView->setFrameShape(QFrame::StyledPanel);
    auto* find = new QPushButton(QStringLiteral("Find Logo Image"));
    find->setObjectName(QStringLiteral("setupFindLogo"));
    connect(find, &QPushButton::clicked, this, &SetupDialog::onFindLogo);
    logoLayout->addWidget(m_logoView);
    logoLayout->addWidget(find);

    // The form takes the stretch; the logo box keeps its size at the top right.
    auto* row = new QHBoxLayout(page);
    row->addLayout(form, 1);
    row->addWidget(logoBox, 0, Qt::AlignTop);
    tabs->addTab(page, QStringLiteral("User Info"));
}

// Feeder tracking is written on click, and each switch box writes its setting file through
// `onSwitchClicked`. "Hide Financial Edits" is only read by `editedRow`, so it takes effect on OK.
void SetupDialog::buildSystemOptionsPage(QTabWidget* tabs)
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    auto* options = new QVBoxLayout;
    m_feederTracking = new QCheckBox(QStringLiteral("Use Feeder Inventory Tracking."));
    m_feederTracking->setObjectName(QStringLiteral("setupFeederTracking"));
    connect(m_feederTracking, &QCheckBox::clicked, this, [this](bool on) { m_setup.setFeederTracking(on); });
    options->addWidget(m_feederTracking);
    m_hideFinancial = new QCheckBox(QStringLiteral("Hide Financial Edits"));
    m_hideFinancial->setObjectName(QStringLiteral("setupHideFinancial"));
    options->addWidget(m_hideFinancial);
    for (const SystemSetup::SwitchControl& c : SystemSetup::switchControls()) {
        auto* box = new QCheckBox(QString::fromLatin1(c.caption));
        box->setObjectName(objectNameFor(QStringLiteral("switch_"), c.file));
        // The lambda keeps its own copy of the file value rather than a reference into the list
        // being iterated.
        const SettingFile file = c.file;
        connect(box, &QCheckBox::clicked, this, [this, file](bool on) { onSwitchClicked(file, on); });
        // `m_switches` maps each setting file to its box. `readSwitches` and `onSwitchClicked` set
        // the boxes through it.
        m_switches.insert(c.file, box);
        options->addWidget(box);
    }
    options->addStretch();
    layout->addLayout(options, 0, 0, 2, 1);

    auto* cardBox = new QGroupBox(QStringLiteral("Default card format for Cage Card button"));
    auto* cardLayout = new QVBoxLayout(cardBox);
    // Button ids are positions in `cardCaptions`.
    m_cards = new QButtonGroup(this);
    const QStringList cards = SystemSetup::cardCaptions();
    for (int i = 0; i < cards.size(); ++i) {
        auto* b = new QRadioButton(cards[i]);
        b->setObjectName(QStringLiteral("setupCard%1").arg(i));
        m_cards->addButton(b, i);
        cardLayout->addWidget(b);
    }
    // Id 1 means 5x7 and any other id means 4x6, the same mapping `readSwitches` uses to check a
    // button. A refusal puts every choice back to what the files hold.
    connect(m_cards, &QButtonGroup::idClicked, this, [this](int id) {
        QString error;
        if (!m_setup.setCardFormat(id == 1 ? PrintFormats::Card::Card5x7 : PrintFormats::Card::Card4x6, &error)) {
            m_prompter.error(error);
            readSwitches();
        }
    });
    layout->addWidget(cardBox, 0, 1);

    auto* labelBox = new QGroupBox(QStringLiteral("Default Label Format"));
    auto* labelLayout = new QVBoxLayout(labelBox);
    m_labels = new QButtonGroup(this);
    const QStringList labels = SystemSetup::labelCaptions();
    for (int i = 0; i < labels.size(); ++i) {
        auto* b = new QRadioButton(labels[i]);
        b->setObjectName(QStringLiteral("setupLabel%1").arg(i));
        m_labels->addButton(b, i);
        labelLayout->addWidget(b);
    }
    connect(m_labels, &QButtonGroup::idClicked, this, [this](int id) {
        // The button id picks the format: 0 Standard, 1 Freedom, 2 Inch2x1, in the order
        // `readSwitches` checks them.
        static const PrintFormats::Label formats[] = {PrintFormats::Label::Standard, PrintFormats::Label::Freedom,
                                                      PrintFormats::Label::Inch2x1};
        QString error;
        if (!m_setup.setLabelFormat(formats[id], &error)) {
            m_prompter.error(error);
            readSwitches();
        }
    });
    layout->addWidget(labelBox, 1, 1);
    tabs->addTab(page, QStringLiteral("System Options"));
}

// The two path labels are filled later, by `startUp` and `showBackupFolder`. The server button
// shares its slot with the menu action.
void SetupDialog::buildPathPage(QTabWidget* tabs)
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Path to Server is:")), 0, 0);
    m_serverPath = new QLabel;
    m_serverPath->setObjectName(QStringLiteral("setupServerPath"));
    layout->addWidget(m_serverPath, 0, 1);
    auto* setServer = new QPushButton(QStringLiteral("Set Server/Data Path"));
    setServer->setObjectName(QStringLiteral("setupSetServerPath"));
    connect(setServer, &QPushButton::clicked, this, &SetupDialog::onSetDataPath);
    layout->addWidget(setServer, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Path to Backups is:")), 1, 0);
    m_backupPath = new QLabel;
    m_backupPath->setObjectName(QStringLiteral("setupBackupPath"));
    layout->addWidget(m_backupPath, 1, 1);
    auto* setBackup = new QPushButton(QStringLiteral("Set Backup Path"));
    setBackup->setObjectName(QStringLiteral("setupSetBackupPath"));
    connect(setBackup, &QPushButton::clicked, this, &SetupDialog::backupDialogRequested);
    layout->addWidget(setBackup, 1, 2);
    auto* note = new QPlainTextEdit;
    note->setReadOnly(true);
    note->setPlainText(QStringLiteral(
        "Several workstations may share one installation: put it in a folder on a network drive that every "
        "workstation reaches, and set each workstation's Server/Data path to it. The change takes effect when the "
        "program is started again."));
    layout->addWidget(note, 2, 0, 1, 3);
    tabs->addTab(page, QStringLiteral("Path Options"));
}

// The count combo's index 0 to 3 stands for 1 to 4 segments. The delimiter combo has three fixed
// entries; `showSegmentFiles` may add a fourth for a delimiter that is none of them.
void SetupDialog::buildSegmentPage(QTabWidget* tabs)
{
    m_segmentPage = new QWidget;
    auto* layout = new QGridLayout(m_segmentPage);
    layout->addWidget(new QLabel(QStringLiteral("Number of Segments:")), 0, 0);
    m_segmentCount = new QComboBox;
    m_segmentCount->setObjectName(QStringLiteral("setupSegmentCount"));
    m_segmentCount->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // `activated` fires only on a user choice, so `showSegmentFiles` setting the index does not
    // write the count back.
    connect(m_segmentCount, &QComboBox::activated, this, &SetupDialog::onSegmentCount);
    layout->addWidget(m_segmentCount, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Delimiter of segments:")), 0, 2);
    m_delimiter = new QComboBox;
    m_delimiter->setObjectName(QStringLiteral("setupDelimiter"));
    m_delimiter->addItems(
        {QStringLiteral("-   (dash)"), QStringLiteral(".   (period)"), QStringLiteral("_  (under score)")});
    // Index 0 to 2 is stored as choice 1 to 3. Afterwards the combo is redrawn from the files, so
    // a refused write shows the choice still stored.
    connect(m_delimiter, &QComboBox::activated, this, [this](int index) {
        if (index >= 3)
            return; // a delimiter of the file's own, shown as it is
        QString error;
        if (!m_setup.setDelimiterChoice(index + 1, &error))
            m_prompter.error(error);
        showSegmentFiles();
    });
    layout->addWidget(m_delimiter, 0, 3);
    m_idPreview = new QLabel;
    m_idPreview->setObjectName(QStringLiteral("setupHatchlingIdPreview"));
    m_idPreview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_idPreview, 3, 0, 1, 4);
    auto* note = new QLabel(QStringLiteral("Please NOTE: These Segments are used in conjunction with a Numeric, Auto "
                                           "increment segment assigned in the Species Screen to create a unique ID per "
                                           "hatchling, per species."));
    note->setObjectName(QStringLiteral("setupSegmentNote"));
    note->setWordWrap(true);
    layout->addWidget(note, 4, 0, 1, 4);

    // Segment k's controls live at `m_segmentControls[k-1]`. Checking a flag goes through the
    // segment's check method and unchecking only clears it. `refreshSegment` then redraws every
    // control from the segment, so the boxes show what that method left.
    for (int k = 1; k <= 4; ++k) {
        SegmentControls& c = m_segmentControls[size_t(k - 1)];
        c.box = new QGroupBox(QStringLiteral("Segment %1").arg(k));
        c.box->setObjectName(QStringLiteral("segment%1").arg(k));
        auto* form = new QFormLayout(c.box);
        // Names each control "segment" + k + name. For example, k=2 with "Value" gives
        // "segment2Value".
        auto named = [k](QWidget* w, const char* name) {
            w->setObjectName(QStringLiteral("segment%1%2").arg(k).arg(QLatin1String(name)));
            return w;
        };
        c.numeric = new QCheckBox(QStringLiteral("Numeric"));
        c.autoIncrement = new QCheckBox(QStringLiteral("Auto increment"));
        c.twoDigitYear = new QCheckBox(QStringLiteral("2 digit year"));
        c.alpha = new QCheckBox(QStringLiteral("Alpha"));
        c.prompt = new QCheckBox(QStringLiteral("Prompt with Reminder at Generation"));
        c.value = new QLineEdit;
        c.chars = new QSpinBox;
        c.chars->setRange(0, 50);
        c.text = new QLineEdit;
        // The schema columns are per segment. For example, k=3 reads the widths of "s3value" and
        // "s3text".
        c.value->setMaxLength(widthOf(QStringLiteral("s%1value").arg(k)));
        c.text->setMaxLength(widthOf(QStringLiteral("s%1text").arg(k)));
        form->addRow(named(c.numeric, "Numeric"));
        form->addRow(named(c.autoIncrement, "Auto"));
        form->addRow(named(c.twoDigitYear, "Year"));
        form->addRow(QStringLiteral("Current Value:"), named(c.value, "Value"));
        form->addRow(named(c.alpha, "Alpha"));
        form->addRow(QStringLiteral("Number of Chars:"), named(c.chars, "Chars"));
        form->addRow(QStringLiteral("Segment Will Be:"), named(c.text, "Text"));
        form->addRow(named(c.prompt, "Prompt"));
        // Only segment 1 offers the reminder prompt.
        c.prompt->setVisible(k == 1);

        connect(c.numeric, &QCheckBox::clicked, this, [this, k](bool on) {
            if (on)
                segment(k).checkNumeric();
            else
                segment(k).numeric = false;
            refreshSegment(k);
        });
        // The warning from the auto-increment check is shown after the redraw, so the boxes
        // already show the segment's new state.
        connect(c.autoIncrement, &QCheckBox::clicked, this, [this, k](bool on) {
            QString message;
            if (on)
                message = segment(k).checkAutoIncrement();
            else
                segment(k).autoIncrement = false;
            refreshSegment(k);
            if (!message.isEmpty())
                m_prompter.warning(message);
        });
        connect(c.twoDigitYear, &QCheckBox::clicked, this, [this, k](bool on) {
            // The two-digit-year check is given today's date from the workspace clock.
            if (on)
                segment(k).checkTwoDigitYear(m_ws.clock().today());
            else
                segment(k).twoDigitYear = false;
            refreshSegment(k);
        });
        connect(c.alpha, &QCheckBox::clicked, this, [this, k](bool on) {
            if (on)
                segment(k).checkAlpha();
            else
                segment(k).alpha = false;
            refreshSegment(k);
        });
        connect(c.prompt, &QCheckBox::clicked, this, [this, k](bool on) { segment(k).prompt = on; });
        // `textEdited` fires only on typing, not on the `setText` calls in `refreshSegment`, so a
        // redraw does not feed back into the segment.
        connect(c.value, &QLineEdit::textEdited, this, [this, k](const QString& text) {
            segment(k).changeValue(text);
            refreshSegment(k);
        });
        connect(c.text, &QLineEdit::textEdited, this, [this, k](const QString& text) {
            segment(k).changeText(text);
            refreshSegment(k);
        });
        // `valueChanged` also fires on programmatic changes. `refreshSegment` blocks this box's
        // signals while it sets the value.
        connect(c.chars, &QSpinBox::valueChanged, this, [this, k](int n) { segment(k).chars = n; });
        // Two boxes per row, each two columns wide. k=1 goes to row 1 column 0, k=2 to row 1
        // column 2, k=3 to row 2 column 0, and k=4 to row 2 column 2, above the preview in row 3.
        layout->addWidget(c.box, 1 + (k - 1) / 2, (k - 1) % 2 * 2, 1, 2);
    }
    tabs->addTab(m_segmentPage, QStringLiteral("Hatchling ID Generation"));
}

// The prefix is limited by its schema width. The next ID takes digits from 0 to 2147483647; left
// empty, `editedRow` stores it as null.
void SetupDialog::buildNewIdPage(QTabWidget* tabs)
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_idPrefix = new QLineEdit;
    m_idPrefix->setObjectName(QStringLiteral("setupDefaultIdPrefix"));
    m_idPrefix->setMaxLength(widthOf(QStringLiteral("DefaultIdPrefix")));
    form->addRow(QStringLiteral("Default ID Prefix: "), m_idPrefix);
    m_nextId = new QLineEdit;
    m_nextId->setObjectName(QStringLiteral("setupNextIDNumber"));
    m_nextId->setValidator(new QIntValidator(0, 2147483647, m_nextId));
    form->addRow(QStringLiteral("Next ID Number:"), m_nextId);
    auto* note = new QLabel(QStringLiteral("Please note that this is also used as a clutch ID segment for a clutch "
                                           "activity in addition to the optional data in the Species table."));
    note->setWordWrap(true);
    form->addRow(note);
    tabs->addTab(page, QStringLiteral("New Animal ID Generation"));
}

// The grid is read only with single-row selection. Changes go through the three combos below it,
// which write the current row's setting on each user choice.
void SetupDialog::buildReportPage(QTabWidget* tabs)
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Select the report you wish to set default parameters for.")), 0, 0, 1,
                      2);
    m_reportGrid = new QTableWidget(0, 5);
    m_reportGrid->setObjectName(QStringLiteral("setupReportGrid"));
    m_reportGrid->setHorizontalHeaderLabels({QStringLiteral("Report"), QStringLiteral("Printer"),
                                             QStringLiteral("Orientation"), QStringLiteral("Preview"),
                                             QStringLiteral("Pc")});
    m_reportGrid->setWordWrap(false);
    m_reportGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_reportGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_reportGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_reportGrid->horizontalHeader()->setStretchLastSection(true);
    // The slot ignores the cell arguments and reads the current row itself.
    connect(m_reportGrid, &QTableWidget::currentCellChanged, this, &SetupDialog::onReportRowChanged);
    layout->addWidget(m_reportGrid, 1, 0, 1, 2);
    auto* form = new QFormLayout;
    layout->addLayout(form, 2, 0, 1, 2);
    auto* report = new QLabel;
    report->setObjectName(QStringLiteral("setupReportName"));
    form->addRow(QStringLiteral("Report"), report);
    m_printer = new QComboBox;
    m_printer->setObjectName(QStringLiteral("setupReportPrinter"));
    form->addRow(QStringLiteral("Printer"), m_printer);
    m_orientation = new QComboBox;
    m_orientation->setObjectName(QStringLiteral("setupReportOrientation"));
    m_orientation->addItems(SystemSetup::orientations());
    form->addRow(QStringLiteral("Orientation"), m_orientation);
    m_preview = new QComboBox;
    m_preview->setObjectName(QStringLiteral("setupReportPreview"));
    m_preview->addItems(SystemSetup::previews());
    form->addRow(QStringLiteral("Preview"), m_preview);
    // `textActivated` fires only for the user's choice, never when `onReportRowChanged` refills
    // the combos.
    connect(m_printer, &QComboBox::textActivated, this,
            [this](const QString& v) { onReportChoice(QStringLiteral("Printer"), v); });
    connect(m_orientation, &QComboBox::textActivated, this,
            [this](const QString& v) { onReportChoice(QStringLiteral("Orientation"), v); });
    connect(m_preview, &QComboBox::textActivated, this,
            [this](const QString& v) { onReportChoice(QStringLiteral("Preview"), v); });
    tabs->addTab(page, QStringLiteral("Report Setup"));
}

// Messages appear only when the workspace's debug flag is on.
void SetupDialog::debug(const QString& text)
{
    if (m_ws.flags.debug)
        m_prompter.message(text);
}

// Start-up order: the switches are shown and the financial state is announced first. A backup
// folder failure returns false at once and leaves the rest undone.
bool SetupDialog::startUp(QString* error)
{
    debug(QStringLiteral("starting setup params"));
    readSwitches();
    Q_EMIT financialHiddenChanged(m_setup.hideFinancial());

    const std::optional<QString> backups = m_setup.backupFolderAtStart(error);
    if (!backups)
        return false;
    m_backupPath->setText(*backups);

    // zv is loaded before its date and feeder flags are read into the boxes.
    m_setup.loadZv();
    m_usDate->setChecked(m_setup.zv().usDateFormat());
    m_serverPath->setText(m_ws.installationPath());
    m_feederTracking->setChecked(m_setup.zv().feederTrackingOn());

    // This workstation's report rows are added to the store before the grid is filled from it.
    if (!m_setup.addWorkstationReportRows(error))
        return false;
    loadReportRows();

    // The backup itself is left to whoever handles the signal; the dialog only asks for it when
    // the start-up backup switch is on.
    if (m_ws.files().isOn(SettingFile::StartupBackup))
        Q_EMIT backupAtStartRequested();
    debug(QStringLiteral("setup params complete"));
    return true;
}

// Does nothing unless zv reports blank at position 4. Otherwise it offers the feeder inventory
// initialisation, reloads zv and shows the tracking flag as that step left it.
void SetupDialog::offerFeederTracking()
{
    if (!m_setup.zv().isBlank(4))
        return;
    FeederInventory::offerInitialisation(m_ws, m_prompter);
    m_setup.loadZv();
    m_feederTracking->setChecked(m_setup.zv().feederTrackingOn());
}

// Redraws the switch boxes, card choice and label choice from the setting files. It is used at
// start-up and after a refused write. `setChecked` does not emit `clicked`, so this writes nothing
// back.
void SetupDialog::readSwitches()
{
    const SettingsFiles files = m_ws.files();
    for (auto it = m_switches.constBegin(); it != m_switches.constEnd(); ++it)
        it.value()->setChecked(files.isOn(it.key()));
    // A 5x7 card checks button 1; any other card checks button 0.
    m_cards->button(PrintFormats::card(files) == PrintFormats::Card::Card5x7 ? 1 : 0)->setChecked(true);
    // No label file: no choice shown; an exclusive group only lets one be unchecked with exclusivity off.
    m_labels->setExclusive(false);
    for (QAbstractButton* b : m_labels->buttons())
        b->setChecked(false);
    switch (PrintFormats::label(files)) {
    case PrintFormats::Label::Standard:
        m_labels->button(0)->setChecked(true);
        break;
    case PrintFormats::Label::Freedom:
        m_labels->button(1)->setChecked(true);
        break;
    case PrintFormats::Label::Inch2x1:
        m_labels->button(2)->setChecked(true);
        break;
    case PrintFormats::Label::None:
        break;
    }
    m_labels->setExclusive(true);
}

// Only the UseDate switch is reread here; the others were drawn by `startUp` or by the clicks
// since. If the row cannot be read, the error is shown and the dialog stays hidden.
void SetupDialog::openForEditing()
{
    const SettingsFiles files = m_ws.files();
    m_switches.value(SettingFile::UseDate)->setChecked(files.isOn(SettingFile::UseDate));
    QString error;
    const std::optional<QVariantMap> row = m_setup.readRow(&error);
    if (!row) {
        m_prompter.error(error);
        return;
    }
    // `m_original` is the base of `editedRow`, the comparison in `boxValue`, and what `storeRow`
    // is given as the old row.
    m_original = *row;
    for (auto it = m_contact.constBegin(); it != m_contact.constEnd(); ++it)
        it.value()->setText(m_original.value(it.key()).toString());
    m_logo = m_original.value(QStringLiteral("Logo")).toByteArray();
    showLogo();
    m_hideFinancial->setChecked(m_original.value(QStringLiteral("Hidefinancial")).toBool());
    m_idPrefix->setText(m_original.value(QStringLiteral("DefaultIdPrefix")).toString());
    const QVariant next = m_original.value(QStringLiteral("NextIDNumber"));
    // A null NextIDNumber shows as an empty box rather than "0".
    m_nextId->setText(next.isNull() ? QString() : next.toString());
    for (int k = 1; k <= 4; ++k) {
        segment(k) = SystemSetup::segment(m_original, k);
        refreshSegment(k);
    }
    showSegmentFiles();
    debug(QStringLiteral("setup form shown"));
    // Shown without a modal loop; `onOk` and `onCancel` end it through `accept` and `reject`.
    show();
    raise();
    activateWindow();
}

// The visibility check keeps the note from appearing before the dialog is on screen. `showField`
// blocks this signal when it changes the page.
void SetupDialog::onTabChanged(int index)
{
    if (m_tabs->widget(index) == m_segmentPage && isVisible())
        m_prompter.information(QString::fromLatin1(hatchlingNote));
}

// Turning one switch on may turn others off; `setSwitch` lists them and their boxes are unchecked.
// On refusal, all boxes are redrawn from the files before the error appears.
void SetupDialog::onSwitchClicked(SettingFile file, bool on)
{
    QList<SettingFile> turnedOff;
    QString error;
    if (!m_setup.setSwitch(file, on, &turnedOff, &error)) {
        readSwitches();
        m_prompter.error(error);
        return;
    }
    for (SettingFile off : turnedOff)
        m_switches.value(off)->setChecked(false);
}

// A cancelled choice or an unreadable picture leaves the current logo. The new bytes wait in
// `m_logo` until OK stores them.
void SetupDialog::onFindLogo()
{
    const std::optional<QString> file =
        m_prompter.chooseFile(Prompter::FileMode::Open, QStringLiteral("Find Logo Image"), m_ws.installationPath(),
                              QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)"));
    if (!file)
        return;
    QByteArray jpeg;
    QString error;
    if (!SystemSetup::readLogo(*file, &jpeg, &error)) {
        m_prompter.error(error);
        return;
    }
    m_logo = jpeg;
    showLogo();
}

// An empty or undecodable logo clears the view. Otherwise the picture is scaled into the 200 by
// 120 label with its proportions kept.
void SetupDialog::showLogo()
{
    QPixmap picture;
    if (!m_logo.isEmpty() && picture.loadFromData(m_logo))
        m_logoView->setPixmap(picture.scaled(m_logoView->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_logoView->clear();
}

// Starts from the stored row, so columns the dialog does not show keep their stored values. A
// non-empty next ID is stored as a 64-bit number.
QVariantMap SetupDialog::editedRow() const
{
    QVariantMap row = m_original;
    for (auto it = m_contact.constBegin(); it != m_contact.constEnd(); ++it)
        row[it.key()] = boxValue(it.key(), it.value());
    row[QStringLiteral("Logo")] = m_logo;
    row[QStringLiteral("Hidefinancial")] = m_hideFinancial->isChecked();
    row[QStringLiteral("DefaultIdPrefix")] = boxValue(QStringLiteral("DefaultIdPrefix"), m_idPrefix);
    row[QStringLiteral("NextIDNumber")] =
        m_nextId->text().isEmpty() ? QVariant() : QVariant(m_nextId->text().toLongLong());
    for (int k = 1; k <= 4; ++k)
        SystemSetup::putSegment(&row, k, m_segments[size_t(k - 1)]);
    return row;
}

// A stored text longer than the box's limit was cut when shown. If the box still holds exactly the
// cut text, the full stored value is kept. For example, a 16-character value in a 13-character box
// shows its first 13; left untouched, all 16 are returned, but after any edit the box text is.
QVariant SetupDialog::boxValue(const QString& field, const QLineEdit* box) const
{
    const QVariant stored = m_original.value(field);
    const QString text = stored.toString();
    if (text.size() > box->maxLength() && box->text() == text.left(box->maxLength()))
        return stored;
    return box->text();
}

// Walks up from the field to the page that is a tab, brings that page forward, then focuses the
// field and selects its text.
void SetupDialog::showField(QWidget* field)
{
    for (QWidget* w = field; w; w = w->parentWidget()) {
        if (m_tabs->indexOf(w) >= 0) {
            // The page comes to the front for the refusal; its opening note is not shown again.
            const QSignalBlocker quiet(m_tabs);
            m_tabs->setCurrentWidget(w);
            break;
        }
    }
    field->setFocus(Qt::OtherFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(field))
        box->selectAll();
}

// The segments are checked first. The first one with a problem gets its Current Value box focused
// and a warning, and nothing is stored.
void SetupDialog::onOk()
{
    for (int k = 1; k <= 4; ++k) {
        if (const QString problem = m_segments[size_t(k - 1)].problem(k); !problem.isEmpty()) {
            showField(m_segmentControls[size_t(k - 1)].value);
            m_prompter.warning(problem);
            return;
        }
    }
    QString error;
    int changed = 0;
    if (!m_setup.storeRow(m_original, editedRow(), &changed, &error)) {
        // A refusal names its field first ("Phone can hold at most 13 characters.").
        const QString field = error.section(QLatin1Char(' '), 0, 0);
        QWidget* box = m_contact.value(field);
        if (field == QLatin1String("DefaultIdPrefix"))
            box = m_idPrefix;
        if (box)
            showField(box);
        m_prompter.error(error);
        return;
    }
    // The row is reread so later edits compare against what is now stored. If the reread fails,
    // the old `m_original` stays.
    if (const std::optional<QVariantMap> row = m_setup.readRow(&error))
        m_original = *row;
    Q_EMIT financialHiddenChanged(m_setup.hideFinancial());
    // A zv save failure keeps the dialog open, although the row is already stored.
    if (!m_setup.saveZv(&error)) {
        m_prompter.error(error);
        return;
    }
    accept();
}

// Rereads the stored row so `m_original` matches the store before the dialog closes.
void SetupDialog::onCancel()
{
    // Switch files, the segment files and the paths were written when they changed; they stay.
    QString error;
    if (const std::optional<QVariantMap> row = m_setup.readRow(&error))
        m_original = *row;
    reject();
}

// The folder comes from a file the user opens there; an empty folder means it was refused. Once
// the path is set, the dialog closes and the owner is asked to close the program.
void SetupDialog::onSetDataPath()
{
    m_prompter.information(
        QStringLiteral("Browse to the location of the Vexlo.exe on a mapped drive and open it to set the path."));
    const std::optional<QString> file =
        m_prompter.chooseFile(Prompter::FileMode::Open, QStringLiteral("Browse to the desired location."),
                              m_ws.installationPath(), QString());
    if (!file)
        return;
    QString error;
    const QString folder = SystemSetup::dataPathFromFile(*file, &error);
    if (folder.isEmpty()) {
        m_prompter.error(error);
        return;
    }
    m_prompter.information(QStringLiteral("Path will be set to ") + folder +
                           QStringLiteral(" You must restart Vexlo now."));
    if (!m_setup.setDataPath(folder, &error)) {
        m_prompter.error(error);
        return;
    }
    m_prompter.information(folder + QStringLiteral(" has been set.  Vexlo will now close."));
    reject();
    Q_EMIT closeProgramRequested();
}

// Same flow as the data path, starting at the current export folder, but the dialog stays open.
void SetupDialog::onSetReportExportPath()
{
    m_prompter.information(QStringLiteral("Browse to the location desired on a mapped drive and open it to set the "
                                          "path. |The path should already exist and there should already be at least "
                                          "one file there."));
    const std::optional<QString> file =
        m_prompter.chooseFile(Prompter::FileMode::Open, QStringLiteral("Browse to the desired location."),
                              m_ws.reportExportPath(), QString());
    if (!file)
        return;
    QString error;
    const QString folder = SystemSetup::exportPathFromFile(*file, &error);
    if (folder.isEmpty()) {
        m_prompter.error(error);
        return;
    }
    m_prompter.information(QStringLiteral("Path will be set to ") + folder);
    if (!m_setup.setReportExportPath(folder, &error)) {
        m_prompter.error(error);
        return;
    }
    m_prompter.information(folder + QStringLiteral(" has been set."));
}

// Index 0 to 3 is count 1 to 4. The controls are redrawn from the files whether or not the write
// succeeded.
void SetupDialog::onSegmentCount(int index)
{
    const int count = index + 1;
    QString error;
    if (!m_setup.setSegmentCount(count, &error))
        m_prompter.error(error);
    showSegmentFiles();
}

// Segment 1 is always enabled. For example, count 2 enables boxes 1 and 2; count 0 leaves only box
// 1 enabled.
void SetupDialog::enableSegments(int count)
{
    for (int k = 1; k <= 4; ++k)
        m_segmentControls[size_t(k - 1)].box->setEnabled(k == 1 || k <= count);
}

// A stored count of 0 sets index -1, so the count combo shows nothing.
void SetupDialog::showSegmentFiles()
{
    const int count = m_setup.segmentCount();
    m_segmentCount->setCurrentIndex(count - 1);
    enableSegments(count);
    // The extra fourth entry from an earlier redraw is removed first, so at most one is ever
    // added.
    while (m_delimiter->count() > 3)
        m_delimiter->removeItem(3);
    const int choice = m_setup.delimiterChoice();
    const QString own = HatchlingSegments::generationDelimiter(m_ws.files());
    // Choice 0 with a delimiter of the file's own shows that delimiter as a fourth entry.
    // Otherwise choice 1 to 3 selects index 0 to 2, and choice 0 with no delimiter gives -1, an
    // empty combo.
    if (choice == 0 && !own.isEmpty()) {
        m_delimiter->addItem(own);
        m_delimiter->setCurrentIndex(3);
    } else {
        m_delimiter->setCurrentIndex(choice - 1);
    }
    showIdPreview();
}

// Builds the preview from all four segments. A segment without auto increment gives its text. An
// auto-increment segment gives its padded counter when its trimmed value is a number (" 7 " gives
// 7), or else its value as typed. `composeId` uses the stored count and delimiter, with
// placeholders standing in for the species' prefix and number.
void SetupDialog::showIdPreview()
{
    const int count = m_setup.segmentCount();
    if (count == 0) {
        m_idPreview->setText(QStringLiteral("Hatchling Generation Not Setup.  Choose the Number of Segments."));
        return;
    }
    QStringList texts;
    for (const HatchlingSegment& s : m_segments) {
        bool number = false;
        const qlonglong n = s.value.trimmed().toLongLong(&number);
        texts << (!s.autoIncrement ? s.text : number ? HatchlingSegments::paddedCounter(n) : s.value);
    }
    m_idPreview->setText(QStringLiteral("Hatchling IDs will be: ") +
                         HatchlingSegments::composeId(count, texts, HatchlingSegments::generationDelimiter(m_ws.files()),
                                                      QStringLiteral("[Hatchling Prefix]"),
                                                      QStringLiteral("[Hatchling Number]")));
}

// Redraws segment k's controls from its state, then the preview. Only the spin box needs its
// signals blocked, because the check boxes and line edits react only to user actions.
void SetupDialog::refreshSegment(int k)
{
    const HatchlingSegment& s = segment(k);
    SegmentControls& c = m_segmentControls[size_t(k - 1)];
    const QSignalBlocker b1(c.chars);
    c.numeric->setChecked(s.numeric);
    c.autoIncrement->setChecked(s.autoIncrement);
    c.twoDigitYear->setChecked(s.twoDigitYear);
    c.alpha->setChecked(s.alpha);
    c.prompt->setChecked(s.prompt);
    // Text is replaced only when it differs, so redrawing while the user types does not move the
    // cursor.
    if (c.value->text() != s.value)
        c.value->setText(s.value);
    if (c.text->text() != s.text)
        c.text->setText(s.text);
    c.chars->setValue(s.chars);
    showIdPreview();
}

// On a read failure, the error shows and the grid keeps its old rows.
void SetupDialog::loadReportRows()
{
    QString error;
    const auto rows = m_setup.reportRows(&error);
    if (!rows) {
        m_prompter.error(error);
        return;
    }
    m_reportRows = *rows;
    // Signals are blocked while the grid is rebuilt, and the combos are then drawn once from the
    // final current row.
    const QSignalBlocker blocker(m_reportGrid);
    m_reportGrid->setRowCount(int(m_reportRows.size()));
    for (int r = 0; r < m_reportRows.size(); ++r) {
        const SystemSetup::ReportRow& row = m_reportRows[r];
        // The grid shows this workstation's rows only: each one's Pc is this workstation.
        const QStringList cells{row.report, row.printer, row.orientation, row.preview, m_ws.workstation()};
        for (int c = 0; c < cells.size(); ++c)
            m_reportGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_reportGrid->resizeColumnsToContents();
    if (!m_reportRows.isEmpty())
        m_reportGrid->setCurrentCell(0, 0);
    onReportRowChanged();
}

// Without a current row, the combos are disabled and the report name is cleared.
void SetupDialog::onReportRowChanged()
{
    const int r = m_reportGrid->currentRow();
    const bool any = r >= 0 && r < m_reportRows.size();
    m_printer->setEnabled(any);
    m_orientation->setEnabled(any);
    m_preview->setEnabled(any);
    // The report name label is not kept as a member, so it is found by the object name
    // `buildReportPage` gave it.
    auto* name = findChild<QLabel*>(QStringLiteral("setupReportName"));
    if (!any) {
        name->clear();
        return;
    }
    const SystemSetup::ReportRow& row = m_reportRows[r];
    name->setText(row.report);
    // The printers of this workstation, as they are now; a stored printer that is gone is still shown.
    const QSignalBlocker b1(m_printer);
    const QSignalBlocker b2(m_orientation);
    const QSignalBlocker b3(m_preview);
    m_printer->clear();
    QStringList printers = QPrinterInfo::availablePrinterNames();
    // A stored printer that is missing is put first so it can still be shown. An empty stored
    // printer matches nothing, and index -1 leaves the combo blank.
    if (!row.printer.isEmpty() && !printers.contains(row.printer))
        printers.prepend(row.printer);
    m_printer->addItems(printers);
    m_printer->setCurrentIndex(int(printers.indexOf(row.printer)));
    m_orientation->setCurrentIndex(int(SystemSetup::orientations().indexOf(row.orientation)));
    m_preview->setCurrentIndex(int(SystemSetup::previews().indexOf(row.preview)));
}

// Writes one setting for the current row's key. On refusal, the combos are redrawn from the cached
// row. On success, the cached row and its grid cell change: Printer is column 1, Orientation
// column 2, and anything else is Preview in column 3.
void SetupDialog::onReportChoice(const QString& field, const QString& value)
{
    const int r = m_reportGrid->currentRow();
    if (r < 0 || r >= m_reportRows.size())
        return;
    QString error;
    if (!m_setup.storeReportSetting(m_reportRows[r].key, field, value, &error)) {
        m_prompter.error(error);
        onReportRowChanged();
        return;
    }
    SystemSetup::ReportRow& row = m_reportRows[r];
    int column = 1;
    if (field == QLatin1String("Printer")) {
        row.printer = value;
    } else if (field == QLatin1String("Orientation")) {
        row.orientation = value;
        column = 2;
    } else {
        row.preview = value;
        column = 3;
    }
    m_reportGrid->item(r, column)->setText(value);
}

// Sets the backup folder shown on the Path Options page; `startUp` fills the same label first.
void SetupDialog::showBackupFolder(const QString& folder)
{
    m_backupPath->setText(folder);
}
