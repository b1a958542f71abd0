#pragma once

#include "animal_photos.h"

#include <QPointer>
#include <QWidget>

class PhotoEditor;
class PictureView;
class Prompter;
class QLabel;
class QPushButton;
class QToolButton;
class Workspace;

/** The Photos tab: the current animal's pictures one at a time, and the card, certificate and first-picture choices. */
class PhotosPage : public QWidget
{
    Q_OBJECT
public:
    PhotosPage(Workspace& ws, AnimalPhotos& photos, Prompter& prompter, QWidget* parent = nullptr);

    /** Shows the pictures of an animal (none for an empty ID), starting with the first. */
    void showAnimal(const QString& id);
    /** The photo editor while it is open. */
    PhotoEditor* editor() const;

Q_SIGNALS:
    /** Emitted when pictures were stored, deleted or reordered here or in the photo editor. */
    void picturesChanged();

private:
    void reload(const QString& keepStamp);
    void showCurrent();
    void moveTo(int index);
    void updateContainerLabel();
    void onEditPhotos();
    void onCardPhoto();
    void onCofoPhoto();
    void onFirstPicture();
    QString currentStamp() const;

    Workspace& m_ws;
    AnimalPhotos& m_photos;
    Prompter& m_prompter;
    QString m_id;
    QList<AnimalPhotos::Info> m_infos;
    int m_index = -1;
    PictureView* m_view;
    QLabel* m_container;
    QLabel* m_info;
    QToolButton* m_first;
    QToolButton* m_prior;
    QToolButton* m_next;
    QToolButton* m_last;
    QPushButton* m_edit;
    QPushButton* m_card;
    QPushButton* m_cofo;
    QPushButton* m_firstPic;
    QPushButton* m_stretch;
    QPointer<PhotoEditor> m_editor;
};
