/*
 * Classifies activity names into kinds and entry modes and holds the fixed name lists the rest of
 * the program checks against. The two private lists in the anonymous namespace feed kindOf and
 * breedingRecordNames, and through it protectedNames, so a breeding name added there changes all
 * three. modeOf and sexRefusal both go through kindOf. Each list is a function-local static built
 * on its first call and returned by reference, so every caller shares one copy.
 */
#include "activity_vocabulary.h"

namespace ActivityVocabulary {
namespace {

// Breeding names allowed on any sex; sexRefusal never refuses them.
const QStringList& anySexBreeding()
{
    static const QStringList names{QStringLiteral("Cycled"), QStringLiteral("Cooling"), QStringLiteral("Burmation")};
    return names;
}

// Breeding names refused on sex "M"; coming after the any-sex list, they set the middle of
// breedingRecordNames' order.
const QStringList& notOnMalesBreeding()
{
    static const QStringList names{QStringLiteral("Pairing"),
                                   QStringLiteral("Separate"),
                                   QStringLiteral("Courting"),
                                   QStringLiteral("Copulation"),
                                   QStringLiteral("Follicles"),
                                   QStringLiteral("Ovulation"),
                                   QStringLiteral("Post Ovulation Shed")};
    return names;
}

} // namespace

QString feed()
{
    return QStringLiteral("Feed");
}
QString regurge()
{
    return QStringLiteral("Regurge");
}
QString measurements()
{
    return QStringLiteral("Measurements");
}
QString follicles()
{
    return QStringLiteral("Follicles");
}
QString pairing()
{
    return QStringLiteral("Pairing");
}
QString eggsLaid()
{
    return QStringLiteral("Clutch (Eggs Laid)");
}
QString liveBirth()
{
    return QStringLiteral("Clutch (Live Birth)");
}
QString shed()
{
    return QStringLiteral("Shed");
}
QString opaque()
{
    return QStringLiteral("Opaque");
}
QString defecate()
{
    return QStringLiteral("Defecate");
}
QString urate()
{
    return QStringLiteral("Urate");
}
QString medication()
{
    return QStringLiteral("Medication");
}

QString courting()
{
    return QStringLiteral("Courting");
}
QString copulation()
{
    return QStringLiteral("Copulation");
}
QString ovulation()
{
    return QStringLiteral("Ovulation");
}
QString separate()
{
    return QStringLiteral("Separate");
}
QString postOvulationShed()
{
    return QStringLiteral("Post Ovulation Shed");
}
QString waterChange()
{
    return QStringLiteral("Water Change");
}
QString substrateChange()
{
    return QStringLiteral("Substrate Change");
}
QString spotClean()
{
    return QStringLiteral("Spot Clean");
}

// Comparisons are exact and case-sensitive, so "feed" is Plain, not Feeding. The five name groups
// do not overlap, so the order of the tests decides nothing, and a name in none of them falls to
// Plain. Example: "Follicles" is in the not-on-males list and gives BreedingNotOnMales.
Kind kindOf(const QString& name)
{
    if (name == feed() || name == regurge())
        return Kind::Feeding;
    if (name == measurements())
        return Kind::Measurement;
    if (anySexBreeding().contains(name))
        return Kind::BreedingAnySex;
    if (notOnMalesBreeding().contains(name))
        return Kind::BreedingNotOnMales;
    if (isClutch(name))
        return Kind::ClutchFemalesOnly;
    return Kind::Plain;
}

// Both breeding kinds map to Mode::Breeding, so the mode drops the sex distinction that only
// sexRefusal uses. Plain breaks out so that the single return after the switch also covers it.
Mode modeOf(const QString& name)
{
    switch (kindOf(name)) {
    case Kind::Feeding:
        return Mode::Feeding;
    case Kind::Measurement:
        return Mode::Measurement;
    case Kind::BreedingAnySex:
    case Kind::BreedingNotOnMales:
        return Mode::Breeding;
    case Kind::ClutchFemalesOnly:
        return Mode::Clutch;
    case Kind::Plain:
        break;
    }
    return Mode::Plain;
}

bool isClutch(const QString& name)
{
    return name == eggsLaid() || name == liveBirth();
}

bool isFeeding(const QString& name)
{
    return kindOf(name) == Kind::Feeding;
}

const QStringList& breedingRecordNames()
{
    // Three any-sex, seven not-on-males and two clutch names make the twelve, in that order.
    static const QStringList names = anySexBreeding() + notOnMalesBreeding() + QStringList{eggsLaid(), liveBirth()};
    return names;
}

bool isBreedingRecord(const QString& name)
{
    return breedingRecordNames().contains(name);
}

// Thirteen listed names plus the twelve breeding records make the 25. "Follicles" and "Pairing"
// come in only through the breeding list.
const QStringList& protectedNames()
{
    static const QStringList names = QStringList{QStringLiteral("Feed"),         QStringLiteral("Regurge"),
                                                 QStringLiteral("Observation"),  QStringLiteral("Cage Maintenance"),
                                                 QStringLiteral("Defecate"),     QStringLiteral("Urate"),
                                                 QStringLiteral("Opaque"),       QStringLiteral("Shed"),
                                                 QStringLiteral("Measurements"), QStringLiteral("Medication"),
                                                 QStringLiteral("Water Change"), QStringLiteral("Substrate Change"),
                                                 QStringLiteral("Spot Clean")} +
                                     breedingRecordNames();
    return names;
}

const QStringList& quickPostNames()
{
    static const QStringList names{defecate(), urate(), opaque(), shed(), feed(), measurements(), pairing()};
    return names;
}

QString notOnMalesMessage()
{
    return QStringLiteral("Pairing, Separate, Courting and Copulation records may only be entered on female activity "
                          "record.");
}

QString femalesOnlyMessage()
{
    return QStringLiteral("Eggs Laid or Live Birth records may only be entered on female activity record.");
}

// Example: "Pairing" on sex "M" returns notOnMalesMessage(), and on "F" or an empty sex it returns
// nullopt. "Clutch (Eggs Laid)" is refused on every sex except exactly "F", the empty sex
// included, so an unknown sex blocks clutches but not other breeding names.
std::optional<QString> sexRefusal(const QString& name, const QString& sex)
{
    const Kind kind = kindOf(name);
    if (kind == Kind::BreedingNotOnMales && sex == QLatin1String("M"))
        return notOnMalesMessage();
    if (kind == Kind::ClutchFemalesOnly && sex != QLatin1String("F"))
        return femalesOnlyMessage();
    return std::nullopt;
}

} // namespace ActivityVocabulary
