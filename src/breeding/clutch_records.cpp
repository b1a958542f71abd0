#include "clutch_records.h"

#include "codes.h"
#include "database.h"
#include "date_text.h"
#include "schema.h"

#include <QSqlQuery>

namespace {

QVariant textOrNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariant intOrNull(const std::optional<int>& v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

namespace ClutchRecords {

SpeciesBreeding speciesOf(Database& db, const QString& species, QString* error)
{
    SpeciesBreeding s;
    if (species.isEmpty())
        return s;
    QSqlQuery q;
    if (!db.select(q,
                   QStringLiteral("SELECT %1, CommonName, ClutchPrefix, NextClutchNo, IncubationDays FROM Species "
                                  "WHERE Species = ? ORDER BY %1 LIMIT 1")
                       .arg(Database::tableOrder()),
                   {species}, error) ||
        !q.next())
        return s;
    s.found = true;
    s.key = q.value(0);
    s.commonName = q.value(1).toString();
    s.prefix = q.value(2).toString();
    s.nextClutchNo = q.value(3);
    s.incubationDays = q.value(4);
    return s;
}

bool startNumbering(Database& db, SpeciesBreeding& species, QString* error)
{
    if (!species.found || !species.nextClutchNo.toString().isEmpty())
        return true;
    if (!db.exec(QStringLiteral("UPDATE Species SET NextClutchNo = 1 WHERE %1 = ?").arg(Database::tableOrder()),
                 {species.key}, error))
        return false;
    species.nextClutchNo = 1;
    return true;
}

QString clutchIdFor(const QString& prefix, const QDate& date, const QVariant& nextClutchNo, const QString& femaleId)
{
    return prefix + date.toString(QStringLiteral("yy")) + QLatin1Char('-') + nextClutchNo.toString() +
           QLatin1Char('*') + femaleId;
}

QString clutchIdFor(const SpeciesBreeding& species, const QDate& date, const QString& femaleId)
{
    return clutchIdFor(species.prefix, date, species.nextClutchNo, femaleId);
}

bool advanceNumberLocked(Database& db, const SpeciesBreeding& species, QString* error)
{
    if (!species.found)
        return true;
    return db.exec(QStringLiteral("UPDATE Species SET NextClutchNo = COALESCE(NextClutchNo, 0) + 1 WHERE %1 = ?")
                       .arg(Database::tableOrder()),
                   {species.key}, error);
}

bool insertLocked(Database& db, const NewClutch& clutch, const QVariant& incubationDays, QString* barcode,
                  QString* error)
{
    const QString tooLong =
        Schema::widthError(QStringLiteral("Clutch"), {{QStringLiteral("ClutchID"), clutch.clutchId},
                                                      {QStringLiteral("FemaleID"), clutch.femaleId},
                                                      {QStringLiteral("MaleID"), clutch.maleId},
                                                      {QStringLiteral("malemorph"), clutch.maleMorph}});
    if (!tooLong.isEmpty()) {
        if (error)
            *error = tooLong;
        return false;
    }
    QVariant code;
    QVariant projected;
    if (clutch.eggs) {
        const std::optional<QString> taken = Codes::takeNextLocked(db, Codes::Series::Shared, error);
        if (!taken)
            return false;
        code = *taken;
        if (barcode)
            *barcode = *taken;
        if (!incubationDays.toString().isEmpty())
            projected = DateText::stored(clutch.date.addDays(incubationDays.toInt()));
    }
    const QString counts = clutch.eggs ? QStringLiteral("N_eggslaidgood, N_eggslaidbad, N_eggslaidq, N_eggslaidtotal")
                                       : QStringLiteral("N_goodlive, N_badlive, N_qlive, N_totallive");
    return db.exec(QStringLiteral("INSERT INTO Clutch (ClutchID, FemaleID, MaleID, malemorph, Date, LiveOrEggs, "
                                  "TrackingGenerated, %1, barcode, ProjectedHatchDate) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)")
                       .arg(counts),
                   {textOrNull(clutch.clutchId), textOrNull(clutch.femaleId), textOrNull(clutch.maleId),
                    textOrNull(clutch.maleMorph), textOrNull(DateText::stored(clutch.date)),
                    clutch.eggs ? QStringLiteral("Eggs") : QStringLiteral("Live"), intOrNull(clutch.good),
                    intOrNull(clutch.bad), intOrNull(clutch.questionable), intOrNull(clutch.total), code, projected},
                   error);
}

} // namespace ClutchRecords
