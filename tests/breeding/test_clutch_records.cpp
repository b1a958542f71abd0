#include "clutch_records.h"
#include "test_home.h"
#include "workspace.h"

#include <gtest/gtest.h>

// The clutch insert checks its texts against the fields of `Clutch`: a text too wide is refused with the field's
// name, and neither a row nor a barcode is taken.
TEST(ClutchRecords, TextsWiderThanTheirFieldsAreRefused)
{
    TestHome home;
    Database& db = home.workspace().db();
    const QString counter = db.scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString();
    const struct
    {
        void (*set)(NewClutch&);
        const char* message;
    } cases[] = {
        {[](NewClutch& c) { c.clutchId = QString(81, QLatin1Char('c')); }, "ClutchID can hold at most 80 characters."},
        {[](NewClutch& c) { c.femaleId = QString(51, QLatin1Char('f')); }, "FemaleID can hold at most 50 characters."},
        {[](NewClutch& c) { c.maleId = QString(51, QLatin1Char('m')); }, "MaleID can hold at most 50 characters."},
        {[](NewClutch& c) { c.maleMorph = QString(70, QLatin1Char('p')); },
         "malemorph can hold at most 50 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        NewClutch clutch{QStringLiteral("BP26-1*F1"),
                         QStringLiteral("F1"),
                         QStringLiteral("M1"),
                         QStringLiteral("Pastel"),
                         QDate(2026, 5, 1),
                         true,
                         6,
                         1,
                         0,
                         7};
        c.set(clutch);
        QString barcode;
        QString error;
        EXPECT_FALSE(ClutchRecords::insertLocked(db, clutch, 60, &barcode, &error));
        EXPECT_EQ(error, QString::fromLatin1(c.message));
        EXPECT_TRUE(barcode.isEmpty());
    }
    EXPECT_EQ(db.rowCount(QStringLiteral("Clutch")), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString(), counter);

    // At the widths exactly, the egg clutch is stored with its barcode and projected hatch date.
    NewClutch full{QString(80, QLatin1Char('c')),
                   QString(50, QLatin1Char('f')),
                   QStringLiteral("M1"),
                   QString(50, QLatin1Char('p')),
                   QDate(2026, 5, 1),
                   true,
                   6,
                   1,
                   0,
                   7};
    QString barcode;
    QString error;
    Transaction tx(db, Transaction::Mode::Immediate);
    ASSERT_TRUE(ClutchRecords::insertLocked(db, full, 60, &barcode, &error)) << error.toStdString();
    ASSERT_TRUE(tx.commit(&error)) << error.toStdString();
    EXPECT_EQ(barcode, counter.rightJustified(5, QLatin1Char('0')));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ProjectedHatchDate FROM Clutch")).toString(),
              QStringLiteral("2026-06-30"));
}
