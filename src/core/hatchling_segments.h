#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class SettingsFiles;

/** One hatchling ID segment as the setup edits it: the flags, the current value and the text it will give. */
struct HatchlingSegment
{
    bool numeric = false;
    bool autoIncrement = false;
    bool twoDigitYear = false;
    bool alpha = false;
    bool prompt = false;
    QString value;
    QString text; // as stored: an empty text gives an empty segment
    int chars = 0;

    bool operator==(const HatchlingSegment&) const = default;

    /** "Numeric" checked: Alpha and 2 digit year off, two characters, value 00 copied into the text. */
    void checkNumeric();
    /** "Auto increment" checked: refused with its message (returned) unless Numeric is checked. */
    QString checkAutoIncrement();
    /** "2 digit year" checked: Numeric, Auto increment and Alpha off, two characters, the year of today as the value.
     */
    void checkTwoDigitYear(const QDate& today);
    /** "Alpha" checked: Numeric, Auto increment and 2 digit year off, value and text emptied. */
    void checkAlpha();
    /** "Current Value:" changed: copied into the text while Numeric is checked. */
    void changeValue(const QString& newValue);
    /** "Segment Will Be:" changed: the number of characters follows its length unless the prompt is checked. */
    void changeText(const QString& newText);

    /** The message for a value that is not a number while Numeric is checked; empty when the segment is sound. */
    QString problem(int number) const;
};

/** The number of segments (`Data/segs.ini`) and their delimiter (`Data/segsdelimit.ini`). */
namespace HatchlingSegments {

/** The number of segments, 1 to 4; 0 when the file is missing or holds no number in that range. */
int count(const SettingsFiles& files);
bool setCount(const SettingsFiles& files, int count, QString* error);

/** The delimiter choice: 1 dash, 2 period, 3 underscore; 0 when the file is missing or holds another value. */
int delimiterChoice(const SettingsFiles& files);
bool setDelimiterChoice(const SettingsFiles& files, int choice, QString* error);
/** The delimiter text of a choice: "-", "." or "_" (a dash for anything else). */
QString delimiter(int choice);
/** The segment texts joined with the delimiter of the file. */
QString join(const SettingsFiles& files, const QStringList& segments);

/**
 * The delimiter hatchling IDs are built with: "1" a dash, "2" a period, "3" an underscore; any other non-empty first
 * line of the file is the delimiter itself; a missing file or an empty first line means none.
 */
QString generationDelimiter(const SettingsFiles& files);

/** A hatchling ID counter: decimal, with leading zeros to at least three digits ("7" gives "007"). */
QString paddedCounter(qint64 number);

/**
 * A hatchling ID from n segments (1 to 4; texts holds at least n), the delimiter, the species' clutch prefix and its
 * padded counter: S1 D P D [S2 D [S3 D [S4 D]]] C. With one or two segments an empty S1 is left out with its
 * delimiter; with three or four it stays, so the ID begins with the delimiter.
 */
QString composeId(int n, const QStringList& texts, const QString& delimiter, const QString& prefix,
                  const QString& counter);

} // namespace HatchlingSegments
