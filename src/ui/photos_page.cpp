/*
 * Runs the Photos tab: one animal's pictures at a time, with an info line and navigation. It opens
 * at most one PhotoEditor. showAnimal sets the ID and reloads; reload, moveTo and showCurrent keep
 * m_index inside m_infos, or at -1 when there are no pictures. The card, certificate and
 * first-picture buttons ask AnimalPhotos to mark the shown row, then reload so the selection
 * stays. The editor's picturesChanged is forwarded, and this tab reloads when it still shows the
 * same animal.
 */
#include "photos_page.h"

#include "date_text.h"
#include "photo_editor.h"
#include "picture_view.h"
#include "workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button has no parent until the layout in the constructor takes it.
QToolButton* navigatorButton(QStyle::StandardPixmap icon, const QString& name, const QString& tip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(button->style()->standardIcon(icon));
    button->setToolTip(tip);
    return button;
}

QPushButton* commandButton(const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

} // namespace

PhotosPage::PhotosPage(Workspace& ws, AnimalPhotos& photos, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_photos(photos), m_prompter(prompter), m_view(new PictureView),
      m_container(new QLabel), m_info(new QLabel),
      m_first(navigatorButton(QStyle::SP_MediaSkipBackward, QStringLiteral("photoFirst"), tr("First picture"))),
      m_prior(navigatorButton(QStyle::SP_MediaSeekBackward, QStringLiteral("photoPrior"), tr("Prior picture"))),
      m_next(navigatorButton(QStyle::SP_MediaSeekForward, QStringLiteral("photoNext"), tr("Next picture"))),
      m_last(navigatorButton(QStyle::SP_MediaSkipForward, QStringLiteral("photoLast"), tr("Last picture"))),
      m_edit(commandButton(QStringLiteral("Edit Photos"), QStringLiteral("editPhotosButton"))),
      m_card(commandButton(QStringLiteral("Card Photo"), QStringLiteral("cardPhotoButton"))),
      m_cofo(commandButton(QStringLiteral("CofO Photo"), QStringLiteral("cofoPhotoButton"))),
      m_firstPic(commandButton(QStringLiteral("Set as First Pic"), QStringLiteral("firstPicButton"))),
      m_stretch(commandButton(QStringLiteral("Stretch"), QStringLiteral("stretchButton")))
{
    setObjectName(QStringLiteral("PhotosTab"));
    m_view->setObjectName(QStringLiteral("photoView"));
    m_container->setObjectName(QStringLiteral("photoContainerLabel"));
    m_info->setObjectName(QStringLiteral("photoInfo"));
    // A long comment must not make the window wider than a portrait screen.
    m_info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_stretch->setCheckable(true);
    // The Stretch button starts in the same state as the view's fit mode.
    m_stretch->setChecked(m_view->fitted());
    m_stretch->setToolTip(tr("Fit the picture to the frame, or show it at its natural size"));

    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {m_first, m_prior, m_next, m_last})
        bar->addWidget(b);
    bar->addSpacing(12);
    bar->addWidget(m_info, 1);
    for (QPushButton* b : {m_edit, m_card, m_cofo, m_firstPic, m_stretch})
        bar->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_container);

    connect(m_first, &QToolButton::clicked, this, [this] { moveTo(0); });
    connect(m_prior, &QToolButton::clicked, this, [this] { moveTo(m_index - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { moveTo(m_index + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { moveTo(int(m_infos.size()) - 1); });
    connect(m_edit, &QPushButton::clicked, this, &PhotosPage::onEditPhotos);
    connect(m_card, &QPushButton::clicked, this, &PhotosPage::onCardPhoto);
    connect(m_cofo, &QPushButton::clicked, this, &PhotosPage::onCofoPhoto);
    connect(m_firstPic, &QPushButton::clicked, this, &PhotosPage::onFirstPicture);
    connect(m_stretch, &QPushButton::toggled, m_view, &PictureView::setFitted);
    // The label follows every frame resize. The call below fills it before the first resize
    // arrives.
    connect(m_view, &PictureView::frameResized, this, &PhotosPage::updateContainerLabel);
    updateContainerLabel();
    // m_id is still empty here, so nothing is shown and every picture button is disabled.
    showCurrent();
}

void PhotosPage::showAnimal(const QString& id)
{
    m_id = id;
    reload(QString());
}

void PhotosPage::reload(const QString& keepStamp)
{
    // An empty ID gives an empty list without asking AnimalPhotos.
    m_infos = m_id.isEmpty() ? QList<AnimalPhotos::Info>() : m_photos.list(m_id);
    // Selects the row matching keepStamp, otherwise the first, or -1 when empty. An unknown stamp
    // selects index 0.
    m_index = m_infos.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_infos.size(); ++i) {
        if (m_infos.at(i).stamp == keepStamp)
            m_index = i;
    }
    showCurrent();
}

void PhotosPage::moveTo(int index)
{
    if (index < 0 || index >= m_infos.size())
        return;
    m_index = index;
    showCurrent();
}

QString PhotosPage::currentStamp() const
{
    // Relies on reload and moveTo keeping m_index below m_infos.size().
    return m_index >= 0 ? m_infos.at(m_index).stamp : QString();
}

void PhotosPage::showCurrent()
{
    const bool any = m_index >= 0;
    m_view->setImage(any ? m_photos.picture(m_id, currentStamp()) : QImage());
    QString info;
    if (any) {
        const AnimalPhotos::Info& shown = m_infos.at(m_index);
        // Counts from one, so index 0 of 3 reads "Picture 1 of 3".
        info = tr("Picture %1 of %2").arg(m_index + 1).arg(m_infos.size());
        if (shown.dateTaken.isValid())
            info += QStringLiteral("  ·  ") + DateText::display(shown.dateTaken, m_ws.usDateFormat);
        if (shown.cardPhoto)
            info += QStringLiteral("  ·  ") + tr("cage card");
        if (shown.cofo)
            info += QStringLiteral("  ·  ") + tr("C of O");
        if (!shown.comments.isEmpty())
            info += QStringLiteral("  ·  ") + shown.comments.section(QLatin1Char('\n'), 0, 0);
    }
    m_info->setText(info);
    m_first->setEnabled(m_index > 0);
    m_prior->setEnabled(m_index > 0);
    m_next->setEnabled(any && m_index + 1 < m_infos.size());
    m_last->setEnabled(any && m_index + 1 < m_infos.size());
    // Edit stays available for an animal with no pictures, so its first picture can be added in
    // the editor.
    m_edit->setEnabled(!m_id.isEmpty());
    for (QPushButton* b : {m_card, m_cofo, m_firstPic})
        b->setEnabled(any);
}

void PhotosPage::updateContainerLabel()
{
    m_container->setText(
        QStringLiteral("Image container is currently %1 wide x %2 high").arg(m_view->width()).arg(m_view->height()));
}

void PhotosPage::onEditPhotos()
{
    if (m_id.isEmpty())
        return;
    // The QPointer becomes null once the editor deletes itself on close, so the next click opens a
    // new one.
    if (m_editor) {
        m_editor->raise();
        m_editor->activateWindow();
        return;
    }
    // The editor opens on the picture shown here.
    m_editor = new PhotoEditor(m_ws, m_photos, m_prompter, m_id, currentStamp(), window());
    // The ID is copied so the handler can tell whether the tab has moved to another animal since
    // the editor opened. In that case it only forwards the signal.
    const QString id = m_id;
    connect(m_editor, &PhotoEditor::picturesChanged, this, [this, id] {
        if (id == m_id)
            reload(currentStamp());
        Q_EMIT picturesChanged();
    });
    // Fill the screen first: without a window manager a request to maximise is not honoured.
    if (const QScreen* s = screen())
        m_editor->setGeometry(s->availableGeometry());
    m_editor->showMaximized();
}

void PhotosPage::onCardPhoto()
{
    // A successful change is reloaded with the current stamp, so the info line gains its mark and
    // the selection stays.
    if (m_index >= 0 && m_photos.setCardPhoto(m_id, currentStamp()))
        reload(currentStamp());
}

void PhotosPage::onCofoPhoto()
{
    if (m_index >= 0 && m_photos.setCofoPhoto(m_id, currentStamp()))
        reload(currentStamp());
}

void PhotosPage::onFirstPicture()
{
    QString chosen;
    // setFirstPicture reports the chosen row's stamp, which the reload then selects. Unlike card
    // and certificate changes, this one emits picturesChanged.
    if (m_index < 0 || !m_photos.setFirstPicture(m_id, currentStamp(), &chosen))
        return;
    reload(chosen);
    Q_EMIT picturesChanged();
}

PhotoEditor* PhotosPage::editor() const
{
    return m_editor;
}
