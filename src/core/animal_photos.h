#pragma once

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

class Database;
class Prompter;
class Workspace;

/**
 * The pictures of an animal: stored as JPEG, stamped with the moment of storing, shown in `Stamp` order with the
 * first one as the animal's default picture, and the card, certificate and first-picture choices.
 */
class AnimalPhotos
{
public:
    /** One picture row without its picture data. */
    struct Info
    {
        QString stamp;
        QDate dateTaken;
        QString comments;
        bool cardPhoto = false;
        bool cofo = false;
    };

    /** What the photo editor stores: the JPEG data (empty when no picture was loaded), the date and the comments. */
    struct Draft
    {
        QByteArray jpeg;
        QDate dateTaken;
        QString comments;
    };

    /** The stamp prefix that puts a picture before all others of its animal. */
    static constexpr const char* firstPrefix = "0000*";
    /** The JPEG quality pictures are stored with. */
    static constexpr int jpegQuality = 25;

    AnimalPhotos(Workspace& ws, Prompter& prompter);

    /** The animal's pictures in `Stamp` order (exact comparison). */
    QList<Info> list(const QString& id) const;
    /** The stored picture data of one picture; empty when there is none. */
    QByteArray pictureData(const QString& id, const QString& stamp) const;
    /** The picture of one picture row; null when there is none or it cannot be read. */
    QImage picture(const QString& id, const QString& stamp) const;
    /** The animal's default picture: the first in `Stamp` order; null when it has none. */
    QImage defaultPicture(const QString& id) const;

    /** Which of an animal's pictures a printed document shows. */
    enum class Choice { First, Card, Cofo };
    /**
     * The stored data of the picture chosen: the default (first) picture, the one set as "Card Photo" or the one set
     * as "CofO Photo" (the first in `Stamp` order when old data marks several); empty when there is none.
     */
    static QByteArray chosenPictureData(Database& db, const QString& id, Choice choice);

    /**
     * Reads a picture file in any format Qt reads and gives it as JPEG data of the stored quality; false with a
     * clear message when the file is missing or holds no readable picture.
     */
    static bool readPictureFile(const QString& path, QByteArray* jpeg, QString* error);
    /**
     * Writes stored picture data to a file: as it is for a .jpg or .jpeg file, otherwise in the format the file's
     * ending names. false with a clear message when there is no picture or the file cannot be written.
     */
    static bool writePictureFile(const QString& path, const QByteArray& jpeg, QString* error);
    /** The picture as JPEG data of the stored quality; empty for a null picture. */
    static QByteArray encodeJpeg(const QImage& picture);

    /** The stamp of a picture stored now: fourteen digits, year to second, from the workspace clock. */
    QString stampNow() const;

    /**
     * The photo editor's Save: without a picture shows "You did not insert a photo" and stores nothing; otherwise
     * stores the row with the stamp of now (or the next second no other picture of the animal holds), as a new row
     * (stamp empty) or in place of the row with that stamp.
     * newStamp receives the stored stamp. Failures are shown; false when nothing was stored.
     */
    bool save(const QString& id, const QString& stamp, const Draft& draft, QString* newStamp = nullptr);

    /** The photo editor's Delete: asks first; true when the row was deleted. */
    bool remove(const QString& id, const QString& stamp);

    /** "Card Photo": the shown picture becomes the only one printed on cage cards. */
    bool setCardPhoto(const QString& id, const QString& stamp);
    /** "CofO Photo": the shown picture becomes the only one printed on the certificate of origin. */
    bool setCofoPhoto(const QString& id, const QString& stamp);

    /**
     * "Set as First Pic": the shown picture gets the prefix that puts it first, and the picture that was first loses
     * it. A picture that is first already keeps its single prefix. When the former first picture's stamp without its
     * prefix equals the shown one, the conflict is reported and nothing changes. newStamp receives the shown
     * picture's new stamp.
     */
    bool setFirstPicture(const QString& id, const QString& stamp, QString* newStamp = nullptr);

    /**
     * Gives pictures of one animal that share a stamp (stored before stamps were kept unique) stamps of their own:
     * the first in table order keeps it, the others take the next free seconds. Run before the unique index on
     * (`Id`, `Stamp`) is made. false with the database's message.
     */
    static bool separateSharedStamps(Database& db, QString* error);

private:
    /**
     * The stamp of now, or the first second after it that no other picture of the animal holds (own: the stamp of
     * the row being stored again, which may keep it). Empty with the error when the table cannot be read.
     */
    QString freeStamp(Database& db, const QString& id, const QString& own, QString* error) const;
    bool setOnly(const QString& field, const QString& id, const QString& stamp, const QString& done);

    Workspace& m_ws;
    Prompter& m_prompter;
};
