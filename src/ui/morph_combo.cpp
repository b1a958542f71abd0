/*
 * A combo box for the morph field that leaves the list, the completion and the acceptance of a
 * morph to the AnimalRecord. Gaining focus refills the items from the record's morph list. Each
 * edit asks the record for a completion, and finishing the edit or picking an item calls leave(),
 * which hands the text over. Backspace is tracked both in keyPressEvent and in the line edit's
 * filter, since key presses can arrive by either route. m_dirty marks typing that has not yet been
 * handed over, so that commitPending() can flush it.
 */
#include "morph_combo.h"

#include "animal_record.h"

#include <QKeyEvent>
#include <QLineEdit>

MorphCombo::MorphCombo(AnimalRecord& record, QWidget* parent) : QComboBox(parent), m_record(record)
{
    setEditable(true);
    // The record completes the text; Qt's own completer and insertion would fight it.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &MorphCombo::onTextEdited);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &MorphCombo::leave);
    connect(this, &QComboBox::activated, this, &MorphCombo::leave);
}

// The items are rebuilt only when they differ from the record's list. The typed text is kept
// first, because clear() and addItems() change the edit text.
void MorphCombo::fillList()
{
    const QString text = currentText();
    const QStringList morphs = m_record.morphList();
    QStringList shown;
    for (int i = 0; i < count(); ++i)
        shown << itemText(i);
    if (shown != morphs) {
        clear();
        addItems(morphs);
    }
    setEditText(text);
}

void MorphCombo::focusInEvent(QFocusEvent* event)
{
    fillList();
    QComboBox::focusInEvent(event);
}

void MorphCombo::keyPressEvent(QKeyEvent* event)
{
    m_lastKeyWasBackspace = event->key() == Qt::Key_Backspace;
    QComboBox::keyPressEvent(event);
}

bool MorphCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress)
            m_lastKeyWasBackspace = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace;
        else if (event->type() == QEvent::FocusIn)
            fillList();
    }
    return QComboBox::eventFilter(watched, event);
}

void MorphCombo::onTextEdited(const QString& typed)
{
    m_dirty = true;
    // Example: the keeper types "Alb" and the completion is "Albino" with selectionStart 3. The
    // edit then shows "Albino" with the last 6 - 3 = 3 characters selected, so the next key
    // replaces them.
    const MorphField::Completion completion = m_record.completeMorph(typed, m_lastKeyWasBackspace);
    if (!completion.completed || completion.text == typed)
        return;
    QLineEdit* edit = lineEdit();
    edit->setText(completion.text);
    edit->setSelection(completion.selectionStart, int(completion.text.size()) - completion.selectionStart);
}

bool MorphCombo::leave()
{
    m_dirty = false;
    if (!m_record.isEditing())
        return true;
    const QString text = currentText();
    const bool taken = m_record.leaveMorphField(text);
    // The edit shows the morph the record now holds, whether it took the typed text or refused it.
    setEditText(m_record.values().text(AnimalValues::Part::Master, QStringLiteral("Morph")));
    if (taken)
        Q_EMIT morphTaken();
    return taken;
}

bool MorphCombo::commitPending()
{
    // Nothing has been typed since the last leave(), so the result is true without asking the
    // record.
    return !m_dirty || leave();
}
