/*
 * Turns the scanning window's text into rows for the scan table and a log of errors. Lines are
 * cased for lookup; Parser then drops REFU run markers and reads each line as a rack line (rack
 * prefix, five-character code) or an animal line (nine-character code, then separated tokens),
 * inserting ScanRow values or adding to the code's earlier row. Each row records the line indexes
 * that made it, and each logged error its line, so ScanParseResult::unposted can give back
 * unposted or failed lines. joinScannedCodes separately rejoins codes split from their words.
 */
#include "scan_parser.h"

#include "codes.h"
#include "scan_words.h"
#include "schema.h"

#include <QSet>

namespace ScanParser {
namespace {

// Flag words are fetched once from ScanWords; Yes is the value stored in a row's flag fields.
const QString Refu = ScanWords::refused();
const QString Sent = ScanWords::scented();
const QString Forc = ScanWords::forced();
const QString Yes = QStringLiteral("Y");

using ScanWords::isBreedingWord;
using ScanWords::isCountedWord;
using ScanWords::isObservationWord;

/** Digits only, and small enough for a count: the grams of a weight, the eggs of a clutch, a male's code. */
bool wholeNumber(const QString& text, int* value = nullptr)
{
    // Example: "250" gives 250; "", "-5", "2.5" and " 7" fail, and a digit string beyond int range
    // fails through toInt.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok && value)
        *value = number;
    return ok;
}

/** Cuts the first occurrence of the word out of the text, with the separator right after it when it is there. */
bool cutWord(QString& text, const QString& word, const QString& separator)
{
    // Example with separator ",": cutting "AB" from "xAB,12" leaves "x12"; when no separator
    // follows, only the word goes.
    const qsizetype at = text.indexOf(word);
    if (at < 0)
        return false;
    qsizetype length = word.size();
    if (!separator.isEmpty() && QStringView(text).mid(at + length).startsWith(separator))
        length += separator.size();
    text.remove(at, length);
    return true;
}

const Schema::Field& scanField(const char* name)
{
    // The name must be a field of the scan table in the schema.
    const Schema::Field* field = Schema::table(QStringLiteral("scan"))->field(QString::fromLatin1(name));
    Q_ASSERT(field);
    return *field;
}

/** The values a line carries into the rows it inserts. */
struct LineState
{
    QString fstate;
    QString refu;
    QString sent;
    QString forc;
    QString male;
    QString mmorph;
    int count = 0;
};

class Parser
{
public:
    // today is kept as yyyyMMdd text, the form rack maintenance dates are recorded in.
    Parser(const ScanSettings& settings, const QString& station, const QDate& today, const ScanRackSnapshot& racks)
        : m_settings(settings), m_station(station), m_today(today.toString(QStringLiteral("yyyyMMdd"))), m_racks(racks)
    {
    }

    ScanParseResult run(QStringList lines, const LineWatcher& watcher)
    {
        // REFU runs are resolved first because they change the line list that the consumed flags
        // and every recorded line index refer to.
        m_lines = refusalRuns(std::move(lines));
        m_consumed = QList<bool>(m_lines.size(), false);
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            // Lines taken as a male's code and empty lines are skipped, so the watcher sees only
            // lines actually parsed.
            if (m_consumed.at(i) || m_lines.at(i).isEmpty())
                continue;
            if (watcher)
                watcher(i, m_lines.at(i));
            m_line = i;
            if (m_lines.at(i).startsWith(ScanWords::rackPrefix()))
                rackLine(i);
            else
                animalLine(i);
        }
        m_result.lines = m_lines;
        return std::move(m_result);
    }

private:
    // A line beginning with REFU starts a run: it goes, and each following bare code is marked refused.
    QStringList refusalRuns(QStringList lines) const
    {
        const QString mark = Refu + m_settings.tokenSeparator;
        qsizetype i = 0;
        while (i < lines.size()) {
            if (!lines.at(i).startsWith(Refu)) {
                ++i;
                continue;
            }
            lines.removeAt(i);
            // Only lines of exactly nine characters continue a run. Example: REFU, two codes, then
            // a longer line: the REFU line goes, each code gets REFU plus the separator appended,
            // and the longer line ends the run.
            while (i < lines.size() && lines.at(i).size() == 9) {
                lines[i] += mark;
                ++i;
            }
            // The line that ended the run is examined next: it may begin another run.
        }
        return lines;
    }

    void animalLine(qsizetype i)
    {
        const QString& line = m_lines.at(i);
        // A line holding only its nine-character code has no activity and is logged.
        const QString code = line.left(9);
        QString rest = line.mid(9);
        if (rest.isEmpty()) {
            log(QStringLiteral("Scan error.  No Activity for ") + code);
            return;
        }
        LineState state;

        const QString weight = ScanWords::weight();
        // A weight line makes one row with the grams as quantity. Everything left after cutting
        // the word must be digits, e.g. code, weight word, separator, "250" gives qty 250.
        if (rest.contains(weight)) {
            cutWord(rest, weight, m_settings.tokenSeparator);
            int grams = 0;
            if (wholeNumber(rest, &grams))
                insert(code, weight, LineState{}, grams, false);
            else
                log(QStringLiteral("Weight Error.  No Gram Value for ") + code);
            return;
        }

        // Food state words are cut before tokenising, so they set fstate for every row of the line
        // instead of becoming tokens.
        cutFoodStates(rest, state);

        const QString& mark = m_settings.morphKeyMark;
        if (!mark.isEmpty()) {
            const qsizetype at = rest.indexOf(mark);
            if (at >= 0) {
                // The morph code runs from after the mark to the last character of the rest, which closes the key.
                const qsizetype from = at + mark.size();
                // The length is clamped at 0 for a mark at the very end. Example: rest "F,#M12]"
                // with mark "#" gives morph "M12" and leaves rest "F,".
                const QString morph = rest.mid(from, std::max<qsizetype>(0, rest.size() - 1 - from));
                rest.truncate(at);
                if (Schema::fits(scanField("Mmorph"), morph))
                    state.mmorph = morph;
                else
                    log(widthLogLine(QStringLiteral("Mmorph"), code));
            }
        }

        eachToken(rest, [&](const QString& token, const QString& after) {
            return animalToken(i, code, token, after, state);
        });
    }

    /** Handles one token of an animal line; true when the rest of the line is used up. */
    bool animalToken(qsizetype i, const QString& code, const QString& token, const QString& after, LineState& state)
    {
        // Once a code has a row, even one inserted by an earlier token of this same line, every
        // later token takes this branch; e.g. a feeding token followed by REFU marks that feeding
        // row as refused.
        const qsizetype existing = earliestRow(code);
        if (existing >= 0) {
            ScanRow& row = m_result.rows[existing];
            // Only the earliest row's activity is compared; a different word that is not a flag,
            // breeding or observation word inserts nothing and is not logged.
            if (row.act == token) {
                row.qty += 1;
                addedTo(existing);
                return true;
            }
            if (token == Refu || token == Sent || token == Forc) {
                // The flag goes to the first feeding row not yet refused; with none, the flag is
                // dropped.
                const qsizetype feeding = earliestUnrefusedFeeding(code);
                if (feeding >= 0) {
                    mark(m_result.rows[feeding], token);
                    addedTo(feeding);
                }
            } else if (isBreedingWord(token)) {
                takeMale(i, state);
                insert(code, token, state, 1, false);
            } else if (isObservationWord(token)) {
                insert(code, token, state, 1, false);
            }
            // false keeps tokenising; in this branch only a repeated activity ends the line.
            return false;
        }

        if (!Schema::fits(scanField("Act"), token)) {
            log(widthLogLine(QStringLiteral("Act"), code));
            return false;
        }
        bool usedUp = false;
        // A counted word takes the whole text after it as its number and ends the line. Example:
        // after "12" gives count 12, while "12," is not a whole number and gives 0, then 1 below.
        if (isCountedWord(token)) {
            int count = 0;
            state.count = wholeNumber(after, &count) ? count : 0;
            usedUp = true;
        }
        if (isBreedingWord(token))
            takeMale(i, state);
        if (token == Refu)
            state.refu = Yes;
        else if (token == Sent)
            state.sent = Yes;
        else if (token == Forc)
            state.forc = Yes;
        if (state.count == 0)
            state.count = 1;
        // withExtras lets this first row carry sent and forc from the state; rows added later for
        // the code do not.
        insert(code, token, state, state.count, true);
        return usedUp;
    }

    void rackLine(qsizetype i)
    {
        const QString& line = m_lines.at(i);
        // The five characters from position 4 are the rack code, read the same way as in
        // rackCodes.
        const QString rackCode = line.mid(4, 5);
        const QString lineRest = line.mid(9);
        if (lineRest.isEmpty()) {
            log(QStringLiteral("Scan error.  No Activity for ") + rackCode);
            return;
        }
        const auto rack = m_racks.constFind(rackCode);
        if (rack == m_racks.constEnd()) {
            log(QStringLiteral("Scan error.  Rack Code Not Found ") + rackCode);
            return;
        }

        LineState state;
        // Every occupied tub of the rack repeats the line's activity for its animal; an empty tub
        // is passed over and an animal without a code is logged.
        for (const ScanTub& tub : rack->tubs) {
            if (tub.animalId.isEmpty())
                continue;
            if (!tub.code) {
                log(QStringLiteral("Scan error.  Animal Not Found ") + tub.animalId + QStringLiteral(" in Rack ") +
                    rack->rackId);
                continue;
            }
            const QString& code = *tub.code;
            if (!Schema::fits(scanField("Codeid"), code)) {
                log(widthLogLine(QStringLiteral("Codeid"), code));
                continue;
            }
            // Each tub starts from the whole line text, but state is shared across the tubs, so a
            // refu or male set for one tub carries into the rows of later tubs.
            QString rest = lineRest;
            cutFoodStates(rest, state);
            recordMaintenance(rack->rackId, rest);
            eachToken(rest, [&](const QString& token, const QString&) {
                rackToken(i, code, token, state);
                return false;
            });
        }
    }

    void rackToken(qsizetype i, const QString& code, const QString& token, LineState& state)
    {
        const qsizetype existing = earliestRow(code);
        if (existing >= 0) {
            ScanRow& row = m_result.rows[existing];
            if (row.act == token) {
                row.qty += 1;
                addedTo(existing);
            } else if (token == Refu || token == Sent || token == Forc) {
                // Unlike animal lines, a flag marks the earliest row only when that row is a
                // feeding, and new rows never take sent or forc.
                if (row.act.startsWith(ScanWords::feedPrefix())) {
                    mark(row, token);
                    addedTo(existing);
                }
            } else if (isBreedingWord(token)) {
                takeMale(i, state);
                insert(code, token, state, 1, false);
            } else if (isObservationWord(token)) {
                insert(code, token, state, 1, false);
            }
            return;
        }
        if (!Schema::fits(scanField("Act"), token)) {
            log(widthLogLine(QStringLiteral("Act"), code));
            return;
        }
        if (isBreedingWord(token))
            takeMale(i, state);
        if (token == Refu)
            state.refu = Yes;
        insert(code, token, state, 1, false);
    }

    /** Calls handle(token, rest after it) for each token ended by the separator, until it says the line is done. */
    template <typename Handle> void eachToken(QString rest, Handle handle) const
    {
        // With no separator no token can be found, so such a line yields no rows.
        const QString& separator = m_settings.tokenSeparator;
        if (separator.isEmpty())
            return;
        // Text after the last separator is never a token: "A,B,C" with "," hands over A and B
        // only.
        for (qsizetype at = rest.indexOf(separator); at >= 0; at = rest.indexOf(separator)) {
            const QString token = rest.left(at);
            rest.remove(0, at + separator.size());
            if (handle(token, rest))
                return;
        }
    }

    void cutFoodStates(QString& rest, LineState& state) const
    {
        // Each food state word found is cut out; when several are present, the last one in
        // ScanWords' order sets fstate.
        for (const auto& [word, fstate] : ScanWords::foodStateWords()) {
            if (cutWord(rest, word, m_settings.tokenSeparator))
                state.fstate = fstate;
        }
    }

    void recordMaintenance(const QString& rackId, const QString& rest)
    {
        // A word anywhere in the rest records that rack field with today's date, once per rack and
        // field however many tubs repeat it.
        for (const auto& [word, field] : ScanWords::rackDateWords()) {
            if (!rest.contains(word))
                continue;
            const ScanRackDate date{rackId, field, m_today};
            if (!m_result.rackDates.contains(date))
                m_result.rackDates << date;
        }
    }

    // The male is the next line when it is a bare nine-digit code; it is then not parsed as a line of its own.
    void takeMale(qsizetype i, LineState& state)
    {
        // The male's line is marked consumed so run() skips it, and m_maleLine lets insert credit
        // the row to that line too.
        if (i + 1 >= m_lines.size())
            return;
        const QString& next = m_lines.at(i + 1);
        if (next.size() != 9 || !wholeNumber(next))
            return;
        state.male = next;
        m_consumed[i + 1] = true;
        m_maleLine = i + 1;
    }

    static void mark(ScanRow& row, const QString& token)
    {
        if (token == Refu)
            row.refu = Yes;
        else if (token == Sent)
            row.sent = Yes;
        else
            row.forc = Yes;
    }

    qsizetype earliestRow(const QString& code) const
    {
        const auto rows = m_rowsByCode.constFind(code);
        // A code's list is created only by insert with an index in it, so first() always has an
        // element.
        return rows == m_rowsByCode.constEnd() ? -1 : rows->first();
    }

    qsizetype earliestUnrefusedFeeding(const QString& code) const
    {
        for (const qsizetype index : m_rowsByCode.value(code)) {
            const ScanRow& row = m_result.rows.at(index);
            if (row.act.startsWith(ScanWords::feedPrefix()) && row.refu.isEmpty())
                return index;
        }
        return -1;
    }

    void insert(const QString& code, const QString& act, const LineState& state, int qty, bool withExtras)
    {
        ScanRow row;
        // num is 1-based in insertion order (the third row gets 3); unposted matches posted rows
        // by this number.
        row.num = static_cast<int>(m_result.rows.size()) + 1;
        row.station = m_station;
        row.codeid = code;
        row.act = act;
        row.fstate = state.fstate;
        row.refu = state.refu;
        row.qty = qty;
        row.male = state.male;
        row.mmorph = state.mmorph;
        if (withExtras) {
            row.sent = state.sent;
            row.forc = state.forc;
        }
        m_rowsByCode[code] << m_result.rows.size();
        m_result.rows << row;
        // The row is credited to the current line and, when a male was taken, to the male's line
        // after it, so an unposted row brings back both.
        QList<qsizetype> from{m_line};
        if (!state.male.isEmpty() && m_maleLine > m_line)
            from << m_maleLine;
        m_result.rowLines << from;
    }

    /** The line being parsed added to an earlier row: the row's fate is the line's too. */
    void addedTo(qsizetype row)
    {
        // A row grown by several lines lists each of them once.
        QList<qsizetype>& from = m_result.rowLines[row];
        if (!from.contains(m_line))
            from << m_line;
    }

    void log(const QString& line)
    {
        // The line is recorded once however many errors it logs.
        m_result.log << line;
        if (!m_result.loggedLines.contains(m_line))
            m_result.loggedLines << m_line;
    }

    const ScanSettings& m_settings;
    const QString m_station;
    const QString m_today;
    const ScanRackSnapshot& m_racks;
    QStringList m_lines;
    QList<bool> m_consumed;
    qsizetype m_line = -1;     // the line being parsed
    qsizetype m_maleLine = -1; // the male's line taken last
    QHash<QString, QList<qsizetype>> m_rowsByCode;
    ScanParseResult m_result;
};

} // namespace

QStringList splitLines(const QString& text)
{
    // Handles both \n and \r\n endings: "a\r\nb\r\n" gives {"a", "b"}.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // A final line ending closes the last line; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Joins a bare nine-character code with the following lines that continue it, for codes scanned
// apart from their words. Decisions use cased copies while the joined text keeps its original
// casing; with no separator the lines come back unchanged.
QStringList joinScannedCodes(const QStringList& lines, const ScanSettings& settings)
{
    const QString& separator = settings.tokenSeparator;
    if (separator.isEmpty())
        return lines;
    const QStringList cased = casedLines(lines, settings);
    const auto holdsWord = [&separator](const QString& line, const QStringList& words) {
        for (const QString& word : words) {
            if (line.contains(word + separator))
                return true;
        }
        return false;
    };
    QStringList commandWords{ScanWords::feedPrefix(), ScanWords::weight()};
    for (const auto& [word, fstate] : ScanWords::foodStateWords())
        commandWords << word;
    commandWords << ScanWords::breedingWords() << ScanWords::observationWords();
    const QStringList flagWords{Refu, Sent, Forc};
    QStringList numberWords = ScanWords::countedWords();
    numberWords << ScanWords::weight();
    const auto beginsWithOneOf = [](const QString& line, const QStringList& words) {
        for (const QString& word : words) {
            if (line.startsWith(word))
                return true;
        }
        return false;
    };
    const auto bareCode = [&separator](const QString& line) {
        return line.size() == 9 && !line.contains(separator) && !line.startsWith(Refu);
    };

    QStringList joined;
    qsizetype i = 0;
    while (i < lines.size()) {
        // The line after a breeding word is the male's code, as the parser reads it.
        const bool maleLine =
            !joined.isEmpty() && holdsWord(casedLines({joined.last()}, settings).first(), ScanWords::breedingWords());
        if (!bareCode(cased.at(i)) || maleLine) {
            joined << lines.at(i);
            ++i;
            continue;
        }
        QString line = lines.at(i);
        QString casedLine = cased.at(i);
        bool tookWord = false;
        ++i;
        while (i < lines.size()) {
            const QString& next = cased.at(i);
            bool joins = false;
            // The first continuation must begin with a command word; flag words, a morph key after
            // a breeding word and a number after a counted word join only after that.
            if (next.contains(separator) && beginsWithOneOf(next, commandWords))
                joins = true;
            else if (tookWord && next.contains(separator) && beginsWithOneOf(next, flagWords))
                joins = true;
            else if (tookWord && !settings.morphKeyMark.isEmpty() && next.startsWith(settings.morphKeyMark) &&
                     holdsWord(casedLine, ScanWords::breedingWords()))
                joins = true;
            else if (tookWord && next.size() != 9 && wholeNumber(next)) {
                // Example: a cased line ending in a counted word plus separator, then "12", joins;
                // a nine-character number never joins, being read as a code.
                for (const QString& word : numberWords)
                    joins = joins || casedLine.endsWith(word + separator);
            }
            if (!joins)
                break;
            line += lines.at(i);
            casedLine += next;
            tookWord = true;
            ++i;
        }
        joined << line;
    }
    return joined;
}

QStringList casedLines(const QStringList& lines, const ScanSettings& settings)
{
    QStringList cased;
    cased.reserve(lines.size());
    for (const QString& line : lines)
        cased << *Codes::casedForLookup(line, settings.codeCaseMode, Codes::UnknownCaseMode::AsScanned);
    return cased;
}

QStringList rackCodes(const QStringList& lines, const ScanSettings& settings)
{
    QStringList codes;
    QSet<QString> seen;
    // Rack codes keep first-seen order and repeats are dropped.
    for (const QString& line : casedLines(lines, settings)) {
        if (!line.startsWith(ScanWords::rackPrefix()))
            continue;
        const QString code = line.mid(4, 5);
        if (!seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    }
    return codes;
}

ScanParseResult parse(const QStringList& lines, const ScanSettings& settings, const QString& station,
                      const QDate& today, const ScanRackSnapshot& racks, const LineWatcher& watcher)
{
    // The parser sees the cased lines, so its result's lines are the cased text, not the original.
    return Parser(settings, station, today, racks).run(casedLines(lines, settings), watcher);
}

QString widthLogLine(const QString& field, const QString& code)
{
    const Schema::Field* f = Schema::table(QStringLiteral("scan"))->field(field);
    // Falls back to the bare field name when the schema has no such field.
    return QStringLiteral("Scan error.  ") + (f ? Schema::widthMessage(*f) : field) +
           QStringLiteral("  Left out for ") + code;
}

} // namespace ScanParser

QStringList ScanParseResult::unposted(const QList<int>& posted) const
{
    QList<bool> done(lines.size(), false);
    QList<bool> failed(lines.size(), false);
    for (qsizetype r = 0; r < rows.size() && r < rowLines.size(); ++r) {
        const bool rowPosted = posted.contains(rows.at(r).num);
        for (const qsizetype line : rowLines.at(r)) {
            // Out-of-range line indexes are ignored.
            if (line < 0 || line >= lines.size())
                continue;
            done[line] = true;
            failed[line] = failed.at(line) || !rowPosted;
        }
    }
    for (const qsizetype line : loggedLines) {
        if (line >= 0 && line < failed.size())
            failed[line] = true;
    }
    QStringList kept;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Empty lines are never given back.
        if (!lines.at(i).isEmpty() && (failed.at(i) || !done.at(i)))
            kept << lines.at(i);
    }
    return kept;
}
