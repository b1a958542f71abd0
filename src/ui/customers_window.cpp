/*
 * A dialog for editing customer contacts, held in a ContactBook and shown in a ContactForm. It
 * also shows sale controls when AnimalSale is in sale mode and editing can begin. Completing a
 * sale saves the contact and commits the main window's edits. It then records the sale with the
 * price, date and customer name, emits saleCompleted with the animal's id, and closes. Save, New,
 * Delete and closing all redisplay the form's row after changing the book, and closing goes
 * through done, which saves first.
 */
#include "customers_window.h"

#include "animal_record.h"
#include "animal_sale.h"
#include "contact_form.h"
#include "date_text.h"
#include "main_window.h"
#include "workspace.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

CustomersWindow::CustomersWindow(Workspace& ws, Prompter& prompter, MainWindow& main, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_main(main), m_book(ws.db(), prompter, ContactBook::Kind::Customers),
      m_sale(std::make_unique<AnimalSale>(ws, main.animalRecord(), prompter)), m_form(new ContactForm(m_book, this))
{
    setObjectName(QStringLiteral("customersWindow"));
    setWindowTitle(QStringLiteral("Customers"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    // Adds a File menu entry with an object name and connects it to a slot of this window.
    const auto add = [&](const char* caption, const char* name, void (CustomersWindow::*slot)()) {
        QAction* action = file->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    add("New", "actionNew", &CustomersWindow::onNew);
    add("Delete", "actionDelete", &CustomersWindow::onDelete);
    QAction* close = file->addAction(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("actionClose"));
    connect(close, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(m_form);

    auto* buttons = new QHBoxLayout;
    // Creates the Save and New buttons from a list of caption, name and slot tuples.
    for (const auto& [caption, name, slot] :
         {std::tuple{"Save", "saveButton", &CustomersWindow::onSave}, {"New", "newButton", &CustomersWindow::onNew}}) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The sale controls, shown in sale mode only.
    m_saleBox = new QWidget(this);
    m_saleBox->setObjectName(QStringLiteral("saleControls"));
    auto* sale = new QGridLayout(m_saleBox);
    m_animal = new QLabel(m_saleBox);
    m_animal->setObjectName(QStringLiteral("saleAnimalLabel"));
    sale->addWidget(m_animal, 0, 0, 1, 4);
    m_price = new QLineEdit(m_saleBox);
    m_price->setObjectName(QStringLiteral("sellingPriceEdit"));
    sale->addWidget(new QLabel(QStringLiteral("Selling Price:"), m_saleBox), 1, 0);
    sale->addWidget(m_price, 1, 1);
    m_date = new QLineEdit(m_saleBox);
    m_date->setObjectName(QStringLiteral("saleDateEdit"));
    m_picker = new QDateEdit(m_saleBox);
    m_picker->setObjectName(QStringLiteral("saleDatePicker"));
    m_picker->setCalendarPopup(true);
    sale->addWidget(new QLabel(QStringLiteral("Date:"), m_saleBox), 2, 0);
    sale->addWidget(m_date, 2, 1);
    sale->addWidget(m_picker, 2, 2);
    // Each date the user picks is written into the text box in the form that pickedDate returns.
    connect(m_picker, &QDateEdit::userDateChanged, this,
            [this](const QDate& date) { m_date->setText(m_sale->pickedDate(date)); });
    auto* complete = new QPushButton(QStringLiteral("Complete Sale"), m_saleBox);
    complete->setObjectName(QStringLiteral("completeSaleButton"));
    complete->setAutoDefault(false);
    connect(complete, &QPushButton::clicked, this, &CustomersWindow::onCompleteSale);
    sale->addWidget(complete, 3, 0, 1, 2);
    layout->addWidget(m_saleBox);

    // The book is loaded and its row shown before followSaleMode decides whether the sale controls
    // appear.
    m_book.refresh();
    m_form->showRow();
    followSaleMode();
    resize(560, 640);
}

CustomersWindow::~CustomersWindow() = default;

void CustomersWindow::followSaleMode()
{
    // beginEditing is called only when the sale is in sale mode; if either check fails, the sale
    // controls stay hidden.
    const bool selling = m_sale->inSaleMode() && m_sale->beginEditing();
    m_saleBox->setVisible(selling);
    if (!selling)
        return;
    // The animal's values are read only after the current animal has been shown.
    m_main.showCurrentAnimal();
    const AnimalValues& values = m_main.animalRecord().values();
    using Part = AnimalValues::Part;
    m_animal->setText(AnimalSale::animalCaption(values));
    m_price->setText(values.text(Part::Master2, QStringLiteral("SoldPrice")));
    // The stored sale date, today only when none is stored; the picker beside it shows the same date in the same
    // format. Setting the picker's date emits its change signals, which must not write over the stored date.
    const QDate out = QDate::fromString(values.text(Part::Master2, QStringLiteral("DateOut")), Qt::ISODate);
    const QDate shown = out.isValid() ? out : m_ws.clock().today();
    {
        const QSignalBlocker block(m_picker);
        m_picker->setDisplayFormat(DateText::displayFormat(m_ws.usDateFormat));
        m_picker->setDate(shown);
    }
    m_date->setText(m_sale->pickedDate(shown));
}

// The row is shown again whether or not the save succeeded, and the save's result is returned.
bool CustomersWindow::storePending()
{
    const bool ok = m_book.save();
    m_form->showRow();
    return ok;
}

void CustomersWindow::onNew()
{
    m_book.startNew();
    m_form->showRow();
    m_form->focusName();
}

void CustomersWindow::onSave()
{
    storePending();
}

void CustomersWindow::onDelete()
{
    m_book.removeCurrent();
    m_form->showRow();
}

// The wait cursor covers the contact save and the sale, and it is restored before either way of
// leaving. The main window's edits are committed and the sale is recorded only after the contact
// has been saved.
void CustomersWindow::onCompleteSale()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = storePending();
    if (done) {
        m_main.commitEdits();
        done = m_sale->complete(m_price->text(), m_date->text(), m_book.value(QStringLiteral("Name")));
        m_main.showCurrentAnimal();
    }
    QApplication::restoreOverrideCursor();
    if (!done)
        return;
    // close() goes through done, which saves the contact again before the window closes.
    Q_EMIT saleCompleted(m_main.animalRecord().currentId());
    close();
}

void CustomersWindow::done(int result)
{
    // Closing by any means (Close, Esc, the title bar) stores a pending edit; a refused one keeps the window open, so
    // that nothing typed is lost.
    if (!storePending())
        return;
    QDialog::done(result);
}
