/*
 * Drives the Record Activity dialog over an ActivityEntry. The entry holds the draft row and
 * decides which controls are shown or enabled, and which outcome each action reaches. Data flows
 * in one direction each way: every control's signal writes its value into the entry, either
 * directly into draft() or through an entry method, and pull() copies the draft and the control
 * states back into the widgets. m_updating is raised around every programmatic change, so the
 * signals those changes cause do not feed back into the entry. openNew, openQuickPost, openRawEdit
 * and postAtOnce start the entry; present() resets the per-opening state and shows the dialog;
 * finish() hides it and emits activityClosed, except on an Open outcome, which keeps the dialog
 * up.
 */
#include "activity_dialog.h"

#include "activity_list.h"
#include "date_text.h"
#include "food_item_list.h"
#include "workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using Outcome = ActivityEntry::Outcome;

namespace {

// A drop-down that refills its items just before they are shown.
class RefillingComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // When it is set, this is called just before the list pops up, so the items can be rebuilt
    // from current data.
    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// A width of 0 leaves the maximum width unbounded.
QLineEdit* lineEdit(QWidget* parent, const char* name, int width = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        edit->setMaximumWidth(width);
    return edit;
}

QToolButton* stepButton(QWidget* parent, const char* name, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    // NoFocus keeps the keyboard focus in the field being stepped, so typing and focusedField
    // still target that field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QCheckBox* checkBox(QWidget* parent, const char* caption, const char* name)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

void setText(QLineEdit* edit, const QString& text)
{
    // The text is written only when it differs, so a pull() does not reset the cursor or the
    // selection of a field the keeper is typing in.
    if (edit->text() != text)
        edit->setText(text);
}

void setComboText(QComboBox* box, const QString& text)
{
    // Same rule as setText: an unchanged text keeps the edit's cursor and selection, and emits no
    // change signal.
    if (box->currentText() != text)
        box->setCurrentText(text);
}

} // namespace

ActivityDialog::ActivityDialog(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_entry(ws, prompter)
{
    setObjectName(QStringLiteral("activityDialog"));
    setWindowTitle(QStringLiteral("Record Activity"));
    setWindowModality(Qt::ApplicationModal);
    // Order matters here. The menus need the layout and the focus targets built first, the
    // connections need every widget, and the two list reloads raise m_updating, so filling the
    // boxes posts nothing to the entry.
    buildWidgets();
    buildMenus();
    connectControls();
    reloadActivityList();
    reloadFoodList();
}

void ActivityDialog::buildWidgets()
{
    auto* root = new QVBoxLayout(this);

    m_scanBox = lineEdit(this, "activityScanBox");
    m_scanBox->setPlaceholderText(QStringLiteral("Scan"));
    // Hidden until waitForMale shows it for the live scan; present() hides it again at each
    // opening.
    m_scanBox->hide();
    root->addWidget(m_scanBox);

    // The row's identity: animal, date and activity name.
    auto* head = new QHBoxLayout;
    m_idEdit = lineEdit(this, "activityIdEdit");
    // The animal id comes only from the entry, through pull(); the keeper cannot type it.
    m_idEdit->setReadOnly(true);
    m_datePicker = new QDateEdit(this);
    m_datePicker->setObjectName(QStringLiteral("activityDatePicker"));
    m_datePicker->setCalendarPopup(true);
    // A click or the focus puts the cursor into a part of the date; the digits typed then replace that part.
    m_datePicker->installEventFilter(this);
    // QDateEdit keeps its text in a child line edit, and focus and clicks land on that child.
    // findChild finds no such child only if the widget has none, and then only the date edit
    // itself is filtered.
    if (auto* dateText = m_datePicker->findChild<QLineEdit*>())
        dateText->installEventFilter(this);
    m_activityBox = new QComboBox(this);
    m_activityBox->setObjectName(QStringLiteral("activityBox"));
    m_activityBox->setEditable(true);
    // NoInsert keeps typed names out of the list, so the items are always exactly what
    // ActivityList::load gives.
    m_activityBox->setInsertPolicy(QComboBox::NoInsert);
    m_activityBox->setMinimumWidth(220);
    m_activityBox->setMaxVisibleItems(30);
    // Typing offers the matching names; a name counts as chosen once it is picked or typed in full.
    m_activityBox->completer()->setCompletionMode(QCompleter::PopupCompletion);
    head->addWidget(new QLabel(QStringLiteral("Id"), this));
    head->addWidget(m_idEdit, 2);
    head->addSpacing(12);
    head->addWidget(new QLabel(QStringLiteral("Date"), this));
    head->addWidget(m_datePicker);
    head->addSpacing(12);
    head->addWidget(new QLabel(QStringLiteral("Activity"), this));
    head->addWidget(m_activityBox, 3);
    root->addLayout(head);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    // Feeding.
    m_feedingGroup = new QGroupBox(QStringLiteral("Feeding Activity Comments:"), this);
    m_feedingGroup->setObjectName(QStringLiteral("feedingGroup"));
    auto* feeding = new QGridLayout(m_feedingGroup);
    m_foodTypeBox = new QComboBox(m_feedingGroup);
    m_foodTypeBox->setObjectName(QStringLiteral("foodTypeBox"));
    m_foodTypeBox->setEditable(true);
    m_foodTypeBox->setInsertPolicy(QComboBox::NoInsert);
    m_foodTypeBox->setMaxVisibleItems(25);
    m_foodTypeBox->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_foodStateBox = new QComboBox(m_feedingGroup);
    m_foodStateBox->setObjectName(QStringLiteral("foodStateBox"));
    m_foodStateBox->setEditable(true);
    m_foodStateBox->setInsertPolicy(QComboBox::NoInsert);
    // The box is editable, so a state other than these three items can also be typed.
    m_foodStateBox->addItems({QStringLiteral("L"), QStringLiteral("PK"), QStringLiteral("FT")});
    m_foodQtyEdit = lineEdit(m_feedingGroup, "foodQtyEdit", 70);
    m_foodQtyUp = stepButton(m_feedingGroup, "foodQtyUpButton", Qt::UpArrow);
    m_foodQtyDown = stepButton(m_feedingGroup, "foodQtyDownButton", Qt::DownArrow);
    auto* qtyRow = new QHBoxLayout;
    qtyRow->addWidget(m_foodQtyEdit);
    qtyRow->addWidget(m_foodQtyUp);
    qtyRow->addWidget(m_foodQtyDown);
    qtyRow->addStretch(1);
    feeding->addWidget(new QLabel(QStringLiteral("FoodType"), m_feedingGroup), 0, 0);
    feeding->addWidget(m_foodTypeBox, 0, 1);
    feeding->addWidget(new QLabel(QStringLiteral("FoodState"), m_feedingGroup), 1, 0);
    feeding->addWidget(m_foodStateBox, 1, 1);
    feeding->addWidget(new QLabel(QStringLiteral("FoodQty"), m_feedingGroup), 2, 0);
    feeding->addLayout(qtyRow, 2, 1);
    m_foodRefused = checkBox(m_feedingGroup, "FoodRefused", "foodRefusedCheck");
    m_forceFeed = checkBox(m_feedingGroup, "ForceFeed", "forceFeedCheck");
    m_overNight = checkBox(m_feedingGroup, "OverNight", "overNightCheck");
    m_regurge = checkBox(m_feedingGroup, "Regurge", "regurgeCheck");
    m_scented = checkBox(m_feedingGroup, "Scented", "scentedCheck");
    auto* flags = new QGridLayout;
    flags->addWidget(m_foodRefused, 0, 0);
    flags->addWidget(m_forceFeed, 0, 1);
    flags->addWidget(m_overNight, 0, 2);
    flags->addWidget(m_regurge, 1, 0);
    flags->addWidget(m_scented, 1, 1);
    feeding->addLayout(flags, 3, 0, 1, 2);
    feeding->setColumnStretch(1, 1);
    m_feedingGroup->setMinimumWidth(500);
    left->addWidget(m_feedingGroup);

    // Measurements, with the English conversion and the follicle size.
    m_measurementGroup = new QGroupBox(QStringLiteral("Measurements:"), this);
    m_measurementGroup->setObjectName(QStringLiteral("measurementGroup"));
    auto* measures = new QGridLayout(m_measurementGroup);
    m_weightLabel = new QLabel(QStringLiteral("Weight (grams)"), m_measurementGroup);
    m_weightLabel->setObjectName(QStringLiteral("weightCaption"));
    m_weightEdit = lineEdit(m_measurementGroup, "weightEdit", 120);
    m_lengthLabel = new QLabel(QStringLiteral("Length (cm)"), m_measurementGroup);
    m_lengthEdit = lineEdit(m_measurementGroup, "lengthEdit", 120);
    measures->addWidget(m_weightLabel, 0, 0);
    measures->addWidget(m_weightEdit, 0, 1);
    measures->addWidget(m_lengthLabel, 1, 0);
    measures->addWidget(m_lengthEdit, 1, 1);
    m_englishGroup = new QGroupBox(QStringLiteral("English Conversion:"), m_measurementGroup);
    m_englishGroup->setObjectName(QStringLiteral("englishGroup"));
    auto* english = new QGridLayout(m_englishGroup);
    m_poundsEdit = lineEdit(m_englishGroup, "poundsEdit", 60);
    m_ozEdit = lineEdit(m_englishGroup, "ozEdit", 60);
    m_feetEdit = lineEdit(m_englishGroup, "feetEdit", 60);
    m_inchesEdit = lineEdit(m_englishGroup, "inchesEdit", 60);
    m_feetLabel = new QLabel(QStringLiteral("Feet"), m_englishGroup);
    m_inchesLabel = new QLabel(QStringLiteral("Inches"), m_englishGroup);
    auto* convert = new QPushButton(QStringLiteral("Convert"), m_englishGroup);
    convert->setObjectName(QStringLiteral("convertButton"));
    connect(convert, &QPushButton::clicked, this, &ActivityDialog::onConvert);
    english->addWidget(new QLabel(QStringLiteral("Pounds"), m_englishGroup), 0, 0);
    english->addWidget(m_poundsEdit, 0, 1);
    english->addWidget(new QLabel(QStringLiteral("Oz"), m_englishGroup), 0, 2);
    english->addWidget(m_ozEdit, 0, 3);
    english->addWidget(m_feetLabel, 1, 0);
    english->addWidget(m_feetEdit, 1, 1);
    english->addWidget(m_inchesLabel, 1, 2);
    english->addWidget(m_inchesEdit, 1, 3);
    english->addWidget(convert, 0, 4, 2, 1);
    measures->addWidget(m_englishGroup, 0, 2, 2, 1);
    measures->setColumnStretch(2, 1);
    left->addWidget(m_measurementGroup);

    m_follicleRow = new QWidget(this);
    m_follicleRow->setObjectName(QStringLiteral("follicleRow"));
    auto* follicle = new QHBoxLayout(m_follicleRow);
    follicle->setContentsMargins(0, 0, 0, 0);
    m_follicleEdit = lineEdit(m_follicleRow, "follicleSizeEdit", 80);
    follicle->addWidget(new QLabel(QStringLiteral("Follicle Size:"), m_follicleRow));
    follicle->addWidget(m_follicleEdit);
    auto* follicleUp = stepButton(m_follicleRow, "follicleUpButton", Qt::UpArrow);
    auto* follicleDown = stepButton(m_follicleRow, "follicleDownButton", Qt::DownArrow);
    follicle->addWidget(follicleUp);
    follicle->addWidget(follicleDown);
    follicle->addStretch(1);
    connect(follicleUp, &QToolButton::clicked, this, [this] {
        // The entry owns the follicle value and applies the step; pull() then shows the stepped
        // value.
        m_entry.stepFollicleSize(1);
        pull();
    });
    connect(follicleDown, &QToolButton::clicked, this, [this] {
        m_entry.stepFollicleSize(-1);
        pull();
    });
    left->addWidget(m_follicleRow);

    // Breeding: the sire and his morph.
    m_breedingGroup = new QGroupBox(QStringLiteral("Breeding Operations:"), this);
    m_breedingGroup->setObjectName(QStringLiteral("breedingGroup"));
    auto* breeding = new QVBoxLayout(m_breedingGroup);
    breeding->addWidget(new QLabel(QStringLiteral("Please Click the Male (Sire) of this clutch:"), m_breedingGroup));
    // Columns are Id, Name and CommonName. The column 0 text is what onMaleClicked passes to the
    // entry and what markSelectedSire matches the sire against.
    m_maleList = new QTableWidget(0, 3, m_breedingGroup);
    m_maleList->setObjectName(QStringLiteral("maleList"));
    m_maleList->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("CommonName")});
    m_maleList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_maleList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_maleList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_maleList->verticalHeader()->hide();
    m_maleList->verticalHeader()->setDefaultSectionSize(m_maleList->fontMetrics().height() + 6);
    m_maleList->horizontalHeader()->setStretchLastSection(true);
    m_maleList->setMinimumHeight(140);
    breeding->addWidget(m_maleList, 1);
    auto* sire = new QHBoxLayout;
    sire->addWidget(new QLabel(QStringLiteral("Selected Sire is:"), m_breedingGroup));
    m_sireLabel = new QLabel(ActivityEntry::noneSelected(), m_breedingGroup);
    m_sireLabel->setObjectName(QStringLiteral("selectedSireLabel"));
    QFont bold = m_sireLabel->font();
    bold.setBold(true);
    m_sireLabel->setFont(bold);
    sire->addWidget(m_sireLabel, 1);
    breeding->addLayout(sire);
    auto* morph = new QHBoxLayout;
    auto* morphBox = new RefillingComboBox(m_breedingGroup);
    // The items are rebuilt from the entry at each popup, and at each focus through eventFilter,
    // so the list always shows the entry's current morph items.
    morphBox->beforePopup = [this] { refillMorphs(); };
    m_maleMorphBox = morphBox;
    m_maleMorphBox->setObjectName(QStringLiteral("maleMorphBox"));
    m_maleMorphBox->setEditable(true);
    m_maleMorphBox->setInsertPolicy(QComboBox::NoInsert);
    m_maleMorphBox->setMinimumWidth(200);
    // The completion is the dialog's own (first listed morph that begins with the typed text).
    m_maleMorphBox->setCompleter(nullptr);
    // The filter refills the items at focus-in, and records at each key press whether the key was
    // Backspace, which onMorphEdited reads.
    m_maleMorphBox->installEventFilter(this);
    m_sameSpecies = checkBox(m_breedingGroup, "Show Same Species Only", "sameSpeciesCheck");
    morph->addWidget(new QLabel(QStringLiteral("Male Morph:"), m_breedingGroup));
    morph->addWidget(m_maleMorphBox, 1);
    morph->addWidget(m_sameSpecies);
    breeding->addLayout(morph);
    right->addWidget(m_breedingGroup, 2);

    // Eggs or live births and the clutch ID.
    m_eggGroup = new QGroupBox(this);
    m_eggGroup->setObjectName(QStringLiteral("eggFields"));
    auto* eggs = new QFormLayout(m_eggGroup);
    m_eggsLaidEdit = lineEdit(m_eggGroup, "eggsLaidEdit", 80);
    m_eggsGoodEdit = lineEdit(m_eggGroup, "eggsGoodEdit", 80);
    m_eggsBadEdit = lineEdit(m_eggGroup, "eggsBadEdit", 80);
    m_eggsQuestionableEdit = lineEdit(m_eggGroup, "eggsQuestionableEdit", 80);
    m_clutchIdEdit = lineEdit(m_eggGroup, "clutchIdEdit");
    m_clutchIdEdit->setMinimumWidth(240);
    // At focus-in the entry recomposes the clutch ID before the keeper edits it (see eventFilter).
    m_clutchIdEdit->installEventFilter(this);
    eggs->addRow(QStringLiteral("Total Number of Eggs Laid / Number of Live Births"), m_eggsLaidEdit);
    eggs->addRow(QStringLiteral("Number of Good Eggs / Live Births"), m_eggsGoodEdit);
    eggs->addRow(QStringLiteral("Number Infertile/Slugs/Stillborns"), m_eggsBadEdit);
    eggs->addRow(QStringLiteral("Number Questionable"), m_eggsQuestionableEdit);
    eggs->addRow(QStringLiteral("Clutch ID"), m_clutchIdEdit);
    right->addWidget(m_eggGroup);

    // Number keys for touch screens: they leave the focus in the field they type into.
    m_numberKeys = new QGroupBox(QStringLiteral("Number Keys"), this);
    m_numberKeys->setObjectName(QStringLiteral("numberKeysGroup"));
    auto* keys = new QGridLayout(m_numberKeys);
    for (int digit = 0; digit <= 9; ++digit) {
        auto* key = new QPushButton(QString::number(digit), m_numberKeys);
        key->setObjectName(QStringLiteral("numberKey%1").arg(digit));
        // NoFocus is what keeps the focus in the target field, and focusedField depends on that.
        key->setFocusPolicy(Qt::NoFocus);
        // Without autoDefault, Enter pressed while one of these keys is highlighted cannot trigger
        // it in place of OK.
        key->setAutoDefault(false);
        // Keys 1 to 9 take places 0 to 8 and key 0 takes place 9. With six columns the grid reads
        // 1 2 3 4 5 6 on the first row and 7 8 9 0 on the second, and the back key fills columns 4
        // and 5 of that second row.
        const int place = digit == 0 ? 9 : digit - 1;
        keys->addWidget(key, place / 6, place % 6);
        connect(key, &QPushButton::clicked, this, [this, digit] { onNumberKey(digit); });
    }
    auto* back = new QPushButton(QStringLiteral("<-"), m_numberKeys);
    back->setObjectName(QStringLiteral("numberKeyBack"));
    back->setFocusPolicy(Qt::NoFocus);
    back->setAutoDefault(false);
    keys->addWidget(back, 1, 4, 1, 2);
    connect(back, &QPushButton::clicked, this, &ActivityDialog::onBackspaceKey);
    left->addWidget(m_numberKeys);
    left->addStretch(1);

    // Comments and cost.
    m_notesEdit = new QPlainTextEdit(this);
    m_notesEdit->setObjectName(QStringLiteral("activityNotesEdit"));
    // Tab moves the focus on instead of typing a tab character into the comments.
    m_notesEdit->setTabChangesFocus(true);
    m_notesEdit->setMinimumHeight(60);
    m_costEdit = lineEdit(this, "activityCostEdit", 120);

    // The boxes take no more than their fields hold.
    m_activityBox->lineEdit()->setMaxLength(ActivityStore::maxLength(QStringLiteral("Activity")));
    m_foodTypeBox->lineEdit()->setMaxLength(ActivityStore::maxLength(QStringLiteral("FoodType")));
    m_foodStateBox->lineEdit()->setMaxLength(ActivityStore::maxLength(QStringLiteral("FoodState")));
    m_maleMorphBox->lineEdit()->setMaxLength(ActivityStore::maxLength(QStringLiteral("User2")));
    m_clutchIdEdit->setMaxLength(ActivityStore::maxLength(QStringLiteral("ClutchID")));
    right->addWidget(new QLabel(QStringLiteral("Comments"), this));
    right->addWidget(m_notesEdit, 1);
    auto* cost = new QHBoxLayout;
    cost->addWidget(new QLabel(QStringLiteral("Total Associated Cost"), this));
    cost->addWidget(m_costEdit);
    cost->addStretch(1);
    right->addLayout(cost);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    // OK is the default button, so Enter in a field presses it. Every other button turns off
    // autoDefault, so having the focus on one of them does not take Enter away from OK.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    m_postEditButton = new QPushButton(QStringLiteral("Post Edit"), this);
    m_postEditButton->setObjectName(QStringLiteral("postEditButton"));
    m_postEditButton->setAutoDefault(false);
    m_deleteButton = new QPushButton(QStringLiteral("Delete Record"), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteRecordButton"));
    m_deleteButton->setAutoDefault(false);
    buttons->addWidget(m_postEditButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    root->addLayout(buttons);

    // This only sets the starting size; the layouts still govern resizing.
    resize(980, 620);
}

void ActivityDialog::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("activityMenuBar"));
    // setMenuBar places the bar above the root layout's contents rather than adding it as one of
    // the layout's items.
    layout()->setMenuBar(bar);

    QAction* save = bar->addAction(QStringLiteral("Save and Close - press enter or"));
    save->setObjectName(QStringLiteral("actionSaveAndClose"));
    // Ctrl+] goes through onOk, so it passes the same scan-box and enabled checks as the OK
    // button.
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    connect(save, &QAction::triggered, this, &ActivityDialog::onOk);

    m_postEditAction = bar->addAction(QStringLiteral("Post Edit"));
    m_postEditAction->setObjectName(QStringLiteral("actionPostEdit"));
    // Both Return and the keypad Enter, with Alt, post the edit. openNew disables the action and
    // openRawEdit enables it again.
    m_postEditAction->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    connect(m_postEditAction, &QAction::triggered, this, &ActivityDialog::onPostEdit);

    QMenu* shortcuts = bar->addMenu(QStringLiteral("Shortcuts"));
    shortcuts->setObjectName(QStringLiteral("menuShortcuts"));
    // Each shortcut only moves the focus. The connection uses the target as its context, so it is
    // dropped together with the target.
    const auto focusAction = [&](const char* caption, const char* name, QKeySequence key, QWidget* target) {
        QAction* action = shortcuts->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, target, [target] { target->setFocus(Qt::ShortcutFocusReason); });
    };
    focusAction("Activity", "actionFocusActivity", QKeySequence(Qt::ALT | Qt::Key_A), m_activityBox);
    focusAction("Date", "actionFocusDate", QKeySequence(Qt::ALT | Qt::Key_D), m_datePicker);
    focusAction("Comments", "actionFocusComments", QKeySequence(Qt::ALT | Qt::Key_C), m_notesEdit);
    focusAction("Cost", "actionFocusCost", QKeySequence(Qt::ALT | Qt::Key_O), m_costEdit);
    focusAction("Food Type", "actionFocusFoodType", QKeySequence(Qt::ALT | Qt::Key_F), m_foodTypeBox);
    focusAction("Weight", "actionFocusWeight", QKeySequence(Qt::ALT | Qt::Key_W), m_weightEdit);
    focusAction("Length", "actionFocusLength", QKeySequence(Qt::ALT | Qt::Key_L), m_lengthEdit);
    shortcuts->addSeparator();
    // Ctrl+[ jumps straight to the infertile count field.
    focusAction("Move to Infertile", "actionMoveToInfertile", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
                m_eggsBadEdit);
}

void ActivityDialog::connectControls()
{
    connect(m_datePicker, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        // pull() raises m_updating before it calls setDate; skipping here breaks the loop pull,
        // setDate, dateChanged, pull.
        if (m_updating)
            return;
        m_entry.setDate(date);
        pull();
    });
    connect(m_activityBox, &QComboBox::currentTextChanged, this, &ActivityDialog::onActivityChanged);
    connect(m_notesEdit, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText in pull() also emits textChanged, which is why this signal needs the guard.
        if (!m_updating)
            m_entry.draft().notes = m_notesEdit->toPlainText();
    });
    // textEdited fires only on the keeper's own edits, never on setText, so handlers bound to it
    // need no m_updating guard.
    connect(m_costEdit, &QLineEdit::textEdited, this, [this](const QString& t) { m_entry.draft().cost = t; });

    connect(m_foodTypeBox, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // currentTextChanged also fires on setCurrentText from pull() and from reloadFoodList,
        // hence the guard. After the entry takes the food type, pull() shows whatever else the
        // entry changed along with it.
        if (m_updating)
            return;
        m_entry.setFoodType(t);
        pull();
    });
    connect(m_foodStateBox, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_updating)
            m_entry.draft().foodState = t;
    });
    connect(m_foodQtyEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_entry.setFoodQty(t);
        pull();
    });
    connect(m_foodQtyUp, &QToolButton::clicked, this, [this] {
        m_entry.stepFoodQty(1);
        pull();
    });
    connect(m_foodQtyDown, &QToolButton::clicked, this, [this] {
        m_entry.stepFoodQty(-1);
        pull();
    });
    // A pointer to member lets one lambda write any of the draft's five bool flags.
    const auto bindFlag = [this](QCheckBox* box, bool ActivityDraft::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (!m_updating)
                m_entry.draft().*field = on;
        });
    };
    bindFlag(m_foodRefused, &ActivityDraft::foodRefused);
    bindFlag(m_forceFeed, &ActivityDraft::forceFeed);
    bindFlag(m_overNight, &ActivityDraft::overNight);
    bindFlag(m_regurge, &ActivityDraft::regurge);
    bindFlag(m_scented, &ActivityDraft::scented);

    connect(m_weightEdit, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_entry.draft().weight = withoutLabelRest(m_weightEdit, t); });
    connect(m_lengthEdit, &QLineEdit::textEdited, this, [this](const QString& t) { m_entry.draft().length = t; });
    connect(m_follicleEdit, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_entry.draft().follicleSize = withoutLabelRest(m_follicleEdit, t); });

    connect(m_maleList, &QTableWidget::cellClicked, this, [this](int row, int) { onMaleClicked(row); });
    // A click and a double click both select the male; the double click is not a separate action.
    connect(m_maleList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { onMaleClicked(row); });
    // A male highlighted by the keys is selected as a click selects him: the label names the highlighted male.
    connect(m_maleList, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_updating)
            return;
        const QList<QTableWidgetItem*> selected = m_maleList->selectedItems();
        if (selected.isEmpty())
            markSelectedSire();
        else
            onMaleClicked(selected.first()->row());
    });
    connect(m_sameSpecies, &QCheckBox::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        m_entry.setSameSpeciesOnly(on);
        pull();
    });
    connect(m_maleMorphBox->lineEdit(), &QLineEdit::textEdited, this, &ActivityDialog::onMorphEdited);
    // activated fires only when the keeper picks an item from the list, and gives the index of the
    // whole item.
    connect(m_maleMorphBox, &QComboBox::activated, this, [this](int index) {
        m_entry.typeMaleMorph(m_maleMorphBox->itemText(index));
        pull();
    });

    // Each count goes through the entry rather than the draft, and pull() follows, so any count
    // the entry derives from this one appears at once.
    const auto bindCount = [this](QLineEdit* edit, EntryField field) {
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& t) {
            m_entry.setEggCount(field, t);
            pull();
        });
    };
    // A count field is typed over, not appended to: its text is selected when it takes the focus.
    for (QLineEdit* edit : {m_foodQtyEdit, m_eggsLaidEdit, m_eggsGoodEdit, m_eggsBadEdit, m_eggsQuestionableEdit})
        edit->installEventFilter(this);
    bindCount(m_eggsLaidEdit, EntryField::EggsLaid);
    bindCount(m_eggsGoodEdit, EntryField::EggsGood);
    bindCount(m_eggsBadEdit, EntryField::EggsBad);
    bindCount(m_eggsQuestionableEdit, EntryField::EggsQuestionable);
    connect(m_clutchIdEdit, &QLineEdit::textEdited, this, [this](const QString& t) { m_entry.draft().clutchId = t; });

    // textChanged also fires on setText and clear, which is why every clear of the scan box raises
    // m_updating and onScan checks the flag.
    connect(m_scanBox, &QLineEdit::textChanged, this, &ActivityDialog::onScan);
    connect(m_okButton, &QPushButton::clicked, this, &ActivityDialog::onOk);
    connect(m_cancelButton, &QPushButton::clicked, this, &ActivityDialog::onCancel);
    connect(m_postEditButton, &QPushButton::clicked, this, &ActivityDialog::onPostEdit);
    connect(m_deleteButton, &QPushButton::clicked, this, &ActivityDialog::onDelete);
}

void ActivityDialog::reloadActivityList()
{
    // std::exchange saves the previous flag, so a call nested inside another guarded step restores
    // that flag rather than clearing it. The current text is kept across the clear.
    const bool updating = std::exchange(m_updating, true);
    const QString current = m_activityBox->currentText();
    m_activityBox->clear();
    m_activityBox->addItems(ActivityList::load(m_ws.files()));
    // The box is editable, so a text that is not among the new items stays as it was typed.
    m_activityBox->setCurrentText(current);
    m_updating = updating;
}

QStringList ActivityDialog::activityItems() const
{
    // The items come back in box order, as the last reload loaded them.
    QStringList items;
    for (int i = 0; i < m_activityBox->count(); ++i)
        items << m_activityBox->itemText(i);
    return items;
}

void ActivityDialog::reloadFoodList()
{
    const bool updating = std::exchange(m_updating, true);
    const QString current = m_foodTypeBox->currentText();
    m_foodTypeBox->clear();
    m_foodTypeBox->addItems(FoodItemList::load(m_ws.files()));
    m_foodTypeBox->setCurrentText(current);
    m_updating = updating;
}

void ActivityDialog::setScanBoxVisible(bool on)
{
    m_scanBox->setVisible(on);
}

void ActivityDialog::pressOk()
{
    onOk();
}

void ActivityDialog::waitForMale()
{
    {
        // The clear is guarded so it does not reach the entry as a scan. Showing and focusing the
        // box then makes the next scanner input land in it.
        const bool updating = std::exchange(m_updating, true);
        m_scanBox->clear();
        m_updating = updating;
    }
    m_scanBox->show();
    m_scanBox->setFocus(Qt::OtherFocusReason);
}

void ActivityDialog::focusFollicleSize()
{
    m_follicleEdit->setFocus(Qt::OtherFocusReason);
}

void ActivityDialog::dropLabelRest(const QString& rest)
{
    // The rest stays pending until the next weight or follicle edit uses it up or drops it;
    // present() and postAtOnce also clear it.
    m_labelRest = rest;
}

// Example: with a pending rest of "AB12", the typed text "AB1275" keeps "75" and clears the rest.
// "AB" is a start of the rest still arriving, so both the text and the rest are kept. "9" clears
// the rest, and the 9 stays.
QString ActivityDialog::withoutLabelRest(QLineEdit* edit, const QString& text)
{
    if (m_labelRest.isEmpty())
        return text;
    if (text.startsWith(m_labelRest)) {
        const QString kept = text.mid(m_labelRest.size());
        m_labelRest.clear();
        // The field shows the stripped text. setText emits no textEdited, so this does not come
        // back through the handler.
        edit->setText(kept);
        return kept;
    }
    // Anything else typed first is the keeper's own: it stays.
    if (!m_labelRest.startsWith(text))
        m_labelRest.clear();
    return text;
}

void ActivityDialog::openNew(const QString& animalId)
{
    m_entry.beginNew(animalId);
    // Post Edit applies only to a row opened by openRawEdit.
    m_postEditAction->setEnabled(false);
    present();
    // The focus is set after present(), since show() and activateWindow() come first.
    m_activityBox->setFocus();
}

bool ActivityDialog::openQuickPost(const QString& animalId, const QString& name)
{
    const Outcome outcome = m_entry.beginQuickPost(animalId, name);
    // Any outcome but Open means the entry settled without the dialog. The caller learns it
    // through activityClosed and the false return, and the dialog is never shown.
    if (outcome != Outcome::Open) {
        Q_EMIT activityClosed(outcome);
        return false;
    }
    present();
    // A measurements quick post waits for a weight; any other quick post only needs confirming, so
    // the focus goes to OK.
    if (name == ActivityVocabulary::measurements())
        m_weightEdit->setFocus();
    else
        m_okButton->setFocus();
    return true;
}

void ActivityDialog::postAtOnce(const QString& animalId, const QString& name)
{
    const Outcome outcome = m_entry.beginQuickPost(animalId, name);
    if (outcome != Outcome::Open) {
        Q_EMIT activityClosed(outcome);
        return;
    }
    // Nothing is typed before this save, so no label tail can be pending.
    m_labelRest.clear();
    const Outcome saved = m_entry.save();
    // An Open result from the save means the row is not storable as it stands, and the dialog is
    // shown so the keeper can finish it.
    if (saved == Outcome::Open) {
        // Not storable as it stands (the save said why): the keeper finishes it in the dialog.
        present();
        m_okButton->setFocus();
        return;
    }
    // On this path the dialog is never shown; only the signal reports the outcome.
    Q_EMIT activityClosed(saved);
}

bool ActivityDialog::openRawEdit(const QString& animalId, const QString& stamp)
{
    const Outcome outcome = m_entry.beginRawEdit(animalId, stamp);
    if (outcome != Outcome::Open) {
        Q_EMIT activityClosed(outcome);
        return false;
    }
    // Both the menu action and the Post Edit button are now available; the button's state still
    // comes from the entry through pull().
    m_postEditAction->setEnabled(true);
    present();
    m_postEditButton->setFocus();
    return true;
}

void ActivityDialog::present()
{
    // Only the live scan shows the scan box, after the opening (waitForMale).
    m_scanBox->hide();
    m_labelRest.clear();
    // This forces reloadMales on the first pull() that shows the breeding group, so the male table
    // is rebuilt at each opening.
    m_malesLoaded = false;
    m_lastKeyBackspace = false;
    // The date format is read at each opening, so a change to the workspace setting takes effect
    // the next time the dialog opens.
    m_datePicker->setDisplayFormat(DateText::displayFormat(m_ws.usDateFormat));
    // The English conversion fields belong to no draft field, so pull() never fills them; they
    // start empty at each opening.
    for (QLineEdit* e : {m_poundsEdit, m_ozEdit, m_feetEdit, m_inchesEdit})
        e->clear();
    pull();
    show();
    raise();
    activateWindow();
}

void ActivityDialog::pull()
{
    // pull() copies the whole draft and the control states into the widgets under m_updating, so
    // none of the signals it causes write back. It restores the prior flag value rather than
    // false.
    const bool updating = std::exchange(m_updating, true);
    const ActivityDraft& d = m_entry.draft();
    const ActivityControls& c = m_entry.controls();

    setText(m_idEdit, d.id);
    // An invalid draft date leaves the picker showing the last date it had.
    if (d.date.isValid() && m_datePicker->date() != d.date)
        m_datePicker->setDate(d.date);
    setComboText(m_activityBox, d.activity);
    m_activityBox->setEnabled(c.activityEnabled);
    if (m_notesEdit->toPlainText() != d.notes)
        m_notesEdit->setPlainText(d.notes);
    setText(m_costEdit, d.cost);

    setComboText(m_foodTypeBox, d.foodType);
    setComboText(m_foodStateBox, d.foodState);
    setText(m_foodQtyEdit, d.foodQty);
    // The food controls are enabled or disabled together, from the single flag foodEnabled.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_foodTypeBox, m_foodStateBox, m_foodQtyEdit, m_foodQtyUp, m_foodQtyDown,
                                         m_foodRefused, m_forceFeed, m_overNight, m_regurge, m_scented})
        w->setEnabled(c.foodEnabled);
    m_foodRefused->setChecked(d.foodRefused);
    m_forceFeed->setChecked(d.forceFeed);
    m_overNight->setChecked(d.overNight);
    m_regurge->setChecked(d.regurge);
    m_scented->setChecked(d.scented);

    m_measurementGroup->setEnabled(c.measurementEnabled);
    m_measurementGroup->setTitle(c.measurementTitle);
    m_weightLabel->setText(c.weightCaption);
    setText(m_weightEdit, d.weight);
    setText(m_lengthEdit, d.length);
    for (QWidget* w : std::initializer_list<QWidget*>{m_lengthLabel, m_lengthEdit, m_feetLabel, m_feetEdit,
                                                      m_inchesLabel, m_inchesEdit})
        w->setVisible(c.lengthShown);
    m_follicleRow->setVisible(c.follicleShown);
    setText(m_follicleEdit, d.follicleSize);

    m_breedingGroup->setVisible(c.breedingShown);
    // The males are reloaded only when they have not been loaded since present(), or when the
    // same-species filter differs from the one used for the last load. Otherwise each pull() would
    // rebuild the table.
    if (c.breedingShown && (!m_malesLoaded || m_malesSameSpecies != d.sameSpeciesOnly))
        reloadMales();
    m_sireLabel->setText(d.selectedSire);
    // The table row is marked after the label is set, so the highlighted row matches the sire the
    // entry holds.
    markSelectedSire();
    m_sameSpecies->setChecked(d.sameSpeciesOnly);
    // setEditText only when the text differs, so a completion selection made in onMorphEdited
    // survives the pull.
    if (m_maleMorphBox->currentText() != d.maleMorph)
        m_maleMorphBox->setEditText(d.maleMorph);

    m_eggGroup->setVisible(c.eggFieldsShown);
    setText(m_eggsLaidEdit, d.eggsLaid);
    setText(m_eggsGoodEdit, d.eggsGood);
    setText(m_eggsBadEdit, d.eggsBad);
    setText(m_eggsQuestionableEdit, d.eggsQuestionable);
    setText(m_clutchIdEdit, d.clutchId);
    m_clutchIdEdit->setEnabled(c.clutchIdEnabled);

    m_numberKeys->setVisible(c.numberKeysShown);
    m_okButton->setEnabled(c.okEnabled);
    m_postEditButton->setEnabled(c.postEditEnabled);
    m_deleteButton->setEnabled(c.deleteEnabled);
    if (m_scanBox->isVisible())
        setText(m_scanBox, m_entry.scanText());
    m_updating = updating;
}

void ActivityDialog::reloadMales()
{
    const QList<MaleRow> males = m_entry.males();
    // Setting the row count first sizes the table, and setItem then replaces any items left from
    // an earlier load.
    m_maleList->setRowCount(int(males.size()));
    for (int i = 0; i < males.size(); ++i) {
        const MaleRow& m = males.at(i);
        m_maleList->setItem(i, 0, new QTableWidgetItem(m.id));
        m_maleList->setItem(i, 1, new QTableWidgetItem(m.name));
        m_maleList->setItem(i, 2, new QTableWidgetItem(m.commonName));
    }
    m_maleList->resizeColumnToContents(0);
    m_malesLoaded = true;
    // The filter used for this load is recorded, which is what pull() compares against to decide
    // whether to reload.
    m_malesSameSpecies = m_entry.draft().sameSpeciesOnly;
}

void ActivityDialog::markSelectedSire()
{
    const bool updating = std::exchange(m_updating, true);
    const QString sire = m_entry.draft().selectedSire;
    int row = -1;
    // The loop stops at the first row whose id equals the sire; row stays -1 when no row matches.
    for (int r = 0; r < m_maleList->rowCount() && row < 0; ++r) {
        if (const QTableWidgetItem* item = m_maleList->item(r, 0); item && item->text() == sire)
            row = r;
    }
    if (row >= 0) {
        // The row is reselected only when needed. selectRow emits itemSelectionChanged, which the
        // raised flag then makes its handler ignore.
        if (m_maleList->currentRow() != row || m_maleList->selectedItems().isEmpty())
            m_maleList->selectRow(row);
    } else {
        m_maleList->clearSelection();
        // Clearing the current index as well keeps the keyboard from continuing from the row of a
        // sire no longer held.
        m_maleList->setCurrentIndex(QModelIndex());
    }
    m_updating = updating;
}

void ActivityDialog::refillMorphs()
{
    const bool updating = std::exchange(m_updating, true);
    const QString text = m_maleMorphBox->currentText();
    m_maleMorphBox->clear();
    // clear() empties the edit text too, so the text read before the clear is put back after the
    // refill.
    m_maleMorphBox->addItems(m_entry.maleMorphItems());
    m_maleMorphBox->setEditText(text);
    m_updating = updating;
}

void ActivityDialog::onActivityChanged(const QString& name)
{
    if (m_updating)
        return;
    const Outcome outcome = m_entry.changeActivity(name);
    // Changing the activity can settle the entry. Any outcome but Open closes the dialog through
    // finish().
    if (outcome != Outcome::Open) {
        finish(outcome);
        return;
    }
    pull();
}

void ActivityDialog::onMorphEdited(const QString& text)
{
    if (m_updating)
        return;
    QString shown = text;
    if (!m_lastKeyBackspace) {
        // Completion example: with a morph item "Albino", typing "Al" shows "Albino" with "bino"
        // selected, so the next keystroke replaces the suggestion. After a Backspace no completion
        // is made; otherwise deleting the selected tail would bring it straight back.
        shown = ActivityEntry::completeMorph(m_entry.maleMorphItems(), text);
        if (shown != text) {
            const bool updating = std::exchange(m_updating, true);
            QLineEdit* edit = m_maleMorphBox->lineEdit();
            edit->setText(shown);
            edit->setSelection(int(text.size()), int(shown.size() - text.size()));
            m_updating = updating;
        }
    }
    // The entry receives the text as shown, completion included. Then only the sire label and the
    // table row are refreshed, not the whole dialog.
    m_entry.typeMaleMorph(shown);
    m_sireLabel->setText(m_entry.draft().selectedSire);
    markSelectedSire();
}

void ActivityDialog::onMaleClicked(int row)
{
    const QTableWidgetItem* item = m_maleList->item(row, 0);
    // A row without an id item is ignored.
    if (!item)
        return;
    m_entry.selectMale(item->text());
    pull();
}

bool ActivityDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_datePicker || (watched->parent() == m_datePicker && watched->isWidgetType())) {
        // Without a part selected the box takes no digit: a full part refuses one more, so typed dates were lost.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, m_datePicker,
                               [this] { m_datePicker->setSelectedSection(m_datePicker->currentSection()); });
        // The zero-delay timer runs after QDateEdit's own handling has placed the cursor, and then
        // selects that section. The return here keeps the date edit's child line edit out of the
        // select-all branch below.
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_maleMorphBox) {
        if (event->type() == QEvent::FocusIn)
            refillMorphs();
        else if (event->type() == QEvent::KeyPress)
            m_lastKeyBackspace = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace;
    } else if (watched == m_clutchIdEdit && event->type() == QEvent::FocusIn) {
        // The entry recomposes the clutch ID and pull() shows it before the keeper starts editing.
        m_entry.recomposeClutchId();
        pull();
    } else if (event->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the cursor.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // No event is ever consumed; each one goes on to the base class.
    return QDialog::eventFilter(watched, event);
}

EntryField ActivityDialog::focusedField() const
{
    // Only these seven fields take the number keys. Any other focus, the food quantity included,
    // gives None, and the entry decides what a key does then.
    const QWidget* focus = focusWidget();
    if (focus == m_weightEdit)
        return EntryField::Weight;
    if (focus == m_lengthEdit)
        return EntryField::Length;
    if (focus == m_follicleEdit)
        return EntryField::FollicleSize;
    if (focus == m_eggsLaidEdit)
        return EntryField::EggsLaid;
    if (focus == m_eggsGoodEdit)
        return EntryField::EggsGood;
    if (focus == m_eggsBadEdit)
        return EntryField::EggsBad;
    if (focus == m_eggsQuestionableEdit)
        return EntryField::EggsQuestionable;
    return EntryField::None;
}

void ActivityDialog::onNumberKey(int digit)
{
    // The entry edits the focused field's value, and pull() writes it back into the field, which
    // keeps the focus.
    m_entry.numberKey(focusedField(), digit);
    pull();
}

void ActivityDialog::onBackspaceKey()
{
    // Same path as a digit: the entry removes the last character and pull() shows the result.
    m_entry.backspaceKey(focusedField());
    pull();
}

void ActivityDialog::onConvert()
{
    for (QLineEdit* e : {m_poundsEdit, m_ozEdit, m_feetEdit, m_inchesEdit}) {
        // Empty fields become "0" before converting, so 2 pounds with the ounces left blank
        // converts as 2 lb 0 oz. The zeros stay visible afterwards.
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    }
    // The fields are refreshed only when the entry accepted the conversion; otherwise the draft is
    // unchanged.
    if (m_entry.convertEnglish(m_poundsEdit->text(), m_ozEdit->text(), m_feetEdit->text(), m_inchesEdit->text()))
        pull();
}

void ActivityDialog::onScan(const QString& text)
{
    // An empty text is ignored, so the guarded clears of the box never count as a scan.
    if (m_updating || text.isEmpty())
        return;
    const Outcome outcome = m_entry.scan(text);
    if (outcome != Outcome::Open) {
        finish(outcome);
        return;
    }
    pull();
    // After a clutch scan the entry can ask for the good egg count, and the focus moves there so
    // the keeper can type it next.
    if (m_entry.scanWantsGoodEggs())
        m_eggsGoodEdit->setFocus();
}

void ActivityDialog::onOk()
{
    // An Enter in the empty scan box saves nothing.
    if (m_scanBox->hasFocus() && m_scanBox->text().isEmpty())
        return;
    // Ctrl+] and Enter reach here even while OK is disabled, so the entry's enabled state is
    // checked again.
    if (!m_okButton->isEnabled())
        return;
    finish(m_entry.save());
}

void ActivityDialog::onPostEdit()
{
    finish(m_entry.postEdit());
}

void ActivityDialog::onDelete()
{
    finish(m_entry.deleteRecord());
}

void ActivityDialog::onCancel()
{
    finish(m_entry.cancel());
}

void ActivityDialog::finish(Outcome outcome)
{
    // An Open outcome keeps the dialog up, and pull() shows any change the attempted action made
    // to the draft.
    if (outcome == Outcome::Open) {
        pull();
        return;
    }
    {
        // The guarded clear leaves an empty scan box for the next opening without it being read as
        // a scan.
        const bool updating = std::exchange(m_updating, true);
        m_scanBox->clear();
        m_updating = updating;
    }
    m_datePicker->setFocus();
    hide();
    // The signal goes out after hide(), so receivers already see the dialog closed.
    Q_EMIT activityClosed(outcome);
}

void ActivityDialog::reject()
{
    // Esc and other rejections go through the entry as a cancel, so the entry's outcome decides
    // whether the dialog closes.
    onCancel();
}

void ActivityDialog::closeEvent(QCloseEvent* event)
{
    // Nothing is pending in the table while the dialog is open, so closing by the frame is a cancel.
    if (isVisible() && m_entry.isOpen())
        onCancel();
    event->accept();
}
