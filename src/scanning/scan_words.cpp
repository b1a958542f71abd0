/*
 * Defines the scanner command words as functions that return fixed text, the word groups that the
 * batch parser, the batch posting and the live scan consult, and the mapping from a command word
 * to the activity name it posts. Each group is a function-local static, built once on its first
 * call and returned by reference, so every caller shares one list. Membership tests compare
 * exactly and are case sensitive; only isEmptyTub trims and ignores case. activityName tests the
 * feed prefix before its table, so any word beginning with the prefix posts the feeding activity.
 */
#include "scan_words.h"

#include "activity_vocabulary.h"

#include <QHash>

namespace ScanWords {

QString feedPrefix()
{
    return QStringLiteral("FEED");
}
QString rackPrefix()
{
    return QStringLiteral("RACK");
}
QString eggPrefix()
{
    return QStringLiteral("EGG");
}
QString weight()
{
    return QStringLiteral("WGHT");
}
QString refused()
{
    return QStringLiteral("REFU");
}
QString scented()
{
    return QStringLiteral("SENT");
}
QString forced()
{
    return QStringLiteral("FORC");
}

QString printLabel()
{
    return QStringLiteral("PRINT");
}
QString exportLabel()
{
    return QStringLiteral("EXPORT");
}
QString eggLayLabel()
{
    return QStringLiteral("EGGLAY");
}

QString emptyTub()
{
    return QStringLiteral("EMPTY");
}

bool isEmptyTub(const QString& line)
{
    // Trimming first lets a line with surrounding blanks or a trailing carriage return still
    // match, and case is ignored: " empty\r" trims to "empty" and counts as the empty tub word.
    return line.trimmed().compare(emptyTub(), Qt::CaseInsensitive) == 0;
}

bool isFeedingFlag(const QString& word)
{
    // An exact, case-sensitive match against the three flag words, so "refu" or "REFU " is not a
    // flag.
    return word == refused() || word == scented() || word == forced();
}

const QList<std::pair<QString, QString>>& foodStateWords()
{
    // Each pair is the scanned word first and then the state code it gives the row. Callers
    // iterate the list in this order.
    static const QList<std::pair<QString, QString>> words{{QStringLiteral("STATELV"), QStringLiteral("LV")},
                                                          {QStringLiteral("STATEPK"), QStringLiteral("PK")},
                                                          {QStringLiteral("STATEFT"), QStringLiteral("FT")}};
    return words;
}

const QList<std::pair<QString, QString>>& rackDateWords()
{
    // Each pair is the scanned word first and then the rack date field it sets. All three words
    // also appear in observationWords.
    static const QList<std::pair<QString, QString>> words{{QStringLiteral("WATR"), QStringLiteral("lastwater")},
                                                          {QStringLiteral("SUBC"), QStringLiteral("lastsub")},
                                                          {QStringLiteral("SPOT"), QStringLiteral("lastspot")}};
    return words;
}

const QStringList& breedingWords()
{
    // countedWords and clutchWords are subsets of this list; a word added to either of them
    // belongs here as well, or isBreedingWord would reject it.
    static const QStringList words{QStringLiteral("PAIR"), QStringLiteral("POVS"), QStringLiteral("KLCH"),
                                   QStringLiteral("LTTR"), QStringLiteral("COUR"), QStringLiteral("COPU"),
                                   QStringLiteral("FOLL"), QStringLiteral("OVUL"), QStringLiteral("SEPA")};
    return words;
}

const QStringList& countedWords()
{
    // Every word here is also in breedingWords.
    static const QStringList words{QStringLiteral("KLCH"), QStringLiteral("LTTR"), QStringLiteral("FOLL")};
    return words;
}

const QStringList& clutchWords()
{
    // A subset of both countedWords and breedingWords.
    static const QStringList words{QStringLiteral("KLCH"), QStringLiteral("LTTR")};
    return words;
}

const QStringList& observationWords()
{
    static const QStringList words{QStringLiteral("WATR"), QStringLiteral("SUBC"), QStringLiteral("SPOT"),
                                   QStringLiteral("DEFE"), QStringLiteral("URAT"), QStringLiteral("OPAQ"),
                                   QStringLiteral("SHED")};
    return words;
}

QString follicleWord()
{
    return QStringLiteral("FOLL");
}

const QStringList& liveStoredWords()
{
    // The four live lists share no word, so the order in which the live scan tests them decides
    // nothing between them.
    static const QStringList words{QStringLiteral("OPAQ"), QStringLiteral("URAT"), QStringLiteral("SHED"),
                                   QStringLiteral("DEFE")};
    return words;
}

const QStringList& liveMaintenanceWords()
{
    static const QStringList words{QStringLiteral("SUBC"), QStringLiteral("WATR"), QStringLiteral("SPOT")};
    return words;
}

const QStringList& liveBreedingWords()
{
    // FOLL comes from follicleWord(), so this list and the follicle check always agree on the
    // word.
    static const QStringList words{QStringLiteral("POVS"), QStringLiteral("PAIR"), QStringLiteral("COUR"),
                                   QStringLiteral("SEPA"), QStringLiteral("COPU"), follicleWord(),
                                   QStringLiteral("OVUL"), QStringLiteral("KLCH"), QStringLiteral("LTTR")};
    return words;
}

bool isBreedingWord(const QString& word)
{
    // A linear, exact search over the nine breeding words.
    return breedingWords().contains(word);
}

bool isCountedWord(const QString& word)
{
    return countedWords().contains(word);
}

bool isObservationWord(const QString& word)
{
    return observationWords().contains(word);
}

QString activityName(const QString& word)
{
    using namespace ActivityVocabulary;
    // Built once, on the first call. The keys are bare words; feeding words carry a food code
    // after the prefix, so they are handled before this table is consulted.
    static const QHash<QString, QString> names{
        {weight(), measurements()},
        {QStringLiteral("SHED"), shed()},
        {QStringLiteral("DEFE"), defecate()},
        {QStringLiteral("URAT"), urate()},
        {QStringLiteral("OPAQ"), opaque()},
        {QStringLiteral("SPOT"), spotClean()},
        {QStringLiteral("SUBC"), substrateChange()},
        {QStringLiteral("WATR"), waterChange()},
        {QStringLiteral("PAIR"), pairing()},
        {QStringLiteral("COUR"), courting()},
        {QStringLiteral("COPU"), copulation()},
        {QStringLiteral("FOLL"), follicles()},
        {QStringLiteral("OVUL"), ovulation()},
        {QStringLiteral("SEPA"), separate()},
        {QStringLiteral("POVS"), postOvulationShed()},
        {QStringLiteral("KLCH"), eggsLaid()},
        {QStringLiteral("LTTR"), liveBirth()},
    };
    // Any text that starts with the prefix gives feed(), whether it is the bare "FEED" or "FEED"
    // followed by a food code. No table key equals such a word.
    if (word.startsWith(feedPrefix()))
        return feed();
    // value() gives an empty string for a word with no entry, which is how the words that post no
    // activity of their own come out empty.
    return names.value(word);
}

} // namespace ScanWords
