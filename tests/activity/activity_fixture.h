/*
 * Test helpers that set and read a food item's Onhand and Value in fooditems by item name, and
 * count rows with any scalar query.
 */
#pragma once

#include "database.h"
#include "test_animals.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

inline void setStock(Database& db, const QString& item, int onhand, double value)
{
    /* ASSERT_TRUE returns only from this void helper; the calling test carries on, already marked
       failed, with the stock left unchanged. */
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
