#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

/** Runs a program to its end and gives its standard output, trimmed (a marker when it did not finish). */
inline QString runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

/** What a barcode reader (zbarimg) reads from the picture file: the text of each symbol found, one a line. */
inline QString scanBarcodes(const QString& png)
{
    return runProgram(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
}
