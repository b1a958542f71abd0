#pragma once

#include "feeding.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Progress;
struct TubRow;
class Prompter;
class Workspace;

/** The feeding prepared for one tub. */
struct TubFood
{
    QString foodType;
    QString foodState;
    int quantity = 0;
};

/** What the food editor of a flagged tub offers and starts with. */
struct TubFoodEditor
{
    QStringList foods;  // the food item list
    QStringList states; // "L", "PK", "FT"
    TubFood current;    // the tub's prepared feeding
};

/**
 * Feeding a whole rack: selecting tubs, preparing each selected animal's feeding from its last one, adjusting a
 * tub, and posting every prepared feeding to the activity history with the feeder stock drawn down, all through
 * the one feeding service. The preparation lives only while the rack window is open; resetPreparation() clears it.
 * Messages are shown only after a write has committed or rolled back.
 */
class RackFeeding
{
public:
    enum class PostOutcome { Cancelled, Posted, NothingPosted, Failed };

    RackFeeding(Workspace& ws, Prompter& prompter);

    /** "Select All": every tub of the rack holding an animal is flagged; empty tubs are left as they are. */
    bool selectAll(const QString& rack);
    /** "Select/Deselect": the tub's flag turns over (an empty tub may be flagged too). */
    bool toggleSelection(const QString& rack, int tub);

    /**
     * "Prep. Feedings": each flagged tub, in tub order, takes its animal's last feeding (empty food and 0 when it
     * has none). The gauge counts every tub of the rack. False, with the reason shown, when nothing was prepared.
     */
    bool prepare(const QString& rack, Progress& progress);

    /** "Change Food Item": the editor of a flagged tub; nullopt (and nothing shown) when the tub is not flagged. */
    std::optional<TubFoodEditor> foodEditor(const QString& rack, int tub) const;
    /** OK of the food editor: the tub takes the three values. A text wider than its field is refused. */
    bool changeFood(const QString& rack, int tub, const TubFood& food);
    /**
     * "Set food for selected tubs": every flagged tub of the rack takes the three values in one statement. The
     * number of tubs changed; 0, with the reason shown, when no tub is flagged or the food is refused.
     */
    int setFoodForSelected(const QString& rack, const TubFood& food);

    /**
     * "Post Feedings": after the keeper's Yes, one "Feed" row per flagged tub in tub order, dated recordDate and
     * stamped under the rack-posting flag, with its cost and stock draw-down when tracking is on; all in one
     * transaction. A tub whose animal the main window does not show is skipped with its message; shortages post at
     * cost 0. Messages of the run are shown after the commit; a failure stores nothing.
     */
    PostOutcome post(const QString& rack, const QDate& recordDate, Progress& progress);
    /** The rows the last post() stored. */
    int postedCount() const { return m_posted; }

    /**
     * Closing the rack window: the tubs this object selected, prepared or changed are unflagged and their prepared
     * feeding emptied. Tubs another workstation's window prepared are left as they are.
     */
    bool resetPreparation();
    /** Forgets the tubs of a rack whose preparation was dropped by other means (Clear Rack). */
    void forgetRack(const QString& rack) { m_touched.remove(rack); }

    static QStringList foodStates();
    static QString preparedMessage();
    static QString postQuestion();
    static QString postedMessage();
    static QString noMasterRecordMessage(const QString& id);
    /** Prep. Feedings: how many tubs (and which) found no food item to prepare. */
    static QString noFoodPreparedMessage(const QList<int>& tubs);
    /** Post Feedings: the tubs left out because no food item was chosen for them. */
    static QString noFoodSkippedMessage(const QString& rack, const QList<int>& tubs);
    static QString noFoodSelectedMessage(const QString& rack);
    /** No tub of the rack is selected for feeding. */
    static QString noneSelectedMessage(const QString& rack);
    /** Whether any tub of the rack is selected for feeding, as stored now. */
    bool anySelected(const QString& rack) const;
    /** The food item list, for the food editor. */
    QStringList foodItems() const;

private:
    bool rackExists(const QString& rack, QString* error) const;
    bool isShown(const QString& id, bool* shown, QString* error) const;
    /** One tub's fields set (the statement's SET list with its values); a tub that is not there says so. */
    bool updateTub(const QString& sets, QVariantList values, const QString& rack, int tub);
    /**
     * Visits each flagged tub of the rack in one immediate transaction, the gauge counting every tub, and commits
     * when no visit failed. On failure nothing is changed and error holds the reason, to be shown after it.
     */
    bool forEachFlaggedTub(const QString& rack, Progress& progress, QString* error,
                           const std::function<bool(const TubRow&, QString*)>& visit);

    Workspace& m_ws;
    Prompter& m_prompter;
    Feeding m_feeding;
    int m_posted = 0;
    QMap<QString, QSet<int>> m_touched; // by rack, the tubs whose flag or prepared feeding this object set
};
