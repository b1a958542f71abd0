/*
 * Adapts a QProgressBar to Progress: start shows it with its range and phase, setValue moves it,
 * and finish hides it.
 */
#include "status_progress.h"

#include <QProgressBar>

StatusProgress::StatusProgress(QProgressBar* bar) : m_bar(bar) {}

void StatusProgress::start(int minimum, int maximum, const QString& phase)
{
    m_bar->setRange(minimum, maximum);
    m_bar->setValue(minimum);
    m_bar->setFormat(phase.isEmpty() ? QStringLiteral("%p%") : phase + QStringLiteral(" %p%"));
    m_bar->show();
    // repaint, unlike update, paints at once, while the long operation keeps the event loop busy.
    m_bar->repaint();
}

void StatusProgress::setValue(int value)
{
    m_bar->setValue(value);
    m_bar->repaint();
}

void StatusProgress::setPhase(const QString& phase)
{
    m_bar->setFormat(phase + QStringLiteral(" %p%"));
}

void StatusProgress::finish()
{
    m_bar->hide();
}
