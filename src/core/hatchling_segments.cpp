#include "hatchling_segments.h"

#include "codes.h"
#include "settings_files.h"

void HatchlingSegment::checkNumeric()
{
    // autoIncrement is left as it was, unlike in the other check methods.
    numeric = true;
    alpha = false;
    twoDigitYear = false;
    chars = 2;
    value = QStringLiteral("00");
    text = value;
}

QString HatchlingSegment::checkAutoIncrement()
{
    // The flag is cleared, not just refused, so an earlier auto increment does not survive once
    // Numeric is off.
    if (!numeric) {
        autoIncrement = false;
        return QStringLiteral("Must be numeric to be autoincrement.");
    }
    autoIncrement = true;
    return {};
}

void HatchlingSegment::checkTwoDigitYear(const QDate& today)
{
    twoDigitYear = true;
    numeric = false;
    autoIncrement = false;
    alpha = false;
    chars = 2;
    // The last two digits of the given date's year: 2026 gives "26".
    value = today.toString(QStringLiteral("yy"));
    text = value;
}

void HatchlingSegment::checkAlpha()
{
    alpha = true;
    numeric = false;
    autoIncrement = false;
    twoDigitYear = false;
    value.clear();
    text.clear();
}

void HatchlingSegment::changeValue(const QString& newValue)
{
    value = newValue;
    // When Numeric is off, the text is not copied and stays as the keeper typed it.
    if (numeric)
        text = value;
}

void HatchlingSegment::changeText(const QString& newText)
{
    text = newText;
    // With the prompt checked, chars keeps its own value instead of following the text's length.
    if (!prompt)
        chars = int(text.size());
}

QString HatchlingSegment::problem(int number) const
{
    if (!numeric)
        return {};
    bool ok = false;
    // toLongLong accepts a sign, so signs are refused separately. " 12 " passes; "+12", "-3" and
    // "1a" give the message, which quotes the value untrimmed.
    value.trimmed().toLongLong(&ok);
    if (ok && !value.trimmed().startsWith(QLatin1Char('-')) && !value.trimmed().startsWith(QLatin1Char('+')))
        return {};
    return QStringLiteral("The Current Value of segment %1 must be a number while Numeric is checked (\"%2\" is not). "
                          "Nothing was stored.")
        .arg(number)
        .arg(value);
}

namespace HatchlingSegments {

namespace {
int numberInRange(const QString& line, int high)
{
    bool ok = false;
    const int n = line.trimmed().toInt(&ok);
    // Anything that is not an integer from 1 to high gives 0: "5" as a count, or a blank line.
    return ok && n >= 1 && n <= high ? n : 0;
}
} // namespace

int count(const SettingsFiles& files)
{
    return numberInRange(files.line(SettingFile::SegsIni, 1), 4);
}

bool setCount(const SettingsFiles& files, int count, QString* error)
{
    return files.writeLines(SettingFile::SegsIni, {QString::number(count)}, error);
}

int delimiterChoice(const SettingsFiles& files)
{
    return numberInRange(files.line(SettingFile::SegsDelimitIni, 1), 3);
}

bool setDelimiterChoice(const SettingsFiles& files, int choice, QString* error)
{
    return files.writeLines(SettingFile::SegsDelimitIni, {QString::number(choice)}, error);
}

QString delimiter(int choice)
{
    switch (choice) {
    case 2:
        return QStringLiteral(".");
    case 3:
        return QStringLiteral("_");
    default:
        return QStringLiteral("-");
    }
}

QString join(const SettingsFiles& files, const QStringList& segments)
{
    return segments.join(delimiter(delimiterChoice(files)));
}

QString generationDelimiter(const SettingsFiles& files)
{
    // A missing file means no delimiter at all, unlike delimiter(), which falls back to a dash.
    if (!files.exists(SettingFile::SegsDelimitIni))
        return {};
    const QString line = files.line(SettingFile::SegsDelimitIni, 1);
    const QString choice = line.trimmed();
    if (choice == QLatin1String("1") || choice == QLatin1String("2") || choice == QLatin1String("3"))
        return delimiter(choice.toInt());
    // Any other line is returned exactly as read, blanks included.
    return line;
}

QString paddedCounter(qint64 number)
{
    return Codes::pad(number, 3);
}

QString composeId(int n, const QStringList& texts, const QString& delimiter, const QString& prefix,
                  const QString& counter)
{
    QStringList parts;
    const QString s1 = texts.value(0);
    // With n=2, texts ["", "AB"], delimiter "-", prefix "P" and counter "007", the result is
    // "P-AB-007". With n=3 and texts ["", "AB", "CD"], the empty S1 stays and the result is
    // "-P-AB-CD-007".
    if (!(s1.isEmpty() && n <= 2))
        parts << s1;
    parts << prefix;
    // Segment k comes from texts[k-1]; a missing entry gives an empty part.
    for (int k = 2; k <= n; ++k)
        parts << texts.value(k - 1);
    parts << counter;
    return parts.join(delimiter);
}

} // namespace HatchlingSegments
