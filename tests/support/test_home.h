#pragma once

#include "qt_printers.h"
#include "workspace.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

/**
 * A temporary program folder with, on request, a new installation in its default place and a workspace opened on
 * it. Everything is removed when the fixture goes.
 */
class TestHome
{
public:
    TestHome();

    QString root() const { return m_dir.path() + QStringLiteral("/"); }
    /** The program folder (this workstation's settings files). */
    QString programFolder() const { return root() + QStringLiteral("home/"); }
    /** The default installation path under the program folder. */
    QString installationPath() const { return programFolder() + QStringLiteral("installation/"); }
    QString dataDirectory() const { return installationPath() + QStringLiteral("Data/"); }

    /** Makes a new installation at the default path; the test fails when that fails. */
    void createInstallation();
    /**
     * Makes a data directory of the oldest layout at the default path: the tables without the columns the upgrade
     * steps add, one usersetup row, no marker files and no list files.
     */
    void createOldestLayout();
    /** A workspace on the installation with its database open (the installation is made when missing). */
    Workspace& workspace();

    /**
     * Takes a current data directory back to before the upgrade chain: drops every column the steps add (with the
     * indexes on them) and deletes every marker file.
     */
    static void dropUpgradeColumns(Database& db, const QString& dataDirectory);

    /** Writes a file with the lines (CR LF), making its folder. */
    static void writeLines(const QString& path, const QStringList& lines);
    static QStringList readLines(const QString& path);
    static void touch(const QString& path);

    /**
     * Runs check in a child process whose file permissions bind: run as root (as CI does), the child drops to the
     * unprivileged user nobody first, and the temporary folder is opened to it. True when check returned true;
     * check reports its own failures on standard error (test assertions in the child do not reach the parent).
     */
    bool runUnprivileged(const std::function<bool()>& check);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Workspace> m_ws;
};
