/*
 * Copies each animal's current morph from its master record onto the tub of the given rack that
 * the record names. The work runs in a single immediate transaction. Only animals that pass the
 * main window's filter are included. The count of tubs actually changed decides whether the run
 * reports success.
 */
#include "rack_morph_update.h"

#include "database.h"
#include "prompter.h"
#include "workspace.h"

RackMorphUpdate::RackMorphUpdate(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

QString RackMorphUpdate::startMessage()
{
    return QStringLiteral("Click ok to contine and WAIT for completion message");
}

QString RackMorphUpdate::doneMessage()
{
    return QStringLiteral("Morph descriptions for tubs updated for this rack.");
}

bool RackMorphUpdate::run(const QString& rack)
{
    // The count is reset first, so a failed run reports 0 updated tubs.
    m_updated = 0;
    m_prompter.message(startMessage());
    QString error;
    int updated = 0;
    {
        Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
        // When the transaction did not start, ok stays false, so the query and loop are skipped
        // and the failure path reports tx.error().
        bool ok = tx.isActive();
        if (!ok)
            error = tx.error();
        // Only animals placed in this rack can find their tub among its tubs.
        QString sql = QStringLiteral("SELECT Id, tubid, Morph FROM Master WHERE rackid = ? AND tubid IS NOT NULL");
        const QString condition = m_ws.filter.sqlCondition();
        if (!condition.isEmpty())
            sql += QStringLiteral(" AND (") + condition + QStringLiteral(")");
        QSqlQuery q;
        ok = ok && m_ws.db().select(q, sql + QStringLiteral(" ORDER BY Id"), {rack}, &error);
        while (ok && q.next()) {
            const QString morph = q.value(2).toString();
            QSqlQuery u = m_ws.db().query();
            u.prepare(QStringLiteral("UPDATE tubs SET morph = ? WHERE Rackid = ? AND Tubid = ?"));
            // An empty morph is stored as NULL rather than as an empty string.
            u.addBindValue(morph.isEmpty() ? QVariant() : morph);
            u.addBindValue(rack);
            u.addBindValue(q.value(1).toInt());
            if (!(ok = u.exec()))
                error = Database::errorText(u);
            else if (u.numRowsAffected() > 0)
                ++updated;
        }
        if (!ok || !tx.commit(&error)) {
            tx.rollback();
            m_prompter.error(error.isEmpty() ? tx.error() : error);
            return false;
        }
    }
    // The transaction scope has closed here, so these messages are shown only after the commit.
    if (updated == 0) {
        m_prompter.message(QStringLiteral("No tub of rack %1 holds an animal shown in the main window: no morph "
                                          "was updated.")
                               .arg(rack));
        return false;
    }
    m_updated = updated;
    m_prompter.message(doneMessage());
    return true;
}
