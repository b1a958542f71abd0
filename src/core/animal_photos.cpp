#include "animal_photos.h"

#include "database.h"
#include "date_text.h"
#include "prompter.h"
#include "workspace.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QSqlQuery>

AnimalPhotos::AnimalPhotos(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

QList<AnimalPhotos::Info> AnimalPhotos::list(const QString& id) const
{
    QList<Info> infos;
    QSqlQuery q;
    if (!m_ws.db().select(q,
                          QStringLiteral("SELECT Stamp, DateTaken, Comments, Cardphoto, cofo FROM Photos WHERE Id = ? "
                                         "ORDER BY Stamp, rowid"),
                          {id}))
        return infos;
    while (q.next()) {
        infos << Info{q.value(0).toString(), DateText::fromStored(q.value(1).toString()), q.value(2).toString(),
                      q.value(3).toInt() != 0, q.value(4).toInt() != 0};
    }
    return infos;
}

QByteArray AnimalPhotos::pictureData(const QString& id, const QString& stamp) const
{
    return m_ws.db()
        .scalar(QStringLiteral("SELECT Photo FROM Photos WHERE Id = ? AND Stamp = ? ORDER BY rowid LIMIT 1"),
                {id, stamp})
        .toByteArray();
}

QImage AnimalPhotos::picture(const QString& id, const QString& stamp) const
{
    return QImage::fromData(pictureData(id, stamp));
}

QImage AnimalPhotos::defaultPicture(const QString& id) const
{
    const QList<Info> infos = list(id);
    return infos.isEmpty() ? QImage() : picture(id, infos.first().stamp);
}

bool AnimalPhotos::readPictureFile(const QString& path, QByteArray* jpeg, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("The picture file %1 does not exist.").arg(path);
        return false;
    }
    QImageReader reader(path);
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
    if (suffix.isEmpty() || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        // The stored data is written as it is, so that saving does not lose quality a second time.
        QSaveFile file(path);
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
    if (!picture.save(&buffer, "JPG", jpegQuality))
        data.clear();
    return data;
}

QString AnimalPhotos::stampNow() const
{
    return m_ws.clock().now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

bool AnimalPhotos::save(const QString& id, const QString& stamp, const Draft& draft, QString* newStamp)
{
    if (draft.jpeg.isEmpty()) {
        m_prompter.message(QStringLiteral("You did not insert a photo"));
        return false;
    }
    const QString now = stampNow();
    const QVariant date = draft.dateTaken.isValid() ? QVariant(DateText::stored(draft.dateTaken)) : QVariant();
    const QVariant comments = draft.comments.isEmpty() ? QVariant() : QVariant(draft.comments);
    QString error;
    const bool ok =
        stamp.isEmpty()
            ? m_ws.db().exec(QStringLiteral("INSERT INTO Photos (Id, Stamp, Photo, DateTaken, Comments) "
                                            "VALUES (?, ?, ?, ?, ?)"),
                             {id, now, draft.jpeg, date, comments}, &error)
            : m_ws.db().exec(QStringLiteral("UPDATE Photos SET Stamp = ?, Photo = ?, DateTaken = ?, Comments = ? "
                                            "WHERE Id = ? AND Stamp = ?"),
                             {now, draft.jpeg, date, comments, id, stamp}, &error);
    if (!ok) {
        m_prompter.error(error);
        return false;
    }
    if (newStamp)
        *newStamp = now;
    return true;
}

bool AnimalPhotos::remove(const QString& id, const QString& stamp)
{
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
    QString error = tx.error();
    // The field name is one of the two fixed names of the callers.
    const bool ok = tx.isActive() &&
                    db.exec(QStringLiteral("UPDATE Photos SET \"%1\" = 0 WHERE Id = ?").arg(field), {id}, &error) &&
                    db.exec(QStringLiteral("UPDATE Photos SET \"%1\" = 1 WHERE Id = ? AND Stamp = ?").arg(field),
                            {id, stamp}, &error) &&
                    tx.commit(&error);
    if (!ok) {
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
    const QList<Info> infos = list(id);
    if (infos.isEmpty())
        return false;
    const QString first = infos.first().stamp;
    Database& db = m_ws.db();
    Transaction tx(db, Transaction::Mode::Immediate);
    QString error = tx.error();
    bool ok = tx.isActive();
    const QString update = QStringLiteral("UPDATE Photos SET Stamp = ? WHERE Id = ? AND Stamp = ?");
    if (ok && stamp != first && first.startsWith(prefix)) {
        const QString rest = first.mid(prefix.size());
        if (rest == stamp) {
            m_prompter.message(QStringLiteral("error setting picture due to stamp conflict."));
            return false;
        }
        ok = db.exec(update, {rest, id, first}, &error);
    }
    // A picture that is first already keeps one prefix: pressing the command again must not stack them.
    const QString chosen = stamp.startsWith(prefix) ? stamp : prefix + stamp;
    ok = ok && (chosen == stamp || db.exec(update, {chosen, id, stamp}, &error)) && tx.commit(&error);
    if (!ok) {
        m_prompter.error(error);
        return false;
    }
    if (newStamp)
        *newStamp = chosen;
    m_prompter.message(QStringLiteral("Photo has been set to display on General tab by default."));
    return true;
}
