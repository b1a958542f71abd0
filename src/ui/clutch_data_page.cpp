#include "clutch_data_page.h"

#include "animal_details.h"
#include "date_text.h"
#include "schema.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

ClutchDataPage::ClutchDataPage(bool usDateFormat, QWidget* parent)
    : QWidget(parent), m_usDateFormat(usDateFormat), m_clutchArea(new QVBoxLayout),
      m_model(new QStandardItemModel(this)), m_view(new QTableView)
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
    const Schema::Table* clutch = Schema::table(QStringLiteral("Clutch"));
    m_model->clear();
    m_model->setColumnCount(int(rows.fields.size()));
    m_model->setHorizontalHeaderLabels(rows.fields);
    QList<Schema::FieldType> types;
    for (const QString& field : rows.fields) {
        const Schema::Field* f = clutch ? clutch->field(field) : nullptr;
        types << (f ? f->type : Schema::FieldType::Text);
    }
    for (const QVariantList& row : rows.rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < row.size(); ++c) {
            auto* item = new QStandardItem;
            const QVariant value = row.at(c);
            const Schema::FieldType type = types.value(c, Schema::FieldType::Text);
            if (type == Schema::FieldType::Boolean) {
                item->setCheckState(value.toInt() != 0 ? Qt::Checked : Qt::Unchecked);
            } else if (type == Schema::FieldType::Date && !value.isNull()) {
                const QDate date = DateText::fromStored(value.toString());
                item->setText(date.isValid() ? DateText::display(date, m_usDateFormat) : value.toString());
            } else {
                item->setText(value.toString());
            }
            item->setEditable(false);
            items << item;
        }
        m_model->appendRow(items);
    }
}
