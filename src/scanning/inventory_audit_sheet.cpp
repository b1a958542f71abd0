/*
 * Exports a station's scanned animals to an .xlsx workbook through libxlsxwriter. rows() joins the
 * station's scan rows to mastercodes and Master and orders them by scan number; write() calls it
 * first and puts header() above its rows as a bold first row. A database failure stops write()
 * before any file is made. A failed cell stops the remaining cells, but the workbook is still
 * closed, and the first error found becomes the message.
 */
#include "inventory_audit_sheet.h"

#include "database.h"

#include <QSqlQuery>
#include <memory>
#include <xlsxwriter.h>

QStringList InventoryAuditSheet::header()
{
    return {QStringLiteral("ID"), QStringLiteral("Species"), QStringLiteral("Morph"), QStringLiteral("Sex"),
            QStringLiteral("Code")};
}

QString InventoryAuditSheet::fileName(const QString& station, const QDateTime& at)
{
    return QStringLiteral("inventoryaudit_%1_%2.xlsx").arg(station, at.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

std::optional<QList<QStringList>> InventoryAuditSheet::rows(const QString& station, QString* error) const
{
    QSqlQuery q;
    // Both joins are inner: a scan whose code is missing from mastercodes, or whose Id has no
    // Master row, gives no row. Rows sharing one scan number are ordered by the mastercodes table
    // order column.
    if (!m_db.select(q,
                     QStringLiteral("SELECT m.Id, m.Species, m.Morph, m.Sex, c.Code FROM scan s "
                                    "JOIN mastercodes c ON c.Code = s.Codeid JOIN Master m ON m.Id = c.Id "
                                    "WHERE s.Station = ? ORDER BY s.Num, c.%1")
                         .arg(Database::tableOrder()),
                     {station}, error))
        return std::nullopt;
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        // Five columns, in the order of the SELECT list, which is also the order of the five
        // captions in header().
        for (int i = 0; i < 5; ++i)
            row << q.value(i).toString();
        rows << row;
    }
    return rows;
}

bool InventoryAuditSheet::write(const QString& station, const QString& path, QString* error) const
{
    const std::optional<QList<QStringList>> body = rows(station, error);
    if (!body)
        return false;
    // libxlsxwriter takes a char* file name, so the path is passed in the local 8-bit encoding.
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        *error = QStringLiteral("the file cannot be made.");
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Inventory Audit");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    QList<QStringList> all{header()};
    all << *body;
    lxw_error failure = LXW_NO_ERROR;
    // Both loops test failure, so the first failing cell ends the writing and no later cell is
    // attempted.
    for (qsizetype r = 0; r < all.size() && failure == LXW_NO_ERROR; ++r) {
        for (qsizetype c = 0; c < all[r].size() && failure == LXW_NO_ERROR; ++c) {
            // The cell text is passed as UTF-8, the encoding libxlsxwriter takes for strings; row
            // 0 gets the bold format.
            const QByteArray text = all[r][c].toUtf8();
            failure =
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(), r == 0 ? bold : nullptr);
        }
    }
    // Column widths: ID 18, Species and Morph 26, Code 12. Sex, column 3, keeps the default width.
    worksheet_set_column(sheet, 0, 0, 18, nullptr);
    worksheet_set_column(sheet, 1, 2, 26, nullptr);
    worksheet_set_column(sheet, 4, 4, 12, nullptr);
    // libxlsxwriter writes the file at close and frees the workbook there, so this runs even after
    // a cell failure. An earlier cell error is kept in preference to the close error.
    const lxw_error closed = workbook_close(book);
    if (failure == LXW_NO_ERROR)
        failure = closed;
    if (failure != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(failure));
        return false;
    }
    return true;
}
