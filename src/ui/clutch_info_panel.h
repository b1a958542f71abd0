#pragma once

#include "activity_grid.h"

#include <QFrame>

class QLabel;

/** The information panel laid over the "Clutch Data" tab while no clutch activity is selected. */
class ClutchInfoPanel : public QFrame
{
    Q_OBJECT
public:
    /** Covers the page it is put on and follows its size. */
    explicit ClutchInfoPanel(QWidget* page);

    void showPanel(const ClutchPanel& panel);
    QString text() const;
    QString secondaryText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_text;
    QLabel* m_secondary;
};
