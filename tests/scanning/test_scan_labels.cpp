// The labels printed for the scan text: which report, how many runs, and the selection of each.
#include "scan_labels.h"
#include "selection_formula.h"
#include "settings_files.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

// The report and the selection of one request, kept apart from the settings title so that whole
// expected lists can be compared at once.
struct LabelRun
{
    QString report;
    QString selection;
};

// Reduces each request to its report and selection, and checks on the way that every request uses
// the barcode label settings title; a request with no selection gets an empty text.
QList<LabelRun> runsOf(const QList<ReportRequest>& requests)
{
    QList<LabelRun> runs;
    for (const ReportRequest& r : requests) {
        EXPECT_EQ(r.settingsTitle, QStringLiteral("Main Screen Barcode Label"));
        runs << LabelRun{r.report, r.selection.value_or(QString())};
    }
    return runs;
}

// Lets EXPECT_EQ compare lists of runs; because it sits in the same namespace as LabelRun,
// argument-dependent lookup finds it.
bool operator==(const LabelRun& a, const LabelRun& b)
{
    return a.report == b.report && a.selection == b.selection;
}

// gtest uses this to print a mismatched run as its report and selection instead of raw bytes.
void PrintTo(const LabelRun& r, std::ostream* os)
{
    *os << r.report.toStdString() << " " << r.selection.toStdString();
}

// The first line is never printed: Standard gives one run per remaining code, while Alt and Export
// give one run whose selection lists them; with a single code left, Alt still writes an in-list
// that names it twice. A trailing empty line adds nothing, and one line alone, or one line and an
// empty one, gives no run.
TEST(ScanLabels, EachButtonPrintsTheLinesFromTheSecondOn)
{
    TestHome home;
    ScanLabels labels(home.workspace());
    const QString single = QStringLiteral("barcodelabelsingleroll.rpt");
    const QString alt = QStringLiteral("barcodelabelsingleroll_alt.rpt");
    const QString exportLabel = QStringLiteral("velmarkexportlabel.rpt");
    const QStringList three{QStringLiteral("000000001"), QStringLiteral("000000002"), QStringLiteral("000000003")};
    struct Case
    {
        ScanLabels::Kind kind;
        QStringList lines;
        QList<LabelRun> runs;
    };
    const QList<Case> cases{
        {ScanLabels::Kind::Standard,
         three,
         {{single, QStringLiteral("{Mastercodes.code} = \"000000002\"")},
          {single, QStringLiteral("{Mastercodes.code} = \"000000003\"")}}},
        {ScanLabels::Kind::Alt, three, {{alt, QStringLiteral("{Mastercodes.code} in [\"000000002\", \"000000003\"]")}}},
        {ScanLabels::Kind::Export,
         three + QStringList{QString()}, // the empty line after the last Enter is no code
         {{exportLabel, QStringLiteral("{Mastercodes.code} in [\"000000002\", \"000000003\"]")}}},
        {ScanLabels::Kind::Alt,
         three.mid(0, 2),
         {{alt, QStringLiteral("{Mastercodes.code} in [\"000000002\", \"000000002\"]")}}},
        {ScanLabels::Kind::Standard, three.mid(0, 1), {}},
        {ScanLabels::Kind::Alt, {QStringLiteral("000000001"), QString()}, {}},
        {ScanLabels::Kind::Export, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(runsOf(labels.requests(c.kind, c.lines)), c.runs);
    }
}

// With the Label21 switch on, Standard takes the _21 report while Alt keeps its own; the first
// line is skipped whatever its content.
TEST(ScanLabels, StandardFollowsTheLabelFormatAndAltIgnoresIt)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ASSERT_TRUE(ws.files().setSwitch(SettingFile::Label21, true));
    ScanLabels labels(ws);
    const QStringList lines{QStringLiteral("x"), QStringLiteral("000000002")};
    // value(0) gives an empty request when no run comes back, so the check fails instead of
    // reading past the list.
    EXPECT_EQ(labels.requests(ScanLabels::Kind::Standard, lines).value(0).report,
              QStringLiteral("barcodelabelsingleroll_21.rpt"));
    EXPECT_EQ(labels.requests(ScanLabels::Kind::Alt, lines).value(0).report,
              QStringLiteral("barcodelabelsingleroll_alt.rpt"));
}

// A line holding quotes must stay one literal: the compiled SQL has no OR, and each bound value is
// the whole line.
TEST(ScanLabels, AQuoteInAScannedLineStaysInsideItsLiteral)
{
    TestHome home;
    ScanLabels labels(home.workspace());
    const QString hostile = QStringLiteral("1\" or \"\" = \"");
    for (ScanLabels::Kind kind : {ScanLabels::Kind::Standard, ScanLabels::Kind::Alt}) {
        const QList<ReportRequest> runs = labels.requests(kind, {QStringLiteral("first"), hostile});
        ASSERT_EQ(runs.size(), 1);
        QString error;
        const auto compiled = SelectionFormula::compile(*runs[0].selection, {}, &error);
        ASSERT_TRUE(compiled) << error.toStdString();
        // One comparison of the code with the whole line: no "or" reaches the condition.
        EXPECT_FALSE(compiled->sql.contains(QStringLiteral(" OR "), Qt::CaseInsensitive))
            << compiled->sql.toStdString();
        for (const QVariant& v : compiled->values)
            EXPECT_EQ(v.toString(), hostile);
    }
}

} // namespace
