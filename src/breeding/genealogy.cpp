/*
 * Serves the Genealogy tab: canLocate checks a clicked ancestor ID against the IDs the main window
 * lists, and baconBits rebuilds the `treedata` table from the animal's own row and its sire's row.
 * baconBits checks the text widths of both rows before it opens the write transaction, so a value
 * that is too wide is reported before anything is written. The delete and both inserts then run
 * inside that one transaction and are committed together.
 */
#include "genealogy.h"

#include "animal_details.h"
#include "animal_values.h"
#include "database.h"
#include "prompter.h"
#include "schema.h"

#include <QDate>

namespace Genealogy {

QString locateFailedMessage()
{
    return QStringLiteral("Locate Record Failed.  Animal may be inactive.");
}

// An ID in the shown list gives true and leaves message untouched. For example, "A12" against
// {"A10", "A11"} gives false and sets the locate message when a message pointer is given.
bool canLocate(const QStringList& shownIds, const QString& ancestorId, QString* message)
{
    if (ancestorId.isEmpty())
        return false;
    if (shownIds.contains(ancestorId))
        return true;
    if (message)
        *message = locateFailedMessage();
    return false;
}

bool baconBits(Database& db, Prompter& prompter, const AnimalValues& animal)
{
    using P = AnimalValues::Part;
    prompter.message(QStringLiteral("start"));
    // Empty texts go into the table as nulls, not as empty strings.
    const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    // lineageMorphs gives morphs indexed by lineage role; only the sire's is used, for the second
    // row.
    const QString sireMorph = AnimalDetails::lineageMorphs(db, animal)[AnimalDetails::Sire];
    // The sire's row carries placeholders where the tree report expects its common name, clutch and birth date.
    const QList<QVariantList> rows{
        {orNull(animal.text(P::Master, QStringLiteral("Id"))), orNull(animal.text(P::Master, QStringLiteral("Name"))),
         orNull(animal.text(P::Master, QStringLiteral("CommonName"))),
         orNull(animal.text(P::Master, QStringLiteral("Morph"))), orNull(animal.text(P::Master, QStringLiteral("Sex"))),
         0, QStringLiteral("A"), QStringLiteral("N"), orNull(animal.text(P::Master2, QStringLiteral("ClutchID"))),
         animal.value(P::Master, QStringLiteral("DOB"))},
        {orNull(animal.text(P::Master, QStringLiteral("SireID"))),
         orNull(animal.text(P::Master, QStringLiteral("SireName"))), QStringLiteral("COMMONNAME"), orNull(sireMorph),
         QStringLiteral("x"), -1, QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("CLUTCHID"),
         QDate(1933, 1, 1).toString(Qt::ISODate)}};
    QString error;
    // Every failure returns false with its text in error, so the single error report below covers
    // the width check, the transaction start, the delete, each insert and the commit.
    const auto write = [&] {
        for (const QVariantList& row : rows) {
            // Both rows are checked before the transaction opens, so a value that is too long
            // stops the command with nothing written. Only the id, name, common name, morph, sex
            // and clutch ID columns are checked.
            error = Schema::widthError(QStringLiteral("treedata"), {{QStringLiteral("id"), row[0].toString()},
                                                                    {QStringLiteral("name"), row[1].toString()},
                                                                    {QStringLiteral("commonname"), row[2].toString()},
                                                                    {QStringLiteral("morph"), row[3].toString()},
                                                                    {QStringLiteral("sex"), row[4].toString()},
                                                                    {QStringLiteral("clutchid"), row[8].toString()}});
            if (!error.isEmpty())
                return false;
        }
        Transaction tx(db, Transaction::Mode::Immediate);
        if (!tx.isActive()) {
            error = tx.error();
            return false;
        }
        // Emptying the table first means each run leaves only these two rows in it.
        if (!db.exec(QStringLiteral("DELETE FROM treedata"), {}, &error))
            return false;
        for (const QVariantList& row : rows) {
            // The ten values of each row bind in this column order: level 0 and side "A" for the
            // animal, level -1 and side "S" for the sire, "N" as sib for both.
            if (!db.exec(QStringLiteral("INSERT INTO treedata (id, name, commonname, morph, sex, treelevel, side, sib, "
                                        "clutchid, dob) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         row, &error))
                return false;
        }
        return tx.commit(&error);
    };
    if (!write()) {
        prompter.error(error);
        return false;
    }
    prompter.message(QStringLiteral("end"));
    return true;
}

} // namespace Genealogy
