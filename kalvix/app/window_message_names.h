// The names of the registered window messages of the main program. Every
// program that registers one of these names gets the same number, so the
// names are written once, here.
#pragma once

#include <array>
#include <string_view>

// The constants from here on repeat entries of kWindowMessageNames letter for letter. A name
// changed in one place and not in the other would stand for a different message, so both are
// edited together. The prefix is part of the name: "Analysis View: Tab Clicked" and "Vantrel Tab
// Control: Clicked" are messages of their own.
inline constexpr std::string_view kMsgTabClicked = "KALVIX: Tab Clicked";
// The view covers a whole literal, as do the others here, so data() ends in a zero and can go to a
// function that wants a C string.
inline constexpr std::string_view kMsgShowTrayIcon = "KALVIX: Show Systray Icon";
inline constexpr std::string_view kMsgHideTrayIcon = "KALVIX: Hide Systray Icon";
inline constexpr std::string_view kMsgResumeTelemetryOnUsb = "KALVIX: Resume Telemetry on USB RX";
// Five of the six Prediction names in the table have a constant; "Prediction: Recipe Selected"
// stands in the table alone.
inline constexpr std::string_view kMsgPredictionMatchFound = "Prediction: Match Found";
inline constexpr std::string_view kMsgPredictionStatus = "Prediction: Status";
inline constexpr std::string_view kMsgPredictionComplete = "Prediction: Complete";
inline constexpr std::string_view kMsgPredictionAborted = "Prediction: Aborted";
inline constexpr std::string_view kMsgPredictionError = "Prediction: Error";
inline constexpr std::string_view kMsgBakeChartCopy = "Analysis View: Bake Chart Copy";
inline constexpr std::string_view kMsgVantrelTabClicked = "Vantrel Tab Control: Clicked";
// The table below is sorted by character code, where capitals come before small letters:
// "CSelectColorDlg: ColorSelected" stands before "CalibrationWizardSelectOffsets: ShowOffsets",
// and a new name goes in by the same order. Its size is written out as well. Adding a name without
// raising 69 does not compile, but removing one without lowering it compiles and leaves an empty
// name at the end.
inline constexpr std::string_view kMsgUpdateRealTimeTool = "KalvixDoc: Update RealTime Tool dlg";

// Every name, in the order of the alphabet.
inline constexpr std::array<std::string_view, 69> kWindowMessageNames{{
    "Analysis View: Area Under Curve Options Changed",
    "Analysis View: Bake Chart Copy",
    "Analysis View: Edit Furnace Ranges",
    "Analysis View: Edit Furnace Set Points",
    "Analysis View: Edit Graph Plugins",
    "Analysis View: Edit Probe Labels",
    "Analysis View: New Cure Tolerance",
    "Analysis View: Options Changed",
    "Analysis View: SPC Remove File",
    "Analysis View: Show Area Options dlg",
    "Analysis View: Show Reflow Marquon Options dlg",
    "Analysis View: Show Solar Uniformity Options dlg",
    "Analysis View: Solar Uniformity Options Changed",
    "Analysis View: Tab Clicked",
    "Analysis View: Top Row Changed",
    "Analysis View: View Data Visible",
    "CColorBankCtrl: OnColorSelected",
    "CDownloadVekfilePreviewerControl: Right Button Down",
    "CResizingPropertySheet: Resize Page",
    "CSampledDownloadProgressDlg: Start Sampled Download",
    "CSelectColorDlg: ColorSelected",
    "CalibrationWizardSelectOffsets: ShowOffsets",
    "ColoredButton: LButtonUp",
    "Comms Utility: Show Telemetry Warning",
    "CommsWaitDlg: CheckForBluetoothDevice",
    "EnhancedButton: Logger Toolbar Discard Data",
    "EnhancedButton: Logger Toolbar Save Vekfile",
    "EnhancedButton: Logger Toolbar Stop Data Collection",
    "EnhancedFileDlg: ClearFileNameEdit",
    "Flashing Button: Left Clicked",
    "Flashing Button: Left Double Clicked",
    "Graph View: Graph Height Changed",
    "ImageButton: Button Clicked",
    "ImageButton: Shift Button Down",
    "ImageButtonBank: Button Clicked",
    "KALVIX: Command Start Logger Download",
    "KALVIX: Command Start Logger Reset",
    "KALVIX: Hide Systray Icon",
    "KALVIX: Read Can Activate",
    "KALVIX: Read Can Do Comms",
    "KALVIX: Resume Telemetry on USB RX",
    "KALVIX: Show Systray Icon",
    "KALVIX: Tab Clicked",
    "KalvixDoc: Update RealTime Tool dlg",
    "Live Measurements Window: Probe Left clicked",
    "Live Measurements Window: Probe Right clicked",
    "Logger Window: Selection Changed",
    "Loggermimic: OnDataReceivedButtonPressed",
    "Prediction: Aborted",
    "Prediction: Complete",
    "Prediction: Error",
    "Prediction: Match Found",
    "Prediction: Recipe Selected",
    "Prediction: Status",
    "RawTelemetryDataDlg: OnInsertRawTelemData",
    "ReceiverMimic: Drop",
    "ReceiverMimic: MouseMove",
    "ReceiverMimic: RightButtonDown",
    "ReceiverMimic: StartDrag",
    "ReceiverNetworkMimic: MimicOrderChanged",
    "ReceiverNetworkMimic: RequectChangeMimicOrder",
    "ReceiverNetworkMimic: RightMouseDown",
    "Reflow Marquon Wizard: Create Advanced TolCurve",
    "SimpleTextControl: Simple Text Ctrl LButtonDown",
    "SimpleTextControl: Simple Text Ctrl LButtonUp",
    "USER CONTROLS: Bitmap List Clicked",
    "USER CONTROLS: Button ListCtrl Clicked",
    "Vantrel Tab Control: Clicked",
    "Wave Solder Graphic Wnd: Toggle Change",
}};
