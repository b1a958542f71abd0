/*
 * Builds a compact date entry from a line edit for typed text and a tool button that opens a
 * calendar pop-up below it. The pop-up is created anew on each click and opens on the remembered
 * picker date. A click or activation stores the chosen date as the next opening date, closes the
 * pop-up and emits datePicked; the line edit itself is never written here.
 */
#include "date_field.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

DateField::DateField(const QString& name, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)), m_pickerDate(QDate::currentDate())
{
    setObjectName(name);
    m_edit->setObjectName(name + QStringLiteral("Edit"));
    m_button->setObjectName(name + QStringLiteral("Picker"));
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(tr("Pick the date from a calendar"));
    m_edit->setMaxLength(10);
    // Wide enough for dd/mm/yyyy and no wider: a date field that stretches looks like a text field.
    m_edit->setMaximumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    layout->addStretch();
    connect(m_button, &QToolButton::clicked, this, &DateField::openCalendar);
}

void DateField::openCalendar()
{
    // A Qt::Popup closes when the keeper clicks outside it, and WA_DeleteOnClose then frees it, so
    // repeated clicks do not pile up hidden pop-ups.
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(objectName() + QStringLiteral("Calendar"));
    auto* calendar = new QCalendarWidget(popup);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setSelectedDate(m_pickerDate);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calendar);
    const auto choose = [this, popup](const QDate& date) {
        m_pickerDate = date;
        popup->close();
        Q_EMIT datePicked(date);
    };
    // Both a single click and a double-click or Enter choose; the popup is the connection context,
    // so the lambda is dropped together with it.
    connect(calendar, &QCalendarWidget::clicked, popup, choose);
    connect(calendar, &QCalendarWidget::activated, popup, choose);
    popup->adjustSize();
    // Screen coordinates are needed because a popup is a top-level window; this puts it just under
    // the button's lower-left corner.
    popup->move(m_button->mapToGlobal(QPoint(0, m_button->height())));
    popup->show();
    calendar->setFocus();
}
