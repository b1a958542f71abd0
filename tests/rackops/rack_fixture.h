#pragma once

#include "database.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

/** A gauge that remembers its range and the values it was given. */
class RecordingProgress : public Progress
{
public:
    void start(int minimum, int maximum, const QString&) override
    {
        this->minimum = minimum;
        this->maximum = maximum;
    }
    void setValue(int value) override { values << value; }
    void setPhase(const QString&) override {}
    void finish() override { finished = true; }

    int minimum = -1;
    int maximum = -1;
    QList<int> values;
    bool finished = false;
};

/**
 * A data directory with racks built straight into the tables: a rack row and its C x R tub rows, animals placed
 * in tubs the way the rack window places them (tub and animal record both naming the place).
 */
class RackFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ws = &home.workspace();
        prompter.watch(ws->db());
    }

    void addRack(const QString& rack, int columns, int rows)
    {
        TableRows::insert(ws->db(), QStringLiteral("rack"), {{"Rackid", rack}, {"C", columns}, {"R", rows}});
        for (int n = 1; n <= columns * rows; ++n)
            TableRows::insert(ws->db(), QStringLiteral("tubs"),
                              {{"Rackid", rack}, {"Tubid", n}, {"Flagged", 0}, {"Foodqty", 0}});
    }

    void place(const QString& id, const QString& rack, int tub, const QString& morph = QString(), bool inactive = false)
    {
        QVariantMap master = keptAnimal(id, QStringLiteral("F"), {}, {}, morph, inactive);
        master.insert(QStringLiteral("rackid"), rack);
        master.insert(QStringLiteral("tubid"), tub);
        addAnimal(ws->db(), id, master);
        ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE tubs SET Animalid = ? WHERE Rackid = ? AND Tubid = ?"),
                                  {id, rack, tub}));
    }

    QString tubValue(const QString& rack, int tub, const QString& field)
    {
        return ws->db()
            .scalar(QStringLiteral("SELECT COALESCE(%1, '') FROM tubs WHERE Rackid = ? AND Tubid = ?").arg(field),
                    {rack, tub})
            .toString();
    }

    QStringList flags(const QString& rack)
    {
        return TableRows::column(ws->db(), QStringLiteral("SELECT Flagged FROM tubs WHERE Rackid = ? ORDER BY Tubid"),
                                 {rack});
    }

    TestHome home;
    Workspace* ws = nullptr;
    ScriptedPrompter prompter;
};
