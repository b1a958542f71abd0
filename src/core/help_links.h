#pragma once

#include "paths.h"

#include <QString>
#include <QUrl>

class SettingsFiles;

/** Where the Help menu's commands lead: the addresses of `links.ini`, or the keeper's guide when Help names none. */
namespace HelpLinks {

/**
 * "Help": the address on line 1 of `links.ini`; when it names none, the keeper's guide shipped with the program.
 * An empty URL when the guide is missing too, with the message naming where it was looked for. locate finds the
 * guide (Paths::guideFile; tests give another).
 */
using GuideLocator = QString (*)(QStringList* searched);
QUrl help(const SettingsFiles& files, QString* error, GuideLocator locate = &Paths::guideFile);

/** "Online Forum": the address on line 2 of `links.ini`; an empty URL with the message when it names none. */
QUrl forum(const SettingsFiles& files, QString* error);

} // namespace HelpLinks
