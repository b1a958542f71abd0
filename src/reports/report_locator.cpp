/*
 * Turns a report name or path into an absolute file path. A plain name is checked, given the
 * ".rpt" ending when it lacks one, and looked up first in the installation's Reports folder and
 * then in the installed reports folder. Text with a folder part is taken as a path. On failure
 * each lookup returns an empty string and writes the reason to error when it is non-null.
 */
#include "report_locator.h"

#include "paths.h"

#include <QDir>
#include <QFileInfo>

namespace ReportLocator {

namespace {

bool hasFolderPart(const QString& text)
{
    // A slash, a backslash or an absolute form marks the text as a path rather than a name.
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(text);
}

QString withEnding(const QString& name)
{
    // Case is ignored, so "Sales.RPT" stays as it is and "Sales" becomes "Sales.rpt".
    return name.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".rpt");
}

} // namespace

QString nameError(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("The report name is empty.");
    // A colon would make a drive-relative path on Windows ("C:x.rpt"); dots alone name folders.
    if (hasFolderPart(name) || name.contains(QLatin1Char(':')) || name == QStringLiteral(".") ||
        name == QStringLiteral(".."))
        return QStringLiteral("The report name \"%1\" is not a plain file name; reports are found by file name in "
                              "the Reports folders.")
            .arg(name);
    return QString();
}

QString find(const QString& name, const QString& installationPath, QString* error, const QString& installedFolder)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return QString();
    };
    if (const QString why = nameError(name); !why.isEmpty())
        return fail(why);
    const QString file = withEnding(name);
    const QString local = Paths::asFolder(QDir(installationPath).filePath(QStringLiteral("Reports")));
    const QString installed =
        installedFolder.isEmpty() ? Paths::installedReportsFolder() : Paths::asFolder(installedFolder);
    // The local folder is tried first, so a report there shadows an installed report of the same
    // name.
    for (const QString& folder : {local, installed}) {
        const QFileInfo info(folder + file);
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return fail(QStringLiteral("The report \"%1\" is neither in %2 nor in %3.").arg(file, local, installed));
}

QString findNameOrPath(const QString& text, const QString& installationPath, QString* error,
                       const QString& installedFolder)
{
    // Paths skip the name checks and both Reports folders.
    if (!hasFolderPart(text))
        return find(text, installationPath, error, installedFolder);
    const QFileInfo info(text);
    if (info.isFile())
        return info.absoluteFilePath();
    if (error)
        *error = QStringLiteral("The report file \"%1\" does not exist.").arg(text);
    return QString();
}

} // namespace ReportLocator
