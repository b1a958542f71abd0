/*
 * Provides a read-only table model over query results. setRows replaces the columns and rows
 * inside a model reset and records which columns are date fields. data turns valid stored dates in
 * those columns into display text and passes other values through. The headers show field
 * captions, with the stored name as a tooltip.
 */
#include "query_rows_model.h"

#include "animal_details.h"
#include "date_text.h"
#include "schema.h"

namespace {
bool isDateField(const QString& name)
{
    // A column counts as a date column if any of these tables has a Date field with that name.
    for (const char* table : {"Master", "Master2", "Activity", "Clutch"}) {
        const Schema::Table* t = Schema::table(QString::fromLatin1(table));
        const Schema::Field* f = t ? t->field(name) : nullptr;
        if (f && f->type == Schema::FieldType::Date)
            return true;
    }
    return false;
}
} // namespace

QueryRowsModel::QueryRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryRowsModel::setRows(const QStringList& columns, const QList<QVariantList>& rows, bool usDateFormat)
{
    beginResetModel();
    m_columns = columns;
    m_rows = rows;
    m_usDateFormat = usDateFormat;
    m_dateColumns.clear();
    for (int i = 0; i < columns.size(); ++i) {
        if (isDateField(columns[i]))
            m_dateColumns.insert(i);
    }
    endResetModel();
}

int QueryRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // value returns an empty QVariant for a row or column out of range.
    const QVariant value = m_rows.value(index.row()).value(index.column());
    if (m_dateColumns.contains(index.column())) {
        const QDate date = DateText::fromStored(value.toString());
        // A value that does not parse as a stored date is shown as it is.
        if (date.isValid())
            return DateText::display(date, m_usDateFormat);
    }
    return value;
}

QVariant QueryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return AnimalDetails::fieldCaption(m_columns.value(section));
        // The stored name, for those who know the tables.
        if (role == Qt::ToolTipRole)
            return m_columns.value(section);
        return {};
    }
    // Rows are numbered from one in the vertical header.
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
}
