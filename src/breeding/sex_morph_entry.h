#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;
class Prompter;

/** One row of the sex and morph table: a hatchling's `Id` with the sex and morph to be posted to it. */
struct SexMorphRow
{
    QString id;
    QString sex;
    QString morph;

    bool operator==(const SexMorphRow&) const = default;
};

/**
 * Sex and morph entry for the hatchlings of a clutch: the table of the clutch's hatchlings, filled by counts of
 * males, females and unsexed with one morph at a time, then posted into the animal records in one transaction.
 * Every message goes through the prompter, and none while a transaction is open.
 */
class SexMorphEntry
{
public:
    SexMorphEntry(Database& db, Prompter& prompter);

    /**
     * Loads the clutch of the female: its final number (`FinalNumberHatchlings` when filled, else
     * `FinalNumberLiveBorn`) gives the number of rows, and the clutch's hatchlings (`Master2.ClutchID`, in the
     * order their animal records were stored) fill them from the first with empty sex and morph. False with the
     * message shown when the hatchlings were not generated yet or the clutch cannot be read; the table is then
     * left as it was.
     */
    bool load(const QString& femaleId, const QString& clutchId);

    /** "Clutch Total = " and the final number. */
    QString title() const { return m_title; }
    /** The common name of the female, whose morphs are offered. */
    QString commonName() const { return m_commonName; }
    const QList<SexMorphRow>& rows() const { return m_rows; }

    /** The morphs of the common name, sorted by name. */
    QStringList morphs() const;

    /**
     * Leaving the morph text: a morph listed for the common name (letter case ignored) comes back as the list spells
     * it; a new one is added with the next shared morph code when the keeper answers Yes to the question, and an
     * empty text comes back on Cancel or when it cannot be added (the message is then shown).
     */
    QString leaveMorph(const QString& text);

    /**
     * "Add Sex/Morph Data to Clutch": from the first row without a sex, the males, then the females, then the
     * unsexed get their sex and the morph ("Normal" when empty), one row each; entries past the last row go on
     * overwriting the last row. Counts that are not whole numbers of 0 or more, a morph too long for the animal
     * record, nothing to add or no row left without a sex change nothing and say why. True when rows were filled.
     */
    bool add(const QString& males, const QString& females, const QString& unsexed, const QString& morph);

    /**
     * "Post to Hatchling Records": every row's hatchling, read afresh inside one transaction, gets the row's sex and
     * morph; a row left without sex and morph leaves its hatchling as stored, and rows whose animal is not stored
     * are skipped. Nothing else of the
     * animal is written. False with the message shown when nothing could be posted or the write failed (nothing is
     * then changed). written receives the number of animal records written.
     */
    bool post(int* written = nullptr);

    /** The message of the check before the window opens. */
    static QString notGeneratedMessage();
    /** The question asked for a morph not yet listed. */
    static QString newMorphQuestion();

private:
    Database& m_db;
    Prompter& m_prompter;
    QString m_title;
    QString m_commonName;
    QList<SexMorphRow> m_rows;
};
