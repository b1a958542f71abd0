/*
 * Ties widgets to fields of an animal record. Each bind call records a binding and, in Edit mode,
 * connects the widget's signals so that user changes mark the binding dirty and then commit it.
 * load fills every widget from the record, and followState makes the widgets editable or read-only
 * depending on whether the record is being edited. commit passes the widget's value to setValue: a
 * refusal puts the record's value back and shows the error, while a success emits valueTaken. The
 * event filter commits memos when they lose focus, and it swallows input to combo and check boxes
 * that are marked read-only.
 */
#include "record_binder.h"

#include "animal_record.h"
#include "date_text.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

namespace {

/** The property that marks a combo box or check box as taking no input while the record is not being edited. */
const char* const kReadOnly = "vexloReadOnly";

// The Master part reads the "Master" table and every other part reads "Master2". The result is
// null when the table or the field is unknown.
const Schema::Field* schemaField(AnimalValues::Part part, const QString& field)
{
    const Schema::Table* table =
        Schema::table(part == AnimalValues::Part::Master ? QStringLiteral("Master") : QStringLiteral("Master2"));
    return table ? table->field(field) : nullptr;
}

/** Read-only fields take the window's colour, so that the keeper sees at a glance whether the record is being edited.
 */
void paintReadOnly(QWidget* widget, bool readOnly)
{
    // Only the Base colour changes: a read-only field takes the application's Window colour for
    // that widget, and an editable one takes the standard Base colour.
    QPalette palette = widget->palette();
    const QPalette standard = QApplication::palette(widget);
    palette.setColor(QPalette::Base, standard.color(readOnly ? QPalette::Window : QPalette::Base));
    widget->setPalette(palette);
}

// The length is capped only for Text fields with a positive width. A null edit, such as the line
// edit of a non-editable combo, is skipped.
void limitWidth(QLineEdit* edit, AnimalValues::Part part, const QString& field)
{
    const Schema::Field* f = schemaField(part, field);
    if (edit && f && f->type == Schema::FieldType::Text && f->width > 0)
        edit->setMaxLength(f->width);
}

} // namespace

RecordBinder::RecordBinder(AnimalRecord& record, Prompter& prompter, const Workspace& ws, QObject* parent)
    : QObject(parent), m_record(record), m_prompter(prompter), m_ws(ws)
{
}

void RecordBinder::add(QWidget* widget, Kind kind, Part part, const QString& field, Mode mode)
{
    m_bindings.append(Binding{widget, kind, part, field, mode});
}

void RecordBinder::bind(QLineEdit* edit, Part part, const QString& field, Mode mode)
{
    add(edit, Kind::Line, part, field, mode);
    limitWidth(edit, part, field);
    if (mode != Mode::Edit)
        return;
    // textEdited fires only on user typing, not on setText, so load never marks a line edit dirty.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { markDirty(edit); });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { commit(edit); });
}

void RecordBinder::bind(QPlainTextEdit* edit, Part part, const QString& field, Mode mode)
{
    add(edit, Kind::Plain, part, field, mode);
    if (mode != Mode::Edit)
        return;
    // textChanged also fires on setPlainText, so the m_loading check keeps load from marking the
    // memo dirty.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        if (!m_loading)
            markDirty(edit);
    });
    // A memo is taken when the keeper leaves it.
    edit->installEventFilter(this);
}

void RecordBinder::bind(QComboBox* combo, Part part, const QString& field, Mode mode)
{
    add(combo, Kind::Combo, part, field, mode);
    // The filter goes in before the mode check, so that combos in every mode can have their input
    // blocked while read-only.
    combo->installEventFilter(this);
    limitWidth(combo->lineEdit(), part, field);
    if (mode != Mode::Edit)
        return;
    if (QLineEdit* edit = combo->lineEdit()) {
        connect(edit, &QLineEdit::textEdited, this, [this, combo] { markDirty(combo); });
        connect(edit, &QLineEdit::editingFinished, this, [this, combo] { commit(combo); });
    }
    // activated means the user picked an item, so the binding is marked dirty and committed at
    // once.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        markDirty(combo);
        commit(combo);
    });
}

void RecordBinder::bind(QCheckBox* box, Part part, const QString& field, Mode mode)
{
    add(box, Kind::Check, part, field, mode);
    box->installEventFilter(this);
    if (mode != Mode::Edit)
        return;
    connect(box, &QCheckBox::clicked, this, [this, box] {
        markDirty(box);
        commit(box);
    });
}

// A null value gives an empty string. A Date field's stored text is parsed and shown in the
// workspace's date format, and text that does not parse is shown as stored.
QString RecordBinder::displayText(Part part, const QString& field) const
{
    const QVariant value = m_record.values().value(part, field);
    if (value.isNull())
        return QString();
    const Schema::Field* f = schemaField(part, field);
    if (f && f->type == Schema::FieldType::Date) {
        const QDate date = DateText::fromStored(value.toString());
        return date.isValid() ? DateText::display(date, m_ws.usDateFormat) : value.toString();
    }
    return value.toString();
}

void RecordBinder::show(const Binding& b)
{
    if (!b.widget)
        return;
    const QString text = displayText(b.part, b.field);
    switch (b.kind) {
    case Kind::Line:
        static_cast<QLineEdit*>(b.widget.data())->setText(text);
        break;
    case Kind::Plain: {
        auto* edit = static_cast<QPlainTextEdit*>(b.widget.data());
        // setPlainText is called only when the text differs, so an unchanged memo keeps its cursor
        // and emits no textChanged.
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
        break;
    }
    case Kind::Combo: {
        auto* combo = static_cast<QComboBox*>(b.widget.data());
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            // A non-editable combo that lacks the value gets it appended and selected. For
            // example, a stored value that is not in a three-item list becomes item 3.
            int index = combo->findText(text);
            if (index < 0) {
                combo->addItem(text);
                index = combo->count() - 1;
            }
            combo->setCurrentIndex(index);
        }
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox*>(b.widget.data())->setChecked(m_record.values().flag(b.part, b.field));
        break;
    }
}

void RecordBinder::load()
{
    // While this flag is set, the memo's textChanged handler does not mark bindings dirty.
    m_loading = true;
    for (Binding& b : m_bindings) {
        b.dirty = false;
        show(b);
    }
    m_loading = false;
}

void RecordBinder::followState()
{
    const bool editing = m_record.isEditing();
    for (const Binding& b : m_bindings) {
        if (!b.widget)
            continue;
        // Widgets in ShowOnly mode stay read-only even while the record is being edited.
        const bool editable = editing && b.mode != Mode::ShowOnly;
        switch (b.kind) {
        case Kind::Line:
            static_cast<QLineEdit*>(b.widget.data())->setReadOnly(!editable);
            paintReadOnly(b.widget, !editable);
            break;
        case Kind::Plain:
            static_cast<QPlainTextEdit*>(b.widget.data())->setReadOnly(!editable);
            paintReadOnly(b.widget, !editable);
            break;
        case Kind::Combo:
            if (QLineEdit* edit = static_cast<QComboBox*>(b.widget.data())->lineEdit()) {
                edit->setReadOnly(!editable);
                paintReadOnly(edit, !editable);
            }
            // Combos also get the read-only property, so the event filter blocks their mouse and
            // key input.
            [[fallthrough]];
        case Kind::Check:
            // Read-only rather than disabled, so that the value stays as legible as in the other fields.
            b.widget->setProperty(kReadOnly, !editable);
            break;
        }
    }
}

bool RecordBinder::isReadOnly(const QWidget* widget)
{
    return widget && widget->property(kReadOnly).toBool();
}

void RecordBinder::markDirty(QWidget* widget)
{
    for (Binding& b : m_bindings) {
        if (b.widget == widget)
            b.dirty = true;
    }
}

QVariant RecordBinder::typed(const Binding& b) const
{
    switch (b.kind) {
    case Kind::Line:
        return static_cast<QLineEdit*>(b.widget.data())->text();
    case Kind::Plain:
        return static_cast<QPlainTextEdit*>(b.widget.data())->toPlainText();
    case Kind::Combo:
        return static_cast<QComboBox*>(b.widget.data())->currentText();
    case Kind::Check:
        return static_cast<QCheckBox*>(b.widget.data())->isChecked();
    }
    return QVariant();
}

// A widget that has no binding counts as a success.
bool RecordBinder::commit(QWidget* widget)
{
    for (Binding& b : m_bindings) {
        if (b.widget == widget)
            return commit(b);
    }
    return true;
}

bool RecordBinder::commit(Binding& b)
{
    // A clean binding, a binding whose widget is gone, or one not in Edit mode succeeds without
    // touching the record. The dirty flag is cleared before anything else, so a failed commit is
    // not retried.
    if (!b.dirty || !b.widget || b.mode != Mode::Edit)
        return true;
    b.dirty = false;
    // When the record is not being edited, the control is reset to the record's value and nothing
    // is written.
    if (!m_record.isEditing()) {
        show(b);
        return true;
    }
    const QVariant value = typed(b);
    // Text equal to the current display skips setValue. Because the comparison uses the displayed
    // form, a date retyped exactly as shown writes nothing. Check boxes are always written.
    if (b.kind != Kind::Check && value.toString() == displayText(b.part, b.field))
        return true;
    QString error;
    if (!m_record.setValue(b.part, b.field, value, &error)) {
        // The control goes back to the record's value first: the message takes the focus, which ends the edit again.
        show(b);
        m_prompter.error(error);
        return false;
    }
    // A memo keeps the text as typed, while the other controls are redrawn from the record's
    // value.
    if (b.kind != Kind::Plain)
        show(b);
    Q_EMIT valueTaken(b.part, b.field);
    return true;
}

bool RecordBinder::commitPending()
{
    bool ok = true;
    // commit comes before && so that every binding is committed, even after an earlier one has
    // failed.
    for (Binding& b : m_bindings)
        ok = commit(b) && ok;
    return ok;
}

bool RecordBinder::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusOut:
        // Only memos are committed on focus loss; line edits and combos commit through
        // editingFinished or activated.
        if (qobject_cast<QPlainTextEdit*>(widget))
            commit(widget);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Returning true drops the event, so a read-only combo or check box cannot change its
        // value by mouse or wheel.
        if (isReadOnly(widget))
            return true;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab and Backtab still pass, so that focus can move past a read-only control.
        if (isReadOnly(widget) && key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
