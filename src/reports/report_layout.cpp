/*
 * Turns a report definition and its fetched rows into pages of positioned items. layOut builds a
 * Layouter whose run first loads every subreport definition, then lays out either a sheet of
 * labels or banded pages, then adds the page footers to each page, and last fills the texts that
 * show the page count. The banded layout walks the rows once: it closes group footers and opens
 * group headers wherever a group's value changes, and it places each band through placeBody.
 * placeBody starts a new page when the band does not fit and prints the open group headers again
 * there. Texts are filled from a Scope naming the current row and the rows that totals and charts
 * cover. Pictures, the setup row, the logo and subreport definitions are read once and kept for
 * the rest of the run.
 */
#include "report_layout.h"

#include "animal_photos.h"
#include "database.h"
#include "date_text.h"
#include "report_locator.h"
#include "report_text.h"
#include "schema.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ReportLayout {

namespace {

// Lengths compare with this much play, so that bands adding up to a page exactly still fit on it.
constexpr double kPlay = 1e-6;
// Pictures are decoded at no more than this resolution for the box they are printed in: a camera picture on a cage
// card needs a fraction of its pixels, and decoding (and keeping) fewer is what keeps a thousand cards fast.
constexpr double kImageDpi = 150;

/** The rows a band is filled from: the row for its fields and the rows its charts plot. */
struct Scope
{
    // The definition whose totals, parameters and title the texts use, so a subreport fills its
    // texts from its own definition.
    const ReportDefinition* def = nullptr;
    // The rows values are read from: the main report's rows, or the rows fetched for one
    // subreport.
    const ReportRows* rows = nullptr;
    // The row fields are read from; -1 when there is none, as for a report with no rows.
    int row = -1;
    // first and last bound the rows that totals and charts cover (inclusive): the whole report,
    // one group, or the single row of a detail band.
    int first = 0;
    int last = -1;
};

/** A text that shows {Page.Count}: filled once every page is laid out. */
struct Pending
{
    // The page index and the item's index in that page's items, which together locate the text to
    // refill.
    int page = 0;
    int item = 0;
    // Points into a definition's item, which stays put once the subreports are loaded; the parts
    // are filled again with the real page count.
    const QList<TextPart>* parts = nullptr;
    // Kept by value so the text is refilled with the same row and totals range it was first filled
    // with.
    Scope scope;
};

bool showsPageCount(const QList<TextPart>& parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [](const TextPart& p) { return p.kind == TextPart::Kind::PageCount; });
}

Schema::FieldType fieldType(const ReportField& field)
{
    return ReportDefinition::fieldType(field);
}


// Takes a date from a date, a date-time or a text value; the text goes through DateText::fromAny,
// and an unreadable one gives an invalid date.
QDate toDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return DateText::fromAny(v.toString());
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    // A stored date-time text with a space between date and time is read as ISO once the space
    // becomes a T; when that fails, a date alone gives the start of that day.
    const QString text = v.toString().trimmed();
    QDateTime moment = QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    if (!moment.isValid()) {
        const QDate date = DateText::fromStored(text);
        if (date.isValid())
            moment = date.startOfDay();
    }
    return moment;
}

// Flags are stored as 1 and 0; older data may hold True and False. An empty flag is false, as the data model has it.
bool isTrue(const QVariant& v)
{
    // Texts compare case-insensitively, so "TRUE", "True" and "1" are true and "0", "" and "False"
    // are false; other values count as true when their number is not zero.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
    }
    return v.toDouble() != 0;
}

// `0`, `0.00` or `#,##0.00`: the number of decimals after the point, with thousands separated by commas for `#,##`.
QString formatNumber(double value, const QString& pattern)
{
    // Decimals are the characters after the point: "0.00" gives 2 and "0" gives 0. Worked example:
    // -1234.5 with "#,##0.00" gives "1234.50", the comma goes in 3 digits before the point as
    // "1,234.50", and the result is "-1,234.50".
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    QString digits = QString::number(std::abs(value), 'f', decimals);
    if (pattern.startsWith(QLatin1String("#,##"))) {
        const qsizetype dot = digits.indexOf(QLatin1Char('.'));
        for (qsizetype i = (dot < 0 ? digits.size() : dot) - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
    }
    // A value that rounds to all zeros loses its minus sign: -0.001 with "0.00" prints "0.00", not
    // "-0.00".
    const bool zero = std::all_of(digits.begin(), digits.end(), [](QChar c) { return !c.isDigit() || c == u'0'; });
    return value < 0 && !zero ? QLatin1Char('-') + digits : digits;
}

/** A total over the scope's rows, shown in the format (a number pattern) or as the number is. */
QString totalText(const Scope& scope, const QString& name, const QString& format)
{
    // Totals are found by exact name; an unknown name prints nothing.
    const auto total = std::find_if(scope.def->totals.begin(), scope.def->totals.end(),
                                    [&](const ReportTotal& t) { return t.name == name; });
    if (total == scope.def->totals.end())
        return {};
    using F = ReportTotal::Function;
    qint64 count = 0;
    double sum = 0, low = 0, high = 0;
    QSet<QString> seen;
    // Only rows inside both the scope and the fetched rows are counted; a scope with last -1
    // counts nothing.
    for (int r = std::max(0, scope.first); r <= scope.last && r < scope.rows->rows.size(); ++r) {
        // A total with a `when` formula counts only the rows where ReportRows reports that
        // condition as holding, under the same key items use.
        if (total->condition >= 0 && !scope.rows->highlighted(r, ReportDefinition::conditionKey(total->condition)))
            continue;
        // A total without a field counts rows whatever its function, so such a Sum or Average
        // stays at 0.
        if (total->field.isEmpty()) {
            ++count;
            continue;
        }
        const QVariant v = scope.rows->value(r, total->field);
        const QString text = v.isNull() ? QString() : v.toString().trimmed();
        // Null and blank values are skipped for every function, so they neither count nor pull an
        // average or minimum down.
        if (text.isEmpty())
            continue;
        if (total->function == F::Count) {
            // For a distinct count, values are compared as trimmed texts: "5" and "5.0" count as
            // two.
            if (!total->distinct || !seen.contains(text)) {
                seen.insert(text);
                ++count;
            }
            continue;
        }
        bool ok = false;
        const double n = text.toDouble(&ok);
        if (!ok)
            continue;
        // The first number read starts both the low and the high value; after that they only
        // narrow or widen.
        low = count == 0 ? n : std::min(low, n);
        high = count == 0 ? n : std::max(high, n);
        sum += n;
        ++count;
    }
    double value = 0;
    switch (total->function) {
    case F::Count:
        // A count uses the pattern too, e.g. 1200 rows with "#,##0" prints "1,200".
        return format.isEmpty() ? QString::number(count) : formatNumber(double(count), format);
    case F::Sum:
        value = sum;
        break;
    case F::Average:
        // With no numeric rows, average, minimum and maximum print nothing rather than 0; a sum
        // prints 0.
        if (count == 0)
            return {};
        value = sum / double(count);
        break;
    case F::Minimum:
    case F::Maximum:
        if (count == 0)
            return {};
        value = total->function == F::Minimum ? low : high;
        break;
    }
    // Without a pattern a number prints in up to 15 significant digits, e.g. 2.5 stays "2.5" and
    // 10 stays "10".
    return format.isEmpty() ? QString::number(value, 'g', 15) : formatNumber(value, format);
}

// Cuts a rect to the area it is printed in; false when nothing of it is left. A line may have no width or height.
bool cutTo(QRectF* rect, const QRectF& area)
{
    const double left = std::max(rect->left(), area.left());
    const double top = std::max(rect->top(), area.top());
    const double right = std::min(rect->right(), area.right());
    const double bottom = std::min(rect->bottom(), area.bottom());
    // kPlay lets a rect that touches the area's edge, or a line with no width, still count as
    // inside.
    if (right < left - kPlay || bottom < top - kPlay)
        return false;
    *rect = QRectF(QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom)));
    return true;
}

// True when the rect lies wholly in the area, within kPlay; used for items that are left out
// rather than cut.
bool inside(const QRectF& rect, const QRectF& area)
{
    return rect.left() >= area.left() - kPlay && rect.top() >= area.top() - kPlay &&
           rect.right() <= area.right() + kPlay && rect.bottom() <= area.bottom() + kPlay;
}

// Decodes picture bytes no finer than kImageDpi for the box, in points. Worked example: a
// 3000x2000 pixel picture in a 72x72 point box gives scale min(0.024, 0.036) * 150/72 = 0.05, so
// it is read at 150x100 pixels.
QImage decodePicture(const QByteArray& data, const QSizeF& box)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty() && !box.isEmpty()) {
        const double scale = std::min(box.width() / full.width(), box.height() / full.height()) * kImageDpi / 72.0;
        // Pictures already at or below that resolution are read at full size and never scaled up.
        if (scale < 1)
            reader.setScaledSize(QSize(std::max(1, int(std::lround(full.width() * scale))),
                                       std::max(1, int(std::lround(full.height() * scale)))));
    }
    return reader.read();
}

// Holds all the state of one layout run; it is built, run once and discarded by layOut.
class Layouter
{
public:
    Layouter(const ReportDefinition& def, const ReportRows& rows, const Context& ctx)
        : m_def(def), m_rows(rows), m_ctx(ctx)
    {
    }

    // Gives the laid-out report, or nothing with the first fault in error; a fault stops further
    // bands from being placed.
    std::optional<LaidOutReport> run(QString* error);

private:
    // --- pages and bands ---
    void startPage(bool first);
    void placeBody(const ReportBand& band, const QString& key, const Scope& scope, int openGroups);
    double bandHeight(const ReportBand& band, const Scope& scope) const;
    double grownHeight(const ReportItem& item, const Scope& scope) const;
    bool emitBand(const ReportBand& band, const QString& key, const Scope& scope, const QPointF& origin, double width,
                  const QRectF& area, bool grow = false);
    bool emitItem(const ReportItem& item, const Scope& scope, QRectF rect, const QRectF& area, bool grow);
    bool layOutSubreport(const ReportItem& item, const Scope& scope, const QRectF& rect, const QRectF& area);
    void layOutBands();
    void layOutLabels();

    // --- values ---
    QString fill(const QList<TextPart>& parts, const Scope& scope, int pageNumber, int pageCount) const;
    QString fieldText(const Scope& scope, const ReportField& field, const QString& format) const;
    QString parameterText(const Scope& scope, const QString& name) const;
    QString setupText(const ReportField& field) const;
    QImage imageFor(const ReportItem& item, const Scope& scope, const QSizeF& box);
    QString animalId(const Scope& scope) const;
    void chartPoints(const ReportItem& item, const Scope& scope, PageItem* out) const;

    // --- subreports ---
    bool loadSubreports(const ReportDefinition& def, QStringList* loading);

    // A scope over every fetched row; row -1 is passed when there is no row to show.
    Scope whole(int row) const { return {&m_def, &m_rows, row, 0, int(m_rows.rows.size()) - 1}; }
    LaidOutPage& page() { return m_out.pages[m_page]; }
    const ReportBand& footer() const { return m_def.pageFooter; }

    const ReportDefinition& m_def;
    const ReportRows& m_rows;
    const Context& m_ctx;
    QString m_error;
    LaidOutReport m_out;

    int m_page = -1;
    // Set to the row a new page starts with, so a page header printed at startPage shows that row.
    int m_row = -1;        // the row being printed: page headers and footers show it
    // Page footers are filled with this row, so a footer shows the last row of its page.
    QList<int> m_pageRows; // per page, the last row printed on it
    // The top of the next band on the current page, in points from the top of the page.
    double m_cursor = 0;
    // Where the body starts below the headers, which is the top of the area body bands are cut to.
    double m_bodyTop = 0;
    // The bottom of the body: the page height less the bottom margin and the page footer's height,
    // set once in run.
    double m_bodyBottom = 0;
    // False until a body band is placed on the page, so a band too tall for an empty page is
    // printed there, cut, rather than starting page after page.
    bool m_bodyUsed = false;
    // Per group level, the scope of the group being printed (its header repeats on the pages it goes on to).
    std::vector<std::optional<Scope>> m_open;

    QList<Pending> m_pending;
    QHash<QString, QImage> m_images;
    std::optional<QByteArray> m_logo;
    mutable std::optional<QSqlRecord> m_setup;     // the setup row, read once per report
    QHash<QString, ReportDefinition> m_subreports; // by lower-case name
    // Each subreport's rows are owned here for the whole run, since scopes kept for pending page
    // counts point at them.
    std::vector<std::unique_ptr<ReportRows>> m_subreportRows;
};

std::optional<LaidOutReport> Layouter::run(QString* error)
{
    QStringList loading;
    // Subreports are read before any page is laid out, so a missing or self-containing subreport
    // fails the run before work is done.
    const bool ok = loadSubreports(m_def, &loading);
    if (ok) {
        // A title in the context replaces the definition's, and {Report.Title} of the main report
        // shows it.
        m_out.title = m_ctx.title.isEmpty() ? m_def.title : m_ctx.title;
        m_out.landscape = m_def.page.landscape;
        m_out.pageSize = m_def.page.orientedSize();
        // The footer's height is kept free at the foot of every page, whether or not the footer
        // has items.
        m_bodyBottom = m_out.pageSize.height() - m_def.page.bottom - (footer().present ? footer().height : 0);
        if (m_def.page.labels)
            layOutLabels();
        else
            layOutBands();
    }
    // m_error also holds faults raised while laying out, which leave the pages unfinished, so they
    // are never returned.
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return std::nullopt;
    }

    // Page footers sit at the bottom of every page, inside the margin.
    const int count = int(m_out.pages.size());
    // Footers are added after all pages exist, with m_page set so that emitBand appends to the
    // right page.
    for (m_page = 0; m_page < count && footer().present; ++m_page) {
        const double y = m_out.pageSize.height() - m_def.page.bottom - footer().height;
        const QRectF area(m_def.page.left, y, m_def.page.contentSize().width(), footer().height);
        // With no key, the footer is never highlighted; its scope is the last row of its page over
        // every row, so totals in it cover the whole report.
        emitBand(footer(), QString(), whole(m_pageRows.at(m_page)), area.topLeft(), area.width(), area);
    }
    // Only now is the page count known; each such text was first filled with a count of 1 and is
    // filled again whole here.
    for (const Pending& p : std::as_const(m_pending))
        m_out.pages[p.page].items[p.item].text = fill(*p.parts, p.scope, p.page + 1, count);
    return m_out;
}

void Layouter::startPage(bool first)
{
    LaidOutPage page;
    page.size = m_out.pageSize;
    m_out.pages << page;
    m_page = int(m_out.pages.size()) - 1;
    // The page starts out recorded with the row being printed; placeBody and layOutLabels move it
    // on as rows are placed.
    m_pageRows << m_row;
    m_cursor = m_def.page.top;
    const double width = m_def.page.contentSize().width();
    // Header bands are cut to the body area down to the top of the page footer.
    const QRectF area(m_def.page.left, m_def.page.top, width, m_bodyBottom - m_def.page.top);
    // The report header comes first on the first page, above the page header.
    const auto header = [&](const ReportBand& band, const Scope& scope) {
        if (!band.present)
            return;
        emitBand(band, QString(), scope, QPointF(m_def.page.left, m_cursor), width, area);
        m_cursor += band.height;
    };
    // An empty report still gets its header, with row -1 so field values come out empty.
    if (first)
        header(m_def.reportHeader, whole(m_rows.rows.isEmpty() ? -1 : 0));
    header(m_def.pageHeader, whole(m_row));
    m_bodyTop = m_cursor;
    m_bodyUsed = false;
}

// The height a growing text item needs for its wrapped lines; other items keep their rect's
// height.
double Layouter::grownHeight(const ReportItem& item, const Scope& scope) const
{
    if (item.type != ReportItem::Type::Text || !item.grow)
        return item.rect.height();
    // The page count is not known yet; 1 is used for measuring, so a text with {Page.Count} may
    // measure shorter than it prints.
    const QString text = fill(item.text, scope, m_page + 1, 1);
    // A hair more than the lines measure, so that a device measuring a little wider still finds room for them.
    const double lines = ReportText::wrappedHeight(text, item.font, item.rect.width(), ReportText::pointDevice());
    // An empty text keeps its rect's height, and so does a text that fits; a text only ever grows,
    // never shrinks.
    return std::max(item.rect.height(), lines > 0 ? lines + 0.5 : 0.0);
}

// A band grows by the most any of its shown growing items grows. Worked example: a band 20 high
// with a 14-high note that needs 30 becomes 20 + 30 - 14 = 36.
double Layouter::bandHeight(const ReportBand& band, const Scope& scope) const
{
    double height = band.height;
    for (const ReportItem& item : band.items) {
        // Items hidden by their `when` formula on this row do not grow the band.
        if (item.grow && scope.rows->shows(scope.row, item))
            height = std::max(height, band.height + grownHeight(item, scope) - item.rect.height());
    }
    return height;
}

// openGroups is the number of outer group levels whose headers are printed again when this band
// moves to a new page: g for a level's header, g+1 for its footer, every level for the detail, 0
// for the report footer.
void Layouter::placeBody(const ReportBand& band, const QString& key, const Scope& scope, int openGroups)
{
    if (!band.present || !m_error.isEmpty())
        return;
    const double height = bandHeight(band, scope);
    const double width = m_def.page.contentSize().width();
    // A band that does not fit moves to a new page only if something is already on this one;
    // otherwise it is printed here and cut at the body's bottom.
    if (m_cursor + height > m_bodyBottom + kPlay && m_bodyUsed) {
        startPage(false);
        // The groups this band belongs to go on here: their headers (the animal, the column headings) come again.
        for (int g = 0; g < openGroups && g < int(m_open.size()); ++g) {
            const ReportBand& header = m_def.groups.at(g).header;
            // A level that is closed, has no header, or does not repeat its header adds nothing.
            if (!m_open[size_t(g)] || !header.present || !m_def.groups.at(g).repeatHeader)
                continue;
            const Scope& open = *m_open[size_t(g)];
            const double h = bandHeight(header, open);
            const QRectF area(m_def.page.left, m_bodyTop, width, std::max(0.0, m_bodyBottom - m_bodyTop));
            // The repeated header keeps the scope it opened with, so its totals still cover its
            // whole group.
            emitBand(header, QStringLiteral("group%1.header").arg(g + 1), open, QPointF(m_def.page.left, m_cursor),
                     width, area, true);
            // The cursor never passes the body's bottom, so a header taller than the page leaves
            // the next band at the page's end, where it starts a new page.
            m_cursor = std::min(m_cursor + h, std::max(m_bodyBottom, m_bodyTop));
        }
    }
    const QRectF area(m_def.page.left, m_bodyTop, width, std::max(0.0, m_bodyBottom - m_bodyTop));
    // The band is cut to the body area, so a band taller than the page is cut at the body's
    // bottom.
    emitBand(band, key, scope, QPointF(m_def.page.left, m_cursor), width, area, true);
    // A band taller than what a page holds was printed at the top of its own page and cut there; the next band
    // starts a new page.
    m_cursor = std::min(m_cursor + height, std::max(m_bodyBottom, m_bodyTop));
    m_bodyUsed = true;
    // Bands without a row, like the report footer of an empty report, do not change the row the
    // page footer shows.
    if (scope.row >= 0)
        m_pageRows[m_page] = scope.row;
}

// Lays out the report header, group headers and footers, detail bands and report footer over the
// rows in their fetched order, starting from the first page.
void Layouter::layOutBands()
{
    const int n = int(m_rows.rows.size());
    const int levels = int(m_def.groups.size());
    m_row = n > 0 ? 0 : -1;
    startPage(true);

    // changeAt[r]: the outermost group whose value changes at row r (levels: none changes).
    std::vector<int> changeAt(size_t(n), levels);
    // Worked example with one group on a field holding x, x, y: changeAt is 0, 1 (no change,
    // levels is 1), 0. A change at level g also counts for every deeper level, since the scan
    // stops at the outermost change.
    for (int r = 0; r < n; ++r) {
        for (int g = 0; g < levels; ++g) {
            const ReportField& f = m_def.groups.at(g).field;
            if (r == 0 || m_rows.value(r, f).toString() != m_rows.value(r - 1, f).toString()) {
                changeAt[size_t(r)] = g;
                break;
            }
        }
    }
    // groupEnd[g][r]: the last row of the group of level g that starts at row r.
    std::vector<std::vector<int>> groupEnd(size_t(levels), std::vector<int>(size_t(n), n - 1));
    std::vector<int> nextStart(size_t(levels), n);
    // Scanned from the last row up, nextStart[g] is the start of the next group of level g; for x,
    // x, y, row 0 gets groupEnd 1 and row 2 gets groupEnd 2.
    for (int r = n - 1; r >= 0; --r) {
        for (int g = 0; g < levels; ++g) {
            groupEnd[size_t(g)][size_t(r)] = nextStart[size_t(g)] - 1;
            // changeAt <= g means a group of level g starts at r, because an outer change restarts
            // every inner group.
            if (changeAt[size_t(r)] <= g)
                nextStart[size_t(g)] = r;
        }
    }

    std::vector<int> groupStart(size_t(levels), 0);
    m_open.assign(size_t(levels), std::nullopt);
    // Closes the groups from the innermost level out to `from`; each footer's totals cover its
    // group from the row it started on to lastRow.
    const auto footers = [&](int from, int lastRow) {
        for (int g = levels - 1; g >= from; --g) {
            const Scope scope{&m_def, &m_rows, lastRow, groupStart[size_t(g)], lastRow};
            placeBody(m_def.groups.at(g).footer, QStringLiteral("group%1.footer").arg(g + 1), scope, g + 1);
            // A closed level is no longer repeated on later pages.
            m_open[size_t(g)].reset();
        }
    };
    // The room for bands on a page of its own, below the page header.
    const double pageRoom = m_bodyBottom - m_def.page.top - (m_def.pageHeader.present ? m_def.pageHeader.height : 0);
    for (int r = 0; r < n && m_error.isEmpty(); ++r) {
        m_row = r;
        const int changed = changeAt[size_t(r)];
        // Footers close before the new headers, and only for the levels that changed here and the
        // levels inside them.
        if (r > 0 && changed < levels)
            footers(changed, r - 1);
        // Group headers are kept with the first row under them: none stands alone at the foot of a page.
        double together = 0;
        // together adds up the new group headers and the first detail row under them.
        for (int g = changed; g < levels; ++g) {
            const Scope scope{&m_def, &m_rows, r, r, groupEnd[size_t(g)][size_t(r)]};
            if (m_def.groups.at(g).header.present)
                together += bandHeight(m_def.groups.at(g).header, scope);
        }
        if (together > 0 && m_def.detail.present)
            together += bandHeight(m_def.detail, {&m_def, &m_rows, r, r, r});
        // A new page is started for them only if the page has something on it already and they
        // would fit on an empty page; a block taller than a page is left to break where it falls.
        if (together > 0 && m_bodyUsed && m_cursor + together > m_bodyBottom + kPlay && together <= pageRoom + kPlay)
            startPage(false);
        for (int g = changed; g < levels; ++g) {
            const ReportGroup& group = m_def.groups.at(g);
            groupStart[size_t(g)] = r;
            // newPage only breaks the page when something is on it already, so the first group
            // does not leave an empty first page.
            if (group.newPage && m_bodyUsed)
                startPage(false);
            const Scope scope{&m_def, &m_rows, r, r, groupEnd[size_t(g)][size_t(r)]};
            placeBody(group.header, QStringLiteral("group%1.header").arg(g + 1), scope, g);
            // Recorded after the header is placed, so a header that moves to a new page does not
            // print twice there.
            m_open[size_t(g)] = scope;
        }
        // Every open level is passed, so a detail row moving to a new page repeats each open
        // group's header.
        placeBody(m_def.detail, QStringLiteral("detail"), {&m_def, &m_rows, r, r, r}, levels);
    }
    // With no rows there are no groups to close; the report footer still prints, with row -1.
    if (n > 0)
        footers(0, n - 1);
    // The report footer's scope is every row, so totals in it cover the whole report.
    placeBody(m_def.reportFooter, QString(), whole(n - 1), 0);
}

// Fills a sheet of labels, one detail band per label, across then down; no report header, group or
// report footer is printed.
void Layouter::layOutLabels()
{
    const LabelGrid& grid = *m_def.page.labels;
    // Worked example: 3 across and 10 down hold 30 labels a page; row 31 falls in cell 1, so it
    // goes on the second page in column 1, row 0.
    const int perPage = std::max(1, grid.across * grid.down);
    const int n = int(m_rows.rows.size());
    m_row = n > 0 ? 0 : -1;
    startPage(false);
    for (int r = 0; r < n && m_error.isEmpty(); ++r) {
        m_row = r;
        const int cell = r % perPage;
        if (cell == 0 && r > 0)
            startPage(false);
        const QPointF origin(m_def.page.left + (cell % grid.across) * (grid.size.width() + grid.gapAcross),
                             m_def.page.top + (cell / grid.across) * (grid.size.height() + grid.gapDown));
        // Each label is cut to its cell, whatever the detail band's own height.
        emitBand(m_def.detail, QStringLiteral("detail"), {&m_def, &m_rows, r, r, r}, origin, grid.size.width(),
                 QRectF(origin, grid.size));
        m_pageRows[m_page] = r;
    }
}

// Places a band's items at origin; with grow set, growing texts take their wrapped height and the
// items below them move down. Returns false only when a subreport inside it fails.
bool Layouter::emitBand(const ReportBand& band, const QString& key, const Scope& scope, const QPointF& origin,
                        double width, const QRectF& area, bool grow)
{
    // A band is highlighted only when it has a key and ReportRows reports that key's condition as
    // holding for the row; the box is added first so the items print over it.
    if (!key.isEmpty() && scope.rows->highlighted(scope.row, key)) {
        PageItem box;
        box.type = PageItem::Type::Box;
        // The highlight covers the band's grown height when it grows, so it spans the whole row.
        box.rect = QRectF(origin, QSizeF(width, grow ? bandHeight(band, scope) : band.height));
        box.thickness = 0;
        box.fill = QColor(band.highlightColor);
        box.color = box.fill;
        if (cutTo(&box.rect, area))
            page().items << box;
    }
    // A band that grew for its wrapped text moves the items below that text down with it (a rule under the row).
    double growth = 0;
    double below = 0;
    if (grow) {
        growth = bandHeight(band, scope) - band.height;
        below = band.height;
        for (const ReportItem& item : band.items) {
            // below is the highest bottom of the growing items shown, and so where moved items
            // begin.
            if (item.grow && scope.rows->shows(scope.row, item))
                below = std::min(below, item.rect.bottom());
        }
    }
    for (const ReportItem& item : band.items) {
        if (!scope.rows->shows(scope.row, item))
            continue;
        QRectF rect = item.rect.translated(origin);
        // Growing items are not moved, and items beside the growing text, starting above its
        // bottom, stay where they are.
        if (growth > kPlay && !item.grow && item.rect.top() >= below - kPlay)
            rect.translate(0, growth);
        // The first failing subreport stops the band, and the fault reaches run through m_error.
        if (!emitItem(item, scope, rect, area, grow))
            return false;
    }
    return true;
}

bool Layouter::emitItem(const ReportItem& item, const Scope& scope, QRectF rect, const QRectF& area, bool grow)
{
    using T = ReportItem::Type;
    // Free text that grows takes the height of its wrapped lines (its band grew by as much).
    // A text that fits its rect as it stands keeps the rect (one line stays centred on its row).
    const double needed = grow && item.type == T::Text && item.grow ? grownHeight(item, scope) : 0;
    // A growing text that fits keeps its rect; only one needing more than kPlay extra is made
    // taller and marked grown.
    const bool grown = needed > item.rect.height() + kPlay;
    if (grown)
        rect.setHeight(needed);
    // Texts, lines and boxes are cut to the area they are printed in; a picture, barcode, chart or subreport that
    // does not fit whole is left out (half a barcode does not scan).
    const bool mayCut = item.type == T::Text || item.type == T::Line || item.type == T::Box;
    // An item that falls outside the area is left out without a fault, so layout goes on.
    if (mayCut ? !cutTo(&rect, area) : !inside(rect, area))
        return true;
    if (item.type == T::Subreport)
        return layOutSubreport(item, scope, rect, area);

    PageItem p;
    p.rect = rect;
    p.font = item.font;
    p.align = item.align;
    p.color = QColor(item.color);
    p.thickness = item.thickness;
    if (!item.fill.isEmpty())
        p.fill = QColor(item.fill);
    const int pageNumber = m_page + 1;
    bool pending = false;
    switch (item.type) {
    case T::Text:
        p.type = PageItem::Type::Text;
        p.grown = grown;
        // The text is kept to be filled again once the page count is known.
        pending = showsPageCount(item.text);
        p.text = fill(item.text, scope, pageNumber, 1);
        break;
    case T::Barcode:
        p.type = PageItem::Type::Barcode;
        p.symbology = item.symbology;
        p.showText = item.showText;
        if (item.field.isEmpty()) {
            pending = showsPageCount(item.text);
            p.text = fill(item.text, scope, pageNumber, 1);
        } else {
            p.text = fieldText(scope, item.field, QString());
        }
        // Nothing to scan in no data or only spaces; a tab or carriage return alone is a key a scanner types.
        if (p.text.count(QLatin1Char(' ')) == p.text.size())
            return true;
        break;
    case T::Image:
        p.type = PageItem::Type::Image;
        p.image = imageFor(item, scope, rect.size());
        break;
    case T::Line:
        p.type = PageItem::Type::Line;
        break;
    case T::Box:
        p.type = PageItem::Type::Box;
        break;
    case T::Chart:
        p.type = PageItem::Type::Chart;
        p.chartKind = item.chartKind;
        p.title = item.title;
        chartPoints(item, scope, &p);
        break;
    case T::Subreport:
        break;
    }
    page().items << p;
    if (pending)
        m_pending << Pending{m_page, int(page().items.size()) - 1, &item.text, scope};
    return true;
}

bool Layouter::layOutSubreport(const ReportItem& item, const Scope& scope, const QRectF& rect, const QRectF& area)
{
    if (!m_ctx.db) {
        m_error = QStringLiteral("The subreport \"%1\" cannot be printed without the database.").arg(item.report);
        return false;
    }
    // Every subreport named in the report is in m_subreports by now, since loadSubreports ran
    // before layout.
    const ReportDefinition& sub = m_subreports[item.report.toLower()];
    QString selection = sub.selection;
    if (!item.linkFrom.isEmpty()) {
        const QString value = scope.rows->value(scope.row, item.linkFrom).toString();
        // An empty link value leaves the subreport out without a fault.
        if (value.isEmpty())
            return true; // nothing to link to: no rows
        const Schema::FieldType type = fieldType(item.linkTo);
        bool number = false;
        const double n = value.toDouble(&number);
        // A number is matched as a number on a numeric field, so "5" on the main row finds 5 or
        // 5.0; on other fields it is matched as text, and 17 digits keep the number's full
        // precision.
        const bool numeric = type == Schema::FieldType::Integer || type == Schema::FieldType::Float;
        const QString link = numeric && number ? FormulaText::field(item.linkTo.table, item.linkTo.field) +
                                                     QStringLiteral(" = ") + QString::number(n, 'g', 17)
                                               : FormulaText::equals(item.linkTo.table, item.linkTo.field, value);
        // The link is added to the subreport's own selection, so both must hold.
        selection = FormulaText::allOf({sub.selection, link});
    }
    QString reason;
    auto rows = std::make_unique<ReportRows>();
    // The subreport is fetched with the main report's parameters and print date.
    if (auto read = ReportQuery::run(*m_ctx.db, sub, selection, m_ctx.params, m_ctx.printDate.date(), &reason))
        *rows = std::move(*read);
    else {
        m_error = QStringLiteral("The subreport \"%1\" cannot be printed: %2").arg(item.report, reason);
        return false;
    }
    const ReportRows* subRows = m_subreportRows.emplace_back(std::move(rows)).get();
    const int n = int(subRows->rows.size());

    // The subreport is stacked inside its item's rect and cut there: it never makes its band taller.
    QRectF clip = rect;
    // When nothing of the rect is left in the area, the fetched rows are kept but nothing is
    // printed.
    if (!cutTo(&clip, area))
        return true;
    double y = rect.top();
    const auto band = [&](const ReportBand& b, const QString& key, int row, int first, int last) {
        // Bands start only while the stack is above the clip's bottom; a band that starts there is
        // cut at that bottom.
        if (!b.present || y >= clip.bottom() - kPlay)
            return true;
        const Scope scope{&sub, subRows, row, first, last};
        // The subreport's bands grow their wrapped texts, and they are highlighted by the
        // subreport's own keys.
        const bool ok = emitBand(b, key, scope, QPointF(rect.left(), y), rect.width(), clip, true);
        y += bandHeight(b, scope);
        return ok;
    };
    // A subreport prints its report header, detail rows and report footer, without page headers,
    // footers or groups.
    bool ok = band(sub.reportHeader, QString(), n > 0 ? 0 : -1, 0, n - 1);
    for (int r = 0; ok && r < n && y < clip.bottom() - kPlay; ++r)
        ok = band(sub.detail, QStringLiteral("detail"), r, r, r);
    return ok && band(sub.reportFooter, QString(), n - 1, 0, n - 1);
}

// Reads each subreport named by an item in any of def's bands, and the subreports inside those in
// turn, keyed by lower-case name. loading holds the names being read down the current chain, which
// is how a report containing itself is caught.
bool Layouter::loadSubreports(const ReportDefinition& def, QStringList* loading)
{
    QList<const ReportBand*> bands{&def.reportHeader, &def.pageHeader, &def.detail, &def.reportFooter, &def.pageFooter};
    for (const ReportGroup& g : def.groups)
        bands << &g.header << &g.footer;
    for (const ReportBand* band : std::as_const(bands)) {
        for (const ReportItem& item : band->items) {
            if (item.type != ReportItem::Type::Subreport)
                continue;
            const QString key = item.report.toLower();
            // The check comes before the cache check, so a chain such as A holding B holding A is
            // refused instead of being read again forever.
            if (loading->contains(key)) {
                m_error = QStringLiteral("The subreport \"%1\" contains itself.").arg(item.report);
                return false;
            }
            // A subreport named in several places is read once.
            if (m_subreports.contains(key))
                continue;
            const auto fail = [&](const QString& reason) {
                m_error = QStringLiteral("The subreport \"%1\" cannot be used: %2").arg(item.report, reason);
                return false;
            };
            QString reason;
            const QString path =
                ReportLocator::find(item.report, m_ctx.installationPath, &reason, m_ctx.installedReportsFolder);
            if (path.isEmpty())
                return fail(reason);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
            const std::optional<ReportDefinition> sub = ReportDefinition::read(file.readAll(), &reason);
            if (!sub)
                return fail(reason);
            // The name is on loading only while its own subreports are read, so two sibling items
            // may name the same subreport.
            loading->append(key);
            const bool ok = loadSubreports(*sub, loading);
            loading->removeLast();
            if (!ok)
                return false;
            // A subreport is stored only after all its subreports read without fault.
            m_subreports.insert(key, *sub);
        }
    }
    return true;
}

// Puts a text together from its parts; pageNumber and pageCount are those of the page it prints
// on, or 1 for a count not yet known.
QString Layouter::fill(const QList<TextPart>& parts, const Scope& scope, int pageNumber, int pageCount) const
{
    QString text;
    // Inside a section, the text before it and whether a value in it was not empty.
    qsizetype sectionAt = -1;
    bool sectionHasValue = false;
    const auto value = [&](const QString& v) {
        // Only values count for a section; the literal caption around them does not, and a value
        // of only spaces counts as empty.
        sectionHasValue = sectionHasValue || !v.trimmed().isEmpty();
        text += v;
    };
    for (const TextPart& part : parts) {
        switch (part.kind) {
        case TextPart::Kind::Literal:
            text += part.literal;
            break;
        case TextPart::Kind::SectionStart:
            sectionAt = text.size();
            sectionHasValue = false;
            break;
        case TextPart::Kind::SectionEnd:
            if (sectionAt >= 0 && !sectionHasValue)
                text.truncate(sectionAt);
            sectionAt = -1;
            break;
        case TextPart::Kind::Field:
            value(fieldText(scope, part.field, part.format));
            break;
        case TextPart::Kind::ReportTitle:
            // The main report shows the title run chose, while a subreport shows its own
            // definition's title.
            text += scope.def == &m_def ? m_out.title : scope.def->title;
            break;
        case TextPart::Kind::PrintDate:
            text += part.format == QStringLiteral("datetime")
                        ? DateText::displayDateTime(m_ctx.printDate, m_ctx.usDateFormat)
                        : DateText::display(m_ctx.printDate.date(), m_ctx.usDateFormat);
            break;
        case TextPart::Kind::PageNumber:
            text += QString::number(pageNumber);
            break;
        case TextPart::Kind::PageCount:
            text += QString::number(pageCount);
            break;
        case TextPart::Kind::Parameter:
            value(parameterText(scope, part.parameter));
            break;
        case TextPart::Kind::Setup:
            value(setupText(part.field));
            break;
        case TextPart::Kind::Total:
            value(totalText(scope, part.parameter, part.format));
            break;
        }
    }
    return text;
}

// Gives a field's value as text: formats given in the part win, else a Boolean or Date field shows
// as Yes/No or a date.
QString Layouter::fieldText(const Scope& scope, const ReportField& field, const QString& format) const
{
    const QVariant v = scope.rows->value(scope.row, field);
    // A field the rows do not hold gives an invalid value and prints nothing.
    if (!v.isValid())
        return {};
    const Schema::FieldType type = fieldType(field);
    // Flags are tested before null, so an empty flag prints "No", not nothing.
    if (format == QStringLiteral("yesno") || (format.isEmpty() && type == Schema::FieldType::Boolean))
        return isTrue(v) ? QStringLiteral("Yes") : QStringLiteral("No");
    const QString raw = v.toString();
    if (v.isNull() || raw.isEmpty())
        return {};
    if (format == QStringLiteral("date") || (format.isEmpty() && type == Schema::FieldType::Date)) {
        const QDate d = toDate(v);
        // A date that cannot be read prints as stored rather than vanishing.
        return d.isValid() ? DateText::display(d, m_ctx.usDateFormat) : raw;
    }
    if (format == QStringLiteral("days")) {
        // The days from the value's date to the print date, as DaysSince counts them in a formula.
        const QDate d = toDate(v);
        // Worked example: a date 10 days before the print date prints 10, and a later date gives a
        // negative number.
        return d.isValid() ? QString::number(d.daysTo(m_ctx.printDate.date())) : QString();
    }
    if (format == QStringLiteral("datetime")) {
        const QDateTime moment = toDateTime(v);
        return moment.isValid() ? DateText::displayDateTime(moment, m_ctx.usDateFormat) : raw;
    }
    // Any other format is a number pattern; a value that is not a number prints as it is.
    if (!format.isEmpty()) {
        bool ok = false;
        const double n = raw.trimmed().toDouble(&ok);
        return ok ? formatNumber(n, format) : raw;
    }
    return raw;
}

// Reads a field of the first usersetup row; the row is fetched on first use and kept, and a failed
// query keeps an empty record, so every such field then prints empty, or "No" for a flag.
QString Layouter::setupText(const ReportField& field) const
{
    if (!m_setup) {
        QSqlQuery q = m_ctx.db->query();
        m_setup = m_ctx.db->select(q, QStringLiteral("SELECT * FROM usersetup LIMIT 1")) && q.next() ? q.record()
                                                                                                     : QSqlRecord();
    }
    const QVariant v = m_setup->value(field.field);
    if (fieldType(field) == Schema::FieldType::Boolean)
        return isTrue(v) ? QStringLiteral("Yes") : QStringLiteral("No");
    return v.isNull() ? QString() : v.toString();
}

// Shows a parameter's value from the context, names matching case-insensitively; a range prints as
// "from - to".
QString Layouter::parameterText(const Scope& scope, const QString& name) const
{
    bool isDate = false;
    // The loop does not stop at a match, so with two declarations of one name the last decides
    // whether it is a date.
    for (const ReportParameter& p : scope.def->parameters) {
        if (!p.name.compare(name, Qt::CaseInsensitive))
            isDate = p.type == ReportParameter::Type::Date || p.type == ReportParameter::Type::DateRange;
    }
    const auto show = [&](const QVariant& v) {
        // A date parameter's text value, or any date value, shows in the print's date format; a
        // value that is not a date shows as it is.
        if (isDate || v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            const QDate d = toDate(v);
            if (d.isValid())
                return DateText::display(d, m_ctx.usDateFormat);
        }
        return v.toString();
    };
    for (auto it = m_ctx.params.begin(); it != m_ctx.params.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive))
            continue;
        // The first context value whose name matches is shown; an unset parameter prints nothing.
        return it->isRange ? show(it->from) + QStringLiteral(" - ") + show(it->to) : show(it->value);
    }
    return {};
}

// The Id of the row's animal: the main table's Id when it has one, else Master.Id read from the
// row.
QString Layouter::animalId(const Scope& scope) const
{
    const Schema::Table* main = Schema::table(scope.def->table);
    if (main && main->field(QStringLiteral("Id")))
        return scope.rows->value(scope.row, {main->name, QStringLiteral("Id")}).toString();
    return scope.rows->value(scope.row, {QStringLiteral("Master"), QStringLiteral("Id")}).toString();
}

QImage Layouter::imageFor(const ReportItem& item, const Scope& scope, const QSizeF& box)
{
    using S = ReportItem::ImageSource;
    // A picture held in a field is decoded from the row every time and not cached.
    if (item.source == S::Field)
        return decodePicture(scope.rows->value(scope.row, item.field).toByteArray(), box);
    if (!m_ctx.db)
        return {};
    // The logo is not tied to an animal, so it has no id; animal pictures need one.
    const QString id = item.source == S::Logo ? QString() : animalId(scope);
    if (item.source != S::Logo && id.isEmpty())
        return {};
    // Keyed by source, animal and box size, so one picture in two box sizes is decoded for each.
    const QString key = QStringLiteral("%1|%2|%3x%4").arg(int(item.source)).arg(id).arg(box.width()).arg(box.height());
    const auto cached = m_images.constFind(key);
    if (cached != m_images.constEnd())
        return *cached;

    QByteArray data;
    switch (item.source) {
    case S::Logo:
        // The logo's bytes are read from usersetup once and kept for every later box size.
        if (!m_logo)
            m_logo = m_ctx.db->scalar(QStringLiteral("SELECT Logo FROM usersetup LIMIT 1")).toByteArray();
        data = *m_logo;
        break;
    case S::CardPhoto:
        // An animal without a chosen card picture still gets its default picture on its card.
        data = AnimalPhotos::chosenPictureData(*m_ctx.db, id, AnimalPhotos::Choice::Card);
        if (data.isEmpty())
            data = AnimalPhotos::chosenPictureData(*m_ctx.db, id, AnimalPhotos::Choice::First);
        break;
    case S::CofoPhoto:
        data = AnimalPhotos::chosenPictureData(*m_ctx.db, id, AnimalPhotos::Choice::Cofo);
        break;
    case S::FirstPhoto:
    case S::Field:
        // Field has returned already; it shares this case only so the switch covers every source.
        data = AnimalPhotos::chosenPictureData(*m_ctx.db, id, AnimalPhotos::Choice::First);
        break;
    }
    const QImage image = decodePicture(data, box);
    // An empty image is cached too, so an animal without a picture is not looked up again.
    m_images.insert(key, image);
    return image;
}

// Collects chart points from the scope's rows, skipping rows whose y or x is blank or not a
// number, or whose x date cannot be read.
void Layouter::chartPoints(const ReportItem& item, const Scope& scope, PageItem* out) const
{
    out->xIsDate = fieldType(item.xField) == Schema::FieldType::Date;
    out->xDateFormat = DateText::displayFormat(m_ctx.usDateFormat);
    out->xLabel = item.xField.field;
    out->yLabel = item.yField.field;
    // last is not checked against the row count here, so the scope must hold only rows that exist.
    for (int r = std::max(0, scope.first); r <= scope.last; ++r) {
        const QString yText = scope.rows->value(r, item.yField).toString().trimmed();
        bool ok = false;
        const double y = yText.toDouble(&ok);
        if (yText.isEmpty() || !ok)
            continue;
        const QVariant xValue = scope.rows->value(r, item.xField);
        double x = 0;
        if (out->xIsDate) {
            const QDate d = toDate(xValue);
            if (!d.isValid())
                continue;
            // A date x becomes its Julian day number, which keeps the days evenly spaced along the
            // axis.
            x = double(d.toJulianDay());
        } else {
            x = xValue.toString().trimmed().toDouble(&ok);
            if (!ok)
                continue;
        }
        out->points << QPointF(x, y);
    }
}

} // namespace

// Lays out a report in one pass; on a fault it gives nothing and sets error when error is given.
std::optional<LaidOutReport> layOut(const ReportDefinition& report, const ReportRows& rows, const Context& context,
                                    QString* error)
{
    return Layouter(report, rows, context).run(error);
}

} // namespace ReportLayout
