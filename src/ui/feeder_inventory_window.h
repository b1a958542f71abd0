#pragma once

#include "feeder_inventory.h"

#include <QDialog>
#include <QSet>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Workspace;

/**
 * "Feeder Inventory": the stock of each food item, its receive / sell off / waste transactions and direct edits of
 * the stock fields (stored when another item is chosen or the window closes).
 */
class FeederInventoryWindow : public QDialog
{
    Q_OBJECT
public:
    FeederInventoryWindow(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);

    /** The opening checks; false when the window must not open (tracking is off). */
    bool start();
    /** The item selector follows the food item list (after the Food Items editor closed). */
    void reloadItems();
    QString currentItem() const;

Q_SIGNALS:
    /** "New Item" or "Delete Item": the Food Items editor is wanted. */
    void foodItemsRequested();
    /** Emitted when "Add New Vendor" is chosen in the vendor menu. */
    void vendorsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildWidgets();
    void buildMenus();
    void showRow();
    bool storeEdit();
    void markEdited(QLineEdit* edit);
    void beginTransaction(FeederInventory::Move move);
    void endTransaction();
    void onItemChanged();
    void onCommit();
    void onCancel();
    void onVendorMenu(const QPoint& pos);

    FeederInventory m_inventory;
    QString m_shownItem;
    /** The data fields typed into since the row was shown: only these are stored. */
    QSet<QLineEdit*> m_edited;
    bool m_updating = false;
    std::optional<FeederInventory::Move> m_move;

    QListWidget* m_items = nullptr;
    QLineEdit* m_onhand = nullptr;
    QLineEdit* m_value = nullptr;
    QLineEdit* m_reorder = nullptr;
    QLineEdit* m_reorderQty = nullptr;
    QLineEdit* m_vendor = nullptr;
    QLabel* m_code = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_sell = nullptr;
    QPushButton* m_waste = nullptr;
    QPushButton* m_commit = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_qtyLabel = nullptr;
    QLineEdit* m_qty = nullptr;
    QLabel* m_costLabel = nullptr;
    QLineEdit* m_cost = nullptr;
};
