#pragma once

#include <QWidget>

/** The splash and About window: a borderless centred picture with the version and the support link; it closes itself.
 */
class AboutWindow : public QWidget
{
    Q_OBJECT
public:
    /** The picture is pro.jpg of the program folder when there is one, else the built-in one. */
    AboutWindow(const QString& programFolder, const QString& supportAddress, QWidget* parent = nullptr);

    static constexpr int CloseAfterMs = 3000;

    /** Shows the splash window at start unless splash.ini turns it off; nullptr when none is shown. */
    static AboutWindow* showSplash(const QString& programFolder, const QString& supportAddress);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static QPixmap builtInPicture();
};
