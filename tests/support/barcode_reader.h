#pragma once

#include <QString>
#include <QStringList>

/** Reads barcodes back from pictures with zbarimg, as a scanner would read the printed labels. */
namespace BarcodeReader {

/** Runs a program and returns what it wrote, without the final line end; a note when it did not finish. */
QString run(const QString& program, const QStringList& arguments);
/** The data of the barcodes in the pictures, one per line, in the order zbarimg finds them. */
QString scan(const QStringList& pngs);
inline QString scan(const QString& png)
{
    return scan(QStringList{png});
}

} // namespace BarcodeReader
