#pragma once

#include <QString>
#include <QStringList>

/** The texts the main window's own commands show (default date, PC mode, Help, pending edits). */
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

/** A report or label run whose selection finds nothing: no page is printed or shown. */
inline QString noRecordsToPrint()
{
    return QStringLiteral("No records to print.");
}

/** Leaving a record with edits not stored yet: Yes stores them, No throws them away. */
inline QString saveChanges()
{
    return QStringLiteral("Would you like to save changes?");
}

/** Help found no address in links.ini and no guide in any of the places looked at. */
inline QString guideMissing(const QStringList& searched)
{
    return QStringLiteral("The keeper's guide was not found. It was looked for at:\n") +
           searched.join(QLatin1Char('\n'));
}
/** Online Forum found no address in links.ini. */
inline QString noForumAddress(const QString& linksFile)
{
    return QStringLiteral("No forum address is set up: write it on line 2 of %1.").arg(linksFile);
}
/** The desktop has nothing to open an address with. */
inline QString cannotOpen(const QString& address)
{
    return QStringLiteral("%1 could not be opened: no web browser is set up on this workstation.").arg(address);
}

} // namespace ShellMessages
