/*
 * Drives the activity dialog for one animal: the texts the user edits are kept in a draft and the
 * state of the controls beside it, both reset group by group as the chosen activity changes its
 * mode. A new entry starts with beginNew or beginQuickPost; beginRawEdit loads a stored row and
 * sets the workspace's edit flag, which then decides whether costs are recomputed, clutch ids
 * composed and which of save or postEdit acts. Field setters, number keys and scanned text update
 * the draft; save composes an ActivityRow and writes stock, clutch numbering, the male morph, the
 * clutch and the row in one immediate transaction. postEdit rewrites a stored row and deleteRecord
 * removes it with its clutch; every ending of the dialog goes through close.
 */
#include "activity_entry.h"

#include "codes.h"
#include "morph_field.h"
#include "morph_list.h"
#include "number_text.h"
#include "prompter.h"
#include "workspace.h"

#include <QSqlQuery>
#include <algorithm>

using ActivityVocabulary::Mode;

namespace {

// Reads the texts of the dialog's number fields; the first bad one is reported.
class NumberReader
{
public:
    // Converts one field, remembering only the first error so that all fields can be read before
    // anything is reported; composeRow checks error() before trusting the values.
    std::optional<int> integer(const QString& text)
    {
        const NumberText::IntResult r = NumberText::toInt(text);
        if (!r.ok && m_error.isEmpty())
            m_error = r.error;
        return r.value;
    }
    std::optional<double> real(const QString& text)
    {
        const NumberText::RealResult r = NumberText::toReal(text);
        if (!r.ok && m_error.isEmpty())
            m_error = r.error;
        return r.value;
    }
    const QString& error() const { return m_error; }

private:
    QString m_error;
};

} // namespace

// The store and the feeding helper work on the same workspace; the feeding helper also reports
// through the prompter.
ActivityEntry::ActivityEntry(Workspace& ws, Prompter& prompter)
    : m_ws(ws), m_prompter(prompter), m_store(ws), m_feeding(ws, prompter)
{
}

// Asked by deleteRecord when the edited row names a clutch stored for the same female.
QString ActivityEntry::deleteClutchQuestion()
{
    return QStringLiteral("There is a Clutch Record for this activity that will be deleted also. Are you sure you "
                          "want to delete?");
}

// The flag lives in the workspace: beginRawEdit sets it, beginNew and close clear it.
bool ActivityEntry::isEditing() const
{
    return m_ws.flags.editActivity;
}

// Reads the sex, species and common name of the draft's animal; an unknown id leaves all three
// empty, which sexRefusal and the species lookup then see.
void ActivityEntry::loadAnimal()
{
    m_animal = {};
    QSqlQuery q;
    if (m_ws.db().select(q, QStringLiteral("SELECT Sex, Species, CommonName FROM Master WHERE Id = ?"), {m_draft.id}) &&
        q.next())
        m_animal = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

// The breeding settings of the animal's species, looked up by its species name.
SpeciesBreeding ActivityEntry::species() const
{
    return ClutchRecords::speciesOf(m_ws.db(), m_animal.species);
}

// The reset functions restore one group's draft values and controls; showStep clears all groups
// and changeActivity those the new mode does not use.
void ActivityEntry::resetFood()
{
    m_draft.foodType.clear();
    m_draft.foodState.clear();
    m_draft.foodQty.clear();
    m_draft.regurge = m_draft.forceFeed = m_draft.overNight = m_draft.foodRefused = m_draft.scented = false;
    m_controls.foodEnabled = false;
}

void ActivityEntry::resetMeasurement()
{
    m_draft.weight.clear();
    m_draft.length.clear();
    m_controls.measurementEnabled = false;
    m_controls.measurementTitle = QStringLiteral("Measurements");
    m_controls.weightCaption = QStringLiteral("Weight (grams)");
    m_controls.lengthShown = true;
}

void ActivityEntry::resetBreeding()
{
    m_draft.selectedSire = noneSelected();
    m_draft.maleMorph.clear();
    m_draft.sameSpeciesOnly = false;
    m_controls.breedingShown = false;
}

void ActivityEntry::resetClutch()
{
    m_draft.eggsLaid.clear();
    m_draft.eggsGood.clear();
    m_draft.eggsBad.clear();
    m_draft.eggsQuestionable.clear();
    m_draft.clutchId.clear();
    m_controls.eggFieldsShown = false;
}

// Returns the dialog to its neutral state before a new or edited entry is filled in.
void ActivityEntry::showStep()
{
    m_scanText.clear();
    m_scanGoodEggs = false;
    resetFood();
    resetMeasurement();
    resetBreeding();
    resetClutch();
    m_draft.follicleSize.clear();
    m_controls.follicleShown = false;
    m_controls.numberKeysShown = false;
    m_controls.mode = Mode::Plain;
    // When editing, beginRawEdit has already set the flag and the stored cost, which this keeps.
    if (!isEditing())
        m_draft.cost = QStringLiteral("0");
    // Marked open before the activity is chosen, since computeFeedingCost and save do nothing
    // while closed.
    m_open = true;
    setDate(ActivityStore::defaultDate(m_ws));
}

// The edit flag is cleared before showStep so the cost starts at "0" and a clutch id is composed
// for new clutches.
void ActivityEntry::beginNew(const QString& animalId)
{
    m_ws.flags.editActivity = false;
    m_draft = ActivityDraft();
    m_draft.id = animalId;
    m_editStamp.clear();
    loadAnimal();
    showStep();
    m_controls.idEnabled = m_controls.activityEnabled = m_controls.clutchIdEnabled = true;
    m_controls.okEnabled = true;
    m_controls.postEditEnabled = m_controls.deleteEnabled = false;
}

// The outcome is changeActivity's: Closed when the animal's sex refuses the activity, or the
// save's outcome when a scanned food is waiting.
ActivityEntry::Outcome ActivityEntry::beginQuickPost(const QString& animalId, const QString& name)
{
    beginNew(animalId);
    return changeActivity(name);
}

// Asks before opening a stored row for editing; a missing row is reported and the dialog is not
// opened.
ActivityEntry::Outcome ActivityEntry::beginRawEdit(const QString& animalId, const QString& stamp)
{
    if (!m_prompter.confirm(rawEditQuestion()))
        return Outcome::Closed;
    const std::optional<ActivityRow> row = m_store.find(animalId, stamp);
    if (!row) {
        m_prompter.error(ActivityStore::notFoundMessage());
        return Outcome::Closed;
    }
    // Set before showStep so the stored cost survives and the date change does not compose a new
    // clutch id.
    m_ws.flags.editActivity = true;
    m_editRow = *row;
    m_editStamp = stamp;
    m_draft = ActivityDraft();
    m_draft.id = row->id;
    loadAnimal();
    // An empty cost text means the row stored none.
    m_draft.cost = row->totalAssociatedCost ? QString::number(*row->totalAssociatedCost) : QString();
    showStep();
    // The stored values come back into the controls; the activity-change step then clears what the name leaves out.
    m_draft.activity = row->activity;
    m_draft.date = row->date;
    m_draft.notes = row->notes;
    m_draft.foodType = row->foodType;
    m_draft.foodState = row->foodState;
    m_draft.foodQty = row->foodQty ? QString::number(*row->foodQty) : QString();
    m_draft.regurge = row->regurge;
    m_draft.forceFeed = row->forceFeed;
    m_draft.overNight = row->overNight;
    m_draft.foodRefused = row->foodRefused;
    m_draft.scented = row->scented;
    m_draft.weight = row->weight ? QString::number(*row->weight) : QString();
    m_draft.length = row->length ? QString::number(*row->length) : QString();
    // A follicles activity keeps its size in the length column, as composeRow writes it.
    m_draft.follicleSize = m_draft.length;
    auto count = [](const std::optional<int>& v) { return v ? QString::number(*v) : QString(); };
    m_draft.eggsLaid = count(row->numEggsLaid);
    m_draft.eggsGood = count(row->numEggsGood);
    m_draft.eggsBad = count(row->numEggsBad);
    m_draft.eggsQuestionable = count(row->numEggsQuestionable);
    m_draft.clutchId = row->clutchId;
    // The row's identity is locked: OK is off, so only postEdit and deleteRecord act.
    m_controls.idEnabled = m_controls.clutchIdEnabled = m_controls.activityEnabled = false;
    m_controls.okEnabled = false;
    m_controls.postEditEnabled = m_controls.deleteEnabled = true;
    // With the edit flag on, the stored food values stay and sire and male morph come from the
    // stored row.
    return changeActivity(row->activity);
}

// A new clutch's id depends on its date, so changing the date composes it again; an edited clutch
// keeps its stored id.
void ActivityEntry::setDate(const QDate& date)
{
    m_draft.date = date;
    if (ActivityVocabulary::isClutch(m_draft.activity) && !isEditing())
        composeClutchId();
}

// Sets the mode the name belongs to and clears every group that mode does not use; returns Open
// unless a sex refusal closes the dialog or a scanned food saves it.
ActivityEntry::Outcome ActivityEntry::changeActivity(const QString& name)
{
    using namespace ActivityVocabulary;
    const bool editing = isEditing();
    m_draft.activity = name;
    // Measurements shows the number keys here; the follicles and clutch cases below turn them on
    // as well.
    m_controls.numberKeysShown = name == measurements();
    m_controls.mode = modeOf(name);
    switch (m_controls.mode) {
    case Mode::Feeding: {
        if (!editing) {
            m_draft.regurge = m_draft.forceFeed = m_draft.overNight = m_draft.foodRefused = m_draft.scented = false;
            m_draft.foodType.clear();
            m_draft.foodState.clear();
            m_draft.foodQty = QStringLiteral("1");
        }
        m_controls.foodEnabled = true;
        m_controls.measurementEnabled = true;
        m_controls.measurementTitle = QStringLiteral("Feeder Weight");
        m_controls.weightCaption = QStringLiteral("Feeder total");
        m_controls.lengthShown = false;
        m_draft.length.clear();
        resetBreeding();
        resetClutch();
        m_controls.follicleShown = false;
        m_draft.follicleSize.clear();
        // Read before proposeLastFeeding, which consumes the pending food.
        const bool scannedFood = !editing && !m_pendingFood.isEmpty();
        if (!editing) {
            m_draft.cost = QStringLiteral("0");
            proposeLastFeeding();
        }
        // Regurgitation always costs nothing, even after the last feeding was priced above.
        if (name == regurge()) {
            m_draft.cost = QStringLiteral("0");
            m_draft.regurge = true;
        }
        // A food that came from a scan is posted at once, without waiting for OK.
        if (scannedFood)
            return save();
        return Outcome::Open;
    }
    case Mode::Measurement:
        m_controls.follicleShown = false;
        m_draft.follicleSize.clear();
        resetFood();
        m_controls.measurementEnabled = true;
        m_controls.measurementTitle = QStringLiteral("Measurements");
        m_controls.weightCaption = QStringLiteral("Weight (grams)");
        m_controls.lengthShown = true;
        resetBreeding();
        resetClutch();
        if (!editing)
            m_draft.cost = QStringLiteral("0");
        return Outcome::Open;
    case Mode::Breeding: {
        if (const std::optional<QString> refusal = sexRefusal(name, m_animal.sex)) {
            m_prompter.information(*refusal);
            return close(Outcome::Closed);
        }
        const bool isFollicles = name == follicles();
        m_controls.follicleShown = isFollicles;
        m_controls.numberKeysShown = isFollicles;
        if (!isFollicles)
            m_draft.follicleSize.clear();
        resetFood();
        resetMeasurement();
        m_controls.breedingShown = true;
        resetClutch();
        // An edited row brings back its sire and the male morph stored in user2.
        if (editing) {
            m_draft.selectedSire = m_editRow.pairedWith;
            m_draft.maleMorph = m_editRow.user2;
        } else {
            m_draft.maleMorph.clear();
            // New breeding entries list only males of the female's species at first.
            m_draft.sameSpeciesOnly = true;
            m_draft.cost = QStringLiteral("0");
        }
        return Outcome::Open;
    }
    case Mode::Clutch: {
        if (const std::optional<QString> refusal = sexRefusal(name, m_animal.sex)) {
            m_prompter.information(*refusal);
            return close(Outcome::Closed);
        }
        resetFood();
        resetMeasurement();
        m_controls.follicleShown = false;
        m_draft.follicleSize.clear();
        m_controls.breedingShown = true;
        m_controls.numberKeysShown = true;
        if (editing) {
            m_draft.selectedSire = m_editRow.pairedWith;
            m_draft.maleMorph = m_editRow.user2;
        } else {
            m_draft.maleMorph.clear();
            m_draft.sameSpeciesOnly = true;
            m_draft.eggsLaid.clear();
            // The good, bad and questionable counts start at "0"; the total stays blank until one
            // of them changes.
            m_draft.eggsGood = m_draft.eggsBad = m_draft.eggsQuestionable = QStringLiteral("0");
            SpeciesBreeding breeding = species();
            QString error;
            // A numbering failure is reported, but the dialog stays open and a clutch id is still
            // composed.
            if (!ClutchRecords::startNumbering(m_ws.db(), breeding, &error))
                m_prompter.error(error);
            composeClutchId();
            m_draft.cost = QStringLiteral("0");
        }
        m_controls.eggFieldsShown = true;
        return Outcome::Open;
    }
    case Mode::Plain:
        resetFood();
        resetMeasurement();
        resetBreeding();
        resetClutch();
        m_controls.follicleShown = false;
        m_draft.follicleSize.clear();
        if (!editing)
            m_draft.cost = QStringLiteral("0");
        return Outcome::Open;
    }
    // Reached only for a mode value outside the listed cases.
    return Outcome::Open;
}

// Proposes the animal's last feeding: type and quantity when one was found, its food state in any
// case. A scanned food replaces the type with a quantity of 1; the price is recomputed when either
// applies, and the scanned food is cleared so it is used once.
void ActivityEntry::proposeLastFeeding()
{
    const ProposedFeeding last = m_feeding.proposeLast(m_draft.id);
    const bool pending = !m_pendingFood.isEmpty();
    if (last.found) {
        m_draft.foodType = last.foodType;
        m_draft.foodQty = last.quantity;
    }
    m_draft.foodState = last.foodState;
    if (pending) {
        m_draft.foodType = m_pendingFood;
        m_draft.foodQty = QStringLiteral("1");
    }
    if (last.found || pending)
        computeFeedingCost();
    m_pendingFood.clear();
}

// Edited rows keep their stored cost; when no price comes back, for example from a quantity that
// is not a number, the cost text stays as it was.
void ActivityEntry::computeFeedingCost()
{
    if (!m_open || isEditing())
        return;
    // A quantity that is not a number prices nothing; saving reports it.
    if (const std::optional<double> cost = m_feeding.price(m_draft.foodType, m_draft.foodQty))
        m_draft.cost = NumberText::money(*cost);
}

void ActivityEntry::setFoodType(const QString& food)
{
    m_draft.foodType = food;
    computeFeedingCost();
}

// Only the plain feed activity is repriced on a new quantity; other feeding names, such as
// regurgitation at 0, keep their cost.
void ActivityEntry::setFoodQty(const QString& quantity)
{
    m_draft.foodQty = quantity;
    if (!m_draft.foodType.isEmpty() && m_draft.activity == ActivityVocabulary::feed())
        computeFeedingCost();
}

// Steps the quantity: "3" with -1 becomes "2"; a blank quantity becomes "1" going up and "0" going
// down. Unreadable text is reported and nothing changes.
bool ActivityEntry::stepFoodQty(int delta)
{
    const NumberText::IntResult q = NumberText::toInt(m_draft.foodQty);
    if (!q.ok) {
        m_prompter.error(q.error);
        return false;
    }
    const int value = q.value ? *q.value + delta : (delta > 0 ? 1 : 0);
    setFoodQty(QString::number(value));
    return true;
}

bool ActivityEntry::stepFollicleSize(int delta)
{
    const NumberText::IntResult q = NumberText::toInt(m_draft.follicleSize);
    if (!q.ok) {
        m_prompter.error(q.error);
        return false;
    }
    m_draft.follicleSize = QString::number(q.value ? *q.value + delta : (delta > 0 ? 1 : 0));
    return true;
}

// The total laid is good plus bad plus questionable, blanks counting 0: 6, 1 and blank give "7".
// The first unreadable count is reported and the total is left as it was.
bool ActivityEntry::recomputeEggTotal()
{
    int total = 0;
    for (const QString* t : {&m_draft.eggsGood, &m_draft.eggsBad, &m_draft.eggsQuestionable}) {
        const NumberText::IntResult r = NumberText::toInt(*t);
        if (!r.ok) {
            m_prompter.error(r.error);
            return false;
        }
        total += r.value.value_or(0);
    }
    m_draft.eggsLaid = QString::number(total);
    return true;
}

// The total laid may be typed directly; a change to any other count recomputes it. Fields that are
// not egg counts are refused.
bool ActivityEntry::setEggCount(EntryField field, const QString& text)
{
    switch (field) {
    case EntryField::EggsLaid:
        m_draft.eggsLaid = text;
        return true;
    case EntryField::EggsGood:
        m_draft.eggsGood = text;
        break;
    case EntryField::EggsBad:
        m_draft.eggsBad = text;
        break;
    case EntryField::EggsQuestionable:
        m_draft.eggsQuestionable = text;
        break;
    default:
        return false;
    }
    return recomputeEggTotal();
}

// Converts imperial entries to the stored units: pounds times 453.592 plus ounces times 28.35 give
// grams, feet times 30.48 plus inches times 2.54 give centimetres. One pound two ounces gives
// 510.292. A blank entry counts 0; any unreadable entry changes neither field.
bool ActivityEntry::convertEnglish(const QString& pounds, const QString& ounces, const QString& feet,
                                   const QString& inches)
{
    double v[4] = {0, 0, 0, 0};
    const QString texts[4] = {pounds, ounces, feet, inches};
    for (int i = 0; i < 4; ++i) {
        const NumberText::RealResult r = NumberText::toReal(texts[i]);
        if (!r.ok) {
            m_prompter.error(r.error);
            return false;
        }
        v[i] = r.value.value_or(0.0);
    }
    m_draft.weight = QString::number(v[0] * 453.592 + v[1] * 28.35, 'g', 15);
    m_draft.length = QString::number(v[2] * 30.48 + v[3] * 2.54, 'g', 15);
    return true;
}

// Appends the digit to the focused field's text; good, bad and questionable counts go through
// setEggCount so the total follows.
bool ActivityEntry::numberKey(EntryField focused, int digit)
{
    const QString d = QString::number(digit);
    switch (focused) {
    case EntryField::Weight:
        m_draft.weight += d;
        return true;
    case EntryField::Length:
        m_draft.length += d;
        return true;
    case EntryField::FollicleSize:
        m_draft.follicleSize += d;
        return true;
    case EntryField::EggsLaid:
        m_draft.eggsLaid += d;
        return true;
    case EntryField::EggsGood:
        return setEggCount(focused, m_draft.eggsGood + d);
    case EntryField::EggsBad:
        return setEggCount(focused, m_draft.eggsBad + d);
    case EntryField::EggsQuestionable:
        return setEggCount(focused, m_draft.eggsQuestionable + d);
    case EntryField::None:
        break;
    }
    m_prompter.message(QStringLiteral("Available field not selected."));
    return false;
}

// Only weight and length can lose their last character here.
bool ActivityEntry::backspaceKey(EntryField focused)
{
    if (focused == EntryField::Weight) {
        m_draft.weight.chop(1);
        return true;
    }
    if (focused == EntryField::Length) {
        m_draft.length.chop(1);
        return true;
    }
    m_prompter.message(QStringLiteral("Weight or Length not selected."));
    return false;
}

// Lists active males, a null Inactive counting as active, ordered by Id; with sameSpeciesOnly they
// must share the female's species, a null species matching an empty one. A failed query gives an
// empty list.
QList<MaleRow> ActivityEntry::males() const
{
    QList<MaleRow> list;
    QString sql = QStringLiteral("SELECT Id, Name, CommonName, Morph FROM Master WHERE Sex = 'M' AND "
                                 "COALESCE(Inactive, 0) = 0");
    QVariantList values;
    if (m_draft.sameSpeciesOnly) {
        sql += QStringLiteral(" AND COALESCE(Species, '') = ?");
        values << m_animal.species;
    }
    sql += QStringLiteral(" ORDER BY Id");
    QSqlQuery q;
    if (m_ws.db().select(q, sql, values)) {
        while (q.next())
            list << MaleRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    }
    return list;
}

// The male morph follows the chosen sire; an unknown id leaves it empty.
void ActivityEntry::selectMale(const QString& id)
{
    m_draft.selectedSire = id;
    m_draft.maleMorph = m_ws.db().scalar(QStringLiteral("SELECT Morph FROM Master WHERE Id = ?"), {id}).toString();
}

// The morphs known for the female's common name, sorted without regard to case.
QStringList ActivityEntry::maleMorphItems() const
{
    QStringList items = MorphField::morphsFor(m_ws.db(), m_animal.commonName);
    std::sort(items.begin(), items.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return items;
}

// A typed morph no longer belongs to the sire that was chosen, so the sire is dropped.
void ActivityEntry::typeMaleMorph(const QString& text)
{
    m_draft.maleMorph = text;
    m_draft.selectedSire.clear();
}

// Completes to the first item, in list order, that starts with the typed text regardless of case:
// "al" among "Albino" and "Axanthic" gives "Albino". Empty or unmatched text comes back unchanged.
QString ActivityEntry::completeMorph(const QStringList& items, const QString& typed)
{
    if (typed.isEmpty())
        return typed;
    for (const QString& item : items) {
        if (item.startsWith(typed, Qt::CaseInsensitive))
            return item;
    }
    return typed;
}

void ActivityEntry::composeClutchId()
{
    m_draft.clutchId = ClutchRecords::clutchIdFor(species(), m_draft.date, m_draft.id);
}

void ActivityEntry::recomposeClutchId()
{
    if (ActivityVocabulary::isClutch(m_draft.activity) && !isEditing())
        composeClutchId();
}

// Handles one scanned text: "^" alone clears it, a breeding keyword saves at once, nine characters
// are an animal code for the sire, and the morph key mark with "^" at position 6 picks the male
// morph by code. In a clutch the scan then waits for the good eggs instead of saving; any other
// text is kept and ignored.
ActivityEntry::Outcome ActivityEntry::scan(const QString& text)
{
    m_scanText = text;
    m_scanGoodEggs = false;
    if (text == QLatin1String("^")) {
        m_scanText.clear();
        return Outcome::Open;
    }
    static const QStringList repeated{QStringLiteral("POVS"), QStringLiteral("povs"), QStringLiteral("OVUL"),
                                      QStringLiteral("ovul"), QStringLiteral("COPU"), QStringLiteral("copu"),
                                      QStringLiteral("SEPA"), QStringLiteral("sepa"), QStringLiteral("COUR"),
                                      QStringLiteral("cour"), QStringLiteral("PAIR"), QStringLiteral("pair")};
    // Matched as listed, upper or lower case only: "Povs" saves nothing.
    for (const QString& word : repeated) {
        if (text.contains(word))
            return save();
    }
    const bool clutch = ActivityVocabulary::isClutch(m_draft.activity);
    if (text.size() == 9) {
        // The code lookup of every scanned animal code; a case mode that matches nothing names the text as scanned.
        QString readError;
        const std::optional<QString> id = Codes::lookupAnimalId(m_ws.db(), text, m_ws.scan.codeCaseMode,
                                                                Codes::UnknownCaseMode::MatchNothing, &readError);
        if (!readError.isEmpty()) {
            m_prompter.error(readError);
            m_scanText.clear();
            return Outcome::Open;
        }
        if (!id) {
            m_prompter.message(
                Codes::codeNotFoundMessage(Codes::casedForLookup(text, m_ws.scan.codeCaseMode).value_or(text)));
            m_scanText.clear();
            return Outcome::Open;
        }
        const QString animal = *id;
        const QList<MaleRow> list = males();
        const bool listed = std::any_of(list.begin(), list.end(), [&](const MaleRow& m) { return m.id == animal; });
        if (!listed) {
            m_prompter.message(Codes::animalNotShownMessage(animal));
            // A code for a male the list does not show is refused, but the scanned text is kept.
            return Outcome::Open;
        }
        selectMale(animal);
        if (clutch) {
            m_scanGoodEggs = true;
            return Outcome::Open;
        }
        return save();
    }
    const QString mark = m_ws.scan.morphKeyMark;
    if (text.size() >= 7 && text.startsWith(mark) && text.at(6) == QLatin1Char('^')) {
        // The five characters after the mark are the morph code; the first matching morph in table
        // order wins.
        const QString morphCode = text.mid(1, 5);
        m_draft.maleMorph = m_ws.db()
                                .scalar(QStringLiteral("SELECT Morph FROM morph WHERE Code = ? ORDER BY %1 LIMIT 1")
                                            .arg(Database::tableOrder()),
                                        {morphCode})
                                .toString();
        m_scanText.clear();
        if (clutch) {
            m_scanGoodEggs = true;
            return Outcome::Open;
        }
        return save();
    }
    return Outcome::Open;
}

// Copies the draft into the row and checks it, reporting the first problem and returning false. A
// feeding needs a quantity that reads as a whole number and is not blank; all numbers are read
// before any error is shown; egg counts and clutch id are written only for clutch activities.
bool ActivityEntry::composeRow(ActivityRow& row, bool forEdit)
{
    using namespace ActivityVocabulary;
    if (m_draft.activity.isEmpty()) {
        m_prompter.message(noActivityMessage());
        return false;
    }
    row.id = m_draft.id;
    row.activity = m_draft.activity;
    row.date = m_draft.date;
    row.notes = m_draft.notes;
    // Only a real sire choice writes pairedWith, and then the male morph goes with it.
    if (m_draft.selectedSire != noneSelected()) {
        row.pairedWith = m_draft.selectedSire;
        row.user2 = m_draft.maleMorph;
    } else {
        row.pairedWith.clear();
        // Post Edit clears both; Save keeps a typed morph without a sire.
        row.user2 = forEdit ? QString() : m_draft.maleMorph;
    }
    const bool feeding = isFeeding(m_draft.activity);
    if (feeding) {
        row.foodType = m_draft.foodType;
        row.foodState = m_draft.foodState;
        const NumberText::IntResult qty = NumberText::toInt(m_draft.foodQty);
        if (!qty.ok || !qty.value) {
            m_prompter.message(foodQtyMessage());
            return false;
        }
        row.foodQty = qty.value;
        // The regurgitation name sets the flag in the draft as well, before the flags are copied
        // into the row.
        if (m_draft.activity == regurge())
            m_draft.regurge = true;
    }
    row.regurge = m_draft.regurge;
    row.forceFeed = m_draft.forceFeed;
    row.overNight = m_draft.overNight;
    row.foodRefused = m_draft.foodRefused;
    row.scented = m_draft.scented;

    NumberReader read;
    row.totalAssociatedCost = read.real(m_draft.cost);
    row.weight = read.real(m_draft.weight);
    row.length = read.real(m_draft.activity == follicles() ? m_draft.follicleSize : m_draft.length);
    if (isClutch(m_draft.activity)) {
        row.numEggsLaid = read.integer(m_draft.eggsLaid);
        row.numEggsGood = read.integer(m_draft.eggsGood);
        row.numEggsBad = read.integer(m_draft.eggsBad);
        row.numEggsQuestionable = read.integer(m_draft.eggsQuestionable);
        row.clutchId = m_draft.clutchId;
    }
    if (!read.error().isEmpty()) {
        m_prompter.error(read.error());
        return false;
    }
    return true;
}

// Runs inside save's transaction, in this order: draw down the feeder stock, advance the clutch
// number, add the male morph, insert the clutch, insert the row. Any failure returns false and the
// caller rolls all of it back.
bool ActivityEntry::storeNew(ActivityRow& row, QString* error)
{
    using namespace ActivityVocabulary;
    Database& db = m_ws.db();
    // Cleared first so a failed attempt leaves no clutch details behind.
    m_lastSave = EntrySaveResult();
    if (!m_feeding.drawDownLocked(row.activity, row.foodType, row.foodQty.value_or(0),
                                  row.totalAssociatedCost.value_or(0.0), error))
        return false;
    if (isClutch(row.activity)) {
        const SpeciesBreeding breeding = species();
        if (!ClutchRecords::advanceNumberLocked(db, breeding, error))
            return false;
        // Looked up in the table rather than the items the box happened to load, so that a sire's morph picked by a
        // click (the box never dropped down) is not added a second time; a listed morph keeps the list's spelling.
        const QString commonName = breeding.found ? breeding.commonName : m_animal.commonName;
        const std::optional<MorphList::Result> morph =
            MorphList::addLocked(db, commonName, row.user2, QString(), error, {m_animal.commonName});
        if (!morph)
            return false;
        row.user2 = morph->morph;
        const bool eggs = row.activity == eggsLaid();
        NewClutch clutch;
        clutch.clutchId = row.clutchId;
        clutch.femaleId = row.id;
        clutch.maleId = row.pairedWith;
        clutch.maleMorph = row.user2;
        clutch.date = row.date;
        clutch.eggs = eggs;
        clutch.good = row.numEggsGood;
        clutch.bad = row.numEggsBad;
        clutch.questionable = row.numEggsQuestionable;
        clutch.total = row.numEggsLaid;
        QString barcode;
        if (!ClutchRecords::insertLocked(db, clutch, breeding.found ? breeding.incubationDays : QVariant(), &barcode,
                                         error))
            return false;
        m_lastSave.clutchBarcode = barcode;
        m_lastSave.clutchCreated = true;
        // A label is printed only for clutches of laid eggs, and only when the PrintClutch setting
        // is on.
        m_lastSave.printClutchLabel = eggs && m_ws.files().isOn(SettingFile::PrintClutch);
    }
    return m_store.insert(row, error);
}

// Stores a new entry; while closed or editing it does nothing and keeps the dialog open.
ActivityEntry::Outcome ActivityEntry::save()
{
    if (!m_open || isEditing())
        return Outcome::Open;
    m_scanText.clear();
    ActivityRow row;
    if (!composeRow(row, false))
        return Outcome::Open;
    QString error;
    // Stock, counters, the new morph, the clutch and the row: all of them or none.
    Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
    if (!tx.isActive() || !storeNew(row, &error) || !tx.commit(&error)) {
        tx.rollback();
        m_lastSave = EntrySaveResult();
        // When storeNew gave no message, the transaction's own error is shown.
        m_prompter.error(error.isEmpty() ? tx.error() : error);
        return Outcome::Open;
    }
    m_lastSave.row = row;
    return close(Outcome::Stored);
}

// Rewrites the edited row, found by its id and the stamp it had when the dialog opened; while
// closed or not editing it does nothing.
ActivityEntry::Outcome ActivityEntry::postEdit()
{
    if (!m_open || !isEditing())
        return Outcome::Open;
    ActivityRow composed;
    if (!composeRow(composed, true))
        return Outcome::Open;
    QString error;
    // The row is read again under the write lock: fields the dialog does not show (units, User1) keep what the row
    // holds now, not what it held when the dialog opened.
    Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
    std::optional<ActivityRow> stored;
    if (tx.isActive()) {
        stored = m_store.find(m_editRow.id, m_editStamp);
        if (!stored)
            error = ActivityStore::notFoundMessage();
    }
    if (stored) {
        composed.lengthUnit = stored->lengthUnit;
        composed.weightUnit = stored->weightUnit;
        composed.user1 = stored->user1;
        composed.stamp = stored->stamp;
        // Stamp, month and year come from the stored row, so the rewritten row keeps them.
        composed.month = stored->month;
        composed.year = stored->year;
    }
    if (!stored || !m_store.update(m_editRow.id, m_editStamp, composed, &error) || !tx.commit(&error)) {
        tx.rollback();
        m_prompter.error(error.isEmpty() ? tx.error() : error);
        return Outcome::Open;
    }
    m_lastSave = EntrySaveResult();
    m_lastSave.row = composed;
    return close(Outcome::Stored);
}

// Deletes the edited row; when a clutch with the same female and clutch id exists, the user must
// confirm and it is deleted first, in the same transaction. Declining closes the dialog and
// deletes nothing.
ActivityEntry::Outcome ActivityEntry::deleteRecord()
{
    if (!m_open || !isEditing())
        return Outcome::Open;
    const ActivityRow& row = m_editRow;
    // The scalar is invalid when no clutch row matches.
    const bool hasClutch =
        !row.clutchId.isEmpty() &&
        m_ws.db()
            .scalar(QStringLiteral("SELECT 1 FROM Clutch WHERE FemaleID = ? AND ClutchID = ? LIMIT 1"),
                    {row.id, row.clutchId})
            .isValid();
    if (hasClutch && !m_prompter.confirm(deleteClutchQuestion()))
        return close(Outcome::Closed);
    QString error;
    Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
    const bool ok = tx.isActive() &&
                    (!hasClutch || m_ws.db().exec(QStringLiteral("DELETE FROM Clutch WHERE FemaleID = ? AND "
                                                                 "ClutchID = ?"),
                                                  {row.id, row.clutchId}, &error)) &&
                    m_store.remove(row.id, m_editStamp, &error) && tx.commit(&error);
    if (!ok) {
        tx.rollback();
        m_prompter.error(error.isEmpty() ? tx.error() : error);
        return Outcome::Open;
    }
    return close(Outcome::Deleted);
}

ActivityEntry::Outcome ActivityEntry::cancel()
{
    return close(Outcome::Closed);
}

// Ends the dialog: clears the edit flag, the pending food and the scanned text, and passes the
// outcome on; the draft and the last save stay as they are.
ActivityEntry::Outcome ActivityEntry::close(Outcome outcome)
{
    m_open = false;
    m_ws.flags.editActivity = false;
    m_pendingFood.clear();
    m_scanText.clear();
    return outcome;
}
