#pragma once

#include "report_runner.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class Prompter;
class QWidget;
class Workspace;

/**
 * Runs report requests for one window: each run gets its own output (the preview window over the given window, or
 * a printer), kept alive while its preview stays open. Tests hand in an output factory that records the runs.
 */
class ReportLauncher : public QObject
{
    Q_OBJECT
public:
    /** Makes the output of one run; finished is to be called when its preview closed or it went to the printer. */
    using OutputFactory = std::function<std::unique_ptr<ReportOutput>(std::function<void()> finished)>;

    ReportLauncher(Workspace& ws, Prompter& prompter, QWidget& window);
    ~ReportLauncher() override;

    void setOutputFactory(OutputFactory factory) { m_outputFactory = std::move(factory); }
    void run(const ReportRequest& request);

Q_SIGNALS:
    /** Emitted when a run is over: its preview closed, its pages were sent off, or it failed. */
    void finished();

private:
    void done(int run);

    Workspace& m_ws;
    Prompter& m_prompter;
    OutputFactory m_outputFactory;
    // Outputs of reports still shown (a preview may stay open while the keeper works on), by run number.
    std::vector<std::pair<int, std::unique_ptr<ReportOutput>>> m_outputs;
    int m_runs = 0;
};
