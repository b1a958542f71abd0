/*
 * Runs a separate top-level window for browsing and changing one animal's pictures held by
 * AnimalPhotos. reload fetches the Info rows and picks a row. showCurrent fills the view, date and
 * comments from that row. followState then enables buttons from m_index, m_editing and m_newRow. A
 * field change, a loaded file or New switches to editing: the picture bytes are held in m_draft
 * and navigation is locked until Save stores the draft and reloads. m_showing marks field updates
 * made by code, so filling the fields never starts an edit.
 */
#include "photo_editor.h"

#include "date_text.h"
#include "picture_view.h"
#include "prompter.h"
#include "workspace.h"

#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/** The date edit shows this date as an empty field (a picture need not have a date). */
const QDate kNoDate(1752, 9, 14);

// The button is created without a parent and is reparented when it is added to a layout.
QToolButton* toolButton(const QString& caption, const QString& name, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(button->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

/** Where the file dialogs open: the keeper's pictures folder, or the home folder when there is none. */
QString pictureFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the standard pictures path is empty or does not exist.
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

} // namespace

PhotoEditor::PhotoEditor(Workspace& ws, AnimalPhotos& photos, Prompter& prompter, const QString& id,
                         const QString& stamp, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ws(ws), m_photos(photos), m_prompter(prompter), m_id(id)
{
    setObjectName(QStringLiteral("photoEditor"));
    // Closing the window deletes the editor, so whoever holds it must not keep a plain pointer
    // past Close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit Photos"));

    m_view = new PictureView;
    m_view->setObjectName(QStringLiteral("editorPicture"));
    m_view->setMinimumSize(320, 240);

    auto* side = new QVBoxLayout;
    side->addWidget(buildFields());
    side->addStretch();
    side->addWidget(buildButtons());

    auto* body = new QHBoxLayout;
    body->addWidget(m_view, 1);
    body->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTools());
    layout->addLayout(body, 1);
    // reload runs last because showCurrent and followState touch every widget that the build
    // functions create.
    reload(stamp);
}

QWidget* PhotoEditor::buildTools()
{
    auto* tools = new QWidget;
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    QToolButton* load = toolButton(tr("Load from File..."), QStringLiteral("editorLoadButton"), QStyle::SP_DirOpenIcon);
    m_saveFile = toolButton(tr("Save to File..."), QStringLiteral("editorSaveFileButton"), QStyle::SP_DialogSaveButton);
    m_print = toolButton(tr("Print..."), QStringLiteral("editorPrintButton"), QStyle::SP_FileIcon);
    QToolButton* zoomIn = toolButton(tr("Zoom In"), QStringLiteral("editorZoomIn"), QStyle::SP_ArrowUp);
    QToolButton* zoomOut = toolButton(tr("Zoom Out"), QStringLiteral("editorZoomOut"), QStyle::SP_ArrowDown);
    QToolButton* fit = toolButton(tr("Fit"), QStringLiteral("editorFit"), QStyle::SP_TitleBarMaxButton);
    fit->setCheckable(true);
    // The Fit button starts in the same state as the view.
    fit->setChecked(m_view->fitted());
    for (QToolButton* b : {load, m_saveFile, m_print, zoomIn, zoomOut, fit})
        row->addWidget(b);
    row->addStretch();

    connect(load, &QToolButton::clicked, this, &PhotoEditor::onLoadFile);
    connect(m_saveFile, &QToolButton::clicked, this, &PhotoEditor::onSaveFile);
    connect(m_print, &QToolButton::clicked, this, &PhotoEditor::onPrint);
    connect(fit, &QToolButton::toggled, m_view, &PictureView::setFitted);
    // PictureView::zoomBy leaves fitted mode, so Fit is unchecked to match. Its signals are
    // blocked so the unchecking does not call setFitted again.
    const auto zoomBy = [this, fit](double factor) {
        m_view->zoomBy(factor);
        const QSignalBlocker quiet(fit);
        fit->setChecked(false);
    };
    // 1.25 and 0.8 are reciprocal: Zoom In then Zoom Out returns to the same zoom (1.25 × 0.8 =
    // 1.0), within the view's 0.05 to 20 clamp.
    connect(zoomIn, &QToolButton::clicked, this, [zoomBy] { zoomBy(1.25); });
    connect(zoomOut, &QToolButton::clicked, this, [zoomBy] { zoomBy(0.8); });
    return tools;
}

QWidget* PhotoEditor::buildFields()
{
    auto* fields = new QWidget;
    auto* f = new QFormLayout(fields);
    m_idEdit = new QLineEdit(m_id);
    m_idEdit->setObjectName(QStringLiteral("editorIdEdit"));
    // The ID is fixed for the life of the editor.
    m_idEdit->setReadOnly(true);
    f->addRow(QStringLiteral("Id"), m_idEdit);

    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("editorDateEdit"));
    m_date->setCalendarPopup(true);
    // A QDateEdit shows its special value text whenever its date equals the minimum, so kNoDate
    // appears as a blank field.
    m_date->setMinimumDate(kNoDate);
    m_date->setSpecialValueText(QStringLiteral(" "));
    m_date->setDisplayFormat(DateText::displayFormat(m_ws.usDateFormat));
    // Wide enough for a sample date text plus 40 pixels.
    m_date->setMinimumWidth(m_date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 40);
    auto* clear = new QToolButton;
    clear->setObjectName(QStringLiteral("editorDateClear"));
    clear->setIcon(clear->style()->standardIcon(QStyle::SP_LineEditClearButton));
    clear->setToolTip(tr("No date"));
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date);
    dateRow->addWidget(clear);
    dateRow->addStretch();
    f->addRow(QStringLiteral("Date"), dateRow);

    m_comments = new QPlainTextEdit;
    m_comments->setObjectName(QStringLiteral("editorCommentsEdit"));
    m_comments->setTabChangesFocus(true);
    m_comments->setMinimumWidth(280);
    f->addRow(QStringLiteral("Comments"), m_comments);

    // userDateChanged covers the keeper's date changes. Comment changes from setPlainText also
    // fire textChanged, which is why beginEdit ignores calls made while m_showing is set.
    connect(m_date, &QDateEdit::userDateChanged, this, [this] { beginEdit(); });
    connect(clear, &QToolButton::clicked, this, [this] {
        // Clear starts the edit itself instead of relying on a signal from the setDate call made
        // by code.
        beginEdit();
        m_date->setDate(kNoDate);
    });
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] { beginEdit(); });
    return fields;
}

QWidget* PhotoEditor::buildButtons()
{
    auto* buttons = new QWidget;
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new QHBoxLayout;
    // The lambda captures navigator by reference, which is valid because it is used only inside
    // this function.
    const auto nav = [&](QStyle::StandardPixmap icon, const QString& name, const QString& tip) {
        auto* b = new QToolButton;
        b->setObjectName(name);
        b->setIcon(b->style()->standardIcon(icon));
        b->setToolTip(tip);
        navigator->addWidget(b);
        return b;
    };
    m_first = nav(QStyle::SP_MediaSkipBackward, QStringLiteral("editorFirst"), tr("First picture"));
    m_prior = nav(QStyle::SP_MediaSeekBackward, QStringLiteral("editorPrior"), tr("Prior picture"));
    m_nextButton = nav(QStyle::SP_MediaSeekForward, QStringLiteral("editorNext"), tr("Next picture"));
    m_last = nav(QStyle::SP_MediaSkipForward, QStringLiteral("editorLast"), tr("Last picture"));
    navigator->addStretch();
    column->addLayout(navigator);

    auto* commands = new QHBoxLayout;
    m_new = new QPushButton(QStringLiteral("New"));
    m_new->setObjectName(QStringLiteral("editorNewButton"));
    m_save = new QPushButton(QStringLiteral("Save"));
    m_save->setObjectName(QStringLiteral("editorSaveButton"));
    m_delete = new QPushButton(QStringLiteral("Delete"));
    m_delete->setObjectName(QStringLiteral("editorDeleteButton"));
    for (QPushButton* b : {m_new, m_save, m_delete})
        commands->addWidget(b);
    column->addLayout(commands);
    auto* close = new QPushButton(tr("Close"));
    close->setObjectName(QStringLiteral("editorCloseButton"));
    column->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    connect(m_first, &QToolButton::clicked, this, [this] { moveTo(0); });
    // moveTo checks bounds, so Prior on the first row (index -1) and Last on an empty list are
    // ignored.
    connect(m_prior, &QToolButton::clicked, this, [this] { moveTo(m_index - 1); });
    connect(m_nextButton, &QToolButton::clicked, this, [this] { moveTo(m_index + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { moveTo(int(m_infos.size()) - 1); });
    connect(m_new, &QPushButton::clicked, this, &PhotoEditor::onNew);
    connect(m_save, &QPushButton::clicked, this, &PhotoEditor::onSave);
    connect(m_delete, &QPushButton::clicked, this, &PhotoEditor::onDelete);
    return buttons;
}

QString PhotoEditor::currentStamp() const
{
    // Gives an empty stamp when no row is selected.
    return m_index >= 0 && m_index < m_infos.size() ? m_infos.at(m_index).stamp : QString();
}

// Picks the row whose stamp equals keepStamp, otherwise the first row, or -1 when the list is
// empty. For stamps A, B and C, keepStamp B selects index 1, and an unknown or empty stamp selects
// index 0. Any draft is dropped along with the editing state.
void PhotoEditor::reload(const QString& keepStamp)
{
    m_infos = m_photos.list(m_id);
    m_index = m_infos.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_infos.size(); ++i) {
        if (m_infos.at(i).stamp == keepStamp)
            m_index = i;
    }
    m_editing = false;
    m_newRow = false;
    showCurrent();
}

void PhotoEditor::moveTo(int index)
{
    // Navigation is refused while editing, so a draft cannot become attached to another row.
    if (m_editing || index < 0 || index >= m_infos.size())
        return;
    m_index = index;
    showCurrent();
}

QByteArray PhotoEditor::shownData() const
{
    // While editing, the draft bytes are shown: a loaded file, or the copy of the row's picture
    // taken by beginEdit.
    if (m_editing)
        return m_draft.jpeg;
    return m_index >= 0 ? m_photos.pictureData(m_id, currentStamp()) : QByteArray();
}

void PhotoEditor::showCurrent()
{
    // Marks the field updates below as coming from code, so their change signals do not start an
    // edit.
    m_showing = true;
    // A new row shows an empty Info, which leaves the date and comments blank.
    const AnimalPhotos::Info shown = m_index >= 0 && !m_newRow ? m_infos.at(m_index) : AnimalPhotos::Info();
    m_view->setImage(QImage::fromData(shownData()));
    // A row with no date maps to kNoDate, which shows as blank.
    m_date->setDate(shown.dateTaken.isValid() ? shown.dateTaken : kNoDate);
    m_comments->setPlainText(shown.comments);
    m_showing = false;
    followState();
}

void PhotoEditor::followState()
{
    const bool any = m_index >= 0;
    m_new->setEnabled(!m_editing);
    m_save->setEnabled(m_editing);
    // Delete is off for an unsaved new row, because there is nothing stored to remove.
    m_delete->setEnabled(any && !m_newRow);
    m_first->setEnabled(!m_editing && m_index > 0);
    m_prior->setEnabled(!m_editing && m_index > 0);
    m_nextButton->setEnabled(!m_editing && any && m_index + 1 < m_infos.size());
    m_last->setEnabled(!m_editing && any && m_index + 1 < m_infos.size());
    // Save to File and Print depend on the shown bytes decoding into an image, not merely on a row
    // existing.
    const bool picture = !m_view->image().isNull();
    m_saveFile->setEnabled(picture);
    m_print->setEnabled(picture);
}

void PhotoEditor::beginEdit()
{
    // Later calls during the same edit do nothing, so the draft picture taken at the start is
    // kept.
    if (m_showing || m_editing)
        return;
    m_editing = true;
    // With no picture shown, an edit starts a new row; otherwise the shown row is edited with its picture.
    m_newRow = m_index < 0;
    // The shown row's picture is copied so that Save rewrites the row with it unless a loaded file
    // replaces it.
    m_draft.jpeg = m_newRow ? QByteArray() : m_photos.pictureData(m_id, currentStamp());
    followState();
}

void PhotoEditor::onNew()
{
    // Sets editing before showCurrent so the cleared fields and the empty draft picture are shown
    // with navigation locked.
    m_editing = true;
    m_newRow = true;
    m_draft = AnimalPhotos::Draft();
    showCurrent();
}

void PhotoEditor::onSave()
{
    if (!m_editing)
        return;
    // Converts the blank kNoDate back into a null date for storage.
    m_draft.dateTaken = m_date->date() == kNoDate ? QDate() : m_date->date();
    m_draft.comments = m_comments->toPlainText();
    QString stored;
    // A new row is saved with an empty stamp, and save reports the stored stamp through stored. On
    // failure the editor stays in editing so the keeper can try again.
    if (!m_photos.save(m_id, m_newRow ? QString() : currentStamp(), m_draft, &stored))
        return;
    // The reload selects the row that was just stored.
    reload(stored);
    Q_EMIT picturesChanged();
}

void PhotoEditor::onDelete()
{
    if (m_index < 0 || m_newRow)
        return;
    // The position is kept because reload resets m_index.
    const int index = m_index;
    if (!m_photos.remove(m_id, currentStamp()))
        return;
    reload(QString());
    if (!m_infos.isEmpty())
        moveTo(qMin(index, int(m_infos.size()) - 1));
    Q_EMIT picturesChanged();
}

void PhotoEditor::comeToFront()
{
    // After a file dialog the editor, not the main window behind it, is where the keeper goes on.
    raise();
    activateWindow();
}

void PhotoEditor::onLoadFile()
{
    // The optional is empty when the file dialog is cancelled.
    const std::optional<QString> path =
        m_prompter.chooseFile(Prompter::FileMode::Open, tr("Load Picture"), pictureFolder(),
                              tr("Pictures (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff *.webp);;All files (*)"));
    // Runs before the cancel check, so focus returns to the editor either way.
    comeToFront();
    if (!path)
        return;
    QByteArray jpeg;
    QString error;
    if (!AnimalPhotos::readPictureFile(*path, &jpeg, &error)) {
        m_prompter.error(error);
        return;
    }
    // beginEdit may copy the shown row's picture into the draft, so the loaded bytes must be
    // assigned after it. The reverse order would lose the loaded file.
    beginEdit();
    m_draft.jpeg = jpeg;
    // Sets the view directly, because showCurrent would also reset the date and comment fields.
    m_view->setImage(QImage::fromData(jpeg));
    followState();
}

void PhotoEditor::onSaveFile()
{
    // Exports what is shown, including an unsaved draft picture.
    const QByteArray data = shownData();
    if (data.isEmpty())
        return;
    const std::optional<QString> path =
        m_prompter.chooseFile(Prompter::FileMode::Save, tr("Save Picture"), pictureFolder(),
                              tr("JPEG pictures (*.jpg *.jpeg);;PNG pictures (*.png);;All files (*)"));
    comeToFront();
    if (!path)
        return;
    QString error;
    if (!AnimalPhotos::writePictureFile(*path, data, &error))
        m_prompter.error(error);
}

void PhotoEditor::onPrint()
{
    const QImage image = m_view->image();
    if (image.isNull())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // Fits the page while keeping proportions. For example, a 4000×3000 image on a 4800×6400
    // viewport prints at 4800×3600, from the top left.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), image);
}
