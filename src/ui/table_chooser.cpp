/*
 * Builds a small always-on-top dialog with a name edit and an OK button. OK looks the typed name
 * up in Schema and either emits tableChosen or shows an error; the dialog stays open in both
 * cases.
 */
#include "table_chooser.h"

#include "csv_values.h"
#include "prompter.h"
#include "schema.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TableChooser::TableChooser(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_prompter(prompter)
{
    setObjectName(QStringLiteral("tableChooser"));
    setWindowTitle(QStringLiteral("Select a table to process:"));
    auto* layout = new QVBoxLayout(this);
    m_name = new QLineEdit(QStringLiteral("Edit1"), this);
    m_name->setObjectName(QStringLiteral("Edit1"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    layout->addWidget(m_name);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &TableChooser::onOk);
}

void TableChooser::onOk()
{
    const Schema::Table* table = Schema::table(m_name->text());
    if (!table) {
        m_prompter.error(CsvValues::notOurTable(m_name->text()));
        return;
    }
    // The signal carries the found table's own name from the schema, not the typed text.
    emit tableChosen(table->name);
}
