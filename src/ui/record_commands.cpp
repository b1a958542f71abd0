/*
 * Builds the record commands as window actions, each of which runs one call on the shared
 * AnimalRecord through run(). It also makes the push buttons and navigator buttons that trigger
 * those actions. run() emits aboutToRun before the call, unless the command throws edits away, and
 * recordChanged after it, so listeners can pass edits on first and refresh afterwards. Enabled
 * states come from followState(), which reads the record's editing flag, current id, position and
 * id count. The push buttons mirror their actions' enabled state, while followState() sets the
 * navigator buttons directly, and only once createBar() has made them.
 */
#include "record_commands.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <functional>

RecordCommands::RecordCommands(AnimalRecord& record, QWidget* window)
    : QObject(window), m_record(record), m_window(window),
      m_new(action(QStringLiteral("Master Record"), QStringLiteral("actionNewMasterRecord"), Qt::Key_Insert)),
      m_save(action(QStringLiteral("Save"), QStringLiteral("actionSave"), Qt::CTRL | Qt::Key_S)),
      m_edit(action(QStringLiteral("Edit Current Record (master record)"), QStringLiteral("actionEditRecord"),
                    Qt::CTRL | Qt::Key_E)),
      m_cancel(action(QStringLiteral("Cancel Edits to Current Record"), QStringLiteral("actionCancelEdits"),
                      Qt::Key_Escape)),
      m_delete(action(QStringLiteral("Delete Current Record (master and all detail records)"),
                      QStringLiteral("actionDeleteRecord"), Qt::CTRL | Qt::Key_Delete)),
      m_first(action(QStringLiteral("First"), QStringLiteral("actionFirstRecord"), Qt::Key_F9)),
      m_last(action(QStringLiteral("Last"), QStringLiteral("actionLastRecord"), Qt::Key_F12)),
      m_previous(action(QStringLiteral("Previous"), QStringLiteral("actionPreviousRecord"), Qt::Key_F10)),
      m_next(action(QStringLiteral("Next"), QStringLiteral("actionNextRecord"), Qt::Key_F11)),
      m_refresh(action(QStringLiteral("Refresh"), QStringLiteral("actionRefreshRecords"), QKeySequence()))
{
    connect(m_new, &QAction::triggered, this, [this] {
        // Starts as Failed and only newAnimal() overwrites it; the inner lambda captures it by
        // reference, which holds because run() calls it before returning, so newStarted reports
        // what this trigger did.
        AnimalRecord::NewOutcome outcome = AnimalRecord::NewOutcome::Failed;
        run([&] { outcome = m_record.newAnimal(); });
        Q_EMIT newStarted(outcome);
    });
    connect(m_save, &QAction::triggered, this, [this] { run([this] { m_record.save(); }); });
    connect(m_edit, &QAction::triggered, this, [this] { run([this] { m_record.edit(); }); });
    // Cancel and Delete throw the pending edits away, so there is nothing to pass on first.
    connect(m_cancel, &QAction::triggered, this, [this] { run([this] { m_record.cancel(); }, false); });
    connect(m_delete, &QAction::triggered, this, [this] { run([this] { m_record.deleteCurrent(); }, false); });
    connect(m_first, &QAction::triggered, this, [this] { run([this] { m_record.first(); }); });
    connect(m_last, &QAction::triggered, this, [this] { run([this] { m_record.last(); }); });
    connect(m_previous, &QAction::triggered, this, [this] { run([this] { m_record.previous(); }); });
    connect(m_next, &QAction::triggered, this, [this] { run([this] { m_record.next(); }); });
    connect(m_refresh, &QAction::triggered, this, [this] { run([this] { m_record.refresh(); }); });
}

QAction* RecordCommands::action(const QString& caption, const QString& name, const QKeySequence& shortcut)
{
    // Parented to the window and added to it, so the short cut works even for an action placed in
    // no menu or tool bar.
    auto* a = new QAction(caption, m_window);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    // The short cuts work wherever the focus is in the window, as menu short cuts do.
    a->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(a);
    return a;
}

void RecordCommands::run(const std::function<void()>& command, bool commitFirst)
{
    // Listeners of aboutToRun can push pending control edits into the record before the command
    // reads or saves it; recordChanged follows every command, whatever it did.
    if (commitFirst)
        Q_EMIT aboutToRun();
    command();
    Q_EMIT recordChanged();
}

QPushButton* RecordCommands::button(const QString& caption, const QString& name, QAction* action)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    // The buttons take no focus, so that pressing one does not end the edit of the field the keeper is in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(action->text());
    // The button only triggers the action and mirrors its enabled state; that state is copied once
    // below because enabledChanged fires only on later changes.
    connect(b, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, b, &QPushButton::setEnabled);
    b->setEnabled(action->isEnabled());
    return b;
}

QToolButton* RecordCommands::navigatorButton(int icon, const QString& name, const QString& tip, QAction* action)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    // The int is cast straight to a QStyle standard pixmap, so callers pass QStyle::SP_ values.
    b->setIcon(b->style()->standardIcon(QStyle::StandardPixmap(icon)));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    // Unlike button(), the enabled state is not tied to the action: followState() sets these
    // buttons itself from the record position. navigatorUsed is emitted only for clicks here, not
    // for the action's short cut.
    connect(b, &QToolButton::clicked, this, [this, action] {
        action->trigger();
        Q_EMIT navigatorUsed();
    });
    return b;
}

QWidget* RecordCommands::createBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("recordBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button(QStringLiteral("New"), QStringLiteral("newButton"), m_new));
    row->addWidget(button(QStringLiteral("Edit"), QStringLiteral("editButton"), m_edit));
    row->addWidget(button(QStringLiteral("Save"), QStringLiteral("saveButton"), m_save));
    QPushButton* cancel = button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), m_cancel);
    // Overrides the tool tip that button() copied from the action's caption.
    cancel->setToolTip(QStringLiteral("Cancel Changes to Current Record"));
    row->addWidget(cancel);
    row->addSpacing(16);
    m_navFirst = navigatorButton(QStyle::SP_MediaSkipBackward, QStringLiteral("navFirst"), tr("First animal"), m_first);
    m_navPrior =
        navigatorButton(QStyle::SP_MediaSeekBackward, QStringLiteral("navPrior"), tr("Prior animal"), m_previous);
    m_navNext = navigatorButton(QStyle::SP_MediaSeekForward, QStringLiteral("navNext"), tr("Next animal"), m_next);
    m_navLast = navigatorButton(QStyle::SP_MediaSkipForward, QStringLiteral("navLast"), tr("Last animal"), m_last);
    // Kept in members for followState(); the refresh button below is not, so followState() never
    // disables it.
    for (QToolButton* b : {m_navFirst, m_navPrior, m_navNext, m_navLast})
        row->addWidget(b);
    row->addWidget(navigatorButton(QStyle::SP_BrowserReload, QStringLiteral("navRefresh"), tr("Refresh"), m_refresh));
    row->addStretch();
    // Needed now because followState() skips the navigator buttons while they are null, so they
    // would otherwise start enabled.
    followState();
    return bar;
}

void RecordCommands::followState()
{
    const bool editing = m_record.isEditing();
    const bool current = !m_record.currentId().isEmpty();
    m_save->setEnabled(editing);
    m_cancel->setEnabled(editing);
    // Edit needs a current animal and is off while already editing; Delete stays on whenever there
    // is a current animal, editing or not.
    m_edit->setEnabled(!editing && current);
    m_delete->setEnabled(current);
    const int index = m_record.currentIndex();
    const int count = int(m_record.ids().size());
    // Example with five animals: at index 0 First and Prior are off and Next and Last on; at index
    // 4 Next (4 + 1 < 5 fails) and Last are off. With none, count 0 turns First, Next and Last
    // off, and Prior depends on index alone.
    if (m_navFirst) {
        m_navFirst->setEnabled(count > 0 && index != 0);
        m_navPrior->setEnabled(index > 0);
        m_navNext->setEnabled(count > 0 && index + 1 < count);
        m_navLast->setEnabled(count > 0 && index != count - 1);
    }
}
