// The scan batch parser, line by line: the documented examples with their rows and log lines written out, the
// index arithmetic of codes and morph keys, rack lines, and values too wide for their fields.
#include "scan_parser.h"

#include <gtest/gtest.h>

namespace {

const QDate Today(2024, 3, 15);
const QString Station = QStringLiteral("Station04");

// Rack 00003 ("Rack A"): two coded animals around an empty tub. Rack 00004 ("Rack B"): an animal without a code
// and a coded one.
ScanRackSnapshot racks()
{
    ScanRackSnapshot snapshot;
    snapshot.insert(QStringLiteral("00003"), ScanRack{QStringLiteral("Rack A"),
                                                      {ScanTub{QStringLiteral("Adam"), QStringLiteral("000000011")},
                                                       ScanTub{QString(), std::nullopt},
                                                       ScanTub{QStringLiteral("Bea"), QStringLiteral("000000012")}}});
    snapshot.insert(QStringLiteral("00004"), ScanRack{QStringLiteral("Rack B"),
                                                      {ScanTub{QStringLiteral("Cleo"), std::nullopt},
                                                       ScanTub{QStringLiteral("Dot"), QStringLiteral("000000014")}}});
    return snapshot;
}

/** A row as Num|Codeid|Act|Fstate|Refu|Qty|Male|Mmorph|Sent|Forc. */
QString rowText(const ScanRow& row)
{
    return QStringList{QString::number(row.num), row.codeid, row.act,    row.fstate, row.refu,
                       QString::number(row.qty), row.male,   row.mmorph, row.sent,   row.forc}
        .join(QLatin1Char('|'));
}

struct Case
{
    const char* name;
    QStringList lines;
    QStringList rows;
    QStringList log;
    QString caseMode = QStringLiteral("Y");
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

class ScanParserCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(ScanParserCases, GivesTheRowsAndLog)
{
    const Case& c = GetParam();
    ScanSettings settings;
    settings.codeCaseMode = c.caseMode;
    const ScanParseResult result = ScanParser::parse(c.lines, settings, Station, Today, racks());
    QStringList rows;
    for (const ScanRow& row : result.rows) {
        rows << rowText(row);
        EXPECT_EQ(row.station, Station);
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(result.log, c.log);
    // Lines in the documented form are left as they are by the joining of a scanner's Enter-ended codes.
    EXPECT_EQ(ScanParser::joinScannedCodes(c.lines, settings), c.lines);
}

QStringList L(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

const Case Examples[] = {
    {"RefusalRunEndsAtALineOfAnotherLength",
     L({"REFU", "000000001", "000000002", "000000003SHED^"}),
     L({"1|000000001|REFU||Y|1||||", "2|000000002|REFU||Y|1||||", "3|000000003|SHED|||1||||"}),
     {}},
    {"SecondRefusalLineStartsAnotherRun",
     L({"REFU", "000000001", "REFU", "000000002"}),
     L({"1|000000001|REFU||Y|1||||", "2|000000002|REFU||Y|1||||"}),
     {}},
    {"RepeatedFeedingCountsOnTheFirstRow",
     L({"000000001FEED00012^FEED00012^"}),
     L({"1|000000001|FEED00012|||2||||"}),
     {}},
    {"FeedingAfterAnotherActIsDropped", L({"000000001SHED^FEED00012^"}), L({"1|000000001|SHED|||1||||"}), {}},
    {"RefusalAfterFeedingMarksTheFeeding", L({"000000001FEED00012^REFU^"}), L({"1|000000001|FEED00012||Y|1||||"}), {}},
    {"RefusalBeforeFeedingDropsTheFeeding", L({"000000001REFU^FEED00012^"}), L({"1|000000001|REFU||Y|1||||"}), {}},
    {"PairingTakesTheMaleLineAndTheMorphKey",
     L({"000000005PAIR^@00012^", "000000009"}),
     L({"1|000000005|PAIR|||1|000000009|00012||"}),
     {}},
    {"ClutchCountFollowsTheWord", L({"000000005KLCH^12"}), L({"1|000000005|KLCH|||12||||"}), {}},
    {"ClutchWithoutCountIsOne", L({"000000005KLCH^"}), L({"1|000000005|KLCH|||1||||"}), {}},
    {"WeightInGrams", L({"000000001WGHT^350"}), L({"1|000000001|WGHT|||350||||"}), {}},
    {"WeightNotANumber", L({"000000001WGHT^3^5^0^"}), {}, L({"Weight Error.  No Gram Value for 000000001"})},
    {"FoodStateBeforeFeeding", L({"000000001STATEFT^FEED00012^"}), L({"1|000000001|FEED00012|FT||1||||"}), {}},
    {"FoodStateAfterFeeding", L({"000000001FEED00012^STATEFT^"}), L({"1|000000001|FEED00012|FT||1||||"}), {}},
    {"CodeAlone", L({"000000001"}), {}, L({"Scan error.  No Activity for 000000001"})},
    {"RackLineGivesARowPerCodedAnimal",
     L({"RACK00003SPOT^"}),
     L({"1|000000011|SPOT|||1||||", "2|000000012|SPOT|||1||||"}),
     {}},
    // Lower-cased first, nothing is a command word any more: no refusal run, no weight; tokens go in as scanned.
    {"LowerCaseModeRecognisesNoWords", L({"REFU", "000000001", "000000002WGHT^350"}), L({"1|000000002|wght|||1||||"}),
     L({"Scan error.  No Activity for refu", "Scan error.  No Activity for 000000001"}), QStringLiteral("N")},
};
INSTANTIATE_TEST_SUITE_P(Examples, ScanParserCases, ::testing::ValuesIn(Examples));

const Case Rules[] = {
    // Existing rows are the run's rows of the animal, from any earlier line.
    {"LaterLineMarksTheEarliestUnrefusedFeeding",
     L({"000000001FEED00012^", "000000001SENT^", "000000001FORC^", "000000001REFU^", "000000001SENT^"}),
     L({"1|000000001|FEED00012||Y|1|||Y|Y"}),
     {}},
    {"ObservationAndBreedingWordsAddRowsAfterOthers",
     L({"000000001SHED^", "000000001DEFE^OVUL^FEED00012^"}),
     L({"1|000000001|SHED|||1||||", "2|000000001|DEFE|||1||||", "3|000000001|OVUL|||1||||"}),
     {}},
    {"SameWordAgainEndsTheLine", L({"000000001SHED^SHED^DEFE^"}), L({"1|000000001|SHED|||2||||"}), {}},
    {"ScentedAndForcedOnTheFirstRow",
     L({"000000001SENT^", "000000002FORC^STATEPK^"}),
     L({"1|000000001|SENT|||1|||Y|", "2|000000002|FORC|PK||1||||Y"}),
     {}},
    {"FoodStateWordsAreTakenLvPkFt",
     L({"000000001STATEFT^STATELV^FEED00001^"}),
     L({"1|000000001|FEED00001|FT||1||||"}),
     {}},
    {"WeightWithoutSeparator", L({"000000001WGHT350"}), L({"1|000000001|WGHT|||350||||"}), {}},
    {"WeightMustBeAllThatRemains",
     L({"000000001SHED^WGHT^350", "000000002WGHT^", "000000003WGHT^-5"}),
     {},
     L({"Weight Error.  No Gram Value for 000000001", "Weight Error.  No Gram Value for 000000002",
        "Weight Error.  No Gram Value for 000000003"})},
    {"ClutchCountNotANumberIsOne", L({"000000005LTTR^x7"}), L({"1|000000005|LTTR|||1||||"}), {}},
    {"FollicleCountUsesTheRestOfTheLine", L({"000000005FOLL^35^SHED^"}), L({"1|000000005|FOLL|||1||||"}), {}},
    {"FollicleCountAlone", L({"000000005FOLL^35"}), L({"1|000000005|FOLL|||35||||"}), {}},
    // The male line must be nine characters that are all digits; otherwise it is a line of its own.
    {"MaleLineMustBeANineDigitNumber",
     L({"000000005PAIR^", "00000000A", "000000006COPU^", "0000000099", "000000007SEPA^"}),
     L({"1|000000005|PAIR|||1||||", "2|000000006|COPU|||1||||", "3|000000007|SEPA|||1||||"}),
     L({"Scan error.  No Activity for 00000000A"})},
    {"MaleCarriesToLaterBreedingRowsOfTheLine",
     L({"000000005SHED^", "000000005PAIR^COPU^", "000000009"}),
     L({"1|000000005|SHED|||1||||", "2|000000005|PAIR|||1|000000009|||", "3|000000005|COPU|||1|000000009|||"}),
     {}},
    {"ShortLineIsItsOwnCode", L({"SHED^"}), {}, L({"Scan error.  No Activity for SHED^"})},
    {"TextAfterTheLastSeparatorIsIgnored", L({"000000001SHED^DEFE"}), L({"1|000000001|SHED|||1||||"}), {}},
    {"EmptyLinesAreSkipped", L({"", "000000001SHED^", ""}), L({"1|000000001|SHED|||1||||"}), {}},
    // The morph code runs to the last character of the line rest, which is cut with it.
    {"MorphKeyEndsAtTheLastCharacter",
     L({"000000001PAIR^@00012X", "000000002PAIR^@", "000000003PAIR^@0^"}),
     L({"1|000000001|PAIR|||1||00012||", "2|000000002|PAIR|||1||||", "3|000000003|PAIR|||1||0||"}),
     {}},
    {"MorphKeyCutsTokensAfterIt", L({"000000001@00012^SHED^"}), {}, {}},
    {"RackCodeIsCharactersFiveToNine",
     L({"RACK0003SPOT^", "RACK00099SPOT^", "RACK00003"}),
     {},
     L({"Scan error.  Rack Code Not Found 0003S", "Scan error.  Rack Code Not Found 00099",
        "Scan error.  No Activity for 00003"})},
    {"RackAnimalWithoutCodeIsLogged", L({"RACK00004SHED^"}), L({"1|000000014|SHED|||1||||"}),
     L({"Scan error.  Animal Not Found Cleo in Rack Rack B"})},
    // Rack lines go on after a repeated word, mark only the earliest row when it is a feeding, and carry no count.
    {"RackLineRules",
     L({"000000011FEED00001^", "000000012SHED^", "RACK00003SHED^SHED^REFU^SENT^DEFE^STATEFT^", "RACK00004KLCH^5"}),
     L({"1|000000011|FEED00001||Y|1|||Y|", "2|000000012|SHED|||3||||", "3|000000011|SHED|FT||1||||",
        "4|000000011|SHED|FT||1||||", "5|000000011|DEFE|FT||1||||", "6|000000012|DEFE|FT||1||||",
        "7|000000014|KLCH|||1||||"}),
     L({"Scan error.  Animal Not Found Cleo in Rack Rack B"})},
    {"RackRefusalOnANewAnimal",
     L({"RACK00003REFU^"}),
     L({"1|000000011|REFU||Y|1||||", "2|000000012|REFU||Y|1||||"}),
     {}},
    {"RackBreedingTakesTheMale",
     L({"RACK00003PAIR^", "000000009"}),
     L({"1|000000011|PAIR|||1|000000009|||", "2|000000012|PAIR|||1|000000009|||"}),
     {}},
    // A value wider than its field is left out with a log line naming the field; the line goes on.
    {"TokenWiderThanAct",
     {QStringLiteral("000000001") + QString(51, QLatin1Char('X')) + QStringLiteral("^SHED^")},
     L({"1|000000001|SHED|||1||||"}),
     L({"Scan error.  Act can hold at most 50 characters.  Left out for 000000001"})},
    {"TokenFillingAct",
     {QStringLiteral("000000001") + QString(50, QLatin1Char('X')) + QStringLiteral("^")},
     {QStringLiteral("1|000000001|") + QString(50, QLatin1Char('X')) + QStringLiteral("|||1||||")},
     {}},
    {"MorphWiderThanMmorph",
     {QStringLiteral("000000001PAIR^@") + QString(51, QLatin1Char('7')) + QStringLiteral("^")},
     L({"1|000000001|PAIR|||1||||"}),
     L({"Scan error.  Mmorph can hold at most 50 characters.  Left out for 000000001"})},
    {"CaseModeXKeepsTheLines",
     L({"000000001shed^SHED^"}),
     L({"1|000000001|shed|||1||||", "2|000000001|SHED|||1||||"}),
     {},
     QStringLiteral("X")},
    {"CaseModeYUpperCases", L({"000000001shed^shed^"}), L({"1|000000001|SHED|||2||||"}), {}},
};
INSTANTIATE_TEST_SUITE_P(Rules, ScanParserCases, ::testing::ValuesIn(Rules));

TEST(ScanParser, RackLinesSetTheMaintenanceDatesOnce)
{
    const ScanParseResult result = ScanParser::parse(L({"RACK00003SPOT^WATR^", "RACK00003SPOT^", "RACK00004SUBC^"}),
                                                     ScanSettings{}, Station, Today, racks());
    const QList<ScanRackDate> expected{
        {QStringLiteral("Rack A"), QStringLiteral("lastwater"), QStringLiteral("20240315")},
        {QStringLiteral("Rack A"), QStringLiteral("lastspot"), QStringLiteral("20240315")},
        {QStringLiteral("Rack B"), QStringLiteral("lastsub"), QStringLiteral("20240315")}};
    EXPECT_EQ(result.rackDates, expected);
}

TEST(ScanParser, OtherSeparatorAndMorphMark)
{
    ScanSettings settings;
    settings.tokenSeparator = QStringLiteral("#");
    settings.morphKeyMark = QStringLiteral("*");
    const ScanParseResult result =
        ScanParser::parse(L({"REFU", "000000001", "000000002PAIR#*00012#"}), settings, Station, Today, racks());
    QStringList rows;
    for (const ScanRow& row : result.rows)
        rows << rowText(row);
    EXPECT_EQ(rows, L({"1|000000001|REFU||Y|1||||", "2|000000002|PAIR|||1||00012||"}));
}

TEST(ScanParser, TheWatcherIsToldEachLineTakenUp)
{
    // The REFU line goes before the parse; a male's code is read with its breeding line; an empty line is skipped.
    QStringList told;
    ScanParser::parse(L({"REFU^", "000000001", "000000005PAIR^", "000000009", "", "RACK00003SPOT^"}), ScanSettings{},
                      Station, Today, racks(),
                      [&](qsizetype index, const QString& line) { told << QString::number(index) + '|' + line; });
    EXPECT_EQ(told, L({"0|000000001REFU^", "1|000000005PAIR^", "4|RACK00003SPOT^"}));
}

TEST(ScanParser, EmptySeparatorOrMarkNeverLoops)
{
    ScanSettings settings;
    settings.tokenSeparator.clear();
    settings.morphKeyMark.clear();
    const ScanParseResult result =
        ScanParser::parse(L({"000000001SHED^@00012^", "REFU", "000000002"}), settings, Station, Today, racks());
    EXPECT_TRUE(result.rows.isEmpty());
    EXPECT_TRUE(result.log.isEmpty());
}

TEST(ScanParser, SplitLinesTakesEitherEnding)
{
    EXPECT_EQ(ScanParser::splitLines(QStringLiteral("000000001SHED^\r\n000000002\n\nRACK00003SPOT^\r\n")),
              L({"000000001SHED^", "000000002", "", "RACK00003SPOT^"}));
    EXPECT_TRUE(ScanParser::splitLines(QString()).isEmpty());
}

TEST(ScanParser, RackCodesAreThoseTheCasedLinesName)
{
    ScanSettings settings;
    EXPECT_EQ(ScanParser::rackCodes(L({"rack00007SPOT^", "RACK00003", "000000001SHED^", "RACK00003WATR^"}), settings),
              L({"00007", "00003"}));
    settings.codeCaseMode = QStringLiteral("N");
    EXPECT_TRUE(ScanParser::rackCodes(L({"RACK00003SPOT^"}), settings).isEmpty());
}

// A scanner that ends every code with Enter: a bare code takes up the command words scanned after it, and the
// joined batch gives the rows the one-line form gives.
TEST(ScanParser, CodesEndedByEnterAreJoinedWithTheWordsScannedAfterThem)
{
    const struct
    {
        const char* name;
        QStringList scanned;
        QStringList joined;
    } cases[] = {
        {"a feeding refused", L({"000000008", "FEED00004^", "REFU^"}), L({"000000008FEED00004^REFU^"})},
        {"words of two animals", L({"000000008", "SHED^", "000000009", "STATEFT^", "FEED00004^"}),
         L({"000000008SHED^", "000000009STATEFT^FEED00004^"})},
        {"the grams after WGHT^", L({"000000001", "WGHT^", "350", "000000002", "KLCH^", "12"}),
         L({"000000001WGHT^350", "000000002KLCH^12"})},
        {"the male after a breeding word", L({"000000005", "PAIR^", "@00012^", "000000009", "000000001", "SHED^"}),
         L({"000000005PAIR^@00012^", "000000009", "000000001SHED^"})},
        {"a rack code", L({"RACK00003", "SPOT^"}), L({"RACK00003SPOT^"})},
        {"lower case, cased for the words only", L({"000000008", "feed00004^"}), L({"000000008feed00004^"})},
        // A bare code before a batch refusal stays as it is: the refusal line starts the run.
        {"a refusal run", L({"000000001", "REFU", "000000002", "000000003"}),
         L({"000000001", "REFU", "000000002", "000000003"})},
        {"REFU^ after a bare code starts a run", L({"000000001", "REFU^", "000000002"}),
         L({"000000001", "REFU^", "000000002"})},
        {"digits with no counted word", L({"000000001", "SHED^", "350"}), L({"000000001SHED^", "350"})},
        {"a line of words with no code", L({"SHED^", "000000001"}), L({"SHED^", "000000001"})},
    };
    ScanSettings settings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanParser::joinScannedCodes(c.scanned, settings), c.joined);
    }

    // Joined, the feeding night's scans give exactly the rows of the one-line form.
    const QStringList scanned = L({"000000008", "FEED00004^", "REFU^", "000000009", "WGHT^", "350"});
    const ScanParseResult joined =
        ScanParser::parse(ScanParser::joinScannedCodes(scanned, settings), settings, Station, Today, racks());
    const ScanParseResult oneLine =
        ScanParser::parse(L({"000000008FEED00004^REFU^", "000000009WGHT^350"}), settings, Station, Today, racks());
    EXPECT_EQ(joined.rows, oneLine.rows);
    ASSERT_EQ(joined.rows.size(), 2);
    EXPECT_EQ(rowText(joined.rows.at(0)), QStringLiteral("1|000000008|FEED00004||Y|1||||"));
    EXPECT_EQ(rowText(joined.rows.at(1)), QStringLiteral("2|000000009|WGHT|||350||||"));
    EXPECT_TRUE(joined.log.isEmpty());
}

// Which lines stay in the scan text: those that logged, gave no row, or gave a row that was not posted; a male's
// line goes and stays with its breeding row, a line that added to an earlier row with that row; a refused code
// stays with its refusal written in.
TEST(ScanParser, LinesNotPostedAreThoseOfUnpostedRowsAndLoggedLines)
{
    const ScanParseResult result =
        ScanParser::parse(L({"000000001FEED00004^", "000000001FEED00004^", "000000002", "000000005PAIR^", "000000009",
                             "REFU", "000000006", "000000007SHED", "", "000000003SHED^"}),
                          ScanSettings{}, Station, Today, racks());
    ASSERT_EQ(result.rows.size(), 4) << result.log.join('\n').toStdString();
    // Rows: 1 the feeding (twice), 2 the pairing with its male, 3 the refusal of 000000006, 4 the shed of 000000003.
    EXPECT_EQ(result.unposted({1, 2, 3, 4}), L({"000000002", "000000007SHED"}));
    EXPECT_EQ(result.unposted({2, 4}),
              L({"000000001FEED00004^", "000000001FEED00004^", "000000002", "000000006REFU^", "000000007SHED"}));
    EXPECT_EQ(result.unposted({1, 3, 4}), L({"000000002", "000000005PAIR^", "000000009", "000000007SHED"}));
}

} // namespace
