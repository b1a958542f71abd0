/*
 * Runs each report request through a ReportRunner with a freshly made output and numbers the runs
 * so each output can be found again. Outputs stay in m_outputs until done() removes them and emits
 * finished.
 */
#include "report_launcher.h"

#include "window_report_output.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>

ReportLauncher::ReportLauncher(Workspace& ws, Prompter& prompter, QWidget& window)
    : QObject(&window), m_ws(ws), m_prompter(prompter)
{
    m_outputFactory = [this, &window](std::function<void()> finished) {
        auto output = std::make_unique<WindowReportOutput>(&window, m_ws, m_prompter);
        output->setFinished(std::move(finished));
        return std::unique_ptr<ReportOutput>(std::move(output));
    };
}

ReportLauncher::~ReportLauncher() = default;

void ReportLauncher::run(const ReportRequest& request)
{
    const int number = ++m_runs;
    // Runs are numbered so a late finished call finds its own output; done() ignores a number
    // already removed, so a second call does nothing.
    std::unique_ptr<ReportOutput> made = m_outputFactory([this, number] {
        // Called from inside the output (its preview closing): it is released once that call has returned.
        QTimer::singleShot(0, this, [this, number] { done(number); });
    });
    // Taken before the move: the object keeps its address inside the vector.
    ReportOutput& output = *made;
    m_outputs.emplace_back(number, std::move(made));
    ReportRunner runner(m_ws, m_prompter, output);
    const ReportRunner::Outcome outcome = runner.run(request);
    if (outcome != ReportRunner::Outcome::Previewed && outcome != ReportRunner::Outcome::Printed)
        done(number);
}

void ReportLauncher::done(int run)
{
    const auto it = std::find_if(m_outputs.begin(), m_outputs.end(), [run](const auto& o) { return o.first == run; });
    if (it == m_outputs.end())
        return;
    m_outputs.erase(it);
    emit finished();
}
