/*
 * Chooses the card and label print formats from which setting files are on.
 */
#include "print_formats.h"

#include "settings_files.h"

PrintFormats::Card PrintFormats::card(const SettingsFiles& files)
{
    // 5x7 is chosen only when 4x6 is not also on; both or neither give 4x6.
    if (files.isOn(SettingFile::Card5x7) && !files.isOn(SettingFile::Card4x6))
        return Card::Card5x7;
    return Card::Card4x6;
}

PrintFormats::Label PrintFormats::label(const SettingsFiles& files)
{
    // The first format switched on wins, in this order.
    if (files.isOn(SettingFile::LabelStandard))
        return Label::Standard;
    if (files.isOn(SettingFile::LabelFreedom))
        return Label::Freedom;
    if (files.isOn(SettingFile::Label21))
        return Label::Inch2x1;
    return Label::None;
}
