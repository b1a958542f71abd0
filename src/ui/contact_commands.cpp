/*
 * Adds the contact and cage-type commands to the main window. install finds the Edit and File
 * menus by caption, adds entries to them, and gives each line edit listed in kFieldMenus a custom
 * right-click menu. fieldMenu builds that menu fresh on every right click from the animal vendors
 * in the database or the saved cage types. Choosing an entry writes it into the animal record
 * through fillField. The vendors, customers and cage types windows are held in QPointer members:
 * each window is created once and then reused, and when one is destroyed its pointer becomes null
 * and the next request creates a new one.
 */
#include "contact_commands.h"

#include "animal_record.h"
#include "animal_sale.h"
#include "cage_types.h"
#include "cage_types_window.h"
#include "contact_book.h"
#include "customers_window.h"
#include "main_window.h"
#include "prompter.h"
#include "report_commands.h"
#include "report_menu.h"
#include "vendors_window.h"
#include "workspace.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

using Part = AnimalValues::Part;

// Picks which list a field's menu shows and which command its first entry runs.
enum class MenuKind { Vendors, CageTypes };

struct FieldMenu
{
    const char* objectName;
    Part part;
    const char* field;
    MenuKind kind;
};

// The fields with a right-click menu, by the object names the General and Genealogy tabs give them.
const FieldMenu kFieldMenus[] = {
    {"sourceEdit", Part::Master, "Source", MenuKind::Vendors},
    {"sireSourceEdit", Part::Master2, "Siresource", MenuKind::Vendors},
    {"damSourceEdit", Part::Master2, "Damsource", MenuKind::Vendors},
    {"siresSireSourceEdit", Part::Master2, "GrandSireSource", MenuKind::Vendors},
    {"siresDamSourceEdit", Part::Master2, "GrandDamSource", MenuKind::Vendors},
    {"damsSireSourceEdit", Part::Master2, "DGrandSireSource", MenuKind::Vendors},
    {"damsDamSourceEdit", Part::Master2, "DGrandDamSource", MenuKind::Vendors},
    {"locationEdit", Part::Master, "location", MenuKind::Vendors},
    {"cagetypeEdit", Part::Master, "cagetype", MenuKind::CageTypes},
};

// Searches by object name and returns nullptr for a control not in kFieldMenus, which makes
// fieldMenu return no menu.
const FieldMenu* fieldMenuOf(const QObject* field)
{
    for (const FieldMenu& m : kFieldMenus) {
        if (field->objectName() == QLatin1String(m.objectName))
            return &m;
    }
    return nullptr;
}

// Compares captions with every '&' removed, so a menu captioned "&Edit" matches "Edit". Only
// actions that own a submenu count, and nullptr comes back when none matches.
QMenu* menuTitled(QMenuBar* bar, const QString& title)
{
    for (QAction* a : bar->actions()) {
        if (a->menu() && QString(a->text()).remove(QLatin1Char('&')) == title)
            return a->menu();
    }
    return nullptr;
}

} // namespace

ContactCommands::ContactCommands(Workspace& ws, Prompter& prompter, MainWindow& main)
    : QObject(&main), m_ws(ws), m_prompter(prompter), m_main(main)
{
    setObjectName(QStringLiteral("contactCommands"));
}

void ContactCommands::install()
{
    // A menu that was not found is tolerated: its entries are simply not added.
    const auto add = [this](QMenu* menu, const char* caption, const char* name, void (ContactCommands::*slot)()) {
        if (!menu)
            return;
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    QMenu* edit = menuTitled(m_main.menuBar(), QStringLiteral("Edit"));
    // The separator goes in only when the Edit menu exists, and it comes before the three new
    // entries.
    if (edit)
        edit->addSeparator();
    add(edit, "Vendors", "actionVendors", &ContactCommands::openVendors);
    add(edit, "Customers", "actionCustomers", &ContactCommands::openCustomers);
    add(edit, "Cage Types", "actionCageTypes", &ContactCommands::openCageTypes);
    if (QMenu* file = menuTitled(m_main.menuBar(), QStringLiteral("File"))) {
        QAction* sold = new QAction(QStringLiteral("Sold Animal"), file);
        sold->setObjectName(QStringLiteral("actionSoldAnimal"));
        connect(sold, &QAction::triggered, this, &ContactCommands::soldAnimal);
        // Before the separator of "Change Default Activity Date".
        const QList<QAction*> actions = file->actions();
        // Takes the first separator of the File menu. With none, insertAction gets nullptr and
        // appends "Sold Animal" at the end.
        const auto separator =
            std::find_if(actions.begin(), actions.end(), [](const QAction* a) { return a->isSeparator(); });
        file->insertAction(separator == actions.end() ? nullptr : *separator, sold);
    }

    for (const FieldMenu& m : kFieldMenus) {
        // Fields are looked up by object name anywhere under the main window, so only fields that
        // already exist get a menu. A missing one is skipped.
        auto* field = m_main.findChild<QLineEdit*>(QString::fromLatin1(m.objectName));
        if (!field)
            continue;
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QLineEdit::customContextMenuRequested, this, [this, field](const QPoint& pos) {
            // Building the menu on each click makes it list the entries stored at that moment. The
            // unique_ptr deletes the menu when exec returns.
            if (std::unique_ptr<QMenu> menu = fieldMenu(field))
                menu->exec(field->mapToGlobal(pos));
        });
    }
}

std::unique_ptr<QMenu> ContactCommands::fieldMenu(QLineEdit* field)
{
    const FieldMenu* m = fieldMenuOf(field);
    if (!m)
        return nullptr;
    auto menu = std::make_unique<QMenu>(field);
    const bool vendors = m->kind == MenuKind::Vendors;
    menu->setObjectName(vendors ? QStringLiteral("vendorMenu") : QStringLiteral("cageTypeMenu"));
    QAction* addNew =
        menu->addAction(vendors ? QStringLiteral("Add New Vendor") : QStringLiteral("Add New Cage/Tub Type"));
    connect(addNew, &QAction::triggered, this,
            vendors ? &ContactCommands::addNewVendor : &ContactCommands::openCageTypes);
    menu->addSeparator();
    QString error;
    // Only the vendor query reports an error; the cage-type branch leaves error empty. After a
    // failed query the menu still opens with its "Add New" entry.
    const QStringList entries = vendors ? ContactBook::vendorNames(m_ws.db(), ContactBook::VendorFlag::Animal, &error)
                                        : CageTypes(m_ws.files()).saved();
    if (!error.isEmpty())
        m_prompter.error(error);
    const Part part = m->part;
    const QString fieldName = QString::fromLatin1(m->field);
    for (const QString& entry : entries) {
        QAction* action = menu->addAction(entry);
        // Each action captures its own entry text by value, so every item writes its own name into
        // the field.
        connect(action, &QAction::triggered, this,
                [this, field, part, fieldName, entry] { fillField(field, part, fieldName, entry); });
    }
    return menu;
}

void ContactCommands::fillField(QLineEdit* field, Part part, const QString& fieldName, const QString& text)
{
    // Pending edits are committed before the record is changed. The animal is shown again
    // afterwards, so the field displays the value as stored.
    m_main.commitEdits();
    AnimalRecord& record = m_main.animalRecord();
    QString error;
    // setValue runs only when edit() succeeds. A failed edit() shows nothing here, while a failed
    // setValue shows its error.
    if (record.edit() && !record.setValue(part, fieldName, text, &error))
        m_prompter.error(error);
    m_main.showCurrentAnimal();
    field->setFocus();
}

void ContactCommands::openVendors()
{
    // An open vendors window is brought to the front instead of opening a second one.
    if (m_vendors) {
        m_vendors->raise();
        m_vendors->activateWindow();
        return;
    }
    m_vendors = new VendorsWindow(m_ws, m_prompter, &m_main);
    connect(m_vendors, &VendorsWindow::vendorListRequested, this,
            [this] { m_main.reportMenu()->run(ReportCommands::vendorList()); });
    m_vendors->show();
}

void ContactCommands::addNewVendor()
{
    openVendors();
    // openVendors always leaves m_vendors set, whether the window was reused or new, so startNew
    // has a window to act on.
    m_vendors->startNew();
}

void ContactCommands::openCustomers()
{
    if (m_customers) {
        // An already open customers window is told to follow the sale mode before it is raised.
        m_customers->followSaleMode();
        m_customers->raise();
        m_customers->activateWindow();
        return;
    }
    m_customers = new CustomersWindow(m_ws, m_prompter, m_main, &m_main);
    connect(m_customers, &CustomersWindow::saleCompleted, this,
            [this](const QString& id) { m_main.reportMenu()->run(ReportCommands::receipt(id)); });
    m_customers->show();
}

void ContactCommands::soldAnimal()
{
    // AnimalSale is a temporary, and start() runs on it within this statement.
    AnimalSale(m_ws, m_main.animalRecord(), m_prompter).start();
    // An open customers window only takes the flag: "Customers" shows the sale controls from now on.
    if (!m_customers)
        openCustomers();
}

void ContactCommands::openCageTypes()
{
    if (m_cageTypes) {
        m_cageTypes->raise();
        return;
    }
    m_cageTypes = new CageTypesWindow(m_ws.files(), m_prompter, &m_main);
    m_cageTypes->show();
}

VendorsWindow* ContactCommands::vendorsWindow() const
{
    return m_vendors;
}

CustomersWindow* ContactCommands::customersWindow() const
{
    return m_customers;
}
