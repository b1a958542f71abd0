#include "rack_ops_messages.h"

namespace RackOpsMessages {

QString noSuchRack(const QString& rack)
{
    return QStringLiteral("Rack %1 not found.").arg(rack);
}

QString noSuchTub(const QString& rack, int tub)
{
    return QStringLiteral("Rack %1 has no tub %2.").arg(rack).arg(tub);
}

} // namespace RackOpsMessages
