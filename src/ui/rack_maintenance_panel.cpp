/*
 * A framed panel that shows, for each rack maintenance task, its day text, an editable schedule
 * and a Mark Complete button, all backed by RackMaintenance. The constructor adds one grid row per
 * task from RackMaintenance::tasks() and wires that row's controls through lambdas that capture
 * the task. refresh reads the current rack's task lines and copies them into the rows, disabling
 * the controls when there is no rack. The schedule heading, spin boxes and buttons are collected
 * in m_details, which setWide shows or hides; a left click on the frame or on any label toggles
 * between the two forms.
 */
#include "rack_maintenance_panel.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

RackMaintenancePanel::RackMaintenancePanel(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QFrame(parent), m_maintenance(ws, prompter)
{
    setObjectName(QStringLiteral("rackMaintPanel"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    auto* title = new QLabel(QStringLiteral("Rack Maint."), this);
    title->setObjectName(QStringLiteral("rackMaintTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    auto* scheduleTitle = new QLabel(QStringLiteral("Current Schedule:"), this);
    grid->addWidget(scheduleTitle, 0, 2);
    // The heading goes in m_details so that it hides together with the schedule boxes in the
    // narrow form.
    m_details << scheduleTitle;

    int row = 1;
    for (RackTask task : RackMaintenance::tasks()) {
        Line line;
        line.task = task;
        // The task's date field name gives the day label and the button distinct object names, and
        // the schedule field names the spin box, so each widget can be found per task.
        const QString key = RackMaintenance::dateField(task);
        line.caption = new QLabel(RackMaintenance::caption(task), this);
        line.days = new QLabel(this);
        line.days->setObjectName(key + QStringLiteral("Days"));
        line.days->setMinimumWidth(70);
        line.schedule = new QSpinBox(this);
        line.schedule->setObjectName(RackMaintenance::scheduleField(task) + QStringLiteral("Box"));
        line.schedule->setRange(0, 9999);
        line.schedule->setSuffix(QStringLiteral(" days"));
        line.complete = new QPushButton(QStringLiteral("Mark Complete"), this);
        line.complete->setObjectName(key + QStringLiteral("Complete"));
        grid->addWidget(line.caption, row, 0);
        grid->addWidget(line.days, row, 1);
        grid->addWidget(line.schedule, row, 2);
        grid->addWidget(line.complete, row, 3);
        m_details << line.schedule << line.complete;
        // valueChanged fires on every step, so each change is stored at once. refresh blocks this
        // signal while it loads values, so loading a rack never writes its schedules back.
        connect(line.schedule, &QSpinBox::valueChanged, this, [this, task](int days) {
            if (!m_rackId.isEmpty())
                m_maintenance.setSchedule(m_rackId, task, days);
        });
        connect(line.complete, &QPushButton::clicked, this, [this, task] {
            // The panel refreshes only after a successful completion, so the day text shows the
            // new date.
            if (!m_rackId.isEmpty() && m_maintenance.markComplete(m_rackId, task))
                refresh();
        });
        m_lines << line;
        ++row;
    }
    auto* toggle = new QLabel(QStringLiteral("Click to show/hide Details"), this);
    toggle->setObjectName(QStringLiteral("rackMaintToggle"));
    toggle->setStyleSheet(QStringLiteral("color: #1f4e9c; text-decoration: underline;"));
    grid->addWidget(toggle, row, 0, 1, 4);

    // A click on any label of the panel switches its form, as a click on the panel itself does.
    for (QLabel* label : findChildren<QLabel*>())
        label->installEventFilter(this);
    // Starting with no rack leaves every schedule box and button disabled and every day label
    // empty.
    showRack(QString());
}

// A linear search over the rows; a task without a row gets the first row, so at least one task
// must exist.
const RackMaintenancePanel::Line& RackMaintenancePanel::line(RackTask task) const
{
    for (const Line& l : m_lines)
        if (l.task == task)
            return l;
    return m_lines.first();
}

QLabel* RackMaintenancePanel::dayLabel(RackTask task) const
{
    return line(task).days;
}

QSpinBox* RackMaintenancePanel::scheduleBox(RackTask task) const
{
    return line(task).schedule;
}

QPushButton* RackMaintenancePanel::completeButton(RackTask task) const
{
    return line(task).complete;
}

void RackMaintenancePanel::showRack(const QString& rackId)
{
    m_rackId = rackId;
    refresh();
}

void RackMaintenancePanel::refresh()
{
    // There are no lines when no rack is set, or when panel() returns none for it. In the second
    // case the rack ID is cleared, so the schedule and complete handlers stop writing.
    std::optional<QList<RackTaskLine>> lines;
    if (!m_rackId.isEmpty())
        lines = m_maintenance.panel(m_rackId);
    if (!lines)
        m_rackId.clear();
    for (Line& l : m_lines) {
        // Without the blocker, setValue below would call setSchedule and store the loaded value.
        const QSignalBlocker block(l.schedule);
        QString days;
        int schedule = 0;
        // A task missing from the returned lines shows empty text and a schedule of 0.
        if (lines)
            for (const RackTaskLine& t : *lines)
                if (t.task == l.task) {
                    days = t.dayText;
                    schedule = t.schedule;
                }
        l.days->setText(days);
        l.schedule->setValue(schedule);
        l.schedule->setEnabled(lines.has_value());
        l.complete->setEnabled(lines.has_value());
    }
}

void RackMaintenancePanel::setWide(bool wide)
{
    // Only the widgets in m_details change: task captions, day labels and the toggle label stay
    // visible in the narrow form.
    m_wide = wide;
    for (QWidget* w : m_details)
        w->setVisible(wide);
}

void RackMaintenancePanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setWide(!m_wide);
    // The base handler still runs, so the press propagates as usual after the toggle.
    QFrame::mousePressEvent(event);
}

bool RackMaintenancePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        setWide(!m_wide);
        // Returning true consumes the press, so the label gets no click of its own.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
