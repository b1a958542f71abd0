/*
 * Splits name-value text into lines and keeps only the lines that hold a colon. It groups those
 * lines into records: a new record starts each time the first line's name comes again. The names
 * of the first record are collected as the file's column names.
 */
#include "csv_name_value.h"

CsvNameValue CsvNameValue::parse(QStringView text)
{
    CsvNameValue file;
    QString first;
    bool namesDone = false;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        const QStringView line = text.mid(pos, end - pos);
        pos = end;
        if (pos < size && text.at(pos) == QLatin1Char('\r'))
            ++pos;
        if (pos < size && text.at(pos) == QLatin1Char('\n'))
            ++pos;
        // Every line is counted, including blank lines and lines without a colon, so lineCount()
        // gives the whole file's line count.
        ++file.m_lineCount;

        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = line.left(colon).trimmed().toString();
        QStringView value = line.mid(colon + 1);
        while (!value.isEmpty() && (value.front() == QLatin1Char(' ') || value.front() == QLatin1Char('\t')))
            value = value.mid(1);

        if (file.m_records.isEmpty())
            first = name;
        // For example, names A, B, A, C give the records [A, B] and [A, C], and names() stays A,
        // B. This is because namesDone is set when the second A starts a record, which stops any
        // more names being collected.
        if (name == first) {
            file.m_records.append(QList<Line>());
            if (!file.m_names.isEmpty())
                namesDone = true;
        }
        if (!namesDone)
            file.m_names << name;
        file.m_records.last().append({name, value.toString()});
    }
    return file;
}
