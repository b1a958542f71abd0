#pragma once

#include "animal_values.h"

#include <QList>
#include <QObject>
#include <QPointer>

class AnimalRecord;
class Prompter;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class Workspace;

/**
 * Ties edit controls to fields of the animal record: shows the record's values (dates in the keeper's format),
 * passes each edit of the keeper to the record one field at a time, and makes the controls read-only unless the
 * record is being edited.
 */
class RecordBinder : public QObject
{
    Q_OBJECT
public:
    using Part = AnimalValues::Part;

    /** How the edits of a control reach the record. */
    enum class Mode {
        Edit,          // the binder passes them on when the keeper leaves the control (or on commitPending)
        ShowOnly,      // the control only shows the field and is always read-only
        EditElsewhere, // the control takes typing while the record is edited, but its owner passes the edits on
    };

    /** Dates are shown in the keeper's format as the workspace holds it when they are shown. */
    RecordBinder(AnimalRecord& record, Prompter& prompter, const Workspace& ws, QObject* parent = nullptr);

    void bind(QLineEdit* edit, Part part, const QString& field, Mode mode = Mode::Edit);
    void bind(QPlainTextEdit* edit, Part part, const QString& field, Mode mode = Mode::Edit);
    /** Editable combo boxes take typed text and list entries; fixed ones their entries' texts. */
    void bind(QComboBox* combo, Part part, const QString& field, Mode mode = Mode::Edit);
    void bind(QCheckBox* box, Part part, const QString& field, Mode mode = Mode::Edit);

    /** Shows the record's values in every control. */
    void load();
    /** Makes the controls editable while the record is being edited and read-only otherwise. */
    void followState();
    /** Passes on every edit not yet taken by the record (before a command runs); false when one was refused. */
    bool commitPending();

    /** Whether a bound combo box or check box takes no input now (it is shown, not disabled). */
    static bool isReadOnly(const QWidget* widget);

    /** The field as the keeper sees it: dates in the keeper's format, numbers without trailing zeros. */
    QString displayText(Part part, const QString& field) const;

Q_SIGNALS:
    /** Emitted after the record took an edit of the keeper. */
    void valueTaken(AnimalValues::Part part, const QString& field);

private:
    enum class Kind { Line, Plain, Combo, Check };
    struct Binding
    {
        QPointer<QWidget> widget;
        Kind kind;
        Part part;
        QString field;
        Mode mode;
        bool dirty = false;
    };

    void add(QWidget* widget, Kind kind, Part part, const QString& field, Mode mode);
    void markDirty(QWidget* widget);
    bool commit(QWidget* widget);
    bool commit(Binding& binding);
    void show(const Binding& binding);
    QVariant typed(const Binding& binding) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    AnimalRecord& m_record;
    Prompter& m_prompter;
    const Workspace& m_ws;
    QList<Binding> m_bindings;
    bool m_loading = false;
};
