/*
 * Keeps an editable copy of the saved cage type lines. load copies the file into the copy, add and
 * removeAt change only the copy, and save writes the whole copy back.
 */
#include "cage_types.h"

CageTypes::CageTypes(SettingsFiles files) : m_files(std::move(files)) {}

QStringList CageTypes::saved() const
{
    // The existence check makes a missing file give an empty menu.
    return m_files.exists(SettingFile::CagesIni) ? m_files.lines(SettingFile::CagesIni) : QStringList();
}

void CageTypes::load()
{
    m_items = saved();
}

bool CageTypes::add(const QString& text)
{
    if (text.isEmpty() || text == promptText())
        return false;
    m_items << text;
    return true;
}

bool CageTypes::removeAt(int row)
{
    if (row < 0 || row >= m_items.size())
        return false;
    m_items.removeAt(row);
    return true;
}

bool CageTypes::save(QString* error) const
{
    return m_files.writeLines(SettingFile::CagesIni, m_items, error);
}
