#pragma once

#include "find_query.h"

#include <QDialog>

class Prompter;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableView;
class GridLayout;
class QueryRowsModel;
class Workspace;

/** "Find": a searchable, filterable list of all animals with both halves of their records. */
class FindWindow : public QDialog
{
    Q_OBJECT
public:
    FindWindow(Workspace& workspace, Prompter& prompter, QWidget* parent = nullptr);

    /** Shows the window on fresh results (the main window re-reads its view first). */
    void open();

Q_SIGNALS:
    /** Emitted when the keeper chose an animal (double click or Enter); the window closes. */
    void animalChosen(const QString& id);

protected:
    void done(int result) override;

private:
    void fillNames();
    void search();
    void onSearchText(const QString& text);
    void onFilterTypeChanged();
    void selectCurrentRow();
    FindQuery::Options options() const;
    QString positionFile() const;

    Workspace& m_ws;
    Prompter& m_prompter;
    FindQuery m_query;
    FindQuery::Result m_result;
    QueryRowsModel* m_model;
    QTableView* m_grid;
    GridLayout* m_gridLayout = nullptr;
    QLineEdit* m_searchBox;
    QButtonGroup* m_sort;
    QButtonGroup* m_filterType;
    QComboBox* m_sex;
    QComboBox* m_names;
    QCheckBox* m_yearOn;
    QSpinBox* m_year;
    bool m_filling = false;
};
