#pragma once

#include "progress.h"
#include "prompter.h"

#include <cstdio>

/**
 * Prints messages one a line. Questions are answered by --yes or at the terminal; without a terminal it never
 * waits: it says so and answers no.
 */
class CliPrompter : public Prompter
{
public:
    CliPrompter(bool assumeYes, std::FILE* out = stdout);

    Answer ask(Kind kind, Buttons buttons, const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override;
    std::optional<QString> chooseFile(FileMode mode, const QString& title, const QString& directory,
                                      const QString& filter) override;
    /** Refused: on the command line a report's parameters are given with --param. */
    std::optional<QString> chooseText(const QString& title, const QString& label, const QStringList& items,
                                      const QString& initial) override;
    /** Refused: on the command line a report's parameters are given with --param. */
    std::optional<Dates> askDates(const QString& title, const QString& label, bool range, const Dates& initial,
                                  bool usFormat) override;

    /** A question could not be put to anyone. */
    bool unanswered() const { return m_unanswered; }

private:
    bool m_assumeYes;
    std::FILE* m_out;
    bool m_unanswered = false;
};

/** A text gauge on standard error, drawn only on a terminal. */
class CliProgress : public Progress
{
public:
    void start(int minimum, int maximum, const QString& phase) override;
    void setValue(int value) override;
    void setPhase(const QString& phase) override;
    void finish() override;

private:
    void draw();
    int m_min = 0;
    int m_max = 0;
    int m_value = 0;
    int m_lastPercent = -1;
    QString m_phase;
};
