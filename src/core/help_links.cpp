#include "help_links.h"

#include "settings_files.h"
#include "shell_messages.h"

namespace HelpLinks {

QUrl help(const SettingsFiles& files, QString* error, GuideLocator locate)
{
    const QString address = files.line(SettingFile::LinksIni, 1).trimmed();
    if (!address.isEmpty())
        return QUrl::fromUserInput(address);
    QStringList searched;
    // searched collects the places tried, for the message.
    const QString guide = locate(&searched);
    if (guide.isEmpty()) {
        if (error)
            *error = ShellMessages::guideMissing(searched);
        return {};
    }
    return QUrl::fromLocalFile(guide);
}

QUrl forum(const SettingsFiles& files, QString* error)
{
    const QString address = files.line(SettingFile::LinksIni, 2).trimmed();
    if (address.isEmpty()) {
        if (error)
            *error = ShellMessages::noForumAddress(files.path(SettingFile::LinksIni));
        return {};
    }
    return QUrl::fromUserInput(address);
}

} // namespace HelpLinks
