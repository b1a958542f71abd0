#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

/**
 * The inventory audit as a spreadsheet (.xlsx): the animals a station scanned, in the order scanned, with ID,
 * species, morph, sex and code; the same rows the audit report prints. Codes that belong to no animal are left out.
 */
class InventoryAuditSheet
{
public:
    explicit InventoryAuditSheet(Database& db) : m_db(db) {}

    /** The column captions of the first row. */
    static QStringList header();
    /** The file name of a station's sheet made at a moment: inventoryaudit_StationNN_yyyyMMdd_HHmmss.xlsx. */
    static QString fileName(const QString& station, const QDateTime& at);

    /** The rows under the header; nullopt with the reason in error when they cannot be read. */
    std::optional<QList<QStringList>> rows(const QString& station, QString* error) const;
    /** Writes the header and the rows into a new workbook at path (replacing a file there). */
    bool write(const QString& station, const QString& path, QString* error) const;

private:
    Database& m_db;
};
