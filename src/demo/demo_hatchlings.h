#pragma once

#include <QString>
#include <QStringList>

class Workspace;

/**
 * The demo collection's newest young: the hatchling ID scheme set up as a keeper sets it on the Setup dialog, then
 * the most recent hatched egg clutch and the most recent litter turned into animal records by the same generation
 * the "Generate Tracking Records" button runs, and sexed through the sex and morph entry.
 */
namespace DemoHatchlings {

struct Summary
{
    QStringList clutches; // the clutch IDs whose hatchlings were generated: the egg clutch, then the litter
    int hatchlings = 0;
};

/** Runs after DemoHistory::fill(); each clutch is generated and sexed in transactions of its own. */
bool hatch(Workspace& workspace, QString* error, Summary* summary = nullptr);

} // namespace DemoHatchlings
