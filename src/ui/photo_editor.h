#pragma once

#include "animal_photos.h"

#include <QWidget>

class PictureView;
class Prompter;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class Workspace;

/**
 * "Edit Photos": the pictures of one animal, one at a time, with their date and comments; pictures are loaded from
 * files, saved to files, printed and zoomed, and stored through AnimalPhotos.
 */
class PhotoEditor : public QWidget
{
    Q_OBJECT
public:
    PhotoEditor(Workspace& ws, AnimalPhotos& photos, Prompter& prompter, const QString& id, const QString& stamp,
                QWidget* parent = nullptr);

    /** Whether a picture row is being edited (New, a loaded picture, or a changed date or comment). */
    bool isEditing() const { return m_editing; }

Q_SIGNALS:
    /** Emitted when a picture was stored or deleted. */
    void picturesChanged();

private:
    QWidget* buildTools();
    QWidget* buildFields();
    QWidget* buildButtons();
    void reload(const QString& keepStamp);
    void moveTo(int index);
    void showCurrent();
    void followState();
    void beginEdit();
    QString currentStamp() const;
    QByteArray shownData() const;

    void onNew();
    void onSave();
    void onDelete();
    void comeToFront();
    void onLoadFile();
    void onSaveFile();
    void onPrint();

    Workspace& m_ws;
    AnimalPhotos& m_photos;
    Prompter& m_prompter;
    QString m_id;
    QList<AnimalPhotos::Info> m_infos;
    int m_index = -1;
    bool m_editing = false;
    bool m_newRow = false;
    bool m_showing = false;
    AnimalPhotos::Draft m_draft;

    PictureView* m_view = nullptr;
    QLineEdit* m_idEdit = nullptr;
    QDateEdit* m_date = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_prior = nullptr;
    QToolButton* m_nextButton = nullptr;
    QToolButton* m_last = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    QToolButton* m_saveFile = nullptr;
    QToolButton* m_print = nullptr;
};
