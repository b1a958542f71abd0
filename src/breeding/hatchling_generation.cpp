/*
 * Generates the hatchling animal records of one clutch. run first checks the clutch record's final
 * number against its total and the hatch date, then reads the setup row, the ID segment settings
 * and the dam's species row, all before any write. One write transaction then flags the clutch,
 * inserts one animal per hatchling with an ID built from the segments and the species counter, and
 * advances the counters. Prompts that wait on the keeper come before or after that transaction,
 * and debug messages raised inside it are shown after it ends.
 */
#include "hatchling_generation.h"

#include "animal_store.h"
#include "clutch_records.h"
#include "codes.h"
#include "database.h"
#include "date_text.h"
#include "hatchling_segments.h"
#include "progress.h"
#include "prompter.h"
#include "workspace.h"

#include <QSqlQuery>
#include <array>

namespace {

using P = AnimalValues::Part;

// A value counts as empty when it is null or only whitespace, so a field holding "  " is treated
// like a missing one.
bool isEmpty(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

/** Raises the skip-ID-prompt flag while hatchlings are made; lowers it whatever happens. */
class SkipIdPrompt
{
public:
    // The earlier value of the flag is kept so that the destructor restores it rather than forcing
    // it false. Copying is deleted so the restore happens only once.
    explicit SkipIdPrompt(RunFlags& flags) : m_flags(flags), m_was(flags.skipIdPrompt) { m_flags.skipIdPrompt = true; }
    ~SkipIdPrompt() { m_flags.skipIdPrompt = m_was; }
    SkipIdPrompt(const SkipIdPrompt&) = delete;
    SkipIdPrompt& operator=(const SkipIdPrompt&) = delete;

private:
    RunFlags& m_flags;
    bool m_was;
};

/** One parent's fields the hatchlings take over. */
struct Parent
{
    bool found = false;
    QString id, name, source, damName, damId, damSource, sireName, sireId, sireSource;
};

// An empty ID or a failed load gives a Parent with found false. commonName and species are written
// only when the animal was loaded.
Parent readParent(Database& db, const QString& id, QString* commonName, QString* species, QString* error)
{
    Parent p;
    if (id.isEmpty())
        return p;
    const std::optional<AnimalValues> v = AnimalStore::load(db, id, error);
    if (!v)
        return p;
    p.found = true;
    p.id = id;
    p.name = v->text(P::Master, QStringLiteral("Name"));
    p.source = v->text(P::Master, QStringLiteral("Source"));
    p.damName = v->text(P::Master, QStringLiteral("DamName"));
    p.damId = v->text(P::Master, QStringLiteral("DamID"));
    p.sireName = v->text(P::Master, QStringLiteral("SireName"));
    p.sireId = v->text(P::Master, QStringLiteral("SireID"));
    p.damSource = v->text(P::Master2, QStringLiteral("Damsource"));
    p.sireSource = v->text(P::Master2, QStringLiteral("Siresource"));
    if (commonName)
        *commonName = v->text(P::Master, QStringLiteral("CommonName"));
    if (species)
        *species = v->text(P::Master, QStringLiteral("Species"));
    return p;
}

// For example, k 2 and suffix "value" give "s2value", the usersetup column of segment 2.
QString segmentField(int k, const char* suffix)
{
    return QStringLiteral("s%1%2").arg(k).arg(QLatin1String(suffix));
}

/** Whole non-negative number written in plain decimal, as the setup stores a segment's next value. */
std::optional<qint64> counterValue(const QVariant& v)
{
    // An empty value counts as 0 and "12" gives 12. "-3", "1.5" and "abc" give nullopt, which run
    // reports as a setup error.
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

} // namespace

HatchlingGeneration::HatchlingGeneration(Workspace& ws, Prompter& prompter, Progress& progress)
    : m_ws(ws), m_prompter(prompter), m_progress(progress)
{
}

// Each early stop before the transaction writes nothing, except the "Bad scan." path, which stores
// the emptied final number.
GenerationResult HatchlingGeneration::run(const QString& damId, const QString& clutchId)
{
    GenerationResult result;
    Database& db = m_ws.db();
    const bool debug = m_ws.files().isOn(SettingFile::Debug);
    // stop shows the message when there is one, sets the outcome and returns the result as built
    // so far.
    const auto stop = [&](const QString& message,
                          GenerationResult::Outcome outcome = GenerationResult::Outcome::Stopped) {
        if (!message.isEmpty())
            m_prompter.message(message);
        result.outcome = outcome;
        return result;
    };
    const auto debugMessage = [&](const QString& text) {
        if (debug)
            m_prompter.message(text);
    };

    QString error;
    const std::optional<QVariantMap> clutch = ClutchRecords::load(db, damId, clutchId, &error);
    // load gives nullopt both when the read fails (error set) and when no row matches; the second
    // case is reported with the empty clutch ID message.
    if (!clutch) {
        if (!error.isEmpty())
            return stop(error);
        return stop(ClutchRecords::emptyClutchIdMessage());
    }
    const auto value = [&](const char* field) { return clutch->value(QString::fromLatin1(field)); };

    // The final number and its total.
    const QVariant finalEggs = value("FinalNumberHatchlings");
    const QVariant finalLive = value("FinalNumberLiveBorn");
    if (isEmpty(finalEggs) && isEmpty(finalLive))
        return stop(QStringLiteral("You Must Enter the Final Number and save to Generate Records."));
    // The egg final number and the live-born final number are checked in the same way, each
    // against its own total.
    const struct
    {
        QVariant finalNumber;
        const char* finalField;
        QVariant total;
    } finals[] = {{finalEggs, "FinalNumberHatchlings", value("N_eggslaidtotal")},
                  {finalLive, "FinalNumberLiveBorn", value("N_totallive")}};
    for (const auto& f : finals) {
        if (isEmpty(f.finalNumber))
            continue;
        // Without a total there is nothing to check the final number against: nothing is changed.
        if (isEmpty(f.total))
            return stop(QStringLiteral("The clutch total is empty, so the Final Number can not be checked. Enter the "
                                       "total and save to Generate Records. Nothing was changed."));
        // A final number more than two above its total is refused: a total of 10 allows up to 12,
        // while 13 is refused.
        if (f.finalNumber.toInt() > f.total.toInt() + 2) {
            // The final number is emptied and stored; the message follows the commit it reports.
            QVariantMap edited = *clutch;
            // The emptied field differs from the original, so storeEdits writes it. Only a Failed
            // outcome shows its error; every other outcome ends with "Bad scan.".
            edited.insert(QString::fromLatin1(f.finalField), QVariant());
            if (ClutchRecords::storeEdits(db, *clutch, edited, &error) == ClutchRecords::StoreOutcome::Failed)
                return stop(error);
            return stop(QStringLiteral("Bad scan."));
        }
    }
    result.barcode = value("barcode").toString();

    // The egg final number takes precedence when both are filled: 5 eggs and 3 live born make 5
    // hatchlings.
    const int count = !isEmpty(finalEggs) ? finalEggs.toInt() : finalLive.toInt();
    if (count < 1)
        return stop(QStringLiteral("The Final Number must be at least 1 to Generate Records. Nothing was changed."));
    const bool live = ClutchRecords::kindOf(value("LiveOrEggs")) == ClutchRecords::Kind::Live;
    const QDate clutchDate = DateText::fromStored(value("Date").toString());
    const QDate hatchDate = DateText::fromStored(value("FirstEggPiping").toString());
    // A live birth takes the clutch date as its birth date, so only an egg clutch needs the hatch
    // date.
    if (!live && !hatchDate.isValid())
        return stop(QStringLiteral("Please enter the Actual Hatch Date and save to Generate Records. Nothing was "
                                   "changed."));

    // The hatchling ID settings.
    QSqlQuery setup;
    // The first usersetup row in table order is read together with its row key, which is used
    // later to write the segment counters back to this same row.
    if (!db.select(setup,
                   QStringLiteral("SELECT %1 AS setupkey, * FROM usersetup ORDER BY %2 LIMIT 1")
                       .arg(Database::rowKey(), Database::tableOrder()),
                   {}, &error) ||
        !setup.next())
        return stop(error.isEmpty() ? QStringLiteral("The setup record is missing. Nothing was changed.") : error);
    const QVariant setupKey = setup.value(QStringLiteral("setupkey"));
    // A nonzero s1prompt lets the keeper stop here and open the setup before anything is written.
    if (setup.value(QStringLiteral("s1prompt")).toInt() != 0) {
        if (m_prompter.confirm(QStringLiteral("Would you like to Verify ID Generation Data Before Proceeding."))) {
            m_prompter.information(QStringLiteral(
                "After reviewing ID information, please click Generate Tracking Records Again.  DO NOT FORGET to "
                "verify the data in the SPECIES Screen as well."));
            return stop({}, GenerationResult::Outcome::OpenSetup);
        }
    }
    debugMessage(QStringLiteral("set nsegs."));
    const SettingsFiles files = m_ws.files();
    if (!files.exists(SettingFile::SegsIni))
        return stop(QStringLiteral("Hatchling Generation Not Setup."), GenerationResult::Outcome::OpenSetup);
    // A count of 0 means the segment count cannot be used; the message quotes the first line of
    // the segments file.
    const int segments = HatchlingSegments::count(files);
    if (segments == 0)
        return stop(QStringLiteral("Hatchling Generation Not Setup. The number of ID segments must be 1 to 4 (it is "
                                   "\"%1\"). Nothing was changed.")
                        .arg(files.line(SettingFile::SegsIni, 1)),
                    GenerationResult::Outcome::OpenSetup);

    QString damCommonName;
    QString damSpecies;
    const Parent dam = readParent(db, damId, &damCommonName, &damSpecies, &error);
    if (!dam.found)
        return stop(error.isEmpty() ? AnimalStore::goneMessage(damId) : error);
    QSqlQuery species;
    // The species row is looked up by the dam's common name. Its key is kept for the counter
    // update at the end of the transaction.
    if (!db.select(species,
                   QStringLiteral("SELECT %1, ClutchPrefix, Hatchling FROM Species WHERE CommonName = ? ORDER BY %1 "
                                  "LIMIT 1")
                       .arg(Database::tableOrder()),
                   {damCommonName}, &error))
        return stop(error);
    if (!species.next() || isEmpty(species.value(1)))
        return stop(QStringLiteral("Species/Common Name not found in Species Screen. Generation Not Setup."));
    const QVariant speciesKey = species.value(0);
    const QString prefix = species.value(1).toString();
    // The species' Hatchling counter starts at 1 when it is empty, zero or negative.
    qint64 counter = species.value(2).toLongLong();
    if (counter < 1)
        counter = 1;
    // Both setup queries are finished before the write transaction opens, so no read stays active
    // across it.
    species.finish();
    debugMessage(QStringLiteral("nsegs %1").arg(segments));

    debugMessage(QStringLiteral("set delim."));
    const QString delimiter = HatchlingSegments::generationDelimiter(files);
    debugMessage(QStringLiteral("delim %1").arg(delimiter));

    struct Segment
    {
        bool autoIncrement = false;
        QString text;
        qint64 counter = 0;
    };
    std::array<Segment, 4> seg;
    // The text of all four segments is read. Only the first `segments` auto-increment segments
    // have their stored value checked and loaded as a counter; the others keep counter 0.
    for (int k = 1; k <= 4; ++k) {
        Segment& s = seg[size_t(k - 1)];
        s.autoIncrement = setup.value(segmentField(k, "auto")).toInt() != 0;
        s.text = setup.value(segmentField(k, "text")).toString();
        if (k <= segments && s.autoIncrement) {
            const std::optional<qint64> n = counterValue(setup.value(segmentField(k, "value")));
            if (!n)
                return stop(QStringLiteral("Hatchling Generation Not Setup. The Current Value of segment %1 must be a "
                                           "number (\"%2\" is not). Nothing was changed.")
                                .arg(k)
                                .arg(setup.value(segmentField(k, "value")).toString()),
                            GenerationResult::Outcome::OpenSetup);
            s.counter = *n;
        }
    }
    const QString keeper = setup.value(QStringLiteral("Name")).toString();
    setup.finish();
    debugMessage(QStringLiteral("nsegs and delim have been set."));
    debugMessage(QStringLiteral("point of no return."));

    const QString maleId = value("MaleID").toString();
    // A missing sire does not stop generation. Its name becomes a placeholder built from the
    // clutch's male morph, such as "Unknown Albino Sire", and its source and grandparent fields
    // stay empty.
    const Parent sire = readParent(db, maleId, nullptr, nullptr, &error);
    QString sireName = sire.name;
    if (!sire.found) {
        // Shown before the write transaction opens: a message box must not hold other workstations' writes.
        m_prompter.information(QStringLiteral(
            "Sire Record was NOT found in database. Sire information for hatchlings will have to be keyed."));
        const QString maleMorph = value("malemorph").toString();
        sireName = maleMorph.isEmpty() ? QStringLiteral("Unknown Sire")
                                       : QStringLiteral("Unknown ") + maleMorph + QStringLiteral(" Sire");
    }

    // Debug messages of the transaction, shown in their order after its commit.
    QList<std::pair<Prompter::Kind, QString>> later;
    const auto debugLater = [&](const QString& text, Prompter::Kind kind = Prompter::Kind::Plain) {
        if (debug)
            later << std::pair{kind, text};
    };
    // For an egg clutch the duration is counted in days from laying to hatching: laid 1 March and
    // hatched 31 March gives 30. It is null for a live birth or when the clutch date cannot be
    // read.
    const QDate birth = live ? clutchDate : hatchDate;
    const QVariant duration = live || !clutchDate.isValid() ? QVariant() : QVariant(clutchDate.daysTo(hatchDate));

    // The skip-ID-prompt flag stays raised through the inserts and is restored when run returns.
    SkipIdPrompt skip(m_ws.flags);
    // fail clears the IDs listed so far because the transaction that stored them was not
    // committed.
    const auto fail = [&](const QString& message) {
        m_progress.finish();
        result.createdIds.clear();
        return stop(message.isEmpty() ? QStringLiteral("The tracking records could not be generated. Nothing was "
                                                       "changed.")
                                      : message + QStringLiteral(" No tracking records were generated; nothing was "
                                                                 "changed."));
    };
    QString failure;
    const auto failWith = [&failure](const QString& message) {
        failure = message;
        return false;
    };
    // The transaction ends (committed or rolled back) before any message is shown.
    const bool stored = [&]() -> bool {
        Transaction tx(db, Transaction::Mode::Immediate);
        if (!tx.isActive())
            return failWith(tx.error());
        // The clutch row is found again inside the transaction, so a row deleted since the first
        // read stops the run before anything is changed.
        const QVariant clutchKey =
            db.scalar(QStringLiteral("SELECT %1 FROM Clutch WHERE FemaleID = ? AND ClutchID = ? ORDER BY %1 LIMIT 1")
                          .arg(Database::rowKey()),
                      {damId, clutchId}, &error);
        if (!clutchKey.isValid())
            return failWith(error.isEmpty() ? QStringLiteral("The clutch record %1 is no longer stored.").arg(clutchId)
                                            : error);
        if (!db.exec(QStringLiteral("UPDATE Clutch SET TrackingGenerated = 1 WHERE %1 = ?").arg(Database::rowKey()),
                     {clutchKey}, &error))
            return failWith(error);
        debugLater(QStringLiteral("tracking flag set to true"));

        m_progress.start(0, count, QStringLiteral("Generating tracking records"));
        debugLater(QStringLiteral("You will see a message for each Hatchling Record created."));
        debugLater(QStringLiteral("start loop"));
        for (int i = 0; i < count; ++i) {
            AnimalValues v = AnimalStore::blank();
            debugLater(QStringLiteral("master 1 and 2 in insert"));
            QStringList texts;
            // Auto-increment segments give their padded counter and the others their fixed text.
            // composeId gets the segment count, these texts, the delimiter, the prefix and the
            // padded species counter.
            for (int k = 1; k <= 4; ++k) {
                const Segment& s = seg[size_t(k - 1)];
                texts << (s.autoIncrement ? HatchlingSegments::paddedCounter(s.counter) : s.text);
            }
            const QString id = HatchlingSegments::composeId(segments, texts, delimiter, prefix,
                                                            HatchlingSegments::paddedCounter(counter));
            debugLater(QStringLiteral("ID \"%1\" has been created.").arg(id), Prompter::Kind::Information);
            // An ID that already belongs to an animal stops the whole run before commit, so none
            // of this clutch's hatchlings is committed.
            if (AnimalStore::exists(db, id))
                return failWith(QStringLiteral("The hatchling ID \"%1\" already belongs to an animal.").arg(id));
            const auto set = [&v](P part, const char* field, const QVariant& x) {
                // set stores empty texts as nulls, so blank parent fields stay empty in the new
                // record.
                v.part(part).insert(QString::fromLatin1(field), x.toString().isEmpty() ? QVariant() : x);
            };
            set(P::Master, "Id", id);
            set(P::Master, "CommonName", damCommonName);
            set(P::Master, "Species", damSpecies);
            set(P::Master, "Source", keeper);
            set(P::Master, "DOB", DateText::stored(birth));
            set(P::Master, "DateIn", DateText::stored(birth));
            set(P::Master, "Sex", QStringLiteral("U"));
            set(P::Master, "DamName", dam.name);
            set(P::Master, "DamID", dam.id);
            set(P::Master2, "Damsource", dam.source);
            set(P::Master, "SireName", sireName);
            set(P::Master, "SireID", maleId);
            set(P::Master2, "Siresource", sire.source);
            set(P::Master2, "DGrandDamName", dam.damName);
            set(P::Master2, "DGrandDamID", dam.damId);
            set(P::Master2, "DGrandDamSource", dam.damSource);
            set(P::Master2, "DGrandSireName", dam.sireName);
            set(P::Master2, "DGrandSireID", dam.sireId);
            set(P::Master2, "DGrandSireSource", dam.sireSource);
            set(P::Master2, "GrandSireName", sire.sireName);
            set(P::Master2, "GrandSireID", sire.sireId);
            set(P::Master2, "GrandSireSource", sire.sireSource);
            set(P::Master2, "GrandDamName", sire.damName);
            set(P::Master2, "GrandDamID", sire.damId);
            set(P::Master2, "GrandDamSource", sire.damSource);
            set(P::Master2, "ClutchID", clutchId);
            set(P::Master2, "IncubationType", value("IncubationType"));
            // These values go in directly rather than through set, so a null duration and the
            // zeros are stored exactly as given.
            v.master2.insert(QStringLiteral("IncubationDuration"), duration);
            v.master2.insert(QStringLiteral("FeedingInterval"), 0);
            v.master.insert(QStringLiteral("Inactive"), 0);
            v.master2.insert(QStringLiteral("Inactive"), 0);
            if (!AnimalStore::insert(db, v, &error))
                return failWith(QStringLiteral("The hatchling %1 could not be stored: %2").arg(id, error));
            // Each hatchling gets its animal code inside this same transaction.
            if (!Codes::assignAnimalCodeLocked(db, id, &error))
                return failWith(error);
            debugLater(QStringLiteral("master 1 and 2 posted"));
            result.createdIds << id;

            // The counters advance after each hatchling so the next one gets the next number. The
            // setup row is updated every time, so the stored values follow the IDs already used.
            ++counter;
            QStringList sets;
            QVariantList values;
            for (int k = 1; k <= 4; ++k) {
                Segment& s = seg[size_t(k - 1)];
                ++s.counter;
                if (k <= segments && s.autoIncrement) {
                    sets << QStringLiteral("%1 = ?").arg(segmentField(k, "value"))
                         << QStringLiteral("%1 = ?").arg(segmentField(k, "text"));
                    // The new counter goes into both the value column and the text column of the
                    // segment: a counter of 41 used by a hatchling stores "42" in both.
                    values << QString::number(s.counter) << QString::number(s.counter);
                }
            }
            if (!sets.isEmpty()) {
                values << setupKey;
                if (!db.exec(QStringLiteral("UPDATE usersetup SET %1 WHERE %2 = ?")
                                 .arg(sets.join(QStringLiteral(", ")), Database::rowKey()),
                             values, &error))
                    return failWith(error);
            }
            m_progress.setValue(i + 1);
        }
        // The species counter is written once, after the loop, as the number after the last one
        // used: starting at 7 with 3 hatchlings stores 10.
        if (!db.exec(QStringLiteral("UPDATE Species SET Hatchling = ? WHERE %1 = ?").arg(Database::rowKey()),
                     {counter, speciesKey}, &error))
            return failWith(error);
        // A failed commit also goes through failWith, so its error reaches the keeper through
        // fail.
        return tx.commit(&error) || failWith(error);
    }();
    if (!stored)
        return fail(failure);

    // The debug messages raised inside the transaction are shown now, in their order, each waiting
    // for Ok.
    for (const auto& [kind, text] : later)
        m_prompter.ask(kind, Prompter::Buttons::Ok, text);
    // When labels are printed automatically, the completion message is left out.
    result.printLabels = files.isOn(SettingFile::AutoPrintGenTrack);
    if (!result.printLabels)
        m_prompter.message(QStringLiteral("AutoGeneration of Tracking Records is Complete."));
    m_progress.finish();
    result.outcome = GenerationResult::Outcome::Generated;
    return result;
}
