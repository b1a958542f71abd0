#pragma once

#include "report_pages.h"
#include "report_runner.h"

#include <QStringList>
#include <functional>
#include <vector>

/** What a report run handed to its output. */
struct RecordedRun
{
    ReportRequest request; // empty when printed
    QString printer;
    bool printed = false;
    int pages = 0;
    QString title;
    QStringList texts; // every text item of every page, in order
};

/** An output that records what it gets and is done at once, as a preview the keeper closes at once. */
class RecordingOutput : public ReportOutput
{
public:
    RecordingOutput(std::vector<RecordedRun>& runs, std::function<void()> finished)
        : m_runs(runs), m_finished(std::move(finished))
    {
    }
    bool preview(const LaidOutReport& report, const ReportRequest& request, QString*) override
    {
        m_runs.push_back({request, QString(), false, int(report.pages.size()), report.title, textsOf(report)});
        m_finished();
        return true;
    }
    bool print(const LaidOutReport& report, const QString& printer, QString*) override
    {
        m_runs.push_back({ReportRequest(), printer, true, int(report.pages.size()), report.title, textsOf(report)});
        m_finished();
        return true;
    }

private:
    static QStringList textsOf(const LaidOutReport& report)
    {
        QStringList texts;
        for (const LaidOutPage& page : report.pages)
            for (const PageItem& item : page.items)
                if (!item.text.isEmpty())
                    texts << item.text;
        return texts;
    }

    std::vector<RecordedRun>& m_runs;
    std::function<void()> m_finished;
};
