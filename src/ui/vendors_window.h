#pragma once

#include "contact_book.h"

#include <QDialog>

class ContactForm;
class Prompter;
class QAction;
class QPushButton;
class Workspace;

/**
 * "Vendors": the vendor rows one at a time with New, Edit, Save, Cancel and (in the File menu) Delete, and
 * "View Vendor List". The fields take typing only after New or Edit.
 */
class VendorsWindow : public QDialog
{
    Q_OBJECT
public:
    VendorsWindow(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);

    ContactBook& book() { return m_book; }
    /** New: starts a new vendor with the cursor in "Name". */
    void startNew();

Q_SIGNALS:
    /** Emitted when "View Vendor List" is chosen: the caller runs the report. */
    void vendorListRequested();
    /** Emitted after a vendor was stored or deleted (menus of vendor names read the table again). */
    void vendorsChanged();

private:
    void onEdit();
    void onSave();
    void onCancel();
    void onDelete();
    void followState();

    ContactBook m_book;
    ContactForm* m_form;
    QList<QWidget*> m_whileBrowsing;
    QList<QWidget*> m_whileEditing;
    QList<QAction*> m_browsingActions;
    QList<QAction*> m_editingActions;
};
