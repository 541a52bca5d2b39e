// The document's options command: the options sheet over the program's
// options with the user's customisation, the custom units dialog and (in
// real-time mode) the units page alone.
#pragma once

class QWidget;
struct SOptionsSheetRequest;
struct SOptionsSheetHooks;
class CCustomizeableFeatures;
class CUnitsFormatter;

// What the sheet asks of the application, from the customisation and the
// formatter given (either may be null).
SOptionsSheetHooks MakeOptionsSheetHooks(CCustomizeableFeatures* features, const CUnitsFormatter* formatter);
int RunOptionsSheetRequest(SOptionsSheetRequest& request, QWidget* mainWindow);
