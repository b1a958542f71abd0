#include "rack_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kTitleWidth = 60;
// A tub cell is wide enough for an ID and a food item on a line, and never grows into a block: a small rack keeps
// readable cells with room to spare rather than stretching over the whole window.
constexpr int kMinTubWidth = 110;
constexpr int kMaxTubWidth = 190;
constexpr int kMinTubLines = 3;
constexpr int kMaxTubLines = 5;

// Same meanings as ever (grey: empty, green: selected for feeding, red: not selected), in pale shades under dark
// text, so a whole rack of them stays easy to read.
QColor shadeColour(TubShade shade)
{
    switch (shade) {
    case TubShade::Empty:
        return QColor(0xdd, 0xdd, 0xdd);
    case TubShade::Flagged:
        return QColor(0xbf, 0xe6, 0xbf);
    case TubShade::Unflagged:
        return QColor(0xf4, 0xc7, 0xc3);
    case TubShade::Unmarked:
        break;
    }
    return {};
}

const QColor kTubText(0x20, 0x20, 0x20);

} // namespace

RackGrid::RackGrid(QWidget* parent) : QTableWidget(parent), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("rackGrid"));
    m_menu->setObjectName(QStringLiteral("tubMenu"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = indexAt(pos);
        const int tub = index.isValid() ? tubAt(index.row(), index.column()) : 0;
        if (tub == 0)
            return;
        m_menuTub = tub;
        emit tubMenuRequested(tub);
        if (!m_menu->isEmpty())
            m_menu->popup(viewport()->mapToGlobal(pos));
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (const int tub = tubAt(row, column))
            emit tubDoubleClicked(tub);
    });
}

void RackGrid::showDraft(int columns, int rows)
{
    QList<TubRow> tubs;
    for (int n = 1; n <= columns * rows; ++n)
        tubs << TubRow{n, {}, {}, {}, {}, {}, {}};
    showRack(QString(), columns, rows, tubs);
}

void RackGrid::showRack(const QString& rackId, int columns, int rows, const QList<TubRow>& tubs)
{
    setUpdatesEnabled(false);
    m_rackId = rackId;
    m_columns = columns;
    m_rows = rows;
    clear();
    setColumnCount(columns > 0 ? columns + 1 : 0);
    setRowCount(rows > 0 ? rows + 1 : 0);
    if (columns > 0 && rows > 0) {
        setItem(0, 0, new QTableWidgetItem(rackId));
        for (int c = 1; c <= columns; ++c)
            setItem(0, c, new QTableWidgetItem(QStringLiteral("Column ") + QString::number(c)));
        for (int r = 1; r <= rows; ++r)
            setItem(r, 0, new QTableWidgetItem(QStringLiteral("Row ") + QString::number(r)));
        QFont bold = font();
        bold.setBold(true);
        for (int c = 0; c <= columns; ++c)
            item(0, c)->setFont(bold);
        for (int r = 1; r <= rows; ++r)
            item(r, 0)->setFont(bold);
        // Tubs missing from the table still get their cell, shown empty.
        QHash<int, const TubRow*> byNumber;
        for (const TubRow& tub : tubs)
            byNumber.insert(tub.tubId, &tub);
        for (int n = 1; n <= columns * rows; ++n) {
            const TubPlace place = RackStore::place(n, columns);
            const TubRow* tub = byNumber.value(n);
            const QString text = tub ? RackStore::cellText(*tub) : QStringLiteral("Bin ") + QString::number(n);
            auto* cell = new QTableWidgetItem(text);
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Painted only while a rack ID is shown: a rack being made is not painted.
            if (!rackId.isEmpty()) {
                const QColor colour = shadeColour(RackStore::shade(text, tub ? tub->flagged : QVariant()));
                if (colour.isValid()) {
                    cell->setBackground(colour);
                    cell->setForeground(kTubText);
                }
            }
            setItem(place.row, place.column, cell);
        }
    }
    fitSizes();
    setUpdatesEnabled(true);
}

int RackGrid::tubAt(int row, int column) const
{
    if (row < 1 || column < 1 || row > m_rows || column > m_columns)
        return 0;
    const QTableWidgetItem* cell = item(row, column);
    return cell ? RackStore::tubNumber(cell->text()) : 0;
}

QTableWidgetItem* RackGrid::tubItem(int tub) const
{
    if (tub < 1 || tub > m_columns * m_rows)
        return nullptr;
    const TubPlace place = RackStore::place(tub, m_columns);
    return item(place.row, place.column);
}

void RackGrid::fitSizes()
{
    if (m_columns < 1 || m_rows < 1)
        return;
    // The title column and the title row are narrow; the tubs share the rest of the width and of the height.
    const int width = viewport()->width();
    const int height = viewport()->height();
    setColumnWidth(0, kTitleWidth);
    const int tubWidth = std::clamp((width - kTitleWidth) / m_columns, kMinTubWidth, kMaxTubWidth);
    for (int c = 1; c <= m_columns; ++c)
        setColumnWidth(c, tubWidth);
    const int line = fontMetrics().lineSpacing();
    const int titleHeight = fontMetrics().height() + 8;
    setRowHeight(0, titleHeight);
    const int rowHeight = std::clamp((height - titleHeight) / m_rows, kMinTubLines * line + 8, kMaxTubLines * line + 8);
    for (int r = 1; r <= m_rows; ++r)
        setRowHeight(r, rowHeight);
}

void RackGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    fitSizes();
}

void RackGrid::hoverAt(const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex index = indexAt(pos);
    const int tub = index.isValid() ? tubAt(index.row(), index.column()) : 0;
    if (tub != m_hovered) {
        m_hovered = tub;
        if (tub)
            setCurrentCell(index.row(), index.column());
        emit tubHovered(tub);
    }
    if (tub && modifiers == Qt::ShiftModifier)
        emit animalNameRequested(tub);
}

void RackGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableWidget::mouseMoveEvent(event);
    hoverAt(event->position().toPoint(), event->modifiers());
}

void RackGrid::keyPressEvent(QKeyEvent* event)
{
    // Shift pressed while the mouse rests on a tub: the tub the mouse last moved onto.
    if (event->key() == Qt::Key_Shift && event->modifiers() == Qt::ShiftModifier && m_hovered) {
        emit animalNameRequested(m_hovered);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void RackGrid::leaveEvent(QEvent* event)
{
    QTableWidget::leaveEvent(event);
    if (m_hovered) {
        m_hovered = 0;
        emit tubHovered(0);
    }
}
