#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Database;

/**
 * The main window's animal filter: the check marks of "Hide Sold Animals", "Hide Deceased Animals",
 * "Hide All Inactives" and "Show All", and the condition the checked hide command puts on the animal view.
 */
class AnimalFilter
{
public:
    enum class Hide { None, Sold, Deceased, Inactive };

    bool hideSold() const { return m_hide == Hide::Sold; }
    bool hideDeceased() const { return m_hide == Hide::Deceased; }
    bool hideInactive() const { return m_hide == Hide::Inactive; }
    bool showAllChecked() const { return m_showAll; }
    Hide active() const { return m_hide; }

    /** A hide command: toggles its own check mark; checking it unchecks the other two. */
    void toggle(Hide which);
    /** "Show All": unchecks the three hide commands; its own check mark is left as it is. */
    void showAll();
    /** Only the start-up sets the check mark of "Show All". */
    void setShowAllChecked(bool checked) { m_showAll = checked; }

    /** Restores the check marks from the four lines of filter.ini, running each command whose line is `true`. */
    void restore(const QStringList& lines);
    /** The four lines to store in filter.ini. */
    QStringList lines() const;

    /** An SQL condition on `Master` (no values to bind), or empty when no filter is active. */
    QString sqlCondition() const;

    /**
     * The animal with its row in `Master` as the main window's view shows it, its `Morph` included: nullopt when the
     * filter hides it or it has no row (and then error names a database failure, when there was one).
     */
    std::optional<QString> shownMorph(Database& db, const QString& id, QString* error = nullptr) const;

private:
    Hide m_hide = Hide::None;
    bool m_showAll = false;
};
