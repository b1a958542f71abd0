#pragma once

#include <QString>

/** The messages the rack operations share. */
namespace RackOpsMessages {

QString noSuchRack(const QString& rack);
QString noSuchTub(const QString& rack, int tub);
/** The rack window's hint while it shows no rack: racks exist, or none was made yet. */
QString chooseRackHint(bool anyRack);

} // namespace RackOpsMessages
