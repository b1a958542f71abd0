#pragma once

#include <QWidget>

struct QueryRows;
class QueryRowsModel;
class QTableView;
class QVBoxLayout;
class Workspace;

/** The Clutch Data tab: the current animal's reproductive history (its clutches as dam or sire). */
class ClutchDataPage : public QWidget
{
    Q_OBJECT
public:
    explicit ClutchDataPage(const Workspace& ws, QWidget* parent = nullptr);

    /** Fills the history grid; dates are shown in the keeper's format. */
    void showHistory(const QueryRows& rows);

    /** The page's layout, above the history grid: the place of the clutch record. */
    QVBoxLayout* clutchArea() const { return m_clutchArea; }

private:
    const Workspace& m_ws;
    QVBoxLayout* m_clutchArea;
    QueryRowsModel* m_model;
    QTableView* m_view;
};
