#pragma once

#include <QWidget>

class Prompter;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class WindowReportOutput;
class Workspace;

/**
 * Runs a keeper's own report definitions: a tree of the folders under customreports/ in the installation, the .rpt
 * files of the chosen folder, and "Execute Report" (or a double-click on a file). The report runs without a
 * selection of ours and without stored printer settings, into a preview window.
 */
class CustomReportViewer : public QWidget
{
    Q_OBJECT
public:
    CustomReportViewer(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);
    ~CustomReportViewer() override;

    /** The folder the tree starts at: customreports/ under the installation path. */
    QString rootFolder() const;
    /** Reads the folders and the chosen folder's files again (done each time the window is shown). */
    void refresh();
    /** Runs the selected file; with none selected, says so. */
    void executeSelected();

    QTreeWidget* folderTree() const { return m_folders; }
    QListWidget* fileList() const { return m_files; }
    WindowReportOutput& output() { return *m_output; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addFolders(QTreeWidgetItem* parent, const QString& path);
    void showFiles();

    Workspace& m_ws;
    Prompter& m_prompter;
    QTreeWidget* m_folders;
    QListWidget* m_files;
    QPushButton* m_execute;
    WindowReportOutput* m_output;
};
