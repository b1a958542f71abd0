/*
 * Backs the sex and morph table of one clutch's hatchlings. load reads the clutch and its
 * hatchlings into m_rows and m_commonName, and assigns them only after every read has succeeded.
 * add fills m_rows from counts of each sex, and leaveMorph resolves a typed morph against the
 * female's common name. post then writes m_rows into the animal records in one immediate
 * transaction. load must succeed first: before it, add finds no row to fill and post has nothing
 * to write. Every message goes through the prompter, and post reports its errors only after its
 * transaction scope has closed.
 */
#include "sex_morph_entry.h"

#include "animal_details.h"
#include "clutch_records.h"

#include "database.h"
#include "morph_list.h"
#include "prompter.h"
#include "schema.h"
#include "species_list.h"

#include <QSqlQuery>

#include <algorithm>
#include <array>

namespace {

const QString kNormal = QStringLiteral("Normal");

// A value counts only when it is non-null and not blank after trimming, so a final number of "  "
// falls back to the live-born count.
bool filled(const QVariant& value)
{
    return !value.isNull() && !value.toString().trimmed().isEmpty();
}

} // namespace

SexMorphEntry::SexMorphEntry(Database& db, Prompter& prompter) : m_db(db), m_prompter(prompter) {}

QString SexMorphEntry::notGeneratedMessage()
{
    return QStringLiteral("You must generate hatchlings first.");
}

QString SexMorphEntry::newMorphQuestion()
{
    return QStringLiteral("This is a NEW Morph! Create New Morph Record?");
}

bool SexMorphEntry::load(const QString& femaleId, const QString& clutchId)
{
    QString error;
    QSqlQuery clutch;
    if (!m_db.select(clutch,
                     QStringLiteral("SELECT TrackingGenerated, FinalNumberHatchlings, FinalNumberLiveBorn FROM Clutch "
                                    "WHERE FemaleID = ? AND ClutchID = ? ORDER BY %1 LIMIT 1")
                         .arg(Database::tableOrder()),
                     {femaleId, clutchId}, &error)) {
        m_prompter.error(error);
        return false;
    }
    if (!clutch.next()) {
        m_prompter.error(QStringLiteral("The clutch %1 of %2 is not stored.").arg(clutchId, femaleId));
        return false;
    }
    if (clutch.value(0).toInt() == 0) {
        m_prompter.message(notGeneratedMessage());
        return false;
    }
    // FinalNumberHatchlings wins when filled; for example, "" with FinalNumberLiveBorn 7 gives 7.
    const QVariant finalNumber = filled(clutch.value(1)) ? clutch.value(1) : clutch.value(2);
    // A negative or non-numeric final number gives no rows, because toInt yields 0 on failure and
    // negatives are clamped.
    const int rowCount = filled(finalNumber) ? qMax(0, finalNumber.toInt()) : 0;

    // The hatchling grid's rows, in its order.
    const QueryRows hatchlings = ClutchRecords::hatchlings(m_db, clutchId, &error);
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return false;
    }
    const qsizetype idColumn = hatchlings.fields.indexOf(QStringLiteral("Id"));
    // When fewer hatchlings are stored than the final number, the trailing rows keep an empty id,
    // and post skips those rows.
    QList<SexMorphRow> rows(rowCount);
    // Hatchlings beyond the final number have no row: the table never grows past the clutch total.
    for (int row = 0; row < rowCount && row < hatchlings.rows.size(); ++row)
        rows[row].id = hatchlings.rows[row].value(idColumn).toString();

    m_commonName = m_db.scalar(QStringLiteral("SELECT CommonName FROM Master WHERE Id = ?"), {femaleId}).toString();
    m_title = QStringLiteral("Clutch Total = ") + (filled(finalNumber) ? finalNumber.toString() : QString());
    // The members are replaced only here, so a load that fails part-way leaves the previous table
    // in place.
    m_rows = rows;
    return true;
}

QStringList SexMorphEntry::morphs() const
{
    return SpeciesList::morphs(m_db, m_commonName);
}

QString SexMorphEntry::leaveMorph(const QString& text)
{
    // An empty text stays empty without a lookup or a question.
    if (text.isEmpty())
        return text;
    QString error;
    if (const std::optional<QString> listed = MorphList::find(m_db, {m_commonName}, text, &error))
        return *listed;
    // find gives nullopt both when the morph is not listed and when it fails; only a set error
    // tells the two apart.
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return QString();
    }
    // Any answer other than Yes, including closing the question, leaves the morph empty.
    if (m_prompter.ask(Prompter::Kind::Confirmation, Prompter::Buttons::YesCancel, newMorphQuestion()) !=
        Prompter::Answer::Yes)
        return QString();
    const std::optional<MorphList::Result> added = MorphList::add(m_db, m_commonName, text, &error);
    if (!added) {
        m_prompter.error(error);
        return QString();
    }
    return added->morph;
}

bool SexMorphEntry::add(const QString& males, const QString& females, const QString& unsexed, const QString& morph)
{
    const std::array<std::pair<QString, QString>, 3> counts{
        {{QStringLiteral("M"), males}, {QStringLiteral("F"), females}, {QStringLiteral("U"), unsexed}}};
    const std::array<QString, 3> captions{QStringLiteral("Number of MALES:"), QStringLiteral("Number FEMALES:"),
                                          QStringLiteral("Number UNSEXED")};
    std::array<qint64, 3> numbers{};
    qint64 total = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        bool ok = false;
        numbers[i] = counts[i].second.trimmed().toInt(&ok);
        // Each count must parse as a whole number that is not negative, and the checks run before
        // any row changes.
        if (!ok || numbers[i] < 0) {
            m_prompter.warning(QStringLiteral("\"%1\" must be a whole number of 0 or more; \"%2\" is not. No row "
                                              "was changed.")
                                   .arg(captions[i], counts[i].second));
            return false;
        }
        total += numbers[i];
    }
    const QString tooLong = Schema::widthError(QStringLiteral("Master"), {{QStringLiteral("Morph"), morph}});
    if (!tooLong.isEmpty()) {
        m_prompter.warning(tooLong + QStringLiteral(" No row was changed."));
        return false;
    }
    if (total == 0) {
        m_prompter.warning(QStringLiteral("Every count is 0: there is nothing to add. No row was changed."));
        return false;
    }
    qsizetype current = 0;
    while (current < m_rows.size() && !m_rows[current].sex.isEmpty())
        ++current;
    if (current >= m_rows.size()) {
        m_prompter.warning(QStringLiteral("Every hatchling in the table has a sex already: there is no row left to "
                                          "fill. No row was changed."));
        return false;
    }
    // An empty morph is stored in the rows as "Normal".
    const QString shownMorph = morph.isEmpty() ? kNormal : morph;
    const qsizetype last = m_rows.size() - 1;
    for (size_t i = 0; i < counts.size(); ++i) {
        // Entries past the last row all land on it, so only the last of them is kept: skip the others at once.
        const qint64 onLast = current == last ? numbers[i] : qMax<qint64>(0, numbers[i] - (last - current));
        const qint64 moving = numbers[i] - onLast;
        for (qint64 n = 0; n < moving; ++n) {
            m_rows[current] = {m_rows[current].id, counts[i].first, shownMorph};
            ++current;
        }
        if (onLast > 0)
            m_rows[last] = {m_rows[last].id, counts[i].first, shownMorph};
    }
    return true;
}

bool SexMorphEntry::post(int* written)
{
    if (written)
        *written = 0;
    // Widths are checked for every row before the transaction opens, so a too-long value writes
    // nothing.
    for (const SexMorphRow& row : m_rows) {
        const QString tooLong = Schema::widthError(
            QStringLiteral("Master"), {{QStringLiteral("Sex"), row.sex}, {QStringLiteral("Morph"), row.morph}});
        if (!tooLong.isEmpty()) {
            m_prompter.error(tooLong + QStringLiteral(" Nothing was posted."));
            return false;
        }
    }
    int count = 0;
    QString error;
    {
        Transaction tx(m_db, Transaction::Mode::Immediate);
        bool ok = tx.isActive();
        if (!ok)
            error = tx.error();
        // Empty sex or morph is written as NULL rather than "".
        const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        // The loop ends at the first failed select or update; the error then set makes the whole
        // post report failure.
        for (qsizetype i = 0; ok && i < m_rows.size(); ++i) {
            const SexMorphRow& row = m_rows[i];
            // A row the keeper filled nothing into leaves its hatchling as it is: a clutch sexed in two sittings
            // keeps what the first one posted.
            if (row.id.isEmpty() || (row.sex.isEmpty() && row.morph.isEmpty()))
                continue;
            QSqlQuery found;
            ok = m_db.select(found, QStringLiteral("SELECT Id FROM Master WHERE Id = ?"), {row.id}, &error);
            // A hatchling whose record is no longer stored is skipped without a message, and count
            // does not rise.
            if (!ok || !found.next())
                continue;
            // The select is released before the update runs on the same connection.
            found.finish();
            ok = m_db.exec(QStringLiteral("UPDATE Master SET Sex = ?, Morph = ? WHERE Id = ?"),
                           {orNull(row.sex), orNull(row.morph), row.id}, &error);
            if (ok)
                ++count;
        }
        // The commit happens only when at least one record was updated.
        if (ok && count > 0)
            ok = tx.commit(&error);
        // After any failure count is reset, so the caller never sees a partial number.
        if (!ok)
            count = 0;
    }
    if (!error.isEmpty()) {
        m_prompter.error(error + QStringLiteral(" Nothing was posted."));
        return false;
    }
    // Two cases are told apart: rows filled but none of their animals stored, or nothing filled at
    // all.
    if (count == 0) {
        const bool filled = std::any_of(m_rows.cbegin(), m_rows.cend(), [](const SexMorphRow& row) {
            return !row.id.isEmpty() && (!row.sex.isEmpty() || !row.morph.isEmpty());
        });
        m_prompter.warning(filled ? QStringLiteral("None of the hatchlings in the table is stored: nothing was posted.")
                                  : QStringLiteral("No sex or morph has been added to the table: nothing was posted."));
        return false;
    }
    if (written)
        *written = count;
    return true;
}
