#pragma once

#include <QDate>
#include <QDateTime>

/** The time source of a run: the system clock, or a fixed moment that tests and reproducible CLI runs set. */
class Clock
{
public:
    Clock() = default;

    QDateTime now() const;
    QDate today() const { return now().date(); }

    /** Freezes the clock at the given moment; an invalid moment returns to the system clock. */
    void setFixed(const QDateTime& moment) { m_fixed = moment; }
    bool isFixed() const { return m_fixed.isValid(); }
    /** Moves a fixed clock on (tests that need time to pass). */
    void advance(qint64 seconds);

private:
    QDateTime m_fixed;
};
