/*
 * Fills a new installation with a large collection for the benchmarks: morphs, animals (some bred
 * here in clutches of earlier animals), racks, photos, activities and feeder stock.
 * createInstallation makes the installation, opens its database and hands it to fill. fill does
 * all of its writing in one immediate transaction, and every random draw comes from one generator
 * seeded from the options on the calling thread. The order matters: animals come first because
 * clutches, racks, photos and activities refer to them by their index in the animals list. Photos
 * are encoded on a thread pool while activities are written, and are stored only after the pool is
 * done.
 */
#include "collection_generator.h"

#include "activity_store.h"
#include "activity_vocabulary.h"
#include "animal_photos.h"
#include "bench_photo.h"
#include "builtin_lists.h"
#include "database.h"
#include "date_text.h"
#include "demo_rows.h"
#include "feeder_inventory.h"
#include "installation.h"
#include "morph_list.h"
#include "progress.h"
#include "rack_placement.h"
#include "rack_store.h"
#include "workspace.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>
#include <iterator>
#include <vector>

namespace {

// Picked uniformly for animal names, and for the parents' names of animals not bred here.
const char* const Names[] = {
    "Atlas",   "Juniper", "Saffron",  "Orbit",  "Pippin", "Clementine", "Biscuit", "Nutmeg", "Ember",   "Rusty",
    "Poppy",   "Ziggy",   "Marigold", "Cinder", "Sprout", "Titan",      "Luna",    "Nova",   "Jag",     "Kiwi",
    "Bramble", "Mango",   "Sunny",    "Dot",    "Ginger", "Domino",     "Stripe",  "Oreo",   "Pudding", "Waffle",
    "Toast",   "Hazel",   "Onyx",     "Pearl",  "Sable",  "Maple",      "Solar",   "Dune",   "Blaze",   "Coral",
    "Echo",    "Fern",    "Ivy",      "Rex",    "Sage",   "Tank",       "Honey",   "Frost",  "Peach",   "Inkwell",
    "Chalk",   "Zebra",   "Lace",     "Pebble", "Ash",    "Willow",     "Oak",     "Clover", "Bolt",    "Wattle",
};
// Each becomes a Recessive morph of every starter species, and one is picked for each animal.
const char* const Morphs[] = {"Normal", "Albino", "Hypo", "Anery", "Pastel", "Spider", "Mojave", "Snow"};
const char* const Sources[] = {"Blue Ridge Reptiles", "Coastal Constrictors", "Sunbelt Serpents", "Northern Boas",
                               "Down Under Herps",    "Gecko Garden",         "Sierra Snakes",    "Rescue"};
// Written to soldto only for sold animals.
const char* const Buyers[] = {"Dana Whitfield", "Marcus Lee", "Priya Raman", "Tom Okafor", "Lena Fischer"};
// FT is listed three times, so pick draws it three times in five.
const char* const FoodStates[] = {"FT", "FT", "FT", "L", "PK"};

// An activity name with its share of the roll in pickActivity.
struct Weighted
{
    const char* activity;
    // The weights below add up to 100, so each reads as a percentage.
    int weight;
};
// Roughly what a keeper logs: mostly feedings, then what comes out of them, sheds and cleaning.
const Weighted Activities[] = {{"Feed", 55},        {"Defecate", 12},    {"Shed", 8},
                               {"Urate", 7},        {"Measurements", 6}, {"Spot Clean", 4},
                               {"Water Change", 3}, {"Opaque", 2},       {"Substrate Change", 2},
                               {"Pairing", 1}};

// Each rack is made 30 wide by 32 high.
constexpr int RackColumns = 30;
constexpr int RackRows = 32;

// Returns a uniform element of a fixed array; bounded(N) gives 0 to N-1.
template <typename T, size_t N> const T& pick(QRandomGenerator& random, const T (&list)[N])
{
    return list[random.bounded(int(N))];
}

// Returns an element of list, an animal index, rather than a position; list must not be empty, and
// both callers check that first.
int pickIndex(QRandomGenerator& random, const QList<int>& list)
{
    return list.at(random.bounded(int(list.size())));
}

// Rolls 0 to total-1 and subtracts weights until the roll falls under one. For example, roll 60
// passes Feed (60-55=5) and then returns Defecate, because 5 < 12.
QString pickActivity(QRandomGenerator& random)
{
    int total = 0;
    for (const Weighted& w : Activities)
        total += w.weight;
    int roll = random.bounded(total);
    for (const Weighted& w : Activities) {
        if (roll < w.weight)
            return QString::fromLatin1(w.activity);
        roll -= w.weight;
    }
    // Only reached if no weight caught the roll, which the total rules out.
    return QStringLiteral("Feed");
}

// Chosen by photo index modulo four, in turn, not at random.
const char* const PhotoComments[] = {"Fresh out of the shed.", "Under daylight, on the scale.", "Cage card photo.",
                                     "Taken at the spring show."};

// What fill keeps of each inserted animal, so later steps can refer to it by its index.
struct Animal
{
    QString id, name, morph, sex, source, sireId, sireName, damId, damName;
    int species = 0;
    // Index into clutches, or -1 for an animal bought in.
    int clutch = -1; // the clutch it hatched from, when bred here
    // out is valid only for sold or dead animals.
    QDate born, in, out;
    bool living = true;
    // Such an animal gets an asking price and two or three photos.
    bool forSale = false;

    /** The last day of its history: the day it left, or yesterday. */
    QDate last(const QDate& today) const
    {
        // Never before arrival. For example, an animal still here with today 2024-05-10 ends on
        // 2024-05-09.
        return qMax(in, out.isValid() ? qMin(out, today.addDays(-1)) : today.addDays(-1));
    }
};

/** A clutch of the collection's own breeding: the young kept from it are animals of the collection. */
struct Clutch
{
    // dam and sire are indices into the animals list.
    int dam = 0;
    int sire = 0;
    // Between 1 and the smaller of the hatched count and 6.
    int kept = 0; // young of the collection planned from it
    // Young assigned so far; once it reaches kept, the next young of the species starts a new
    // clutch.
    int joined = 0;
    QDate hatched;
    QString incubationType;
    int incubationDays = 0;
    // Inserted once when the clutch is made, and written again among the dam's activities.
    ActivityRow row; // the dam's egg laying or live birth
};

/** A female or male of the species able to breed on the day: adult, with us and not yet gone when the young come. */
int pickParent(QRandomGenerator& random, const QList<Animal>& animals, const QList<int>& candidates, const QDate& laid,
               const QDate& hatched, int adultDays)
{
    // Up to 12 random tries; -1 means none qualified, and the animal is then bought in instead.
    // Age is counted up to the laying day.
    for (int attempt = 0; attempt < 12 && !candidates.isEmpty(); ++attempt) {
        const int index = pickIndex(random, candidates);
        const Animal& a = animals.at(index);
        if (a.born.daysTo(laid) >= adultDays && a.in <= laid && (!a.out.isValid() || a.out > hatched))
            return index;
    }
    return -1;
}

} // namespace

CollectionGenerator::CollectionGenerator(Options options) : m_options(std::move(options)) {}

QString CollectionGenerator::stamp() const
{
    return QStringLiteral("bench_generate %1: --animals %2 --activities %3 --seed %4")
        .arg(version)
        .arg(m_options.animals)
        .arg(m_options.activities)
        .arg(m_options.seed);
}

bool CollectionGenerator::createInstallation(const QString& installationPath, QString* error, Progress* progress)
{
    // Made absolute so the workspace and its installation path name the same folder.
    const QString path = QDir(installationPath).absolutePath();
    if (!Installation::create(path, error))
        return false;
    // The installation folder stands for the program folder too: nothing here reads a workstation's settings.
    Workspace ws(path);
    ws.setInstallationPath(path);
    // fill runs only if the database opened.
    return ws.db().open(ws.databaseFile(), false, error) && fill(ws, error, progress);
}

bool CollectionGenerator::fill(Workspace& ws, QString* error, Progress* progress)
{
    Database& db = ws.db();
    NullProgress silent;
    // Without a caller's progress, steps report to a NullProgress.
    Progress& gauge = progress ? *progress : silent;
    QRandomGenerator random(m_options.seed);
    // Dates follow from the options' time, not from the workspace clock.
    const QDate today = m_options.now.date();
    const QList<BuiltinLists::StarterSpecies>& species = BuiltinLists::starterSpecies();
    const QStringList foods = BuiltinLists::foodItemNames();

    // Every failing step returns before the commit at the end.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return false;
    }

    for (const BuiltinLists::StarterSpecies& s : species) {
        for (const char* m : Morphs) {
            if (!MorphList::addLocked(db, QString::fromUtf8(s.commonName), QString::fromLatin1(m),
                                      QStringLiteral("Recessive"), error))
                return false;
        }
    }

    // Animals: acquired over fifteen years. Those bred here hatched in clutches of earlier animals of their species,
    // each clutch stored with its record when its first young is; the young after it join it until it is full.
    const QStringList masterFields{"Id",     "Name",   "Species",  "CommonName", "Locality", "Morph",  "Sex",    "DOB",
                                   "DateIn", "Source", "Notes",    "DamName",    "SireName", "DamID",  "SireID", "Cost",
                                   "Sold",   "Dead",   "Inactive", "Market",     "location", "origin", "soldto"};
    // Order must match the values given at the DemoRows::fields call below.
    const QStringList master2Fields{"DateOut",   "DOD",         "SoldPrice",       "Siresource",
                                    "Damsource", "AskingPrice", "FeedingInterval", "MicroChipID"};

    QList<Animal> animals;
    animals.reserve(m_options.animals);
    QList<Clutch> clutches;
    // Per species, the clutch whose young are still being assigned, or -1.
    QList<int> openClutch(species.size(), -1);
    // Indices of earlier males and females per species, so a parent is always inserted before its
    // young.
    QList<QList<int>> males(species.size());
    QList<QList<int>> females(species.size());
    gauge.start(0, m_options.animals, QStringLiteral("animals"));
    for (int i = 0; i < m_options.animals; ++i) {
        Animal a;
        a.species = random.bounded(int(species.size()));
        const BuiltinLists::StarterSpecies& s = species.at(a.species);
        // Between 90 days and fifteen years plus 90 days old.
        a.born = today.addDays(-90 - random.bounded(15 * 365));
        // Four in ten are bred here, once the species has animals of both sexes.
        if (!males[a.species].isEmpty() && !females[a.species].isEmpty() && random.bounded(10) < 4) {
            int& open = openClutch[a.species];
            if (open >= 0 && clutches.at(open).joined < clutches.at(open).kept) {
                a.clutch = open;
            } else {
                // Species with incubation days lay eggs; for live bearers laid equals the birth
                // day.
                const bool eggs = s.incubationDays > 0;
                const QDate laid = a.born.addDays(-s.incubationDays);
                // The dam must be two years old at laying and still here after the young come; the
                // sire one year old and here on the laying day.
                const int dam = pickParent(random, animals, females[a.species], laid, a.born, 2 * 365);
                const int sire = dam < 0 ? -1 : pickParent(random, animals, males[a.species], laid, laid, 365);
                if (sire >= 0) {
                    Clutch c;
                    c.dam = dam;
                    c.sire = sire;
                    c.hatched = a.born;
                    c.incubationType = eggs ? QStringLiteral("Artificial") : QStringLiteral("Maternal");
                    c.incubationDays = s.incubationDays;
                    // good is 3 to 12 and bad 0 to 2; out is good or good-1 but at least 1. For
                    // example, good 3 with a draw of 1 gives out 2 and kept 1 or 2.
                    const int good = 3 + random.bounded(10);
                    const int bad = random.bounded(3);
                    const int out = qMax(1, good - random.bounded(2));
                    c.kept = 1 + random.bounded(qMin(out, 6));
                    ActivityRow& row = c.row;
                    row.id = animals.at(dam).id;
                    row.date = laid;
                    row.activity = eggs ? ActivityVocabulary::eggsLaid() : ActivityVocabulary::liveBirth();
                    row.pairedWith = animals.at(sire).id;
                    row.user2 = animals.at(sire).morph;
                    row.numEggsGood = good;
                    row.numEggsBad = bad;
                    row.numEggsQuestionable = 0;
                    row.numEggsLaid = good + bad;
                    DemoRows::ClutchOutcome outcome;
                    outcome.eggs = eggs;
                    outcome.firstOut = a.born;
                    // Eggs hatch over two days; a live birth has no last day.
                    outcome.lastOut = eggs ? a.born.addDays(1) : QDate();
                    outcome.final = out;
                    outcome.trackingGenerated = true;
                    // recordClutchOutcome and the ClutchID below read row.clutchId after
                    // insertClutch, so the clutch must be inserted first.
                    if (!DemoRows::insertClutch(db, row, error) ||
                        !DemoRows::recordClutchOutcome(db, row.id, row.clutchId, outcome, error))
                        return false;
                    // The new clutch becomes the open one, and this young is its first.
                    open = a.clutch = int(clutches.size());
                    clutches << c;
                }
            }
        }
        // The pointer stays valid because clutches gets no new element until the next animal.
        Clutch* clutch = a.clutch >= 0 ? &clutches[a.clutch] : nullptr;
        const bool bredHere = clutch != nullptr;
        if (clutch) {
            ++clutch->joined;
            // A young joining an open clutch takes its hatch day in place of the birth day drawn
            // above.
            a.born = clutch->hatched;
        }
        // Bought-in animals arrive up to 399 days after birth; arrival is clamped to yesterday so
        // nothing is dated today.
        a.in = bredHere ? a.born : a.born.addDays(random.bounded(400));
        a.in = qMin(a.in, today.addDays(-1));
        // Arrival year plus the 1-based index, so ids are unique; NextIDNumber below continues
        // after the last.
        a.id = QStringLiteral("BN-%1-%2").arg(a.in.year()).arg(i + 1);
        a.name = QString::fromLatin1(pick(random, Names));
        a.morph = QString::fromLatin1(pick(random, Morphs));
        const int sexRoll = random.bounded(10);
        // 40% male, 50% female, 10% unknown.
        a.sex = sexRoll < 4 ? QStringLiteral("M") : sexRoll < 9 ? QStringLiteral("F") : QStringLiteral("U");
        // fate 0-7 sold (8%), 8-12 dead (5%), 13-16 inactive (4%); the other 83% are living.
        const int fate = random.bounded(100);
        const bool sold = fate < 8;
        const bool dead = fate >= 8 && fate < 13;
        const bool inactive = fate >= 13 && fate < 17;
        a.living = !sold && !dead && !inactive;
        // Leaves 30 to 2029 days after arrival, but no later than today.
        if (sold || dead)
            a.out = qMin(today, a.in.addDays(30 + random.bounded(2000)));

        a.source = bredHere ? QStringLiteral("Bred here") : QString::fromLatin1(pick(random, Sources));
        const QVariant none;
        // 40 to 639 for bought animals; a cost of 0 for those bred here is stored as null.
        const double cost = bredHere ? 0 : 40 + random.bounded(600);
        a.forSale = random.bounded(10) == 0;
        // Young bred here take their parents' sources; others repeat their own.
        const QString sireSource = clutch ? animals.at(clutch->sire).source : a.source;
        const QString damSource = clutch ? animals.at(clutch->dam).source : a.source;
        // DOD is set only for the dead, SoldPrice is 80-979, AskingPrice 150-549, the feeding
        // interval 7, 14 or 21, and there is no chip.
        QVariantMap master2 = DemoRows::fields(
            master2Fields, {a.out.isValid() ? QVariant(DateText::stored(a.out)) : none,
                            dead ? QVariant(DateText::stored(a.out)) : none,
                            sold ? QVariant(80 + random.bounded(900)) : none, sireSource, damSource,
                            a.forSale ? QVariant(150 + random.bounded(400)) : none, 7 + 7 * random.bounded(3), none});
        if (clutch) {
            // The lineage over two generations, as the generation of tracking records copies it from the parents.
            const Animal& sire = animals.at(clutch->sire);
            const Animal& dam = animals.at(clutch->dam);
            a.sireId = sire.id;
            a.sireName = sire.name;
            a.damId = dam.id;
            a.damName = dam.name;
            // Empty text is stored as null, as for the grandparents of parents bought in.
            const auto orNone = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
            const QStringList lineage{"GrandSireID",  "GrandSireName",  "GrandDamID",  "GrandDamName",
                                      "DGrandSireID", "DGrandSireName", "DGrandDamID", "DGrandDamName"};
            // The parents' own sire and dam fields, which are empty for parents not bred here.
            const QStringList values{sire.sireId, sire.sireName, sire.damId, sire.damName,
                                     dam.sireId,  dam.sireName,  dam.damId,  dam.damName};
            for (qsizetype k = 0; k < lineage.size(); ++k)
                master2.insert(lineage.at(k), orNone(values.at(k)));
            master2.insert(QStringLiteral("ClutchID"), clutch->row.clutchId);
            master2.insert(QStringLiteral("IncubationType"), clutch->incubationType);
            if (clutch->incubationDays > 0)
                master2.insert(QStringLiteral("IncubationDuration"), clutch->incubationDays);
        } else {
            // Parents of bought animals have names only, no ids.
            a.sireName = QString::fromLatin1(pick(random, Names));
            a.damName = QString::fromLatin1(pick(random, Names));
        }
        // Values follow masterFields in order; Market is 50-549.
        if (!DemoRows::insertAnimal(
                db,
                DemoRows::fields(masterFields,
                                 {a.id,
                                  a.name,
                                  QString::fromUtf8(s.species),
                                  QString::fromUtf8(s.commonName),
                                  none,
                                  a.morph,
                                  a.sex,
                                  DateText::stored(a.born),
                                  DateText::stored(a.in),
                                  a.source,
                                  random.bounded(5) == 0 ? QVariant(QStringLiteral("Good feeder; 100% on f/t.")) : none,
                                  a.damName,
                                  a.sireName,
                                  a.damId.isEmpty() ? none : QVariant(a.damId),
                                  a.sireId.isEmpty() ? none : QVariant(a.sireId),
                                  cost > 0 ? QVariant(cost) : none,
                                  sold ? 1 : 0,
                                  dead ? 1 : 0,
                                  inactive ? 1 : 0,
                                  50 + random.bounded(500),
                                  QStringLiteral("Rack room"),
                                  QStringLiteral("Captive Bred"),
                                  sold ? QVariant(QString::fromLatin1(pick(random, Buyers))) : none}),
                master2, error))
            return false;
        // Only males and females become parents; U animals never do.
        if (a.sex == QLatin1String("M"))
            males[a.species] << i;
        else if (a.sex == QLatin1String("F"))
            females[a.species] << i;
        animals << a;
        if (i % 500 == 0)
            gauge.setValue(i);
    }
    // New animals added later get ids numbered after the generated ones.
    if (!db.exec(QStringLiteral("UPDATE usersetup SET NextIDNumber = ?"), {m_options.animals + 1}, error))
        return false;

    // Racks of 30 x 32 tubs, filled in turn with the living animals but for one in twenty kept elsewhere; the last
    // rack is filled only part of the way.
    QStringList housed;
    // Living animals, less about one in twenty kept elsewhere.
    for (const Animal& a : animals) {
        if (a.living && random.bounded(20) != 0)
            housed << a.id;
    }
    gauge.start(0, int(housed.size()), QStringLiteral("racks"));
    // The rack number is zero-padded to two digits; placed carries over, so each rack continues
    // where the last stopped.
    for (qsizetype placed = 0, rack = 1; placed < housed.size(); ++rack) {
        RackRow row{QStringLiteral("Rack %1").arg(rack, 2, 10, QLatin1Char('0')), RackColumns, RackRows, QString()};
        if (!RackStore::insertLocked(db, row, error))
            return false;
        for (int tub = 1; tub <= row.tubCount() && placed < housed.size(); ++tub, ++placed) {
            if (!RackPlacement::placeLocked(db, row.rackId, tub, housed.at(placed), error))
                return false;
        }
        gauge.setValue(int(placed));
    }

    // Photos: every animal offered for sale has two or three (the first on its cage card, the second on its
    // certificate), one in four of the others one or two. They are drawn and made JPEG on other threads while the
    // activities are written, stored as the photo editor stores them, and added at the end.
    struct Photo
    {
        int animal = 0;
        QDateTime taken;
        bool card = false;
        bool cofo = false;
    };
    std::vector<Photo> photos;
    for (int i = 0; i < animals.size(); ++i) {
        const Animal& a = animals.at(i);
        // For sale: 2 or 3 photos; one in four of the others get 1 or 2.
        const int count = a.forSale ? 2 + random.bounded(2) : random.bounded(4) == 0 ? 1 + random.bounded(2) : 0;
        // At least 1, so bounded is never asked for a range of zero days.
        const qint64 span = qMax<qint64>(1, a.in.daysTo(a.last(today)));
        for (int k = 0; k < count; ++k) {
            const QDate day = a.in.addDays(random.bounded(span));
            // Taken from 8, 9 or 10 o'clock plus up to an hour; the first photo is the card and
            // the second the certificate.
            photos.push_back({i, QDateTime(day, QTime(8 + k, 0).addSecs(random.bounded(3600))), k == 0, k == 1});
        }
    }
    // Each task writes only its own slot n, and the slots are read only after waitForDone, so the
    // captured references outlive the tasks.
    std::vector<QByteArray> jpegs(photos.size());
    QThreadPool painters;
    // One core is left for this thread, which writes the activities meanwhile.
    painters.setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
    for (size_t n = 0; n < photos.size(); ++n)
        painters.start([&jpegs, n] { jpegs[n] = AnimalPhotos::encodeJpeg(benchPhoto(int(n))); });

    // Activities: an equal share per animal give or take half, dated between arrival and leaving, in stamp order.
    // A dam's egg layings and live births count among her share.
    ActivityStore store(ws);
    // Integer division, with the remainder spread one each over the first animals. For example, 25
    // activities over 10 animals give five animals 3 and five animals 2.
    const int share = m_options.animals > 0 ? m_options.activities / m_options.animals : 0;
    QList<int> counts(m_options.animals, share);
    for (int i = 0; i < m_options.activities - share * m_options.animals; ++i)
        ++counts[i % m_options.animals];
    // Each even animal passes up to share/2-1 rows to the next, so the total is unchanged; the
    // share > 1 check keeps bounded's range at least 1.
    for (int i = 0; i + 1 < m_options.animals; i += 2) {
        const int moved = share > 1 ? random.bounded(share / 2) : 0;
        counts[i] -= moved;
        counts[i + 1] += moved;
    }
    // Per dam, the indices of her clutches.
    QList<QList<int>> layings(m_options.animals);
    for (int k = 0; k < clutches.size(); ++k)
        layings[clutches.at(k).dam] << k;
    gauge.start(0, m_options.activities, QStringLiteral("activities"));
    int written = 0;
    int owed = 0; // rows of layings beyond their dam's share, taken from the shares after hers
    struct Day
    {
        qint64 day = 0;
        int clutch = -1;
        bool operator<(const Day& other) const { return day < other.day; }
    };
    for (int i = 0; i < m_options.animals; ++i) {
        const Animal& a = animals.at(i);
        // Every event lies before today, so every stamp lies before the moment of generation.
        const QDate last = a.last(today);
        const qint64 span = qMax<qint64>(1, a.in.daysTo(last));
        // Layings count against the share. For example, a share of 5 with 7 layings owes 2, and a
        // later share of 6 then draws 4.
        int drawn = counts[i] - int(layings[i].size());
        if (drawn < 0) {
            owed -= drawn;
            drawn = 0;
        } else {
            const int repaid = qMin(owed, drawn);
            owed -= repaid;
            drawn -= repaid;
        }
        QList<Day> days(drawn);
        for (Day& d : days)
            d.day = random.bounded(span);
        // Layings are dated on their laying day, which pickParent placed on or after the dam's
        // arrival.
        for (const int k : layings[i])
            days.append({a.in.daysTo(clutches.at(k).row.date), k});
        // Sorts by day, so rows are stored in stamp order; stable, so equal days keep their order.
        std::stable_sort(days.begin(), days.end());
        QDateTime previousStored;
        const QList<int>& mates = males[a.species];
        for (const Day& d : days) {
            const QDate date = a.in.addDays(d.day);
            // Stored the same day or within two days, before today; never twice in the same second for one animal.
            const int delay = qMin(random.bounded(3), int(date.daysTo(today)) - 1);
            QDateTime stored(date.addDays(qMax(0, delay)), QTime(7, 0).addSecs(random.bounded(14 * 3600)));
            if (stored <= previousStored)
                stored = previousStored.addSecs(1);
            previousStored = stored;
            ActivityRow row;
            if (d.clutch >= 0) {
                // A laying is written with its clutch data exactly as inserted.
                row = clutches.at(d.clutch).row;
            } else {
                QString name = pickActivity(random);
                // Only females are paired, with a male of their species.
                const bool pairing =
                    name == QLatin1String("Pairing") && a.sex == QLatin1String("F") && !mates.isEmpty();
                // A pairing drawn for a male, an unknown or a species with no males becomes an
                // Observation.
                if (name == QLatin1String("Pairing") && !pairing)
                    name = QStringLiteral("Observation");
                row.id = a.id;
                row.date = date;
                row.activity = name;
                if (name == QLatin1String("Feed")) {
                    row.foodType = foods.at(random.bounded(int(foods.size())));
                    row.foodState = QString::fromLatin1(pick(random, FoodStates));
                    row.foodRefused = random.bounded(10) == 0;
                    row.foodQty = 1 + random.bounded(2);
                    // 2.5 for each food item fed.
                    row.totalAssociatedCost = *row.foodQty * 2.5;
                } else if (name == QLatin1String("Measurements")) {
                    // 100 to 3099 grams and 30 to 229 cm.
                    row.weight = 100 + random.bounded(3000);
                    row.weightUnit = QStringLiteral("grams");
                    row.length = 30 + random.bounded(200);
                    row.lengthUnit = QStringLiteral("cm");
                } else if (pairing) {
                    row.pairedWith = animals.at(pickIndex(random, mates)).id;
                }
            }
            if (!DemoRows::insertActivity(ws, store, row, stored, error))
                return false;
            if (++written % 20000 == 0)
                gauge.setValue(written);
        }
    }

    // The feeder stock: every food item received in whole packs at its price.
    for (qsizetype k = 0; k < foods.size(); ++k) {
        // 50 to 1025, in multiples of 25, at a price that cycles over twelve steps; for example, k
        // = 3 gives 0.85 + 1.05 = 1.90.
        if (!FeederInventory::moveLocked(db, foods.at(k), FeederInventory::Move::Receive, 25 * (2 + random.bounded(40)),
                                         0.85 + 0.35 * double(k % 12), error))
            return false;
    }

    gauge.start(0, int(photos.size()), QStringLiteral("photos"));
    // Every encoding must finish before jpegs is read.
    painters.waitForDone();
    for (size_t n = 0; n < photos.size(); ++n) {
        const Photo& p = photos.at(n);
        // An empty result is taken as a failed encoding and fails the whole fill.
        if (jpegs.at(n).isEmpty()) {
            if (error)
                *error = QStringLiteral("The photos cannot be stored as JPEG (no JPEG image plugin).");
            return false;
        }
        // The stamp is the moment taken, to the second.
        if (!db.exec(QStringLiteral("INSERT INTO Photos (Id, Stamp, Photo, DateTaken, Comments, Cardphoto, cofo) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {animals.at(p.animal).id, p.taken.toString(QStringLiteral("yyyyMMddHHmmss")), jpegs.at(n),
                      DateText::stored(p.taken.date()),
                      QString::fromLatin1(PhotoComments[n % std::size(PhotoComments)]), p.card ? 1 : 0, p.cofo ? 1 : 0},
                     error))
            return false;
        if (n % 500 == 0)
            gauge.setValue(int(n));
    }
    gauge.finish();
    // Morphs, animals, racks, activities, stock and photos all become visible together here.
    return tx.commit(error);
}
