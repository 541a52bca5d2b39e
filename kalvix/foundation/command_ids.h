// The command ids of the main program: the ids of the menu resources, the
// toolbar buttons and the run-tab menu, and the ids the frame and the
// document handle. A window sends or handles a command by its name here;
// the numbers are the ones the menus, the stored customisation
// ("CustomFeature%d") and the language packs know, and never change.
#pragma once

#include "platform/afx/afxstring.h"

// The range of the program's own menu commands, whose string of the same
// number in the language pack is their menu text.
inline constexpr UINT ID_MENU_TEXT_FIRST = 32768;
inline constexpr UINT ID_MENU_TEXT_END = 33000;

// The class library's own commands.
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_HELP_INDEX = 57666;
inline constexpr UINT ID_HELP_FINDER = 57667;
inline constexpr UINT ID_CONTEXT_HELP = 57669;
inline constexpr UINT ID_HELP = 57670;
inline constexpr UINT ID_DEFAULT_HELP = 57671;

// Entries: opening, saving and closing runs and trend analyses.
inline constexpr UINT ID_OPEN_RUN_FILES = 32785;
inline constexpr UINT ID_OPEN_REFLOW_RUN_FILES = 32831;   // the open dialog of kind 17
inline constexpr UINT ID_OPEN_RUN_AS_OVERLAY = 32783;
inline constexpr UINT ID_OPEN_SURVEY_FILES = 32956;
inline constexpr UINT ID_SAVE_CURRENT_ENTRY = 32798;
inline constexpr UINT ID_SAVE_RUN_AS = 32795;
inline constexpr UINT ID_SAVE_SURVEY_RUN_AS = 32954;    // the same for survey runs
inline constexpr UINT ID_SAVE_DERIVED_RUN_AS = 32832;   // the same for runs of type 11
inline constexpr UINT ID_SAVE_ALL_RUNS = 32870;
inline constexpr UINT ID_CLOSE_RUN = 32855;
inline constexpr UINT ID_CLOSE_ALL_RUNS = 32880;
inline constexpr UINT ID_SEND_CURRENT_FILE = 32938;
inline constexpr UINT ID_CUSTOMER_CSV_EXPORT = 32939;
inline constexpr UINT ID_NEW_REPORT_TEMPLATE = 32826;
inline constexpr UINT ID_EDIT_REPORT_TEMPLATE = 32827;
inline constexpr UINT ID_IMPORT_MEASUREMENTS = 32971;
inline constexpr UINT ID_IMPORT_SCANNER_FILE = 32931;
inline constexpr UINT ID_SHOW_SCANNER_IMPORT_WINDOW = 32999;
inline constexpr UINT ID_PRINT_CALIBRATION_CERTIFICATE = 32987;

// The run-tab menu of a live run with its transmitters.
inline constexpr UINT ID_RESUME_CURRENT_TRANSMITTER = 32865;
inline constexpr UINT ID_RESUME_STOPPED_TRANSMITTERS = 32930;

// The run and how it is shown.
inline constexpr UINT ID_RESET_WIZARD = 32780;
inline constexpr UINT ID_VIRTUAL_PROBES = 32969;
inline constexpr UINT ID_CREATE_DERIVED_RUN = 32830;   // a run of type 11 from the current run
inline constexpr UINT ID_ANIMATION_WINDOW = 32861;
inline constexpr UINT ID_GRAPH_OVERVIEW = 32935;      // graph mode 0
inline constexpr UINT ID_GRAPH_TEMPERATURE = 32806;   // graph mode 1
inline constexpr UINT ID_GRAPH_TABLE = 32936;         // graph mode 6
inline constexpr UINT ID_SHOW_PROBE_WINDOW = 32866;
inline constexpr UINT ID_SHOW_CONTOUR_PLOT_WINDOW = 32892;
inline constexpr UINT ID_VIEW_PROBE_TOOLBAR = 32895;
inline constexpr UINT ID_VIEW_LOGGER_TOOLBAR = 32961;
inline constexpr UINT ID_LIVE_DISPLAY_HINT = 32781;
// The saved zooms 1 to 10: the zoom's number is the command less the first.
inline constexpr UINT ID_SAVED_ZOOM_FIRST = 32845;
inline constexpr UINT ID_SAVED_ZOOM_LAST = 32854;
inline constexpr UINT ID_MORE_SAVED_ZOOMS = 32856;   // above ten saved zooms, text string 1349
// Zooms of the run shown.
inline constexpr UINT ID_ZOOM_FULL = 32838;
inline constexpr UINT ID_ZOOM_PROCESS = 32839;
inline constexpr UINT ID_SAVED_ZOOMS = 32840;        // the saved-zooms dialog, text string 2604
inline constexpr UINT ID_STORE_ZOOM = 32842;         // text string 2605
inline constexpr UINT ID_ZOOM_FIRST_SAVED = 32844;
inline constexpr UINT ID_ZOOM_NEXT_ZONE = 32893;
inline constexpr UINT ID_ZOOM_LIVE_FULL = 32924;     // a live run's full zoom, text string 2607
inline constexpr UINT ID_GRAPH_OPTIONS = 32835;
inline constexpr UINT ID_OVERLAYS = 32836;
inline constexpr UINT ID_CLEAR_PAGE_SELECTION = 32809;
inline constexpr UINT ID_RESET_PAGE_SELECTION = 32889;

// The logger and live sessions.
inline constexpr UINT ID_RESET_LOGGER = 32810;
inline constexpr UINT ID_DOWNLOAD_LOGGER = 32811;
inline constexpr UINT ID_DOWNLOAD_PLUS = 32927;
inline constexpr UINT ID_START_MONITORING = 32897;
inline constexpr UINT ID_STOP_MONITORING = 32898;
inline constexpr UINT ID_REAL_TIME_TOOL = 32899;
inline constexpr UINT ID_RADIO_RECEIVERS = 32962;
inline constexpr UINT ID_ADD_LIVE_MEMO = 32925;
inline constexpr UINT ID_START_SURVEY = 32900;
inline constexpr UINT ID_START_SURVEY_FROM_TOOLBAR = 32917;

// Measurement corrections and calibration.
inline constexpr UINT ID_ATTACH_PROBE_CALIBRATION = 32877;
inline constexpr UINT ID_REMOVE_PROBE_CALIBRATION = 32913;
inline constexpr UINT ID_CALIBRATION_OFFSET_WIZARD = 32902;
inline constexpr UINT ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE = 32903;
inline constexpr UINT ID_LOGGER_OFFSET_WIZARD = 32967;
inline constexpr UINT ID_LOGGER_OFFSET_WIZARD_FROM_FILE = 32968;
inline constexpr UINT ID_ATTACH_LOGGER_CORRECTION = 32972;
inline constexpr UINT ID_REMOVE_LOGGER_CORRECTION = 32922;
inline constexpr UINT ID_SHOW_CORRECTIONS = 32984;
inline constexpr UINT ID_READ_LOGGER_CERTIFICATES = 3392;
inline constexpr UINT ID_BRISKO_USB_MODE = 32974;

// The set-up: process files, ovens, products, recipes and tolerance curves.
inline constexpr UINT ID_EDIT_PROCESS_FILE = 32805;
inline constexpr UINT ID_APPLY_PROCESS_FILE = 32814;
inline constexpr UINT ID_SAVE_PROCESS_FILE_AS = 32796;
inline constexpr UINT ID_OPEN_PROCESS_FILE = 32823;
inline constexpr UINT ID_EDIT_OVEN = 32788;
inline constexpr UINT ID_EDIT_PRODUCT = 32789;
inline constexpr UINT ID_EDIT_RECIPE = 32790;
inline constexpr UINT ID_EDIT_TOLERANCE_CURVES = 32891;
inline constexpr UINT ID_ZONE_LENGTHS = 32871;
inline constexpr UINT ID_PROCESS_SETUP_WIZARD = 32771;
inline constexpr UINT ID_OVEN_SETUP_WIZARD = 32774;
inline constexpr UINT ID_PRODUCT_SETUP_WIZARD = 32775;
inline constexpr UINT ID_RECIPE_SETUP_WIZARD = 32776;
inline constexpr UINT ID_PROFILE_ADJUSTED_TEMPERATURE = 1730;   // text string 1761
inline constexpr UINT ID_ADJUST_PROFILE_TEMPERATURES = 1731;    // text string 1762

// Wizards and analyses.
inline constexpr UINT ID_STARTUP_WIZARDS = 32816;
inline constexpr UINT ID_OVEN_CHARACTERISATION_WIZARD = 32817;
inline constexpr UINT ID_BOARD_SETUP_WIZARD = 32818;
inline constexpr UINT ID_REFLOW_TARGET_PROFILE_WIZARD = 32819;
inline constexpr UINT ID_REFLOW_PREDICTION_WIZARD = 32820;
inline constexpr UINT ID_PREDICTION_WIZARD = 32782;
inline constexpr UINT ID_CANCEL_PREDICTION = 32863;
inline constexpr UINT ID_TEST_PROFILE_WIZARD = 32821;
inline constexpr UINT ID_WAVE_SOLDER_WIZARD = 32934;
inline constexpr UINT ID_BASELINE_SURVEY_WIZARD = 32950;
inline constexpr UINT ID_SURVEY_OPERATOR_WIZARD = 32951;
inline constexpr UINT ID_EDIT_BAKE_CHART_DEFINITION = 32940;
inline constexpr UINT ID_BAKE_CHART_SETUP_WIZARD = 32941;
inline constexpr UINT ID_BAKE_CHART_TOLERANCE_WIZARD = 32942;
inline constexpr UINT ID_BAKE_CHART_TOLERANCE_FROM_FILE = 32943;

// Statistical process control and trend analyses.
inline constexpr UINT ID_NEW_SPC_ANALYSIS = 32944;
inline constexpr UINT ID_OPEN_TREND_ANALYSIS = 32945;
inline constexpr UINT ID_SAVE_TREND_ANALYSIS_AS = 32946;
inline constexpr UINT ID_EDIT_TREND_ANALYSIS = 32947;          // wizard modes 2 and 8
inline constexpr UINT ID_EDIT_TREND_ANALYSIS_DATA = 32948;     // wizard modes 1, 4 and 7
inline constexpr UINT ID_SPC_WIZARD = 32983;

// The program, its help and its manuals.
inline constexpr UINT ID_CHANGE_LANGUAGE = 32864;
inline constexpr UINT ID_CHANGE_INDUSTRY = 33003;
inline constexpr UINT ID_CUSTOMISE = 32998;
inline constexpr UINT ID_OPEN_MANUAL = 32973;
inline constexpr UINT ID_OPEN_QUICK_REFERENCE = 32977;
inline constexpr UINT ID_OPEN_ACCESSORIES_MANUAL = 32770;
inline constexpr UINT ID_HELP_SURVEY_TOPIC = 32976;
inline constexpr UINT ID_MANUALS_BROWSER = 32833;
inline constexpr UINT ID_HELP_TOPIC = 32975;

// The program's options, printing, export and mail.
inline constexpr UINT ID_GLOBAL_OPTIONS = 32815;
inline constexpr UINT ID_TOGGLE_TEMPERATURE_UNIT = 4654;   // guarded by the options password
inline constexpr UINT ID_PRINT_RUN = 32801;
inline constexpr UINT ID_PRINT_FROM_TOOLBAR = 1484;
inline constexpr UINT ID_PRINT_PREVIEW = 32802;
inline constexpr UINT ID_PRINT_SETUP_SHEET = 32803;
inline constexpr UINT ID_PRINT_TO_PDF = 32991;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_EDIT_REDO = 57644;
inline constexpr UINT ID_RESULTS_EXPORT = 32837;
inline constexpr UINT ID_FURNACE_SURVEY_REPORT = 32828;
inline constexpr UINT ID_IMPORT_DATA_FILE = 32919;

// Editing the run.
inline constexpr UINT ID_RUN_PROPERTIES = 32799;
inline constexpr UINT ID_RUN_NOTES = 32804;
inline constexpr UINT ID_ADD_MEMO = 32920;
inline constexpr UINT ID_MEMO_MANAGEMENT = 32921;
inline constexpr UINT ID_ADD_SLOPE_MARKER = 32996;
inline constexpr UINT ID_RESTORE_RECORDED_DATA = 32906;
inline constexpr UINT ID_SMOOTHING = 32905;
inline constexpr UINT ID_SWAP_PROBES = 32918;
inline constexpr UINT ID_ADJUST_OVEN_START = 32784;
inline constexpr UINT ID_ADJUST_OVEN_START_TOOL = 32859;
inline constexpr UINT ID_ADJUST_PROBE_ALIGNMENT = 32873;
inline constexpr UINT ID_ADJUST_OVERLAY_ALIGNMENT = 32992;
inline constexpr UINT ID_MERGE_WIZARD = 32911;
inline constexpr UINT ID_EXTRACT_RUN = 32937;
inline constexpr UINT ID_EDIT_RUN_POINTS = 32857;
inline constexpr UINT ID_SET_POINT_MODE_ON = 32981;
inline constexpr UINT ID_SET_POINT_MODE_OFF = 32982;
inline constexpr UINT ID_TEST_MARK_PEAKS = 32932;      // developer aids
inline constexpr UINT ID_TEST_MARK_WINDOWS = 32933;
inline constexpr UINT ID_TEST_MEASUREMENT_CORRECTION = 32901;

// The set-up files and wizards beyond those above.
inline constexpr UINT ID_TOLERANCE_CURVE_WIZARD = 32773;
inline constexpr UINT ID_OPEN_TOLERANCE_CURVE_FILE = 32787;
inline constexpr UINT ID_NEW_CHARACTERISATION_WIZARD = 32777;
inline constexpr UINT ID_NEW_BOARD_WIZARD = 32778;
inline constexpr UINT ID_OPEN_CHARACTERISED_OVEN = 32791;
inline constexpr UINT ID_OPEN_BOARD_PRODUCT = 32792;
inline constexpr UINT ID_IMPORT_BAKE_CHART_DEFINITION = 32800;
inline constexpr UINT ID_EXPORT_BAKE_CHART_DEFINITION = 32822;
inline constexpr UINT ID_CURE_VALUE_WIZARD = 32995;
inline constexpr UINT ID_NEW_PROCESS_LIMITS = 32988;
inline constexpr UINT ID_OPEN_PROCESS_LIMITS = 32989;
inline constexpr UINT ID_REFLOW_TARGET_PROFILE_WIZARD_AGAIN = 32867;   // a second entry of 32819
inline constexpr UINT ID_TARGET_PROFILE_FROM_FILE = 32869;

// Predictions.
inline constexpr UINT ID_OPEN_PREDICTION = 32794;
inline constexpr UINT ID_SAVE_PREDICTION_AS = 32797;
inline constexpr UINT ID_PREDICT_FROM_RUN = 32824;
inline constexpr UINT ID_PREDICT_FROM_RUN_LIMITS = 32825;
inline constexpr UINT ID_PREDICTION_TEST = 32860;
inline constexpr UINT ID_CALIBRATE_PREDICTION = 32874;
inline constexpr UINT ID_REMOVE_TEST_PROFILE = 32875;
inline constexpr UINT ID_PREDICTION_COMMAND = 32881;
inline constexpr UINT ID_SAVE_TEST_PROFILE = 32882;
inline constexpr UINT ID_SAVE_PREDICTION_OVEN = 32883;
inline constexpr UINT ID_REFRESH_PREDICTION_BOARD = 32884;
inline constexpr UINT ID_SAVE_PREDICTION_BOARD = 32886;

// Loggers beyond those above.
inline constexpr UINT ID_SET_LOGGER_TELEMETRY_LOCATION = 1768;
inline constexpr UINT ID_SET_RECEIVER_TELEMETRY_LOCATION = 1769;
inline constexpr UINT ID_VIEW_LOGGER_FILE_SYSTEM = 1770;
inline constexpr UINT ID_SERVICE_REQUEST = 32769;
inline constexpr UINT ID_COMMUNICATIONS_SETUP = 32812;
inline constexpr UINT ID_COMMUNICATIONS_SETUP_SEARCH = 32890;
inline constexpr UINT ID_LIVE_MEASUREMENTS_WINDOW = 32926;
inline constexpr UINT ID_TEST_AUTO_SAVE = 32907;

// Surveys, trend analyses and guided runs beyond those above.
inline constexpr UINT ID_OPEN_BASELINE_FILES = 32952;   // file kind 12
inline constexpr UINT ID_RERUN_OPERATOR_PROCEDURE = 32955;
inline constexpr UINT ID_FURNACE_INFORMATION = 32957;
inline constexpr UINT ID_FURNACE_LIMITS = 32960;
inline constexpr UINT ID_NEW_FURNACE_CLASS_SPEC = 32963;
inline constexpr UINT ID_OPEN_FURNACE_CLASS_SPEC = 32964;
inline constexpr UINT ID_EDIT_TREND_ANALYSIS_PAGE = 32958;
inline constexpr UINT ID_ADD_PENDING_TREND_FILE = 32929;
inline constexpr UINT ID_OPEN_TREND_POINT_RUN = 32959;
inline constexpr UINT ID_REMOVE_TREND_FILE = 32949;
// The graph view's menus of a run's memo and of a slope marker.
inline constexpr UINT ID_EDIT_MEMO = 32993;
inline constexpr UINT ID_DELETE_MEMO = 32994;
inline constexpr UINT ID_DELETE_SLOPE_MARKER = 32997;
inline constexpr UINT ID_TEST_GRAPH = 32887;

// Ids the menus carry that no command handles: they stay disabled.
inline constexpr UINT ID_UNHANDLED_32772 = 32772;
inline constexpr UINT ID_UNHANDLED_32779 = 32779;
inline constexpr UINT ID_UNHANDLED_32786 = 32786;
inline constexpr UINT ID_UNHANDLED_32793 = 32793;
inline constexpr UINT ID_UNHANDLED_32807 = 32807;
inline constexpr UINT ID_UNHANDLED_32813 = 32813;

// Entries of the customisation list that are not commands: the parts of an
// analysis entry that can be shown or hidden on their own.
inline constexpr int kSubEntryBakeChart = 33918;
inline constexpr int kSubEntryProductValue = 33635;
inline constexpr int kSubEntryPuForFo = 33902;   // the F0 entry while "ShowPuForFo" is on
inline constexpr int kSubEntryF0 = 33996;

// The small graph views' own commands: the height switch of the deviation
// graph and the copy of the chart.
inline constexpr UINT ID_GRAPH_HEIGHT_LARGE = 32979;
inline constexpr UINT ID_GRAPH_HEIGHT_SMALL = 32980;
inline constexpr UINT ID_GRAPH_COPY_TO_CLIPBOARD = 32829;

// The drop-down menu of a logger's button on the logger tool bar: each
// command is posted, for its logger, to the main window.
inline constexpr UINT ID_ENHBUTTON_DISCARD_DATA = 33237;
inline constexpr UINT ID_ENHBUTTON_STOP_DATA_COLLECTION = 33238;
inline constexpr UINT ID_ENHBUTTON_SAVE_VEKFILE = 33239;
