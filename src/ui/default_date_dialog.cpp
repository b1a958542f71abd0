/*
 * Dialog offering one date through a drop-down date edit and a full calendar that keep each other
 * in step; OK or activating a calendar day accepts. date() reads the edit, so the caller gets
 * whichever date either control last set.
 */
#include "default_date_dialog.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

DefaultDateDialog::DefaultDateDialog(QWidget* parent)
    : QDialog(parent), m_picker(new QDateEdit(this)), m_calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("defaultDateDialog"));
    setWindowTitle(QStringLiteral("Set Default Activity Date"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select default date for record  entry."), this));
    m_picker->setObjectName(QStringLiteral("defaultDatePicker"));
    m_picker->setCalendarPopup(true);
    layout->addWidget(m_picker);
    m_calendar->setObjectName(QStringLiteral("defaultDateCalendar"));
    layout->addWidget(m_calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);

    // The picker and the calendar follow each other.
    connect(m_picker, &QDateEdit::dateChanged, m_calendar, &QCalendarWidget::setSelectedDate);
    // Setting the picker emits dateChanged, which sets the calendar back to the same date; neither
    // control signals again for an unchanged date, so the pair settles after one round.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this] { m_picker->setDate(m_calendar->selectedDate()); });
    // A double-click or Enter on a day accepts at once; the picker already holds that day through
    // selectionChanged.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void DefaultDateDialog::setDate(const QDate& date)
{
    // Both are set, so each shows the date at once whether or not the other's change signal fires.
    m_picker->setDate(date);
    m_calendar->setSelectedDate(date);
}

QDate DefaultDateDialog::date() const
{
    return m_picker->date();
}
