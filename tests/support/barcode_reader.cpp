#include "barcode_reader.h"

#include <QProcess>

namespace BarcodeReader {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    // Only the line end zbarimg adds goes: a barcode may carry a tab or a carriage return of its own.
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

QString scan(const QStringList& pngs)
{
    return run(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + pngs);
}

} // namespace BarcodeReader
