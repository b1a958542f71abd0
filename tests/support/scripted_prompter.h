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
        QStringList items; // the values a list offered, in order
        QString proposed;  // a file choice: the folder or file proposed
        Dates offered{};   // a date question: the dates offered first
    };

    Answer ask(Kind kind, Buttons buttons, const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override;
    std::optional<QString> chooseFile(FileMode mode, const QString& title, const QString& directory,
                                      const QString& filter) override;
    /** Takes the reply from the text queue, as askText does, and records the items offered. */
    std::optional<QString> chooseText(const QString& title, const QString& label, const QStringList& items,
                                      const QString& initial) override;
    std::optional<Dates> askDates(const QString& title, const QString& label, bool range, const Dates& initial,
                                  bool usFormat) override;
    /** Takes the reply from the queue of picks and records the items offered. */
    std::optional<QStringList> chooseTexts(const QString& title, const QString& label,
                                           const QStringList& items) override;

    /** Fails the test whenever something is shown while a transaction is open on the database (which outlives it). */
    void watch(const Database& db);

    /** Queues the answer to the next question (any buttons but Ok). */
    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    /** Queues the reply to the next text question or file choice; nullopt cancels. */
    void queueText(std::optional<QString> text) { m_texts.push_back(std::move(text)); }
    /** Queues the items picked in the next list of several choices; nullopt cancels. */
    void queuePicks(std::optional<QStringList> picks) { m_picks.push_back(std::move(picks)); }
    /** Queues the reply to the next date question; nullopt cancels. */
    void queueDates(std::optional<Dates> dates) { m_dates.push_back(std::move(dates)); }
    /** Queues OK on the next date question: the dates it offers are taken as they are. */
    void queueOfferedDates() { m_dates.push_back(Dates{}); }

    const QList<Shown>& shown() const { return m_shown; }
    /** The texts of everything shown, in order. */
    QStringList texts() const;
    void clear() { m_shown.clear(); }
    /** Answers not used up by the test. */
    size_t pendingAnswers() const { return m_answers.size() + m_texts.size() + m_dates.size() + m_picks.size(); }

private:
    void checkNoTransaction(const QString& text) const;

    QList<const Database*> m_watched;
    QList<Shown> m_shown;
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_texts;
    std::deque<std::optional<Dates>> m_dates;
    std::deque<std::optional<QStringList>> m_picks;
};
