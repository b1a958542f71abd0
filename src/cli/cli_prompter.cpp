/*
 * Implements the command line's prompter and its text progress gauge. Yes-no questions are
 * answered by --yes, or by a reply read from standard input when that is a terminal; otherwise
 * they are answered no with a note on standard error. Every question that cannot be put sets a
 * flag, which main reads after the command so that a success still ends as a failure. Choosing
 * from a list and asking for dates are always refused and point at --param. The gauge draws a
 * percentage on standard error only when that is a terminal, and redraws only when the percentage
 * changes.
 */
#include "cli_prompter.h"

#include <QTextStream>
#include <unistd.h>

namespace {
bool stdinIsTerminal()
{
    return isatty(STDIN_FILENO) != 0;
}

// Each line is flushed, so a prompt is visible before standard input is read.
void printLine(std::FILE* out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fputc('\n', out);
    std::fflush(out);
}
} // namespace

CliPrompter::CliPrompter(bool assumeYes, std::FILE* out) : m_assumeYes(assumeYes), m_out(out) {}

Prompter::Answer CliPrompter::ask(Kind, Buttons buttons, const QString& text)
{
    // A message with only Ok needs no answer: it is printed and never waits, even without a
    // terminal.
    if (buttons == Buttons::Ok) {
        printLine(m_out, text);
        return Answer::Ok;
    }
    // Maps the buttons to their positive and negative answers: YesNo gives Yes and No, YesCancel
    // gives Yes and Cancel, OkAbort gives Ok and Abort, and any other set gives Ok and Cancel.
    const Answer yes = (buttons == Buttons::YesNo || buttons == Buttons::YesCancel) ? Answer::Yes : Answer::Ok;
    const Answer no = buttons == Buttons::YesNo     ? Answer::No
                      : buttons == Buttons::OkAbort ? Answer::Abort
                                                    : Answer::Cancel;
    // --yes is checked before the terminal, so it answers without reading standard input at all.
    if (m_assumeYes) {
        printLine(m_out, text + QStringLiteral(" [yes]"));
        return yes;
    }
    // Without a terminal the negative answer is given, and the flag makes the run fail afterwards
    // even if the command returned 0.
    if (!stdinIsTerminal()) {
        printLine(stderr, QStringLiteral("Cannot ask \"%1\": no terminal. Give --yes to answer yes.").arg(text));
        m_unanswered = true;
        return no;
    }
    printLine(m_out, text + QStringLiteral(" [y/N]"));
    QTextStream in(stdin);
    const QString reply = in.readLine().trimmed().toLower();
    // Only y or yes says yes, in any letter case and with any surrounding spaces; an empty line or
    // the end of input says no.
    return (reply == QLatin1String("y") || reply == QLatin1String("yes")) ? yes : no;
}

std::optional<QString> CliPrompter::askText(const QString& title, const QString& label, const QString& initial)
{
    if (!stdinIsTerminal()) {
        printLine(stderr, QStringLiteral("Cannot ask \"%1\": no terminal.").arg(label.isEmpty() ? title : label));
        m_unanswered = true;
        return std::nullopt;
    }
    // The default is shown in brackets, and an empty reply keeps it, so a default can be accepted
    // but not cleared.
    printLine(m_out, QStringLiteral("%1 [%2]").arg(label, initial));
    QTextStream in(stdin);
    const QString reply = in.readLine();
    return reply.isEmpty() ? initial : reply;
}

std::optional<QString> CliPrompter::chooseFile(FileMode, const QString& title, const QString&, const QString&)
{
    // A file is asked for as typed text with no default, and without a terminal it is refused like
    // any other text.
    return askText(title, title, QString());
}

std::optional<QString> CliPrompter::chooseText(const QString& title, const QString& label, const QStringList&,
                                               const QString&)
{
    printLine(stderr, QStringLiteral("Cannot ask \"%1\": give it with --param.").arg(label.isEmpty() ? title : label));
    m_unanswered = true;
    return std::nullopt;
}

std::optional<Prompter::Dates> CliPrompter::askDates(const QString& title, const QString& label, bool, const Dates&,
                                                     bool)
{
    printLine(stderr, QStringLiteral("Cannot ask \"%1\": give it with --param.").arg(label.isEmpty() ? title : label));
    m_unanswered = true;
    return std::nullopt;
}

// Starting resets the last drawn percentage, so the first draw always prints, even at the
// percentage an earlier run ended on.
void CliProgress::start(int minimum, int maximum, const QString& phase)
{
    m_min = minimum;
    m_max = maximum;
    m_value = minimum;
    m_phase = phase;
    m_lastPercent = -1;
    draw();
}

void CliProgress::setValue(int value)
{
    m_value = value;
    draw();
}

void CliProgress::setPhase(const QString& phase)
{
    m_phase = phase;
}

// A newline is written only if a gauge line was drawn, so the next output starts on a fresh line.
void CliProgress::finish()
{
    if (m_lastPercent >= 0 && isatty(STDERR_FILENO))
        std::fputc('\n', stderr);
    m_lastPercent = -1;
}

void CliProgress::draw()
{
    // Nothing is drawn off a terminal or for an empty range, which also keeps the division below
    // from dividing by zero.
    if (!isatty(STDERR_FILENO) || m_max <= m_min)
        return;
    // Computed in 64 bits so that large ranges cannot overflow: with a range of 0 to 200 and a
    // value of 50, the percentage is 25.
    const int percent = int(100LL * (m_value - m_min) / (m_max - m_min));
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    // The carriage return redraws over the same line; with an empty phase the line starts with a
    // space.
    const QByteArray text = QStringLiteral("\r%1 %2%").arg(m_phase).arg(percent).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}
