/*
 * Reads and writes small text files whole as lists of lines. read turns CR LF and lone CR into LF
 * before splitting. write joins the lines with CR LF through QSaveFile, so the old file stays in
 * place unless commit succeeds.
 */
#include "line_file.h"

#include <QFile>
#include <QSaveFile>

namespace LineFile {

QStringList read(const QString& path, bool* exists, QString* error)
{
    QFile file(path);
    const bool present = file.exists();
    if (exists)
        *exists = present;
    if (!present)
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    // CR LF must go first: "a\r\nb" becomes "a\nb", whereas replacing lone CR first would give
    // "a\n\nb" and an extra empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    // Only one final line break is dropped, so "a\nb\n" gives two lines, and "a\n\n" gives "a" and
    // an empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool write(const QString& path, const QStringList& lines, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray data;
    for (const QString& line : lines) {
        data += line.toUtf8();
        data += "\r\n";
    }
    file.write(data);
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace LineFile
