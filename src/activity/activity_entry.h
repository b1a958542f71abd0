#pragma once

#include "activity_row.h"
#include "activity_store.h"
#include "activity_vocabulary.h"
#include "clutch_records.h"
#include "feeding.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;
class Prompter;
class Workspace;

/** What the controls of the "Record Activity" dialog hold: texts as typed, so that bad input stays visible. */
struct ActivityDraft
{
    QString id;
    QDate date;
    QString activity;
    QString notes;
    QString cost;      // "Total Associated Cost"
    QString foodType;  // food box
    QString foodState; // food-state box: "L", "PK", "FT"
    QString foodQty;   // "FoodQty"
    bool regurge = false;
    bool forceFeed = false;
    bool overNight = false;
    bool foodRefused = false;
    bool scented = false;
    QString weight;       // "Weight (grams)" or, for feedings, the food's weight
    QString length;       // "Length (cm)"
    QString follicleSize; // "Follicle Size:", stored in `Length` for "Follicles"
    QString selectedSire; // after "Selected Sire is:": "NONE SELECTED", a male's `Id`, or empty
    QString maleMorph;    // "Male Morph:"
    bool sameSpeciesOnly = false;
    QString eggsLaid;
    QString eggsGood;
    QString eggsBad;
    QString eggsQuestionable;
    QString clutchId;
};

/** Which controls the dialog enables or shows, and the captions that change with the name. */
struct ActivityControls
{
    ActivityVocabulary::Mode mode = ActivityVocabulary::Mode::Plain;
    bool foodEnabled = false; // food box, food-state box, the five check boxes, "FoodQty" and its buttons
    bool measurementEnabled = false;
    QString measurementTitle = QStringLiteral("Measurements");
    QString weightCaption = QStringLiteral("Weight (grams)");
    bool lengthShown = true; // "Length (cm)", "Feet", "Inches"
    bool follicleShown = false;
    bool numberKeysShown = false;
    bool breedingShown = false;  // male list, sire captions, "Male Morph:", "Show Same Species Only"
    bool eggFieldsShown = false; // egg captions and fields, "Clutch ID"
    bool idEnabled = true;
    bool activityEnabled = true;
    bool clutchIdEnabled = true;
    bool okEnabled = true;
    bool postEditEnabled = false;
    bool deleteEnabled = false;
};

/** A row of the male list. */
struct MaleRow
{
    QString id;
    QString name;
    QString commonName;
    QString morph;
};

/** The field that has the focus when a number key is pressed. */
enum class EntryField { None, Weight, Length, FollicleSize, EggsLaid, EggsGood, EggsBad, EggsQuestionable };

/** What a stored activity asks of the windows around the dialog. */
struct EntrySaveResult
{
    ActivityRow row;
    bool clutchCreated = false; // switch to the "Clutch Data" tab
    QString clutchBarcode;
    bool printClutchLabel = false; // egg clutch with "Auto Print Clutch Label on Clutch Activity." set
};

/**
 * The "Record Activity" dialog as a service: it composes one activity row of one animal from the dialog's
 * controls, switches the fields by the activity name, proposes and prices feedings, composes clutch IDs, and
 * stores, edits or deletes the row. The dialog binds its controls to draft() and controls(), calls one method per
 * control event, and closes when a method returns anything but Outcome::Open. Every message goes through the
 * prompter. While a raw edit is under way `flags.editActivity` of the workspace is raised.
 */
class ActivityEntry
{
public:
    enum class Outcome {
        Open,    // the dialog stays open (a message may have been shown; the row is still pending)
        Stored,  // the row was stored; close
        Deleted, // the row was deleted; close
        Closed,  // closed without storing (cancel, a refused name, declined questions)
    };

    ActivityEntry(Workspace& ws, Prompter& prompter);

    static QString noneSelected() { return QStringLiteral("NONE SELECTED"); }
    static QString noActivityMessage() { return QStringLiteral("You did not enter an activity type."); }
    static QString foodQtyMessage() { return QStringLiteral("Food Qty Must be a Numeric Value."); }
    static QString rawEditQuestion()
    {
        return QStringLiteral("Are you sure you want to edit the existing activity record?");
    }
    static QString deleteClutchQuestion();
    // Openers.
    /** New activity: a new row for the animal, dated with the default activity date, no name chosen. */
    void beginNew(const QString& animalId);
    /** A quick post: a new row with the name chosen (a pending scanned food item stores a feeding at once). */
    Outcome beginQuickPost(const QString& animalId, const QString& name);
    /** Raw edit of a stored row, after its question; Closed when declined or the row is gone. */
    Outcome beginRawEdit(const QString& animalId, const QString& stamp);

    bool isOpen() const { return m_open; }
    bool isEditing() const;
    ActivityDraft& draft() { return m_draft; }
    const ActivityDraft& draft() const { return m_draft; }
    const ActivityControls& controls() const { return m_controls; }

    // Control events.
    void setDate(const QDate& date);
    /** The activity-change step; Closed when the name is refused for the animal's sex. */
    Outcome changeActivity(const QString& name);
    void setFoodType(const QString& food);
    void setFoodQty(const QString& quantity);
    /** The "FoodQty" up/down buttons; false with the conversion message when the field holds no number. */
    bool stepFoodQty(int delta);
    bool stepFollicleSize(int delta);
    /** Sets one egg count; a change of good, bad or questionable recomputes the total. */
    bool setEggCount(EntryField field, const QString& text);
    /** "Convert": pounds and ounces into grams, feet and inches into cm. */
    bool convertEnglish(const QString& pounds, const QString& ounces, const QString& feet, const QString& inches);
    bool numberKey(EntryField focused, int digit);
    bool backspaceKey(EntryField focused);

    /** Active males, by `Id`; of the animal's species only while "Show Same Species Only" is checked. */
    QList<MaleRow> males() const;
    void setSameSpeciesOnly(bool on) { m_draft.sameSpeciesOnly = on; }
    /** A click on a male: he becomes the sire and his morph the "Male Morph:" text. */
    void selectMale(const QString& id);
    /** The "Male Morph:" items: the morphs of the animal's common name, sorted. */
    QStringList maleMorphItems() const;
    /** Typing into "Male Morph:" clears the sire. */
    void typeMaleMorph(const QString& text);
    /**
     * The completion of a typed morph: the first item that begins with it (letter case ignored) as the list spells
     * it, or the text itself.
     */
    static QString completeMorph(const QStringList& items, const QString& typed);
    /** "Clutch ID" received the focus: a new clutch row's ID is composed again. */
    void recomposeClutchId();

    /** A food item the live scan leaves for the next feeding. */
    void setPendingScannedFood(const QString& food) { m_pendingFood = food; }
    const QString& pendingScannedFood() const { return m_pendingFood; }

    /**
     * The scan box: "^" is cleared, a repeated breeding command saves, a 9-character animal code selects that male
     * (then saves unless a clutch is recorded), a morph key fills "Male Morph:". Returns Open or the save's outcome;
     * scanText() holds what is left in the box.
     */
    Outcome scan(const QString& text);
    const QString& scanText() const { return m_scanText; }
    /** Whether the good-eggs field should take the focus after a scan. */
    bool scanWantsGoodEggs() const { return m_scanGoodEggs; }

    // Buttons.
    Outcome save();
    Outcome postEdit();
    Outcome deleteRecord();
    Outcome cancel();

    const EntrySaveResult& lastSave() const { return m_lastSave; }

private:
    struct Animal
    {
        QString sex;
        QString species;
        QString commonName;
    };

    void showStep();
    void loadAnimal();
    SpeciesBreeding species() const;
    void resetFood();
    void resetMeasurement();
    void resetBreeding();
    void resetClutch();
    void proposeLastFeeding();
    void computeFeedingCost();
    void composeClutchId();
    bool recomputeEggTotal();
    bool composeRow(ActivityRow& row, bool forEdit);
    bool storeNew(ActivityRow& row, QString* error);
    Outcome close(Outcome outcome);

    Workspace& m_ws;
    Prompter& m_prompter;
    ActivityStore m_store;
    Feeding m_feeding;
    ActivityDraft m_draft;
    ActivityControls m_controls;
    Animal m_animal;
    bool m_open = false;
    QString m_editStamp;
    ActivityRow m_editRow;
    QString m_pendingFood;
    QString m_scanText;
    bool m_scanGoodEggs = false;
    EntrySaveResult m_lastSave;
};
