#pragma once

#include "workspace.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

/** One row of the scan batch, the fields of `scan`. */
struct ScanRow
{
    int num = 0;
    QString station;
    QString codeid;
    QString act;
    QString fstate;
    QString refu;
    int qty = 0;
    QString male;
    QString mmorph;
    QString sent;
    QString forc;

    bool operator==(const ScanRow&) const = default;
};

/** A tub as a rack line needs it: its animal and that animal's code, if it has one. */
struct ScanTub
{
    QString animalId; // empty for an empty tub
    std::optional<QString> code;
};

/** A rack as a rack line needs it: its `Rackid` and its tubs in table order. */
struct ScanRack
{
    QString rackId;
    QList<ScanTub> tubs;
};

/** The racks the scanned lines name, by rack code (the first rack in table order for each code). */
using ScanRackSnapshot = QHash<QString, ScanRack>;

/** A rack maintenance date a rack line sets: `lastwater`, `lastsub` or `lastspot` of the rack, as yyyyMMdd. */
struct ScanRackDate
{
    QString rackId;
    QString field;
    QString date;

    bool operator==(const ScanRackDate&) const = default;
};

/** What a batch parse gives: the rows in the order inserted (`Num` from 1), the error log, the rack dates. */
struct ScanParseResult
{
    QList<ScanRow> rows;
    QStringList log;
    QList<ScanRackDate> rackDates;

    /** The lines as the parse took them up: cased, the batch refusal runs written into their lines. Each of them
     *  parses on its own as it did here. */
    QStringList lines;
    /** For each row, the lines (indexes into lines) it came from: its own, its male's, those that added to it. */
    QList<QList<qsizetype>> rowLines;
    /** The lines that logged a problem. */
    QList<qsizetype> loggedLines;

    /**
     * The lines not fully posted, in order: those that logged a problem, gave no row, or gave a row that was not
     * posted (posted holds the `Num` of every row that was). Empty lines are left out.
     */
    QStringList unposted(const QList<int>& posted) const;
};

/**
 * The scan batch parser: scanned lines to the rows of `scan`. A pure function of its inputs (no database, files or
 * clock), so every rule can be tested line by line. docs/scanning.md describes the rules.
 */
namespace ScanParser {

/** The scan text as lines, with either line ending. */
QStringList splitLines(const QString& text);

/** Each line cased by the code case mode: "Y" upper case, "N" lower case, anything else as scanned. */
QStringList casedLines(const QStringList& lines, const ScanSettings& settings);

/**
 * A batch as a scanner that ends every code with Enter sends it, in the line form the parser reads: a bare animal
 * or rack code (nine characters, no separator) takes up the lines scanned after it that begin with a command word
 * and hold the token separator ("FEED00004^", "SHED^", "STATEFT^"), and after a breeding word a morph key, after
 * "WGHT^", "KLCH^", "LTTR^" or "FOLL^" a line of digits (the grams or the count). "REFU", "SENT" and "FORC" join
 * only a code that has taken up a word already, so a bare code followed by a line beginning with "REFU" stays the
 * batch refusal it always was; a bare code right after a line with a breeding word stays the male's line. Lines in
 * the documented form (a code and its words on one line) are left exactly as they are.
 */
QStringList joinScannedCodes(const QStringList& lines, const ScanSettings& settings);

/** The rack codes the lines name (the five characters after "RACK"), as the parser will look them up. */
QStringList rackCodes(const QStringList& lines, const ScanSettings& settings);

/**
 * Told of each line as the parse takes it up: its index among the lines after the refusal runs (never more than
 * the lines given) and the line as it is parsed. A male's line read with the line before it is not told.
 */
using LineWatcher = std::function<void(qsizetype index, const QString& line)>;

/**
 * Parses a batch for a station: casing, the batch refusal runs, then every line as an animal line or a rack line.
 * today dates the rack maintenance the rack lines record.
 */
ScanParseResult parse(const QStringList& lines, const ScanSettings& settings, const QString& station,
                      const QDate& today, const ScanRackSnapshot& racks, const LineWatcher& watcher = {});

/** The log line for a value too wide for its `scan` field, which is left out: names the field and the code. */
QString widthLogLine(const QString& field, const QString& code);

} // namespace ScanParser
