#pragma once

#include "activity_row.h"

#include <QAbstractTableModel>
#include <QList>

/** The rows of the Activity tab's grid: one animal's activity rows, read-only, coloured by the grid's rules. */
class ActivityTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        Date,
        Activity,
        FoodType,
        FoodQty,
        FoodState,
        PairedWith,
        MaleMorph,
        Cost,
        FoodRefused,
        OverNight,
        ForceFeed,
        Regurge,
        Scented,
        Length,
        Weight,
        ColumnCount
    };

    explicit ActivityTableModel(QObject* parent = nullptr);

    void setRows(QList<ActivityRow> rows);
    const ActivityRow* rowAt(int row) const;
    /** The position of the row with this stamp; -1 when none has it. */
    int rowOfStamp(const QString& stamp) const;
    void setUsDateFormat(bool on);
    /** The colour rules apply while the activity colours are switched on. */
    void setColoured(bool on);
    bool isColoured() const { return m_coloured; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant display(const ActivityRow& row, int column) const;
    QVariant styled(const ActivityRow& row, int role) const;

    QList<ActivityRow> m_rows;
    bool m_usDateFormat = true;
    bool m_coloured = false;
};
