/*
 * Builds a demo collection in a new installation. create makes the installation, opens its
 * database and calls fill, then settles one zv setting so the first start opens on the collection.
 * fill writes everything in one immediate transaction: the user setup, the morph list, vendors and
 * customers, then each row of Animals in table order, with generated JPEG photos. A hash of
 * Records keyed by animal key carries each stored animal's lineage to the later rows that name it
 * as sire or dam, which is how grandparents are filled in. All dates are whole years before the
 * clock's current year.
 */
#include "demo_collection.h"

#include "builtin_lists.h"
#include "database.h"
#include "date_text.h"
#include "demo_rows.h"
#include "installation.h"
#include "morph_list.h"
#include "settings_files.h"
#include "workspace.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <iterator>

namespace DemoCollection {
namespace {

// Stored as the user setup name, and used as the source of every animal whose source is null.
const char* const Keeper = "Willow Creek Reptiles";
// Starts every animal id, built as prefix-year-number: Atlas, the first row, acquired seven years
// ago, gets WC-(this year minus 7)-1. It is also stored as the default id prefix.
const char* const IdPrefix = "WC";

// Each fate other than Active sets exactly one of the Sold, Dead or Inactive flags in the master
// row; Active sets none.
enum class Fate { Active, Sold, Dead, Inactive };

/** A day some whole years before today; the clock's year keeps the collection current. */
struct Day
{
    // A yearsAgo of 0 marks an empty day, which fill turns into an invalid QDate. Month and day
    // are used as given, so a day that does not exist in the resulting year also gives an invalid
    // date.
    int yearsAgo = 0;
    int month = 0;
    int day = 0;
};

// One row of the demo collection. A null pointer or a zero amount means no value and is stored as
// NULL.
struct Animal
{
    // Young find a parent by comparing their sire or dam text with this key in a case-sensitive
    // hash. So "biscuit" names this row, while an outside parent written "Biscuit" does not.
    const char* key = nullptr;
    const char* name = nullptr;
    const char* commonName = nullptr;
    const char* morph = nullptr;
    const char* expression = nullptr;
    // Stored as a one-character string; 'U' is left as is for unsexed animals.
    char sex = 'U';
    Day born{};
    Day in{};                     // acquired; empty for animals bred here
    const char* source = nullptr; // empty for animals bred here
    // Zero is stored as NULL through orNull, so a real price of zero cannot be recorded.
    double cost = 0;
    double market = 0;
    const char* sire = nullptr; // the key of an animal of the collection, or the name of an outside animal
    const char* dam = nullptr;
    Fate fate = Fate::Active;
    double soldPrice = 0;
    const char* soldTo = nullptr;
    Day out{}; // sold or died
    double asking = 0;
    const char* locality = nullptr;
    // Always stored, including the default of 7 days.
    int feedingInterval = 7;
    const char* microchip = nullptr;
    // The colours passed to drawSnake; they are read only when photos is above zero.
    QRgb body = 0;
    QRgb pattern = 0;
    // The number of photos drawn and stored for this animal; the first of them becomes the card
    // photo.
    int photos = 0;
    const char* notes = nullptr;
};

// clang-format off
// Parents come before their young so that lineage can be copied from the parents' records.
const Animal Animals[] = {
    {.key = "atlas", .name = "Atlas", .commonName = "Ball Python", .morph = "Pastel", .expression = "Co-dominant",
     .sex = 'M', .born = {8, 6, 12}, .in = {7, 3, 20}, .source = "Blue Ridge Reptiles", .cost = 250, .market = 150,
     .sire = "Solar", .dam = "Maple", .locality = "Ghana", .feedingInterval = 14, .body = 0xc89a3c,
     .pattern = 0x3a2a1a, .photos = 2,
     .notes = "Proven breeder, 100% on frozen/thawed rats. The previous owner called him \"the gentleman\"."},
    {.key = "juniper", .name = "Juniper", .commonName = "Ball Python", .morph = "Normal", .expression = "Wild type",
     .sex = 'F', .born = {8, 5, 2}, .in = {7, 3, 20}, .source = "Blue Ridge Reptiles", .cost = 120, .market = 60,
     .sire = "Oak", .dam = "Willow", .locality = "Ghana", .feedingInterval = 10, .body = 0x8a6a3a,
     .pattern = 0x2a1e12, .photos = 1, .notes = "Good mother weight before each season: 1800 g or more."},
    {.key = "saffron", .name = "Saffron", .commonName = "Ball Python", .morph = "Mojave", .expression = "Co-dominant",
     .sex = 'F', .born = {6, 4, 18}, .in = {5, 9, 10}, .source = "Coastal Constrictors", .cost = 300, .market = 200,
     .sire = "Dune", .dam = "Sable", .locality = "Togo", .feedingInterval = 10, .body = 0x6b5a4a,
     .pattern = 0xd8c8a8, .photos = 1},
    {.key = "orbit", .name = "Orbit", .commonName = "Ball Python", .morph = "Spider", .expression = "Dominant",
     .sex = 'M', .born = {5, 7, 1}, .in = {4, 2, 14}, .source = "Coastal Constrictors", .cost = 175, .market = 120,
     .sire = "Web", .dam = "Clover", .fate = Fate::Sold, .soldPrice = 220, .soldTo = "Dana Whitfield",
     .out = {2, 10, 5}, .locality = "Togo", .feedingInterval = 14},
    {.key = "pippin", .name = "Pippin", .commonName = "Ball Python", .morph = "Pastel", .sex = 'M',
     .born = {4, 8, 25}, .market = 175, .sire = "atlas", .dam = "juniper", .feedingInterval = 10, .body = 0xd4a84a,
     .pattern = 0x4a3420, .photos = 1},
    {.key = "clementine", .name = "Clementine", .commonName = "Ball Python", .morph = "Pastel", .sex = 'F',
     .born = {4, 8, 25}, .market = 175, .sire = "atlas", .dam = "juniper", .asking = 225, .feedingInterval = 10},
    {.key = "biscuit", .name = "Biscuit", .commonName = "Ball Python", .morph = "Normal", .sex = 'M',
     .born = {4, 8, 25}, .market = 60, .sire = "atlas", .dam = "juniper", .fate = Fate::Sold, .soldPrice = 60,
     .soldTo = "Marcus Lee", .out = {3, 2, 11}},
    {.key = "nutmeg", .name = "Nutmeg", .commonName = "Ball Python", .morph = "Normal", .sex = 'F',
     .born = {4, 8, 25}, .market = 60, .sire = "atlas", .dam = "juniper", .fate = Fate::Sold, .soldPrice = 75,
     .soldTo = "Priya Raman", .out = {3, 3, 2}},
    {.key = "ember", .name = "Ember", .commonName = "Ball Python", .morph = "Pastel Mojave",
     .expression = "Co-dominant combo", .sex = 'F', .born = {2, 7, 30}, .market = 400, .sire = "pippin",
     .dam = "saffron", .asking = 450, .feedingInterval = 7, .body = 0xb89a6a, .pattern = 0x3a3028, .photos = 2,
     .notes = "Keeper's pick from the clutch; holding back for 2 more seasons."},

    {.key = "rusty", .name = "Rusty", .commonName = "Corn Snake", .morph = "Amel", .expression = "Recessive",
     .sex = 'M', .born = {7, 6, 3}, .in = {6, 4, 22}, .source = "Sunbelt Serpents", .cost = 60, .market = 50,
     .sire = "Blaze", .dam = "Coral", .locality = "Florida", .body = 0xe06a2a, .pattern = 0xf3e6d0, .photos = 1},
    {.key = "poppy", .name = "Poppy", .commonName = "Corn Snake", .morph = "Anery", .expression = "Recessive",
     .sex = 'F', .born = {6, 7, 9}, .in = {5, 5, 1}, .source = "Sunbelt Serpents", .cost = 55, .market = 45,
     .sire = "Ash", .dam = "Pebble", .locality = "Florida", .body = 0x8a8a86, .pattern = 0x2a2a2a, .photos = 1},
    {.key = "ziggy", .name = "Ziggy", .commonName = "Corn Snake", .morph = "Normal", .expression = "Wild type",
     .sex = 'M', .born = {3, 9, 14}, .market = 40, .sire = "rusty", .dam = "poppy", .notes = "Double het amel/anery."},
    {.key = "marigold", .name = "Marigold", .commonName = "Corn Snake", .morph = "Normal", .sex = 'F',
     .born = {3, 9, 14}, .market = 40, .sire = "rusty", .dam = "poppy", .asking = 65},
    {.key = "cinder", .name = "Cinder", .commonName = "Corn Snake", .morph = "Normal", .sex = 'M',
     .born = {3, 9, 14}, .sire = "rusty", .dam = "poppy", .fate = Fate::Dead, .out = {2, 1, 19},
     .notes = "Stopped feeding in the autumn and died in January despite vet care."},
    {.key = "sprout", .name = "Sprout", .commonName = "Corn Snake", .morph = "Normal", .sex = 'U',
     .born = {1, 8, 20}, .market = 35, .sire = "rusty", .dam = "poppy", .feedingInterval = 5,
     .notes = "Hatchling, not yet sexed."},

    {.key = "titan", .name = "Titan", .commonName = "Boa Constrictor", .morph = "Hypo", .expression = "Co-dominant",
     .sex = 'M', .born = {9, 5, 15}, .in = {8, 6, 1}, .source = "Northern Boas", .cost = 400, .market = 300,
     .sire = "Rex", .dam = "Ivy", .locality = "Colombia", .feedingInterval = 21, .microchip = "985112003456789",
     .body = 0xb08a6a, .pattern = 0x6b2d1f, .photos = 2},
    {.key = "luna", .name = "Luna", .commonName = "Boa Constrictor", .morph = "Normal", .expression = "Wild type",
     .sex = 'F', .born = {10, 4, 3}, .in = {8, 6, 1}, .source = "Northern Boas", .cost = 250, .sire = "Bruno",
     .dam = "Rosa", .fate = Fate::Inactive, .locality = "Colombia", .feedingInterval = 21,
     .microchip = "985112003456790", .notes = "Retired from breeding; on loan to a school's nature club."},
    {.key = "nova", .name = "Nova", .commonName = "Boa Constrictor", .morph = "Hypo", .sex = 'F', .born = {3, 7, 8},
     .market = 300, .sire = "titan", .dam = "luna", .asking = 350, .feedingInterval = 14, .body = 0xc49a78,
     .pattern = 0x7a3424, .photos = 1},

    {.key = "jag", .name = "Jag", .commonName = "Carpet Python", .morph = "Jaguar", .expression = "Dominant",
     .sex = 'M', .born = {6, 1, 12}, .in = {5, 3, 3}, .source = "Down Under Herps", .cost = 650, .market = 500,
     .sire = "Bolt", .dam = "Echo", .locality = "Queensland", .feedingInterval = 14, .body = 0xd9c27a,
     .pattern = 0x2b2b1f, .photos = 1},
    {.key = "kiwi", .name = "Kiwi", .commonName = "Carpet Python", .morph = "Jungle", .expression = "Locality type",
     .sex = 'F', .born = {6, 12, 5}, .in = {5, 3, 3}, .source = "Down Under Herps", .cost = 300, .market = 250,
     .sire = "Fern", .dam = "Wattle", .locality = "Queensland", .feedingInterval = 14},
    {.key = "bramble", .name = "Bramble", .commonName = "Carpet Python", .morph = "Jungle", .sex = 'M',
     .born = {2, 1, 20}, .market = 250, .sire = "jag", .dam = "kiwi", .fate = Fate::Sold, .soldPrice = 250,
     .soldTo = "Tom Okafor", .out = {1, 6, 30}},

    {.key = "mango", .name = "Mango", .commonName = "Leopard Gecko", .morph = "Tangerine", .expression = "Line bred",
     .sex = 'F', .born = {4, 5, 5}, .in = {3, 6, 6}, .source = "Gecko Garden", .cost = 90, .market = 70,
     .sire = "Blaze", .dam = "Peach", .feedingInterval = 3, .body = 0xf29a2e, .pattern = 0x3b2a20, .photos = 1},
    {.key = "sunny", .name = "Sunny", .commonName = "Leopard Gecko", .morph = "Mack Snow", .expression = "Co-dominant",
     .sex = 'M', .born = {4, 6, 14}, .in = {3, 6, 6}, .source = "Gecko Garden", .cost = 110, .market = 80,
     .sire = "Frost", .dam = "Pearl", .feedingInterval = 3},
    {.key = "dot", .name = "Dot", .commonName = "Leopard Gecko", .morph = "Mack Snow", .sex = 'U', .born = {1, 7, 7},
     .market = 60, .sire = "sunny", .dam = "mango", .feedingInterval = 2,
     .notes = "Incubated at 80 °F; sex not yet known."},
    {.key = "ginger", .name = "Ginger", .commonName = "Leopard Gecko", .morph = "Tangerine", .sex = 'F',
     .born = {2, 6, 2}, .sire = "sunny", .dam = "mango", .fate = Fate::Dead, .out = {1, 3, 3}, .feedingInterval = 3},

    {.key = "domino", .name = "Domino", .commonName = "California Kingsnake", .morph = "Banded",
     .expression = "Wild type", .sex = 'M', .born = {5, 8, 8}, .in = {4, 4, 4}, .source = "Sierra Snakes",
     .cost = 80, .market = 60, .sire = "Inkwell", .dam = "Chalk", .locality = "San Diego County",
     .feedingInterval = 10, .body = 0x1e1a18, .pattern = 0xf0ece0, .photos = 1},
    {.key = "stripe", .name = "Stripe", .commonName = "California Kingsnake", .morph = "Aberrant",
     .expression = "Pattern variant", .sex = 'F', .born = {5, 9, 1}, .in = {4, 4, 4}, .source = "Sierra Snakes",
     .cost = 95, .sire = "Zebra", .dam = "Lace", .fate = Fate::Inactive, .locality = "San Diego County",
     .feedingInterval = 10, .notes = "Retired; kept as a pet."},
    {.key = "oreo", .name = "Oreo", .commonName = "California Kingsnake", .morph = "Banded", .sex = 'M',
     .born = {2, 9, 9}, .market = 60, .sire = "domino", .dam = "stripe", .fate = Fate::Sold, .soldPrice = 70,
     .soldTo = "Dana Whitfield", .out = {1, 5, 15}},

    {.key = "pudding", .name = "Pudding", .commonName = "Western Hognose", .morph = "Albino",
     .expression = "Recessive", .sex = 'F', .born = {4, 6, 30}, .in = {3, 8, 18}, .source = "Prairie Hognose Co.",
     .cost = 350, .market = 250, .sire = "Biscuit", .dam = "Honey", .feedingInterval = 5, .body = 0xe8c8a0,
     .pattern = 0xd07040, .photos = 1},
    {.key = "waffle", .name = "Waffle", .commonName = "Western Hognose", .morph = "Anaconda",
     .expression = "Co-dominant", .sex = 'M', .born = {3, 7, 4}, .in = {2, 8, 18}, .source = "Prairie Hognose Co.",
     .cost = 275, .market = 200, .sire = "Tank", .dam = "Sage", .feedingInterval = 5},
    {.key = "toast", .name = "Toast", .commonName = "Western Hognose", .morph = "Anaconda", .sex = 'F',
     .born = {1, 7, 21}, .market = 150, .sire = "waffle", .dam = "pudding", .asking = 180, .feedingInterval = 4,
     .body = 0xb89870, .pattern = 0x4a3a2a, .photos = 1, .notes = "Het albino (100%)."},
    {.key = "sable", .name = "Sable", .commonName = "Boa Constrictor", .morph = "Normal", .expression = "Wild type",
     .sex = 'F', .born = {7, 5, 2}, .in = {3, 4, 14}, .source = "Northern Boas", .cost = 300, .market = 250,
     .sire = "Duke", .dam = "Maya", .locality = "Colombia", .feedingInterval = 21,
     .notes = "Paired with Titan; drops a litter every other year."},
};
// clang-format on

const char* const PhotoComments[] = {"Fresh out of the shed.", "Under daylight, on the scale.", "Cage card photo.",
                                     "Taken at the spring show."};

/** Hatch weight in grams by common name, for the animals bred here. */
double hatchWeight(const QString& commonName)
{
    // Built once on first call. The common names must match the Animals texts exactly.
    static const QHash<QString, double> weights{
        {QStringLiteral("Ball Python"), 68},     {QStringLiteral("Corn Snake"), 8},
        {QStringLiteral("Boa Constrictor"), 85}, {QStringLiteral("Carpet Python"), 22},
        {QStringLiteral("Leopard Gecko"), 3.5},  {QStringLiteral("California Kingsnake"), 11},
        {QStringLiteral("Western Hognose"), 7}};
    // A common name not in the table gives 0.0, which fill stores as a hatch weight of 0 rather
    // than NULL.
    return weights.value(commonName);
}

// Linear search of the built-in starter species by common name; it returns nullptr when none
// matches. fill uses the result directly, so every commonName in Animals has to be a starter
// species.
const BuiltinLists::StarterSpecies* starter(const char* commonName)
{
    for (const BuiltinLists::StarterSpecies& s : BuiltinLists::starterSpecies()) {
        if (qstrcmp(s.commonName, commonName) == 0)
            return &s;
    }
    return nullptr;
}

// A null pointer becomes a null QString, which orNull then stores as NULL.
QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

/** A value to store: empty texts, invalid dates and zero amounts as NULL. */
QVariant orNull(const QString& value)
{
    // Null and empty strings both count as empty here.
    return value.isEmpty() ? QVariant() : QVariant(value);
}
QVariant orNull(double value)
{
    // Any nonzero amount is kept, including negatives.
    return value != 0 ? QVariant(value) : QVariant();
}

/** The stored values of one animal that its young copy as lineage. */
struct Record
{
    // sireId and damId stay empty for outside parents. That is why the grandparent columns of this
    // animal's young come out NULL for them.
    QString id, name, source, sireId, sireName, sireSource, damId, damName, damSource, morph;
};

struct Parent
{
    QString id, name, source;
    // Points into fill's records hash; it stays null for an outside parent, known only by name.
    const Record* record = nullptr;
};

// Adds each distinct (common name, morph) pair once, in first-seen table order. The expression is
// the last non-null one among all rows with that pair. For example, Ball Python/Pastel takes
// "Co-dominant" from Atlas, since Pippin and Clementine have none. A pair with no expression
// anywhere is added with an empty one.
bool insertMorphs(Database& db, QString* error)
{
    // A list instead of a set, so the search is linear; with a table this small that costs little.
    QList<QPair<QString, QString>> seen;
    for (const Animal& a : Animals) {
        const QPair<QString, QString> pair{text(a.commonName), text(a.morph)};
        if (seen.contains(pair))
            continue;
        seen << pair;
        QString expression;
        for (const Animal& b : Animals) {
            if (text(b.commonName) == pair.first && text(b.morph) == pair.second && b.expression)
                expression = text(b.expression);
        }
        // Stops at the first failure and leaves addLocked's message in error.
        if (!MorphList::addLocked(db, pair.first, pair.second, expression, error))
            return false;
    }
    return true;
}

// Encodes at JPEG quality 25 to keep the stored blobs small. An empty result signals failure, and
// fill checks for exactly that.
QByteArray jpeg(const QImage& image, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, which is what gets returned after a successful save.
    buffer.open(QIODevice::WriteOnly);
    // QImage::save fails when Qt has no JPEG writer; the message names that case.
    if (!image.save(&buffer, "JPG", 25)) {
        if (error)
            *error = QStringLiteral("The demo photos cannot be stored as JPEG (no JPEG image plugin).");
        return {};
    }
    return bytes;
}

/** The breeders the bought animals came from, kept as animal vendors, and the buyers of the sold ones. */
bool insertContacts(Database& db, QString* error)
{
    // The three flags fill AVendor, CVendor and SVendor in that order. FVendor is always written
    // as 0, and every row gets the country USA.
    const struct
    {
        const char* name;
        const char* address;
        const char* city;
        const char* state;
        const char* zip;
        const char* contact;
        const char* phone;
        const char* email;
        bool animals, caging, supplies;
    } vendors[] = {
        {"Blue Ridge Reptiles", "118 Laurel Creek Rd", "Boone", "NC", "28607", "Amy Castell", "828-555-0112",
         "amy@blueridgereptiles.example", true, false, false},
        {"Coastal Constrictors", "4 Harbor Way", "Wilmington", "NC", "28401", "Jon Pike", "910-555-0190",
         "sales@coastalconstrictors.example", true, false, false},
        {"Sunbelt Serpents", "2290 Old Post Rd", "Macon", "GA", "31201", "Rita Gomez", "478-555-0133",
         "rita@sunbeltserpents.example", true, false, false},
        {"Northern Boas", "77 Birch Lane", "Duluth", "MN", "55802", "Erik Lund", "218-555-0175",
         "erik@northernboas.example", true, false, false},
        {"Piedmont Cage Works", "9 Mill St", "Greensboro", "NC", "27401", "Sam Yates", "336-555-0158",
         "orders@piedmontcage.example", false, true, true},
    };
    for (const auto& v : vendors) {
        // Placeholder order must match the column list: eight texts, then the three 0/1 flags
        // after the fixed country.
        if (!db.exec(QStringLiteral("INSERT INTO vendor (Name, Address1, City, State, Zip, Contact, Phone, Email, "
                                    "Country, AVendor, FVendor, CVendor, SVendor) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'USA', ?, 0, ?, ?)"),
                     {text(v.name), text(v.address), text(v.city), text(v.state), text(v.zip), text(v.contact),
                      text(v.phone), text(v.email), v.animals ? 1 : 0, v.caging ? 1 : 0, v.supplies ? 1 : 0},
                     error))
            return false;
    }
    // These names are the same texts as the soldTo values in Animals, so each sold animal's buyer
    // also appears as a customer row.
    const struct
    {
        const char* name;
        const char* address;
        const char* city;
        const char* state;
        const char* zip;
        const char* phone;
    } customers[] = {
        {"Dana Whitfield", "31 Orchard St", "Asheville", "NC", "28801", "828-555-0164"},
        {"Marcus Lee", "1402 Pine Ave", "Charlotte", "NC", "28202", "704-555-0121"},
        {"Priya Raman", "56 Elm Court", "Knoxville", "TN", "37902", "865-555-0108"},
        {"Tom Okafor", "8 Ridge View Dr", "Greenville", "SC", "29601", "864-555-0186"},
    };
    // The country is fixed as USA, and any failure stops the insert and returns its message.
    for (const auto& c : customers) {
        if (!db.exec(QStringLiteral("INSERT INTO customer (Name, Address1, City, State, Zip, Phone, Country) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 'USA')"),
                     {text(c.name), text(c.address), text(c.city), text(c.state), text(c.zip), text(c.phone)}, error))
            return false;
    }
    return true;
}

} // namespace

// Used by fill to set NextIDNumber one past the last demo number, so ids made later do not reuse a
// demo number.
int animalCount()
{
    return int(std::size(Animals));
}

// Draws a deterministic 480×320 snake picture: the same colours and variant always give the same
// image. The variant shifts the bedding strokes, picks one of three amplitudes (55, 70 or 85 for
// variant % 3 = 0, 1, 2) and sets the curve's phase.
QImage drawSnake(const QColor& body, const QColor& pattern, int variant)
{
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Aspen bedding in the background.
    QLinearGradient ground(0, 0, 0, 320);
    ground.setColorAt(0, QColor(0xe2, 0xd4, 0xae));
    ground.setColorAt(1, QColor(0xbf, 0xab, 0x7f));
    p.fillRect(image.rect(), ground);
    p.setPen(QPen(QColor(0xa8, 0x94, 0x68), 2));
    // 60 short strokes placed by modular steps: for variant 0, stroke 1 starts at (97, 53), and
    // variant 1 moves every stroke by (31, 17).
    for (int i = 0; i < 60; ++i) {
        const int x = (i * 97 + variant * 31) % 480;
        const int y = (i * 53 + variant * 17) % 320;
        p.drawLine(x, y, x + 6 + i % 5, y + 2 - i % 4);
    }

    // The body: an S-curve from tail to head.
    const double amplitude = 55 + 15 * (variant % 3);
    const double phase = variant * 0.9;
    QPainterPath path;
    for (int x = 40; x <= 400; x += 4) {
        // Samples 91 points from x 40 to 400. The curve covers 1.3 sine waves around y = 165, and
        // its swing grows from 0.4 to 1.0 times the amplitude toward the head end: at x = 400,
        // (400 − 40) / 600 = 0.6 is added to 0.4.
        const double y = 165 + amplitude * qSin(phase + (x - 40) / 360.0 * 2.6 * M_PI) * (0.4 + (x - 40) / 600.0);
        if (x == 40)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    // The darker 36-pixel stroke under the 30-pixel body leaves a 3-pixel outline on each side.
    p.setPen(QPen(body.darker(140), 36, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(body, 30, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);

    // Blotches along the back.
    p.setPen(Qt::NoPen);
    p.setBrush(pattern);
    // Fifteen blotches at 1/16 to 15/16 of the path's length. Odd ones are 9 pixels long along the
    // body and even ones 7, all 10 pixels across.
    for (int i = 1; i < 16; ++i) {
        const double t = i / 16.0;
        const QPointF at = path.pointAtPercent(t);
        p.save();
        p.translate(at);
        // Qt gives path angles counter-clockwise in degrees, while rotate turns clockwise on the
        // y-down canvas; the sign change lines the ellipse up with the body.
        p.rotate(-path.angleAtPercent(t));
        p.drawEllipse(QPointF(0, 0), 7 + 2 * (i % 2), 10);
        p.restore();
    }

    // The head, turned along the end of the body, with an eye.
    const QPointF neck = path.pointAtPercent(1.0);
    p.save();
    p.translate(neck);
    // The same turn as the blotches, so the head's ellipse 24 pixels ahead and the eye at (34, −8)
    // follow the last direction of the body.
    p.rotate(-path.angleAtPercent(1.0));
    p.setBrush(body.darker(110));
    p.drawEllipse(QPointF(24, 0), 30, 20);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(34, -8), 4, 4);
    p.restore();
    return image;
}

// Writes the whole demo collection into the open database. Animals are numbered from 1 in table
// order, and each one's Record is kept for the rows after it. Lineage works only when parents come
// earlier in the table.
bool fill(Workspace& ws, QString* error)
{
    Database& db = ws.db();
    const QDate today = ws.clock().today();
    const QDateTime now = ws.clock().now();
    const auto date = [&](const Day& d) {
        // Example: with today in year Y, born {8, 6, 12} gives 12 June of Y − 8.
        return d.yearsAgo > 0 ? QDate(today.year() - d.yearsAgo, d.month, d.day) : QDate();
    };

    // Every write below goes through this transaction. Any early return skips the commit at the
    // end.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return false;
    }
    // The UPDATE has no WHERE, so it sets these values in every usersetup row.
    if (!db.exec(QStringLiteral("UPDATE usersetup SET Name = ?, City = ?, State = ?, Country = ?, DefaultIdPrefix = ?, "
                                "NextIDNumber = ?"),
                 {QString::fromUtf8(Keeper), QStringLiteral("Asheville"), QStringLiteral("NC"), QStringLiteral("USA"),
                  QString::fromLatin1(IdPrefix), animalCount() + 1},
                 error))
        return false;
    if (!insertMorphs(db, error))
        return false;
    if (!insertContacts(db, error))
        return false;

    QHash<QString, Record> records;
    int number = 0;
    // number is the animal's 1-based position. It feeds the id, the incubation spread, the photo
    // times and the drawing variant.
    for (const Animal& a : Animals) {
        ++number;
        const BuiltinLists::StarterSpecies* species = starter(a.commonName);
        // A null source marks an animal bred here; its acquisition date is then its birth date.
        const bool bredHere = a.source == nullptr;
        const QDate born = date(a.born);
        const QDate in = bredHere ? born : date(a.in);

        Record r;
        // The year comes from the acquisition date, so bought animals carry the year they arrived,
        // not the year they were born.
        r.id = QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(IdPrefix)).arg(in.year()).arg(number);
        r.name = text(a.name);
        r.source = bredHere ? QString::fromUtf8(Keeper) : text(a.source);
        r.morph = text(a.morph);
        // Only earlier rows are in records, because each row is inserted after its own loop pass.
        // A text that matches no key is taken as an outside animal: it gets a name, an empty id,
        // and this animal's own source.
        const auto parent = [&](const char* keyOrName) {
            Parent result;
            const auto found = records.constFind(text(keyOrName));
            if (found != records.constEnd()) {
                result = {found->id, found->name, found->source, &*found};
            } else {
                // An outside animal: known by name only, from the breeder this animal came from.
                result.name = text(keyOrName);
                result.source = r.source;
            }
            return result;
        };
        // A null sire or dam becomes an empty name with this animal's source.
        const Parent sire = parent(a.sire);
        const Parent dam = parent(a.dam);
        // Copying the parents into r lets this animal's young later read them as grandparents.
        r.sireId = sire.id;
        r.sireName = sire.name;
        r.sireSource = sire.source;
        r.damId = dam.id;
        r.damName = dam.name;
        r.damSource = dam.source;

        const QDate out = date(a.out);
        const bool sold = a.fate == Fate::Sold;
        const bool dead = a.fate == Fate::Dead;
        // Species and CommonName come from the starter species entry, not from the table text.
        // Location and origin are the same fixed values for every animal.
        const QVariantMap master =
            DemoRows::fields({"Id",     "Name",   "Species",  "CommonName", "Locality", "Morph",  "Sex",    "DOB",
                              "DateIn", "Source", "Notes",    "DamName",    "SireName", "DamID",  "SireID", "Cost",
                              "Sold",   "Dead",   "Inactive", "Market",     "location", "origin", "soldto"},
                             {r.id,
                              r.name,
                              QString::fromUtf8(species->species),
                              QString::fromUtf8(species->commonName),
                              orNull(text(a.locality)),
                              r.morph,
                              QString(QLatin1Char(a.sex)),
                              DateText::stored(born),
                              DateText::stored(in),
                              r.source,
                              orNull(text(a.notes)),
                              orNull(dam.name),
                              orNull(sire.name),
                              orNull(dam.id),
                              orNull(sire.id),
                              orNull(a.cost),
                              sold ? 1 : 0,
                              dead ? 1 : 0,
                              a.fate == Fate::Inactive ? 1 : 0,
                              orNull(a.market),
                              QStringLiteral("Reptile room"),
                              QStringLiteral("Captive Bred"),
                              orNull(text(a.soldTo))});

        // Null for outside parents, so all of that side's grandparent columns become NULL.
        const Record* ss = sire.record;
        const Record* dd = dam.record;
        // The pointer to member picks one field of the parent's record. For Ember, the sire
        // Pippin's record gives GrandSireID and GrandDamID as the ids of Atlas and Juniper. The
        // dam Saffron's outside parents give DGrand names and sources but NULL ids.
        const auto from = [](const Record* rec, QString Record::*field) {
            return rec ? orNull(rec->*field) : QVariant();
        };
        // Only for animals bred here: a positive incubation count means Artificial, with a
        // duration of that count plus number % 4. Ember, number 9, gets one extra day. Zero means
        // Maternal, with no duration.
        const int incubation = species->incubationDays;
        const QVariantMap master2 = DemoRows::fields(
            {"DateOut",         "DOD",
             "SoldPrice",       "Siresource",
             "Damsource",       "GrandSireID",
             "GrandSireName",   "GrandSireSource",
             "GrandDamID",      "GrandDamName",
             "GrandDamSource",  "AskingPrice",
             "FeedingInterval", "MicroChipID",
             "DGrandDamID",     "DGrandSireID",
             "DGrandDamName",   "DGrandSireName",
             "DGrandDamSource", "DGrandSireSource",
             "IncubationType",  "IncubationDuration",
             "Hatchweight"},
            {orNull(DateText::stored(out)),
             dead ? QVariant(DateText::stored(out)) : QVariant(),
             sold ? QVariant(a.soldPrice) : QVariant(),
             orNull(sire.source),
             orNull(dam.source),
             from(ss, &Record::sireId),
             from(ss, &Record::sireName),
             from(ss, &Record::sireSource),
             from(ss, &Record::damId),
             from(ss, &Record::damName),
             from(ss, &Record::damSource),
             orNull(a.asking),
             a.feedingInterval,
             orNull(text(a.microchip)),
             from(dd, &Record::damId),
             from(dd, &Record::sireId),
             from(dd, &Record::damName),
             from(dd, &Record::sireName),
             from(dd, &Record::damSource),
             from(dd, &Record::sireSource),
             bredHere ? QVariant(incubation > 0 ? QStringLiteral("Artificial") : QStringLiteral("Maternal"))
                      : QVariant(),
             bredHere && incubation > 0 ? QVariant(incubation + number % 4) : QVariant(),
             bredHere ? QVariant(hatchWeight(text(a.commonName))) : QVariant()});
        // Any failure stops the fill before commit.
        if (!DemoRows::insertAnimal(db, master, master2, error))
            return false;

        // Each photo is dated back number × 9 + photo × 40 days, plus a seconds offset, so stamps
        // differ between photos. Example: number 1, photo 1 is 49 days and 3737 seconds before
        // now. The drawing variant is number + photo.
        for (int photo = 0; photo < a.photos; ++photo) {
            const QDateTime taken = now.addDays(-(number * 9 + photo * 40)).addSecs(-(number * 137 + photo * 3600));
            const QByteArray bytes = jpeg(drawSnake(QColor(a.body), QColor(a.pattern), number + photo), error);
            // An empty result means jpeg failed and has already put its message in error.
            if (bytes.isEmpty())
                return false;
            // The comment cycles through the four PhotoComments by (number + photo) % 4, and only
            // the first photo is flagged as the card photo.
            if (!db.exec(QStringLiteral("INSERT INTO Photos (Id, Stamp, Photo, DateTaken, Comments, Cardphoto, cofo) "
                                        "VALUES (?, ?, ?, ?, ?, ?, 0)"),
                         {r.id, taken.toString(QStringLiteral("yyyyMMddHHmmss")), bytes, DateText::stored(taken.date()),
                          QString::fromUtf8(PhotoComments[(number + photo) % std::size(PhotoComments)]),
                          photo == 0 ? 1 : 0},
                         error))
                return false;
        }
        // Inserted only after the row and photos are stored, so a row never finds itself as its
        // own parent.
        records.insert(text(a.key), r);
    }
    // Only this commit stores the collection. An error from it is returned the same way as one
    // from any step.
    return tx.commit(error);
}

// Makes a new installation at the absolute form of the path, fills it with the demo collection and
// settles the zv setting. Failures after the installation exists say in error that the
// installation was still made.
bool create(Workspace& ws, const QString& installationPath, QString* error)
{
    const QString path = QDir(installationPath).absolutePath();
    // On failure, Installation::create's message goes straight to the caller.
    if (!Installation::create(path, error))
        return false;
    // Must come before databaseFile and files, which both derive from the installation path.
    ws.setInstallationPath(path);
    QString reason;
    // Opening and filling share one reason, so the message names whichever step failed.
    if (!ws.db().open(ws.databaseFile(), false, &reason) || !fill(ws, &reason)) {
        if (error)
            *error = QStringLiteral("A new installation was made in %1, but the demo collection could not be added to "
                                    "it: %2")
                         .arg(path, reason);
        return false;
    }
    // Settled here, so that the first start opens on the collection instead of asking.
    ZvIni zv = ZvIni::load(ws.files());
    // Setting 4 is set to true only when blank, so a value already present is kept.
    if (zv.isBlank(4)) {
        zv.setLine(4, QStringLiteral("true"));
        // The program folder must exist before the zv file is saved. mkpath also succeeds when the
        // folder is already there.
        if (!QDir().mkpath(ws.programFolder())) {
            if (error)
                *error = QStringLiteral("Cannot make the program folder %1.").arg(ws.programFolder());
            return false;
        }
        if (!zv.save(ws.files(), error))
            return false;
    }
    // Read back whether or not setting 4 was just written, so the in-memory flag matches what the
    // file holds.
    ws.feederTracking = zv.feederTrackingOn();
    return true;
}

} // namespace DemoCollection
