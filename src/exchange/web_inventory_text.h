#pragma once

#include <QString>
#include <optional>

/**
 * The names and generated lines of the web inventory: how common names, morphs, sexes and codes become folder and
 * file names that stay inside the inventory folder, how values are written into a page (escaped, one line, plain
 * ASCII), and the text of every generated line.
 */
namespace WebInventoryText {

/**
 * A value as page text: `&`, `<`, `>`, `"` and `'` as entities, every character outside ASCII as a numeric character
 * reference (so the lines read the same whatever encoding the keeper's template declares), line breaks and other
 * control characters as a blank (every generated line stays one line).
 */
QString escape(const QString& value);

/**
 * A name made safe for one folder or file name: every `/`, `\`, `:`, `*`, `?`, `"`, `<`, `>`, `|`, `#`, `%` and
 * control character becomes `_`; a name that is empty, `.` or `..` becomes `_`.
 */
QString safeName(const QString& name);

/** C: the common name without blanks, made safe. */
QString commonNameFolder(const QString& commonName);
/** M: the morph without blanks, every "%" as "pct.", `Normal` when empty; made safe. */
QString morphFolder(const QString& morph);
/** S: the sex without blanks, made safe. */
QString sexFolder(const QString& sex);
/** K: the animal code, made safe. */
QString codeName(const QString& code);

/** P: "Call for Info." for an asking price of -1, else the price with every stored digit and no exponent, two decimals when it has cents. */
QString priceText(double askingPrice);

/** Whether an address may stand in a link: an http or https address with a host. */
bool isWebAddress(const QString& address);

// The generated lines. Every value is escaped here; the names C, M, S and K are expected made safe already.
QString dateLine(const QString& date);
QString commonNameLink(const QString& c);
QString homeLink(const QString& homeAddress);
QString commonNameTitle(const QString& c);
QString morphTitle(const QString& m, const QString& c);
/** The sex page's title for S = `M`, `F` or `U`; nullopt for any other sex (the page is then a plain copy). */
std::optional<QString> sexTitle(const QString& m, const QString& c, const QString& s);
QString morphLink(const QString& c, const QString& m);
/** The sex link: M followed by " Males", " Females", " Unsexed", or a blank and S itself for any other sex. */
QString sexLink(const QString& m, const QString& s);
QString tableStart();
QString idCell(const QString& k, const QString& price);
QString pictureCell(const QString& k);
QString tableEnd();
QString creditLine(const QString& productAddress);

/** The values of the animal heading, as the workstation shows them. */
struct Heading
{
    QString code;
    QString species;
    QString commonName;
    QString sex;
    QString dob;
    QString locality;
    QString morph;
    QString price;
};
QString animalHeading(const Heading& h);

/** The values of a feeding line, as the workstation shows them. */
struct Feeding
{
    QString date;
    QString activity;
    QString foodType;
    QString foodQty;
    QString foodState; // the stored code: L, FT, PK or other
    bool refused = false;
};
QString feedingLine(const Feeding& f);
QString measurementLine(const QString& date, const QString& activity, const QString& weight);

/** The feeding line's food state: `Live`, `Frozen/Thawed`, `Pre-Killed` for L, FT, PK, else empty. */
QString foodStateText(const QString& code);

} // namespace WebInventoryText
