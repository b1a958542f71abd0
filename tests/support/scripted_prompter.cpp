/*
 * Every prompt first checks the watched databases for an open transaction, then appends a Shown
 * record, then takes its reply from one queue. ask uses the answers, askText, chooseText and
 * chooseFile use the texts, chooseTexts the picks and askDates the dates. An empty queue fails the
 * test and gives a cancel, so a test that queues too little fails instead of hanging.
 */
#include "scripted_prompter.h"

#include "database.h"

#include <gtest/gtest.h>

void ScriptedPrompter::watch(const Database& db)
{
    // A database watched twice is kept once, so a transaction is reported only once.
    if (!m_watched.contains(&db))
        m_watched.append(&db);
}

void ScriptedPrompter::checkNoTransaction(const QString& text) const
{
    for (const Database* db : m_watched) {
        // Each watched database with a transaction still open adds its own failure, naming its
        // file.
        if (db->inTransaction())
            ADD_FAILURE() << "Shown while a transaction is open on " << db->fileName().toStdString() << ": "
                          << text.toStdString();
    }
}

Prompter::Answer ScriptedPrompter::ask(Kind kind, Buttons buttons, const QString& text)
{
    checkNoTransaction(text);
    m_shown.append({kind, buttons, text, {}, {}, {}});
    // An Ok-only box is a message, not a question: it is answered without touching the queue.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (m_answers.empty()) {
        ADD_FAILURE() << "Unexpected question: " << text.toStdString();
        // The fallback is No for a yes/no question and Cancel otherwise.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompter::askText(const QString& title, const QString& label, const QString&)
{
    // The recorded text is the label, or the title when there is no label.
    checkNoTransaction(label.isEmpty() ? title : label);
    m_shown.append({Kind::Plain, Buttons::OkCancel, label.isEmpty() ? title : label, {}, {}, {}});
    if (m_texts.empty()) {
        ADD_FAILURE() << "Unexpected text question: " << label.toStdString();
        return std::nullopt;
    }
    std::optional<QString> reply = m_texts.front();
    m_texts.pop_front();
    return reply;
}

std::optional<QString> ScriptedPrompter::chooseFile(FileMode, const QString& title, const QString& directory,
                                                    const QString&)
{
    // Going through askText takes the reply from the text queue and records the title. askText
    // appends even when its queue is empty, so last() is always this choice's record.
    std::optional<QString> reply = askText(title, title, QString());
    m_shown.last().proposed = directory;
    return reply;
}

std::optional<QString> ScriptedPrompter::chooseText(const QString& title, const QString& label,
                                                    const QStringList& items, const QString&)
{
    checkNoTransaction(label.isEmpty() ? title : label);
    m_shown.append({Kind::Plain, Buttons::OkCancel, label.isEmpty() ? title : label, items, {}, {}});
    if (m_texts.empty()) {
        ADD_FAILURE() << "Unexpected choice: " << label.toStdString();
        return std::nullopt;
    }
    std::optional<QString> reply = m_texts.front();
    m_texts.pop_front();
    return reply;
}

std::optional<QStringList> ScriptedPrompter::chooseTexts(const QString& title, const QString& label,
                                                         const QStringList& items)
{
    checkNoTransaction(label.isEmpty() ? title : label);
    m_shown.append({Kind::Plain, Buttons::OkCancel, label.isEmpty() ? title : label, items, {}, {}});
    if (m_picks.empty()) {
        ADD_FAILURE() << "Unexpected list of choices: " << label.toStdString();
        return std::nullopt;
    }
    std::optional<QStringList> reply = m_picks.front();
    m_picks.pop_front();
    return reply;
}

std::optional<Prompter::Dates> ScriptedPrompter::askDates(const QString& title, const QString& label, bool,
                                                          const Dates& initial, bool)
{
    checkNoTransaction(label.isEmpty() ? title : label);
    m_shown.append({Kind::Plain, Buttons::OkCancel, label.isEmpty() ? title : label, {}, {}, initial});
    if (m_dates.empty()) {
        ADD_FAILURE() << "Unexpected date question: " << label.toStdString();
        return std::nullopt;
    }
    std::optional<Dates> reply = m_dates.front();
    m_dates.pop_front();
    // queueOfferedDates queues a Dates whose from is invalid, which means OK on the initial dates.
    // A queued nullopt still cancels.
    if (reply && !reply->from.isValid())
        return initial; // queued as OK on the dates offered
    return reply;
}

// The texts are collected in the order they were shown, including Ok-only messages.
QStringList ScriptedPrompter::texts() const
{
    QStringList list;
    for (const Shown& s : m_shown)
        list << s.text;
    return list;
}
