#pragma once

#include "progress.h"

class QProgressBar;

/** A window's progress gauge: shown while a long operation runs, with its phase in the bar. */
class StatusProgress : public Progress
{
public:
    explicit StatusProgress(QProgressBar* bar);
    void start(int minimum, int maximum, const QString& phase) override;
    void setValue(int value) override;
    void setPhase(const QString& phase) override;
    void finish() override;

private:
    QProgressBar* m_bar;
};
