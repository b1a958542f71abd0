#pragma once

#include "rack_maintenance.h"

#include <QFrame>

class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class Prompter;
class Workspace;

/**
 * The "Rack Maint." panel of the rack window: per task when it was last done and how long ago, its schedule in
 * days and "Mark Complete". A click on the panel or any of its labels switches between the wide form with every
 * detail and the narrow form with the day counts only.
 */
class RackMaintenancePanel : public QFrame
{
    Q_OBJECT
public:
    RackMaintenancePanel(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);

    /** Shows the rack's tasks; an empty ID empties the panel. */
    void showRack(const QString& rackId);
    bool isWide() const { return m_wide; }
    void setWide(bool wide);

    QLabel* dayLabel(RackTask task) const;
    QSpinBox* scheduleBox(RackTask task) const;
    QPushButton* completeButton(RackTask task) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Line
    {
        RackTask task;
        QLabel* caption = nullptr;
        QLabel* days = nullptr;
        QSpinBox* schedule = nullptr;
        QPushButton* complete = nullptr;
    };
    const Line& line(RackTask task) const;
    void refresh();

    RackMaintenance m_maintenance;
    QString m_rackId;
    bool m_wide = true;
    QList<Line> m_lines;
    QList<QWidget*> m_details; // shown in the wide form only
};
