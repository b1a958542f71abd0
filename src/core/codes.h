#pragma once

#include "database.h"

#include <QString>
#include <optional>

/** The counters of `usersetup` that hand out short codes, and the padding of a number into a code. */
namespace Codes {

enum class Series {
    Animal, // nextcode: 9-digit animal codes
    Rack,   // nextrackcode: 5-digit rack codes
    Shared, // nextmorphcode: 5-digit morph, food item and clutch codes
};

QString counterField(Series series);
int width(Series series);

/** The number with zeros put in front until it has the width; a longer number is left as it is. */
QString pad(qint64 number, int width);

/**
 * Reads the counter, advances it by one and returns the padded code of the value read. Runs inside the caller's
 * transaction, which must hold the write lock (Transaction::Mode::Immediate). An empty counter counts as 1.
 * nullopt with a message when the counter holds no number or the code would not fit its field.
 */
std::optional<QString> takeNextLocked(Database& db, Series series, QString* error);

/** takeNextLocked in a transaction of its own. */
std::optional<QString> takeNext(Database& db, Series series, QString* error);

} // namespace Codes
