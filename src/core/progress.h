#pragma once

#include <QString>

/** The gauge of a long operation: the main window's progress bar, the CLI's text bar, or nothing. */
class Progress
{
public:
    virtual ~Progress() = default;

    /** Shows the gauge with a range and puts it at the minimum. */
    virtual void start(int minimum, int maximum, const QString& phase = QString()) = 0;
    virtual void setValue(int value) = 0;
    virtual void setPhase(const QString& phase) = 0;
    /** Hides the gauge. */
    virtual void finish() = 0;
};

/** A gauge nobody watches. */
class NullProgress : public Progress
{
public:
    void start(int, int, const QString&) override {}
    void setValue(int) override {}
    void setPhase(const QString&) override {}
    void finish() override {}
};
