#pragma once

#include "rack_store.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <gtest/gtest.h>

/** A new installation with a scripted prompter, and builders of racks and animals with codes. */
struct RackFixture : ::testing::Test
{
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
    RackStore store{db, prompter};

    void SetUp() override { prompter.watch(db); }

    /** A rack made through the store; the test fails when it is refused. */
    void rack(const QString& id, int columns, int rows)
    {
        ASSERT_TRUE(store.create(id, QString::number(columns), QString::number(rows)))
            << prompter.texts().join('|').toStdString();
    }
    /** An animal with a morph and a 9-digit code. */
    void animal(const QString& id, const QString& code, const QVariantMap& extra = {})
    {
        QVariantMap fields = keptAnimal(id, QStringLiteral("F"), QStringLiteral("Python regius"),
                                        QStringLiteral("Ball Python"), QStringLiteral("Morph ") + id);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            fields.insert(it.key(), it.value());
        addAnimal(db, id, fields);
        TableRows::insert(db, QStringLiteral("mastercodes"),
                          {{QStringLiteral("Code"), code}, {QStringLiteral("Id"), id}});
    }
    /** Puts an animal straight into a tub, both ways. */
    void house(const QString& id, const QString& rackId, int tub)
    {
        ASSERT_TRUE(
            db.exec(QStringLiteral("UPDATE tubs SET Animalid = ? WHERE Rackid = ? AND Tubid = ?"), {id, rackId, tub}));
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET rackid = ?, tubid = ? WHERE Id = ?"), {rackId, tub, id}));
    }
    /** Who sits in each tub of a rack, "-" for an empty tub. */
    QStringList occupants(const QString& rackId)
    {
        QStringList out;
        for (const TubRow& t : store.tubs(rackId))
            out << (t.animalId.isEmpty() ? QStringLiteral("-") : t.animalId);
        return out;
    }
    /** The animal's place as "rack/tub", "/" when it has none. */
    QString placeOf(const QString& id)
    {
        QSqlQuery q;
        EXPECT_TRUE(db.select(q, QStringLiteral("SELECT COALESCE(rackid, ''), tubid FROM Master WHERE Id = ?"), {id}));
        EXPECT_TRUE(q.next());
        return q.value(0).toString() + QLatin1Char('/') + (q.value(1).isNull() ? QString() : q.value(1).toString());
    }
};
