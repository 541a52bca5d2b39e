// The report types and section bits of printed reports: the values the print
// options keep under "ReportType" and "ItemsToInclude"/"SPCItemsToInclude".
#pragma once

enum EReportType {
    REPORT_STANDARD = 0,
    REPORT_GRAPH = 1,
    REPORT_VIEW_DATA = 2,
    REPORT_UNUSED_3 = 3,
    REPORT_AUDIT_TRAIL = 4,
    REPORT_CO = 5,
    REPORT_FURNACE_SURVEY = 6,
    REPORT_EXPORT_SETTINGS = 7,
    REPORT_F0 = 8,
    REPORT_BAKE_CHART = 9,
    REPORT_BAKE_CHART_GRAPH = 10,
    REPORT_TREND = 11,
    REPORT_BASELINE_SURVEY = 12,
    REPORT_SURVEY = 13,
    REPORT_SPC_FILE_LIST = 14,
    REPORT_CORRECTION_DETAILS = 15,
    REPORT_LMO = 16,
    REPORT_CALIBRATION_CERTIFICATE = 17,
    REPORT_RESULTS = 18,
    REPORT_RESULTS_BAKE_CHART = 19,
};

// The one-off reports that print what their caller handed to the print
// options (a measurement correction, the import format, a list of runs or
// loggers): they need neither a run nor a trend analysis.
inline constexpr bool IsPrintOptionsPayloadReport(int type)
{
    return type == REPORT_CO || type == REPORT_EXPORT_SETTINGS || type == REPORT_SPC_FILE_LIST ||
           type == REPORT_CORRECTION_DETAILS || type == REPORT_LMO || type == REPORT_CALIBRATION_CERTIFICATE;
}

inline constexpr unsigned ITEM_RUN_DETAILS = 0x1;
inline constexpr unsigned ITEM_NOTES = 0x2;
inline constexpr unsigned ITEM_PROBE_MAP = 0x4;
inline constexpr unsigned ITEM_OVEN_SETTINGS = 0x8;
inline constexpr unsigned ITEM_ALARMS = 0x10;
inline constexpr unsigned ITEM_SURVEY_GRAPH = 0x20;
inline constexpr unsigned ITEM_AUDIT_TRAIL = 0x40;
inline constexpr unsigned ITEM_SURVEY_CORRECTIONS = 0x80;
inline constexpr unsigned ITEM_SURVEY_MEASUREMENTS = 0x100;
inline constexpr unsigned ITEM_ALARM_SUMMARY = 0x200;
inline constexpr unsigned ITEM_F0_DATA = 0x400;
inline constexpr unsigned ITEM_SIGNATURE_LINE = 0x800;
inline constexpr unsigned ITEM_TREND_GRID = 0x1000;
inline constexpr unsigned ITEM_TREND_ANALYSIS_GRIDS = 0x2000;
inline constexpr unsigned ITEM_PASS_FAIL_LIMITS = 0x4000;
inline constexpr unsigned ITEM_BAKE_CHART_DATA = 0x8000;
inline constexpr unsigned ITEM_ALARM_LIMITS = 0x10000;
inline constexpr unsigned ITEM_TEMPERATURE_DIFFERENCE_GRAPH = 0x20000;
inline constexpr unsigned ITEM_SET_POINT_GRID = 0x40000;
inline constexpr unsigned ITEM_HIDE_PRINT_TIME = 0x80000;
inline constexpr unsigned ITEM_F0_PARAMETERS = 0x100000;
inline constexpr unsigned ITEM_CORRECTIONS = 0x200000;
inline constexpr unsigned ITEM_SURVEY_OPERATOR = 0x400000;
inline constexpr unsigned ITEM_SURVEY_MEASUREMENT_GRAPHS = 0x800000;
inline constexpr unsigned ITEM_SURVEY_PASS_FAIL = 0x1000000;
inline constexpr unsigned ITEM_GRAPH_LEGEND = 0x2000000;

// Page orientations as the printer's settings hold them.
inline constexpr int REPORT_PORTRAIT = 1;
inline constexpr int REPORT_LANDSCAPE = 2;

// Types 2, 4-9, 12 and 14-17 print on portrait pages, the others landscape.
bool IsPortraitReportType(int reportType);
