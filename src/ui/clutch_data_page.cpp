/*
 * Shows and edits one clutch record of a female on a tab: read-only identity fields, egg and live
 * count groups, date fields and notes, plus grids for the clutch's hatchlings and for the past
 * history that showHistory fills. The record is held in m_loaded as a field map. showRecord writes
 * it into the widgets through ClutchRecords::shown, and saveClutch reads the widgets back through
 * ClutchRecords::setTyped into a copy, then hands both maps to storeEdits. Editable widgets are
 * kept in m_edits by field name, read-only ones in m_shown and date pickers in m_dates, so
 * filling, saving and edit mode walk these maps. Requests that reach beyond the page, such as
 * labels, tracking generation and opening a row, are passed on as signals.
 */
#include "clutch_data_page.h"

#include "animal_details.h"
#include "clutch_records.h"
#include "date_field.h"
#include "date_text.h"
#include "prompter.h"
#include "query_rows_model.h"
#include "workspace.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The view is created without a parent; the layout it is added to reparents it.
QTableView* gridView(const char* name, QueryRowsModel* model)
{
    auto* view = new QTableView;
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return view;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

/** The value of a field in a grid row, by the field's name. */
QString cell(const QueryRowsModel* model, int row, const QString& field)
{
    // A column is matched when its tooltip header equals the field name; if no column matches,
    // cell returns an empty string.
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString() == field)
            return model->data(model->index(row, c)).toString();
    }
    return {};
}

} // namespace

// Both models exist before buildWidgets so the grids can bind to them; showRecord then fills every
// widget from the still-empty m_loaded.
ClutchDataPage::ClutchDataPage(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_prompter(prompter), m_hatchlingModel(new QueryRowsModel(this)),
      m_model(new QueryRowsModel(this))
{
    setObjectName(QStringLiteral("ClutchDataTab"));
    buildWidgets();
    showRecord();
}

QLineEdit* ClutchDataPage::addEdit(const QString& field, const QString& objectName)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    // Wide enough for ten digits plus a margin.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    // Registering the edit in m_edits is what makes showRecord fill it, saveClutch read it and
    // setEditing lock or unlock it.
    m_edits.insert(field, edit);
    return edit;
}

DateField* ClutchDataPage::addDate(const QString& field, const QString& name)
{
    auto* date = new DateField(name, this);
    m_dates.insert(field, date);
    // The date field's line edit is registered in m_edits as well, so its text is saved like any
    // other field; the picker only feeds onDatePicked.
    m_edits.insert(field, date->edit());
    connect(date, &DateField::datePicked, this, [this, field](const QDate& d) { onDatePicked(field, d); });
    return date;
}

QWidget* ClutchDataPage::buildRecordArea()
{
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    // Who and what: read-only.
    auto* ids = new QFormLayout;
    const auto readOnly = [this](const QString& field, const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        m_shown.insert(field, edit);
        return edit;
    };
    ids->addRow(QStringLiteral("Dam ID:"), readOnly(QStringLiteral("FemaleID"), "clutchFemaleId"));
    ids->addRow(QStringLiteral("Clutch ID:"), readOnly(QStringLiteral("ClutchID"), "clutchClutchId"));
    ids->addRow(QStringLiteral("Sire ID:"), readOnly(QStringLiteral("MaleID"), "clutchMaleId"));
    ids->addRow(QStringLiteral("Date"), readOnly(QStringLiteral("Date"), "clutchDate"));
    ids->addRow(QStringLiteral("Type"), readOnly(QStringLiteral("LiveOrEggs"), "clutchLiveOrEggs"));
    ids->addRow(QStringLiteral("Clutch Barcode"), readOnly(QStringLiteral("barcode"), "clutchBarcode"));
    ids->addRow(QStringLiteral("Incubation Type"), addEdit(QStringLiteral("IncubationType"), "clutchIncubationType"));
    // Incubation type holds free text, so it drops the ten-digit width limit that addEdit set.
    m_edits.value(QStringLiteral("IncubationType"))->setMaximumWidth(QWIDGETSIZE_MAX);

    // The other possible sires: a small panel shown and hidden by its button.
    m_siresButton = new QToolButton(this);
    m_siresButton->setObjectName(QStringLiteral("otherSiresButton"));
    m_siresButton->setText(QStringLiteral("Other Sires"));
    m_siresButton->setToolTip(QStringLiteral("Slut Button.  Click to View other possible Sires for this Clutch."));
    m_siresButton->setCheckable(true);
    m_siresPanel = new QWidget(this);
    m_siresPanel->setObjectName(QStringLiteral("otherSiresPanel"));
    auto* sires = new QFormLayout(m_siresPanel);
    sires->setContentsMargins(0, 0, 0, 0);
    // Sire2 to Sire5 are extra editable fields. Besides the read-only switch, setEditing also
    // enables and disables these four, so they grey out outside edit mode.
    for (int k = 2; k <= 5; ++k) {
        QLineEdit* edit = addEdit(QStringLiteral("Sire%1").arg(k), QStringLiteral("clutchSire%1").arg(k).toLatin1());
        edit->setMaximumWidth(QWIDGETSIZE_MAX);
        sires->addRow(QStringLiteral("Sire %1:").arg(k), edit);
    }
    m_siresPanel->hide();
    connect(m_siresButton, &QToolButton::toggled, m_siresPanel, &QWidget::setVisible);
    ids->addRow(m_siresButton, m_siresPanel);
    grid->addLayout(ids, 0, 0, 2, 1);

    m_eggGroup = new QGroupBox(QStringLiteral("Egg Clutch Data:"), this);
    m_eggGroup->setObjectName(QStringLiteral("eggGroup"));
    auto* eggs = new QFormLayout(m_eggGroup);
    eggs->addRow(QStringLiteral("Good Viable Eggs"), addEdit(QStringLiteral("N_eggslaidgood"), "clutchEggsGood"));
    eggs->addRow(QStringLiteral("Bad Eggs or Slugs"), addEdit(QStringLiteral("N_eggslaidbad"), "clutchEggsBad"));
    eggs->addRow(QStringLiteral("Questionable Eggs"), addEdit(QStringLiteral("N_eggslaidq"), "clutchEggsQuestionable"));
    eggs->addRow(QStringLiteral("Clutch Total"), addEdit(QStringLiteral("N_eggslaidtotal"), "clutchEggsTotal"));
    eggs->addRow(QStringLiteral("Projected Hatch Date:"),
                 addDate(QStringLiteral("ProjectedHatchDate"), "projectedHatch"));
    eggs->addRow(QStringLiteral("Actual Hatch Date:"), addDate(QStringLiteral("FirstEggPiping"), "actualHatch"));
    eggs->addRow(QStringLiteral("Last Hatchling Out:"), addDate(QStringLiteral("LastEggPiping"), "lastHatchling"));
    eggs->addRow(QStringLiteral("Final Number Hatchlings"),
                 addEdit(QStringLiteral("FinalNumberHatchlings"), "clutchFinalHatchlings"));
    grid->addWidget(m_eggGroup, 0, 1);

    m_liveGroup = new QGroupBox(QStringLiteral("Live Clutch Data:"), this);
    m_liveGroup->setObjectName(QStringLiteral("liveGroup"));
    auto* live = new QFormLayout(m_liveGroup);
    live->addRow(QStringLiteral("Viable Live Born"), addEdit(QStringLiteral("N_goodlive"), "clutchLiveGood"));
    live->addRow(QStringLiteral("Still Births or Slugs"), addEdit(QStringLiteral("N_badlive"), "clutchLiveBad"));
    live->addRow(QStringLiteral("Questionable Live Born"),
                 addEdit(QStringLiteral("N_qlive"), "clutchLiveQuestionable"));
    live->addRow(QStringLiteral("Litter Total"), addEdit(QStringLiteral("N_totallive"), "clutchLiveTotal"));
    live->addRow(QStringLiteral("Final Number Live Born"),
                 addEdit(QStringLiteral("FinalNumberLiveBorn"), "clutchFinalLiveBorn"));
    grid->addWidget(m_liveGroup, 0, 2);
    // At hatching the keeper (or the Bad Egg Count key, a scanned Tab) goes from the hatchling count to the bad eggs.
    setTabOrder(m_edits.value(QStringLiteral("FinalNumberHatchlings")), m_edits.value(QStringLiteral("N_eggslaidbad")));

    auto* notesBox = new QVBoxLayout;
    notesBox->addWidget(new QLabel(QStringLiteral("Clutch Notes"), this));
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("clutchNotes"));
    m_notes->setMaximumHeight(90);
    notesBox->addWidget(m_notes);
    grid->addLayout(notesBox, 1, 1, 1, 2);

    // The commands.
    auto* commands = new QVBoxLayout;
    m_edit = button(QStringLiteral("Edit Clutch"), "editClutchButton", this);
    m_save = button(QStringLiteral("Save Clutch"), "saveClutchButton", this);
    m_generate = button(QStringLiteral("Generate Tracking Records"), "generateTrackingButton", this);
    QPushButton* clutchLabel = button(QStringLiteral("Print Clutch Label"), "printClutchLabelButton", this);
    QPushButton* sexMorph = button(QStringLiteral("Sex/Morph Quick Entry"), "sexMorphButton", this);
    for (QPushButton* b : {m_edit, m_save, m_generate, clutchLabel, sexMorph})
        commands->addWidget(b);
    auto* labels = new QHBoxLayout;
    labels->addWidget(new QLabel(QStringLiteral("Labels:"), this));
    // Each label button emits hatchlingLabelsRequested with its own caption as the kind.
    for (const char* kind : {"Regular", "ALT", "EXP"}) {
        const QString k = QString::fromLatin1(kind);
        QPushButton* b = button(k, QByteArray("hatchlingLabels" + QByteArray(kind) + "Button").constData(), this);
        labels->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, k] { Q_EMIT hatchlingLabelsRequested(k); });
    }
    commands->addLayout(labels);
    m_generated = new QCheckBox(QStringLiteral("Tracking Records For Hatchlings Have Been Generated"), this);
    m_generated->setObjectName(QStringLiteral("trackingGeneratedCheck"));
    // The check box ignores the mouse and takes no focus, so it only displays TrackingGenerated
    // and cannot be changed by hand.
    m_generated->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_generated->setFocusPolicy(Qt::NoFocus);
    commands->addWidget(m_generated);
    commands->addStretch();
    grid->addLayout(commands, 0, 3, 2, 1);

    connect(m_edit, &QPushButton::clicked, this, &ClutchDataPage::editClutch);
    connect(m_save, &QPushButton::clicked, this, &ClutchDataPage::saveClutch);
    connect(m_generate, &QPushButton::clicked, this, &ClutchDataPage::generateRequested);
    connect(clutchLabel, &QPushButton::clicked, this, &ClutchDataPage::clutchLabelRequested);
    connect(sexMorph, &QPushButton::clicked, this, &ClutchDataPage::sexMorphRequested);
    return area;
}

void ClutchDataPage::buildWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildRecordArea());

    auto* grids = new QHBoxLayout;
    auto* hatchBox = new QGroupBox(QStringLiteral("Hatchling Records for Clutch:"), this);
    hatchBox->setObjectName(QStringLiteral("hatchlingGroup"));
    m_hatchlingView = gridView("hatchlingGrid", m_hatchlingModel);
    (new QVBoxLayout(hatchBox))->addWidget(m_hatchlingView);
    grids->addWidget(hatchBox, 1);

    auto* box = new QGroupBox(QStringLiteral("Past Reproductive History"), this);
    box->setObjectName(QStringLiteral("historyGroup"));
    m_view = gridView("reproductiveHistory", m_model);
    (new QVBoxLayout(box))->addWidget(m_view);
    grids->addWidget(box, 1);
    layout->addLayout(grids, 1);

    // Emits the double-clicked row's Id, which is empty if the grid has no Id column.
    connect(m_hatchlingView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT hatchlingOpenRequested(cell(m_hatchlingModel, index.row(), QStringLiteral("Id")));
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT clutchOpenRequested(cell(m_model, index.row(), QStringLiteral("FemaleID")),
                                   cell(m_model, index.row(), QStringLiteral("ClutchID")));
    });
}

// moveSection changes only the visual order; the model's columns, which cell reads by logical
// index, stay where they were.
void ClutchDataPage::showHistory(const QueryRows& rows)
{
    m_model->setRows(rows.fields, rows.rows, m_ws.usDateFormat);
    // The clutch ID first; the rest in the table's order.
    const int clutchColumn = int(rows.fields.indexOf(QStringLiteral("ClutchID")));
    QHeaderView* header = m_view->horizontalHeader();
    if (clutchColumn >= 0 && header->visualIndex(clutchColumn) != 0)
        header->moveSection(header->visualIndex(clutchColumn), 0);
}

QString ClutchDataPage::femaleId() const
{
    // Empty when no record is loaded.
    return m_loaded.value(QStringLiteral("FemaleID")).toString();
}

QString ClutchDataPage::clutchId() const
{
    return m_loaded.value(QStringLiteral("ClutchID")).toString();
}

void ClutchDataPage::showClutch(const QString& femaleId, const QString& clutchId)
{
    // Switching to another clutch while editing first tries to save the open edits; the switch
    // goes ahead whatever saveClutch returns.
    if (m_editing && (femaleId != this->femaleId() || clutchId != this->clutchId()))
        saveClutch();
    QString error;
    std::optional<QVariantMap> record;
    // An empty clutch ID skips the query and leaves an empty record, which blanks the page.
    if (!clutchId.isEmpty())
        record = ClutchRecords::load(m_ws.db(), femaleId, clutchId, &error);
    if (!error.isEmpty())
        m_prompter.error(error);
    // A failed load also leaves an empty map, so after an error the page never keeps showing the
    // previous clutch.
    m_loaded = record.value_or(QVariantMap());
    setEditing(false);
    showRecord();
}

void ClutchDataPage::reload()
{
    const QString female = femaleId();
    const QString clutch = clutchId();
    // Clearing m_editing first stops showClutch from saving again, so pending edits are dropped
    // and the same clutch is read afresh from the database.
    m_editing = false;
    showClutch(female, clutch);
}

void ClutchDataPage::showRecord()
{
    const bool us = m_ws.usDateFormat;
    // Every registered widget gets its text from ClutchRecords::shown for its field, so an empty
    // m_loaded blanks all of them.
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        it.value()->setText(ClutchRecords::shown(m_loaded, it.key(), us));
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(ClutchRecords::shown(m_loaded, it.key(), us));
    m_notes->setPlainText(m_loaded.value(QStringLiteral("Notes")).toString());
    const bool generated = m_loaded.value(QStringLiteral("TrackingGenerated")).toInt() != 0;
    m_generated->setChecked(generated);

    const ClutchRecords::Kind kind = ClutchRecords::kindOf(m_loaded.value(QStringLiteral("LiveOrEggs")));
    // Only the group matching the clutch's kind is enabled; a kind that is neither eggs nor live
    // disables both groups.
    m_eggGroup->setEnabled(kind == ClutchRecords::Kind::Eggs);
    m_liveGroup->setEnabled(kind == ClutchRecords::Kind::Live);
    // Generating tracking records is offered only while TrackingGenerated is 0 or missing.
    m_generate->setEnabled(!generated);

    // An empty clutch ID lists no hatchlings: the query is not run.
    QString error;
    const QueryRows hatchlings = ClutchRecords::hatchlings(m_ws.db(), clutchId(), &error);
    m_hatchlingModel->setRows(hatchlings.fields, hatchlings.rows, us);
    const QDate laid = DateText::fromStored(m_loaded.value(QStringLiteral("Date")).toString());
    // Every date picker opens at the laying date, or at today when that date is missing or cannot
    // be read.
    for (DateField* field : std::as_const(m_dates))
        field->setPickerDate(laid.isValid() ? laid : m_ws.clock().today());
    // Emitted on every refresh, even when the female ID is empty.
    Q_EMIT clutchRecordChanged(femaleId());
}

void ClutchDataPage::setEditing(bool on)
{
    m_editing = on;
    for (QLineEdit* edit : std::as_const(m_edits))
        edit->setReadOnly(!on);
    m_notes->setReadOnly(!on);
    // The Sire fields are looked up by the same names buildRecordArea registered; value would
    // return null for a name never added.
    for (int k = 2; k <= 5; ++k)
        m_edits.value(QStringLiteral("Sire%1").arg(k))->setEnabled(on);
    m_save->setEnabled(on);
}

void ClutchDataPage::editClutch()
{
    setEditing(true);
}

// Does nothing when no record is loaded. Otherwise it enters edit mode, writes the date into the
// actual hatch date field and selects the final hatchling count so that typing replaces it.
// Nothing is stored until Save Clutch.
void ClutchDataPage::beginHatching(const QDate& date)
{
    if (m_loaded.isEmpty())
        return;
    editClutch();
    m_edits.value(QStringLiteral("FirstEggPiping"))->setText(DateText::display(date, m_ws.usDateFormat));
    QLineEdit* finalNumber = m_edits.value(QStringLiteral("FinalNumberHatchlings"));
    finalNumber->setFocus(Qt::OtherFocusReason);
    finalNumber->selectAll();
}

bool ClutchDataPage::saveClutch()
{
    // Not editing means there is nothing to store, which counts as success.
    if (!m_editing)
        return true;
    QVariantMap edited = m_loaded;
    QString error;
    // Fields are converted in the map's order, and the first conversion that fails aborts with its
    // message; edit mode stays on and the typed texts are kept.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        if (!ClutchRecords::setTyped(edited, it.key(), it.value()->text(), m_ws.usDateFormat, &error)) {
            m_prompter.message(error);
            return false;
        }
    }
    if (!ClutchRecords::setTyped(edited, QStringLiteral("Notes"), m_notes->toPlainText(), m_ws.usDateFormat, &error)) {
        m_prompter.message(error);
        return false;
    }
    // storeEdits receives both the loaded and the edited map. Stored and Unchanged both reload the
    // page and end edit mode. EmptyClutchId shows its message, drops the edits by reloading and
    // asks for the activity tab. Failed keeps the page in edit mode and reports an error.
    switch (ClutchRecords::storeEdits(m_ws.db(), m_loaded, edited, &error)) {
    case ClutchRecords::StoreOutcome::Stored:
    case ClutchRecords::StoreOutcome::Unchanged:
        reload();
        return true;
    case ClutchRecords::StoreOutcome::EmptyClutchId:
        m_prompter.message(error);
        reload();
        Q_EMIT activityTabRequested();
        return false;
    case ClutchRecords::StoreOutcome::Failed:
        break;
    }
    m_prompter.error(error);
    return false;
}

void ClutchDataPage::cancelEdit()
{
    // Cancelling discards the edits by reading the record again from the database.
    if (m_editing)
        reload();
}

void ClutchDataPage::onDatePicked(const QString& field, const QDate& date)
{
    // Picking a date changes the shown text; "Save Clutch" stores it. The record goes into edit so that the date
    // is not lost.
    if (!m_editing)
        setEditing(true);
    // The field name is the one addDate registered, so the matching line edit is always in
    // m_edits.
    m_edits.value(field)->setText(DateText::display(date, m_ws.usDateFormat));
}
