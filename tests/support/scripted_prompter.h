#pragma once

#include "prompter.h"

class Database;

#include <QList>
#include <QStringList>
#include <deque>

/**
 * A prompter for tests: records every message with its kind and text, answers questions from a queue, and fails
 * the test on a question nobody queued an answer for, and on anything shown while a transaction is open on a
 * database it watches (a keeper reading a message box would hold every other workstation's writes).
 */
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        Kind kind;
        Buttons buttons;
        QString text;
    };

    Answer ask(Kind kind, Buttons buttons, const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override;
    std::optional<QString> chooseFile(FileMode mode, const QString& title, const QString& directory,
                                      const QString& filter) override;

    /** Fails the test whenever something is shown while a transaction is open on the database (which outlives it). */
    void watch(const Database& db);

    /** Queues the answer to the next question (any buttons but Ok). */
    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    /** Queues the reply to the next text question or file choice; nullopt cancels. */
    void queueText(std::optional<QString> text) { m_texts.push_back(std::move(text)); }

    const QList<Shown>& shown() const { return m_shown; }
    /** The texts of everything shown, in order. */
    QStringList texts() const;
    void clear() { m_shown.clear(); }
    /** Answers not used up by the test. */
    size_t pendingAnswers() const { return m_answers.size() + m_texts.size(); }

private:
    void checkNoTransaction(const QString& text) const;

    QList<const Database*> m_watched;
    QList<Shown> m_shown;
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_texts;
};
