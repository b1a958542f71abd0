/*
 * Backs the Activity Items editor. load and ensureExists work on the activity items file without
 * an instance. An instance holds a ListEditor, opened from the file or from the current box list,
 * and rewrites the whole file after each add or remove. When that write fails, the editor is put
 * back as it was, so the list on screen keeps matching the file.
 */
#include "activity_list.h"

#include "activity_vocabulary.h"
#include "builtin_lists.h"
#include "prompter.h"

ActivityList::ActivityList(SettingsFiles files, Prompter& prompter) : m_files(std::move(files)), m_prompter(prompter) {}

QString ActivityList::alreadyExistsMessage()
{
    return QStringLiteral("This activity already exists in the list");
}

QString ActivityList::mayNotDeleteMessage()
{
    return QStringLiteral("You may not delete this activity from the list");
}

QStringList ActivityList::load(const SettingsFiles& files)
{
    // A missing file stands for the built-in list (the defaults of its settings-table entry).
    return files.lines(SettingFile::ActivityItemsIni);
}

bool ActivityList::ensureExists(const SettingsFiles& files, QString* error)
{
    if (files.exists(SettingFile::ActivityItemsIni))
        return true;
    return files.writeLines(SettingFile::ActivityItemsIni, BuiltinLists::activityNames(), error);
}

void ActivityList::open(const QStringList& currentList)
{
    m_list = ListEditor(m_files.exists(SettingFile::ActivityItemsIni) ? m_files.lines(SettingFile::ActivityItemsIni)
                                                                      : currentList);
}

bool ActivityList::add(const QString& text)
{
    // Only built-in names are refused as duplicates; a custom name already in the list is appended
    // again.
    if (BuiltinLists::activityNames().contains(text)) {
        m_prompter.message(alreadyExistsMessage());
        return false;
    }
    if (text.size() > ActivityVocabulary::MaxNameLength) {
        m_prompter.message(
            QStringLiteral("An activity name may have at most %1 characters.").arg(ActivityVocabulary::MaxNameLength));
        return false;
    }
    // Empty text adds nothing, but the file is still rewritten and the result is false.
    const bool added = !text.isEmpty();
    if (added)
        m_list.append(text);
    if (!save()) {
        if (added)
            m_list.removeAt(int(m_list.items().size()) - 1);
        return false;
    }
    return added;
}

bool ActivityList::removeAt(int row)
{
    if (row < 0 || row >= m_list.items().size())
        return false;
    if (ActivityVocabulary::protectedNames().contains(m_list.items().at(row))) {
        m_prompter.message(mayNotDeleteMessage());
        return false;
    }
    if (!m_prompter.confirm(QStringLiteral("Are you sure?")))
        return false;
    // A copy of the whole editor is kept so that a failed write restores the list exactly.
    const ListEditor before = m_list;
    m_list.removeAt(row);
    if (!save()) {
        m_list = before;
        return false;
    }
    return true;
}

int ActivityList::moveUp(int row)
{
    // Moves change only the editor; the file is written on the next add, remove or save.
    return m_list.moveUp(row);
}

int ActivityList::moveDown(int row)
{
    return m_list.moveDown(row);
}

bool ActivityList::save()
{
    QString error;
    if (m_files.writeLines(SettingFile::ActivityItemsIni, m_list.items(), &error))
        return true;
    m_prompter.error(error);
    return false;
}
