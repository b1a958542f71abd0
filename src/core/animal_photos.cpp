/*
 * Stores, reads and reorders an animal's pictures in the Photos table, where each row is found by
 * the animal's Id and a Stamp text whose sort order decides which picture comes first. Files
 * become stored JPEG data through readPictureFile and encodeJpeg, and save() writes that data as a
 * new row or over an existing one. Each write that picks or changes stamps runs under an immediate
 * transaction. freeStamp and separateSharedStamps both count a stamp as taken when it is held with
 * or without the first-picture prefix, so that setFirstPicture can later add or drop the prefix
 * without a clash.
 */
#include "animal_photos.h"

#include "database.h"
#include "date_text.h"
#include "prompter.h"
#include "workspace.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QSqlQuery>

AnimalPhotos::AnimalPhotos(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

// Gives an empty list both when the animal has no pictures and when the select fails; callers
// cannot tell the two apart. The Photo column is left out, so listing does not read picture data.
QList<AnimalPhotos::Info> AnimalPhotos::list(const QString& id) const
{
    QList<Info> infos;
    QSqlQuery q;
    if (!m_ws.db().select(q,
                          QStringLiteral("SELECT Stamp, DateTaken, Comments, Cardphoto, cofo FROM Photos WHERE Id = ? "
                                         "ORDER BY Stamp"),
                          {id}))
        return infos;
    while (q.next()) {
        // DateTaken is converted through DateText::fromStored; Cardphoto and cofo count as set for
        // any nonzero value.
        infos << Info{q.value(0).toString(), DateText::fromStored(q.value(1).toString()), q.value(2).toString(),
                      q.value(3).toInt() != 0, q.value(4).toInt() != 0};
    }
    return infos;
}

QByteArray AnimalPhotos::pictureData(const QString& id, const QString& stamp) const
{
    return m_ws.db()
        .scalar(QStringLiteral("SELECT Photo FROM Photos WHERE Id = ? AND Stamp = ?"), {id, stamp})
        .toByteArray();
}

QImage AnimalPhotos::picture(const QString& id, const QString& stamp) const
{
    return QImage::fromData(pictureData(id, stamp));
}

QImage AnimalPhotos::defaultPicture(const QString& id) const
{
    return QImage::fromData(chosenPictureData(m_ws.db(), id, Choice::First));
}

QByteArray AnimalPhotos::chosenPictureData(Database& db, const QString& id, Choice choice)
{
    QString condition;
    // First adds no condition, so the lowest Stamp of the animal wins; Card and Cofo add one of
    // two fixed literals, so arg() puts no outside text into the SQL.
    if (choice == Choice::Card)
        condition = QStringLiteral(" AND Cardphoto = 1");
    else if (choice == Choice::Cofo)
        condition = QStringLiteral(" AND cofo = 1");
    // ORDER BY Stamp with LIMIT 1 picks the earliest row when several are marked; no row gives an
    // invalid value, which becomes an empty byte array.
    return db
        .scalar(QStringLiteral("SELECT Photo FROM Photos WHERE Id = ?%1 ORDER BY Stamp LIMIT 1").arg(condition), {id})
        .toByteArray();
}

bool AnimalPhotos::readPictureFile(const QString& path, QByteArray* jpeg, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("The picture file %1 does not exist.").arg(path);
        return false;
    }
    QImageReader reader(path);
    // Applies the orientation the file records, so the stored JPEG shows the picture turned as the
    // file means it.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("The picture file %1 cannot be read: %2").arg(path, reader.errorString());
        return false;
    }
    *jpeg = encodeJpeg(image);
    if (jpeg->isEmpty()) {
        if (error)
            *error = QStringLiteral("The picture of %1 cannot be stored as JPEG.").arg(path);
        return false;
    }
    return true;
}

bool AnimalPhotos::writePictureFile(const QString& path, const QByteArray& jpeg, QString* error)
{
    const auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (jpeg.isEmpty())
        return fail(QStringLiteral("There is no picture to save."));
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is lowercased first, so "pic.JPG" and a path with no ending both get the raw
    // stored bytes; "pic.png" is decoded and re-encoded in the format QImageWriter takes from the
    // ending.
    if (suffix.isEmpty() || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        // The stored data is written as it is, so that saving does not lose quality a second time.
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and replaces the target only on commit(), so a
        // short or failed write leaves an existing file as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() || !file.commit())
            return fail(QStringLiteral("The picture cannot be written to %1: %2").arg(path, file.errorString()));
        return true;
    }
    const QImage image = QImage::fromData(jpeg);
    if (image.isNull())
        return fail(QStringLiteral("The stored picture cannot be read."));
    QImageWriter writer(path);
    if (!writer.write(image))
        return fail(QStringLiteral("The picture cannot be written to %1: %2").arg(path, writer.errorString()));
    return true;
}

QByteArray AnimalPhotos::encodeJpeg(const QImage& picture)
{
    QByteArray data;
    if (picture.isNull())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // A failed save clears the buffer, so an empty result is the only sign of failure for callers.
    if (!picture.save(&buffer, "JPG", jpegQuality))
        data.clear();
    return data;
}

QString AnimalPhotos::stampNow() const
{
    return m_ws.clock().now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString AnimalPhotos::freeStamp(Database& db, const QString& id, const QString& own, QString* error) const
{
    // A stamp is taken by another picture of the animal holding it, with or without the first-picture prefix
    // (that prefix is dropped again when another picture is set first).
    const QString prefix = QString::fromLatin1(firstPrefix);
    const QDateTime now = m_ws.clock().now();
    // The loop has no upper bound: it ends at the first free second or on a read error. When now
    // and now plus one second are both held, the third candidate, now plus two seconds, is
    // returned.
    for (int second = 0;; ++second) {
        const QString candidate = now.addSecs(second).toString(QStringLiteral("yyyyMMddHHmmss"));
        QString readError;
        QString sql = QStringLiteral("SELECT 1 FROM Photos WHERE Id = ? AND Stamp IN (?, ?)");
        QVariantList values{id, candidate, prefix + candidate};
        // Leaving out the row's own stamp lets a picture being stored again keep a second it
        // already holds, instead of being pushed one second on by itself.
        if (!own.isEmpty()) {
            sql += QStringLiteral(" AND Stamp <> ?");
            values << own;
        }
        // scalar() gives an invalid value both when no row matches and on failure, so readError
        // has to be checked before "not taken" can be trusted.
        const bool taken = db.scalar(sql, values, &readError).isValid();
        if (!readError.isEmpty()) {
            if (error)
                *error = readError;
            return {};
        }
        if (!taken)
            return candidate;
    }
}

bool AnimalPhotos::save(const QString& id, const QString& stamp, const Draft& draft, QString* newStamp)
{
    if (draft.jpeg.isEmpty()) {
        m_prompter.message(QStringLiteral("You did not insert a photo"));
        return false;
    }
    // An unset date and empty comments are stored as NULL, not as empty texts.
    const QVariant date = draft.dateTaken.isValid() ? QVariant(DateText::stored(draft.dateTaken)) : QVariant();
    const QVariant comments = draft.comments.isEmpty() ? QVariant() : QVariant(draft.comments);
    Database& db = m_ws.db();
    QString error;
    QString chosen;
    bool ok = false;
    {
        // The free stamp is found and taken under one write lock, so that two pictures never share it.
        Transaction tx(db, Transaction::Mode::Immediate);
        error = tx.error();
        ok = tx.isActive();
        // For an update, the row is first checked to be still there, so that storing over a
        // picture deleted elsewhere is reported with its own message instead of going ahead.
        if (ok && !stamp.isEmpty() &&
            !db.scalar(QStringLiteral("SELECT 1 FROM Photos WHERE Id = ? AND Stamp = ?"), {id, stamp}, &error)
                 .isValid()) {
            if (error.isEmpty())
                error = QStringLiteral("This picture is no longer in the database (another workstation may have "
                                       "deleted it). Nothing was stored.");
            ok = false;
        }
        if (ok) {
            // An edited picture is given a newly chosen stamp too, never its old one unchanged,
            // and the chosen stamp has no first-picture prefix.
            chosen = freeStamp(db, id, stamp, &error);
            ok = !chosen.isEmpty();
        }
        // Each step runs only while ok holds; on failure commit is not reached, and the
        // transaction leaves scope at the closing brace before the error is shown.
        ok = ok &&
             (stamp.isEmpty()
                  ? db.exec(QStringLiteral("INSERT INTO Photos (Id, Stamp, Photo, DateTaken, Comments) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {id, chosen, draft.jpeg, date, comments}, &error)
                  : db.exec(QStringLiteral("UPDATE Photos SET Stamp = ?, Photo = ?, DateTaken = ?, Comments = ? "
                                           "WHERE Id = ? AND Stamp = ?"),
                            {chosen, draft.jpeg, date, comments, id, stamp}, &error)) &&
             tx.commit(&error);
    }
    if (!ok) {
        m_prompter.error(error);
        return false;
    }
    if (newStamp)
        *newStamp = chosen;
    return true;
}

bool AnimalPhotos::separateSharedStamps(Database& db, QString* error)
{
    const QString order = Database::tableOrder();
    QSqlQuery q;
    // Selects only rows whose (Id, Stamp) pair occurs more than once, ordered so each group is
    // adjacent and in row-key order; the key column is the one Database::tableOrder() names,
    // because Id and Stamp cannot single out one row of a group.
    if (!db.select(q,
                   QStringLiteral("SELECT p.Id, p.Stamp, p.%1 FROM Photos p WHERE (SELECT COUNT(*) FROM Photos o "
                                  "WHERE o.Id = p.Id AND o.Stamp = p.Stamp) > 1 ORDER BY p.Id, p.Stamp, p.%1")
                       .arg(order),
                   {}, error))
        return false;
    struct Row
    {
        QString id;
        QString stamp;
        QVariant key;
    };
    QList<Row> rows;
    while (q.next())
        rows << Row{q.value(0).toString(), q.value(1).toString(), q.value(2)};
    // The select is finished before the writes, so it does not stay open while the same table is
    // updated.
    q.finish();
    if (rows.isEmpty())
        return true;

    const QString prefix = QString::fromLatin1(firstPrefix);
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return false;
    }
    // A row with the same Id and stamp as the row before it is a later member of its group. For
    // three rows sharing stamp S, the second moves to S plus one second; the third then finds that
    // second taken by the row just updated in this transaction and moves to S plus two.
    for (int i = 1; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        if (row.id != rows.at(i - 1).id || row.stamp != rows.at(i - 1).stamp)
            continue; // the first row of its pair keeps the stamp
        // The others move to the next free second; only the first keeps the first-picture prefix.
        const QString digits = row.stamp.startsWith(prefix) ? row.stamp.mid(prefix.size()) : row.stamp;
        const QDateTime base = QDateTime::fromString(digits, QStringLiteral("yyyyMMddHHmmss"));
        QString candidate;
        for (int step = 1;; ++step) {
            // A stamp that is not fourteen date digits cannot be advanced in time, so a counter is
            // appended instead: "abc" tries "abc-1", then "abc-2".
            candidate = base.isValid() ? base.addSecs(step).toString(QStringLiteral("yyyyMMddHHmmss"))
                                       : digits + QLatin1Char('-') + QString::number(step);
            QString readError;
            const bool taken = db.scalar(QStringLiteral("SELECT 1 FROM Photos WHERE Id = ? AND Stamp IN (?, ?)"),
                                         {row.id, candidate, prefix + candidate}, &readError)
                                   .isValid();
            if (!readError.isEmpty()) {
                if (error)
                    *error = readError;
                return false;
            }
            if (!taken)
                break;
        }
        if (!db.exec(QStringLiteral("UPDATE Photos SET Stamp = ? WHERE %1 = ?").arg(order), {candidate, row.key},
                     error))
            return false;
    }
    return tx.commit(error);
}

bool AnimalPhotos::remove(const QString& id, const QString& stamp)
{
    // Deletion is a single statement, so it runs without an explicit transaction.
    if (!m_prompter.confirm(QStringLiteral("Are you sure you want to delete this photo?")))
        return false;
    QString error;
    if (!m_ws.db().exec(QStringLiteral("DELETE FROM Photos WHERE Id = ? AND Stamp = ?"), {id, stamp}, &error)) {
        m_prompter.error(error);
        return false;
    }
    return true;
}

bool AnimalPhotos::setOnly(const QString& field, const QString& id, const QString& stamp, const QString& done)
{
    Database& db = m_ws.db();
    Transaction tx(db, Transaction::Mode::Immediate);
    // Every picture of the animal is cleared first and then only the given stamp is set, both in
    // one transaction, so the field ends set on at most that one row.
    QString error = tx.error();
    // The field name is one of the two fixed names of the callers.
    const bool ok = tx.isActive() &&
                    db.exec(QStringLiteral("UPDATE Photos SET \"%1\" = 0 WHERE Id = ?").arg(field), {id}, &error) &&
                    db.exec(QStringLiteral("UPDATE Photos SET \"%1\" = 1 WHERE Id = ? AND Stamp = ?").arg(field),
                            {id, stamp}, &error) &&
                    tx.commit(&error);
    if (!ok) {
        tx.rollback();
        m_prompter.error(error);
        return false;
    }
    m_prompter.message(done);
    return true;
}

bool AnimalPhotos::setCardPhoto(const QString& id, const QString& stamp)
{
    return setOnly(QStringLiteral("Cardphoto"), id, stamp,
                   QStringLiteral("Photo has been set for Cage Card printing."));
}

bool AnimalPhotos::setCofoPhoto(const QString& id, const QString& stamp)
{
    return setOnly(QStringLiteral("cofo"), id, stamp, QStringLiteral("Photo has been set for C of O printing."));
}

bool AnimalPhotos::setFirstPicture(const QString& id, const QString& stamp, QString* newStamp)
{
    const QString prefix = QString::fromLatin1(firstPrefix);
    // The current first picture is read before the transaction starts, and an animal with no
    // pictures returns false without a message.
    const QList<Info> infos = list(id);
    if (infos.isEmpty())
        return false;
    const QString first = infos.first().stamp;
    Database& db = m_ws.db();
    Transaction tx(db, Transaction::Mode::Immediate);
    QString error = tx.error();
    bool ok = tx.isActive();
    const QString update = QStringLiteral("UPDATE Photos SET Stamp = ? WHERE Id = ? AND Stamp = ?");
    // Example: first "0000*X", shown "Y": the first becomes "X" and the shown one "0000*Y". When
    // the shown stamp is "X" itself, dropping the prefix would give the first picture the shown
    // one's stamp, so the conflict is reported instead.
    if (ok && stamp != first && first.startsWith(prefix)) {
        const QString rest = first.mid(prefix.size());
        if (rest == stamp) {
            tx.rollback();
            m_prompter.message(QStringLiteral("error setting picture due to stamp conflict."));
            return false;
        }
        ok = db.exec(update, {rest, id, first}, &error);
    }
    // A picture that is first already keeps one prefix: pressing the command again must not stack them.
    const QString chosen = stamp.startsWith(prefix) ? stamp : prefix + stamp;
    // When the shown stamp already carries the prefix, chosen equals stamp, no update runs and
    // only the commit remains.
    ok = ok && (chosen == stamp || db.exec(update, {chosen, id, stamp}, &error)) && tx.commit(&error);
    if (!ok) {
        tx.rollback();
        m_prompter.error(error);
        return false;
    }
    if (newStamp)
        *newStamp = chosen;
    m_prompter.message(QStringLiteral("Photo has been set to display on General tab by default."));
    return true;
}
