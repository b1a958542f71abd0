#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

/** A date typed as text in the keeper's format, with a button beside it that picks the date from a calendar. */
class DateField : public QWidget
{
    Q_OBJECT
public:
    /** name gives the object names: name + "Edit", name + "Picker" and name + "Calendar" for the pop-up. */
    DateField(const QString& name, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QToolButton* pickerButton() const { return m_button; }
    /** The date the calendar opens on (the picker shows today at start). */
    void setPickerDate(const QDate& date) { m_pickerDate = date; }

Q_SIGNALS:
    /** Emitted when the keeper chose a date in the calendar. */
    void datePicked(const QDate& date);

private:
    void openCalendar();

    QLineEdit* m_edit;
    QToolButton* m_button;
    QDate m_pickerDate;
};
