#include "clutch_data_page.h"

#include "animal_details.h"
#include "query_rows_model.h"
#include "workspace.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

ClutchDataPage::ClutchDataPage(const Workspace& ws, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_clutchArea(new QVBoxLayout), m_model(new QueryRowsModel(this)),
      m_view(new QTableView)
{
    setObjectName(QStringLiteral("ClutchDataTab"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_clutchArea);

    auto* box = new QGroupBox(tr("Reproductive History"));
    box->setObjectName(QStringLiteral("historyGroup"));
    auto* boxLayout = new QVBoxLayout(box);
    m_view->setObjectName(QStringLiteral("reproductiveHistory"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    boxLayout->addWidget(m_view);
    layout->addWidget(box, 1);
}

void ClutchDataPage::showHistory(const QueryRows& rows)
{
    m_model->setRows(rows.fields, rows.rows, m_ws.usDateFormat);
}
