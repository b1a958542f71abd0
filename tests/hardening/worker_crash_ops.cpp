#include "worker.h"

namespace Worker {

QList<WorkerOp> crashOps()
{
    return {};
}

} // namespace Worker
