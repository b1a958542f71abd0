/*
 * Builds the splash and About window: a frameless, always-on-top widget that stacks a picture, a
 * version line and, when an address is given, a support link, and centres itself on the primary
 * screen. It closes itself after CloseAfterMs or at any click, and deletes itself when it closes.
 * showSplash creates and shows one at start unless the splash setting is on, and it processes
 * pending events once so the window paints before start-up work continues. The picture is pro.jpg
 * from the program folder, or one drawn in code when that file is missing or fails to load.
 */
#include "about_window.h"

#include "settings_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

AboutWindow::AboutWindow(const QString& programFolder, const QString& supportAddress, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("aboutWindow"));
    // Both the timer close and the click close free the window, so a pointer returned by
    // showSplash must not be used after the window has closed.
    setAttribute(Qt::WA_DeleteOnClose);

    QPixmap picture;
    const QString custom = QDir(programFolder).filePath(QStringLiteral("pro.jpg"));
    if (QFileInfo::exists(custom))
        picture.load(custom);
    // A pro.jpg that exists but fails to load also leaves the pixmap null, so the drawn picture is
    // used in that case too.
    if (picture.isNull())
        picture = builtInPicture();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("aboutPicture"));
    image->setPixmap(picture);
    layout->addWidget(image);
    auto* version = new QLabel(tr("Version %1").arg(QStringLiteral(VEXLO_VERSION)), this);
    version->setObjectName(QStringLiteral("aboutVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    // Without a support address (links.ini line 1) there is nothing to link to; Help opens the keeper's guide.
    if (!supportAddress.trimmed().isEmpty()) {
        auto* link = new QLabel(
            QStringLiteral("<a href=\"%1\">%2</a>").arg(supportAddress.toHtmlEscaped(), tr("Support and updates")),
            this);
        link->setObjectName(QStringLiteral("aboutLink"));
        link->setAlignment(Qt::AlignCenter);
        link->setOpenExternalLinks(true);
        layout->addWidget(link);
    }
    // Sizing to the contents first gives geometry() the finished size, so moveCenter centres the
    // whole window.
    adjustSize();

    // With no primary screen, the window stays wherever Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

AboutWindow* AboutWindow::showSplash(const QString& programFolder, const QString& supportAddress)
{
    // The splash setting being on suppresses the splash. The nullptr return tells the caller there
    // is no window to close.
    if (SettingsFiles(programFolder, QString()).isOn(SettingFile::Splash))
        return nullptr;
    auto* splash = new AboutWindow(programFolder, supportAddress);
    splash->show();
    // repaint and processEvents draw the window now; otherwise it would stay blank until the event
    // loop starts.
    splash->repaint();
    QCoreApplication::processEvents();
    return splash;
}

void AboutWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timer has this window as its context, so it is dropped if the window is deleted first.
    // Each show starts a fresh 3000 ms countdown.
    QTimer::singleShot(CloseAfterMs, this, &QWidget::close);
}

void AboutWindow::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // A click anywhere dismisses the window before the timer runs out.
    close();
}

QPixmap AboutWindow::builtInPicture()
{
    // A fixed 480 by 260 canvas. The gradient runs top to bottom over the full height, a curved
    // stroke is drawn across it, and the title goes in a band near the top.
    QPixmap pixmap(480, 260);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 260);
    gradient.setColorAt(0, QColor(0x2e, 0x5e, 0x3a));
    gradient.setColorAt(1, QColor(0x12, 0x2a, 0x18));
    p.fillRect(pixmap.rect(), gradient);
    p.setPen(QPen(QColor(0xc8, 0xb0, 0x58), 10, Qt::SolidLine, Qt::RoundCap));
    QPainterPath snake;
    snake.moveTo(40, 200);
    snake.cubicTo(120, 120, 180, 250, 260, 170);
    snake.cubicTo(320, 110, 380, 180, 440, 120);
    p.drawPath(snake);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(20);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 30, 480, 60), Qt::AlignCenter, QStringLiteral("Vexlo Husbandry Database"));
    return pixmap;
}
