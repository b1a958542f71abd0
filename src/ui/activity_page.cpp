/*
 * Shows one animal's activity log in a table, with the selected row's notes, flags and measures
 * beneath it, and opens the kept ActivityDialog for new rows, quick posts and raw edits. setAnimal
 * enables the buttons that need an animal and reloads. refresh queries ActivityStore, applying the
 * breeding-only switch unless removeFilter lifted it, and keeps the current row by its stamp.
 * Every path that opens the dialog sets m_dialogForThisPage, so onDialogClosed reacts only to
 * closes this page caused: it reloads, selects a stored row and emits activityFinished.
 * showSelectedRow runs on each current-row change and reports the row's clutch panel and clutch to
 * listeners.
 */
#include "activity_page.h"

#include "activity_dialog.h"
#include "activity_store.h"
#include "activity_table_model.h"
#include "activity_vocabulary.h"
#include "animal_store.h"
#include "date_text.h"
#include "prompter.h"
#include "workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QCheckBox* readOnlyCheck(QWidget* parent, const char* caption, const char* name)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    // Shown, never edited: rows change only through the activity dialog.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without focus the space bar cannot toggle the box either, so keyboard and mouse both leave
    // it as showSelectedRow set it.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLineEdit* readOnlyEdit(QWidget* parent, const char* name, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMaximumWidth(width);
    return edit;
}

QString number(const std::optional<double>& v)
{
    // A missing value shows as an empty field rather than 0; present values use QString::number's
    // default 'g' format with 6 significant digits, so 12.5 shows as "12.5".
    return v ? QString::number(*v) : QString();
}

} // namespace

ActivityPage::ActivityPage(Workspace& ws, Prompter& prompter, ActivityDialog& dialog, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_prompter(prompter), m_dialog(dialog), m_model(new ActivityTableModel(this))
{
    setObjectName(QStringLiteral("activityPage"));
    buildWidgets();
    connect(&m_dialog, &ActivityDialog::activityClosed, this, &ActivityPage::onDialogClosed);
    // Starts with no animal: the animal buttons are disabled, the label reads "No animal selected"
    // and the grid is empty.
    setAnimal(QString());
}

QPushButton* ActivityPage::quickPostButton(const QString& name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, this);
    // The object name is built from the activity name with spaces removed, so "Measurements" gives
    // "quickPostMeasurementsButton"; the caption can differ from the name posted, as "Measurement"
    // does here.
    button->setObjectName(QStringLiteral("quickPost") + QString(name).remove(QLatin1Char(' ')) +
                          QStringLiteral("Button"));
    button->setToolTip(hint);
    connect(button, &QPushButton::clicked, this, [this, name] { quickPost(name); });
    // Listed with the animal buttons so setAnimal enables it only while an animal is selected.
    m_animalButtons << button;
    return button;
}

void ActivityPage::buildWidgets()
{
    auto* root = new QVBoxLayout(this);

    // The animal, its feeding interval and the date new activities start with.
    auto* head = new QHBoxLayout;
    m_animalLabel = new QLabel(this);
    m_animalLabel->setObjectName(QStringLiteral("activityAnimalLabel"));
    QFont bold = m_animalLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_animalLabel->setFont(bold);
    head->addWidget(m_animalLabel);
    head->addSpacing(24);
    head->addWidget(new QLabel(QStringLiteral("Feed Interval"), this));
    m_feedInterval = readOnlyEdit(this, "feedIntervalEdit", 60);
    m_feedInterval->setToolTip(QStringLiteral("Edited with the animal record"));
    head->addWidget(m_feedInterval);
    head->addSpacing(24);
    m_defaultDate = new QLabel(this);
    m_defaultDate->setObjectName(QStringLiteral("defaultActivityDateLabel"));
    m_defaultDate->setToolTip(QStringLiteral("New activities start with this date (File, Change Default Activity "
                                             "Date)"));
    head->addWidget(m_defaultDate);
    head->addStretch(1);
    m_breedingOnly = new QCheckBox(QStringLiteral("Show Breeding Records Only"), this);
    m_breedingOnly->setObjectName(QStringLiteral("breedingOnlyCheck"));
    m_breedingOnly->setChecked(m_ws.flags.breedingOnly);
    connect(m_breedingOnly, &QCheckBox::toggled, this, &ActivityPage::onBreedingOnly);
    head->addWidget(m_breedingOnly);
    root->addLayout(head);

    // The commands.
    auto* commands = new QHBoxLayout;
    auto* record = new QPushButton(QStringLiteral("Record Activity"), this);
    record->setObjectName(QStringLiteral("newActivityButton"));
    record->setToolTip(QStringLiteral("Record New Activity [Ctrl+Ins]"));
    connect(record, &QPushButton::clicked, this, &ActivityPage::newActivity);
    m_animalButtons << record;
    commands->addWidget(record);
    auto* raw = new QPushButton(QStringLiteral("Raw Edit"), this);
    raw->setObjectName(QStringLiteral("rawEditButton"));
    raw->setToolTip(QStringLiteral("Raw Editing of Activity Database"));
    connect(raw, &QPushButton::clicked, this, &ActivityPage::rawEdit);
    m_animalButtons << raw;
    commands->addWidget(raw);
    commands->addSpacing(16);
    auto* quick = new QLabel(QStringLiteral("Quick post:"), this);
    commands->addWidget(quick);
    commands->addWidget(quickPostButton(QStringLiteral("Defecate"), QStringLiteral("Defecate"),
                                        QStringLiteral("Post Defecate record for this animal with today's date.")));
    commands->addWidget(quickPostButton(QStringLiteral("Urate"), QStringLiteral("Urate"),
                                        QStringLiteral("Post Urate record for this animal with today's date.")));
    commands->addWidget(quickPostButton(QStringLiteral("Opaque"), QStringLiteral("Opaque"),
                                        QStringLiteral("Post Opaque record for this animal with today's date.")));
    commands->addWidget(quickPostButton(QStringLiteral("Shed"), QStringLiteral("Shed"),
                                        QStringLiteral("Post Shed record for this animal with today's date.")));
    commands->addWidget(quickPostButton(QStringLiteral("Feed"), QStringLiteral("Feed"),
                                        QStringLiteral("Post Feed record for this animal.")));
    commands->addWidget(quickPostButton(QStringLiteral("Measurements"), QStringLiteral("Measurement"),
                                        QStringLiteral("Post Measurement record for this animal with today's date.")));
    commands->addWidget(quickPostButton(QStringLiteral("Pairing"), QStringLiteral("Pairing"),
                                        QStringLiteral("Post Pairing record for this animal with today's date.")));
    commands->addStretch(1);
    root->addLayout(commands);

    // The log.
    auto* group = new QGroupBox(
        QStringLiteral("Activity Record: (Double-Click an Activity Record if you need to Edit it.)"), this);
    group->setObjectName(QStringLiteral("activityGridGroup"));
    auto* groupLayout = new QVBoxLayout(group);
    m_grid = new QTableView(group);
    m_grid->setObjectName(QStringLiteral("activityGrid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(false);
    // Row height is the font height plus 6 pixels, so rows follow the font instead of the style's
    // default.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Pixel widths in column order, one per model column.
    const int widths[ActivityTableModel::ColumnCount] = {85, 140, 110, 60, 70, 100, 100, 60,
                                                         85, 75,  75,  65, 65, 65,  65};
    for (int c = 0; c < ActivityTableModel::ColumnCount; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    // rawEdit reads the current index, which the click has already moved to the clicked row, so
    // the lambda ignores the clicked index it is given.
    connect(m_grid, &QTableView::doubleClicked, this, [this] { rawEdit(); });
    // Keeps the details below in step whether the row changes by mouse, keyboard or
    // setCurrentIndex.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showSelectedRow(); });
    groupLayout->addWidget(m_grid);
    root->addWidget(group, 1);

    // The selected row's details, read-only.
    auto* details = new QHBoxLayout;
    auto* notesBox = new QVBoxLayout;
    notesBox->addWidget(new QLabel(QStringLiteral("Activity Notes:"), this));
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("activityNotesView"));
    m_notes->setReadOnly(true);
    m_notes->setMaximumHeight(80);
    notesBox->addWidget(m_notes);
    details->addLayout(notesBox, 3);
    auto* flags = new QGridLayout;
    m_regurge = readOnlyCheck(this, "Regurge", "activityRegurgeView");
    m_forceFeed = readOnlyCheck(this, "ForceFeed", "activityForceFeedView");
    m_overNight = readOnlyCheck(this, "OverNight", "activityOverNightView");
    m_foodRefused = readOnlyCheck(this, "FoodRefused", "activityFoodRefusedView");
    m_scented = readOnlyCheck(this, "Scented", "activityScentedView");
    flags->addWidget(m_regurge, 0, 0);
    flags->addWidget(m_forceFeed, 1, 0);
    flags->addWidget(m_overNight, 2, 0);
    flags->addWidget(m_foodRefused, 0, 1);
    flags->addWidget(m_scented, 1, 1);
    details->addSpacing(12);
    details->addLayout(flags);
    auto* measures = new QGridLayout;
    m_length = readOnlyEdit(this, "activityLengthView", 100);
    m_weight = readOnlyEdit(this, "activityWeightView", 100);
    measures->addWidget(new QLabel(QStringLiteral("Length (cm)"), this), 0, 0);
    measures->addWidget(m_length, 0, 1);
    measures->addWidget(new QLabel(QStringLiteral("Weight (g)"), this), 1, 0);
    measures->addWidget(m_weight, 1, 1);
    details->addSpacing(12);
    details->addLayout(measures);
    details->addStretch(1);
    root->addLayout(details);
}

void ActivityPage::setAnimal(const QString& id)
{
    m_animalId = id;
    for (QPushButton* b : m_animalButtons)
        b->setEnabled(!id.isEmpty());
    showAnimalFields();
    refresh();
}

void ActivityPage::showAnimalFields()
{
    m_animalLabel->setText(m_animalId.isEmpty() ? QStringLiteral("No animal selected") : m_animalId);
    QString interval;
    if (!m_animalId.isEmpty()) {
        QString error;
        // When the animal cannot be loaded the interval stays empty and the error text is not
        // shown.
        if (const std::optional<AnimalValues> values = AnimalStore::load(m_ws.db(), m_animalId, &error))
            interval = values->text(AnimalValues::Part::Master2, QStringLiteral("FeedingInterval"));
    }
    m_feedInterval->setText(interval);
}

void ActivityPage::refresh()
{
    const QDate date = ActivityStore::defaultDate(m_ws);
    m_defaultDate->setText(QStringLiteral("Default activity date: ") + DateText::display(date, m_ws.usDateFormat));
    m_model->setUsDateFormat(m_ws.usDateFormat);
    m_model->setColoured(m_ws.flags.activityColours);
    {
        // The switches are read at start, after the page was made.
        const QSignalBlocker blocker(m_breedingOnly);
        m_breedingOnly->setChecked(m_ws.flags.breedingOnly);
    }

    // The current row is remembered by its stamp because setRows replaces every row, so its old
    // index may point at a different row afterwards.
    QString stamp;
    if (const ActivityRow* row = m_model->rowAt(m_grid->currentIndex().row()))
        stamp = row->stamp;
    QList<ActivityRow> rows;
    if (!m_animalId.isEmpty()) {
        QString error;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Breeding rows only while the switch is on and removeFilter has not lifted it since the
        // last toggle.
        rows = ActivityStore(m_ws).rowsOf(m_animalId, m_ws.flags.breedingOnly && !m_filterLifted, &error);
        QApplication::restoreOverrideCursor();
        if (!error.isEmpty())
            m_prompter.error(error);
    }
    int keep = -1;
    // With no stamp remembered the loop is skipped; when the stamp is not among the new rows keep
    // stays -1 and no row is made current here.
    for (int i = 0; i < rows.size() && !stamp.isEmpty(); ++i) {
        if (rows.at(i).stamp == stamp) {
            keep = i;
            break;
        }
    }
    m_model->setRows(std::move(rows));
    if (keep >= 0)
        m_grid->setCurrentIndex(m_model->index(keep, 0));
    // Called directly because the current row may not change, which would leave currentRowChanged
    // silent and the details stale.
    showSelectedRow();
}

void ActivityPage::showLastRow()
{
    showAnimalFields();
    refresh();
    // For an empty log last is -1 and the selection stays as refresh left it.
    const int last = m_model->rowCount() - 1;
    if (last >= 0) {
        m_grid->setCurrentIndex(m_model->index(last, 0));
        m_grid->scrollToBottom();
    }
    // Repeated so the details follow the last row even when it was already current and no change
    // signal fired.
    showSelectedRow();
}

void ActivityPage::showSelectedRow()
{
    const ActivityRow* row = m_model->rowAt(m_grid->currentIndex().row());
    // A default row stands in when nothing is current, so every detail field is cleared instead of
    // keeping the previous row's values.
    const ActivityRow blank;
    const ActivityRow& r = row ? *row : blank;
    m_notes->setPlainText(r.notes);
    m_regurge->setChecked(r.regurge);
    m_forceFeed->setChecked(r.forceFeed);
    m_overNight->setChecked(r.overNight);
    m_foodRefused->setChecked(r.foodRefused);
    m_scented->setChecked(r.scented);
    m_length->setText(number(r.length));
    m_weight->setText(number(r.weight));
    m_panel = ActivityGrid::panelForActivity(r.clutchId);
    Q_EMIT clutchPanelChanged(m_panel);
    // With no current row the page's animal is reported, together with the blank row's clutch id.
    Q_EMIT clutchSelected(row ? r.id : m_animalId, r.clutchId);
}

bool ActivityPage::selectClutch(const QString& clutchId)
{
    // The first row whose clutch id matches is selected and scrolled into view; when none matches,
    // false is returned and the selection is left alone.
    for (int i = 0; i < m_model->rowCount(); ++i) {
        if (const ActivityRow* row = m_model->rowAt(i); row && row->clutchId == clutchId) {
            m_grid->setCurrentIndex(m_model->index(i, 0));
            m_grid->scrollTo(m_model->index(i, 0));
            showSelectedRow();
            return true;
        }
    }
    return false;
}

void ActivityPage::onBreedingOnly(bool on)
{
    QString error;
    // A failed write is reported, but the switch still takes effect in memory for this session.
    if (!ActivityGrid::setBreedingOnly(m_ws.files(), on, &error))
        m_prompter.error(error);
    m_ws.flags.breedingOnly = on;
    // A new choice of the switch ends any lifting done by removeFilter, so the filter applies
    // again when switched on.
    m_filterLifted = false;
    refresh();
}

void ActivityPage::removeFilter()
{
    // Lifts the breeding-only filter for this page until the switch is next toggled; the stored
    // setting is untouched.
    m_filterLifted = true;
    refresh();
}

void ActivityPage::newActivity()
{
    if (m_animalId.isEmpty())
        return;
    // Marks this page as the opener, so onDialogClosed handles the close; the same step precedes
    // each dialog opening below.
    m_dialogForThisPage = true;
    m_dialog.openNew(m_animalId);
}

void ActivityPage::quickPost(const QString& name)
{
    if (m_animalId.isEmpty())
        return;
    m_dialogForThisPage = true;
    m_dialog.openQuickPost(m_animalId, name);
}

void ActivityPage::quickPostAtOnce(const QString& name)
{
    if (m_animalId.isEmpty())
        return;
    m_dialogForThisPage = true;
    m_dialog.postAtOnce(m_animalId, name);
}

void ActivityPage::rawEdit()
{
    // Raw edit needs a current row; its stamp tells the dialog which stored row to edit.
    const ActivityRow* row = m_model->rowAt(m_grid->currentIndex().row());
    if (!row)
        return;
    m_dialogForThisPage = true;
    m_dialog.openRawEdit(m_animalId, row->stamp);
}

void ActivityPage::onDialogClosed(ActivityEntry::Outcome outcome)
{
    // std::exchange reads and clears the flag in one step, so a close not opened from this page is
    // ignored, and so is any later one until the page opens the dialog again.
    if (!std::exchange(m_dialogForThisPage, false))
        return;
    // Reloaded for every outcome, so a deleted row disappears and an edited row shows its new
    // values.
    refresh();
    if (outcome == ActivityEntry::Outcome::Stored) {
        // Show the stored row.
        const QString stamp = m_dialog.entry().lastSave().row.stamp;
        // When the stored row is not among the rows loaded, rowOfStamp gives a negative row and
        // the selection stays as refresh left it.
        const int stored = m_model->rowOfStamp(stamp);
        if (stored >= 0) {
            m_grid->setCurrentIndex(m_model->index(stored, 0));
            m_grid->scrollTo(m_model->index(stored, 0));
        }
        showSelectedRow();
    }
    // True only when the row was stored and the save also created a clutch; a deleted or cancelled
    // entry always reports false.
    const bool clutch = outcome == ActivityEntry::Outcome::Stored && m_dialog.entry().lastSave().clutchCreated;
    Q_EMIT activityFinished(clutch);
}
