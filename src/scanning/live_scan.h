#pragma once

#include <QString>

class Prompter;
class Workspace;

/** What the main window does after a change of its scan box's text. */
struct LiveScanStep
{
    enum class Action {
        None,             // nothing matched: the text stays in the box and the next characters are added to it
        Clear,            // the box is cleared, nothing else happens
        PrintLabel,       // "Print barcode for this animal."
        PrintExportLabel, // "Print Export Label"
        PrintEggLayLabel, // "Print Egg Laying History Label"
        QuickPost,        // the quick post of `activity`; then: Ok stores it at once, Stay leaves the dialog open
        NewActivity,      // the activity dialog on a new row of `activity`; then says what follows
        Feed,             // the Feed quick post, with `food` (when not empty) as the pending scanned food item
        ShowLastRow,      // the latest feeding was marked refused (or there was none): the last activity row
        ShowAnimal,       // `animalId` becomes the current animal, its last activity row selected
        OpenClutch,       // `animalId`'s clutch `clutchId` comes up in edit with today's hatch date
    };
    enum class Then {
        Stay,        // the dialog stays open for the keeper
        Ok,          // the dialog's OK is pressed
        WaitForMale, // the dialog's scan box is shown and takes the focus: the next scan is the male's code
        FocusLength, // the follicle size ("Length") takes the focus
    };

    Action action = Action::None;
    Then then = Then::Stay;
    QString activity;
    QString food;
    QString animalId;
    QString clutchId;

    /** Whether the box is cleared: every recognised code empties it. */
    bool clearsBox() const { return action != Action::None; }
};

/**
 * The main window's scan box: each change of its text is tested, in a fixed order, for the token separator, the
 * label words, the quick-post and breeding words, a clutch barcode after "EGG", a refusal, a food code after "FEED"
 * and a 9-character animal code. Words are recognised in upper or in lower case. handle() gives the window what to
 * do; the messages of a failed look-up go through the prompter, and the refusal of the latest feeding is written
 * here, in a transaction of its own, before handle() returns.
 */
class LiveScan
{
public:
    LiveScan(Workspace& ws, Prompter& prompter);

    /** The box now holds text; currentAnimalId is the animal the window shows (empty when none). */
    LiveScanStep handle(const QString& text, const QString& currentAnimalId);

    static QString noFoodItemMessage(const QString& foodCode);
    static QString noFeedingMessage(const QString& id);

private:
    LiveScanStep clutch(const QString& text);
    LiveScanStep refusal(const QString& animalId);
    LiveScanStep feeding(const QString& text);
    LiveScanStep animal(const QString& text);

    Workspace& m_ws;
    Prompter& m_prompter;
};
