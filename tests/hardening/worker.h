#pragma once

// vexlo-worker: a test program that runs one of the program's multi-row operations on an installation, as a
// workstation would, so that tests can kill it part-way or run several at once on one data directory.
//
//   vexlo-worker --home DIR [--now yyyy-MM-ddTHH:mm:ss] OP INSTALL [ARGS...]
//
// It prints one line per result on standard output and a failure's reason on standard error; the exit status is 0
// when the operation did its work.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Prompter;
class Workspace;

struct WorkerContext
{
    Workspace& ws;
    Prompter& prompter; // answers yes to every question, as a keeper going ahead would
    QString installation;
    QStringList arguments; // what follows INSTALL
};

struct WorkerOp
{
    QString name;
    QString usage; // the arguments after INSTALL
    std::function<int(WorkerContext&)> run;
};

namespace Worker {

/** Prints the reason on standard error as one line and gives the failing exit status. */
int fail(const QString& reason);
void print(const QString& line);

// The operations, one file per group.
QList<WorkerOp> crashOps();   // worker_crash_ops.cpp: the operations the kill tests interrupt
QList<WorkerOp> sharingOps(); // worker_sharing_ops.cpp: the operations several workstations run at once

} // namespace Worker
