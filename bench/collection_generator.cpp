#include "collection_generator.h"

#include "activity_store.h"
#include "builtin_lists.h"
#include "database.h"
#include "date_text.h"
#include "demo_rows.h"
#include "installation.h"
#include "morph_list.h"
#include "progress.h"
#include "workspace.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <iterator>

namespace {

const char* const Names[] = {
    "Atlas",   "Juniper", "Saffron",  "Orbit",  "Pippin", "Clementine", "Biscuit", "Nutmeg", "Ember",   "Rusty",
    "Poppy",   "Ziggy",   "Marigold", "Cinder", "Sprout", "Titan",      "Luna",    "Nova",   "Jag",     "Kiwi",
    "Bramble", "Mango",   "Sunny",    "Dot",    "Ginger", "Domino",     "Stripe",  "Oreo",   "Pudding", "Waffle",
    "Toast",   "Hazel",   "Onyx",     "Pearl",  "Sable",  "Maple",      "Solar",   "Dune",   "Blaze",   "Coral",
    "Echo",    "Fern",    "Ivy",      "Rex",    "Sage",   "Tank",       "Honey",   "Frost",  "Peach",   "Inkwell",
    "Chalk",   "Zebra",   "Lace",     "Pebble", "Ash",    "Willow",     "Oak",     "Clover", "Bolt",    "Wattle",
};
const char* const Morphs[] = {"Normal", "Albino", "Hypo", "Anery", "Pastel", "Spider", "Mojave", "Snow"};
const char* const Sources[] = {"Blue Ridge Reptiles", "Coastal Constrictors", "Sunbelt Serpents", "Northern Boas",
                               "Down Under Herps",    "Gecko Garden",         "Sierra Snakes",    "Rescue"};
const char* const Buyers[] = {"Dana Whitfield", "Marcus Lee", "Priya Raman", "Tom Okafor", "Lena Fischer"};
const char* const FoodStates[] = {"FT", "FT", "FT", "L", "PK"};

struct Weighted
{
    const char* activity;
    int weight;
};
// Roughly what a keeper logs: mostly feedings, then what comes out of them, sheds and cleaning.
const Weighted Activities[] = {{"Feed", 55},        {"Defecate", 12},    {"Shed", 8},
                               {"Urate", 7},        {"Measurements", 6}, {"Spot Clean", 4},
                               {"Water Change", 3}, {"Opaque", 2},       {"Substrate Change", 2},
                               {"Pairing", 1}};

template <typename T, size_t N> const T& pick(QRandomGenerator& random, const T (&list)[N])
{
    return list[random.bounded(int(N))];
}

int pickIndex(QRandomGenerator& random, const QList<int>& list)
{
    return list.at(random.bounded(int(list.size())));
}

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
    return QStringLiteral("Feed");
}

struct Animal
{
    QString id, name, morph, sex;
    int species = 0;
    QDate born, in, out;
};

} // namespace

CollectionGenerator::CollectionGenerator(Options options) : m_options(std::move(options)) {}

bool CollectionGenerator::createInstallation(const QString& installationPath, QString* error, Progress* progress)
{
    const QString path = QDir(installationPath).absolutePath();
    if (!Installation::create(path, error))
        return false;
    // The installation folder stands for the program folder too: nothing here reads a workstation's settings.
    Workspace ws(path);
    ws.setInstallationPath(path);
    return ws.db().open(ws.databaseFile(), false, error) && fill(ws, error, progress);
}

bool CollectionGenerator::fill(Workspace& ws, QString* error, Progress* progress)
{
    Database& db = ws.db();
    NullProgress silent;
    Progress& gauge = progress ? *progress : silent;
    QRandomGenerator random(m_options.seed);
    const QDate today = m_options.now.date();
    const QList<BuiltinLists::StarterSpecies>& species = BuiltinLists::starterSpecies();
    const QStringList foods = BuiltinLists::foodItemNames();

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

    // Animals: acquired over fifteen years; the parents of those bred here are earlier animals of their species.
    const QStringList masterFields{"Id",     "Name",   "Species",  "CommonName", "Locality", "Morph",  "Sex",    "DOB",
                                   "DateIn", "Source", "Notes",    "DamName",    "SireName", "DamID",  "SireID", "Cost",
                                   "Sold",   "Dead",   "Inactive", "Market",     "location", "origin", "soldto"};
    const QStringList master2Fields{"DateOut",   "DOD",         "SoldPrice",       "Siresource",
                                    "Damsource", "AskingPrice", "FeedingInterval", "MicroChipID"};

    QList<Animal> animals;
    animals.reserve(m_options.animals);
    QList<QList<int>> males(species.size());
    QList<QList<int>> females(species.size());
    gauge.start(0, m_options.animals, QStringLiteral("animals"));
    for (int i = 0; i < m_options.animals; ++i) {
        Animal a;
        a.species = random.bounded(int(species.size()));
        const BuiltinLists::StarterSpecies& s = species.at(a.species);
        a.born = today.addDays(-90 - random.bounded(15 * 365));
        const bool bredHere = !males[a.species].isEmpty() && !females[a.species].isEmpty() && random.bounded(10) < 4;
        a.in = bredHere ? a.born : a.born.addDays(random.bounded(400));
        a.in = qMin(a.in, today.addDays(-1));
        a.id = QStringLiteral("BN-%1-%2").arg(a.in.year()).arg(i + 1);
        a.name = QString::fromLatin1(pick(random, Names));
        a.morph = QString::fromLatin1(pick(random, Morphs));
        const int sexRoll = random.bounded(10);
        a.sex = sexRoll < 4 ? QStringLiteral("M") : sexRoll < 9 ? QStringLiteral("F") : QStringLiteral("U");
        const int fate = random.bounded(100);
        const bool sold = fate < 8;
        const bool dead = fate >= 8 && fate < 13;
        const bool inactive = fate >= 13 && fate < 17;
        if (sold || dead)
            a.out = qMin(today, a.in.addDays(30 + random.bounded(2000)));

        QString sireId, sireName, damId, damName;
        if (bredHere) {
            const Animal& sire = animals.at(pickIndex(random, males[a.species]));
            const Animal& dam = animals.at(pickIndex(random, females[a.species]));
            sireId = sire.id;
            sireName = sire.name;
            damId = dam.id;
            damName = dam.name;
        } else {
            sireName = QString::fromLatin1(pick(random, Names));
            damName = QString::fromLatin1(pick(random, Names));
        }
        const QString source = bredHere ? QStringLiteral("Bred here") : QString::fromLatin1(pick(random, Sources));
        const QVariant none;
        const double cost = bredHere ? 0 : 40 + random.bounded(600);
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
                                  source,
                                  random.bounded(5) == 0 ? QVariant(QStringLiteral("Good feeder; 100% on f/t.")) : none,
                                  damName,
                                  sireName,
                                  damId.isEmpty() ? none : QVariant(damId),
                                  sireId.isEmpty() ? none : QVariant(sireId),
                                  cost > 0 ? QVariant(cost) : none,
                                  sold ? 1 : 0,
                                  dead ? 1 : 0,
                                  inactive ? 1 : 0,
                                  50 + random.bounded(500),
                                  QStringLiteral("Rack room"),
                                  QStringLiteral("Captive Bred"),
                                  sold ? QVariant(QString::fromLatin1(pick(random, Buyers))) : none}),
                DemoRows::fields(master2Fields, {a.out.isValid() ? QVariant(DateText::stored(a.out)) : none,
                                                 dead ? QVariant(DateText::stored(a.out)) : none,
                                                 sold ? QVariant(80 + random.bounded(900)) : none, source, source,
                                                 random.bounded(8) == 0 ? QVariant(150 + random.bounded(400)) : none,
                                                 7 + 7 * random.bounded(3), none}),
                error))
            return false;
        (a.sex == QLatin1String("M") ? males : females)[a.species] << i;
        animals << a;
        if (i % 500 == 0)
            gauge.setValue(i);
    }
    if (!db.exec(QStringLiteral("UPDATE usersetup SET NextIDNumber = ?"), {m_options.animals + 1}, error))
        return false;

    // Activities: an equal share per animal give or take half, dated between arrival and leaving, in stamp order.
    ActivityStore store(ws);
    const int share = m_options.animals > 0 ? m_options.activities / m_options.animals : 0;
    QList<int> counts(m_options.animals, share);
    for (int i = 0; i < m_options.activities - share * m_options.animals; ++i)
        ++counts[i % m_options.animals];
    for (int i = 0; i + 1 < m_options.animals; i += 2) {
        const int moved = share > 1 ? random.bounded(share / 2) : 0;
        counts[i] -= moved;
        counts[i + 1] += moved;
    }
    gauge.start(0, m_options.activities, QStringLiteral("activities"));
    int written = 0;
    for (int i = 0; i < m_options.animals; ++i) {
        const Animal& a = animals.at(i);
        // Every event lies before today, so every stamp lies before the moment of generation.
        const QDate last = qMax(a.in, a.out.isValid() ? qMin(a.out, today.addDays(-1)) : today.addDays(-1));
        const qint64 span = qMax<qint64>(1, a.in.daysTo(last));
        QList<qint64> days(counts[i]);
        for (qint64& d : days)
            d = random.bounded(span);
        std::sort(days.begin(), days.end());
        QDateTime previousStored;
        const QList<int>& mates = males[a.species];
        for (const qint64 d : days) {
            const QDate date = a.in.addDays(d);
            // Stored the same day or within two days, before today; never twice in the same second for one animal.
            const int delay = qMin(random.bounded(3), int(date.daysTo(today)) - 1);
            QDateTime stored(date.addDays(qMax(0, delay)), QTime(7, 0).addSecs(random.bounded(14 * 3600)));
            if (stored <= previousStored)
                stored = previousStored.addSecs(1);
            previousStored = stored;
            QString name = pickActivity(random);
            // Only females are paired, with a male of their species.
            const bool pairing = name == QLatin1String("Pairing") && a.sex == QLatin1String("F") && !mates.isEmpty();
            if (name == QLatin1String("Pairing") && !pairing)
                name = QStringLiteral("Observation");
            ActivityRow row;
            row.id = a.id;
            row.date = date;
            row.activity = name;
            if (name == QLatin1String("Feed")) {
                row.foodType = foods.at(random.bounded(int(foods.size())));
                row.foodState = QString::fromLatin1(pick(random, FoodStates));
                row.foodRefused = random.bounded(10) == 0;
                row.foodQty = 1 + random.bounded(2);
                row.totalAssociatedCost = *row.foodQty * 2.5;
            } else if (name == QLatin1String("Measurements")) {
                row.weight = 100 + random.bounded(3000);
                row.weightUnit = QStringLiteral("grams");
                row.length = 30 + random.bounded(200);
                row.lengthUnit = QStringLiteral("cm");
            } else if (pairing) {
                row.pairedWith = animals.at(pickIndex(random, mates)).id;
            }
            if (!DemoRows::insertActivity(ws, store, row, stored, error))
                return false;
            if (++written % 20000 == 0)
                gauge.setValue(written);
        }
    }
    gauge.finish();
    return tx.commit(error);
}
