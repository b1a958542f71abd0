#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>

/**
 * A name-value file (an Internet import): lines of a name, a colon and a value. The name is the text before the first
 * ":", the value the text after it without leading blanks; lines without ":" are left out. A record is the block of
 * lines that begins with a line of the file's first name and runs until that name comes again.
 */
class CsvNameValue
{
public:
    using Line = std::pair<QString, QString>; // name, value

    static CsvNameValue parse(QStringView text);

    /** The names of the lines from the top, in order, until a name repeats the first one. */
    const QStringList& names() const { return m_names; }
    /** The records, each its lines in order. */
    const QList<QList<Line>>& records() const { return m_records; }
    /** How many lines the file has. */
    qint64 lineCount() const { return m_lineCount; }

private:
    QStringList m_names;
    QList<QList<Line>> m_records;
    qint64 m_lineCount = 0;
};
