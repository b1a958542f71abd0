#pragma once

#include <QString>

/** The messages the rack operations share. */
namespace RackOpsMessages {

QString noSuchRack(const QString& rack);
QString noSuchTub(const QString& rack, int tub);

} // namespace RackOpsMessages
