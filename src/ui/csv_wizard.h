#pragma once

#include "csv_format.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class Prompter;
class Workspace;

/**
 * "Import and Export Wizard": moves rows between one table and a CSV or name-value file, with saved formats. Four
 * pages (action, import, export, run); every rule and message is in the CSV services.
 */
class CsvWizard : public QDialog
{
    Q_OBJECT

public:
    CsvWizard(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);

    /** Works on the table from now on and shows the action page with the defaults. */
    void setTable(const QString& table);
    QString table() const { return m_table; }

    /** "&Next >" (also "&Start" and "&Finish"). */
    void next();
    void back();
    /** Stops a running import or export after the current row, and closes. */
    void cancel();

private:
    enum Page { ActionPage, ImportPage, ExportPage, RunPage };

    QWidget* buildActionPage();
    QWidget* buildImportPage();
    QWidget* buildExportPage();
    QWidget* buildRunPage();
    void resetDefaults();
    void fillActions();
    void fillGrids();
    void refreshImportFields();
    void includeImportField();
    void clearMapping();
    void includeExportField();
    void moveExportField(int by);
    void deleteAction();
    void nextFromAction();
    void nextFromImport();
    void nextFromExport();
    void enterRunPage();
    void start();
    CsvFormat importFormat() const;
    CsvFormat exportFormat() const;
    CsvRange range() const;
    bool onStatus(const QString& status, int percent);

    Workspace& m_ws;
    Prompter& m_prompter;
    QString m_table;
    CsvFormat::Kind m_kind = CsvFormat::Kind::Import;
    QString m_formatName;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_done = false;

    QStackedWidget* m_pages;
    QListWidget* m_actions;
    QLineEdit* m_importFile;
    QCheckBox* m_firstRowHeader;
    QCheckBox* m_saveImport;
    QTableWidget* m_mapping;
    QListWidget* m_importFields;
    QLineEdit* m_exportFile;
    QTableWidget* m_fields;
    QListWidget* m_exportFields;
    QCheckBox* m_fieldHeaders;
    QCheckBox* m_saveExport;
    QCheckBox* m_quotes;
    QLabel* m_recordCount;
    QRadioButton* m_all;
    QRadioButton* m_range;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QLabel* m_fileSize;
    QLabel* m_status;
    QProgressBar* m_bar;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_cancel;
};
