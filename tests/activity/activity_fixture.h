#pragma once

#include "database.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

// Animals are written straight into the tables: the activity services only read them.
inline void addAnimal(Database& db, const QString& id, const QString& sex, const QString& species = QString(),
                      const QString& commonName = QString(), const QString& morph = QString(), bool inactive = false)
{
    auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    QString error;
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Master (Id, Name, Sex, Species, CommonName, Morph, Inactive) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {id, QStringLiteral("Name of ") + id, orNull(sex), orNull(species), orNull(commonName),
                         orNull(morph), inactive ? 1 : 0},
                        &error))
        << error.toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Master2 (Id) VALUES (?)"), {id}, &error)) << error.toStdString();
}

inline void setStock(Database& db, const QString& item, int onhand, double value)
{
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE fooditems SET Onhand = ?, Value = ? WHERE Itemname = ?"),
                        {onhand, value, item}));
}

inline int onhandOf(Database& db, const QString& item)
{
    return db.scalar(QStringLiteral("SELECT Onhand FROM fooditems WHERE Itemname = ?"), {item}).toInt();
}

inline double valueOf(Database& db, const QString& item)
{
    return db.scalar(QStringLiteral("SELECT Value FROM fooditems WHERE Itemname = ?"), {item}).toDouble();
}

inline int countOf(Database& db, const QString& sql, const QVariantList& values = {})
{
    return db.scalar(sql, values).toInt();
}
