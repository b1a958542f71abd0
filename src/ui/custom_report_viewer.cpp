/*
 * A top-level window that shows the folders under customreports in the installation path as a
 * tree, lists the .rpt files of the selected folder, and runs the chosen file through ReportRunner
 * into a WindowReportOutput it owns. Every tree and list item keeps its absolute path under
 * kPathRole, and both showing and running use that path. refresh rebuilds the tree each time the
 * window is shown and keeps the previously selected folder when it still exists.
 */
#include "custom_report_viewer.h"

#include "prompter.h"
#include "report_runner.h"
#include "window_report_output.h"
#include "workspace.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A single role holds the absolute path for both folder items and file items.
constexpr int kPathRole = Qt::UserRole + 1;
}

CustomReportViewer::CustomReportViewer(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ws(ws), m_prompter(prompter)
{
    setObjectName(QStringLiteral("customReportViewer"));
    setWindowTitle(QStringLiteral("Vexlo Custom Report Viewer."));
    // Created here and deleted in the destructor.
    m_output = new WindowReportOutput(this, ws, prompter);

    auto* layout = new QVBoxLayout(this);
    auto* about = new QLabel(QStringLiteral("Viewer for Vexlo report definitions (.rpt)."), this);
    about->setObjectName(QStringLiteral("viewerText"));
    layout->addWidget(about);

    auto* splitter = new QSplitter(this);
    m_folders = new QTreeWidget(splitter);
    m_folders->setObjectName(QStringLiteral("folderTree"));
    m_folders->setHeaderHidden(true);
    m_files = new QListWidget(splitter);
    m_files->setObjectName(QStringLiteral("fileList"));
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_execute = new QPushButton(QStringLiteral("Execute Report"), this);
    m_execute->setObjectName(QStringLiteral("executeReport"));
    buttons->addWidget(m_execute);
    layout->addLayout(buttons);

    // Changing the folder reloads the file list.
    connect(m_folders, &QTreeWidget::currentItemChanged, this, [this]() { showFiles(); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this]() { executeSelected(); });
    connect(m_execute, &QPushButton::clicked, this, [this]() { executeSelected(); });
    resize(640, 420);
    refresh();
}

CustomReportViewer::~CustomReportViewer()
{
    delete m_output;
}

QString CustomReportViewer::rootFolder() const
{
    return QDir(m_ws.installationPath()).filePath(QStringLiteral("customreports"));
}

void CustomReportViewer::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

void CustomReportViewer::refresh()
{
    // The selected path is read before clear() destroys the items. With nothing selected the root
    // is used.
    const QString current =
        m_folders->currentItem() ? m_folders->currentItem()->data(0, kPathRole).toString() : rootFolder();
    m_folders->clear();
    auto* root = new QTreeWidgetItem(m_folders, {QStringLiteral("customreports")});
    root->setData(0, kPathRole, rootFolder());
    addFolders(root, rootFolder());
    m_folders->expandAll();
    QTreeWidgetItem* select = root;
    // Walks the whole rebuilt tree looking for the saved path; if that folder has gone, the root
    // stays selected.
    for (QTreeWidgetItemIterator it(m_folders); *it; ++it) {
        if ((*it)->data(0, kPathRole).toString() == current)
            select = *it;
    }
    m_folders->setCurrentItem(select);
    showFiles();
}

// Adds the subfolders of path under parent in case-insensitive name order, recursing into each
// one.
void CustomReportViewer::addFolders(QTreeWidgetItem* parent, const QString& path)
{
    const QFileInfoList folders =
        QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& folder : folders) {
        if (folder.isSymLink())
            continue; // a link could lead round in a circle
        auto* item = new QTreeWidgetItem(parent, {folder.fileName()});
        item->setData(0, kPathRole, folder.absoluteFilePath());
        addFolders(item, folder.absoluteFilePath());
    }
}

void CustomReportViewer::showFiles()
{
    m_files->clear();
    const QTreeWidgetItem* folder = m_folders->currentItem();
    if (!folder)
        return;
    const QFileInfoList files =
        QDir(folder->data(0, kPathRole).toString())
            .entryInfoList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        auto* item = new QListWidgetItem(file.fileName(), m_files);
        item->setData(kPathRole, file.absoluteFilePath());
    }
}

void CustomReportViewer::executeSelected()
{
    const QListWidgetItem* item = m_files->currentItem();
    // A list can have a current item that is not selected, so both conditions are checked before
    // running.
    if (!item || !item->isSelected()) {
        m_prompter.information(QStringLiteral("Please select a report to execute."));
        return;
    }
    ReportRequest request;
    request.report = item->data(kPathRole).toString();
    // Marks report as a file path to be opened directly.
    request.isPath = true;
    request.previewCaption = QStringLiteral("Vexlo Custom Report");
    ReportRunner runner(m_ws, m_prompter, *m_output);
    runner.run(request);
}
