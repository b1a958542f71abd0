#pragma once

#include "contact_book.h"

#include <QDialog>

class AnimalSale;
class ContactForm;
class MainWindow;
class Prompter;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;
class Workspace;

/**
 * "Customers": the customer rows one at a time (Save, New; File menu New, Delete, Close; a pending edit is stored on
 * closing). In sale mode it also shows the sale controls of the current animal and "Complete Sale", which stores
 * the sale through the animal record and prints the receipt.
 */
class CustomersWindow : public QDialog
{
    Q_OBJECT
public:
    CustomersWindow(Workspace& ws, Prompter& prompter, MainWindow& main, QWidget* parent = nullptr);
    ~CustomersWindow() override;

    ContactBook& book() { return m_book; }
    /** Shows or hides the sale controls as the sale mode flag says; in sale mode the animal record is edited. */
    void followSaleMode();

Q_SIGNALS:
    /** Emitted when the sale is stored: the caller prints the receipt of the animal. */
    void saleCompleted(const QString& id);

protected:
    void done(int result) override;

private:
    void onNew();
    void onSave();
    void onDelete();
    void onCompleteSale();
    bool storePending();

    Workspace& m_ws;
    MainWindow& m_main;
    ContactBook m_book;
    std::unique_ptr<AnimalSale> m_sale;
    ContactForm* m_form;
    QWidget* m_saleBox = nullptr;
    QLineEdit* m_price = nullptr;
    QLabel* m_animal = nullptr;
    QLineEdit* m_date = nullptr;
    QDateEdit* m_picker = nullptr;
};
