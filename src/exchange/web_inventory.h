#pragma once

#include <QString>

class Progress;
class Prompter;
class SettingsFiles;
class Workspace;

/**
 * "Create Web Inventory": turns the animals offered for sale into a static web site built from the keeper's
 * template, in the folder `Data/webinv.ini` names. Only what an earlier run wrote (listed in the folder's manifest)
 * is deleted first; nothing outside the folder is touched.
 */
class WebInventory
{
public:
    enum class Outcome {
        Declined, // the keeper answered No
        Refused,  // not configured, or a check failed; nothing was deleted or written
        Built,    // the site was written (animals() pages; none when no animal is offered)
        Failed,   // a folder or file could not be made; the pages made so far stay
    };

    struct Result
    {
        Outcome outcome = Outcome::Declined;
        int animals = 0;
        /** The animal processed last (made current), empty when none. */
        QString lastAnimalId;
        /** What was shown for a refusal or a failure. */
        QString reason;
    };

    /**
     * What `Data/webinv.ini` says, each line trimmed: the inventory folder (with a closing '/' when one is given),
     * the keeper's home page, and the address of the credit line (its default when the line is missing).
     */
    struct Settings
    {
        bool exists = false; // false: the inventory is not set up on this installation
        QString folder;
        QString homeAddress;
        QString creditAddress;
    };
    static Settings readSettings(const SettingsFiles& files);

    /** The list of what a run wrote, in the inventory folder (folders end with '/'). */
    static QString manifestName() { return QStringLiteral(".webinv-manifest"); }

    static QString question();
    static QString notConfigured();
    static QString noFolder(const QString& folder);
    static QString noTemplate(const QString& folder);
    static QString noMarker(const QString& folder);
    static QString badAddress(int line, const QString& address);
    static QString noPicture(const QString& path);
    static QString starting(const QString& folder);
    static QString recordCount(int count);
    static QString cannotCreate(const QString& path);
    static QString cannotDelete(const QString& path);
    static QString done();

    WebInventory(Workspace& ws, Prompter& prompter);

    /** Asks, checks, rebuilds the site and says "Done."; the messages go through the prompter. */
    Result run(Progress& progress);

private:
    Workspace& m_ws;
    Prompter& m_prompter;
};
