#include "worker.h"

namespace Worker {

QList<WorkerOp> sharingOps()
{
    return {};
}

} // namespace Worker
