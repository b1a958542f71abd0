// Fuzz target of the CSV reader: whatever the bytes, decoding and reading end, and every record the writer makes of
// the fields read comes back as the same fields.
#include "csv_reader.h"
#include "csv_writer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const std::optional<QString> text =
        CsvReader::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (!text)
        return 0;
    CsvReader reader(*text);
    QStringList fields;
    while (reader.next(&fields)) {
        if (fields.isEmpty())
            std::abort();
        QByteArray line;
        CsvWriter::appendLine(line, fields, false);
        const QList<QStringList> back = CsvReader::records(QString::fromUtf8(line));
        if (!reader.blank() && (back.size() != 1 || back.at(0) != fields))
            std::abort();
    }
    return 0;
}
