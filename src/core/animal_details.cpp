#include "animal_details.h"

#include "database.h"
#include "schema.h"

#include <QSqlQuery>

namespace AnimalDetails {

QString animalCode(Database& db, const QString& id)
{
    return db.scalar(QStringLiteral("SELECT Code FROM mastercodes WHERE Id = ? ORDER BY rowid LIMIT 1"), {id})
        .toString();
}

QueryRows reproductiveHistory(Database& db, const QString& id, const QString& sex, QString* error)
{
    QueryRows result;
    result.fields = Schema::table(QStringLiteral("Clutch"))->fieldNames();
    QString condition;
    QString order = QStringLiteral("rowid");
    if (sex == QLatin1String("F")) {
        condition = QStringLiteral("FemaleID = ?");
        order = QStringLiteral("\"Date\", rowid");
    } else if (sex == QLatin1String("M")) {
        condition = QStringLiteral("MaleID = ?");
        order = QStringLiteral("\"Date\", rowid");
    } else if (sex == QLatin1String("U")) {
        condition = QStringLiteral("FemaleID = ?");
    } else {
        return result;
    }
    QStringList quoted;
    for (const QString& f : result.fields)
        quoted << QStringLiteral("\"%1\"").arg(f);
    QSqlQuery q;
    if (!db.select(q,
                   QStringLiteral("SELECT %1 FROM Clutch WHERE %2 ORDER BY %3")
                       .arg(quoted.join(QStringLiteral(", ")), condition, order),
                   {id}, error))
        return result;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < result.fields.size(); ++i)
            row << q.value(i);
        result.rows << row;
    }
    return result;
}

std::array<QString, LineageLabelCount> lineageMorphs(Database& db, const AnimalValues& values)
{
    using P = AnimalValues::Part;
    const std::array<QString, LineageLabelCount> ids = {
        values.text(P::Master, QStringLiteral("SireID")),       values.text(P::Master, QStringLiteral("DamID")),
        values.text(P::Master2, QStringLiteral("GrandSireID")), values.text(P::Master2, QStringLiteral("DGrandSireID")),
        values.text(P::Master2, QStringLiteral("GrandDamID")),  values.text(P::Master2, QStringLiteral("DGrandDamID"))};
    std::array<QString, LineageLabelCount> morphs;
    for (int i = 0; i < LineageLabelCount; ++i) {
        if (!ids[size_t(i)].isEmpty())
            morphs[size_t(i)] =
                db.scalar(QStringLiteral("SELECT Morph FROM Master WHERE Id = ?"), {ids[size_t(i)]}).toString();
    }
    return morphs;
}

} // namespace AnimalDetails
