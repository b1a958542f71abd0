/*
 * Builds about two years of keeping history for the animals already in the database and stores it
 * as activity, clutch and feeder inventory records. fill() loads the animals and the species'
 * incubation days, and a Planner then lays out everything in memory. planBreeding() runs first,
 * because the seasons it plans add the off-feed spells and special sheds that planAnimal() reads
 * for each animal's sheds and meals. The rows are sorted by date, animal and order within the day,
 * and feeder receipts are derived from the planned meals. Everything is written in one immediate
 * transaction, with each receipt received before the first row dated on or after its day. Every
 * random draw comes from generators seeded from Seed, so the same database and clock date give the
 * same history.
 */
#include "demo_history.h"

#include "activity_row.h"
#include "activity_store.h"
#include "activity_vocabulary.h"
#include "codes.h"
#include "date_text.h"
#include "demo_rows.h"
#include "feeder_inventory.h"
#include "food_item_list.h"
#include "number_text.h"
#include "prompter.h"
#include "workspace.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <optional>

namespace DemoHistory {
namespace {

// Base of every random stream: breeding uses Seed, each animal Seed + 1 + index * 7919, receipts
// Seed + 2, sizes Seed + 3 and log seconds Seed + 4. Each stream therefore stays independent of
// how many draws the others make.
constexpr quint32 Seed = 20261213;
// The vendor row and every used item's vendor field carry this name, so both must match.
const char* const FeederVendor = "Blue Ridge Feeder Supply";

/** The kind of feeder a species is raised on. */
enum class Line { Mice, Rats };

// One feeder item. mealFor() offers it only to species of its line, and only when its name is in
// the food item list.
struct Feeder
{
    const char* name = nullptr;
    Line line = Line::Mice;
    // Prey weight, which mealFor() compares with the wanted meal weight on a log scale.
    double grams = 0;
    double price = 0; // each, when the history begins
    // The receipt and reorder quantities are rounded up to multiples of this.
    int pack = 1;     // ordered in multiples of this
};

// clang-format off
const Feeder Feeders[] = {
    {"Pinky Mouse", Line::Mice, 2, 0.85, 25},  {"Fuzzy Mouse", Line::Mice, 5, 0.95, 25},
    {"Hopper Mouse", Line::Mice, 9, 1.05, 25}, {"Small Mouse", Line::Mice, 14, 1.15, 25},
    {"Medium Mouse", Line::Mice, 20, 1.25, 25}, {"Large Mouse", Line::Mice, 27, 1.45, 25},
    {"Jumbo Mouse", Line::Mice, 35, 1.65, 25}, {"Pinky Rat", Line::Rats, 6, 1.10, 25},
    {"Fuzzy Rat", Line::Rats, 14, 1.35, 25},   {"Hopper Rat", Line::Rats, 30, 1.75, 10},
    {"Pup Rat", Line::Rats, 45, 2.10, 10},     {"Small Rat", Line::Rats, 80, 2.75, 10},
    {"Medium Rat", Line::Rats, 180, 3.50, 10}, {"Large Rat", Line::Rats, 300, 4.50, 5},
    {"Jumbo Rat", Line::Rats, 450, 5.75, 5},   {"Rabbit", Line::Rats, 1500, 14.00, 1},
};
// clang-format on

/** How a species eats, grows, sheds and breeds in a keeper's care. */
struct Life
{
    const char* commonName = nullptr;
    Line line = Line::Mice;
    // Share of the body weight a meal should weigh; mealFor() multiplies the current weight by it.
    double preyRatio = 0.12; // prey weight against body weight
    int minInterval = 5;     // days between meals at the least
    const char* feedingNote = nullptr;
    // When set, meals before 150 days of age are scented with a chance of 0.6.
    bool scentsHatchlingMeals = false;
    // hatchWeight is used only when the animal has no stored hatch weight, while hatchLength is
    // always used.
    double hatchWeight = 10;
    double hatchLength = 25;
    double femaleWeight = 0;
    double femaleLength = 0;
    double maleWeight = 0;
    double maleLength = 0;
    // Time constant of the exponential growth in weightAt(); length uses 0.8 times it, so length
    // levels off sooner.
    double growthDays = 500; // how fast the young approach adult size
    // Days between sheds under a year of age. A value under 25 also makes a hatchling's first shed
    // come 4 to 8 days after birth instead of 7 to 12.
    int juvenileShed = 30;
    int adultShed = 50;
    // Length of the opaque spell before each shed, varied by one day either way; no meal is
    // offered during it.
    int opaqueDays = 7;
    // Days from a meal to its droppings, varied by -1 to +2.
    int digestDays = 5;
    // Breeding: a season is laid out backwards from the egg laying or birth.
    int maturityYears = 2;
    // Nominal lay or birth day each year, moved by up to 15 days either way.
    int layMonth = 6;
    int layDay = 1;
    int pairings = 3;
    // Days between pairings. At 4 or more, each pairing gets a Separate row one day later, or two
    // days later when the gap is 7 or more.
    int pairGap = 5;
    int pairToLay = 45; // days from the last pairing to laying
    // Activity name of a rest logged restToPair days before the first pairing for both animals;
    // null means no rest row.
    const char* rest = nullptr;
    int restToPair = 60;
    // Also sets the male's refusal chance during the season to 0.6 instead of 0.3.
    bool ovulates = false; // ovulation and the post ovulation shed are watched for
    // Range of a clutch's total. Totals from 4 up get up to a fifth bad and at most one
    // questionable.
    int youngMin = 6;
    int youngMax = 12;
    // For live-bearers the clutch is the birth itself, with no incubation and no hatch spread.
    bool live = false;
    // Outcome note for an egg clutch; null leaves the note empty.
    const char* incubation = nullptr;
};

// clang-format off
const Life Lives[] = {
    {.commonName = "Ball Python", .line = Line::Rats, .preyRatio = 0.15, .minInterval = 7, .hatchWeight = 68,
     .hatchLength = 38, .femaleWeight = 1900, .femaleLength = 135, .maleWeight = 1300, .maleLength = 110,
     .growthDays = 650, .juvenileShed = 35, .adultShed = 55, .opaqueDays = 8, .digestDays = 6, .maturityYears = 3,
     .layMonth = 5, .layDay = 12, .pairings = 5, .pairGap = 10, .pairToLay = 115, .ovulates = true, .youngMin = 4,
     .youngMax = 8, .incubation = "Incubated at 89 °F on perlite."},
    {.commonName = "Corn Snake", .line = Line::Mice, .preyRatio = 0.12, .minInterval = 5, .hatchWeight = 8,
     .hatchLength = 25, .femaleWeight = 520, .femaleLength = 130, .maleWeight = 480, .maleLength = 140,
     .growthDays = 500, .juvenileShed = 30, .adultShed = 50, .opaqueDays = 7, .digestDays = 4, .maturityYears = 2,
     .layMonth = 6, .layDay = 2, .pairings = 3, .pairGap = 4, .pairToLay = 45, .rest = "Cooling", .restToPair = 90,
     .youngMin = 10, .youngMax = 20, .incubation = "Incubated at 82 °F on vermiculite."},
    {.commonName = "Boa Constrictor", .line = Line::Rats, .preyRatio = 0.15, .minInterval = 14, .hatchWeight = 85,
     .hatchLength = 45, .femaleWeight = 11000, .femaleLength = 220, .maleWeight = 6500, .maleLength = 180,
     .growthDays = 1100, .juvenileShed = 40, .adultShed = 60, .opaqueDays = 10, .digestDays = 9,
     .maturityYears = 4, .layMonth = 8, .layDay = 5, .pairings = 6, .pairGap = 10, .pairToLay = 200,
     .rest = "Cooling", .restToPair = 30, .ovulates = true, .youngMin = 12, .youngMax = 28, .live = true},
    {.commonName = "Carpet Python", .line = Line::Rats, .preyRatio = 0.12, .minInterval = 10, .hatchWeight = 22,
     .hatchLength = 35, .femaleWeight = 2600, .femaleLength = 210, .maleWeight = 1600, .maleLength = 180,
     .growthDays = 800, .juvenileShed = 35, .adultShed = 60, .opaqueDays = 8, .digestDays = 7, .maturityYears = 3,
     .layMonth = 4, .layDay = 25, .pairings = 4, .pairGap = 7, .pairToLay = 75, .rest = "Cooling",
     .restToPair = 60, .youngMin = 12, .youngMax = 24, .incubation = "Incubated at 88 °F."},
    {.commonName = "Leopard Gecko", .line = Line::Mice, .preyRatio = 0.03, .minInterval = 10,
     .feedingNote = "Insects in between; only the pinkies are logged.", .hatchWeight = 3.5, .hatchLength = 8,
     .femaleWeight = 65, .femaleLength = 21, .maleWeight = 75, .maleLength = 23, .growthDays = 250,
     .juvenileShed = 18, .adultShed = 30, .opaqueDays = 1, .digestDays = 2, .maturityYears = 1, .layMonth = 4,
     .layDay = 12, .pairings = 2, .pairGap = 6, .pairToLay = 25, .rest = "Cooling", .restToPair = 45,
     .youngMin = 2, .youngMax = 2, .incubation = "Incubated at 80 °F."},
    {.commonName = "California Kingsnake", .line = Line::Mice, .preyRatio = 0.12, .minInterval = 7,
     .hatchWeight = 11, .hatchLength = 25, .femaleWeight = 600, .femaleLength = 110, .maleWeight = 650,
     .maleLength = 115, .growthDays = 500, .juvenileShed = 30, .adultShed = 50, .opaqueDays = 7, .digestDays = 4,
     .maturityYears = 2, .layMonth = 6, .layDay = 8, .pairings = 3, .pairGap = 5, .pairToLay = 45,
     .rest = "Cooling", .restToPair = 90, .youngMin = 6, .youngMax = 12, .incubation = "Incubated at 82 °F."},
    {.commonName = "Western Hognose", .line = Line::Mice, .preyRatio = 0.18, .minInterval = 5,
     .scentsHatchlingMeals = true, .hatchWeight = 7, .hatchLength = 16, .femaleWeight = 260, .femaleLength = 65,
     .maleWeight = 110, .maleLength = 42, .growthDays = 450, .juvenileShed = 30, .adultShed = 50, .opaqueDays = 6,
     .digestDays = 4, .maturityYears = 2, .layMonth = 5, .layDay = 22, .pairings = 3, .pairGap = 3,
     .pairToLay = 40, .rest = "Burmation", .restToPair = 100, .youngMin = 8, .youngMax = 16,
     .incubation = "Incubated at 82 °F."},
};
// clang-format on

const char* const CopulationNotes[] = {"Locked up for about six hours.", "Seen locked in the evening.",
                                       "Locked when checked at lights out."};
// Listing a text twice makes it twice as likely to be picked.
const char* const ShedNotes[] = {"Shed in one piece.", "Complete shed, eye caps off.", "Shed in one piece."};
const char* const RetainedShed = "Stuck shed on the tail; soaked and removed.";
// planLastWeeks() uses these in order, one per dose, over its three doses.
const char* const MedicationNotes[] = {"Vet visit; started a course of antibiotics.", "Antibiotic injection.",
                                       "Fluids given; still not feeding."};

// Matches the common name exactly. Animals of other species get null and receive no history and no
// seasons.
const Life* lifeOf(const QString& commonName)
{
    for (const Life& l : Lives) {
        if (commonName == QLatin1String(l.commonName))
            return &l;
    }
    return nullptr;
}

// Inclusive at both ends, because QRandomGenerator::bounded excludes its upper bound; between(r,
// 4, 8) yields 4 through 8.
int between(QRandomGenerator& r, int lowest, int highest)
{
    return r.bounded(lowest, highest + 1);
}

// True with probability p: never at 0 and always at 1.
bool chance(QRandomGenerator& r, double p)
{
    return r.generateDouble() < p;
}

// Uniform choice from a fixed array of UTF-8 texts, with N taken from the array's type.
template <typename T, std::size_t N> QString pick(QRandomGenerator& r, const T (&texts)[N])
{
    return QString::fromUtf8(texts[r.bounded(int(N))]);
}

/** A stretch of days in which an animal is likely to turn food down. */
struct OffFeed
{
    QDate from;
    QDate to;
    // Chance of refusal while the day lies from `from` to `to`, both included; where spells
    // overlap, the largest wins. Opaque spells use 1.0, and planFeedings() skips them instead of
    // rolling.
    double refuse = 0;
};

// One Master row with its Master2 fields, plus the history window and what planning adds: size,
// special sheds and off-feed spells.
struct Animal
{
    QString id;
    QString sex;
    QString commonName;
    QString species;
    QString morph;
    QString sireId;
    QString damId;
    QString notes;
    QDate born;
    // When in equals born and both parents are in the collection, planBreeding() treats the animal
    // as bred here.
    QDate in;
    QDate out;
    bool dead = false;
    bool inactive = false;
    // Stored feeding interval, or 7 when null; planFeedings() never goes below the species'
    // minInterval.
    int interval = 7;
    double hatchWeight = 0;
    int incubationDuration = 0;
    const Life* life = nullptr;
    double size = 1.0; // adult size against the species' usual
    // Both dates are invalid when the window is empty, and such animals get no rows.
    QDate first;       // the days of the history
    QDate last;
    // A regular shed within 25 days of one of these is dropped in favour of it.
    QList<QDate> specialSheds; // post ovulation sheds, laid out with the breeding
    QList<OffFeed> offFeed;

    // Every planned row passes through this in add(), so rows outside the window are dropped
    // silently.
    bool covers(const QDate& d) const { return d.isValid() && first.isValid() && d >= first && d <= last; }
    // An animal with no birth date counts as three years old.
    int ageDays(const QDate& d) const { return born.isValid() ? int(born.daysTo(d)) : 3 * 365; }
    // True only when the window starts on the hatch day, that is, when the animal was born within
    // the window and did not arrive later.
    bool hatchedInHistory() const { return born.isValid() && born == first; }
};

/** The order of one animal's records within a day. */
enum Order {
    // A lower value sorts first among one animal's rows of a day, so a measurement precedes a
    // meal, an opaque row precedes its shed, and the clutch comes last.
    MeasureOrder,
    MaintenanceOrder,
    OpaqueOrder,
    ShedOrder,
    DefecateOrder,
    UrateOrder,
    BreedingOrder,
    PairingOrder,
    CopulationOrder,
    SeparateOrder,
    MedicationOrder,
    FeedOrder,
    RegurgeOrder,
    ClutchOrder,
};

// A planned row with the animal index used for sorting, its order within the day, and a clutch
// index for clutch rows (-1 otherwise).
struct Planned
{
    ActivityRow row;
    int animal = 0;
    int order = 0;
    int clutch = -1;
};

struct Clutch
{
    int female = 0;
    int male = 0;
    QDate laid;
    int good = 0;
    int bad = 0;
    int questionable = 0;
    // Stays invalid for an egg clutch whose hatch day is not before today, so its outcome stays
    // empty.
    QDate firstOut; // hatched or born: the keeper has filled in the outcome
    QDate lastOut;
    // Final hatched or born count, 0 until an outcome exists.
    int final = 0;
    // The IDs of these animals get the stored clutch's ID in Master2.
    QStringList young; // the collection's animals from this clutch
};

// A feeder delivery, received by fill() before the first row dated on or after its day.
struct Receipt
{
    QDate date;
    QString item;
    int quantity = 0;
    double costEach = 0;
};

struct Meal
{
    const Feeder* feeder = nullptr;
    // From 1 to 3, set by mealFor().
    int quantity = 1;
};

/** Lays out the history in memory before anything is stored. */
class Planner
{
public:
    // planBreeding() must run before planAnimal(), because it fills clutches and adds the off-feed
    // spells and special sheds that planAnimal() reads.
    Planner(QList<Animal>& animals, const QDate& today, const QStringList& foods,
            const QHash<QString, int>& incubationDays)
        : m_animals(animals), m_today(today), m_foods(foods), m_incubationDays(incubationDays), m_breeding(Seed)
    {
    }

    void planBreeding();
    void planAnimal(int index);
    QList<Receipt> planReceipts() const;

    // Holds only rows inside each animal's window, in planning order; fill() sorts them
    // afterwards.
    QList<Planned> rows;
    QList<Clutch> clutches;

private:
    void add(int animal, const ActivityRow& row, int order, int clutch = -1);
    ActivityRow rowFor(int animal, const QDate& date, const QString& name) const;
    int indexOf(const QString& id) const;
    int incubationDays(const Animal& female) const;
    void planSeason(int female, int male, const QDate& laid, int clutch);
    void planSheds(int index, QRandomGenerator& r, QList<OffFeed>& opaque, QDate& firstShed);
    void planMeasurements(int index, QRandomGenerator& r);
    void planFeedings(int index, QRandomGenerator& r, const QList<OffFeed>& opaque, const QDate& firstShed);
    void planLastWeeks(int index, QRandomGenerator& r, const QList<OffFeed>& opaque);
    double weightAt(const Animal& a, const QDate& d) const;
    double lengthAt(const Animal& a, const QDate& d) const;
    std::optional<Meal> mealFor(const Animal& a, const QDate& d) const;

    QList<Animal>& m_animals;
    QDate m_today;
    QStringList m_foods;
    QHash<QString, int> m_incubationDays;
    QRandomGenerator m_breeding;
};

int Planner::indexOf(const QString& id) const
{
    for (int i = 0; i < m_animals.size(); ++i) {
        if (m_animals.at(i).id == id)
            return i;
    }
    return -1;
}

// The species' IncubationDays when known, otherwise 60 days.
int Planner::incubationDays(const Animal& female) const
{
    return m_incubationDays.value(female.species, 60);
}

ActivityRow Planner::rowFor(int animal, const QDate& date, const QString& name) const
{
    ActivityRow row;
    row.id = m_animals.at(animal).id;
    row.date = date;
    row.activity = name;
    // The activity dialog starts every new row at a cost of 0.
    row.totalAssociatedCost = 0.0;
    return row;
}

void Planner::add(int animal, const ActivityRow& row, int order, int clutch)
{
    // Rows outside the animal's window are dropped, so the planners can lay out dates freely.
    if (m_animals.at(animal).covers(row.date))
        rows.append({row, animal, order, clutch});
}

double Planner::weightAt(const Animal& a, const QDate& d) const
{
    const Life& l = *a.life;
    // Adult weight by sex, averaged for an unknown sex and scaled by size; the weight approaches
    // it exponentially from the hatch weight. For example, a female Corn Snake of size 1 at 500
    // days weighs 520 - 512 * e^-1 ≈ 332 g.
    const double adult = (a.sex == QLatin1String("F")   ? l.femaleWeight
                          : a.sex == QLatin1String("M") ? l.maleWeight
                                                        : (l.femaleWeight + l.maleWeight) / 2) *
                         a.size;
    const double hatch = a.hatchWeight > 0 ? a.hatchWeight : l.hatchWeight;
    return adult - (adult - hatch) * std::exp(-std::max(0, a.ageDays(d)) / l.growthDays);
}

double Planner::lengthAt(const Animal& a, const QDate& d) const
{
    const Life& l = *a.life;
    // The adult length is scaled by the cube root of size, so a size of 1.15 makes the animal
    // about 4.8% longer.
    const double adult = (a.sex == QLatin1String("F")   ? l.femaleLength
                          : a.sex == QLatin1String("M") ? l.maleLength
                                                        : (l.femaleLength + l.maleLength) / 2) *
                         std::cbrt(a.size);
    return adult - (adult - l.hatchLength) * std::exp(-std::max(0, a.ageDays(d)) / (0.8 * l.growthDays));
}

// Among listed feeders of the species' line, picks the one nearest the target on a log scale, so
// twice too big is as far as twice too small; the quantity covers the rest, clamped to 1..3. For
// example, a 332 g corn snake wants 39.8 g: Jumbo Mouse (35 g, distance 0.13) beats Large Mouse
// (distance 0.39), with quantity 1.
std::optional<Meal> Planner::mealFor(const Animal& a, const QDate& d) const
{
    const double target = weightAt(a, d) * a.life->preyRatio;
    Meal meal;
    double distance = 0;
    for (const Feeder& f : Feeders) {
        if (f.line != a.life->line || !m_foods.contains(QLatin1String(f.name)))
            continue;
        const double away = std::abs(std::log(f.grams / target));
        if (!meal.feeder || away < distance) {
            meal.feeder = &f;
            distance = away;
        }
    }
    // With no usable feeder the result is empty, and planFeedings() then stops that animal's
    // meals.
    if (!meal.feeder)
        return std::nullopt;
    meal.quantity = std::clamp(int(std::lround(target / meal.feeder->grams)), 1, 3);
    return meal;
}

// Lays a season out backwards from laid. For example, a Corn Snake laying on June 2 pairs last on
// April 18 and first on April 10, and its Cooling rows fall 90 days earlier, on January 10 in a
// non-leap year.
void Planner::planSeason(int female, int male, const QDate& laid, int clutch)
{
    using namespace ActivityVocabulary;
    Animal& f = m_animals[female];
    Animal& m = m_animals[male];
    const Life& l = *f.life;
    QRandomGenerator& r = m_breeding;
    const QDate lastPair = laid.addDays(-l.pairToLay);
    const QDate firstPair = lastPair.addDays(-(l.pairings - 1) * l.pairGap);
    if (l.rest) {
        const QDate rest = firstPair.addDays(-l.restToPair);
        add(female, rowFor(female, rest, QString::fromUtf8(l.rest)), BreedingOrder);
        add(male, rowFor(male, rest, QString::fromUtf8(l.rest)), BreedingOrder);
    }
    for (int k = 0; k < l.pairings; ++k) {
        // Pairings after the first slip by 0 or 1 days, and any day the male's window does not
        // cover is skipped.
        const QDate day = firstPair.addDays(k * l.pairGap + (k > 0 ? between(r, 0, 1) : 0));
        if (!m.covers(day))
            continue;
        ActivityRow pairRow = rowFor(female, day, pairing());
        pairRow.pairedWith = m.id;
        pairRow.user2 = m.morph;
        add(female, pairRow, PairingOrder);
        // A Copulation row follows a pairing with a chance of 0.45, copying the pairing's partner
        // and morph.
        if (chance(r, 0.45)) {
            ActivityRow lock = pairRow;
            lock.activity = QStringLiteral("Copulation");
            lock.notes = pick(r, CopulationNotes);
            add(female, lock, CopulationOrder);
        }
        if (l.pairGap >= 4) {
            ActivityRow apart = pairRow;
            apart.activity = QStringLiteral("Separate");
            apart.date = day.addDays(l.pairGap >= 7 ? 2 : 1);
            add(female, apart, SeparateOrder);
        }
    }
    // Males of the big pythons fast through the season; the others eat less.
    m.offFeed << OffFeed{firstPair.addDays(-7), lastPair.addDays(14), l.ovulates ? 0.6 : 0.3};
    // A season without a clutch, whether under way or chosen to fail, ends here with pairings and
    // off-feed only.
    if (clutch < 0)
        return;
    if (l.ovulates) {
        // Ovulation falls 48 days before laying, or 120 before a live birth. The post-ovulation
        // shed falls 30 or 95 days before and is also kept as a special shed, so planSheds() opens
        // an opaque spell for it.
        ActivityRow ovulation = rowFor(female, laid.addDays(l.live ? -120 : -48), QStringLiteral("Ovulation"));
        ovulation.notes = QStringLiteral("Mid-body swelling, most of a day.");
        add(female, ovulation, BreedingOrder);
        const QDate shed = laid.addDays(l.live ? -95 : -30);
        add(female, rowFor(female, shed, QStringLiteral("Post Ovulation Shed")), ShedOrder);
        f.specialSheds << shed;
    }
    // The female refuses with a chance of 0.85 from this start until 3 days after laying; without
    // ovulation the spell starts 25 days before.
    f.offFeed << OffFeed{laid.addDays(l.ovulates ? (l.live ? -120 : -45) : -25), laid.addDays(3), 0.85};

    const Clutch& c = clutches.at(clutch);
    ActivityRow row = rowFor(female, laid, l.live ? liveBirth() : eggsLaid());
    row.pairedWith = m.id;
    row.user2 = m.morph;
    // The number laid is the sum of the good, bad and questionable counts.
    row.numEggsLaid = c.good + c.bad + c.questionable;
    row.numEggsGood = c.good;
    row.numEggsBad = c.bad;
    row.numEggsQuestionable = c.questionable;
    add(female, row, ClutchOrder, clutch);
}

// Works in two passes. The first makes a clutch for each animal bred here, merging siblings with
// the same parents and birth day. The second gives active females a season per year. The first
// pass's seasons are planned last.
void Planner::planBreeding()
{
    QRandomGenerator& r = m_breeding;
    const auto counts = [&](const Life& l, int atLeast) {
        Clutch c;
        // For example, a total of 10 gives bad 0..2, questionable 0..1 and good 7..10. If good
        // falls below atLeast, good is raised to it and the rest cleared.
        const int total = std::max(atLeast, between(r, l.youngMin, l.youngMax));
        c.bad = total >= 4 ? between(r, 0, total / 5) : 0;
        c.questionable = total >= 4 ? between(r, 0, 1) : 0;
        c.good = total - c.bad - c.questionable;
        if (c.good < atLeast) {
            c.good = atLeast;
            c.bad = c.questionable = 0;
        }
        return c;
    };

    // The clutches the collection's own young came from.
    for (int i = 0; i < m_animals.size(); ++i) {
        const Animal& young = m_animals.at(i);
        const int dam = indexOf(young.damId);
        const int sire = indexOf(young.sireId);
        // An animal counts as bred here only when it arrived at birth and both its dam and sire
        // are in the collection.
        if (dam < 0 || sire < 0 || young.in != young.born || !m_animals.at(dam).life)
            continue;
        bool known = false;
        for (Clutch& c : clutches) {
            // A sibling joins the existing clutch, whose good count grows to at least the number
            // of known young.
            if (c.female == dam && c.male == sire && c.firstOut == young.born) {
                c.young << young.id;
                c.good = std::max(c.good, int(c.young.size()));
                known = true;
            }
        }
        if (known)
            continue;
        const Life& l = *m_animals.at(dam).life;
        const int days = young.incubationDuration > 0 ? young.incubationDuration : incubationDays(m_animals.at(dam));
        // Eggs are laid the incubation days before birth, for example 60 days before an August 1
        // hatch is June 2; a litter is "laid" on the birth day.
        const QDate laid = l.live ? young.born : young.born.addDays(-days);
        // A laying day outside the dam's window gives no clutch for this young.
        if (!m_animals.at(dam).covers(laid))
            continue;
        Clutch c = counts(l, 1);
        c.female = dam;
        c.male = sire;
        c.laid = laid;
        c.firstOut = young.born;
        c.lastOut = l.live ? young.born : young.born.addDays(between(r, 0, 2));
        // The final count is 0 or 1 below good, and never under 1.
        c.final = std::max(1, c.good - between(r, 0, 1));
        c.young << young.id;
        clutches << c;
    }
    // Clutches below this index came from the first pass, and the busy check looks only at them.
    const int fromYoung = int(clutches.size());

    // Further seasons of the breeding females, with a male of their species that is no close relative.
    for (int f = 0; f < m_animals.size(); ++f) {
        const Animal& female = m_animals.at(f);
        if (female.sex != QLatin1String("F") || !female.life || female.inactive || female.dead ||
            !female.first.isValid())
            continue;
        const Life& l = *female.life;
        // Every year from the window's start to next year is tried. A season laid on or after
        // today is under way and is kept only if its first pairing is before today and inside the
        // window.
        for (int year = female.first.year(); year <= m_today.year() + 1; ++year) {
            const QDate laid = QDate(year, l.layMonth, l.layDay).addDays(between(r, -15, 15));
            const QDate lastPair = laid.addDays(-l.pairToLay);
            const QDate firstPair = lastPair.addDays(-(l.pairings - 1) * l.pairGap);
            const bool underWay = laid >= m_today;
            if (underWay ? !(firstPair < m_today && female.covers(firstPair)) : !female.covers(laid))
                continue;
            // A season is allowed up to 60 days before the species' maturity age.
            if (female.ageDays(laid) < l.maturityYears * 365 - 60)
                continue;
            bool busy = false;
            for (int k = 0; k < fromYoung; ++k)
                busy = busy || (clutches.at(k).female == f && std::abs(clutches.at(k).laid.daysTo(laid)) < 250);
            if (busy)
                continue;
            QList<int> males;
            for (int m = 0; m < m_animals.size(); ++m) {
                const Animal& male = m_animals.at(m);
                // Excludes her father, her sons, and any male sharing a known parent with her.
                const bool related = female.sireId == male.id || male.damId == female.id ||
                                     (!female.sireId.isEmpty() && female.sireId == male.sireId) ||
                                     (!female.damId.isEmpty() && female.damId == male.damId);
                // The male must be of the same species, present from the last pairing until the
                // season ends or yesterday, and at least one year short of maturity age at the
                // first pairing.
                if (male.sex == QLatin1String("M") && male.life == female.life && !related && male.first.isValid() &&
                    male.first <= lastPair && male.last >= std::min(lastPair, m_today.addDays(-1)) &&
                    male.ageDays(firstPair) >= (l.maturityYears - 1) * 365)
                    males << m;
            }
            // The last season of a live-bearer that is over gave a litter: the collection always has a recent one.
            const bool recentLitter = l.live && !underWay && laid >= m_today.addDays(-365);
            // Seasons with no suitable male are dropped, and so are 15% of the others, except a
            // recent litter.
            if (males.isEmpty() || (!recentLitter && !chance(r, 0.85)))
                continue;
            const int male = males.at(r.bounded(int(males.size())));
            int clutch = -1;
            // Every recent litter and 60% of other finished seasons get a clutch, while seasons
            // under way never do.
            if (!underWay && (recentLitter || chance(r, 0.6))) {
                Clutch c = counts(l, 0);
                c.female = f;
                c.male = male;
                c.laid = laid;
                if (l.live) {
                    c.firstOut = c.lastOut = laid;
                    c.final = c.good;
                } else {
                    // An egg clutch hatches after the species' incubation days, plus or minus 2;
                    // if that day is not before today, it has no outcome yet.
                    const QDate hatch = laid.addDays(incubationDays(female) + between(r, -2, 2));
                    if (hatch < m_today) {
                        c.firstOut = hatch;
                        // Hatching spreads over up to 2 more days but never reaches today.
                        c.lastOut = std::min(hatch.addDays(between(r, 0, 2)), m_today.addDays(-1));
                        c.final = std::max(0, c.good - between(r, 0, 1));
                    }
                }
                clutch = int(clutches.size());
                clutches << c;
            }
            planSeason(f, male, laid, clutch);
        }
    }
    for (int k = 0; k < fromYoung; ++k)
        planSeason(clutches.at(k).female, clutches.at(k).male, clutches.at(k).laid, k);
}

// Regular sheds come every juvenileShed days under a year of age and every adultShed days after,
// each varied by up to a fifth either way. Every shed, special or regular, gets an opaque row and
// spell, but only regular sheds get a Shed row here, because planSeason() already logs the special
// ones.
void Planner::planSheds(int index, QRandomGenerator& r, QList<OffFeed>& opaque, QDate& firstShed)
{
    const Animal& a = m_animals.at(index);
    const Life& l = *a.life;
    QList<QDate> sheds;
    QDate next = a.hatchedInHistory() ? a.born.addDays(l.juvenileShed < 25 ? between(r, 4, 8) : between(r, 7, 12))
                                      : a.first.addDays(between(r, l.opaqueDays + 2, l.adultShed));
    // An opaque spell may be under way when the history ends.
    while (next <= a.last.addDays(l.opaqueDays)) {
        bool replaced = false;
        for (const QDate& special : a.specialSheds)
            replaced = replaced || std::abs(special.daysTo(next)) < 25;
        if (!replaced)
            sheds << next;
        const int base = a.ageDays(next) < 365 ? l.juvenileShed : l.adultShed;
        // For example, an adult Corn Snake's next shed comes 40 to 60 days later.
        next = next.addDays(base + between(r, -base / 5, base / 5));
    }
    // The first regular shed, or an invalid date when there is none; planFeedings() starts a
    // hatchling's meals from it.
    firstShed = sheds.value(0);
    QList<QDate> all = sheds + a.specialSheds;
    std::sort(all.begin(), all.end());
    for (const QDate& shed : all) {
        // A hatchling's eyes cloud over from its first day at the earliest.
        const QDate start = std::max(shed.addDays(-std::max(1, l.opaqueDays + between(r, -1, 1))),
                                     std::min(a.first.addDays(1), shed.addDays(-1)));
        // Meals are skipped throughout the spell, which runs up to and including the shed day.
        opaque << OffFeed{start, shed, 1.0};
        add(index, rowFor(index, start, ActivityVocabulary::opaque()), OpaqueOrder);
        if (!sheds.contains(shed))
            continue;
        ActivityRow row = rowFor(index, shed, ActivityVocabulary::shed());
        // About 3% of sheds note a retained shed, and about 15% of the rest get an ordinary note.
        if (chance(r, 0.03))
            row.notes = QString::fromUtf8(RetainedShed);
        else if (chance(r, 0.15))
            row.notes = pick(r, ShedNotes);
        add(index, row, ShedOrder);
    }
}

// Takes one measurement a month on a day fixed per animal (1 + index * 7 mod 27, so index 4 uses
// day 2, and a day under 28 exists in every month), plus one the day after hatching. Values never
// go down unless the animal is failing.
void Planner::planMeasurements(int index, QRandomGenerator& r)
{
    const Animal& a = m_animals.at(index);
    double weight = 0;
    double length = 0;
    const auto measure = [&](const QDate& d, bool atHatch) {
        double w = atHatch ? (a.hatchWeight > 0 ? a.hatchWeight : a.life->hatchWeight)
                           : weightAt(a, d) * (1 + (r.generateDouble() - 0.5) * 0.03);
        double len = atHatch ? a.life->hatchLength : lengthAt(a, d) * (1 + (r.generateDouble() - 0.5) * 0.02);
        // Keepers weigh monthly: grown animals put on a little, the young a lot, and a sick one loses weight.
        const bool failing = a.dead && a.out.isValid() && d.daysTo(a.out) < 110 && weight > 0;
        // Within 110 days of a death, each weighing drops 2 to 5% below the last.
        if (failing)
            w = weight * (0.95 + 0.03 * r.generateDouble());
        else if (weight > 0)
            w = std::max(w, weight * (1.002 + 0.006 * r.generateDouble()));
        // Weights round to whole grams from 100 g up, and to 0.1 g below; a healthy animal gains
        // at least one step.
        const double step = w >= 100 ? 1.0 : 0.1;
        w = std::round(w / step) * step;
        if (!failing && w <= weight)
            w = weight + step;
        // Length rounds to half units and never shrinks.
        len = std::max(std::round(len * 2) / 2, length);
        weight = w;
        length = len;
        ActivityRow row = rowFor(index, d, ActivityVocabulary::measurements());
        row.weight = w;
        row.length = len;
        add(index, row, MeasureOrder);
    };
    if (a.hatchedInHistory())
        measure(a.born.addDays(1), true);
    const int day = 1 + (index * 7) % 27;
    for (QDate d(a.first.year(), a.first.month(), day); d <= a.last; d = d.addMonths(1)) {
        // A hatchling's regular weighings begin more than 10 days after hatching.
        if (d >= a.first && (!a.hatchedInHistory() || d > a.born.addDays(10)))
            measure(d, false);
    }
}

void Planner::planFeedings(int index, QRandomGenerator& r, const QList<OffFeed>& opaque, const QDate& firstShed)
{
    using namespace ActivityVocabulary;
    Animal& a = m_animals[index];
    const Life& l = *a.life;
    // The interval is the stored one, but never below the species' minimum.
    const int interval = std::max(a.interval, l.minInterval);
    const bool thawedOnly = a.notes.contains(QLatin1String("frozen/thawed"), Qt::CaseInsensitive);
    const double thawedShare = 0.75 + 0.2 * r.generateDouble();
    // A hatchling's first meal comes 2 to 4 days after its first shed, or after day 10 when it has
    // none; other animals start within their first interval.
    QDate day = a.hatchedInHistory() ? (firstShed.isValid() ? firstShed : a.born.addDays(10)).addDays(between(r, 2, 4))
                                     : a.first.addDays(between(r, 0, interval - 1));
    int meals = 0;
    bool refusedLast = false;
    while (day <= a.last) {
        bool inShed = false;
        for (const OffFeed& o : opaque) {
            if (day >= o.from && day <= o.to) {
                // A meal day inside an opaque spell moves to 1 to 3 days after the spell ends and
                // is checked again.
                day = o.to.addDays(between(r, 1, 3));
                inShed = true;
                break;
            }
        }
        if (inShed)
            continue;
        const std::optional<Meal> meal = mealFor(a, day);
        if (!meal)
            return;
        // The base refusal chance is 6% for mouse eaters with a minimum interval of 10 days or
        // more and 4% otherwise. A hatchling's first two meals are refused 35% of the time.
        double refuse = l.minInterval >= 10 && l.line == Line::Mice ? 0.06 : 0.04;
        if (a.hatchedInHistory() && meals < 2)
            refuse = 0.35;
        for (const OffFeed& o : a.offFeed) {
            if (day >= o.from && day <= o.to)
                refuse = std::max(refuse, o.refuse);
        }
        // In the 110 days before a death, 90% of meals are refused.
        if (a.dead && a.out.isValid() && day.daysTo(a.out) < 110)
            refuse = 0.9;

        ActivityRow row = rowFor(index, day, feed());
        row.foodType = QString::fromUtf8(meal->feeder->name);
        row.foodQty = meal->quantity;
        if (thawedOnly)
            row.foodState = QStringLiteral("FT");
        else if (refusedLast && chance(r, 0.5))
            row.foodState = QStringLiteral("L");
        else {
            const double u = r.generateDouble();
            // Frozen-thawed makes up 75 to 95% of the animal's meals and pre-killed another 12%,
            // with the rest live. After a refusal, half the meals are live.
            row.foodState = u < thawedShare          ? QStringLiteral("FT")
                            : u < thawedShare + 0.12 ? QStringLiteral("PK")
                                                     : QStringLiteral("L");
        }
        // Nobody offers a live rat or rabbit: bigger prey is killed first.
        if (row.foodState == QLatin1String("L") && meal->feeder->grams > 50)
            row.foodState = QStringLiteral("PK");
        row.foodRefused = chance(r, refuse);
        // Only an accepted meal that is not live can be left overnight, at 3%.
        row.overNight = !row.foodRefused && row.foodState != QLatin1String("L") && chance(r, 0.03);
        row.scented = l.scentsHatchlingMeals && a.ageDays(day) < 150 && chance(r, 0.6);
        if (meals == 0 && l.feedingNote)
            row.notes = QString::fromUtf8(l.feedingNote);
        add(index, row, FeedOrder);
        ++meals;
        refusedLast = row.foodRefused;
        if (row.foodRefused) {
            // After a refusal the next offer comes max(4, 2/3 of the interval) days later plus 0
            // or 1; for an interval of 7 that is 4 or 5 days.
            day = day.addDays(std::max(4, interval * 2 / 3) + between(r, 0, 1));
            continue;
        }
        // 1.5% of accepted meals come back 1 or 2 days later, and the next meal then waits two
        // intervals.
        if (chance(r, 0.015)) {
            ActivityRow back = row;
            back.activity = regurge();
            back.date = day.addDays(between(r, 1, 2));
            back.regurge = true;
            back.overNight = back.scented = false;
            back.notes.clear();
            back.totalAssociatedCost = 0.0;
            add(index, back, RegurgeOrder);
            day = day.addDays(2 * interval);
            continue;
        }
        const QDate digested = day.addDays(l.digestDays + between(r, -1, 2));
        // Droppings follow 80% of meals, with urates in 60% of those; of the remaining meals, 40%
        // leave urates only.
        if (chance(r, 0.8)) {
            add(index, rowFor(index, digested, defecate()), DefecateOrder);
            if (chance(r, 0.6))
                add(index, rowFor(index, digested, urate()), UrateOrder);
        } else if (chance(r, 0.4)) {
            add(index, rowFor(index, digested, urate()), UrateOrder);
        }
        day = day.addDays(interval + between(r, -1, 2));
    }
}

// Handles only dead animals with a leaving date. It logs an observation 60 days before, doses on
// days -38, -26 and -14, and an assisted meal 18 to 20 days before unless that day falls in an
// opaque spell.
void Planner::planLastWeeks(int index, QRandomGenerator& r, const QList<OffFeed>& opaque)
{
    const Animal& a = m_animals.at(index);
    if (!a.dead || !a.out.isValid())
        return;
    ActivityRow seen = rowFor(index, a.out.addDays(-60), QStringLiteral("Observation"));
    seen.notes = QStringLiteral("Not interested in food for weeks; booked a vet visit.");
    add(index, seen, MedicationOrder);
    for (int k = 0; k < 3; ++k) {
        ActivityRow dose = rowFor(index, a.out.addDays(-38 + 12 * k), ActivityVocabulary::medication());
        dose.notes = QString::fromUtf8(MedicationNotes[k]);
        add(index, dose, MedicationOrder);
    }
    const QDate assistDay = a.out.addDays(-20 + between(r, 0, 2));
    const bool inShed = std::any_of(opaque.begin(), opaque.end(),
                                    [&](const OffFeed& o) { return assistDay >= o.from && assistDay <= o.to; });
    const std::optional<Meal> meal = mealFor(a, assistDay);
    if (meal && !inShed) {
        ActivityRow assisted = rowFor(index, assistDay, ActivityVocabulary::feed());
        assisted.foodType = QString::fromUtf8(meal->feeder->name);
        assisted.foodState = QStringLiteral("FT");
        assisted.foodQty = 1;
        assisted.forceFeed = true;
        assisted.notes = QStringLiteral("Assist fed a small meal.");
        add(index, assisted, FeedOrder);
    }
}

void Planner::planAnimal(int index)
{
    const Animal& a = m_animals.at(index);
    if (!a.life || !a.first.isValid())
        return;
    // Each animal's stream depends only on its index, so planning one animal does not shift
    // another's draws.
    QRandomGenerator r(Seed + 1 + quint32(index) * 7919);
    QList<OffFeed> opaque;
    QDate firstShed;
    // Sheds are planned before meals, because feeding needs the opaque spells and the first shed.
    planSheds(index, r, opaque, firstShed);
    planMeasurements(index, r);
    planFeedings(index, r, opaque, firstShed);
    // A substrate change comes 10 to 60 days into the window and then every 56 to 84 days.
    for (QDate d = a.first.addDays(between(r, 10, 60)); d <= a.last; d = d.addDays(between(r, 56, 84)))
        add(index, rowFor(index, d, QStringLiteral("Substrate Change")), MaintenanceOrder);
    planLastWeeks(index, r, opaque);
}

// Every 35 days from the day before the first meal, each feeder with meals in the next 49 days is
// topped up to those meals plus 3, rounded up to whole packs. For example, stock 4, coming 30 and
// pack 25 need 29, so 50 are ordered.
QList<Receipt> Planner::planReceipts() const
{
    // Feeders arrive every five weeks: enough for seven weeks of meals and a few over, in whole packs.
    struct Use
    {
        QDate date;
        int quantity;
    };
    QHash<QString, QList<Use>> uses;
    QDate firstMeal;
    QDate lastMeal;
    for (const Planned& p : rows) {
        if (p.row.activity != ActivityVocabulary::feed())
            continue;
        uses[p.row.foodType] << Use{p.row.date, p.row.foodQty.value_or(1)};
        if (!firstMeal.isValid() || p.row.date < firstMeal)
            firstMeal = p.row.date;
        if (!lastMeal.isValid() || p.row.date > lastMeal)
            lastMeal = p.row.date;
    }
    QList<Receipt> receipts;
    if (!firstMeal.isValid())
        return receipts;
    QRandomGenerator r(Seed + 2);
    const QDate priceBase = m_today.addYears(-2);
    // The order day runs from the day before the first meal, so the first delivery arrives before
    // any meal is drawn.
    for (QDate order = firstMeal.addDays(-1); order <= lastMeal; order = order.addDays(35)) {
        for (const Feeder& f : Feeders) {
            const QString item = QString::fromUtf8(f.name);
            const auto found = uses.constFind(item);
            if (found == uses.constEnd())
                continue;
            int received = 0;
            for (const Receipt& done : receipts)
                received += done.item == item ? done.quantity : 0;
            int eaten = 0;
            int coming = 0;
            for (const Use& u : *found) {
                if (u.date < order)
                    eaten += u.quantity;
                else if (u.date < order.addDays(49))
                    coming += u.quantity;
            }
            const int stock = received - eaten;
            if (coming == 0 || stock >= coming + 3)
                continue;
            const int quantity = (coming + 3 - stock + f.pack - 1) / f.pack * f.pack;
            const double years = priceBase.daysTo(order) / 365.0;
            // The price rises 3% a year from two years before today, with ±6% noise, and is
            // rounded as money.
            const double each = NumberText::roundMoney(f.price * (1 + 0.03 * years) * (1 + between(r, -6, 6) / 100.0));
            receipts << Receipt{order, item, quantity, each};
        }
    }
    return receipts;
}

/** Shows nothing, but keeps the last error for the caller. */
/** Puts the workspace clock back as it was. */
class ClockRestorer
{
public:
    // Keeps the fixed time, or an invalid QDateTime when the clock was not fixed, and hands that
    // value to setFixed on destruction, whichever way fill() returns.
    explicit ClockRestorer(Clock& clock) : m_clock(clock), m_fixed(clock.isFixed() ? clock.now() : QDateTime()) {}
    ~ClockRestorer() { m_clock.setFixed(m_fixed); }
    ClockRestorer(const ClockRestorer&) = delete;
    ClockRestorer& operator=(const ClockRestorer&) = delete;

private:
    Clock& m_clock;
    QDateTime m_fixed;
};

// On a failed select it returns an empty list; fill() detects the failure by the error text, not
// by the empty list.
QList<Animal> loadAnimals(Database& db, const QDate& today, QString* error)
{
    QList<Animal> animals;
    QSqlQuery q;
    if (!db.select(q,
                   QStringLiteral("SELECT m.Id, m.Sex, m.CommonName, m.Species, m.Morph, m.SireID, m.DamID, m.Notes, "
                                  "m.DOB, m.DateIn, m.Dead, m.Inactive, t.DateOut, t.FeedingInterval, t.Hatchweight, "
                                  "t.IncubationDuration FROM Master m LEFT JOIN Master2 t ON t.Id = m.Id "
                                  "ORDER BY m.%1")
                       .arg(Database::tableOrder()),
                   {}, error))
        return animals;
    QRandomGenerator r(Seed + 3);
    const QDate windowStart = today.addYears(-2);
    while (q.next()) {
        Animal a;
        int i = 0;
        a.id = q.value(i++).toString();
        a.sex = q.value(i++).toString();
        a.commonName = q.value(i++).toString();
        a.species = q.value(i++).toString();
        a.morph = q.value(i++).toString();
        a.sireId = q.value(i++).toString();
        a.damId = q.value(i++).toString();
        a.notes = q.value(i++).toString();
        a.born = DateText::fromStored(q.value(i++).toString());
        a.in = DateText::fromStored(q.value(i++).toString());
        a.dead = q.value(i++).toInt() != 0;
        a.inactive = q.value(i++).toInt() != 0;
        a.out = DateText::fromStored(q.value(i++).toString());
        a.interval = q.value(i).isNull() ? 7 : q.value(i).toInt();
        ++i;
        a.hatchWeight = q.value(i++).toDouble();
        a.incubationDuration = q.value(i++).toInt();
        a.life = lifeOf(a.commonName);
        // Adult size ranges from 0.85 to 1.15 of the species' usual.
        a.size = 0.85 + 0.3 * r.generateDouble();
        // The last two years, or the last half year before the animal left; never before it came.
        const QDate arrived = a.in.isValid() ? a.in : a.born;
        // For example, an animal that left three years ago gets the half year before it left,
        // ending the day before leaving; an animal still here gets the last two years, ending
        // yesterday.
        a.last = a.out.isValid() ? std::min(a.out.addDays(-1), today.addDays(-1)) : today.addDays(-1);
        const QDate from = a.out.isValid() ? std::min(a.out.addMonths(-6), windowStart) : windowStart;
        a.first = arrived.isValid() ? std::max(arrived, from) : from;
        // An animal that arrived after its window would end gets no window at all.
        if (a.first > a.last)
            a.first = a.last = QDate();
        animals << a;
    }
    return animals;
}

/** Stores the clutch record of a clutch activity as the activity dialog does, and what the keeper added later. */
bool storeClutch(Database& db, ActivityRow& row, const Animal& female, const Clutch& c, QString* error)
{
    if (!DemoRows::insertClutch(db, row, error))
        return false;
    DemoRows::ClutchOutcome outcome;
    outcome.eggs = row.activity == ActivityVocabulary::eggsLaid();
    outcome.firstOut = c.firstOut;
    outcome.lastOut = c.lastOut;
    outcome.final = c.final;
    // Litters get a fixed note, while eggs get the species' incubation text when it has one.
    if (!outcome.eggs)
        outcome.notes = QStringLiteral("Born overnight; all feeding on their own within a month.");
    else if (female.life->incubation)
        outcome.notes = QString::fromUtf8(female.life->incubation);
    if (!DemoRows::recordClutchOutcome(db, row.id, row.clutchId, outcome, error))
        return false;
    for (const QString& young : c.young) {
        if (!db.exec(QStringLiteral("UPDATE Master2 SET ClutchID = ? WHERE Id = ?"), {row.clutchId, young}, error))
            return false;
    }
    return true;
}

/** The feeder vendor and the reorder points of the items in use, set as a keeper types them into the window. */
bool finishInventory(Workspace& ws, const QList<Planned>& rows, const QDate& today, Summary& summary, QString* error)
{
    Database& db = ws.db();
    if (!db.exec(QStringLiteral("INSERT INTO vendor (Name, City, State, Country, Phone, Comments, AVendor, FVendor, "
                                "CVendor, SVendor) VALUES (?, ?, ?, ?, ?, ?, 0, 1, 0, 0)"),
                 {QString::fromUtf8(FeederVendor), QStringLiteral("Hendersonville"), QStringLiteral("NC"),
                  QStringLiteral("USA"), QStringLiteral("828-555-0147"),
                  QStringLiteral("Frozen rodents and rabbits; delivers every five weeks.")},
                 error))
        return false;
    KeepingPrompter prompter;
    FeederInventory inventory(ws, prompter);
    for (const Feeder& f : Feeders) {
        const QString item = QString::fromUtf8(f.name);
        int lately = 0;
        bool used = false;
        for (const Planned& p : rows) {
            if (p.row.activity != ActivityVocabulary::feed() || p.row.foodType != item)
                continue;
            used = true;
            if (p.row.date >= today.addDays(-56))
                lately += p.row.foodQty.value_or(1);
        }
        const std::optional<StockRow> stock = inventory.row(item);
        if (!used || !stock)
            continue;
        // Reorder when four weeks of meals are left; order six weeks' worth in whole packs.
        const int reorder = lately > 0 ? std::max(5, (lately + 1) / 2) : 0;
        // The reorder point is half the meals of the last 56 days, at least 5, and the quantity
        // adds a pack to three quarters of them before truncating to packs. For example, 40 meals
        // with packs of 25 give reorder 20 and quantity 50.
        const int reorderQty = lately > 0 ? (lately * 3 / 4 + f.pack) / f.pack * f.pack : 0;
        StockEdit edit;
        edit.reorder = QString::number(reorder);
        edit.reorderQty = QString::number(reorderQty);
        edit.vendor = QString::fromUtf8(FeederVendor);
        if (!FeederInventory::saveEditLocked(db, item, edit, error))
            return false;
        // Only items with stock on hand when read count as stocked.
        if (stock->onhand > 0)
            ++summary.stockedItems;
    }
    return true;
}

} // namespace

bool fill(Workspace& ws, QString* error, Summary* summary)
{
    Database& db = ws.db();
    const QDate today = ws.clock().today();
    QString reason;
    QList<Animal> animals = loadAnimals(db, today, &reason);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }

    QHash<QString, int> incubation;
    QSqlQuery q;
    // Rows are read in descending table order and QHash::insert replaces existing entries, so for
    // a repeated species the lowest row in table order wins.
    if (!db.select(q,
                   QStringLiteral("SELECT Species, IncubationDays FROM Species WHERE IncubationDays IS NOT NULL "
                                  "ORDER BY %1 DESC")
                       .arg(Database::tableOrder()),
                   {}, error))
        return false;
    while (q.next())
        incubation.insert(q.value(0).toString(), q.value(1).toInt());
    q.finish();

    Planner plan(animals, today, FoodItemList::load(ws.files()), incubation);
    plan.planBreeding();
    for (int i = 0; i < animals.size(); ++i)
        plan.planAnimal(i);
    QList<Planned>& rows = plan.rows;
    // The stable sort keeps planning order for rows with the same date, animal and order.
    std::stable_sort(rows.begin(), rows.end(), [](const Planned& a, const Planned& b) {
        if (a.row.date != b.row.date)
            return a.row.date < b.row.date;
        if (a.animal != b.animal)
            return a.animal < b.animal;
        return a.order < b.order;
    });
    const QList<Receipt> receipts = plan.planReceipts();

    // The restorer is declared before the transaction, so it outlives tx on every return.
    ClockRestorer restorer(ws.clock());
    // Every write below happens inside this transaction, and an early return skips the commit.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return false;
    }
    Summary done;
    ActivityStore store(ws);
    QRandomGenerator seconds(Seed + 4);
    qsizetype nextReceipt = 0;
    QDate day;
    int sameDay = 0;
    for (Planned& p : rows) {
        ActivityRow& row = p.row;
        // Receipts dated up to this row's day are received first, so stock exists before the meals
        // draw it down.
        for (; nextReceipt < receipts.size() && receipts.at(nextReceipt).date <= row.date; ++nextReceipt) {
            const Receipt& r = receipts.at(nextReceipt);
            if (!FeederInventory::moveLocked(db, r.item, FeederInventory::Move::Receive, r.quantity, r.costEach, error))
                return false;
        }
        if (row.activity == ActivityVocabulary::feed()) {
            const int quantity = row.foodQty.value_or(1);
            // The meal's cost is priced from the inventory, or 0 when no price is found, and the
            // same amount is drawn down.
            row.totalAssociatedCost = FeederInventory::price(db, row.foodType, quantity).cost.value_or(0.0);
            if (!FeederInventory::drawDownLocked(db, row.foodType, quantity, *row.totalAssociatedCost, error))
                return false;
            ++done.feedings;
        }
        if (p.clutch >= 0) {
            if (!storeClutch(db, row, animals.at(p.animal), plan.clutches.at(p.clutch), error))
                return false;
            ++done.clutches;
        }
        // Logged the same evening, one after another: the stamps of a day differ and keep the day's order.
        sameDay = row.date == day ? sameDay + 1 : 0;
        day = row.date;
        // For example, the third row of a day gets 19:05:34 plus 0 to 13 seconds. Each step of 17
        // seconds exceeds that jitter, so the stamps keep the day's order.
        const QDateTime logged = QDateTime(day, QTime(19, 5)).addSecs(sameDay * 17 + seconds.bounded(14));
        if (!DemoRows::insertActivity(ws, store, row, logged, error))
            return false;
        ++done.activities;
    }
    // The vendor and reorder settings are written inside the same transaction, and the commit
    // comes only after them.
    if (!finishInventory(ws, rows, today, done, error) || !tx.commit(error))
        return false;
    if (summary)
        *summary = done;
    return true;
}

} // namespace DemoHistory
