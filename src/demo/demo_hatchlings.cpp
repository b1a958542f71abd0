/*
 * Turns the demo's newest egg clutch and newest litter into animal records and sexes them. hatch()
 * first sets the hatchling ID scheme, then handles eggs and then live births. For each kind,
 * latest() finds the most recent qualifying clutch, HatchlingGeneration runs on it, and sex()
 * splits the generated rows between the sire's and the dam's morphs through SexMorphEntry. Any
 * failure returns at once with the message in error, and nothing in hatch() undoes work already
 * done for the egg clutch. The Summary is written only when both kinds succeed.
 */
#include "demo_hatchlings.h"

#include "database.h"
#include "demo_rows.h"
#include "hatchling_generation.h"
#include "hatchling_segments.h"
#include "progress.h"
#include "prompter.h"
#include "settings_files.h"
#include "sex_morph_entry.h"
#include "species_list.h"
#include "workspace.h"

#include <QSqlQuery>

namespace {

// Writes text into error when the caller gave one and returns false, so a failing step can return
// in one statement.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// One clutch picked by latest(). The IDs drive generation, the parents' morphs drive sexing, and
// the dam's common name finds the species' morph list. sireMorph is empty when the clutch has no
// male, through the LEFT JOIN.
struct Hatched
{
    QString femaleId;
    QString clutchId;
    QString damMorph;
    QString sireMorph;
    QString commonName;
};

/** The most recent clutch of the kind with a final number whose young are not recorded yet, of an active dam. */
std::optional<Hatched> latest(Database& db, bool eggs, QString* error)
{
    // Egg clutches keep their final count in the hatchling field and litters in the live-born
    // field; the query needs at least 1 in the right one.
    const QString finalField = eggs ? QStringLiteral("FinalNumberHatchlings") : QStringLiteral("FinalNumberLiveBorn");
    QSqlQuery q;
    // A qualifying clutch is not yet tracked, has no Master2 row pointing at it, has a dam that is
    // neither inactive nor dead, and, for eggs, has a first piping date. Date DESC with LIMIT 1
    // keeps only the newest.
    if (!db.select(q,
                   QStringLiteral("SELECT c.FemaleID, c.ClutchID, f.Morph, s.Morph, f.CommonName FROM Clutch c "
                                  "JOIN Master f ON f.Id = c.FemaleID LEFT JOIN Master s ON s.Id = c.MaleID "
                                  "WHERE c.LiveOrEggs = ? AND c.%1 >= 1 AND COALESCE(c.TrackingGenerated, 0) = 0 "
                                  "AND COALESCE(f.Inactive, 0) = 0 AND COALESCE(f.Dead, 0) = 0 "
                                  "AND (c.LiveOrEggs = 'Live' OR c.FirstEggPiping IS NOT NULL) "
                                  "AND NOT EXISTS (SELECT 1 FROM Master2 t WHERE t.ClutchID = c.ClutchID) "
                                  "ORDER BY c.Date DESC LIMIT 1")
                       .arg(finalField),
                   {eggs ? QStringLiteral("Eggs") : QStringLiteral("Live")}, error))
        return std::nullopt;
    // An empty result is not an error, and error stays untouched; hatch() tells the two apart by
    // checking readError.
    if (!q.next())
        return std::nullopt;
    return Hatched{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                   q.value(4).toString()};
}

/** The hatchling IDs: the collection's prefix, the species' clutch prefix and counter, joined by dashes. */
bool setUpIds(Workspace& ws, QString* error)
{
    if (!HatchlingSegments::setCount(ws.files(), 1, error) ||
        !HatchlingSegments::setDelimiterChoice(ws.files(), 1, error))
        return false;
    // The first segment gets no automatic value and no prompt, and its text is copied from
    // DefaultIdPrefix in the same row.
    return ws.db().exec(QStringLiteral("UPDATE usersetup SET s1auto = 0, s1prompt = 0, s1text = DefaultIdPrefix"), {},
                        error);
}

/** The keeper sexes the young: half in the sire's morph, the rest in the dam's, one left unsexed in a big clutch. */
bool sex(Database& db, const Hatched& h, QString* error)
{
    KeepingPrompter prompter;
    SexMorphEntry entry(db, prompter);
    if (!entry.load(h.femaleId, h.clutchId))
        return fail(error, prompter.lastError);
    const QStringList listed = SpeciesList::morphs(db, h.commonName);
    // A parent's morph is passed only when the species' morph list holds it; otherwise an empty
    // morph is sent.
    const auto morphOf = [&](const QString& morph) { return listed.contains(morph) ? morph : QString(); };
    // For example, 7 rows give first 3 (1 male and 2 females in the sire's morph) and rest 4, with
    // unsexed 1 and restMales 1, so the dam's group is 1 male, 2 females and 1 unsexed. With 2
    // rows each group is one female.
    const int rows = int(entry.rows().size());
    const int first = rows / 2;
    const int rest = rows - first;
    const int unsexed = rest > 2 ? 1 : 0;
    const int restMales = (rest - unsexed) / 2;
    const auto number = [](int n) { return QString::number(n); };
    // An empty group is skipped, so a clutch with one row adds only the dam's group.
    if (first > 0 && !entry.add(number(first / 2), number(first - first / 2), number(0), morphOf(h.sireMorph)))
        return fail(error, prompter.lastError);
    if (rest > 0 &&
        !entry.add(number(restMales), number(rest - unsexed - restMales), number(unsexed), morphOf(h.damMorph)))
        return fail(error, prompter.lastError);
    if (!entry.post())
        return fail(error, prompter.lastError);
    return true;
}

} // namespace

namespace DemoHatchlings {

bool hatch(Workspace& ws, QString* error, Summary* summary)
{
    Database& db = ws.db();
    if (!setUpIds(ws, error))
        return false;
    Summary done;
    // Eggs go first, so Summary lists the egg clutch before the litter.
    for (const bool eggs : {true, false}) {
        QString readError;
        const std::optional<Hatched> clutch = latest(db, eggs, &readError);
        if (!readError.isEmpty())
            return fail(error, readError);
        if (!clutch)
            return fail(error, eggs ? QStringLiteral("The demo history holds no hatched egg clutch.")
                                    : QStringLiteral("The demo history holds no litter."));
        // A fresh prompter for each clutch means lastError in the failure message belongs to this
        // generation.
        KeepingPrompter prompter;
        NullProgress progress;
        const GenerationResult result =
            HatchlingGeneration(ws, prompter, progress).run(clutch->femaleId, clutch->clutchId);
        if (result.outcome != GenerationResult::Outcome::Generated)
            return fail(error, QStringLiteral("The hatchlings of %1 could not be generated: %2")
                                   .arg(clutch->clutchId, prompter.lastError));
        if (!sex(db, *clutch, error))
            return false;
        done.clutches << clutch->clutchId;
        done.hatchlings += int(result.createdIds.size());
    }
    if (summary)
        *summary = done;
    return true;
}

} // namespace DemoHatchlings
