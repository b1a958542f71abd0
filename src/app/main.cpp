#include "about_window.h"
#include "gui_prompter.h"
#include "main_window.h"
#include "paths.h"
#include "settings_files.h"
#include "workspace.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexlo Husbandry Database"));
    QApplication::setApplicationVersion(QStringLiteral(VEXLO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vexlo Husbandry Database"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Use DIR as the program folder."),
                                  QStringLiteral("DIR"));
    parser.addOption(home);
    parser.process(app);

    const QString homeOverride = parser.value(home);
    Workspace workspace(Paths::programFolder(homeOverride));
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const SettingsFiles programFiles(workspace.programFolder(), QString());
    AboutWindow::showSplash(workspace.programFolder(), programFiles.line(SettingFile::LinksIni, 1));

    GuiPrompter prompter;
    MainWindow window(workspace, prompter, homeOverride);
    prompter.setParent(&window);
    QString error;
    if (!window.initialize(&error)) {
        QApplication::restoreOverrideCursor();
        // Detached from the window before the error is shown, so the error prompt has no parent
        // window.
        prompter.setParent(nullptr);
        prompter.error(error);
        return 1;
    }
    window.showForStart();
    const int status = app.exec();
    // A start the window reports as stopped exits with 1 even when the event loop itself returned
    // 0.
    return window.startStopped() ? 1 : status;
}
