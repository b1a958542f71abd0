#pragma once

#include <QString>

class Prompter;
class Workspace;

/** The animal ID scheme: the generator of new animals' IDs and the rules every typed or imported ID must follow. */
class IdScheme
{
public:
    enum class Outcome {
        Skipped,   // the skip-ID-prompt flag is raised: the caller fills the ID itself, nothing was asked
        Declined,  // the keeper types an ID of their own; the counter is unchanged
        Generated, // id holds the new ID; the counter has been advanced
        Failed,    // the counter could not be read or stored; the message has been shown
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString id;
    };

    /** The longest ID an animal can have. */
    static constexpr int maxIdLength = 50;

    /**
     * Generates the ID of a new animal: asks whether the system-assigned ID is wanted; on Yes takes `NextIDNumber`
     * (0 when empty) and stores the number plus one at once, in a transaction of its own so that two workstations
     * never take the same number, then tells the keeper what was generated. On No tells the keeper to type an ID.
     */
    static Result generate(Workspace& ws, Prompter& prompter);

    /** The ID made of the prefix, the four-digit year and the number: RB-2008-17; an empty prefix gives -2008-17. */
    static QString compose(const QString& prefix, int year, qint64 number);

    /**
     * Why a typed or imported ID cannot be used: its quote or its length; empty when it is acceptable. Whether another
     * animal has the ID is proven by storing it, not here.
     */
    static QString refusal(const QString& id);

    /** The message for an ID that already belongs to another animal. */
    static QString duplicateMessage(const QString& id);
};
