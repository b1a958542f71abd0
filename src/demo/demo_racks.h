#pragma once

#include <QString>

class Workspace;

/**
 * The demo collection's racks: two racks made as "New Rack" makes them, the ball pythons placed by scanning their
 * codes tub by tub (with one tub left empty) and the other living animals through the picker's placement, and the
 * racks' water, spot and substrate tasks with schedules, some of them overdue.
 */
namespace DemoRacks {

struct Summary
{
    int racks = 0;
    int housed = 0;
};

/** Runs after DemoHatchlings::hatch(); each rack and each placement is stored in a transaction of its own. */
bool house(Workspace& workspace, QString* error, Summary* summary = nullptr);

} // namespace DemoRacks
