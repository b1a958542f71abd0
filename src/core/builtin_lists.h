#pragma once

#include <QString>
#include <QStringList>

/** Lists the program carries with it: the built-in activity and food names, report settings titles, starter species. */
namespace BuiltinLists {

/** The 20 activity names written when no activity list file exists. */
const QStringList& activityNames();
/** Names appended to the activity list by the two list upgrades, in order. */
const QStringList& activityListUpgrade1();
const QStringList& activityListUpgrade2();
/** The activity list of a new installation: the built-in names with both upgrades applied. */
QStringList newInstallationActivityList();

/** The food box's built-in list, also the food item list of a new installation. */
const QStringList& foodItemNames();

/** A template row of the report print settings: its title and the orientation the program's reports of it have. */
struct ReportSettingsTemplate
{
    QString title;
    QString orientation;
};

/**
 * The titles under which report print settings are kept per workstation, as a new installation's template rows. A
 * stored row turns every report of its title, so each template carries the orientation those reports are drawn in
 * (the cage cards and charts lie on their long side; labels print as they are drawn).
 */
const QList<ReportSettingsTemplate>& reportSettingsTemplates();

struct StarterSpecies
{
    const char* commonName;
    const char* species;
    int incubationDays; // 0 for live bearers
    const char* clutchPrefix;
};
/** Commonly kept species offered in a new installation. */
const QList<StarterSpecies>& starterSpecies();

} // namespace BuiltinLists
