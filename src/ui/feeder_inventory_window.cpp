/*
 * Window over a FeederInventory store: a list of food items on the left and, for the current item,
 * its stock fields, a receive / sell off / waste transaction strip and Close. Typed stock fields
 * are tracked in m_edited and written through storeEdit only when the item changes, a transaction
 * starts, the list reloads or the window closes; a failed store keeps the keeper on the same item
 * or refuses the close. m_updating marks changes made by the code so the list and field slots
 * ignore them. A transaction is begun, then committed or cancelled, and the strip is hidden
 * outside one.
 */
#include "feeder_inventory_window.h"

#include "number_text.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

FeederInventoryWindow::FeederInventoryWindow(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_inventory(ws, prompter)
{
    setObjectName(QStringLiteral("feederInventoryWindow"));
    setWindowTitle(QStringLiteral("Feeder Inventory"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWidgets();
    buildMenus();
    // Hides the transaction strip, so the window opens with only the three move buttons usable.
    endTransaction();
}

void FeederInventoryWindow::buildWidgets()
{
    auto* root = new QHBoxLayout(this);
    m_items = new QListWidget(this);
    m_items->setObjectName(QStringLiteral("itemSelector"));
    m_items->setMaximumWidth(220);
    root->addWidget(m_items);

    auto* right = new QVBoxLayout;
    root->addLayout(right, 1);
    auto* stock = new QGroupBox(QStringLiteral("Stock"), this);
    stock->setObjectName(QStringLiteral("stockGroup"));
    auto* fields = new QFormLayout(stock);
    // Each stock field records itself in m_edited on textEdited, which fires for keeper typing and
    // not for setText, so showRow's refills never count as edits.
    const auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { markEdited(edit); });
        return edit;
    };
    m_onhand = field("qtyOnHandEdit");
    m_value = field("inventoryValueEdit");
    m_reorder = field("reorderAtEdit");
    m_reorderQty = field("reorderQtyEdit");
    m_vendor = field("preferredVendorEdit");
    // The custom context menu replaces the standard edit menu with the vendor list.
    m_vendor->setContextMenuPolicy(Qt::CustomContextMenu);
    m_vendor->setToolTip(QStringLiteral("Right-click to choose a vendor"));
    connect(m_vendor, &QLineEdit::customContextMenuRequested, this, &FeederInventoryWindow::onVendorMenu);
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("foodCodeLabel"));
    fields->addRow(QStringLiteral("Qty On Hand"), m_onhand);
    fields->addRow(QStringLiteral("Inventory Value"), m_value);
    fields->addRow(QStringLiteral("ReOrder At (reminder qty)"), m_reorder);
    fields->addRow(QStringLiteral("Number of Items to ReOrder "), m_reorderQty);
    fields->addRow(QStringLiteral("Preferred Vendor"), m_vendor);
    fields->addRow(QStringLiteral("Code"), m_code);
    right->addWidget(stock);

    const auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // No button becomes the dialog's default, so Return does not press whichever button last
        // had focus; Return in the quantity and cost fields commits through the explicit
        // connections below.
        b->setAutoDefault(false);
        return b;
    };
    auto* moves = new QHBoxLayout;
    m_add = button("Add Qty to Inventory", "addQtyButton");
    m_sell = button("Sell off Inventory", "sellOffButton");
    m_waste = button("Waste Feeders", "wasteButton");
    moves->addWidget(m_add);
    moves->addWidget(m_sell);
    moves->addWidget(m_waste);
    right->addLayout(moves);
    // The kind of move decides whether a cost is asked and what commit does with the figures.
    connect(m_add, &QPushButton::clicked, this, [this] { beginTransaction(FeederInventory::Move::Receive); });
    connect(m_sell, &QPushButton::clicked, this, [this] { beginTransaction(FeederInventory::Move::SellOff); });
    connect(m_waste, &QPushButton::clicked, this, [this] { beginTransaction(FeederInventory::Move::Waste); });

    auto* transaction = new QHBoxLayout;
    m_qtyLabel = new QLabel(QStringLiteral("Item Qty:"), this);
    m_qty = new QLineEdit(this);
    m_qty->setObjectName(QStringLiteral("itemQtyEdit"));
    m_qty->setMaximumWidth(90);
    m_costLabel = new QLabel(QStringLiteral("Cost Each"), this);
    m_cost = new QLineEdit(this);
    m_cost->setObjectName(QStringLiteral("costEachEdit"));
    m_cost->setMaximumWidth(90);
    m_commit = button("Commit to Inventory", "commitButton");
    m_cancel = button("Cancel", "cancelButton");
    transaction->addWidget(m_qtyLabel);
    transaction->addWidget(m_qty);
    transaction->addWidget(m_costLabel);
    transaction->addWidget(m_cost);
    transaction->addWidget(m_commit);
    transaction->addStretch(1);
    right->addLayout(transaction);
    connect(m_commit, &QPushButton::clicked, this, &FeederInventoryWindow::onCommit);
    connect(m_cancel, &QPushButton::clicked, this, &FeederInventoryWindow::onCancel);
    connect(m_qty, &QLineEdit::returnPressed, m_commit, &QPushButton::click);
    connect(m_cost, &QLineEdit::returnPressed, m_commit, &QPushButton::click);

    right->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* close = button("&Close", "closeButton");
    // Cancel sits beside Close rather than in the transaction row, but is shown and hidden with
    // the rest of the strip.
    bottom->addWidget(m_cancel);
    bottom->addWidget(close);
    right->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    connect(m_items, &QListWidget::currentRowChanged, this, &FeederInventoryWindow::onItemChanged);
    resize(680, 400);
}

void FeederInventoryWindow::buildMenus()
{
    auto* bar = new QMenuBar(this);
    // The bar goes into the layout's menu-bar slot so it spans the top of the dialog above both
    // columns.
    layout()->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    const auto add = [this](QMenu* menu, const char* caption, const char* name) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    // File and Edit get the same two items under different object names, e.g. actionFileNewItem
    // and actionEditNewItem; all four only ask for the Food Items editor.
    for (auto [menu, prefix] : {std::pair{file, "actionFile"}, std::pair{edit, "actionEdit"}}) {
        const QByteArray p(prefix);
        connect(add(menu, "New Item", (p + "NewItem").constData()), &QAction::triggered, this,
                &FeederInventoryWindow::foodItemsRequested);
        connect(add(menu, "Delete Item", (p + "DeleteItem").constData()), &QAction::triggered, this,
                &FeederInventoryWindow::foodItemsRequested);
    }
    file->addSeparator();
    connect(add(file, "Exit", "actionExit"), &QAction::triggered, this, &QWidget::close);
}

bool FeederInventoryWindow::start()
{
    // If the store does not open, the list stays empty and the caller gets false.
    if (!m_inventory.open())
        return false;
    reloadItems();
    return true;
}

void FeederInventoryWindow::reloadItems()
{
    // Typed stock fields are stored before the list is read again (a bad number has just been reported).
    storeEdit();
    // The shown item's name is kept to reselect it after the refill; if it is no longer listed,
    // row 0 is chosen.
    const QString keep = m_shownItem;
    // clear() and addItems emit currentRowChanged; m_updating makes onItemChanged ignore those.
    m_updating = true;
    m_items->clear();
    m_items->addItems(m_inventory.items());
    m_updating = false;
    int row = 0;
    for (int i = 0; i < m_items->count(); ++i) {
        if (m_items->item(i)->text() == keep) {
            row = i;
            break;
        }
    }
    // m_edited is cleared whether or not storeEdit above succeeded, so edits it could not store
    // are discarded here.
    m_shownItem.clear();
    m_edited.clear();
    // The row change reaches onItemChanged, which ends any open transaction and shows the row;
    // showRow below also covers the empty list, where no signal comes.
    if (m_items->count() > 0)
        m_items->setCurrentRow(row);
    showRow();
}

QString FeederInventoryWindow::currentItem() const
{
    return m_shownItem;
}

void FeederInventoryWindow::showRow()
{
    m_updating = true;
    const QListWidgetItem* item = m_items->currentItem();
    m_shownItem = item ? item->text() : QString();
    // When no row comes back, for example with nothing selected, every field and the code label
    // are blanked.
    const std::optional<StockRow> row = m_inventory.row(m_shownItem);
    m_onhand->setText(row ? QString::number(row->onhand) : QString());
    m_value->setText(row ? NumberText::money(row->value) : QString());
    m_reorder->setText(row ? QString::number(row->reorder) : QString());
    m_reorderQty->setText(row ? QString::number(row->reorderQty) : QString());
    m_vendor->setText(row ? row->vendor : QString());
    m_code->setText(row ? row->code : QString());
    m_edited.clear();
    m_updating = false;
}

void FeederInventoryWindow::markEdited(QLineEdit* edit)
{
    if (!m_updating)
        m_edited.insert(edit);
}

bool FeederInventoryWindow::storeEdit()
{
    // Nothing typed, or no item shown, counts as stored.
    if (m_edited.isEmpty() || m_shownItem.isEmpty())
        return true;
    const auto typed = [this](QLineEdit* edit) {
        // Untouched fields go as nullopt, so saveEdit changes only what the keeper typed; editing
        // only ReOrder At to 12 sends {nullopt, nullopt, "12", nullopt, nullopt}.
        return m_edited.contains(edit) ? std::optional<QString>(edit->text()) : std::nullopt;
    };
    const StockEdit edit{typed(m_onhand), typed(m_value), typed(m_reorder), typed(m_reorderQty), typed(m_vendor)};
    // A bad number keeps the edit for correction; a row that is gone cannot take it (its message was shown), so the
    // edit is dropped rather than holding the window open for good.
    if (!m_inventory.saveEdit(m_shownItem, edit) && m_inventory.row(m_shownItem))
        return false;
    m_edited.clear();
    return true;
}

void FeederInventoryWindow::onItemChanged()
{
    // Row changes made while the list is refilled or reselected are ignored.
    if (m_updating)
        return;
    // Choosing another item abandons an open transaction without committing it.
    if (m_move)
        endTransaction();
    if (!storeEdit()) {
        // The typed fields stay for correction on the item they belong to.
        m_updating = true;
        // The reselection runs under m_updating so it does not re-enter this slot; if the name is
        // no longer listed, the list stays on the keeper's choice while the fields still belong to
        // m_shownItem.
        const QList<QListWidgetItem*> found = m_items->findItems(m_shownItem, Qt::MatchExactly);
        if (!found.isEmpty())
            m_items->setCurrentItem(found.first());
        m_updating = false;
        return;
    }
    showRow();
}

void FeederInventoryWindow::beginTransaction(FeederInventory::Move move)
{
    // The store first decides whether a transaction may start on this item; pending stock edits
    // are then stored, and a failure there leaves the strip closed.
    if (!m_inventory.startTransaction(m_shownItem))
        return;
    if (!storeEdit())
        return;
    m_move = move;
    // The move buttons stay disabled until commit or cancel, so only one transaction is open at a
    // time.
    for (QPushButton* b : {m_add, m_sell, m_waste})
        b->setEnabled(false);
    m_qty->setText(QStringLiteral("0"));
    m_cost->setText(QStringLiteral("0"));
    // Waste takes no price: the cost field and its label stay hidden and onCommit sends "0" for
    // the cost.
    const bool priced = move != FeederInventory::Move::Waste;
    for (QWidget* w : std::initializer_list<QWidget*>{m_qtyLabel, m_qty, m_commit, m_cancel})
        w->show();
    m_costLabel->setVisible(priced);
    m_cost->setVisible(priced);
    m_qty->setFocus();
    m_qty->selectAll();
}

void FeederInventoryWindow::endTransaction()
{
    m_move.reset();
    for (QPushButton* b : {m_add, m_sell, m_waste})
        b->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_qtyLabel, m_qty, m_costLabel, m_cost, m_commit, m_cancel})
        w->hide();
}

void FeederInventoryWindow::onCommit()
{
    if (!m_move)
        return;
    const QString cost = *m_move == FeederInventory::Move::Waste ? QStringLiteral("0") : m_cost->text();
    // On failure the strip stays open with the typed values for correction; on success the row is
    // read again to show the new stock.
    if (!m_inventory.commit(m_shownItem, *m_move, m_qty->text(), cost))
        return;
    endTransaction();
    showRow();
}

void FeederInventoryWindow::onCancel()
{
    endTransaction();
    showRow();
}

void FeederInventoryWindow::onVendorMenu(const QPoint& pos)
{
    // The menu is built each time it opens, so it lists the vendors the store holds at that
    // moment; exec blocks until a choice or dismissal.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("vendorMenu"));
    connect(menu.addAction(QStringLiteral("Add New Vendor")), &QAction::triggered, this,
            &FeederInventoryWindow::vendorsRequested);
    menu.addSeparator();
    const QStringList vendors = m_inventory.vendors();
    for (const QString& name : vendors) {
        QAction* action = menu.addAction(name);
        connect(action, &QAction::triggered, this, [this, name] {
            // With no item shown there is nothing to assign the vendor to.
            if (m_shownItem.isEmpty())
                return;
            m_vendor->setText(name);
            // Inserted by hand because setText fires no textEdited; the choice is then stored with
            // the other typed fields.
            m_edited.insert(m_vendor);
        });
    }
    menu.exec(m_vendor->mapToGlobal(pos));
}

void FeederInventoryWindow::reject()
{
    // Escape calls reject; routing it to close sends it through closeEvent, so pending edits are
    // stored or the close is refused.
    close();
}

void FeederInventoryWindow::closeEvent(QCloseEvent* event)
{
    // A failed store keeps the window open with the typed fields for correction.
    if (!storeEdit()) {
        event->ignore();
        return;
    }
    // Not QDialog's close, which would reject (and so close) again.
    event->accept();
}
