/*
 * Pure rules for the Activity tab's grid that need no window. styleOf picks a row's colours from
 * its activity name and feeding flags, and rgb turns a rule colour into a QColor. Two thin
 * wrappers read and set the breeding-only switch file. The two panel functions work as a pair:
 * panelForActivity follows the selected activity row, and panelForClutch adjusts the panel it is
 * given when the shown clutch record changes.
 */
#include "activity_grid.h"

namespace ActivityGrid {

std::optional<RowStyle> styleOf(const ActivityRow& row)
{
    const QString& a = row.activity;
    // Every rule is tested and a later match overwrites an earlier style, so order matters: a Feed
    // row with both regurge and foodRefused set ends with the refused style, a window background
    // with red bold text.
    std::optional<RowStyle> style;
    if (a == QLatin1String("Regurge"))
        style = RowStyle{GridColour::Red, GridColour::Yellow, true};
    if (a == QLatin1String("Feed") && row.regurge)
        style = RowStyle{GridColour::Red, GridColour::Yellow, true};
    if (a == QLatin1String("Feed") && row.foodRefused)
        style = RowStyle{GridColour::Window, GridColour::Red, true};
    if (a == QLatin1String("Shed"))
        style = RowStyle{GridColour::Grey, GridColour::Blue, true};
    if (a == QLatin1String("Opaque"))
        style = RowStyle{GridColour::Blue, GridColour::Silver, false};
    if (a == QLatin1String("Measurements"))
        style = RowStyle{GridColour::Window, GridColour::Blue, true};
    if (a == QLatin1String("Medication"))
        style = RowStyle{GridColour::Lime, GridColour::Black, true};
    // Built once; any of these six breeding names gives the maroon style.
    static const QStringList breeding{QStringLiteral("Pairing"),
                                      QStringLiteral("Courting"),
                                      QStringLiteral("Copulation"),
                                      QStringLiteral("Follicles"),
                                      QStringLiteral("Post Ovulation Shed"),
                                      QStringLiteral("Ovulation")};
    if (breeding.contains(a))
        style = RowStyle{GridColour::Maroon, GridColour::Silver, true};
    if (a == QLatin1String("Clutch (Eggs Laid)") || a == QLatin1String("Clutch (Live Birth)"))
        style = RowStyle{GridColour::Green, GridColour::Silver, true};
    return style;
}

QColor rgb(GridColour colour)
{
    switch (colour) {
    case GridColour::Window:
        // An invalid QColor, which the view replaces with its palette's window colour.
        return {};
    case GridColour::Red:
        return QColor(0xFF, 0x00, 0x00);
    case GridColour::Yellow:
        return QColor(0xFF, 0xFF, 0x00);
    case GridColour::Grey:
        return QColor(0x80, 0x80, 0x80);
    case GridColour::Blue:
        return QColor(0x00, 0x00, 0xFF);
    case GridColour::Silver:
        return QColor(0xC0, 0xC0, 0xC0);
    case GridColour::Lime:
        return QColor(0x00, 0xFF, 0x00);
    case GridColour::Black:
        return QColor(0x00, 0x00, 0x00);
    case GridColour::Maroon:
        return QColor(0x80, 0x00, 0x00);
    case GridColour::Green:
        return QColor(0x00, 0x80, 0x00);
    }
    // Reached only for a value outside the enum; gives the same invalid colour as Window.
    return {};
}

bool breedingOnly(const SettingsFiles& files)
{
    return files.isOn(SettingFile::BreedingOnly);
}

bool setBreedingOnly(const SettingsFiles& files, bool on, QString* error)
{
    return files.setSwitch(SettingFile::BreedingOnly, on, error);
}

namespace {
const char* const kRecordText = "To Record Clutch Data, first enter an Activity Record for the Clutch.";
const char* const kViewText = "To view Clutch Detail Data, Select the Clutch Activity Record on the Activity Tab.";
} // namespace

ClutchPanel panelForActivity(const QString& clutchId)
{
    // A row with a clutch ID hides the panel; an empty ID, meaning no row is selected or the row
    // has no clutch, shows the two activity texts.
    if (!clutchId.isEmpty())
        return {false, {}, {}};
    return {true, QString::fromLatin1(kRecordText), QString::fromLatin1(kViewText)};
}

ClutchPanel panelForClutch(const QString& femaleId, const QString& sex, const ClutchPanel& current)
{
    // A clutch record linked to a female hides the panel but keeps its current texts.
    if (!femaleId.isEmpty())
        return {false, current.text, current.secondaryText};
    if (sex == QLatin1String("M") || sex == QLatin1String("U"))
        return {true, QStringLiteral("Clutch Detail Data is Recorded on Female Tracking Records."),
                QStringLiteral("Click the \"Male Breeding Report\" button on the Activity Tab to view Breeding "
                               "Activity Linked to a Male.")};
    // For other sexes without a FemaleID the visibility stays as it was; only the texts are reset.
    return {current.visible, QString::fromLatin1(kRecordText), QString::fromLatin1(kViewText)};
}

} // namespace ActivityGrid
