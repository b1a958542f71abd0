#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

/**
 * The command words a scanner sends from the key sheets and labels, and the activity name each one posts. The batch
 * parser, the batch posting and the live scan all read them here. Words are upper case and compared exactly.
 */
namespace ScanWords {

/** "FEED": followed by a food code it is a feeding of that food item. */
QString feedPrefix();
/** "RACK": followed by a rack code, the line applies to every animal in the rack. */
QString rackPrefix();
/** "EGG": followed by a clutch barcode, brings the clutch up. */
QString eggPrefix();
/** "WGHT": the weight in grams follows. */
QString weight();
/** "REFU", "SENT", "FORC": the food was refused, scented, force fed. */
QString refused();
QString scented();
QString forced();
bool isFeedingFlag(const QString& word);

/** The food-state words and the state each gives a batch row: "STATELV" "LV", "STATEPK" "PK", "STATEFT" "FT". */
const QList<std::pair<QString, QString>>& foodStateWords();
/** The maintenance words a rack line records on its rack: "WATR" `lastwater`, "SUBC" `lastsub`, "SPOT" `lastspot`. */
const QList<std::pair<QString, QString>>& rackDateWords();

/** "PAIR", "POVS", "KLCH", "LTTR", "COUR", "COPU", "FOLL", "OVUL", "SEPA": they may carry a male and a morph key. */
const QStringList& breedingWords();
/** The breeding words a count follows in a batch line: "KLCH", "LTTR", "FOLL". */
const QStringList& countedWords();
/** "KLCH" and "LTTR": they open a clutch record. */
const QStringList& clutchWords();
/** "WATR", "SUBC", "SPOT", "DEFE", "URAT", "OPAQ", "SHED": maintenance and observation. */
const QStringList& observationWords();

/** "PRINT", "EXPORT", "EGGLAY": the live scan prints the animal's barcode label, export label, egg-laying history. */
QString printLabel();
QString exportLabel();
QString eggLayLabel();

/**
 * "EMPTY": a line of "Build Rack With Scanner" that leaves its tub alone, as a blank line does. A scanner cannot send
 * an empty line, so the empty tub key carries this word.
 */
QString emptyTub();
/** Whether a scanned line is the empty tub word: any letter case, blanks around it ignored. */
bool isEmptyTub(const QString& line);

/** The live scan's words in the order it tests them. "OPAQ", "URAT", "SHED", "DEFE": a quick post stored at once. */
const QStringList& liveStoredWords();
/** "SUBC", "WATR", "SPOT": a new row of the activity dialog stored at once. */
const QStringList& liveMaintenanceWords();
/** "POVS", "PAIR", "COUR", "SEPA", "COPU", "FOLL", "OVUL", "KLCH", "LTTR": a new row that waits for the male. */
const QStringList& liveBreedingWords();
/** "FOLL": its row waits for the follicle size instead. */
QString follicleWord();

bool isBreedingWord(const QString& word);
bool isCountedWord(const QString& word);
bool isObservationWord(const QString& word);

/**
 * The activity name a command word posts: "Feed" for a feeding word (with or without its food code), "Measurements"
 * for "WGHT", "Shed" for "SHED", "Clutch (Eggs Laid)" for "KLCH", and so on. Empty for a word that posts no activity
 * of its own ("REFU", "SENT", "FORC", the food states, "RACK", "EGG", the label words) and for any other text.
 */
QString activityName(const QString& word);

} // namespace ScanWords
