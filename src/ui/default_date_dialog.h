#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QDateEdit;

/** "Set Default Activity Date": the date new activities start with. */
class DefaultDateDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DefaultDateDialog(QWidget* parent = nullptr);

    /** Puts the picker and the calendar on the date (today, each time before the dialog is shown). */
    void setDate(const QDate& date);
    QDate date() const;

private:
    QDateEdit* m_picker;
    QCalendarWidget* m_calendar;
};
