#pragma once

class SettingsFiles;

/**
 * The setup's choice of cage card and label size, read from its switch files each time a command prints, so a
 * change in the setup applies to the next press.
 */
class PrintFormats
{
public:
    /** "Default card format for Cage Card button": "4x6 Card" (the default) or "5x7 Card". */
    enum class Card { Card4x6, Card5x7 };
    /**
     * "Default Label Format": "2.25 Inch x 1.25 Inch", "3 Inch x 1 Inch (Freedom Breeder Rack Style)",
     * "2 Inch x 1 Inch", or none chosen yet.
     */
    enum class Label { None, Standard, Freedom, Inch2x1 };

    /** 5x7 only when its file is there and the 4x6 file is not: the first choice wins a doubtful state. */
    static Card card(const SettingsFiles& files);
    /** The first of the three label files that exists, in the order of the choices. */
    static Label label(const SettingsFiles& files);
};
