#include "export_files.h"

#include "workspace.h"

namespace ExportFiles {

QString folder(const Workspace& ws)
{
    return ws.reportExportPath().isEmpty() ? ws.installationPath() + QStringLiteral("exportreports/")
                                           : ws.reportExportPath();
}

QString nameFor(const QString& title, const QString& ending)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (const QChar c : title)
        name += forbidden.contains(c) || c.category() == QChar::Other_Control ? QLatin1Char('-') : c;
    // No hidden file, nothing a Windows folder refuses at the end, and room for the ending in a name's 255 characters.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    name.truncate(200);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("report");
    if (!name.endsWith(ending, Qt::CaseInsensitive))
        name += ending;
    return name;
}

} // namespace ExportFiles
