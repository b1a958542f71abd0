// Fuzz target of the report definition reader: whatever the text, it is read or refused with a reason, never
// crashes, and what it reads keeps every item inside its band.
#include "report_definition.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto def = ReportDefinition::read(text, &error);
    if (!def) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (!error.isEmpty() || def->title.trimmed().isEmpty() || !def->detail.present)
        std::abort();
    for (const ReportItem& item : def->detail.items) {
        if (item.rect.x() < 0 || item.rect.y() < 0 || item.rect.bottom() > def->detail.height + 1e-3)
            std::abort();
    }
    return 0;
}
