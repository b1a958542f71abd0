#pragma once

#include <QString>

class Workspace;

/**
 * The husbandry history of the demo collection: what a keeper would have logged for each animal over its last year
 * or two with us, and the feeder stock that fed it. The animals are read from the database, so the history follows
 * whatever the demo collection holds.
 */
namespace DemoHistory {

/** What fill() stored. */
struct Summary
{
    int activities = 0;
    int feedings = 0;
    int clutches = 0;
    int stockedItems = 0;
};

/**
 * Adds the history to the demo collection of the open database, in one transaction. Every animal gets feedings
 * (some refused, a few regurgitated), sheds with the opaque days before them, defecations and urates, monthly
 * measurements and substrate changes, from its arrival (at most two years back, or half a year before it left)
 * until it left or yesterday. Breeding females get cooling, pairings with the collection's males and, some seasons,
 * an egg laying or live birth with its clutch record; the clutches the collection's own young hatched from are among
 * them. The feeder stock is received every few weeks at moving average cost, drawn down and priced by every feeding,
 * and given reorder points and a feeder vendor; `zv.ini` is not touched, so tracking stays as it was set.
 *
 * Rows go through ActivityStore with the workspace clock set to the evening of the event date, so every stamp
 * begins with its event date and the stamps of one day differ; the clock is put back afterwards. All randomness is
 * seeded: the same collection and clock give the same history.
 */
bool fill(Workspace& workspace, QString* error, Summary* summary = nullptr);

} // namespace DemoHistory
