/*
 * Holds a template page as byte lines without their endings, tracks the first marker line's index
 * as lines are inserted, and writes every line back followed by one ending. Only fromTemplate
 * builds a page, and only insert changes its lines.
 */
#include "web_inventory_page.h"

std::optional<WebInventoryPage> WebInventoryPage::fromTemplate(const QByteArray& content)
{
    WebInventoryPage page;
    page.m_lines = content.split('\n');
    // Drops the empty piece that split leaves after a final newline, so content() does not add a
    // blank line.
    if (!content.isEmpty() && content.endsWith('\n'))
        page.m_lines.removeLast();
    // The first line decides the ending: without '\r' it is "\n", otherwise the "\r\n" default
    // stays.
    if (!page.m_lines.isEmpty() && !page.m_lines.first().endsWith('\r'))
        page.m_ending = "\n";
    page.m_marker = -1;
    for (int i = 0; i < page.m_lines.size(); ++i) {
        QByteArray& line = page.m_lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (page.m_marker < 0 && line.contains(marker))
            page.m_marker = i;
    }
    if (page.m_marker < 0)
        return std::nullopt;
    return page;
}

void WebInventoryPage::insert(int position, const QString& line)
{
    position = qBound(0, position, lineCount());
    m_lines.insert(position, line.toUtf8());
    // A line inserted at or above the marker pushes it down: with the marker at 5, inserting at 5
    // moves it to 6.
    if (position <= m_marker)
        ++m_marker;
}

bool WebInventoryPage::contains(const QString& text) const
{
    const QByteArray bytes = text.toUtf8();
    for (const QByteArray& line : m_lines) {
        if (line.contains(bytes))
            return true;
    }
    return false;
}

bool WebInventoryPage::aboveMarkerContains(int count, const QString& text) const
{
    const QByteArray bytes = text.toUtf8();
    for (int i = qMax(0, m_marker - count); i < m_marker; ++i) {
        if (m_lines.at(i).contains(bytes))
            return true;
    }
    return false;
}

QByteArray WebInventoryPage::content() const
{
    QByteArray out;
    qsizetype size = 0;
    for (const QByteArray& line : m_lines)
        size += line.size() + m_ending.size();
    out.reserve(size);
    for (const QByteArray& line : m_lines) {
        out += line;
        out += m_ending;
    }
    return out;
}
