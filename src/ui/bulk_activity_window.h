#pragma once

#include "bulk_activity.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Workspace;

/** "Bulk Activity": one activity stored for every ticked animal. The main window is blocked while it is open. */
class BulkActivityWindow : public QDialog
{
    Q_OBJECT
public:
    BulkActivityWindow(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);

Q_SIGNALS:
    /** Emitted after rows were stored. */
    void activitiesStored(int count);

private:
    void buildWidgets();
    void onActivityChosen(const QString& name);
    void onSelectAll();
    void updateCost();
    void onOk();

    Workspace& m_ws;
    BulkActivity m_bulk;
    bool m_updating = false;

    QDateEdit* m_date = nullptr;
    QComboBox* m_activity = nullptr;
    QComboBox* m_food = nullptr;
    QComboBox* m_foodState = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_cost = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QListWidget* m_animals = nullptr;
    QListWidget* m_names = nullptr;
    QPushButton* m_selectAll = nullptr;
};
