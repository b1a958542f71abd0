/*
 * Reads and formats what the main window shows beside an animal's fields. The functions stand
 * alone and share no state. animalCode, reproductiveHistory and lineageMorphs query through
 * Database. header, sexWord and fieldCaption build text from AnimalValues and field names without
 * reading the database. Lookups that find nothing or fail come back as empty strings, empty morph
 * slots, or a QueryRows that has fields but no rows.
 */
#include "animal_details.h"

#include "database.h"
#include "schema.h"

#include <QHash>
#include <QSqlQuery>

namespace AnimalDetails {

QString animalCode(Database& db, const QString& id)
{
    // scalar gives an invalid QVariant when no row matches, and toString turns that into an empty
    // code.
    return db
        .scalar(
            QStringLiteral("SELECT Code FROM mastercodes WHERE Id = ? ORDER BY %1 LIMIT 1").arg(Database::tableOrder()),
            {id})
        .toString();
}

QueryRows reproductiveHistory(Database& db, const QString& id, const QString& sex, QString* error)
{
    QueryRows result;
    // The fields are filled before any check, so an unknown sex or a failed query still returns
    // the Clutch columns for the grid's headers.
    result.fields = Schema::table(QStringLiteral("Clutch"))->fieldNames();
    QString condition;
    QString order = Database::tableOrder();
    // F and M sort by date, with table order breaking ties; U matches on FemaleID and keeps plain
    // table order.
    if (sex == QLatin1String("F")) {
        condition = QStringLiteral("FemaleID = ?");
        order = QStringLiteral("\"Date\", ") + Database::tableOrder();
    } else if (sex == QLatin1String("M")) {
        condition = QStringLiteral("MaleID = ?");
        order = QStringLiteral("\"Date\", ") + Database::tableOrder();
    } else if (sex == QLatin1String("U")) {
        condition = QStringLiteral("FemaleID = ?");
    } else {
        return result;
    }
    // Each name is double-quoted so that a column such as Date is read as an identifier.
    QStringList quoted;
    for (const QString& f : result.fields)
        quoted << QStringLiteral("\"%1\"").arg(f);
    QSqlQuery q;
    // On failure the columns are still returned with no rows, and the error text comes from
    // db.select through the error pointer.
    if (!db.select(q,
                   QStringLiteral("SELECT %1 FROM Clutch WHERE %2 ORDER BY %3")
                       .arg(quoted.join(QStringLiteral(", ")), condition, order),
                   {id}, error))
        return result;
    while (q.next()) {
        QVariantList row;
        // Values are read by position, so each row's entries line up with result.fields.
        for (int i = 0; i < result.fields.size(); ++i)
            row << q.value(i);
        result.rows << row;
    }
    return result;
}

std::array<QString, LineageLabelCount> lineageMorphs(Database& db, const AnimalValues& values)
{
    using P = AnimalValues::Part;
    // This order must follow LineageLabel: GrandSireID is the sire's sire, DGrandSireID the dam's
    // sire, GrandDamID the sire's dam and DGrandDamID the dam's dam.
    const std::array<QString, LineageLabelCount> ids = {
        values.text(P::Master, QStringLiteral("SireID")),       values.text(P::Master, QStringLiteral("DamID")),
        values.text(P::Master2, QStringLiteral("GrandSireID")), values.text(P::Master2, QStringLiteral("DGrandSireID")),
        values.text(P::Master2, QStringLiteral("GrandDamID")),  values.text(P::Master2, QStringLiteral("DGrandDamID"))};
    std::array<QString, LineageLabelCount> morphs;
    for (int i = 0; i < LineageLabelCount; ++i) {
        // An empty ID skips the query and leaves the slot empty. An ID with no Master row also
        // gives an empty slot, because the scalar is invalid.
        if (!ids[size_t(i)].isEmpty())
            morphs[size_t(i)] =
                db.scalar(QStringLiteral("SELECT Morph FROM Master WHERE Id = ?"), {ids[size_t(i)]}).toString();
    }
    return morphs;
}

QString sexWord(const QString& sex)
{
    if (sex == QLatin1String("M"))
        return QStringLiteral("Male");
    if (sex == QLatin1String("F"))
        return QStringLiteral("Female");
    if (sex == QLatin1String("U"))
        return QStringLiteral("Unsexed");
    // Any other stored value comes back unchanged; header then drops it only if it is empty.
    return sex;
}

QString header(const AnimalValues& values, bool newAnimal)
{
    using P = AnimalValues::Part;
    const QString id = values.id();
    // A record with no ID is shown as a new animal only when the caller says so; otherwise there
    // is no header.
    if (id.isEmpty() && !newAnimal)
        return {};
    QStringList parts{id.isEmpty() ? QStringLiteral("New animal") : id};
    const QString species = values.text(P::Master, QStringLiteral("Species")).trimmed();
    const QString common = values.text(P::Master, QStringLiteral("CommonName")).trimmed();
    // Species 'Boa' with common name 'Tree boa' gives 'Boa (Tree boa)'; when only one of the two
    // is filled, that one stands alone.
    QString kind = species;
    if (!common.isEmpty())
        kind = species.isEmpty() ? common : QStringLiteral("%1 (%2)").arg(species, common);
    // After the ID come the name, kind, morph and sex; blank parts are dropped, so separators
    // never double up.
    for (const QString& part : {values.text(P::Master, QStringLiteral("Name")).trimmed(), kind,
                                values.text(P::Master, QStringLiteral("Morph")).trimmed(),
                                sexWord(values.text(P::Master, QStringLiteral("Sex")).trimmed())}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral("  \u00b7  "));
}

QString fieldCaption(const QString& field)
{
    // Names that are not words a keeper reads: abbreviations, counters of the clutch record, the hatch dates kept
    // under their old names, lower-case names of later columns.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("Id"), QStringLiteral("ID")},
        {QStringLiteral("DOB"), QStringLiteral("Date of Birth")},
        {QStringLiteral("DOD"), QStringLiteral("Date of Death")},
        {QStringLiteral("DamID"), QStringLiteral("Dam ID")},
        {QStringLiteral("SireID"), QStringLiteral("Sire ID")},
        {QStringLiteral("GrandSireID"), QStringLiteral("Sire's Sire ID")},
        {QStringLiteral("GrandSireName"), QStringLiteral("Sire's Sire Name")},
        {QStringLiteral("GrandSireSource"), QStringLiteral("Sire's Sire Source")},
        {QStringLiteral("GrandDamID"), QStringLiteral("Sire's Dam ID")},
        {QStringLiteral("GrandDamName"), QStringLiteral("Sire's Dam Name")},
        {QStringLiteral("GrandDamSource"), QStringLiteral("Sire's Dam Source")},
        {QStringLiteral("DGrandSireID"), QStringLiteral("Dam's Sire ID")},
        {QStringLiteral("DGrandSireName"), QStringLiteral("Dam's Sire Name")},
        {QStringLiteral("DGrandSireSource"), QStringLiteral("Dam's Sire Source")},
        {QStringLiteral("DGrandDamID"), QStringLiteral("Dam's Dam ID")},
        {QStringLiteral("DGrandDamName"), QStringLiteral("Dam's Dam Name")},
        {QStringLiteral("DGrandDamSource"), QStringLiteral("Dam's Dam Source")},
        {QStringLiteral("Siresource"), QStringLiteral("Sire Source")},
        {QStringLiteral("Damsource"), QStringLiteral("Dam Source")},
        {QStringLiteral("MicroChipID"), QStringLiteral("Microchip ID")},
        {QStringLiteral("MicroChipInfo"), QStringLiteral("Microchip Info")},
        {QStringLiteral("Hatchweight"), QStringLiteral("Hatch Weight")},
        {QStringLiteral("rackid"), QStringLiteral("Rack")},
        {QStringLiteral("tubid"), QStringLiteral("Tub")},
        {QStringLiteral("previd"), QStringLiteral("Previous ID")},
        {QStringLiteral("cagetype"), QStringLiteral("Cage Type")},
        {QStringLiteral("soldto"), QStringLiteral("Sold To")},
        {QStringLiteral("FemaleID"), QStringLiteral("Female ID")},
        {QStringLiteral("MaleID"), QStringLiteral("Male ID")},
        {QStringLiteral("ClutchID"), QStringLiteral("Clutch ID")},
        {QStringLiteral("LiveOrEggs"), QStringLiteral("Live or Eggs")},
        {QStringLiteral("N_goodlive"), QStringLiteral("Live Good")},
        {QStringLiteral("N_badlive"), QStringLiteral("Live Bad")},
        {QStringLiteral("N_qlive"), QStringLiteral("Live Questionable")},
        {QStringLiteral("N_totallive"), QStringLiteral("Live Total")},
        {QStringLiteral("N_eggslaidgood"), QStringLiteral("Eggs Good")},
        {QStringLiteral("N_eggslaidbad"), QStringLiteral("Eggs Bad")},
        {QStringLiteral("N_eggslaidq"), QStringLiteral("Eggs Questionable")},
        {QStringLiteral("N_eggslaidtotal"), QStringLiteral("Eggs Total")},
        {QStringLiteral("FirstEggPiping"), QStringLiteral("Actual Hatch Date")},
        {QStringLiteral("LastEggPiping"), QStringLiteral("Last Hatchling Out")},
        {QStringLiteral("malemorph"), QStringLiteral("Male Morph")},
    };
    // The table is consulted before the generic rule, so listed names keep their special titles.
    const auto it = captions.constFind(field);
    if (it != captions.constEnd())
        return *it;
    // CamelCase and underscores become words: "FeedingInterval" reads "Feeding Interval".
    QString words;
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == QLatin1Char('_')) {
            words += QLatin1Char(' ');
            continue;
        }
        // A word starts at an upper-case letter after a lower-case one, or at a digit after a
        // letter. Runs of capitals therefore stay together: 'ABC' stays 'ABC', while 'Pair2'
        // becomes 'Pair 2'.
        const bool startsWord =
            i > 0 && ((c.isUpper() && field.at(i - 1).isLower()) || (c.isDigit() && field.at(i - 1).isLetter()));
        if (startsWord)
            words += QLatin1Char(' ');
        // The first character, and each character after a space, is upper-cased, so 'cage_type'
        // becomes 'Cage Type'.
        words += (i == 0 || words.endsWith(QLatin1Char(' '))) ? c.toUpper() : c;
    }
    // simplified() collapses the spaces left by doubled or leading underscores: '_a__b' builds ' A
    // B' and ends as 'A B'.
    return words.simplified();
}

} // namespace AnimalDetails
