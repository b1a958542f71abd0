/*
 * A top-level window, kept above others, for entering sex counts and a morph for a clutch's
 * hatchlings. The entry object m_entry holds the rows, the morph list and every check; the table
 * only shows its rows, and the controls on the right feed it. The morph combo's text is completed
 * against the entry's list as keys arrive, whether from the keyboard, from key presses in its
 * drop-down replayed into the line edit, or from the letter buttons. m_checkedMorph holds the last
 * text the entry accepted, so leaving the morph asks the entry again only when the text differs.
 */
#include "sex_morph_window.h"

#include "morph_field.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

SexMorphWindow::SexMorphWindow(Database& db, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_entry(db, prompter)
{
    setObjectName(QStringLiteral("sexMorphWindow"));
    setWindowTitle(QStringLiteral("Enter Sex/Morph for Hatchlings"));

    auto* heading = new QLabel(QStringLiteral("Enter Sex/Morph for Hatchlings"), this);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    heading->setFont(big);

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("sexMorphTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("SEX"), QStringLiteral("MORPH")});
    // Not editable and never focused, so a click on the table does not take focus from the morph
    // and start the leave check in eventFilter.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    // The whole table is the point of the window: ID, sex and morph all in view.
    m_table->setMinimumWidth(360);

    m_morph = new QComboBox(this);
    m_morph->setObjectName(QStringLiteral("morphCombo"));
    m_morph->setEditable(true);
    // The entry completes the text; Qt's own completer and insertion would fight it.
    m_morph->setCompleter(nullptr);
    m_morph->setInsertPolicy(QComboBox::NoInsert);
    m_morph->setMinimumWidth(240);
    // The combo box holds the focus for its line edit and hands keys and focus changes on to it directly.
    m_morph->installEventFilter(this);
    m_morph->lineEdit()->installEventFilter(this);
    // Installed after the drop-down's own filter, so that it sees the keys first.
    m_morph->view()->installEventFilter(this);
    // textEdited fires only for user edits, not for setText, so the completion's own setText does
    // not run the completion again; the flag was set by eventFilter before the line edit saw the
    // key.
    connect(m_morph->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& typed) { showCompletion(typed, m_lastKeyWasBackspace); });
    // A morph picked from the list counts as checked, so leaving the text afterwards does not ask
    // the entry about it again.
    connect(m_morph, &QComboBox::textActivated, this, [this](const QString& morph) { m_checkedMorph = morph; });

    auto* clearMorph = new QPushButton(QStringLiteral("Clear Morph"), this);
    clearMorph->setObjectName(QStringLiteral("clearMorphButton"));
    clearMorph->setFocusPolicy(Qt::NoFocus);
    connect(clearMorph, &QPushButton::clicked, this, &SexMorphWindow::onClearMorph);

    auto* counts = new QGridLayout;
    counts->addWidget(new QLabel(QStringLiteral("Select Morph:"), this), 0, 0);
    counts->addWidget(m_morph, 0, 1);
    counts->addWidget(clearMorph, 0, 2);
    m_counts << addCount(QStringLiteral("Number of MALES:"), "males", counts, 1)
             << addCount(QStringLiteral("Number FEMALES:"), "females", counts, 2)
             << addCount(QStringLiteral("Number UNSEXED"), "unsexed", counts, 3);

    m_numberList = new QListWidget(this);
    m_numberList->setObjectName(QStringLiteral("numberList"));
    // As a Qt::Popup it floats as its own window and closes on a click outside it; it offers 0 to
    // 20.
    m_numberList->setWindowFlags(Qt::Popup);
    for (int n = 0; n <= 20; ++n)
        m_numberList->addItem(QString::number(n));
    // Writes into whichever count openNumberList last chose, then closes the list.
    const auto chooseNumber = [this](QListWidgetItem* item) {
        if (m_numberTarget)
            m_numberTarget->setText(item->text());
        m_numberList->hide();
    };
    connect(m_numberList, &QListWidget::itemClicked, this, chooseNumber);
    connect(m_numberList, &QListWidget::itemActivated, this, chooseNumber);

    // The letters are one family of buttons, made for touch screens: each puts its letter into the morph text.
    m_caps = new QPushButton(QStringLiteral("CAPS"), this);
    m_caps->setObjectName(QStringLiteral("capsButton"));
    m_caps->setCheckable(true);
    m_caps->setFocusPolicy(Qt::NoFocus);
    auto* letters = new QGridLayout;
    for (int i = 0; i < 26; ++i) {
        const QChar letter(u'A' + i);
        auto* button = new QPushButton(QString(letter), this);
        button->setObjectName(QStringLiteral("letter") + letter);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(44, 44);
        connect(button, &QPushButton::clicked, this, [this, letter] { onLetter(letter); });
        // Nine buttons per row: Z (i = 25) lands at row 2, column 7, which leaves column 8 for
        // CAPS.
        letters->addWidget(button, i / 9, i % 9);
    }
    letters->addWidget(m_caps, 2, 8);

    auto* add = new QPushButton(QStringLiteral("Add Sex/Morph Data to Clutch"), this);
    add->setObjectName(QStringLiteral("addButton"));
    connect(add, &QPushButton::clicked, this, &SexMorphWindow::onAdd);
    auto* post = new QPushButton(QStringLiteral("Post to Hatchling Records"), this);
    post->setObjectName(QStringLiteral("postButton"));
    connect(post, &QPushButton::clicked, this, &SexMorphWindow::onPost);
    // Without focus, so that leaving the window does not ask about a morph typed and then abandoned.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFocusPolicy(Qt::NoFocus);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(post);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* entry = new QVBoxLayout;
    entry->addLayout(counts);
    entry->addLayout(letters);
    entry->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_table, 1);
    body->addLayout(entry);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(1000, 560);
}

// The edit starts at "0" and is filtered for clicks; the returned edit is kept in m_counts, whose
// order (males, females, unsexed) onAdd relies on.
QLineEdit* SexMorphWindow::addCount(const QString& caption, const char* name, QGridLayout* grid, int row)
{
    auto* edit = new QLineEdit(QStringLiteral("0"), this);
    edit->setObjectName(QString::fromLatin1(name) + QStringLiteral("Edit"));
    edit->installEventFilter(this);
    edit->setMaximumWidth(90);
    auto* button = new QPushButton(QStringLiteral("#"), this);
    button->setObjectName(QString::fromLatin1(name) + QStringLiteral("NumberButton"));
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, edit, button] { openNumberList(edit, button); });
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(button, row, 2, Qt::AlignLeft);
    return edit;
}

// When the entry refuses the clutch, nothing is shown and false is returned; otherwise the title,
// rows and morph list come from the entry and the inputs start empty.
bool SexMorphWindow::showForClutch(const QString& femaleId, const QString& clutchId)
{
    if (!m_entry.load(femaleId, clutchId))
        return false;
    setWindowTitle(m_entry.title());
    showRows();
    resetInputs();
    m_checkedMorph.clear();
    fillMorphList();
    show();
    raise();
    activateWindow();
    return true;
}

bool SexMorphWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses in the open drop-down go to typeFromList; keys it does not take pass on to the
    // view.
    if (watched == m_morph->view() && event->type() == QEvent::KeyPress)
        return typeFromList(static_cast<QKeyEvent*>(event)) || QWidget::eventFilter(watched, event);
    if (watched == m_morph || watched == m_morph->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            // Set before the line edit handles the key, so the textEdited that follows knows
            // whether the edit was a deletion.
            m_lastKeyWasBackspace = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace;
        } else if (watched == m_morph && event->type() == QEvent::FocusIn) {
            fillMorphList();
        } else if (watched == m_morph && event->type() == QEvent::FocusOut && leavesMorph(event)) {
            leaveMorph();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A click selects the whole count, so that the next digit typed replaces it.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && m_counts.contains(edit))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true when focus went to no widget at all, or to a widget outside the drop-down's window.
bool SexMorphWindow::leavesMorph(const QEvent* event) const
{
    // The morph's own drop-down and another window coming to the front do not leave the morph.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return false;
    const QWidget* to = QApplication::focusWidget();
    const QWidget* popup = m_morph->view();
    return !(to && popup && (to == popup || popup->isAncestorOf(to) || popup->window() == to->window()));
}

void SexMorphWindow::openNumberList(QLineEdit* edit, QPushButton* button)
{
    m_numberTarget = edit;
    // A count outside 0 to 20, or empty, marks "0" instead.
    const QList<QListWidgetItem*> current = m_numberList->findItems(edit->text().trimmed(), Qt::MatchExactly);
    m_numberList->setCurrentItem(current.isEmpty() ? m_numberList->item(0) : current.first());
    m_numberList->resize(button->width() * 2, 260);
    // The list is a top-level popup, so it is placed in screen coordinates, just below the button.
    m_numberList->move(button->mapToGlobal(QPoint(0, button->height())));
    m_numberList->show();
    m_numberList->setFocus();
}

void SexMorphWindow::fillMorphList()
{
    const QStringList morphs = m_entry.morphs();
    QStringList shown;
    for (int i = 0; i < m_morph->count(); ++i)
        shown << m_morph->itemText(i);
    // Same items in the same order: nothing is rebuilt, so a focus-in does not disturb the text.
    if (shown == morphs)
        return;
    // Refilling the list must not take away what is typed, nor the completed part selected.
    QLineEdit* edit = m_morph->lineEdit();
    const QString text = edit->text();
    const int start = edit->selectionStart();
    const int length = int(edit->selectedText().size());
    m_morph->clear();
    m_morph->addItems(morphs);
    m_morph->setEditText(text);
    // selectionStart is -1 when nothing is selected, and the selection is then left alone.
    if (start >= 0)
        edit->setSelection(start, length);
}

void SexMorphWindow::showCompletion(const QString& typed, bool lastKeyWasBackspace)
{
    QStringList morphs;
    for (int i = 0; i < m_morph->count(); ++i)
        morphs << m_morph->itemText(i);
    // When completed, the part after selectionStart is selected so the next key overwrites it:
    // with selectionStart 2 and a 6-letter text, the last 4 letters are selected.
    const MorphField::Completion completion = MorphField::complete(morphs, typed, lastKeyWasBackspace);
    QLineEdit* edit = m_morph->lineEdit();
    if (edit->text() != completion.text)
        edit->setText(completion.text);
    if (completion.completed)
        edit->setSelection(completion.selectionStart, int(completion.text.size()) - completion.selectionStart);
}

void SexMorphWindow::markTextInList()
{
    // Only an exact, case-sensitive match is marked; no match clears the list's current index,
    // which the Enter case in typeFromList reads.
    const int index = m_morph->findText(m_morph->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    m_morph->view()->setCurrentIndex(index >= 0 ? m_morph->model()->index(index, 0) : QModelIndex());
}

bool SexMorphWindow::typeFromList(QKeyEvent* key)
{
    // Left alone, the list would search its own items with the keys and Enter would take the item it found, not
    // the morph the text completes to.
    QLineEdit* edit = m_morph->lineEdit();
    switch (key->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // markTextInList only marks an item equal to the text, so taking it keeps the text.
        if (m_morph->view()->currentIndex().isValid())
            return false; // the list takes the marked morph, which is the text's
        // No item matches: the list closes and the typed text stays, without adopting the item the
        // list's own search found.
        m_morph->hidePopup();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        break;
    default:
        // Keys with no printable text (arrows, Escape) or with Ctrl, Alt or Meta stay with the
        // list.
        if (key->text().isEmpty() || !key->text().at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
    }
    // Replayed as a fresh event to the line edit, whose textEdited then runs the completion;
    // returning true keeps the view from searching with the key.
    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                    ushort(key->count()));
    m_lastKeyWasBackspace = key->key() == Qt::Key_Backspace;
    QApplication::sendEvent(edit, &typed);
    markTextInList();
    return true;
}

void SexMorphWindow::onLetter(QChar letter)
{
    const QString typed = m_caps->isChecked() ? QString(letter.toUpper()) : QString(letter.toLower());
    m_morph->setFocus();
    // The letter is passed as the whole typed text, so the morph becomes the completion of that
    // single letter rather than of the text already there.
    showCompletion(typed, false);
    markTextInList();
    // Opening the list may put the combo box's current item into the text: the completion is kept as it was.
    QLineEdit* edit = m_morph->lineEdit();
    const QString text = edit->text();
    const int start = edit->selectionStart();
    const int length = int(edit->selectedText().size());
    m_morph->showPopup();
    if (edit->text() != text)
        edit->setText(text);
    if (start >= 0)
        edit->setSelection(start, length);
}

// Returns false only when the entry takes no morph from the text; focus then goes back to the
// morph.
bool SexMorphWindow::leaveMorph()
{
    const QString text = m_morph->currentText();
    // Empty text or text the entry already accepted needs no check.
    if (text.isEmpty() || text == m_checkedMorph)
        return true;
    const int listedBefore = m_morph->count();
    // The entry may hand back a different text, which replaces the typed one, or an empty one,
    // which refuses it.
    const QString taken = m_entry.leaveMorph(text);
    m_checkedMorph = taken;
    // The list is rebuilt only when the entry's morph count changed, as when the check added a
    // morph.
    if (m_entry.morphs().size() != listedBefore)
        fillMorphList();
    if (taken != text)
        m_morph->setEditText(taken);
    if (taken.isEmpty()) {
        m_morph->setFocus();
        return false;
    }
    return true;
}

void SexMorphWindow::onClearMorph()
{
    m_morph->setEditText(QString());
    m_checkedMorph.clear();
    m_morph->setFocus();
}

void SexMorphWindow::onAdd()
{
    // The morph is checked before it is used, whether or not leaving the text did so already.
    if (!leaveMorph())
        return;
    // The counts go to the entry as typed; it decides whether they and the morph are acceptable,
    // and on refusal the rows and inputs stay as they are.
    if (!m_entry.add(m_counts[0]->text(), m_counts[1]->text(), m_counts[2]->text(), m_morph->currentText()))
        return;
    showRows();
    resetInputs();
}

void SexMorphWindow::onPost()
{
    if (!m_entry.post())
        return;
    // Closed before posted is emitted, so receivers see the window already gone.
    close();
    Q_EMIT posted();
}

// Existing cells are reused and only missing ones are made; setRowCount drops rows beyond the
// entry's count.
void SexMorphWindow::showRows()
{
    const QList<SexMorphRow>& rows = m_entry.rows();
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells{rows[r].id, rows[r].sex, rows[r].morph};
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem* item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
    }
}

// Clearing m_checkedMorph with the text means the next morph typed is checked again.
void SexMorphWindow::resetInputs()
{
    m_morph->setEditText(QString());
    m_checkedMorph.clear();
    for (QLineEdit* edit : m_counts)
        edit->setText(QStringLiteral("0"));
}
