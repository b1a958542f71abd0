/*
 * Reads each change of the main window's scan box and returns a LiveScanStep that tells the window
 * what to do. handle() tests the text in a fixed order, and the first match wins; text that
 * matches nothing gives Action::None, so the box keeps growing. The clutch, feeding and animal
 * helpers only read the workspace database. They report errors and not-found messages through the
 * prompter and answer Clear when there is nothing to show. refusal() is the only one that writes,
 * inside an immediate transaction of its own.
 */
#include "live_scan.h"

#include "activity_store.h"
#include "codes.h"
#include "database.h"
#include "feeder_inventory.h"
#include "prompter.h"
#include "scan_words.h"
#include "workspace.h"

#include <QSqlQuery>

namespace {

using Action = LiveScanStep::Action;
using Then = LiveScanStep::Then;

/** A scanner sends the words in upper case; a keyboard with Caps Lock off in lower case. Mixed case is no word. */
bool holds(const QString& text, const QString& word)
{
    // The word matches as given or fully lowered, anywhere in the text, so a word inside longer
    // text also counts.
    return text.contains(word) || text.contains(word.toLower());
}

// Unless a caller says otherwise, a step keeps the dialog open (Then::Stay) and names no activity.
LiveScanStep step(Action action, const QString& activity = QString(), Then then = Then::Stay)
{
    LiveScanStep s;
    s.action = action;
    s.activity = activity;
    s.then = then;
    return s;
}

} // namespace

LiveScan::LiveScan(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

QString LiveScan::noFoodItemMessage(const QString& foodCode)
{
    return QStringLiteral("Scan error.  No Food Item ") + foodCode;
}

QString LiveScan::noFeedingMessage(const QString& id)
{
    return QStringLiteral("No Feed record to mark refused for ") + id + QStringLiteral(".");
}

LiveScanStep LiveScan::handle(const QString& text, const QString& currentAnimalId)
{
    // Empty text gives the default step, Action::None, so nothing happens and the box is not
    // cleared.
    if (text.isEmpty())
        return {};
    const QString& separator = m_ws.scan.tokenSeparator;
    // The separator counts only when it is configured and the box holds exactly the separator.
    if (!separator.isEmpty() && text == separator)
        return step(Action::Clear);

    if (holds(text, ScanWords::printLabel()))
        return step(Action::PrintLabel);
    if (holds(text, ScanWords::exportLabel()))
        return step(Action::PrintExportLabel);
    if (holds(text, ScanWords::eggLayLabel()))
        return step(Action::PrintEggLayLabel);
    // Weight is tested before the stored-word loop. It posts with Stay, which leaves the dialog
    // open, while every word in that loop presses OK.
    if (holds(text, ScanWords::weight()))
        return step(Action::QuickPost, ScanWords::activityName(ScanWords::weight()), Then::Stay);
    for (const QString& word : ScanWords::liveStoredWords()) {
        if (holds(text, word))
            return step(Action::QuickPost, ScanWords::activityName(word), Then::Ok);
    }
    for (const QString& word : ScanWords::liveMaintenanceWords()) {
        if (holds(text, word))
            return step(Action::NewActivity, ScanWords::activityName(word), Then::Ok);
    }
    for (const QString& word : ScanWords::liveBreedingWords()) {
        if (holds(text, word)) {
            // The follicle word moves the focus to Length. Every other breeding word waits for the
            // male's code.
            const Then then = word == ScanWords::follicleWord() ? Then::FocusLength : Then::WaitForMale;
            return step(Action::NewActivity, ScanWords::activityName(word), then);
        }
    }

    // An EGG clutch code is exactly 8 characters: the three letters of the prefix and then five
    // more.
    if (text.size() == 8 && holds(text, ScanWords::eggPrefix()))
        return clutch(text);
    // Refusal is tested before the 9-character codes, so text holding the refusal word is never
    // looked up as a food or animal code.
    if (holds(text, ScanWords::refused()))
        return refusal(currentAnimalId);
    // At 9 characters, text with the FEED prefix is a food code and anything else is an animal
    // code. Text of any other length that matched nothing gives None.
    if (text.size() == 9) {
        if (holds(text, ScanWords::feedPrefix()))
            return feeding(text);
        return animal(text);
    }
    return {};
}

LiveScanStep LiveScan::clutch(const QString& text)
{
    // The clutch barcode is what follows the three letters of "EGG": characters 4 to 8. It is compared exactly.
    const QString barcode = text.mid(3, 5);
    QSqlQuery q;
    QString error;
    if (!m_ws.db().select(q,
                          QStringLiteral("SELECT Master.Id, Clutch.ClutchID FROM Clutch, Master "
                                         "WHERE Clutch.FemaleID = Master.Id AND Clutch.barcode = ? ORDER BY Clutch.%1 "
                                         "LIMIT 1")
                              .arg(Database::tableOrder()),
                          {barcode}, &error)) {
        m_prompter.error(error);
        return step(Action::Clear);
    }
    // An unknown barcode, or a clutch whose dam the window does not show, is passed over without a word.
    if (!q.next())
        return step(Action::Clear);
    const QString femaleId = q.value(0).toString();
    const QString clutchId = q.value(1).toString();
    // The result row is already copied out, so the query is finished before shownMorph runs its
    // own query on the same database.
    q.finish();
    // When shownMorph is false with no error, the morph filter hides the dam: the box clears and
    // no message is shown.
    if (!m_ws.filter.shownMorph(m_ws.db(), femaleId, &error)) {
        if (!error.isEmpty())
            m_prompter.error(error);
        return step(Action::Clear);
    }
    LiveScanStep s = step(Action::OpenClutch);
    s.animalId = femaleId;
    s.clutchId = clutchId;
    return s;
}

LiveScanStep LiveScan::refusal(const QString& animalId)
{
    // With no current animal there is nothing to mark, so the box clears without a message.
    if (animalId.isEmpty())
        return step(Action::Clear);
    Database& db = m_ws.db();
    QString error;
    bool marked = false;
    {
        // The latest feeding in key order is read afresh under the write lock and only its flag is changed; the
        // transaction rolls back by itself unless committed, and every message waits until it has ended.
        Transaction transaction(db, Transaction::Mode::Immediate);
        if (!transaction.isActive()) {
            error = transaction.error();
        } else {
            ActivityStore store(m_ws);
            std::optional<ActivityRow> feeding = store.lastFeeding(animalId);
            if (feeding) {
                // The stamp is copied before the row is changed; update() uses it with the animal
                // id to find the row.
                const QString stamp = feeding->stamp;
                feeding->foodRefused = true;
                // The && stops at a failed update, so commit is never tried then. Either failure
                // leaves marked false with error set, so only the error is shown.
                marked = store.update(animalId, stamp, *feeding, &error) && transaction.commit(&error);
            }
        }
    }
    if (!error.isEmpty())
        m_prompter.error(error);
    else if (!marked)
        m_prompter.message(noFeedingMessage(animalId));
    // ShowLastRow is returned in every case, including an error and a missing feeding.
    return step(Action::ShowLastRow);
}

LiveScanStep LiveScan::feeding(const QString& text)
{
    // Characters 5 to 9, after the four letters of FEED: "FEED12345" gives "12345".
    const QString foodCode = text.mid(4, 5);
    QString error;
    const std::optional<QString> item = FeederInventory::itemForCode(m_ws.db(), foodCode, &error);
    // The Feed step is built before the look-up, so the quick post opens even when the food is
    // unknown or the look-up fails; food is then left empty.
    LiveScanStep s = step(Action::Feed, ScanWords::activityName(ScanWords::feedPrefix()));
    if (item) {
        s.food = *item;
    } else if (!error.isEmpty()) {
        m_prompter.error(error);
    } else {
        // The feeding then waits in the dialog for the keeper to choose the food: a bare code is no food name.
        m_prompter.message(noFoodItemMessage(foodCode));
    }
    return s;
}

LiveScanStep LiveScan::animal(const QString& text)
{
    const std::optional<QString> cased = Codes::casedForLookup(text, m_ws.scan.codeCaseMode);
    // When the code case mode gives no cased form of the text, the box clears without a message.
    if (!cased)
        return step(Action::Clear);
    QString error;
    const std::optional<QString> id =
        Codes::lookupAnimalId(m_ws.db(), text, m_ws.scan.codeCaseMode, Codes::UnknownCaseMode::MatchNothing, &error);
    // A look-up error is checked before the result, so a failed query never shows "not found".
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return step(Action::Clear);
    }
    if (!id) {
        // The not-found message shows the code in the case used for the look-up, not as typed.
        m_prompter.message(Codes::codeNotFoundMessage(*cased));
        return step(Action::Clear);
    }
    // A hidden animal gets its own message. A filter query error is shown instead of that message.
    if (!m_ws.filter.shownMorph(m_ws.db(), *id, &error)) {
        if (!error.isEmpty())
            m_prompter.error(error);
        else
            m_prompter.message(Codes::animalNotShownMessage(*id));
        return step(Action::Clear);
    }
    LiveScanStep s = step(Action::ShowAnimal);
    s.animalId = *id;
    return s;
}
