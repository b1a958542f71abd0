/*
 * Builds a modal dialog that records one activity for many animals at once: a checkable list of
 * animal IDs beside a parallel list of their names, and the date, activity, food, quantity, cost
 * and note fields. Choices, cost calculation and storing are delegated to the BulkActivity member,
 * which the window feeds from its widgets. The m_updating flag is raised whenever the window fills
 * or clears its own boxes, so the change signals this triggers do not run onActivityChosen or
 * updateCost on half-set state. On OK the ticked IDs and the field texts become one BulkRequest,
 * and the dialog closes only if storing succeeds.
 */
#include "bulk_activity_window.h"

#include "activity_list.h"
#include "activity_store.h"
#include "activity_vocabulary.h"
#include "date_text.h"
#include "food_item_list.h"
#include "workspace.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The toggle button's two captions; onSelectAll compares the button's current text with this one
// to decide which way to toggle, so the two must stay different.
QString selectAllCaption()
{
    return QStringLiteral("Select All");
}

QString deselectAllCaption()
{
    return QStringLiteral("Deselect All");
}

} // namespace

// m_bulk is built from the same workspace and prompter, so its questions and errors appear through
// that prompter. Widgets are created first so the fill steps below have targets, and m_updating
// stays true during filling so that setting the activity and food boxes does not fire
// onActivityChosen or updateCost.
BulkActivityWindow::BulkActivityWindow(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_bulk(ws, prompter)
{
    setObjectName(QStringLiteral("bulkActivityWindow"));
    setWindowTitle(QStringLiteral("Bulk Activity"));
    // The dialog deletes itself when closed, so no pointer to it may be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window takes no input while bulk activity is open.
    setWindowModality(Qt::ApplicationModal);
    buildWidgets();

    // The activity dialog's show step: the default activity date, no name chosen, food cleared.
    m_updating = true;
    m_date->setDate(ActivityStore::defaultDate(m_ws));
    m_activity->addItems(BulkActivity::activityChoices(ActivityList::load(m_ws.files())));
    // Index -1 plus a cleared edit text leaves the editable box blank instead of showing the first
    // loaded activity.
    m_activity->setCurrentIndex(-1);
    m_activity->clearEditText();
    m_food->addItems(FoodItemList::load(m_ws.files()));
    m_food->setCurrentIndex(-1);
    m_food->clearEditText();
    m_foodState->setCurrentIndex(-1);
    m_foodState->clearEditText();
    // Food, state and quantity stay disabled until an activity is chosen; onActivityChosen then
    // enables them according to that choice.
    for (QWidget* w : std::initializer_list<QWidget*>{m_food, m_foodState, m_quantity})
        w->setEnabled(false);
    // Both lists are filled in the same order, one row per animal, so row i of m_animals and row i
    // of m_names are the same animal; the click and scroll connections rely on this.
    for (const BulkAnimal& animal : m_bulk.animals()) {
        auto* item = new QListWidgetItem(animal.id, m_animals);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_names->addItem(animal.name);
    }
    m_quantity->setText(QStringLiteral("0"));
    m_cost->setText(QStringLiteral("0"));
    m_updating = false;
}

// Lays out the animal lists beside the activity form and wires every signal; it runs once from the
// constructor, before any data is loaded.
void BulkActivityWindow::buildWidgets()
{
    auto* root = new QHBoxLayout(this);

    // The animals: the check list and their names side by side.
    auto* animals = new QGridLayout;
    animals->addWidget(new QLabel(QStringLiteral("Id"), this), 0, 0);
    animals->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 1);
    m_animals = new QListWidget(this);
    m_animals->setObjectName(QStringLiteral("animalCheckList"));
    m_names = new QListWidget(this);
    m_names->setObjectName(QStringLiteral("animalNameList"));
    // The name list has no scroll bar of its own and follows m_animals' bar through the connection
    // made below.
    m_names->verticalScrollBar()->hide();
    m_names->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    animals->addWidget(m_animals, 1, 0);
    animals->addWidget(m_names, 1, 1);
    m_selectAll = new QPushButton(selectAllCaption(), this);
    m_selectAll->setObjectName(QStringLiteral("selectAllButton"));
    // With auto-default off, none of these buttons becomes the dialog's default, so Enter in a
    // field does not press Select All, OK or Cancel.
    m_selectAll->setAutoDefault(false);
    animals->addWidget(m_selectAll, 2, 0, 1, 2);
    root->addLayout(animals, 1);

    // The activity every ticked animal gets.
    auto* form = new QFormLayout;
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("bulkDatePicker"));
    m_date->setCalendarPopup(true);
    m_date->setMaximumWidth(140);
    m_date->setDisplayFormat(DateText::displayFormat(m_ws.usDateFormat));
    m_activity = new QComboBox(this);
    m_activity->setObjectName(QStringLiteral("bulkActivityBox"));
    m_activity->setEditable(true);
    // NoInsert keeps typed text out of the list; the box still accepts any typed text, and the
    // popup completer offers matching entries.
    m_activity->setInsertPolicy(QComboBox::NoInsert);
    m_activity->setMaxVisibleItems(30);
    m_activity->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_food = new QComboBox(this);
    m_food->setObjectName(QStringLiteral("bulkFoodTypeBox"));
    m_food->setEditable(true);
    m_food->setInsertPolicy(QComboBox::NoInsert);
    m_food->setMaxVisibleItems(25);
    m_food->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_foodState = new QComboBox(this);
    m_foodState->setObjectName(QStringLiteral("bulkFoodStateBox"));
    m_foodState->setEditable(true);
    m_foodState->setInsertPolicy(QComboBox::NoInsert);
    // The state box offers three fixed entries but stays editable, so other text can be typed.
    m_foodState->addItems({QStringLiteral("L"), QStringLiteral("PK"), QStringLiteral("FT")});
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName(QStringLiteral("bulkQuantityEdit"));
    m_quantity->setMaximumWidth(80);
    m_cost = new QLineEdit(this);
    m_cost->setObjectName(QStringLiteral("bulkCostEdit"));
    m_cost->setMaximumWidth(80);
    // The boxes take no more than their fields hold.
    m_activity->lineEdit()->setMaxLength(ActivityStore::maxLength(QStringLiteral("Activity")));
    m_food->lineEdit()->setMaxLength(ActivityStore::maxLength(QStringLiteral("FoodType")));
    m_foodState->lineEdit()->setMaxLength(ActivityStore::maxLength(QStringLiteral("FoodState")));
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("bulkNoteEdit"));
    m_note->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Date"), m_date);
    form->addRow(QStringLiteral("Activity"), m_activity);
    form->addRow(QStringLiteral("FoodType"), m_food);
    form->addRow(QStringLiteral("FoodState"), m_foodState);
    form->addRow(QStringLiteral("Qty per animal"), m_quantity);
    form->addRow(QStringLiteral("Cost per animal"), m_cost);
    form->addRow(QStringLiteral("Notes"), m_note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* right = new QVBoxLayout;
    right->addLayout(form, 1);
    right->addLayout(buttons);
    root->addLayout(right, 1);
    resize(760, 520);

    // Clicking an animal selects its name; clicking a name selects and ticks its animal.
    connect(m_animals, &QListWidget::currentRowChanged, this, [this](int row) {
        m_names->setCurrentRow(row);
        m_names->scrollToItem(m_names->item(row));
    });
    // Clicking a name only ever ticks its animal, never unticks it; unticking is done in the ID
    // list.
    connect(m_names, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_names->row(item);
        m_animals->setCurrentRow(row);
        if (QListWidgetItem* animal = m_animals->item(row))
            animal->setCheckState(Qt::Checked);
    });
    // The two lists scroll together.
    connect(m_animals->verticalScrollBar(), &QScrollBar::valueChanged, m_names->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_selectAll, &QPushButton::clicked, this, &BulkActivityWindow::onSelectAll);
    connect(m_activity, &QComboBox::currentTextChanged, this, &BulkActivityWindow::onActivityChosen);
    // The cost is recomputed when the food changes or the quantity is typed; textEdited fires only
    // on user edits, not on the setText calls in the constructor.
    connect(m_food, &QComboBox::currentTextChanged, this, [this] { updateCost(); });
    connect(m_quantity, &QLineEdit::textEdited, this, [this] { updateCost(); });
    connect(ok, &QPushButton::clicked, this, &BulkActivityWindow::onOk);
    connect(cancel, &QPushButton::clicked, this, &BulkActivityWindow::reject);
}

// Runs on every text change of the activity box, typing included, unless the window is filling
// itself. If chooseActivity refuses the name, the whole dialog closes, and with WA_DeleteOnClose
// it is deleted, so the return must follow at once.
void BulkActivityWindow::onActivityChosen(const QString& name)
{
    if (m_updating)
        return;
    const BulkChoice choice = m_bulk.chooseActivity(name);
    if (choice.refused) {
        close();
        return;
    }
    // The flag is raised while the food boxes are set so their currentTextChanged does not run
    // updateCost once per box; the cost is recomputed once afterwards, and only for a feeding
    // activity.
    m_updating = true;
    const bool feeding = ActivityVocabulary::isFeeding(name);
    m_food->setEnabled(feeding);
    m_foodState->setEnabled(feeding);
    // Quantity follows the choice's own flag rather than isFeeding, so it can be enabled
    // independently of the food boxes.
    m_quantity->setEnabled(choice.quantityEnabled);
    if (feeding) {
        m_food->setCurrentText(choice.foodType);
        m_foodState->setCurrentText(choice.foodState);
    } else {
        // For an activity that is not a feeding, both food boxes are blanked, so onOk sends an
        // empty food type and state.
        m_food->setCurrentIndex(-1);
        m_food->clearEditText();
        m_foodState->setCurrentIndex(-1);
        m_foodState->clearEditText();
    }
    m_updating = false;
    if (feeding)
        updateCost();
}

// Asks m_bulk for the per-animal cost from the food and quantity texts. When no value comes back,
// the cost field keeps its previous text, including anything the user typed.
void BulkActivityWindow::updateCost()
{
    if (m_updating)
        return;
    if (const std::optional<QString> cost = m_bulk.costPerAnimal(m_food->currentText(), m_quantity->text()))
        m_cost->setText(*cost);
}

// The caption holds the state. When "Select All" is shown, every row is ticked and the caption
// becomes "Deselect All", and the next click unticks every row. Ticks made by hand do not change
// the caption.
void BulkActivityWindow::onSelectAll()
{
    const bool select = m_selectAll->text() == selectAllCaption();
    for (int i = 0; i < m_animals->count(); ++i)
        m_animals->item(i)->setCheckState(select ? Qt::Checked : Qt::Unchecked);
    m_selectAll->setText(select ? deselectAllCaption() : selectAllCaption());
}

// Collects the field texts as they stand and the IDs of the ticked rows in list order. No
// validation happens here; it is left to store.
void BulkActivityWindow::onOk()
{
    BulkRequest request;
    request.date = m_date->date();
    request.activity = m_activity->currentText();
    request.note = m_note->toPlainText();
    request.foodType = m_food->currentText();
    request.foodState = m_foodState->currentText();
    request.quantity = m_quantity->text();
    request.cost = m_cost->text();
    for (int i = 0; i < m_animals->count(); ++i) {
        if (m_animals->item(i)->checkState() == Qt::Checked)
            request.ids << m_animals->item(i)->text();
    }
    // If store fails, the dialog stays open with every input intact so the user can correct it.
    if (!m_bulk.store(request))
        return;
    // activitiesStored fires only when at least one row was stored, but the dialog is accepted
    // whenever store succeeds.
    if (m_bulk.storedCount() > 0)
        Q_EMIT activitiesStored(m_bulk.storedCount());
    accept();
}
