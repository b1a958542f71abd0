#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

/**
 * One page of the web inventory while it is built: the keeper's template as lines, with the position of its marker
 * line (the first line holding `QVXINV`) kept as lines are inserted. The template's own bytes and line ending are
 * kept as they are; generated lines are plain ASCII.
 */
class WebInventoryPage
{
public:
    /** The text that marks the line generated lines are placed around. */
    static constexpr const char* marker = "QVXINV";

    /** The page of a template's content; nullopt when no line holds the marker. */
    static std::optional<WebInventoryPage> fromTemplate(const QByteArray& content);

    /** The marker line's position, counting from 0. */
    int markerPosition() const { return m_marker; }
    /** The position of the line before the marker ("above the line before the marker"); 0 when the marker is first. */
    int beforeMarker() const { return m_marker > 0 ? m_marker - 1 : 0; }

    /** Inserts a line before the line at the position (at the end when beyond it). */
    void insert(int position, const QString& line);
    /** Whether any line holds the text. */
    bool contains(const QString& text) const;
    /** Whether one of the count lines right above the marker holds the text. */
    bool aboveMarkerContains(int count, const QString& text) const;

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    QByteArray line(int index) const { return m_lines.value(index); }
    /** The page as it is saved: every line followed by the template's line ending. */
    QByteArray content() const;

private:
    QList<QByteArray> m_lines;
    QByteArray m_ending = "\r\n";
    int m_marker = 0;
};
