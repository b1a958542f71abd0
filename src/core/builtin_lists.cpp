/*
 * Serves the program's built-in lists. Each list is a function-local static that C++ builds once,
 * on its first call, and is then returned by const reference, so every caller shares that one
 * copy. newInstallationActivityList is the exception: it builds a new list on each call by joining
 * the base activity names with the two upgrade lists, in that order. The report templates pair
 * each title with an orientation text. The starter species hold plain C strings that point at
 * string literals, which live for the whole run.
 */
#include "builtin_lists.h"

namespace BuiltinLists {

const QStringList& activityNames()
{
    // There are 20 base names. The header promises exactly this count for a new activity list
    // file, so adding or removing a name here changes that file.
    static const QStringList names{
        QStringLiteral("Feed"),
        QStringLiteral("Regurge"),
        QStringLiteral("Observation"),
        QStringLiteral("Cage Maintenance"),
        QStringLiteral("Defecate"),
        QStringLiteral("Urate"),
        QStringLiteral("Opaque"),
        QStringLiteral("Shed"),
        QStringLiteral("Measurements"),
        QStringLiteral("Medication"),
        QStringLiteral("Cycled"),
        QStringLiteral("Cooling"),
        QStringLiteral("Burmation"),
        QStringLiteral("Pairing"),
        QStringLiteral("Courting"),
        QStringLiteral("Copulation"),
        QStringLiteral("Follicles"),
        QStringLiteral("Ovulation"),
        QStringLiteral("Clutch (Eggs Laid)"),
        QStringLiteral("Clutch (Live Birth)"),
    };
    return names;
}

const QStringList& activityListUpgrade1()
{
    // The five names are appended, in this order, when the first list upgrade runs.
    static const QStringList names{QStringLiteral("Spot Clean"), QStringLiteral("Water Change"),
                                   QStringLiteral("Substrate Change"), QStringLiteral("Follicles"),
                                   QStringLiteral("Separate")};
    return names;
}

const QStringList& activityListUpgrade2()
{
    static const QStringList names{QStringLiteral("Post Ovulation Shed")};
    return names;
}

// The result is the 20 base names, then the five first-upgrade names, then the one second-upgrade
// name, for 26 entries in that order.
QStringList newInstallationActivityList()
{
    return activityNames() + activityListUpgrade1() + activityListUpgrade2();
}

const QStringList& foodItemNames()
{
    // There are 20 food names. The same list fills the food box and the food item list of a new
    // installation.
    static const QStringList names{
        QStringLiteral("Pinky Mouse"), QStringLiteral("Fuzzy Mouse"),  QStringLiteral("Hopper Mouse"),
        QStringLiteral("Small Mouse"), QStringLiteral("Medium Mouse"), QStringLiteral("Large Mouse"),
        QStringLiteral("Jumbo Mouse"), QStringLiteral("Pinky Rat"),    QStringLiteral("Fuzzy Rat"),
        QStringLiteral("Hopper Rat"),  QStringLiteral("Pup Rat"),      QStringLiteral("Small Rat"),
        QStringLiteral("Medium Rat"),  QStringLiteral("Large Rat"),    QStringLiteral("Jumbo Rat"),
        QStringLiteral("Guinea Pig"),  QStringLiteral("Rabbit"),       QStringLiteral("Chicken"),
        QStringLiteral("Pig"),         QStringLiteral("Goat"),
    };
    return names;
}

const QList<ReportSettingsTemplate>& reportSettingsTemplates()
{
    // These two locals are rebuilt on every call, but they are read only the first time, when the
    // static list below is initialised.
    const QString portrait = QStringLiteral("orPortrait");
    const QString landscape = QStringLiteral("orLandscape");
    // There are eleven rows. The five cage card and chart titles are landscape; the six report and
    // label titles are portrait.
    static const QList<ReportSettingsTemplate> templates{
        {QStringLiteral("Activity and Financial Reports"), portrait},
        {QStringLiteral("Barcode Labels"), portrait},
        {QStringLiteral("Main Screen Barcode Label"), portrait},
        {QStringLiteral("Main Screen Atl Barcode Label"), portrait},
        {QStringLiteral("Clutch Label"), portrait},
        {QStringLiteral("Cage Card 4x6"), landscape},
        {QStringLiteral("Cage Card 4x6 All"), landscape},
        {QStringLiteral("Cage Card 5x7"), landscape},
        {QStringLiteral("Cage Card 5x7 All"), landscape},
        {QStringLiteral("Cage Label 5164"), portrait},
        {QStringLiteral("Charts"), landscape},
    };
    return templates;
}

const QList<StarterSpecies>& starterSpecies()
{
    // The number column is the incubation length, and the three boas carry 0 because they are live
    // bearers. The last column is the clutch prefix.
    static const QList<StarterSpecies> list{
        {"Ball Python", "Python regius", 58, "BP"},
        {"Burmese Python", "Python bivittatus", 60, "BUR"},
        {"Blood Python", "Python brongersmai", 75, "BLP"},
        {"Carpet Python", "Morelia spilota", 55, "CP"},
        {"Green Tree Python", "Morelia viridis", 50, "GTP"},
        {"Children's Python", "Antaresia childreni", 55, "CHP"},
        {"Boa Constrictor", "Boa constrictor", 0, "BC"},
        {"Rosy Boa", "Lichanura trivirgata", 0, "RB"},
        {"Kenyan Sand Boa", "Eryx colubrinus", 0, "KSB"},
        {"Corn Snake", "Pantherophis guttatus", 60, "CS"},
        {"Rat Snake", "Pantherophis obsoletus", 65, "RS"},
        {"California Kingsnake", "Lampropeltis californiae", 60, "CK"},
        {"Milk Snake", "Lampropeltis triangulum", 60, "MS"},
        {"Gopher Snake", "Pituophis catenifer", 65, "GS"},
        {"Western Hognose", "Heterodon nasicus", 55, "WH"},
        {"Leopard Gecko", "Eublepharis macularius", 45, "LG"},
        {"Crested Gecko", "Correlophus ciliatus", 70, "CG"},
        {"Bearded Dragon", "Pogona vitticeps", 60, "BD"},
    };
    return list;
}

} // namespace BuiltinLists
