/*
 * Builds the HTML fragments and folder and file names of the web inventory from animal data. Every
 * value placed in markup goes through escape, which yields only ASCII, and every name used as a
 * path part goes through safeName. The fragments are single lines; callers insert them around a
 * template's marker line. tableStart, idCell, pictureCell and tableEnd together make one two-cell
 * table row.
 */
#include "web_inventory_text.h"

#include <QLocale>
#include <QUrl>

namespace WebInventoryText {

namespace {

// The %1 is the font size, from 1 (credit line) to 4 (headings and links).
const QString kFont = QStringLiteral("<font face=\"Verdana\" size=\"%1\">");

// Only the space character is removed; tabs and other blanks stay.
QString removeBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

// Any other code gives an empty word, so sexTitle gives nullopt and sexLink shows the code itself.
QString sexWord(const QString& s)
{
    if (s == QLatin1String("M"))
        return QStringLiteral("Males");
    if (s == QLatin1String("F"))
        return QStringLiteral("Females");
    if (s == QLatin1String("U"))
        return QStringLiteral("Unsexed");
    return QString();
}

} // namespace

QString escape(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    // Walks code points rather than UTF-16 units, so a character outside the basic plane becomes
    // one numeric reference, not two.
    for (const char32_t c : value.toUcs4()) {
        switch (c) {
        case U'&':
            out += QLatin1String("&amp;");
            break;
        case U'<':
            out += QLatin1String("&lt;");
            break;
        case U'>':
            out += QLatin1String("&gt;");
            break;
        case U'"':
            out += QLatin1String("&quot;");
            break;
        case U'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            // Control characters become spaces; non-ASCII becomes a decimal reference, so 'é'
            // (U+00E9) turns into "&#233;".
            if (c < 0x20 || c == 0x7f)
                out += QLatin1Char(' ');
            else if (c < 0x80)
                out += QLatin1Char(static_cast<char>(c));
            else
                out += QStringLiteral("&#%1;").arg(static_cast<uint>(c));
        }
    }
    return out;
}

QString safeName(const QString& name)
{
    // Path separators, wildcard, quote, redirection characters and '#' and '%' are each replaced
    // by '_', so "A/B" becomes "A_B".
    static const QString refused = QStringLiteral("/\\:*?\"<>|#%");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c)) ? QLatin1Char('_') : c;
    // An empty result or one naming the current or parent folder becomes "_", so a name never
    // leaves its folder.
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        return QStringLiteral("_");
    return out;
}

QString commonNameFolder(const QString& commonName)
{
    return safeName(removeBlanks(commonName));
}

QString morphFolder(const QString& morph)
{
    // '%' is spelled out before safeName would turn it into '_': "50 % Het" gives "50pct.Het"; a
    // morph of only spaces gives "Normal".
    QString m = removeBlanks(morph);
    m.replace(QLatin1Char('%'), QLatin1String("pct."), Qt::CaseInsensitive);
    return m.isEmpty() ? QStringLiteral("Normal") : safeName(m);
}

QString sexFolder(const QString& sex)
{
    return safeName(removeBlanks(sex));
}

// Unlike the folder names, blanks in the code are kept.
QString codeName(const QString& code)
{
    return safeName(code);
}

QString priceText(double askingPrice)
{
    // -1 stands for a price to ask about.
    if (askingPrice == -1)
        return QStringLiteral("Call for Info.");
    // Every digit as stored, never an exponent; a price with cents shows both of them (12.50).
    QString text = QString::number(askingPrice, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // One digit after the point gets a second: 12.5 prints "12.5", so point is 2 and size 4,
    // giving "12.50"; 12 stays "12".
    if (point >= 0 && text.size() - point == 2)
        text += QLatin1Char('0');
    return text;
}

bool isWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString dateLine(const QString& date)
{
    return QStringLiteral("<p align=\"center\">") + kFont.arg(3) + QStringLiteral("<b>Available Animals as of - ") +
           escape(date) + QStringLiteral("</b></font></p>");
}

QString commonNameLink(const QString& c)
{
    const QString e = escape(c);
    // The link path and text both use the escaped common name as given, under "../qvxinv/".
    return QStringLiteral("<p align=\"center\">") + kFont.arg(4) + QStringLiteral("<a href=\"../qvxinv/") + e +
           QStringLiteral("/index.htm\">") + e + QStringLiteral("</a></font></p>");
}

QString homeLink(const QString& homeAddress)
{
    // The address is trimmed before escaping, as in creditLine.
    return QStringLiteral("<p align=\"left\">") + kFont.arg(2) + QStringLiteral("<b><a href=\"") +
           escape(homeAddress.trimmed()) + QStringLiteral("\">Inventory Home</a></b></font></p>");
}

QString commonNameTitle(const QString& c)
{
    return QStringLiteral("<p align=\"center\">") + kFont.arg(3) + QStringLiteral("<b>Available--") + escape(c) +
           QStringLiteral("</b></font></p>");
}

namespace {
// Left open so morphTitle and sexTitle can each close the bold, font and paragraph after their own
// suffix.
QString morphTitleHead(const QString& m, const QString& c)
{
    return QStringLiteral("<p align=\"center\">") + kFont.arg(3) + QStringLiteral("<b>Available-") + escape(m) +
           QLatin1Char('-') + escape(c);
}
} // namespace

QString morphTitle(const QString& m, const QString& c)
{
    return morphTitleHead(m, c) + QStringLiteral("</b></font></p>");
}

std::optional<QString> sexTitle(const QString& m, const QString& c, const QString& s)
{
    const QString word = sexWord(s);
    if (word.isEmpty())
        return std::nullopt;
    // "M" adds "-(MALES)" before the closing tags.
    return morphTitleHead(m, c) + QStringLiteral("-(") + word.toUpper() + QStringLiteral(")</b></font></p>");
}

QString morphLink(const QString& c, const QString& m)
{
    const QString ec = escape(c);
    const QString em = escape(m);
    // Points to "../<common>/<morph>/index.htm", labelled "<morph>-<common>".
    return QStringLiteral("<p align=\"center\">") + kFont.arg(4) + QStringLiteral("<a href=\"../") + ec +
           QLatin1Char('/') + em + QStringLiteral("/index.htm\">") + em + QLatin1Char('-') + ec +
           QStringLiteral("</a></font></p>");
}

QString sexLink(const QString& m, const QString& s)
{
    const QString word = sexWord(s);
    const QString em = escape(m);
    // Points to "../<morph>/<sex>/index.htm"; the label uses the plural word when the code is
    // known.
    return QStringLiteral("<p align=\"center\">") + kFont.arg(4) + QStringLiteral("<a href=\"../") + em +
           QLatin1Char('/') + escape(s) + QStringLiteral("/index.htm\">") + em + QLatin1Char(' ') +
           (word.isEmpty() ? escape(s) : word) + QStringLiteral("</a></font></p>");
}

QString tableStart()
{
    return QStringLiteral(
        "<div align=\"center\"><center><table border=\"2\" cellpadding=\"6\" width=\"500\"><tr><td width=\"60%\">");
}

QString idCell(const QString& k, const QString& price)
{
    const QString ek = escape(k);
    // Closes the first cell; the price arrives as text, such as priceText's result, and the ID
    // links to "<code>.htm".
    return QStringLiteral("<p align=\"center\">") + kFont.arg(2) + QStringLiteral("Animal ID: <a href=\"") + ek +
           QStringLiteral(".htm\" >") + ek + QStringLiteral("</a><br><b>Price: ") + escape(price) +
           QStringLiteral("</b></font></td>");
}

QString pictureCell(const QString& k)
{
    const QString ek = escape(k);
    // Opens the second cell with the picture "<code>.jpg" linked to the same page; tableEnd must
    // follow.
    return QStringLiteral("<td><a href=\"") + ek + QStringLiteral(".htm\" ><img src=\"") + ek +
           QStringLiteral(".jpg\" align=\"middle\"></a></font></p>");
}

QString tableEnd()
{
    return QStringLiteral("</td></tr></table></center></div>");
}

QString creditLine(const QString& productAddress)
{
    return QStringLiteral("<p align=\"center\">") + kFont.arg(1) + QStringLiteral("<a href=\"") +
           escape(productAddress.trimmed()) +
           QStringLiteral("\" target=\"_blank\">Inventory driven by VEXLO.</a></font></p>");
}

QString animalHeading(const Heading& h)
{
    const QString ek = escape(h.code);
    // The close-up image is "<code>cofo.jpg"; the heading ends with "Feeding history:" so feeding
    // lines follow it.
    return QStringLiteral("<p align=\"center\">") + kFont.arg(4) + QStringLiteral("<b>Animal ") + ek +
           QStringLiteral("</b><br> ") + escape(h.species) + QStringLiteral(" - (") + escape(h.commonName) +
           QStringLiteral(") - Sex: ") + escape(h.sex) + QStringLiteral("<br> Date of Birth: ") + escape(h.dob) +
           QStringLiteral("<br> ") + escape(h.locality) + QLatin1Char(' ') + escape(h.morph) +
           QStringLiteral("<br><b>Price: ") + escape(h.price) + QStringLiteral("</b><br><img src=\"") + ek +
           QStringLiteral("cofo.jpg\"></p><br><br></font>Feeding history:");
}

QString foodStateText(const QString& code)
{
    // Unknown codes give an empty string, leaving the italic tags in feedingLine empty.
    if (code == QLatin1String("L"))
        return QStringLiteral("Live");
    if (code == QLatin1String("FT"))
        return QStringLiteral("Frozen/Thawed");
    if (code == QLatin1String("PK"))
        return QStringLiteral("Pre-Killed");
    return QString();
}

QString feedingLine(const Feeding& f)
{
    // "Refused" appears only when the feeding was refused; otherwise the bold tags stay empty.
    return QStringLiteral("<p align=\"left\">") + kFont.arg(2) + escape(f.date) + QStringLiteral(" <b>") +
           escape(f.activity) + QStringLiteral("</b> <i>") + escape(f.foodType) + QStringLiteral("</i> (") +
           escape(f.foodQty) + QStringLiteral(") <i>") + foodStateText(f.foodState) + QStringLiteral("</i> <b>") +
           (f.refused ? QStringLiteral("Refused") : QString()) + QStringLiteral("</b><br></font></p>");
}

QString measurementLine(const QString& date, const QString& activity, const QString& weight)
{
    // The weight is shown in grams between two horizontal rules.
    return QStringLiteral("<hr><p align=\"center\">") + kFont.arg(3) + escape(date) + QStringLiteral(" <b>") +
           escape(activity) + QStringLiteral(" <i>") + escape(weight) + QStringLiteral(" grams</i></b></font><hr></p>");
}

} // namespace WebInventoryText
