/*
 * Shows a dialog with a date picker for the processing date. showFor sets the display format and
 * the date, then shows the window without blocking, bringing it forward if it is already open. OK
 * reads the date, closes the window, then emits dateChosen. Cancel only closes the window.
 */
#include "processing_date_window.h"

#include "date_text.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ProcessingDateWindow::ProcessingDateWindow(QWidget* parent) : QDialog(parent), m_picker(new QDateEdit(this))
{
    setObjectName(QStringLiteral("processingDateWindow"));
    setWindowTitle(QStringLiteral("Processing Date"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select The Processing Date:"), this));
    m_picker->setObjectName(QStringLiteral("processingDatePicker"));
    m_picker->setCalendarPopup(true);
    layout->addWidget(m_picker);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("processingDateOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("processingDateCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The date is read before accept so the value is taken while the dialog is still open. The
        // signal goes out after it has closed.
        const QDate date = m_picker->date();
        accept();
        Q_EMIT dateChosen(date);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ProcessingDateWindow::showFor(const QDate& date, bool usDateFormat)
{
    m_picker->setDisplayFormat(DateText::displayFormat(usDateFormat));
    m_picker->setDate(date);
    // show rather than exec, so showFor returns at once and the result arrives only through
    // dateChosen.
    show();
    raise();
    activateWindow();
}
