// Every stored class of the model and the libraries below it, named once so
// that the linker keeps its registration: a class that is only ever created
// from the class name stored in a document would otherwise be left out of a
// program whenever no code names it, and the document would not open.
#include "kalvix/model/documents/model_classes.h"

#include "kalvix/model/legacy/v4_vek_converter.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/run/probe_calculation.h"
#include "kalvix/model/recipes/process_optimisation.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/calibration_details.h"
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_calibration.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/process/region.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/vekfile_calculation.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/storage/png_file.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/object.h"

#include <mutex>

namespace {

// When a class is added with IMPLEMENT_SERIAL or IMPLEMENT_DYNCREATE, add it
// here too; the stored-classes test checks this list against the sources.
CRuntimeClass* const kModelClasses[] = {
    // Foundation
    RUNTIME_CLASS(CXStringArray),
    // Storage
    RUNTIME_CLASS(CFileList),
    RUNTIME_CLASS(CGetClassInfoObject),
    RUNTIME_CLASS(CPngFile),
    // Logger records
    RUNTIME_CLASS(CCalCertInfo),
    RUNTIME_CLASS(CCalCertRunResults),
    RUNTIME_CLASS(CCalibrationDetails),
    RUNTIME_CLASS(CCalibrationRunBoardSettings),
    RUNTIME_CLASS(CLoggerStatistics),
    RUNTIME_CLASS(CMeasurementCorrection),
    RUNTIME_CLASS(CMeasurementCorrectionProbes),
    RUNTIME_CLASS(CMeasurementCorrectionSetPoint),
    RUNTIME_CLASS(CProbe),
    RUNTIME_CLASS(CProbeCalibration),
    RUNTIME_CLASS(CProbeCalibrationOffsetPair),
    RUNTIME_CLASS(CProbeProfile),
    RUNTIME_CLASS(CProbeSampleIntervals),
    RUNTIME_CLASS(CRax21),
    RUNTIME_CLASS(CResetParameters),
    RUNTIME_CLASS(CSampleProfile),
    RUNTIME_CLASS(CTriggerDefinitions),
    RUNTIME_CLASS(CTriggerProfile),
    RUNTIME_CLASS(CTriggerQuantity),
    RUNTIME_CLASS(CVek21TableHeader),
    // Process model and run records
    RUNTIME_CLASS(CAnalysisParametersFile),
    RUNTIME_CLASS(CAuditTrail),
    RUNTIME_CLASS(CAuditTrailEntry),
    RUNTIME_CLASS(CAuditTrailExtra),
    RUNTIME_CLASS(CByteDataArray),
    RUNTIME_CLASS(CDerivedProbeResult),
    RUNTIME_CLASS(CDuration),
    RUNTIME_CLASS(CFoodRecipe),
    RUNTIME_CLASS(CFurnaceClassLimits),
    RUNTIME_CLASS(CFurnaceClassSpecification),
    RUNTIME_CLASS(CFurnaceRecipe),
    RUNTIME_CLASS(CFurnaceToleranceCurve),
    RUNTIME_CLASS(CIdealCurve),
    RUNTIME_CLASS(CKilnRecipe),
    RUNTIME_CLASS(CKilnToleranceCurve),
    RUNTIME_CLASS(CLineSpeed),
    RUNTIME_CLASS(CMemo),
    RUNTIME_CLASS(CMimic),
    RUNTIME_CLASS(CMimicFile),
    RUNTIME_CLASS(CMultiToleranceCurve),
    RUNTIME_CLASS(COven),
    RUNTIME_CLASS(COvenPassFailParameters),
    RUNTIME_CLASS(COvenRecipe),
    RUNTIME_CLASS(COvenSettings),
    RUNTIME_CLASS(COvenStart),
    RUNTIME_CLASS(COvenToleranceCurve),
    RUNTIME_CLASS(CProbeBitmap),
    RUNTIME_CLASS(CProbeMapEntry),
    RUNTIME_CLASS(CProbeResult),
    RUNTIME_CLASS(CProcessFile),
    RUNTIME_CLASS(CProduct),
    RUNTIME_CLASS(CProfileZone),
    RUNTIME_CLASS(CRecipe),
    RUNTIME_CLASS(CReflowRecipe),
    RUNTIME_CLASS(CReflowRegion),
    RUNTIME_CLASS(CReflowToleranceCurve),
    RUNTIME_CLASS(CRegion),
    RUNTIME_CLASS(CSampleInterval),
    RUNTIME_CLASS(CSlope),
    RUNTIME_CLASS(CSlopeRegion),
    RUNTIME_CLASS(CSolarRecipe),
    RUNTIME_CLASS(CTargetProfileEditParameters),
    RUNTIME_CLASS(CTemperatureLimits),
    RUNTIME_CLASS(CTimeAboveLiquidus),
    RUNTIME_CLASS(CTimeLimits),
    RUNTIME_CLASS(CToleranceCurve),
    RUNTIME_CLASS(CToleranceCurveAdditionalParameters),
    RUNTIME_CLASS(CToleranceCurveAdvancedBandInformation),
    RUNTIME_CLASS(CVekfile),
    RUNTIME_CLASS(CVekfileCalculation),
    RUNTIME_CLASS(CVekfileOverlayParameters),
    RUNTIME_CLASS(CVersionInfo),
    RUNTIME_CLASS(CZone),
    RUNTIME_CLASS(CZoneCalculation),
    RUNTIME_CLASS(CZoom),
    // Analysis parameters, alarms and their parts
    RUNTIME_CLASS(CAlarm),
    RUNTIME_CLASS(CAlarmParameters),
    RUNTIME_CLASS(CAlarmParametersDouble),
    RUNTIME_CLASS(CAlarmParametersExtra),
    RUNTIME_CLASS(CAlarmParametersTime),
    RUNTIME_CLASS(CAlarmProbes),
    RUNTIME_CLASS(CAnalysisParameters),
    RUNTIME_CLASS(CAreaUnderCurveAnalysisParameters),
    RUNTIME_CLASS(CAxisCustomUnits),
    RUNTIME_CLASS(CBakeChartAnalysisParameters),
    RUNTIME_CLASS(CBakeChartCalculationParameters),
    RUNTIME_CLASS(CConditionalParameters),
    RUNTIME_CLASS(CCureSchedule),
    RUNTIME_CLASS(CCureWindow),
    RUNTIME_CLASS(CCustomUnits),
    RUNTIME_CLASS(CF0AnalysisParameters),
    RUNTIME_CLASS(CFurnaceSurveyAnalysisParameters),
    RUNTIME_CLASS(CFurnaceSurveyAnalysisSetPoint),
    RUNTIME_CLASS(CFurnaceSurveyVekfileDetails),
    RUNTIME_CLASS(CHWIAnalysisParameters),
    RUNTIME_CLASS(CHumidityAnalysisParameters),
    RUNTIME_CLASS(CLethalityParameters),
    RUNTIME_CLASS(CMaximumMinimumAnalysisParameters),
    RUNTIME_CLASS(CPeakDifferenceAnalysisParameters),
    RUNTIME_CLASS(CProbeCalculation),
    RUNTIME_CLASS(CProcessOptimisation),
    RUNTIME_CLASS(CQIAnalysisParameters),
    RUNTIME_CLASS(CRampUpAnalysisParameters),
    RUNTIME_CLASS(CReflowMarquonAnalysisParameters),
    RUNTIME_CLASS(CRiseFallAnalysisParameters),
    RUNTIME_CLASS(CRiseFallRange),
    RUNTIME_CLASS(CRisingTempAnalysisParameters),
    RUNTIME_CLASS(CSlopeAnalysisParameters),
    RUNTIME_CLASS(CSlopeMarker),
    RUNTIME_CLASS(CSolarAnalysisParameters),
    RUNTIME_CLASS(CTemperatureDifferenceAnalysisParameters),
    RUNTIME_CLASS(CTimeAtConditionalParameters),
    RUNTIME_CLASS(CTimeAtMeasurementAnalysisParameters),
    RUNTIME_CLASS(CVantrelValueAnalysisParameters),
    RUNTIME_CLASS(CVirtualProbeCalculationFDParameters),
    RUNTIME_CLASS(CVirtualProbeCalculationMeanParameters),
    RUNTIME_CLASS(CVirtualProbeCalculationParameters),
    RUNTIME_CLASS(CWaveSolderAnalysisParameters),
};

}  // namespace

// Works through the class table once per process and then registers the converter for legacy runs.
// LoadVekfile calls it as its first statement, before it even tests its run pointer, because
// reading a record can need a class that is known only by its stored name. Any new entry point
// that reads documents has to call it before its first read too. Calling it again costs only a
// check of the flag, so callers need not track whether it has already run, and it reports nothing
// back.
void RegisterModelClasses()
{
    // The flag lives in the function and is shared by its callers on all threads. Its constructor
    // is constexpr, so it is ready before any dynamic initialisation, and a call made while other
    // static objects are still being built finds it usable. The flag is not reset while the
    // process runs: a class that becomes known later is not picked up by calling this function
    // again, and has to be registered by its own library.
    static std::once_flag once;
    // If two threads load their first documents together, one runs the body and the other waits
    // here until it has finished, so neither goes on to read with a half-filled registry. If the
    // body throws, the flag stays unset and the next call starts again from the first table entry.
    // The body must not reach RegisterModelClasses again on the same thread, for instance by
    // loading a run through LoadVekfile, because call_once cannot be entered again with the same
    // flag while it is active.
    std::call_once(once, [] {
        // The loop takes its bounds from the array, so a class added to the table is registered
        // without a change here. Classes are registered in table order, group by group from the
        // foundation records to the analysis parameters, and the converter follows when all of
        // them are in. Each entry is the address of a class's static runtime record, so there is
        // no null entry to test for, and the table needs no capture because it has namespace
        // scope.
        for (CRuntimeClass* storedClass : kModelClasses)
            AfxRegisterClass(storedClass);
        // Files that are not compound files are read as legacy runs.
        RegisterV4VekConverter();
    });
}
