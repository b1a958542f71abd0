#pragma once

#include "report_runner.h"

#include <QString>
#include <optional>

class Prompter;
class Workspace;

/** The rack window's reports: the cage cards of the rack's animals, the rack label and the maintenance report. */
class RackReports
{
public:
    RackReports(Workspace& ws, Prompter& prompter);

    /**
     * The 5x7 or 4x6 cage cards of every animal in a tub of the rack, in tub table order; nullopt, with the reason
     * shown, when no tub of the rack holds an animal.
     */
    std::optional<ReportRequest> cageCards(const QString& rack, bool fiveBySeven);
    static ReportRequest label(const QString& rack);
    static ReportRequest maintenance();

private:
    Workspace& m_ws;
    Prompter& m_prompter;
};
