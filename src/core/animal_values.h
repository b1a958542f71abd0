#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

/**
 * One animal record as plain values: the `Master` row and the `Master2` row, each a map from field name (spelled as
 * the table has it) to value. Values are in their stored form: texts, dates as ISO text (yyyy-MM-dd), booleans as
 * 0/1, numbers; a null QVariant is an empty field. Every field of both tables is present as a key.
 */
struct AnimalValues
{
    enum class Part { Master, Master2 };

    QVariantMap master;
    QVariantMap master2;
    /** Whether the `Master2` row exists; a missing one is started when the record is next stored. */
    bool master2Stored = false;

    QString id() const { return master.value(QStringLiteral("Id")).toString(); }

    const QVariantMap& part(Part p) const { return p == Part::Master ? master : master2; }
    QVariantMap& part(Part p) { return p == Part::Master ? master : master2; }

    QVariant value(Part p, const QString& field) const { return part(p).value(field); }
    /** The field as text; an empty field gives an empty text. */
    QString text(Part p, const QString& field) const { return part(p).value(field).toString(); }
    /** Whether the field is empty: null and an empty text alike. */
    bool isEmpty(Part p, const QString& field) const { return text(p, field).trimmed().isEmpty(); }
    /** A boolean field: null counts as not true. */
    bool flag(Part p, const QString& field) const { return part(p).value(field).toInt() != 0; }
};
