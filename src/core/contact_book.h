#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class Database;
class Prompter;

/**
 * The vendors or the customers, edited one row at a time as the Vendors and Customers windows do: the rows in table
 * order, the current row with its pending edits, and the commands New, Edit, Save, Cancel and Delete. Each write is
 * one transaction over the row read afresh, writing only the fields the keeper changed; every value is bound and
 * checked against its field's width. Messages are shown through the Prompter, after the transaction.
 */
class ContactBook
{
public:
    enum class Kind { Vendors, Customers };
    enum class VendorFlag { Animal, Feeder, Caging, Supplies };
    enum class State { Browsing, Editing, Inserting };
    /** Field name (as the schema spells it) to value: texts, and the vendor flags as bool. */
    using Values = QVariantMap;

    ContactBook(Database& db, Prompter& prompter, Kind kind);

    /** `vendor` or `customer`. */
    QString table() const;
    /** The fields of the table in schema order (the vendor flags last). */
    QStringList fields() const;
    static QString flagField(VendorFlag flag);

    /** The names of the vendors of one kind, by name (the right-click menus). */
    static QStringList vendorNames(Database& db, VendorFlag flag, QString* error = nullptr);

    /** Re-reads the rows; the current row stays current when it is still there. Pending edits are dropped. */
    bool refresh();
    int count() const { return int(m_keys.size()); }
    /** Position of the current row; -1 when there is none or a new row is being entered. */
    int currentIndex() const { return m_state == State::Inserting ? -1 : m_index; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browsing; }
    const Values& values() const { return m_values; }
    QString value(const QString& field) const { return m_values.value(field).toString(); }

    /** Moves: pending edits are stored first; false (and no move) when they could not be stored. */
    bool moveTo(int index);
    bool first() { return moveTo(0); }
    bool last() { return moveTo(count() - 1); }
    bool next() { return moveTo(m_index + 1); }
    bool previous() { return moveTo(m_index - 1); }

    /** New: stores pending edits, then starts an empty row (vendor flags false). */
    bool startNew();
    /** Edit: puts the current row into editing; false when there is none. */
    bool edit();
    /** Changes a field of the row being edited (starting an edit of the current row, or a new row of an empty list). */
    bool setValue(const QString& field, const QVariant& value);
    /**
     * Save: stores the pending edits (a new row is inserted). The name is required and every text is checked
     * against its field's width; a refused row stays pending with the message shown. true when nothing was pending.
     */
    bool save();
    /** Cancel: discards the pending edits and re-reads the rows. */
    void cancel();
    /** Delete: removes the current row at once, without asking, and re-reads the rows. */
    bool removeCurrent();

    /** The message for a refused row, or an empty text when it can be stored. */
    QString check(const Values& values) const;

private:
    std::optional<Values> load(qint64 key, QString* error) const;
    bool store(QString* error);
    void loadCurrent();
    QString noun() const;

    Database& m_db;
    Prompter& m_prompter;
    Kind m_kind;
    QList<qint64> m_keys;
    int m_index = -1;
    State m_state = State::Browsing;
    Values m_values;
    Values m_loaded;
};
