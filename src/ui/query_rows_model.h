#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>

/**
 * A read-only table of query rows for a grid: columns titled readably (the field name as tool tip), date columns
 * shown in the keeper's date format.
 */
class QueryRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueryRowsModel(QObject* parent = nullptr);

    /** Replaces the rows; columns whose name is a date field of the animal, activity or clutch tables show as dates. */
    void setRows(const QStringList& columns, const QList<QVariantList>& rows, bool usDateFormat);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
    QSet<int> m_dateColumns;
    bool m_usDateFormat = true;
};
