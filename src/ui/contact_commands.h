#pragma once

#include "animal_values.h"

#include <QObject>
#include <QPointer>
#include <memory>

class CageTypesWindow;
class CustomersWindow;
class MainWindow;
class Prompter;
class QLineEdit;
class QMenu;
class VendorsWindow;
class Workspace;

/**
 * The main window's vendors, customers, cage types and sale: the Edit menu's "Vendors", "Customers" and "Cage
 * Types", the File menu's "Sold Animal", the right-click menus of the source fields, `location` and the cage type
 * field, and the windows they open (each at most once).
 */
class ContactCommands : public QObject
{
    Q_OBJECT
public:
    ContactCommands(Workspace& ws, Prompter& prompter, MainWindow& main);

    /** Adds the menu entries to the main window and the right-click menus to its fields. */
    void install();

    /** The menu the field shows on a right click (tests inspect and trigger it); nullptr for other controls. */
    std::unique_ptr<QMenu> fieldMenu(QLineEdit* field);

    void openVendors();
    /** "Add New Vendor": opens the vendors window (unless it is open) and starts a new vendor. */
    void addNewVendor();
    void openCustomers();
    void soldAnimal();
    void openCageTypes();

    VendorsWindow* vendorsWindow() const;
    CustomersWindow* customersWindow() const;

private:
    void fillField(QLineEdit* field, AnimalValues::Part part, const QString& fieldName, const QString& text);

    Workspace& m_ws;
    Prompter& m_prompter;
    MainWindow& m_main;
    QPointer<VendorsWindow> m_vendors;
    QPointer<CustomersWindow> m_customers;
    QPointer<CageTypesWindow> m_cageTypes;
};
