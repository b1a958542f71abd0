#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Workspace;

/**
 * The Find window's list of animals: both halves of every animal record, narrowed by sex, species or common name
 * and year of birth, sorted by ID or name, with the main window's animal filter applied; and its settings in fs.ini.
 */
class FindQuery
{
public:
    enum class Sort { ById = 0, ByName = 1 };
    enum class FilterType { SpeciesName = 0, CommonName = 1 };
    enum class Sex { All, Male, Female, Unsexed };

    static constexpr int MinYear = 1000;
    static constexpr int MaxYear = 9999;

    /** The window's choices. */
    struct Options
    {
        Sort sort = Sort::ById;
        FilterType filterType = FilterType::SpeciesName;
        Sex sex = Sex::All;
        /** The name chosen in the name list; nullopt for "Show All". */
        std::optional<QString> name;
        bool yearOn = false;
        int year = MinYear;
    };

    /** A statement with its values bound in order. */
    struct Statement
    {
        QString sql;
        QVariantList values;
    };

    /** The rows found: every field of the record followed by every field of its second half. */
    struct Result
    {
        QStringList columns;
        QList<QVariantList> rows;
        QString id(int row) const { return rows.value(row).value(IdColumn).toString(); }
    };
    static constexpr int IdColumn = 0;
    static constexpr int NameColumn = 1;

    /** Captions of the window; the sex, sort and filter type captions are in the order of their enums. */
    struct Texts
    {
        QString caption, search, sortOptions, filterSex, filterType, bornInYear, hint, fileMenu, close, shortcutsMenu,
            selectAnimal, showAll;
        QStringList sorts, sexes, filterTypes;
    };
    static const Texts& texts();

    explicit FindQuery(Workspace& workspace);

    /**
     * The choices a new window starts with: sort and filter type from fs.ini (written with 0 and 0 when missing),
     * every other choice fresh, the year box on the current year and unchecked.
     */
    Options initialOptions(QString* error = nullptr) const;
    /** Stores the sort and the filter type in fs.ini (when the window closes). */
    bool saveSettings(const Options& options, QString* error = nullptr) const;

    /** The name list: "Show All", then the species (or common names) of every distinct pair, as ordered. */
    QStringList nameList(FilterType type, QString* error = nullptr) const;

    /**
     * The statement for the choices. With no sex, name or year condition it lists animals without a second half
     * too; with one, only animals that have both halves.
     */
    Statement statement(const Options& options) const;
    bool run(const Options& options, Result* result, QString* error = nullptr) const;

    /**
     * The search box: the first row whose name (sorting by name) or ID (sorting by ID) begins with the typed text,
     * in any letter case; -1 when none does or nothing is typed.
     */
    static int searchRow(const Result& result, Sort sort, const QString& typed);

    /** Makes the animal of a row the current animal of the main window. */
    void select(const Result& result, int row) const;

private:
    Workspace& m_ws;
};
