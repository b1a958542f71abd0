/*
 * Hands out animal IDs from the usersetup counter and checks typed IDs. generate first asks the
 * keeper through the Prompter. On Yes it reads DefaultIdPrefix and NextIDNumber, writes the number
 * plus one and commits, all in one immediate transaction. Only then does it show the result.
 * compose builds the ID text from the prefix, the year and the number.
 */
#include "id_scheme.h"

#include "database.h"
#include "prompter.h"
#include "workspace.h"

#include <QSqlQuery>

IdScheme::Result IdScheme::generate(Workspace& ws, Prompter& prompter)
{
    if (ws.flags.skipIdPrompt)
        return {Outcome::Skipped, {}};
    if (!prompter.confirm(QStringLiteral("Use the system auto-assigned ID?"))) {
        prompter.information(QStringLiteral("You Must Enter a Unique ID for this animal in the ID field."));
        return {Outcome::Declined, {}};
    }

    Database& db = ws.db();
    // The counter is read and advanced before the message is shown, so that no dialog holds the write lock.
    Transaction tx(db, Transaction::Mode::Immediate);
    QString error = tx.error();
    QString prefix;
    qint64 number = 0;
    // Each later step runs only while ok holds, so error keeps the message of the first failure.
    bool ok = tx.isActive();
    if (ok) {
        QSqlQuery q;
        ok = db.select(q, QStringLiteral("SELECT DefaultIdPrefix, NextIDNumber FROM usersetup LIMIT 1"), {}, &error);
        if (ok && !q.next()) {
            error = QStringLiteral("The setup row is missing.");
            ok = false;
        }
        if (ok) {
            prefix = q.value(0).toString();
            const QString counter = q.value(1).toString().trimmed();
            // The select is finished before the UPDATE, so its statement is not left open while
            // writing.
            q.finish();
            // An empty counter counts as 0, so the first generated ID uses number 0 and stores 1.
            if (!counter.isEmpty()) {
                number = counter.toLongLong(&ok);
                if (!ok || number < 0) {
                    error = QStringLiteral("The next ID number of the setup holds \"%1\", which is not a number. "
                                           "No ID was generated.")
                                .arg(counter);
                    ok = false;
                }
            }
        }
    }
    // The UPDATE has no WHERE clause, so every setup row gets the new counter.
    ok = ok && db.exec(QStringLiteral("UPDATE usersetup SET NextIDNumber = ?"), {number + 1}, &error) &&
         tx.commit(&error);
    if (!ok) {
        // Rolling back on any failure leaves the counter as it was, and no ID is returned.
        tx.rollback();
        prompter.error(error);
        return {Outcome::Failed, {}};
    }

    const int year = ws.clock().today().year();
    prompter.information(QStringLiteral("ID \"%1\" with year \"%2\" with ID number \"%3\" has been generated.")
                             .arg(prefix, QString::number(year), QString::number(number)));
    return {Outcome::Generated, compose(prefix, year, number)};
}

QString IdScheme::compose(const QString& prefix, int year, qint64 number)
{
    // The year is padded to four digits: year 800 gives "0800".
    return prefix + QLatin1Char('-') + QString::number(year).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') +
           QString::number(number);
}

QString IdScheme::refusal(const QString& id)
{
    if (id.contains(QLatin1Char('\'')))
        return QStringLiteral("Single quotes cannot be used in animal ID.");
    if (id.contains(QLatin1Char('"')))
        return QStringLiteral("Double quotes cannot be used in animal ID.");
    if (id.size() > maxIdLength)
        return QStringLiteral("An animal ID can have at most %1 characters.").arg(maxIdLength);
    return {};
}

QString IdScheme::duplicateMessage(const QString& id)
{
    return id + QStringLiteral(" is already assigned to another animal in the system.");
}
