#pragma once

#include "clutch_browser.h"
#include "report_commands.h"

#include <QMainWindow>
#include <functional>

class Prompter;
class QComboBox;
class QDateEdit;
class QTableView;
class QueryRowsModel;
class Workspace;

/**
 * "Clutch Records": the clutches of a date range over all females, filtered by species or common name, with the
 * hatchlings of the chosen clutch; it prints their labels and jumps to a female's clutch or to a hatchling through the
 * main window.
 */
class ClutchBrowserWindow : public QMainWindow
{
    Q_OBJECT
public:
    /** shownIds gives the animals the main window shows now (a jump goes only to one of them). */
    ClutchBrowserWindow(Workspace& ws, Prompter& prompter, std::function<QStringList()> shownIds,
                        QWidget* parent = nullptr);

    /** Builds the clutch list again for the dates and filter shown. */
    void rebuild();

Q_SIGNALS:
    /** Emitted when a double-click asks for the female with her clutch on the "Clutch Data" tab. */
    void femaleRequested(const QString& femaleId, const QString& clutchId);
    /** Emitted when a double-click asks for a hatchling on the "Activity" tab. */
    void hatchlingRequested(const QString& id);
    /** Emitted when labels of the listed hatchlings are to be printed. */
    void labelsRequested(ReportCommands::HatchlingLabels kind, const QStringList& ids);
    /** Emitted for "Print Cage Cards for Clutch": the main window's cage card of the current animal. */
    void cageCardRequested();
    /** Emitted when a clutch record was deleted. */
    void clutchDeleted();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void buildMenus();
    void fillFilterValues();
    void showHatchlings();
    void onClutchDoubleClicked(const QModelIndex& index);
    void onHatchlingDoubleClicked(const QModelIndex& index);
    void onDeleteRecord();
    void onPrintLabels(ReportCommands::HatchlingLabels kind);
    QString clutchValue(int row, const QString& field) const;
    ClutchBrowser::Range range() const;

    Workspace& m_ws;
    Prompter& m_prompter;
    ClutchBrowser m_browser;
    std::function<QStringList()> m_shownIds;
    ClutchBrowser::ClutchList m_clutches;
    QueryRows m_hatchlings;
    bool m_building = false;

    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QComboBox* m_filterType = nullptr;
    QComboBox* m_filterValue = nullptr;
    QTableView* m_clutchGrid = nullptr;
    QTableView* m_hatchlingGrid = nullptr;
    QueryRowsModel* m_clutchModel = nullptr;
    QueryRowsModel* m_hatchlingModel = nullptr;
};
