/*
 * Runs a table's CSV import or export as a stack of four pages with shared Back, Next and Cancel
 * buttons. The action page lists the saved formats and plain actions that CsvFormats finds in the
 * workspace's program folder. Next reads the chosen item's kind and name, fills both field grids
 * from the schema, loads any saved format into the widgets, and opens the import or export page.
 * From there Next may save the format, checks the file, and opens the run page with a record
 * count. Start builds a request from the widgets and hands it to CsvImport or CsvExport, whose
 * progress comes back through onStatus. The flags m_running, m_cancelRequested and m_done decide
 * what Next and Cancel do, and setTable clears them and returns to the action page.
 */
#include "csv_wizard.h"

#include "csv_export.h"
#include "csv_import.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Filter string for both browse prompts, in the Qt file-dialog form where ";;" separates the
// choices.
const QString kFilter = QStringLiteral("Comma Separated Values (*.csv);;Text Files (*.txt);;All Files (*)");

// Turns autoDefault off so that no wizard button becomes the dialog's default when it takes focus,
// and Enter in a field does not press it.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Returns the same pointer it was given, so one expression can create a widget, name it and store
// it in a member.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Builds a read-only table that selects one whole row at a time and has no row numbers down the
// side; fillGrids adds the rows later.
QTableWidget* grid(const QStringList& headers, const char* name, QWidget* parent)
{
    auto* t = named(new QTableWidget(0, int(headers.size()), parent), name);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}
} // namespace

// WA_DeleteOnClose makes every close() the end of the dialog's life, so cancel and the Finish step
// end the wizard for good.
CsvWizard::CsvWizard(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_ws(ws), m_prompter(prompter)
{
    setObjectName(QStringLiteral("csvWizard"));
    setWindowTitle(QStringLiteral("Import and Export Wizard"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_pages = named(new QStackedWidget(this), "pages");
    // The order in which pages are added must match the Page enum, because next() and back()
    // compare currentIndex() with those values.
    m_pages->addWidget(buildActionPage());
    m_pages->addWidget(buildImportPage());
    m_pages->addWidget(buildExportPage());
    m_pages->addWidget(buildRunPage());
    layout->addWidget(m_pages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // These starting states are temporary; resetDefaults sets the text and enabled state of all
    // three buttons again.
    m_back = button(QStringLiteral("< &Back"), "backButton", this);
    m_next = button(QStringLiteral("&Next >"), "nextButton", this);
    m_cancel = button(QStringLiteral("Cancel"), "cancelButton", this);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &CsvWizard::back);
    connect(m_next, &QPushButton::clicked, this, &CsvWizard::next);
    connect(m_cancel, &QPushButton::clicked, this, &CsvWizard::cancel);
    resize(720, 520);
}

// Each list item keeps its format kind and format name in item data, which fillActions writes and
// nextFromAction and deleteAction read.
QWidget* CsvWizard::buildActionPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_actions = named(new QListWidget(page), "actionList");
    auto* label = new QLabel(QStringLiteral("Please &choose an action to perform:"), page);
    label->setBuddy(m_actions);
    layout->addWidget(label);
    layout->addWidget(m_actions);
    auto* del = button(QStringLiteral("&Delete"), "deleteActionButton", page);
    layout->addWidget(del, 0, Qt::AlignLeft);
    connect(del, &QPushButton::clicked, this, &CsvWizard::deleteAction);
    // A double-click on an action does the same as pressing Next.
    connect(m_actions, &QListWidget::itemDoubleClicked, this, [this] { next(); });
    return page;
}

// In the mapping grid, column 2 holds the 1-based position of the chosen import field and column 3
// holds its name. Both start empty and are filled by Include.
QWidget* CsvWizard::buildImportPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    auto* fileBox = new QGroupBox(QStringLiteral("Location of file to import"), page);
    auto* fileRow = new QHBoxLayout(fileBox);
    m_importFile = named(new QLineEdit(fileBox), "importFile");
    auto* browse = button(QStringLiteral("..."), "importBrowseButton", fileBox);
    fileRow->addWidget(m_importFile);
    fileRow->addWidget(browse);
    m_firstRowHeader = named(new QCheckBox(QStringLiteral("First row is header"), page), "firstRowHeader");
    m_saveImport = named(new QCheckBox(QStringLiteral("Save this import format"), page), "saveImportFormat");
    auto* mapBox = new QGroupBox(QStringLiteral("Database field mapping"), page);
    auto* mapLayout = new QVBoxLayout(mapBox);
    m_mapping = grid({QStringLiteral("Fld #"), QStringLiteral("Field Name"), QStringLiteral("Imp #"),
                      QStringLiteral("Import Field")},
                     "mappingGrid", mapBox);
    mapLayout->addWidget(m_mapping);
    auto* fieldsBox = new QGroupBox(QStringLiteral("Import Fields"), page);
    auto* fieldsLayout = new QVBoxLayout(fieldsBox);
    m_importFields = named(new QListWidget(fieldsBox), "importFields");
    fieldsLayout->addWidget(m_importFields);
    auto* include = button(QStringLiteral("&Include"), "includeImportButton", page);
    auto* del = button(QStringLiteral("Delete"), "deleteMappingButton", page);
    layout->addWidget(fileBox, 0, 0, 1, 3);
    layout->addWidget(m_firstRowHeader, 1, 0);
    layout->addWidget(m_saveImport, 1, 1);
    layout->addWidget(mapBox, 2, 0, 3, 1);
    layout->addWidget(include, 2, 1);
    layout->addWidget(del, 3, 1);
    layout->addWidget(fieldsBox, 2, 2, 3, 1);
    // Reads the import file's field list again once the path has been typed in.
    connect(m_importFile, &QLineEdit::editingFinished, this, &CsvWizard::refreshImportFields);
    // If the prompt is cancelled, the path and the field list are left as they were.
    connect(browse, &QPushButton::clicked, this, [this] {
        const std::optional<QString> chosen = m_prompter.chooseFile(
            Prompter::FileMode::Open, QStringLiteral("Find Import File"), m_importFile->text(), kFilter);
        if (chosen) {
            m_importFile->setText(*chosen);
            refreshImportFields();
        }
    });
    connect(include, &QPushButton::clicked, this, &CsvWizard::includeImportField);
    connect(m_importFields, &QListWidget::itemDoubleClicked, this, &CsvWizard::includeImportField);
    connect(del, &QPushButton::clicked, this, &CsvWizard::clearMapping);
    return page;
}

// The export field list is ordered, and that order is passed to CsvExport as typed. Up and Down
// reorder it, and Delete removes the current entry.
QWidget* CsvWizard::buildExportPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    auto* fileBox = new QGroupBox(QStringLiteral("Destination file to export"), page);
    auto* fileRow = new QHBoxLayout(fileBox);
    m_exportFile = named(new QLineEdit(fileBox), "exportFile");
    auto* browse = button(QStringLiteral("..."), "exportBrowseButton", fileBox);
    fileRow->addWidget(m_exportFile);
    fileRow->addWidget(browse);
    auto* fieldsBox = new QGroupBox(QStringLiteral("Database fields"), page);
    auto* fieldsLayout = new QVBoxLayout(fieldsBox);
    m_fields = grid({QStringLiteral("Fld #"), QStringLiteral("Field Name")}, "fieldsGrid", fieldsBox);
    fieldsLayout->addWidget(m_fields);
    auto* listBox = new QGroupBox(QStringLiteral("Export fields"), page);
    auto* listLayout = new QVBoxLayout(listBox);
    m_exportFields = named(new QListWidget(listBox), "exportFields");
    listLayout->addWidget(m_exportFields);
    auto* include = button(QStringLiteral("&Include"), "includeExportButton", page);
    auto* del = button(QStringLiteral("Delete"), "deleteExportButton", page);
    auto* up = button(QStringLiteral("Up"), "upButton", page);
    auto* down = button(QStringLiteral("Down"), "downButton", page);
    m_fieldHeaders = named(new QCheckBox(QStringLiteral("Include field headers"), page), "includeFieldHeaders");
    m_saveExport = named(new QCheckBox(QStringLiteral("Save this export format"), page), "saveExportFormat");
    m_quotes = named(new QCheckBox(QStringLiteral("Include quotes"), page), "includeQuotes");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {include, del, up, down})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addWidget(fileBox, 0, 0, 1, 3);
    layout->addWidget(fieldsBox, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(listBox, 1, 2);
    layout->addWidget(m_fieldHeaders, 2, 0);
    layout->addWidget(m_saveExport, 2, 2);
    layout->addWidget(m_quotes, 3, 0);
    connect(browse, &QPushButton::clicked, this, [this] {
        const std::optional<QString> chosen = m_prompter.chooseFile(
            Prompter::FileMode::Save, QStringLiteral("Destination Export File"), m_exportFile->text(), kFilter);
        // A path with no suffix gets ".csv" added; for example "out/data" becomes "out/data.csv",
        // while "out/data.txt" is kept unchanged.
        if (chosen)
            m_exportFile->setText(QFileInfo(*chosen).suffix().isEmpty() ? *chosen + QStringLiteral(".csv") : *chosen);
    });
    connect(include, &QPushButton::clicked, this, &CsvWizard::includeExportField);
    connect(m_fields, &QTableWidget::cellDoubleClicked, this, &CsvWizard::includeExportField);
    // With no current item this deletes a null pointer, which does nothing.
    connect(del, &QPushButton::clicked, this, [this] { delete m_exportFields->currentItem(); });
    connect(up, &QPushButton::clicked, this, [this] { moveExportField(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveExportField(1); });
    return page;
}

// The record count and file size labels are filled by nextFromImport or nextFromExport and later
// by start.
QWidget* CsvWizard::buildRunPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    auto* countBox = new QGroupBox(QStringLiteral("Record count"), page);
    auto* countLayout = new QVBoxLayout(countBox);
    m_recordCount = named(new QLabel(countBox), "recordCount");
    countLayout->addWidget(m_recordCount);
    auto* rangeBox = new QGroupBox(QStringLiteral("Record range"), page);
    auto* rangeLayout = new QHBoxLayout(rangeBox);
    m_all = named(new QRadioButton(QStringLiteral("&All records"), rangeBox), "allRecords");
    m_range = named(new QRadioButton(QStringLiteral("&Range"), rangeBox), "rangeRecords");
    m_from = named(new QLineEdit(rangeBox), "rangeFrom");
    m_to = named(new QLineEdit(rangeBox), "rangeTo");
    rangeLayout->addWidget(m_all);
    rangeLayout->addWidget(m_range);
    rangeLayout->addWidget(m_from);
    rangeLayout->addWidget(new QLabel(QStringLiteral("to"), rangeBox));
    rangeLayout->addWidget(m_to);
    auto* sizeBox = new QGroupBox(QStringLiteral("File Size"), page);
    auto* sizeLayout = new QVBoxLayout(sizeBox);
    m_fileSize = named(new QLabel(sizeBox), "fileSize");
    sizeLayout->addWidget(m_fileSize);
    m_status = named(new QLabel(page), "statusLine");
    m_bar = named(new QProgressBar(page), "progressBar");
    // Uses a 0–100 range because onStatus passes a percentage straight through.
    m_bar->setRange(0, 100);
    layout->addWidget(countBox, 0, 0);
    layout->addWidget(sizeBox, 0, 1);
    layout->addWidget(rangeBox, 1, 0, 1, 2);
    layout->addWidget(m_status, 2, 0, 1, 2);
    layout->addWidget(m_bar, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    // Choosing Range fills in 1 and the current record count, so a count label of "250" gives 1 to
    // 250. Choosing All clears both boxes and disables them.
    connect(m_all, &QRadioButton::toggled, this, [this](bool all) {
        m_from->setEnabled(!all);
        m_to->setEnabled(!all);
        if (all) {
            m_from->clear();
            m_to->clear();
        } else {
            m_from->setText(QStringLiteral("1"));
            m_to->setText(m_recordCount->text());
        }
    });
    return page;
}

// Resets the whole wizard as well, so a format half set up for the previous table is not carried
// over.
void CsvWizard::setTable(const QString& table)
{
    m_table = table;
    resetDefaults();
}

void CsvWizard::resetDefaults()
{
    // Clears the run flags so that Next and Cancel act as they do before a run.
    m_running = m_cancelRequested = m_done = false;
    m_formatName.clear();
    // The default import path is a folder, not a file, so nextFromImport refuses it until a file
    // has been picked.
    m_importFile->setText(m_ws.programFolder());
    // The default export target is export.csv in the system temp folder.
    m_exportFile->setText(QDir(QDir::tempPath()).filePath(QStringLiteral("export.csv")));
    m_quotes->setChecked(true);
    m_firstRowHeader->setChecked(false);
    m_firstRowHeader->setVisible(true);
    m_fieldHeaders->setChecked(false);
    m_saveImport->setChecked(false);
    m_saveExport->setChecked(false);
    m_importFields->clear();
    m_exportFields->clear();
    m_recordCount->setText(QStringLiteral("0"));
    m_fileSize->setText(QStringLiteral("unknown"));
    m_status->setText(QStringLiteral("Ready to Start"));
    m_bar->setValue(0);
    m_all->setChecked(true);
    m_from->clear();
    m_to->clear();
    m_from->setEnabled(false);
    m_to->setEnabled(false);
    m_next->setText(QStringLiteral("&Next >"));
    m_next->setEnabled(true);
    m_cancel->setEnabled(true);
    // Back stays off on the action page; nextFromAction turns it on.
    m_back->setEnabled(false);
    fillActions();
    m_pages->setCurrentIndex(ActionPage);
}

// Stores each action's kind as an int and its format name in item data. Selecting row 0 lets Next
// work without a click whenever the list is not empty.
void CsvWizard::fillActions()
{
    m_actions->clear();
    for (const CsvFormats::Action& a : CsvFormats(m_ws.programFolder()).actions()) {
        auto* item = new QListWidgetItem(a.text, m_actions);
        item->setData(Qt::UserRole, int(a.kind));
        item->setData(Qt::UserRole + 1, a.name);
    }
    m_actions->setCurrentRow(0);
}

// Gives both grids one row per field of m_table, numbered from 1; a table the schema does not know
// gives zero rows.
void CsvWizard::fillGrids()
{
    const Schema::Table* table = Schema::table(m_table);
    const QStringList names = table ? table->fieldNames() : QStringList();
    m_mapping->setRowCount(int(names.size()));
    m_fields->setRowCount(int(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        m_mapping->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        m_mapping->setItem(i, 1, new QTableWidgetItem(names.at(i)));
        // Empty items are created here so that later calls to item(row, 2) and item(row, 3) never
        // get null.
        m_mapping->setItem(i, 2, new QTableWidgetItem);
        m_mapping->setItem(i, 3, new QTableWidgetItem);
        m_fields->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        m_fields->setItem(i, 1, new QTableWidgetItem(names.at(i)));
    }
    // On an empty grid this leaves no current row, so currentRow() is -1 and the Include and
    // Delete handlers return at once.
    m_mapping->setCurrentCell(0, 0);
    m_fields->setCurrentCell(0, 0);
}

// The list depends on both the kind and the path, so it is read again whenever either one changes.
void CsvWizard::refreshImportFields()
{
    m_importFields->clear();
    m_importFields->addItems(CsvImport::importFields(m_kind, m_importFile->text()));
    m_importFields->setCurrentRow(0);
}

// Maps the selected table field to the selected import field, storing the field's 1-based
// position. Both selections then move down one and stop at the last row, so pressing Include again
// pairs the next field with the next column. For example, field row 2 with pick 0 writes "1" and
// moves to row 3 and pick 1.
void CsvWizard::includeImportField()
{
    const int row = m_mapping->currentRow();
    const int pick = m_importFields->currentRow();
    if (row < 0 || pick < 0)
        return;
    m_mapping->item(row, 2)->setText(QString::number(pick + 1));
    m_mapping->item(row, 3)->setText(m_importFields->item(pick)->text());
    m_mapping->setCurrentCell(qMin(row + 1, m_mapping->rowCount() - 1), 0);
    m_importFields->setCurrentRow(qMin(pick + 1, m_importFields->count() - 1));
}

// Empties only the import side of the current row; the field number and name stay.
void CsvWizard::clearMapping()
{
    const int row = m_mapping->currentRow();
    if (row < 0)
        return;
    m_mapping->item(row, 2)->setText(QString());
    m_mapping->item(row, 3)->setText(QString());
}

// Appends the selected field's name with no duplicate check, so a field can be exported more than
// once, then moves the selection down one and stops at the last row.
void CsvWizard::includeExportField()
{
    const int row = m_fields->currentRow();
    if (row < 0)
        return;
    m_exportFields->addItem(m_fields->item(row, 1)->text());
    m_fields->setCurrentCell(qMin(row + 1, m_fields->rowCount() - 1), 0);
}

// by is -1 for Up and +1 for Down. A move off either end does nothing; for example, Up on row 0
// gives to = -1 and returns. takeItem hands the item back, so it is inserted again rather than
// lost.
void CsvWizard::moveExportField(int by)
{
    const int row = m_exportFields->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_exportFields->count())
        return;
    QListWidgetItem* item = m_exportFields->takeItem(row);
    m_exportFields->insertItem(to, item);
    m_exportFields->setCurrentRow(to);
}

// Rebuilds the Action from the item's stored data. The list entry is removed only when
// CsvFormats::remove reports success.
void CsvWizard::deleteAction()
{
    QListWidgetItem* item = m_actions->currentItem();
    if (!item)
        return;
    const CsvFormats::Action action{CsvFormat::Kind(item->data(Qt::UserRole).toInt()),
                                    item->data(Qt::UserRole + 1).toString(), item->text()};
    if (CsvFormats(m_ws.programFolder()).remove(action, m_prompter))
        delete item;
}

// On the run page, a finished run closes the dialog, a run in progress ignores the press, and
// otherwise the run starts.
void CsvWizard::next()
{
    switch (m_pages->currentIndex()) {
    case ActionPage:
        nextFromAction();
        break;
    case ImportPage:
        nextFromImport();
        break;
    case ExportPage:
        nextFromExport();
        break;
    case RunPage:
        if (m_done)
            close();
        else if (!m_running)
            start();
        break;
    }
}

// Only the import and export pages go back, and Back is disabled on the run page. Showing the
// header box again undoes the hiding done for net imports.
void CsvWizard::back()
{
    if (m_pages->currentIndex() == ImportPage || m_pages->currentIndex() == ExportPage) {
        m_firstRowHeader->setVisible(true);
        m_pages->setCurrentIndex(ActionPage);
        m_back->setEnabled(false);
    }
}

// During a run this only sets the flag. onStatus then returns false to the runner, and start
// closes the dialog once the run returns.
void CsvWizard::cancel()
{
    if (m_running) {
        m_cancelRequested = true;
        return;
    }
    close();
}

// The grids are refilled before a saved format is loaded so that its mappings can be matched
// against the current table's fields.
void CsvWizard::nextFromAction()
{
    QListWidgetItem* item = m_actions->currentItem();
    if (!item) {
        m_prompter.warning(CsvFormats::noActionMessage());
        return;
    }
    if (m_table.isEmpty()) {
        m_prompter.error(CsvFormats::noTableMessage());
        return;
    }
    fillGrids();
    m_kind = CsvFormat::Kind(item->data(Qt::UserRole).toInt());
    const QString name = item->data(Qt::UserRole + 1).toString();
    m_formatName = name;
    m_importFields->clear();
    m_exportFields->clear();
    // An empty name loads no saved format, so the pages keep their current or default values.
    if (!name.isEmpty()) {
        QString error;
        const std::optional<CsvFormat> format = CsvFormats(m_ws.programFolder()).load(m_kind, name, &error);
        if (!format) {
            m_prompter.error(error);
            return;
        }
        if (m_kind == CsvFormat::Kind::Export) {
            m_exportFile->setText(format->filePath);
            m_fieldHeaders->setChecked(format->header);
            m_quotes->setChecked(format->quotes);
            m_exportFields->addItems(format->exportFields);
        } else {
            m_importFile->setText(format->filePath);
            m_firstRowHeader->setChecked(format->header);
            for (const CsvMapping& m : format->mappings) {
                // Mappings are matched by field name, so a saved mapping for a field this table no
                // longer has is skipped. An import column of 0 or less shows as an empty cell.
                for (int row = 0; row < m_mapping->rowCount(); ++row) {
                    if (m_mapping->item(row, 1)->text() == m.fieldName) {
                        m_mapping->item(row, 2)->setText(m.importColumn > 0 ? QString::number(m.importColumn)
                                                                            : QString());
                        m_mapping->item(row, 3)->setText(m.importName);
                    }
                }
            }
        }
    }
    if (m_kind == CsvFormat::Kind::Export) {
        m_pages->setCurrentIndex(ExportPage);
    } else {
        refreshImportFields();
        // Net imports never use a header row: the box is unchecked and hidden, and importFormat
        // also forces the header off for every kind except Import.
        const bool net = m_kind == CsvFormat::Kind::NetImport;
        if (net)
            m_firstRowHeader->setChecked(false);
        m_firstRowHeader->setVisible(!net);
        m_pages->setCurrentIndex(ImportPage);
    }
    m_back->setEnabled(true);
}

// An empty column 2 reads back as toInt() 0, which nextFromAction shows as an empty cell again, so
// unmapped fields survive a save and a reload.
CsvFormat CsvWizard::importFormat() const
{
    CsvFormat f;
    f.kind = m_kind;
    f.name = m_formatName;
    f.filePath = m_importFile->text();
    f.header = m_kind == CsvFormat::Kind::Import && m_firstRowHeader->isChecked();
    for (int row = 0; row < m_mapping->rowCount(); ++row) {
        CsvMapping m;
        m.fieldNumber = row + 1;
        m.fieldName = m_mapping->item(row, 1)->text();
        m.importColumn = m_mapping->item(row, 2)->text().toInt();
        m.importName = m_mapping->item(row, 3)->text();
        f.mappings << m;
    }
    return f;
}

CsvFormat CsvWizard::exportFormat() const
{
    CsvFormat f;
    f.kind = CsvFormat::Kind::Export;
    f.name = m_formatName;
    f.filePath = m_exportFile->text();
    f.header = m_fieldHeaders->isChecked();
    f.quotes = m_quotes->isChecked();
    for (int i = 0; i < m_exportFields->count(); ++i)
        f.exportFields << m_exportFields->item(i)->text();
    return f;
}

// Passes the From and To texts exactly as typed; with All checked both are empty because the
// toggle handler clears them.
CsvRange CsvWizard::range() const
{
    return CsvRange{m_all->isChecked(), m_from->text(), m_to->text()};
}

// Saving happens before the file check, so a format can be saved even when its file is missing.
// The name that save leaves in format becomes m_formatName, and the box is unchecked so a second
// pass through Next does not save again.
void CsvWizard::nextFromImport()
{
    if (m_saveImport->isChecked()) {
        CsvFormat format = importFormat();
        if (CsvFormats(m_ws.programFolder()).save(format, m_prompter)) {
            m_formatName = format.name;
            m_saveImport->setChecked(false);
        }
    }
    if (!QFileInfo(m_importFile->text()).isFile()) {
        m_prompter.error(CsvFormats::importFileMissingMessage(m_importFile->text()));
        return;
    }
    enterRunPage();
    m_status->setText(m_kind == CsvFormat::Kind::NetImport ? QStringLiteral("Scanning Net Import File..")
                                                           : QStringLiteral("Scanning Import File.."));
    QString error;
    // Built again after the save so the request carries any name the save assigned.
    const CsvFormat f = importFormat();
    const std::optional<CsvFileScan> scan =
        CsvImport::scan(CsvImportRequest{m_table, m_kind, f.filePath, f.header, f.mappings, {}}, &error);
    if (!scan) {
        m_status->setText(error);
        m_prompter.error(error);
        return;
    }
    m_recordCount->setText(QString::number(scan->records));
    m_fileSize->setText(QString::number(scan->size));
    m_status->setText(QStringLiteral("Ready to Import.."));
}

// Same save order as nextFromImport. CsvExport::check returns an empty string to accept and a
// message to refuse.
void CsvWizard::nextFromExport()
{
    if (m_saveExport->isChecked()) {
        CsvFormat format = exportFormat();
        if (CsvFormats(m_ws.programFolder()).save(format, m_prompter)) {
            m_formatName = format.name;
            m_saveExport->setChecked(false);
        }
    }
    const CsvFormat f = exportFormat();
    const QString refused = CsvExport::check({m_table, f.filePath, f.exportFields, f.header, f.quotes, {}});
    if (!refused.isEmpty()) {
        m_prompter.error(refused);
        return;
    }
    enterRunPage();
    // Counts the whole table, whatever range is chosen later.
    m_recordCount->setText(QString::number(CsvExport(m_ws, m_prompter).recordCount(m_table)));
    m_status->setText(QStringLiteral("Ready to Export.."));
}

// Disabling Back here matches back(), which ignores the run page anyway.
void CsvWizard::enterRunPage()
{
    m_pages->setCurrentIndex(RunPage);
    m_back->setEnabled(false);
    m_next->setText(QStringLiteral("&Start"));
}

// processEvents lets a click on Cancel be handled during the run; that click sets
// m_cancelRequested, and returning false tells the runner to stop.
bool CsvWizard::onStatus(const QString& status, int percent)
{
    m_status->setText(status);
    m_bar->setValue(percent);
    QApplication::processEvents();
    return !m_cancelRequested;
}

// Disabling Next and setting m_running keep a second press from starting another run while this
// one processes events.
void CsvWizard::start()
{
    m_next->setEnabled(false);
    m_running = true;
    const auto status = [this](const QString& s, int p) { return onStatus(s, p); };
    bool cancelled = false;
    if (m_kind == CsvFormat::Kind::Export) {
        const CsvFormat f = exportFormat();
        const CsvExport::Result r = CsvExport(m_ws, m_prompter)
                                        .run({m_table, f.filePath, f.exportFields, f.header, f.quotes, range()}, status);
        cancelled = r.outcome == CsvExport::Outcome::Cancelled;
        // A result of 0 bytes keeps the size shown earlier, either the scan's value or "unknown".
        if (r.bytes > 0)
            m_fileSize->setText(QString::number(r.bytes));
        m_status->setText(r.message);
    } else {
        const CsvFormat f = importFormat();
        const CsvImport::Result r = CsvImport(m_ws, m_prompter)
                                        .run({m_table, m_kind, f.filePath, f.header, f.mappings, range()}, status);
        cancelled = r.outcome == CsvImport::Outcome::Cancelled;
        m_status->setText(r.message);
    }
    m_running = false;
    // Also closes when Cancel was pressed even if the runner finished without reporting it. A
    // finished run instead turns Next into Finish, and with m_done set the next press closes the
    // dialog.
    if (cancelled || m_cancelRequested) {
        close();
        return;
    }
    m_done = true;
    m_next->setText(QStringLiteral("&Finish"));
    m_next->setEnabled(true);
    m_cancel->setEnabled(false);
}
