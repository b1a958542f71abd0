/*
 * Holds the fixed list of messages the whole upgrade chain shows when started on the oldest
 * layout, in the order they appear, for tests to compare against a prompter's texts.
 */
#include "chain_messages.h"

const QStringList& wholeChainMessages()
{
    // A function-local static is built once, on the first call, with initialisation that is safe
    // across threads. The returned reference stays valid for the rest of the program. Each string
    // must match the program's message character for character, double spaces included, and a step
    // missing, added or moved shows as a mismatch in the whole-list comparison.
    static const QStringList messages{
        "Conversion Starting for Activity Data.",
        "Conversion 1.3 Complete for Activity Data.",
        "Conversion 1.9 Complete.",
        "Conversion Starting for Version 2.2  Please Click OK and Wait. You Will See a Message When Complete.",
        "Conversion 2.2 Complete. Please Click OK and Wait.",
        "Data upgrade to version 222 complete.",
        "Data upgrade to version 227 complete.",
        "Data upgrade to version 228 complete.",
        "Data upgrade to version 229 complete.",
        "Data upgrade to version 2210 complete.",
        "Data upgrade to version 2211 complete.",
        "Data upgrade to version 2212 complete.",
        "Data upgrade to version 2213 complete.",
        "Data upgrade to version 2215 complete.",
        "Data upgrade to version 23 complete.",
        "Data upgrade to version 231 complete.",
        "Data upgrade to version 232 complete.",
        "Data upgrade to version 303 complete.",
        "Data upgrade to version 37 complete.",
        "Data upgrade to version 39 complete.",
        "Data upgrade to version 4 complete.",
        "Data upgrade to version 45 complete.",
        "Data upgrade to version 47 complete.",
        "Data upgrade to version 48 complete.",
        "Data upgrade to activity list complete.",
        "Data upgrade 305 to activity list complete.",
        "Data upgrade to version 481 will now proceed. Click ok and wait for completion message.",
        "The database filter will be set to SHOW ALL for this update.  You may hide inactives once it is complete.  "
        "Click ok and wait.",
        "THIS MAY TAKE SEVERAL MINUTES! BE PATIENT AND WAIT FOR THE COMPLETION MESSAGE",
        "Data upgrade to version 481 complete.",
    };
    return messages;
}

