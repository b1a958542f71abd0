#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QTableView;

/** Keeps a grid's column widths in a file of the program folder, by column title, across runs. */
class GridLayout : public QObject
{
    Q_OBJECT
public:
    /** Reads the stored widths and applies them whenever the grid's columns are (re)made. */
    GridLayout(QTableView* view, QString file);

    /** Stores the widths of the columns shown now, keeping those of columns not shown. */
    bool save() const;

private:
    void apply();

    QTableView* m_view;
    QString m_file;
    QHash<QString, int> m_widths;
};
