#pragma once

#include <QDialog>

class QLineEdit;
class Prompter;

/** "Select a table to process:": names the table the import and export wizard works on (one of ours only). */
class TableChooser : public QDialog
{
    Q_OBJECT

public:
    TableChooser(Prompter& prompter, QWidget* parent = nullptr);

signals:
    /** Emitted on OK with a table of ours, by its own name. */
    void tableChosen(const QString& table);

private:
    void onOk();

    Prompter& m_prompter;
    QLineEdit* m_name;
};
