#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/** The activity names the system knows, what each one means, and the rules that depend only on a name. */
namespace ActivityVocabulary {

/** What a name means to the rest of the system. Names are compared exactly (case matters). */
enum class Kind {
    Feeding,            // "Feed", "Regurge"
    Measurement,        // "Measurements"
    BreedingAnySex,     // "Cycled", "Cooling", "Burmation"
    BreedingNotOnMales, // "Pairing", "Separate", "Courting", ...
    ClutchFemalesOnly,  // "Clutch (Eggs Laid)", "Clutch (Live Birth)"
    Plain,              // every other name, typed or listed
};

/** The five ways the activity entry switches its fields for a name. */
enum class Mode { Feeding, Measurement, Breeding, Clutch, Plain };

Kind kindOf(const QString& name);
Mode modeOf(const QString& name);

// The names that steer behaviour elsewhere.
QString feed();
QString regurge();
QString measurements();
QString follicles();
QString pairing();
QString eggsLaid();
QString liveBirth();
QString shed();
QString opaque();
QString defecate();
QString urate();
QString medication();
QString courting();
QString copulation();
QString ovulation();
QString separate();
QString postOvulationShed();
QString waterChange();
QString substrateChange();
QString spotClean();

bool isClutch(const QString& name);
bool isFeeding(const QString& name);

/** The twelve breeding records shown by "Show Breeding Records Only". */
const QStringList& breedingRecordNames();
bool isBreedingRecord(const QString& name);

/** The 25 names the Activity Items editor refuses to delete. */
const QStringList& protectedNames();

/** The names the quick post buttons of the Activity tab post, in button order. */
const QStringList& quickPostNames();

/** Longest activity name the `Activity` field holds. */
constexpr int MaxNameLength = 100;

/**
 * The refusal message when the name may not be recorded for an animal of this sex, or nullopt when it may:
 * breeding names other than "Cycled", "Cooling" and "Burmation" are refused on sex "M", clutch names on any sex
 * but "F".
 */
std::optional<QString> sexRefusal(const QString& name, const QString& sex);

QString notOnMalesMessage();
QString femalesOnlyMessage();

} // namespace ActivityVocabulary
