#pragma once

#include <QStringList>

/** Every message the whole upgrade chain shows on the oldest layout, in order. */
const QStringList& wholeChainMessages();
