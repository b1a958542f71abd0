/*
 * Gives the fixed moment when one is set, and system time otherwise.
 */
#include "clock.h"

QDateTime Clock::now() const
{
    return m_fixed.isValid() ? m_fixed : QDateTime::currentDateTime();
}

void Clock::advance(qint64 seconds)
{
    if (m_fixed.isValid())
        m_fixed = m_fixed.addSecs(seconds);
}
