#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;

/** The processing-date window of "Future Date Pick List": the day the future pick list counts up to. */
class ProcessingDateWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ProcessingDateWindow(QWidget* parent = nullptr);

    /** Shows the window with the picker on the date (today) and the date format of the setup. */
    void showFor(const QDate& date, bool usDateFormat);

Q_SIGNALS:
    /** Emitted when OK is pressed, after the window closed. */
    void dateChosen(const QDate& date);

private:
    QDateEdit* m_picker;
};
