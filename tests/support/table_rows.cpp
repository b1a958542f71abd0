/*
 * Writes and reads rows through the Schema's table and field names. insert fails the test on an
 * unknown table or field before any SQL runs. dump turns each row, in rowid order, into a
 * "field=value|..." string, and dumpAll joins every table's dump under a "== name" header. column
 * reads the first column of any query.
 */
#include "table_rows.h"

#include "schema.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace TableRows {

void insert(Database& db, const QString& table, const QVariantMap& fields)
{
    const Schema::Table* t = Schema::table(table);
    ASSERT_NE(t, nullptr) << table.toStdString();
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        ASSERT_NE(t->field(it.key()), nullptr) << it.key().toStdString();
        // Names are quoted and values bound as parameters. QVariantMap iterates keys in sorted
        // order, so {b:2, a:1} gives ("a","b") VALUES (?,?) with 1 then 2.
        names << QStringLiteral("\"%1\"").arg(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    QString error;
    // The table name used is the Schema's, not the text passed in.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(t->name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                        values, &error))
        << error.toStdString();
}

QStringList dump(Database& db, const QString& table)
{
    QStringList rows;
    QSqlQuery q;
    const Schema::Table* t = Schema::table(table);
    // A failure gives a single "cannot read" row, so a comparison shows it rather than an empty
    // table.
    if (!t || !db.select(q, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t->name)))
        return {QStringLiteral("cannot read ") + table};
    while (q.next()) {
        QStringList fields;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) {
            const QVariant v = q.value(i);
            // NULL is spelled out so it differs from an empty string.
            QString text = v.isNull() ? QStringLiteral("NULL") : v.toString();
            if (v.typeId() == QMetaType::QByteArray)
                text = QString::fromLatin1(QCryptographicHash::hash(v.toByteArray(), QCryptographicHash::Sha1).toHex());
            fields << record.fieldName(i) + QLatin1Char('=') + text;
        }
        // For example, a row becomes id=1|name=Ann|photo= followed by the 40-character hash.
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList dumpAll(Database& db)
{
    QStringList all;
    for (const Schema::Table& t : Schema::tables()) {
        all << QStringLiteral("== ") + t.name;
        // Tables come in Schema::tables() order, each under its header, even when empty.
        all << dump(db, t.name);
    }
    return all;
}

QStringList column(Database& db, const QString& sql, const QVariantList& values)
{
    QStringList list;
    QSqlQuery q;
    QString error;
    EXPECT_TRUE(db.select(q, sql, values, &error)) << error.toStdString();
    while (q.next())
        list << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    return list;
}

} // namespace TableRows
