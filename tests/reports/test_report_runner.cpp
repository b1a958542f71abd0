/*
 * ReportRunner is run with a ScriptedPrompter that answers from a queue and a RecordingOutput that
 * keeps what would be previewed or printed. SetUp names the workstation PC1, inserts three animals
 * and four activities, and writes animals.rpt and activities.rpt into the installation's Reports
 * folder. Each test builds a ReportRequest, runs a runner, and checks the outcome, the recorded
 * calls and the questions or messages shown. Covered are selections and titles, stored
 * per-workstation settings and command overrides, parameter prompts and given values, empty
 * results, cancellation, rereading, and the single message of each failure.
 */
#include "report_runner.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

/** The runner's output seam: records what it was given instead of showing or printing it. */
class RecordingOutput : public ReportOutput
{
public:
    // One hand-over to the output: printed tells a print from a preview, and report is the
    // laid-out result the runner produced.
    struct Call
    {
        bool printed = false;
        QString printer; // printed: the printer printed on; previewed: the printer Print in the preview uses
        LaidOutReport report;
        // Kept only for previews; print receives no request, so its calls hold a default
        // ReportRequest.
        ReportRequest request;
    };

    // Every preview succeeds and records the printer the request names, which may be empty.
    bool preview(const LaidOutReport& report, const ReportRequest& request, QString*) override
    {
        calls.append({false, request.printer, report, request});
        return true;
    }
    bool print(const LaidOutReport& report, const QString& printer, QString* error) override
    {
        // An empty refusePrinter never refuses; a match fails with a message naming the printer
        // and records nothing, so a refused print leaves calls empty.
        if (!refusePrinter.isEmpty() && printer == refusePrinter) {
            *error = QStringLiteral("The printer \"%1\" is gone.").arg(printer);
            return false;
        }
        calls.append({true, printer, report, ReportRequest()});
        return true;
    }

    // Every preview and successful print in the order made; tests clear it between runs that share
    // a fixture.
    QList<Call> calls;
    QString refusePrinter;
};

/** Every text item of the report, page by page, in the order laid out. */
QStringList texts(const LaidOutReport& report)
{
    QStringList out;
    for (const LaidOutPage& page : report.pages) {
        for (const PageItem& item : page.items) {
            if (item.type == PageItem::Type::Text)
                out << item.text;
        }
    }
    return out;
}

// Animals with their names; the report's own selection keeps the females.
const char* const kAnimals = R"({"format": 1, "title": "Animals", "units": "in", "page": {"size": "Letter"},
 "data": {"table": "Master", "selection": "{Master.Sex} = \"F\"", "sort": [{"field": "Master.Id"}]},
 "bands": {"detail": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 4, "height": 0.25,
                                                 "text": "row {Master.Id} {Master.Name}"}]}}})";

// Activities of a kind within a range of dates, and a number shown only; every parameter is declared.
const char* const kActivities = R"({"format": 1, "title": "Activities", "units": "in", "page": {"size": "Letter"},
 "data": {"table": "Activity",
          "selection": "{Activity.Activity} = {?Kind} and {Activity.Date} = {?Dates}",
          "sort": [{"field": "Activity.Date"}],
          "parameters": [{"name": "Kind", "prompt": "Which activity?", "type": "text"},
                         {"name": "Dates", "prompt": "Which days?", "type": "daterange"},
                         {"name": "Copies", "type": "number"}]},
 "bands": {"detail": {"height": 0.25, "items": [{"type": "text", "x": 0, "y": 0, "width": 4, "height": 0.25,
                                                 "text": "row {Activity.Id} {Activity.Activity} {Parameter.Kind}"}]}}})";

class ReportRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // PC1 must match the Pc column of a stored settings row for that row to apply.
        ws.setWorkstation(QStringLiteral("PC1"));
        prompter.watch(ws.db());
        Database& db = ws.db();
        TableRows::insert(db, QStringLiteral("Master"), {{"Id", "A1"}, {"Name", "Nala"}, {"Sex", "F"}});
        TableRows::insert(db, QStringLiteral("Master"), {{"Id", "B2"}, {"Name", "Bob"}, {"Sex", "M"}});
        TableRows::insert(db, QStringLiteral("Master"), {{"Id", "C3"}, {"Name", "Cleo"}, {"Sex", "F"}});
        const struct
        {
            const char* id;
            const char* date;
            const char* activity;
        } rows[] = {{"A1", "2026-12-01", "Feed"},
                    {"A1", "2026-12-05", "Shed"},
                    {"B2", "2026-12-07", "Feed"},
                    {"C3", "2026-12-20", "Feed"}};
        for (const auto& r : rows) {
            TableRows::insert(db, QStringLiteral("Activity"),
                              {{"Id", r.id}, {"Date", r.date}, {"Activity", r.activity}, {"Stamp", r.date}});
        }
        // Both definitions are written before each test; the runner reads them from disk on every
        // run.
        writeReport(QStringLiteral("animals.rpt"), kAnimals);
        writeReport(QStringLiteral("activities.rpt"), kActivities);
    }

    void writeReport(const QString& name, const QByteArray& text)
    {
        // A report named without a path, such as animals or animals.rpt, is looked up in this
        // folder.
        const QString folder = ws.installationPath() + QStringLiteral("Reports");
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        // Truncate lets a test overwrite a definition in place, as the rereading test does.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Stores one reports row under the title Animal Lists, which requests pick up through
    // settingsTitle; orientation and preview are stored exactly as given, so the tests can probe
    // exact spellings.
    void storeSettings(const QString& pc, const QString& orientation, const QString& preview,
                       const QString& printer = QStringLiteral("Shelf Printer"))
    {
        TableRows::insert(ws.db(), QStringLiteral("reports"),
                          {{"Report", "Animal Lists"},
                           {"Printer", printer},
                           {"Orientation", orientation},
                           {"Preview", preview},
                           {"Pc", pc}});
    }

    // Each call builds a new runner, so only the database, the files, the prompter and the output
    // carry over between runs.
    ReportRunner::Outcome run(const ReportRequest& request, const QMap<QString, ParameterValue>& given = {})
    {
        ReportRunner runner(ws, prompter, output);
        runner.setGivenParameters(given);
        return runner.run(request);
    }

    // A request with only the report name set; selection, titles, lists and output keep their
    // defaults.
    static ReportRequest request(const QString& report)
    {
        ReportRequest r;
        r.report = report;
        return r;
    }

    TestHome home;
    Workspace& ws = home.workspace();
    ScriptedPrompter prompter;
    RecordingOutput output;
};

TEST_F(ReportRunnerTest, CommandSelectionReplacesTheReportsOwnAndTheTitleIsGiven)
{
    // With no selection, the report's own keeps the females, A1 and C3 in Id order, and the title
    // comes from the definition.
    ASSERT_EQ(run(request(QStringLiteral("animals"))), ReportRunner::Outcome::Previewed);
    ASSERT_EQ(output.calls.size(), 1);
    EXPECT_EQ(texts(output.calls[0].report).filter(QStringLiteral("row ")),
              (QStringList{QStringLiteral("row A1 Nala"), QStringLiteral("row C3 Cleo")}));
    EXPECT_EQ(output.calls[0].request.title, QStringLiteral("Animals"));

    // The name may carry the .rpt extension. A selection here replaces the report's own, and the
    // given title is set on both the laid-out report and the request passed on.
    ReportRequest own = request(QStringLiteral("animals.rpt"));
    own.selection = QStringLiteral("{Master.Sex} = \"M\"");
    own.title = QStringLiteral("Males");
    own.exportFileName = QStringLiteral("males");
    ASSERT_EQ(run(own), ReportRunner::Outcome::Previewed);
    ASSERT_EQ(output.calls.size(), 2);
    EXPECT_EQ(texts(output.calls[1].report).filter(QStringLiteral("row ")), QStringList{QStringLiteral("row B2 Bob")});
    EXPECT_EQ(output.calls[1].report.title, QStringLiteral("Males"));
    EXPECT_EQ(output.calls[1].request.title, QStringLiteral("Males"));
    EXPECT_EQ(output.calls[1].request.exportFileName, QStringLiteral("males"));
    // animals declares no parameters, so nothing is asked.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// This workstation's row decides: only the exact "No" prints, only the exact "orLandscape" turns the page, and its
// printer is the one printed on, from the preview too; another workstation's row or no row at all keeps the preview,
// the default printer and the report's own page.
TEST_F(ReportRunnerTest, StoredSettingsOfThisWorkstationChoosePrinterAndOrientation)
{
    const struct
    {
        const char* name;
        const char* pc;
        const char* orientation;
        const char* preview;
        bool printed;
        bool landscape;
    } cases[] = {
        {"exact No prints, landscape", "PC1", "orLandscape", "No", true, true},
        {"lower-case no previews", "PC1", "orLandscape", "no", false, true},
        {"empty orientation is portrait", "PC1", "", "No", true, false},
        {"lower-case orlandscape is portrait", "PC1", "orlandscape", "Yes", false, false},
        {"empty preview previews", "PC1", "orPortrait", "", false, false},
        {"another workstation's row", "PC2", "orLandscape", "No", false, false},
        {"no row", nullptr, nullptr, nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no row for Animal Lists, so an earlier case's row cannot decide
        // it.
        ASSERT_TRUE(
            ws.db().exec(QStringLiteral("delete from reports where Report = ?"), {QStringLiteral("Animal Lists")}));
        if (c.pc)
            storeSettings(QString::fromLatin1(c.pc), QString::fromLatin1(c.orientation),
                          QString::fromLatin1(c.preview));
        output.calls.clear();
        ReportRequest r = request(QStringLiteral("animals"));
        // settingsTitle names which stored row to look up; without it no row is read.
        r.settingsTitle = QStringLiteral("Animal Lists");
        EXPECT_EQ(run(r), c.printed ? ReportRunner::Outcome::Printed : ReportRunner::Outcome::Previewed);
        // Exactly one call whether previewed or printed: the runner never does both.
        ASSERT_EQ(output.calls.size(), 1);
        const RecordingOutput::Call& call = output.calls[0];
        EXPECT_EQ(call.printed, c.printed);
        // Only a PC1 row gives Shelf Printer, even for a preview; otherwise the empty string
        // stands for the default printer.
        EXPECT_EQ(call.printer, c.pc && std::string(c.pc) == "PC1" ? QStringLiteral("Shelf Printer") : QString());
        EXPECT_EQ(call.report.landscape, c.landscape);
        ASSERT_FALSE(call.report.pages.isEmpty());
        // Letter: 612 x 792 points, turned for landscape.
        EXPECT_EQ(call.report.pages[0].size, c.landscape ? QSizeF(792, 612) : QSizeF(612, 792));
    }
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// A command may override the stored preview choice: always the preview (printer and orientation still stored), or
// always the printer when settings are stored; without a stored row both preview.
TEST_F(ReportRunnerTest, ACommandsOutputChoiceOverridesTheStoredPreview)
{
    using O = ReportRequest::Output;
    // Each case stores an orLandscape row unless preview is null, so landscape shows whether a row
    // was read.
    const struct
    {
        O output;
        const char* preview; // nullptr: no row
        bool printed;
    } cases[] = {
        {O::Preview, "No", false},
        {O::Preview, "Yes", false},
        {O::PrinterWhenStored, "Yes", true},
        {O::PrinterWhenStored, "No", true},
        {O::PrinterWhenStored, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.output)) + (c.preview ? c.preview : " no row"));
        ASSERT_TRUE(
            ws.db().exec(QStringLiteral("delete from reports where Report = ?"), {QStringLiteral("Animal Lists")}));
        if (c.preview)
            storeSettings(QStringLiteral("PC1"), QStringLiteral("orLandscape"), QString::fromLatin1(c.preview));
        output.calls.clear();
        ReportRequest r = request(QStringLiteral("animals"));
        r.settingsTitle = QStringLiteral("Animal Lists");
        r.output = c.output;
        // Preview beats a stored No, and PrinterWhenStored prints even over a stored Yes; with no
        // row, PrinterWhenStored still previews.
        EXPECT_EQ(run(r), c.printed ? ReportRunner::Outcome::Printed : ReportRunner::Outcome::Previewed);
        ASSERT_EQ(output.calls.size(), 1);
        EXPECT_EQ(output.calls[0].printed, c.printed);
        // Landscape holds whether or not the row's preview choice was overridden.
        EXPECT_EQ(output.calls[0].report.landscape, c.preview != nullptr);
    }
}

TEST_F(ReportRunnerTest, StoredPortraitTurnsALandscapeReportAndAnEmptyPrinterIsTheDefault)
{
    QByteArray text(kAnimals);
    // The copy declares a landscape page, which the stored orPortrait must turn back.
    text.replace(R"("size": "Letter")", R"("size": "Letter", "orientation": "landscape")");
    writeReport(QStringLiteral("wide.rpt"), text);
    // An empty printer in the row is passed on as an empty name, the default printer.
    storeSettings(QStringLiteral("PC1"), QStringLiteral("orPortrait"), QStringLiteral("No"), QString());
    ReportRequest r = request(QStringLiteral("wide"));
    r.settingsTitle = QStringLiteral("Animal Lists");
    ASSERT_EQ(run(r), ReportRunner::Outcome::Printed);
    ASSERT_EQ(output.calls.size(), 1);
    EXPECT_FALSE(output.calls[0].report.landscape);
    EXPECT_EQ(output.calls[0].printer, QString());

    // Without a settings title the report's own page stands.
    output.calls.clear();
    // With no settingsTitle the stored row is ignored, so the run previews and keeps the landscape
    // page.
    ASSERT_EQ(run(request(QStringLiteral("wide"))), ReportRunner::Outcome::Previewed);
    EXPECT_TRUE(output.calls[0].report.landscape);
}

TEST_F(ReportRunnerTest, ParametersAreAskedWithTheCommandsListInOrderUnlessGiven)
{
    ReportRequest r = request(QStringLiteral("activities"));
    // promptLists supplies the choices offered for Kind, shown in the order given rather than
    // sorted.
    r.promptLists.insert(QStringLiteral("Kind"),
                         {QStringLiteral("Weigh"), QStringLiteral("Feed"), QStringLiteral("Shed")});
    // Answers are queued in the order the parameters are declared: Kind, then Dates, then Copies.
    prompter.queueText(QStringLiteral("Feed"));
    prompter.queueDates(Prompter::Dates{QDate(2026, 12, 1), QDate(2026, 12, 10)});
    prompter.queueText(QStringLiteral("2"));
    ASSERT_EQ(run(r), ReportRunner::Outcome::Previewed);
    // Three questions, one for each declared parameter, since none was given.
    ASSERT_EQ(prompter.shown().size(), 3);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Which activity?"));
    EXPECT_EQ(prompter.shown()[0].items,
              (QStringList{QStringLiteral("Weigh"), QStringLiteral("Feed"), QStringLiteral("Shed")}));
    EXPECT_EQ(prompter.shown()[1].text, QStringLiteral("Which days?"));
    EXPECT_EQ(prompter.shown()[2].text, QStringLiteral("Copies")); // no prompt: the parameter's name
    ASSERT_EQ(output.calls.size(), 1);
    // Feedings from 12-01 to 12-10 are A1's and B2's; C3's on 12-20 falls outside, and
    // {Parameter.Kind} prints the answer Feed.
    EXPECT_EQ(texts(output.calls[0].report).filter(QStringLiteral("row ")),
              (QStringList{QStringLiteral("row A1 Feed Feed"), QStringLiteral("row B2 Feed Feed")}));
    // Zero pending answers means every queued answer was consumed, with none left over.
    EXPECT_EQ(prompter.pendingAnswers(), 0u);

    // Given beforehand, as text the way the command line gives them: nothing is asked.
    prompter.clear();
    output.calls.clear();
    // kind in lower case still matches Kind, and Unused, which the report does not declare, is
    // ignored; Shed within December finds only A1's 12-05 row.
    ASSERT_EQ(run(r, {{QStringLiteral("kind"), ParameterValue::single(QStringLiteral("Shed"))},
                      {QStringLiteral("Dates"),
                       ParameterValue::range(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"))},
                      {QStringLiteral("Copies"), ParameterValue::single(QStringLiteral("1"))},
                      {QStringLiteral("Unused"), ParameterValue::single(QStringLiteral("x"))}}),
              ReportRunner::Outcome::Previewed);
    // Given values, even plain text for a range of dates, leave nothing to ask.
    EXPECT_TRUE(prompter.shown().isEmpty());
    ASSERT_EQ(output.calls.size(), 1);
    EXPECT_EQ(texts(output.calls[0].report).filter(QStringLiteral("row ")),
              QStringList{QStringLiteral("row A1 Shed Shed")});
}

// A date parameter is offered the command's dates when it gives them (a range or its first day), today otherwise.
TEST_F(ReportRunnerTest, ADateParameterOffersTheCommandsDatesElseToday)
{
    // today comes from the workspace clock, the same value the runner offers when the command
    // gives no dates.
    const QDate today = ws.clock().today();
    const struct
    {
        const char* name;
        QMap<QString, Prompter::Dates> offered;
        Prompter::Dates expected;
        QStringList rows; // the rows printed when the dates offered are taken
    } cases[] = {
        {"none given", {}, {today, today}, {}},
        {"given, the name in another case",
         {{QStringLiteral("dates"), {QDate(2026, 12, 1), QDate(2026, 12, 7)}}},
         {QDate(2026, 12, 1), QDate(2026, 12, 7)},
         {QStringLiteral("row A1 Feed Feed"), QStringLiteral("row B2 Feed Feed")}},
        {"for another parameter", {{QStringLiteral("Kind"), {QDate(2026, 12, 1), QDate(2026, 12, 7)}}}, {today, today},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        output.calls.clear();
        ReportRequest r = request(QStringLiteral("activities"));
        r.offeredDates = c.offered;
        prompter.queueText(QStringLiteral("Feed"));
        // The second answer accepts whatever dates are offered, so the rows show which dates were
        // offered.
        prompter.queueOfferedDates();
        prompter.queueText(QStringLiteral("1"));
        // The outcome is not checked: when the offered day is today, no row matches.
        run(r);
        // At least two, because a run that finds no rows also shows its no-records message after
        // the questions.
        ASSERT_GE(prompter.shown().size(), 2);
        EXPECT_EQ(prompter.shown()[1].text, QStringLiteral("Which days?"));
        EXPECT_EQ(prompter.shown()[1].offered.from, c.expected.from);
        EXPECT_EQ(prompter.shown()[1].offered.to, c.expected.to);
        EXPECT_EQ(prompter.pendingAnswers(), 0u);
        if (c.rows.isEmpty()) {
            EXPECT_TRUE(output.calls.isEmpty()); // no feeding today
        } else {
            ASSERT_EQ(output.calls.size(), 1);
            EXPECT_EQ(texts(output.calls[0].report).filter(QStringLiteral("row ")), c.rows);
        }
    }
}

// A selection that finds no rows prints no page, not even a blank one, whether the preview or the printer was to
// get it: the keeper reads why, and the run says so.
TEST_F(ReportRunnerTest, ASelectionWithoutRowsSaysSoAndShowsOrPrintsNothing)
{
    // A PC1 row that says No: the two cases naming Animal Lists would print if any row were found.
    storeSettings(QStringLiteral("PC1"), QStringLiteral("orPortrait"), QStringLiteral("No"));
    const struct
    {
        const char* name;
        const char* report;
        std::optional<QString> selection;
        QString settings;
        QMap<QString, ParameterValue> given;
    } cases[] = {
        {"the command's selection", "animals", QStringLiteral("{Master.Id} = \"Z9\""), QString(), {}},
        {"the report's own selection", "animals", std::nullopt, QStringLiteral("Animal Lists"), {}},
        {"the parameters given",
         "activities",
         std::nullopt,
         QStringLiteral("Animal Lists"),
         {{QStringLiteral("Kind"), ParameterValue::single(QStringLiteral("Soak"))},
          {QStringLiteral("Dates"), ParameterValue::range(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"))},
          {QStringLiteral("Copies"), ParameterValue::single(QStringLiteral("1"))}}},
    };
    // Every animal becomes male, so the report's own female selection finds nothing.
    ASSERT_TRUE(ws.db().exec(QStringLiteral("update Master set Sex = 'M'")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        ReportRequest r = request(QString::fromLatin1(c.report));
        r.selection = c.selection;
        r.settingsTitle = c.settings;
        // Built here rather than through run() so lastError can be read afterwards.
        ReportRunner runner(ws, prompter, output);
        runner.setGivenParameters(c.given);
        EXPECT_EQ(runner.run(r), ReportRunner::Outcome::NoRecords);
        EXPECT_TRUE(output.calls.isEmpty());
        // The notice is the only thing shown: animals asks nothing, and the third case gives every
        // parameter.
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].kind, Prompter::Kind::Plain);
        EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("No records to print."));
        // lastError holds the same text that was shown.
        EXPECT_EQ(runner.lastError(), QStringLiteral("No records to print."));
    }
}

TEST_F(ReportRunnerTest, CancellingAnyPromptCancelsTheRunWithNothingShownAfter)
{
    // cancelAt is the question answered with nothing (0 Kind, 1 Dates, 2 Copies); answers before
    // it are real, and nothing is queued after it.
    for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        prompter.clear();
        output.calls.clear();
        prompter.queueText(cancelAt == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("Feed")));
        if (cancelAt >= 1)
            prompter.queueDates(cancelAt == 1
                                    ? std::nullopt
                                    : std::optional<Prompter::Dates>({QDate(2026, 12, 1), QDate(2026, 12, 2)}));
        if (cancelAt >= 2)
            prompter.queueText(std::nullopt);
        EXPECT_EQ(run(request(QStringLiteral("activities"))), ReportRunner::Outcome::Cancelled);
        EXPECT_TRUE(output.calls.isEmpty());
        EXPECT_EQ(prompter.shown().size(), cancelAt + 1); // the questions up to the cancelled one, no message
        EXPECT_EQ(prompter.pendingAnswers(), 0u);
    }
}

TEST_F(ReportRunnerTest, ANumberParameterIsAskedAgainUntilItIsANumber)
{
    ReportRequest r = request(QStringLiteral("activities"));
    prompter.queueText(QStringLiteral("Feed"));
    prompter.queueDates(Prompter::Dates{QDate(2026, 12, 1), QDate(2026, 12, 31)});
    // "two" is refused with a message and Copies is asked again; "2" then lets the run finish.
    prompter.queueText(QStringLiteral("two"));
    prompter.queueText(QStringLiteral("2"));
    ASSERT_EQ(run(r), ReportRunner::Outcome::Previewed);
    // texts() gathers the text of every message shown, so the refusal is found among the
    // questions.
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("\"two\" is not a number.")));
}

// The definition and the rows are read on every run: an edited row and an edited file both show the next time.
TEST_F(ReportRunnerTest, TheSameReportTwiceReadsTheTablesAndTheFileAfresh)
{
    ASSERT_EQ(run(request(QStringLiteral("animals"))), ReportRunner::Outcome::Previewed);
    // The row and the file are both edited between the two runs.
    ASSERT_TRUE(ws.db().exec(QStringLiteral("update Master set Name = ? where Id = ?"),
                             {QStringLiteral("Nala II"), QStringLiteral("A1")}));
    QByteArray text(kAnimals);
    text.replace(R"("title": "Animals")", R"("title": "Females")");
    writeReport(QStringLiteral("animals.rpt"), text);

    ASSERT_EQ(run(request(QStringLiteral("animals"))), ReportRunner::Outcome::Previewed);
    ASSERT_EQ(output.calls.size(), 2);
    // The first run's preview keeps the old name; the second shows the edited name and the edited
    // title.
    EXPECT_TRUE(texts(output.calls[0].report).contains(QStringLiteral("row A1 Nala")));
    EXPECT_TRUE(texts(output.calls[1].report).contains(QStringLiteral("row A1 Nala II")));
    EXPECT_EQ(output.calls[1].report.title, QStringLiteral("Females"));
}

TEST_F(ReportRunnerTest, EveryFailureIsOneMessageNamingWhatIsWrongWithNoOutputAndNoChange)
{
    // broken.rpt reads a table named Mastr, which the run must refuse by name.
    writeReport(QStringLiteral("broken.rpt"),
                QByteArray(kAnimals).replace("\"table\": \"Master\"", "\"table\": \"Mastr\""));
    // The stored printer is the one RecordingOutput refuses, so the last case fails at printing.
    storeSettings(QStringLiteral("PC1"), QStringLiteral("orPortrait"), QStringLiteral("No"),
                  QStringLiteral("Old Printer"));
    output.refusePrinter = QStringLiteral("Old Printer");
    // A snapshot of every table, compared at the end to show that no failure changes any row.
    const QStringList before = TableRows::dumpAll(ws.db());
    const struct
    {
        const char* name;
        QString report;
        bool isPath;
        std::optional<QString> selection;
        QString settings;
        QString named; // what the message must name
    } cases[] = {
        {"missing file", QStringLiteral("nosuch"), false, std::nullopt, QString(), QStringLiteral("nosuch.rpt")},
        {"missing path", home.root() + QStringLiteral("gone.rpt"), true, std::nullopt, QString(),
         home.root() + QStringLiteral("gone.rpt")},
        {"unknown table in the file", QStringLiteral("broken"), false, std::nullopt, QString(),
         QStringLiteral("Mastr")},
        {"formula that does not parse", QStringLiteral("animals"), false, QStringLiteral("{Master.Id} = "), QString(),
         QStringLiteral("selection")},
        {"unknown field in the formula", QStringLiteral("animals"), false, QStringLiteral("{Master.Colour} = \"x\""),
         QString(), QStringLiteral("Colour")},
        {"printer that no longer exists", QStringLiteral("animals"), false, std::nullopt,
         QStringLiteral("Animal Lists"), QStringLiteral("Old Printer")},
    };
    // The missing-file case gives a bare name and expects nosuch.rpt in the message, so the
    // extension is added before the lookup; a path is used as given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        ReportRequest r = request(c.report);
        r.isPath = c.isPath;
        r.selection = c.selection;
        r.settingsTitle = c.settings;
        ReportRunner runner(ws, prompter, output);
        // Each case ends Failed with nothing recorded, exactly one Error message naming what is
        // wrong, and lastError holding the same text.
        EXPECT_EQ(runner.run(r), ReportRunner::Outcome::Failed);
        EXPECT_TRUE(output.calls.isEmpty());
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].kind, Prompter::Kind::Error);
        EXPECT_TRUE(prompter.shown()[0].text.contains(c.named)) << prompter.shown()[0].text.toStdString();
        EXPECT_EQ(runner.lastError(), prompter.shown()[0].text);
    }
    // Tables are identical to the snapshot taken before the six failing runs.
    EXPECT_EQ(TableRows::dumpAll(ws.db()), before);
}

// Where no one can answer, a parameter not given fails the run naming it, and so does a given value of the wrong kind.
TEST_F(ReportRunnerTest, WithoutQuestionsAMissingOrMistypedParameterIsNamed)
{
    const struct
    {
        const char* name;
        QMap<QString, ParameterValue> given;
        QString message;
    } cases[] = {
        {"not given",
         {{QStringLiteral("Kind"), ParameterValue::single(QStringLiteral("Feed"))},
          {QStringLiteral("Copies"), ParameterValue::single(QStringLiteral("1"))}},
         QStringLiteral("The report \"activities.rpt\" asks for the parameter \"Dates\", which was not given.")},
        {"a single date for a range",
         {{QStringLiteral("Kind"), ParameterValue::single(QStringLiteral("Feed"))},
          {QStringLiteral("Dates"), ParameterValue::single(QStringLiteral("2026-12-01"))}},
         QStringLiteral("The parameter \"Dates\" takes a range of dates as yyyy-MM-dd..yyyy-MM-dd.")},
        {"not a number",
         {{QStringLiteral("Kind"), ParameterValue::single(QStringLiteral("Feed"))},
          {QStringLiteral("Dates"), ParameterValue::range(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-02"))},
          {QStringLiteral("Copies"), ParameterValue::single(QStringLiteral("many"))}},
         QStringLiteral("The parameter \"Copies\" takes a number.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        ReportRunner runner(ws, prompter, output);
        // With asking turned off, the prompter shows only the failure message, never a question.
        runner.setAskParameters(false);
        runner.setGivenParameters(c.given);
        // The second case omits Copies as well, yet only the Dates message appears: the first bad
        // parameter in declared order ends the run.
        EXPECT_EQ(runner.run(request(QStringLiteral("activities"))), ReportRunner::Outcome::Failed);
        // Nothing but the one message reaches the prompter: no question and no second message.
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
        EXPECT_TRUE(output.calls.isEmpty());
    }
}

} // namespace
