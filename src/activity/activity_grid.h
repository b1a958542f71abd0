#pragma once

#include "activity_row.h"
#include "settings_files.h"

#include <QColor>
#include <QString>
#include <optional>

/** The colours of the activity grid's rules; `Window` is the palette's window (base) colour. */
enum class GridColour { Window, Red, Yellow, Grey, Blue, Silver, Lime, Black, Maroon, Green };

/** How a row of the activity grid is drawn while the activity colours are switched on. */
struct RowStyle
{
    GridColour background;
    GridColour text;
    bool bold;

    bool operator==(const RowStyle&) const = default;
};

/** The texts and visibility of the information panel over the "Clutch Data" tab. */
struct ClutchPanel
{
    bool visible = false;
    QString text;
    QString secondaryText;
};

/**
 * The rules of the Activity tab's grid that do not need a window: the colour of a row, the breeding-records
 * filter and its switch file, and the "Clutch Data" panel that follows the selected row.
 */
namespace ActivityGrid {

/**
 * The colour rules in their order, a later matching rule drawing over an earlier one; nullopt when no rule matches
 * (the row is drawn normally).
 */
std::optional<RowStyle> styleOf(const ActivityRow& row);
/** The RGB of a rule colour; an invalid colour for `Window`, which the view takes from its palette. */
QColor rgb(GridColour colour);

/** "Show Breeding Records Only" at start: the switch file `breedonly.ini` exists. */
bool breedingOnly(const SettingsFiles& files);
/** Checking or unchecking the box writes or deletes `breedonly.ini`. */
bool setBreedingOnly(const SettingsFiles& files, bool on, QString* error);

/** The panel for the selected activity row (none selected: an empty clutch ID). */
ClutchPanel panelForActivity(const QString& clutchId);
/**
 * The panel when the shown clutch record changes: hidden for a record with a `FemaleID`; for an animal of sex "M"
 * or "U" without one, the texts about female records are shown; otherwise `current` is kept with the activity
 * texts set.
 */
ClutchPanel panelForClutch(const QString& femaleId, const QString& sex, const ClutchPanel& current);

} // namespace ActivityGrid
