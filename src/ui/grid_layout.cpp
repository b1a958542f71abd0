/*
 * Saves and restores a table view's column widths in an INI file, keyed by header title rather
 * than by column position, so a stored width finds its column again after columns are added or
 * moved. The constructor loads the title and width pairs into m_widths and re-applies them on
 * every model reset, column insertion or header change. save() lays the current widths over the
 * loaded ones and rewrites the whole stored array.
 */
#include "grid_layout.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>

// The layout object takes the view as its QObject parent, so it is deleted together with the view.
GridLayout::GridLayout(QTableView* view, QString file) : QObject(view), m_view(view), m_file(std::move(file))
{
    QSettings stored(m_file, QSettings::IniFormat);
    // Titles are stored as numbered pairs: a title may hold characters a settings key cannot.
    const int count = stored.beginReadArray(QStringLiteral("columns"));
    for (int i = 0; i < count; ++i) {
        stored.setArrayIndex(i);
        const int width = stored.value(QStringLiteral("width")).toInt();
        // A zero or unreadable width (toInt gives 0) is left out rather than applied, so a damaged
        // entry cannot shrink a column to nothing.
        if (width > 0)
            m_widths.insert(stored.value(QStringLiteral("title")).toString(), width);
    }
    stored.endArray();

    if (QAbstractItemModel* model = m_view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &GridLayout::apply);
        connect(model, &QAbstractItemModel::columnsInserted, this, &GridLayout::apply);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &GridLayout::apply);
    }
    // Applying once here covers a model that already has its columns; the connections above cover
    // later changes.
    apply();
}

void GridLayout::apply()
{
    QAbstractItemModel* model = m_view->model();
    // With nothing loaded there is nothing to apply; a column whose title has no stored width
    // keeps the width the view gave it.
    if (!model || m_widths.isEmpty())
        return;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const auto it = m_widths.constFind(title);
        if (it != m_widths.constEnd())
            m_view->setColumnWidth(column, *it);
    }
}

bool GridLayout::save() const
{
    // Starting from the loaded widths keeps entries for columns the current model does not show;
    // when two columns share a title, the later column's width wins.
    QHash<QString, int> widths = m_widths;
    if (QAbstractItemModel* model = m_view->model()) {
        for (int column = 0; column < model->columnCount(); ++column)
            widths.insert(model->headerData(column, Qt::Horizontal).toString(), m_view->columnWidth(column));
    }
    QSettings stored(m_file, QSettings::IniFormat);
    // The old array is removed first, so a shorter list cannot leave stale numbered entries behind
    // from an earlier, longer one.
    stored.remove(QStringLiteral("columns"));
    stored.beginWriteArray(QStringLiteral("columns"), int(widths.size()));
    int i = 0;
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it, ++i) {
        stored.setArrayIndex(i);
        stored.setValue(QStringLiteral("title"), it.key());
        stored.setValue(QStringLiteral("width"), it.value());
    }
    stored.endArray();
    stored.sync();
    // sync() writes the file now, so status() reports a failed write, for example a folder that
    // cannot be written.
    return stored.status() == QSettings::NoError;
}
