#pragma once

#include <QString>

/** The texts the main window's own commands show (default date, PC mode). */
namespace ShellMessages {

inline QString enableInSetup()
{
    return QStringLiteral("Please enable in system setup screen.");
}
inline QString closingForPcMode()
{
    return QStringLiteral("Vexlo will now close. Next startup will be PC mode.");
}
/** The debug message after the default activity date was chosen at start. */
inline QString defaultDateChosen(const QString& shownDate)
{
    return QStringLiteral("date is ") + shownDate;
}

} // namespace ShellMessages
