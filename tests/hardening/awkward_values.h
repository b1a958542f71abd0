#pragma once

// Values a keeper may type that trip careless code: quotes, LIKE wildcards, backslashes, semicolons, markup, text
// beyond ASCII and blanks at either end.

#include <QList>
#include <QString>

namespace Awkward {

inline const QString mixed = QStringLiteral("O'Brien \"Red\" 50% _x_ C:\\snakes; pair");
inline const QString foreign = QStringLiteral("Bäckström – 蛇 ✓");
inline const QString markup = QStringLiteral("<b>Tom & \"Jerry\"</b> &amp;");

/** Each awkward character alone and mixed, text beyond ASCII, markup, a comma and blanks at either end. */
inline QList<QString> texts()
{
    return {QStringLiteral("'"),  QStringLiteral("\""),          QStringLiteral("%"),
            QStringLiteral("_"),  QStringLiteral("\\"),          QStringLiteral(";"),
            mixed,                foreign,                       markup,
            QStringLiteral("Tom, Dick"), QStringLiteral("  padded both  ")};
}

/** IDs as the ID rules allow them: no quotes, at most 50 characters. */
inline QList<QString> ids()
{
    return {QStringLiteral("BP%_1"), QStringLiteral("C:\\snakes;2"), QStringLiteral("Bäck–蛇✓3"),
            QStringLiteral(" pad 4 "), QStringLiteral("x%").repeated(25)};
}

/** A text exactly as long as a field of the width, mixing the awkward characters and text beyond ASCII. */
inline QString ofWidth(int width)
{
    const QString pattern = QStringLiteral("'\"%_\\;蛇ä ");
    QString text;
    while (text.size() < width)
        text += pattern;
    return text.left(width);
}

} // namespace Awkward
