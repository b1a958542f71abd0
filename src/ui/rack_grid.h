#pragma once

#include "rack_store.h"

#include <QTableWidget>

class QMenu;

/**
 * The tubs of one rack as a grid: column and row titles, one cell per tub in tub order, painted by its state. It
 * tells which tub the mouse is over, asks for the animal's name while Shift is held, and opens the tub menu on a
 * right click.
 */
class RackGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit RackGrid(QWidget* parent = nullptr);

    /** Shows the rack and its tubs; an empty rack ID clears the grid. */
    void showRack(const QString& rackId, int columns, int rows, const QList<TubRow>& tubs);
    /** A new rack being made: the titles and empty tubs of the size typed so far. */
    void showDraft(int columns, int rows);
    QString rackId() const { return m_rackId; }
    /** The tub number of a cell; 0 for the titles. */
    int tubAt(int row, int column) const;
    /** The cell of a tub: its row and column in the grid (titles count). */
    QTableWidgetItem* tubItem(int tub) const;
    /** The pop-up menu of the tubs; the window adds its commands. */
    QMenu* tubMenu() const { return m_menu; }
    /** The tub last right-clicked. */
    int menuTub() const { return m_menuTub; }

signals:
    /** Emitted when the mouse moves onto a tub, with 0 when it leaves the tubs. */
    void tubHovered(int tub);
    /** Emitted while Shift alone is held over a tub: the window shows the name of its animal. */
    void animalNameRequested(int tub);
    /** Emitted on a double-click on a tub. */
    void tubDoubleClicked(int tub);
    /** Emitted on a right-click on a tub, before its menu opens. */
    void tubMenuRequested(int tub);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void fitSizes();
    void hoverAt(const QPoint& pos, Qt::KeyboardModifiers modifiers);

    QString m_rackId;
    int m_columns = 0;
    int m_rows = 0;
    int m_hovered = 0;
    int m_menuTub = 0;
    QMenu* m_menu = nullptr;
};
