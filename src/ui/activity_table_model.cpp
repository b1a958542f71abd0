/*
 * Serves one animal's activity rows to a read-only table view, one column per `Column` value.
 * `setRows` replaces the whole list, and `data` answers each role on its own: text through
 * `display`, check boxes for the five flag columns, a fixed alignment per column, and colours and
 * bold text through `styled`, but only while colouring is on. The date format and colour switches
 * leave the rows as they are and tell views which cells to repaint. `rowAt` and `rowOfStamp` let
 * callers map view positions back to rows.
 */
#include "activity_table_model.h"

#include "activity_grid.h"
#include "date_text.h"
#include "number_text.h"

#include <QBrush>
#include <QFont>

namespace {

QString number(const std::optional<double>& v)
{
    // A missing value shows as a blank cell rather than as 0.
    return v ? QString::number(*v) : QString();
}

QString count(const std::optional<int>& v)
{
    return v ? QString::number(*v) : QString();
}

bool isFlagColumn(int column)
{
    // This relies on the enum order: FoodRefused, OverNight, ForceFeed, Regurge and Scented are
    // contiguous, so a column inserted between them would be treated as a flag.
    return column >= ActivityTableModel::FoodRefused && column <= ActivityTableModel::Scented;
}

bool flagOf(const ActivityRow& row, int column)
{
    switch (column) {
    case ActivityTableModel::FoodRefused:
        return row.foodRefused;
    case ActivityTableModel::OverNight:
        return row.overNight;
    case ActivityTableModel::ForceFeed:
        return row.forceFeed;
    case ActivityTableModel::Regurge:
        return row.regurge;
    case ActivityTableModel::Scented:
        return row.scented;
    default:
        return false;
    }
}

} // namespace

ActivityTableModel::ActivityTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ActivityTableModel::setRows(QList<ActivityRow> rows)
{
    // A full reset makes attached views drop their indexes and selection, so callers must select a
    // row again afterwards.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const ActivityRow* ActivityTableModel::rowAt(int row) const
{
    // Returns null for -1 or past the end. The pointer stays valid only until the next `setRows`.
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

void ActivityTableModel::setUsDateFormat(bool on)
{
    if (m_usDateFormat == on)
        return;
    m_usDateFormat = on;
    // With no rows, `index(-1, Date)` would be invalid, so no signal is sent. Only the Date
    // column's text depends on the format.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, Date), index(int(m_rows.size()) - 1, Date));
}

void ActivityTableModel::setColoured(bool on)
{
    if (m_coloured == on)
        return;
    m_coloured = on;
    // Colouring affects background, text colour and font in every column, so the whole table is
    // repainted.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

int ActivityTableModel::rowCount(const QModelIndex& parent) const
{
    // This is a flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ActivityTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ActivityTableModel::display(const ActivityRow& row, int column) const
{
    switch (column) {
    case Date:
        return DateText::display(row.date, m_usDateFormat);
    case Activity:
        return row.activity;
    case FoodType:
        return row.foodType;
    case FoodQty:
        return count(row.foodQty);
    case FoodState:
        return row.foodState;
    case PairedWith:
        return row.pairedWith;
    case MaleMorph:
        // The "Male Morph" column shows the row's `user2` field.
        return row.user2;
    case Cost:
        return row.totalAssociatedCost ? NumberText::money(*row.totalAssociatedCost) : QString();
    case Length:
        return number(row.length);
    case Weight:
        return number(row.weight);
    default:
        return {};
    }
}

QVariant ActivityTableModel::styled(const ActivityRow& row, int role) const
{
    // A row that no colour rule matches gets no value for any of the three roles, so the view's
    // defaults apply.
    const std::optional<RowStyle> style = ActivityGrid::styleOf(row);
    if (!style)
        return {};
    if (role == Qt::BackgroundRole) {
        const QColor c = ActivityGrid::rgb(style->background);
        // An invalid colour from `rgb` gives no brush, which leaves the view's own background. The
        // text colour is used without this check.
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    if (role == Qt::ForegroundRole)
        return QBrush(ActivityGrid::rgb(style->text));
    // Only FontRole reaches this point; the font is the default with bold set by the rule.
    QFont font;
    font.setBold(style->bold);
    return font;
}

QVariant ActivityTableModel::data(const QModelIndex& index, int role) const
{
    // An invalid index or a row outside the list yields an empty value for every role.
    const ActivityRow* row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return display(*row, column);
    case Qt::CheckStateRole:
        if (isFlagColumn(column))
            return flagOf(*row, column) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (column == FoodQty || isFlagColumn(column))
            return int(Qt::AlignCenter);
        // Number-like columns are right-aligned; FoodQty and the check boxes are centred.
        if (column == Cost || column == Length || column == Weight)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
        return m_coloured ? styled(*row, role) : QVariant();
    default:
        return {};
    }
}

QVariant ActivityTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and roles other than display come from the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles must stay in the same order as the `Column` enum, which gives each section's
    // position.
    static const char* const titles[ColumnCount] = {"Date",       "Activity",   "FoodType", "FoodQty",     "FoodState",
                                                    "PairedWith", "Male Morph", "Cost",     "FoodRefused", "OverNight",
                                                    "ForceFeed",  "Regurge",    "Scented",  "Length",      "Weight"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

int ActivityTableModel::rowOfStamp(const QString& stamp) const
{
    // This is a linear scan. If two rows share a stamp, the first is returned.
    for (int i = 0; i < rowCount(); ++i) {
        if (rowAt(i)->stamp == stamp)
            return i;
    }
    return -1;
}
