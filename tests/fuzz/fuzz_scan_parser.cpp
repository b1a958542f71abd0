// Fuzz target of the scan batch parser: whatever the lines and settings, it ends, every row fits the fields of
// `scan`, the rows are numbered from 1 without gaps, and every row belongs to the station.
#include "scan_parser.h"
#include "schema.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the settings, so the other separators, marks and case modes are reached too.
    ScanSettings settings;
    if (size > 0) {
        const uint8_t pick = data[0];
        static const char* const separators[] = {"^", "#", "", "^^"};
        static const char* const marks[] = {"@", "*", "", "^"};
        static const char* const modes[] = {"Y", "N", "X", "?"};
        settings.tokenSeparator = QString::fromLatin1(separators[pick & 3]);
        settings.morphKeyMark = QString::fromLatin1(marks[(pick >> 2) & 3]);
        settings.codeCaseMode = QString::fromLatin1(modes[(pick >> 4) & 3]);
        ++data;
        --size;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    ScanRackSnapshot racks;
    racks.insert(QStringLiteral("00001"),
                 ScanRack{QStringLiteral("R1"),
                          {ScanTub{QStringLiteral("A"), QStringLiteral("000000001")}, ScanTub{QString(), std::nullopt},
                           ScanTub{QStringLiteral("B"), std::nullopt},
                           ScanTub{QStringLiteral("C"), QStringLiteral("0000000000000")}}});

    const QString station = QStringLiteral("Station01");
    const ScanParseResult result =
        ScanParser::parse(ScanParser::splitLines(text), settings, station, QDate(2024, 3, 15), racks);

    const Schema::Table* scan = Schema::table(QStringLiteral("scan"));
    for (qsizetype i = 0; i < result.rows.size(); ++i) {
        const ScanRow& row = result.rows.at(i);
        // Counts start at 1; only a weight may be 0 grams.
        const int least = row.act == QLatin1String("WGHT") ? 0 : 1;
        if (row.num != i + 1 || row.station != station || row.qty < least)
            std::abort();
        const QList<std::pair<QString, QString>> values{
            {QStringLiteral("Codeid"), row.codeid}, {QStringLiteral("Act"), row.act},
            {QStringLiteral("Fstate"), row.fstate}, {QStringLiteral("Refu"), row.refu},
            {QStringLiteral("Male"), row.male},     {QStringLiteral("Mmorph"), row.mmorph},
            {QStringLiteral("Sent"), row.sent},     {QStringLiteral("Forc"), row.forc}};
        if (!scan || !Schema::widthError(QStringLiteral("scan"), values).isEmpty())
            std::abort();
    }
    for (const ScanRackDate& date : result.rackDates) {
        if (date.rackId != QLatin1String("R1") || date.date != QLatin1String("20240315"))
            std::abort();
    }
    return 0;
}
