// Pictures the program draws itself. The language pack may ship a picture
// for every bitmap id; where it has none, the loader asks this table, which
// paints a simple symbol for the ids the program's picture buttons and icons
// use (a gear for the settings, a tag for the probe labels, a crossed probe
// for the disabled probes, ...). A button whose id is not in the table falls
// back to a short label made from its tip.
#pragma once

#include "platform/afx/types.h"

class QImage;
class QString;

namespace kalvix::ui {

// The symbols the table can paint.
enum class EDrawnSymbol {
    None,
    Gear,
    Tag,
    Orientation,
    SortByNumber,
    SortByRun,
    DisabledProbesShown,
    DisabledProbesHidden,
    Note,
    Warning,
    Wave,
    Chart,
    CureWindows,
    Receiver,
    ReceiverOffline,
    ScrollLeft,
    ScrollRight,
    DropDownArrow,
    Logger,
    Report,
    Computer,
    StripLogger,
    // The probe map's picture buttons: a quarter turn, and the picture taken
    // away.
    PictureTurn,
    PictureRemove,
    // The live radio tool: its clock, and the tick on the panels' button
    // that acknowledges the data received.
    Clock,
    Tick,
    // The Bluetooth rune beside the live-readings choice of a logger reached
    // over Bluetooth, and the interface board beside the choice of boards.
    Bluetooth,
    InterfaceBoard,
    // The reflow survey board with its probes in their places: the legend
    // of the survey's analysis page and the product of its printed report.
    SurveyBoard,
    // The message box's icons beside the text: stop, question and
    // information (the exclamation is the warning sign).
    Stop,
    Question,
    Information,
    // The message box's assistant beside its speech balloon: a thermometer
    // with a face, on the light grey its box turns into its own background.
    Assistant,
    // A logger model on the reset screen: the outline of its case with its
    // probe sockets, its lamp and the model's name.
    ModelLogger,
    // The prediction selection panel's buttons: a recipe kept as a copy (two
    // sheets and a plus), one taken away (a red cross) and one saved (a
    // disk); applying one is the tick.
    KeepCopy,
    Delete,
    Save,
};

// The symbol of a bitmap id; None when the table lacks it.
EDrawnSymbol GetDrawnSymbol(UINT id);

// Paints the symbol of a known id into image (RGB32, on the button face
// colour; the second bitmap of a button's pair is drawn pressed in). The
// pictures their users recolour are drawn crisp on those users' key colours
// instead: the radio receiver on pure red (the picture's background), the
// strip's scroll arrows on cyan with a magenta highlight and a green shadow.
// False, with image untouched, for an id the table lacks.
bool DrawBitmapSymbol(UINT id, QImage& image);

// Up to three letters that stand for a text on a button without a picture:
// the initials of its words ("Probe labels" -> "PL"), or the first two
// letters of a single word. Empty for a text without letters or digits.
QString ShortPictureLabel(const QString& text);

} // namespace kalvix::ui
