// Fuzz target of the name-value reader: whatever the text, it ends, every record begins with the file's first name,
// and the names are those of the first record.
#include "csv_name_value.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const CsvNameValue file = CsvNameValue::parse(text);
    if (file.records().isEmpty() != file.names().isEmpty())
        std::abort();
    for (const QList<CsvNameValue::Line>& record : file.records()) {
        if (record.isEmpty() || record.first().first != file.names().first())
            std::abort();
    }
    if (!file.records().isEmpty() && file.records().first().size() != file.names().size())
        std::abort();
    return 0;
}
