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

QString chooseRackHint(bool anyRack)
{
    return anyRack ? QStringLiteral("No rack is chosen.  Choose one under \"Select Rack\", scan a rack label, or make "
                                    "a new one with File > New Rack.")
                   : QStringLiteral("No rack has been made yet.  Make one with File > New Rack.");
}

} // namespace RackOpsMessages
