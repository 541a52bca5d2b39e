/*
 * Holds the chart settings, moves them between the object and an options file, and hands the tick
 * intervals to a chart's axes. SetDefaults gives the fields their starting values, Load replaces
 * them with what the file holds and brings some of the numbers into range, and Save writes them
 * back under the same keys. Load does not start with a full reset, so the outcome also depends on
 * what the object held before. The key tables and Numbered serve both directions, which keeps the
 * names that are read and written alike. ApplyAxisTickIntervals changes no setting; it only works
 * out the values for one chart.
 */
#include "kalvix/graph/graph_options.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/ini_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

const char kGraph[] = "GRAPH";
const char kColors[] = "COLORS";
const char kCustomUnits[] = "AxisCustomUnitsSection";

// MinorTickCount falls back on this. ApplyAxisTickIntervals asks the chart for its own default
// instead, through GetDefaultMinorTickCount.
constexpr int kDefaultMinorTickCount = 3;
constexpr int kFahrenheitUnit = 1; // the formatter's temperature unit code
constexpr int kDefaultStepValues = 150;
constexpr int kMaxStoredAxisCustomUnits = 64;

// Builds the key of one entry in a numbered series, such as "ProbeColor3" from "ProbeColor" and 3.
// Load and Save both count from 0, so the numbers match the indices.
std::string Numbered(const char* prefix, int n)
{
    return prefix + CIniFile::FormatInt(n);
}

// Both bounds are allowed values: with 1 and 5 as bounds, 9 becomes 5, 0 becomes 1 and 5 stays.
// The caller must pass lo no greater than hi.
int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Use, Name and Unit stay as the CAxisCustomUnits constructor leaves them. The limits depend on
// the sensor type and come from GetDefaultLimits, as they do for an entry read by Load.
CAxisCustomUnits DefaultCustomUnits(int sensorType, double max)
{
    CAxisCustomUnits u;
    u.SensorType = sensorType;
    u.Min = 0.0;
    u.Max = max;
    CAxisCustomUnits::GetDefaultLimits(sensorType, u.LimitMin, u.LimitMax);
    return u;
}

// The flags of section GRAPH read and written as one block, in file order.
struct FlagKey
{
    const char* key;
    int CGraphOptions::*field;
};

// Load and Save both walk this table, so a new row is read and written without further code. The
// values are taken as they stand, with no range check. ThresholdLinesVisible is not listed here
// because both methods handle it by itself.
const FlagKey kViewFlags[] = {
    {"GridVisible", &CGraphOptions::GridVisible},
    {"OvenZonesVisible", &CGraphOptions::OvenZonesVisible},
    {"ZoneLimitsVisible", &CGraphOptions::ZoneLimitsVisible},
    {"NumericalZoneLimitsVisible", &CGraphOptions::NumericalZoneLimitsVisible},
    {"ZoneLabelsVertical", &CGraphOptions::ZoneLabelsVertical},
    {"OvenBarVisible", &CGraphOptions::OvenBarVisible},
    {"QIBandVisible", &CGraphOptions::QIBandVisible},
    {"MimicBarVisible", &CGraphOptions::MimicBarVisible},
    {"MimicBarHalfHeight", &CGraphOptions::MimicBarHalfHeight},
    {"ProfileZonesVisible", &CGraphOptions::ProfileZonesVisible},
    {"LiquidusLineVisible", &CGraphOptions::LiquidusLineVisible},
    {"ReflowZoneVisible", &CGraphOptions::ReflowZoneVisible},
};

// One setting that exists once per tolerance curve. The key is the stem followed by the curve
// number, so a stem stands for kToleranceCurves keys in the file. The colour mark makes Load move
// the value to the nearest palette colour; Save ignores it.
struct CurveKey
{
    const char* stem;
    int _ToleranceCurveOptions::*field;
    bool colour;
};

const CurveKey kCurveKeys[] = {
    {"ToleranceInitialProfileVisible", &_ToleranceCurveOptions::InitialProfileVisible, false},
    {"ToleranceInnerBoundaryVisible", &_ToleranceCurveOptions::InnerBoundaryVisible, false},
    {"ToleranceOuterBoundaryVisible", &_ToleranceCurveOptions::OuterBoundaryVisible, false},
    {"ToleranceInnerBoundaryShaded", &_ToleranceCurveOptions::InnerBoundaryShaded, false},
    {"ToleranceOuterBoundaryShaded", &_ToleranceCurveOptions::OuterBoundaryShaded, false},
    {"ToleranceInnerColour", &_ToleranceCurveOptions::InnerColour, true},
    {"ToleranceOuterColour", &_ToleranceCurveOptions::OuterColour, true},
};

// Goes through a double because Save writes these intervals with GetMillisecondsAsDouble. The
// interval is left alone when the key cannot be read.
void ReadMilliseconds(const CIniFile& ini, const char* key, CMilliseconds& value)
{
    double ms = 0.0;
    if (ini.ReadDouble(kGraph, key, ms))
        value.SetMillisecondsFromDouble(ms);
}

} // namespace

CGraphOptions::CGraphOptions()
{
    SetDefaults();
}

// The plain number fields have no initialisers in the class, so this is what gives them a value in
// the constructor. A new field of that kind must be set here too, or it stays indeterminate until
// Load or a caller writes it.
void CGraphOptions::SetDefaults()
{
    ShowWaveSolderCarrierProbes = 1;
    ProbeColors = CProbeColors();
    GridVisible = 1;
    OvenZonesVisible = 1;
    ZoneLimitsVisible = 1;
    NumericalZoneLimitsVisible = 0;
    ZoneLabelsVertical = 0;
    OvenBarVisible = 1;
    MimicBarVisible = 1;
    MimicBarHalfHeight = 1;
    ProfileZonesVisible = 0;
    LiquidusLineVisible = 0;
    ThresholdLinesVisible = 0;
    QIBandVisible = 1;
    ReflowZoneVisible = 0;
    ToleranceCurvesVisible = 1;
    // Replaces the whole vector, whatever its size was. Load and Save index it up to
    // kToleranceCurves without a check and rely on this length.
    ToleranceCurves.assign(kToleranceCurves, _ToleranceCurveOptions());
    ReverseProbeZOrder3D = 0;
    PaletteTopValue3D = 256.0;
    PaletteBottomValue3D = 0.0;
    GraphBgColour = 0xD0D0D0;
    // Three minutes, in milliseconds.
    TelemetryViewPeriod = CMilliseconds(180000);
    TelemetryYAxisRange = CDegreesC(100.0, kUnitCelsius);
    TelemetryCenterInYAxis = 0;
    ThermoTopAxisVisible = 1;
    UseOvenSettingsForFullZoom = 1;
    MemosVisible = 1;
    RightAxisSensorType = 3;
    SpecifyYAxisTickInterval = 0;
    YAxisMajorTickInterval = 10.0;
    YAxisMinorTickInterval = 5.0;
    SpecifyXAxisTickInterval = 0;
    // One minute with a minor interval of ten seconds: once fixed intervals are switched on,
    // MinorTickCount makes 60000 / 10000 - 1 = 5 minor ticks of it.
    XAxisMajorTickInterval = CMilliseconds(60000);
    XAxisMinorTickInterval = CMilliseconds(10000);
    Rotation3D = 345;
    Elevation3D = 350;
    UseOpenGLIn3DGraph = 0;
    NumberOfStepValuesIn3DGraph = kDefaultStepValues;
    // Cleared first, so that a repeated reset does not pile up entries. Load also sees to it that
    // types 5 and 6 are in the list.
    AxisCustomUnitsList.clear();
    AxisCustomUnitsList.push_back(DefaultCustomUnits(5, 100.0));
    AxisCustomUnitsList.push_back(DefaultCustomUnits(6, 1000.0));
    ShowProbeKey = 1;
    DrawColoredBorderForOverlayTraces = 0;
    CurrentDataPageComboIndex = 0;
    ExcludeDisabledProbesFromZoomCalculation = 0;
}

int CGraphOptions::ResetToDefaults()
{
    SetDefaults();
    return 1;
}

// The one place where a curve index is checked; the tolerance accessors below all go through it.
// The pointer leads into the vector, so it must not be kept across SetDefaults.
_ToleranceCurveOptions* CGraphOptions::Curve(int curve)
{
    if (curve < 0 || curve >= static_cast<int>(ToleranceCurves.size()))
        return nullptr;
    return &ToleranceCurves[curve];
}

const _ToleranceCurveOptions* CGraphOptions::Curve(int curve) const
{
    if (curve < 0 || curve >= static_cast<int>(ToleranceCurves.size()))
        return nullptr;
    return &ToleranceCurves[curve];
}

// Defines one getter and setter pair. Name is used both as the end of the method names and as the
// field of _ToleranceCurveOptions, so the two must be spelled alike. A null pointer from Curve
// turns into 0 in the getter and into no write in the setter.
#define KALVIX_TOLERANCE_ACCESSORS(Name)                                   \
    int CGraphOptions::GetTolerance##Name(int curve) const                 \
    {                                                                      \
        const _ToleranceCurveOptions* c = Curve(curve);                    \
        return c ? c->Name : 0;                                            \
    }                                                                      \
    void CGraphOptions::SetTolerance##Name(int curve, int value)           \
    {                                                                      \
        if (_ToleranceCurveOptions* c = Curve(curve))                      \
            c->Name = value;                                               \
    }

KALVIX_TOLERANCE_ACCESSORS(InitialProfileVisible)
KALVIX_TOLERANCE_ACCESSORS(InnerBoundaryVisible)
KALVIX_TOLERANCE_ACCESSORS(OuterBoundaryVisible)
KALVIX_TOLERANCE_ACCESSORS(InnerBoundaryShaded)
KALVIX_TOLERANCE_ACCESSORS(OuterBoundaryShaded)
KALVIX_TOLERANCE_ACCESSORS(InnerColour)
KALVIX_TOLERANCE_ACCESSORS(OuterColour)

#undef KALVIX_TOLERANCE_ACCESSORS

CAxisCustomUnits* CGraphOptions::FindAxisCustomUnits(int sensorType)
{
    // The first match wins if a sensor type is listed twice. The pointer returned leads into the
    // list, so adding an entry, Load or SetDefaults can leave it dangling.
    for (CAxisCustomUnits& u : AxisCustomUnitsList)
        if (u.SensorType == sensorType)
            return &u;
    return nullptr;
}

const CAxisCustomUnits* CGraphOptions::FindAxisCustomUnits(int sensorType) const
{
    // Casting const away is harmless here because the other overload only searches, and the result
    // becomes a pointer to const again on return.
    return const_cast<CGraphOptions*>(this)->FindAxisCustomUnits(sensorType);
}

int CGraphOptions::MinorTickCount(int fixedIntervals, double major, double minor)
{
    // Written as a negated comparison so that a NaN interval is caught as well as zero and
    // negative ones. This also keeps the division below from having a zero divisor.
    if (!fixedIntervals || !(minor > 0.0))
        return kDefaultMinorTickCount;
    // Ticks lie between the major ones, hence one less than the number of minor intervals: 10 / 5
    // gives 1 tick. A minor interval as long as the major one, or longer, leaves none.
    const double ticks = major / minor - 1.0;
    if (!(ticks > 0.0))
        return 0;
    // The limit is applied while the value is still a double, since converting a quotient too
    // large for int would be undefined. For example, 100 / 1 gives 99 and is cut to 50.
    if (ticks >= 50.0)
        return 50;
    return static_cast<int>(major / minor) - 1;
}

void CGraphOptions::ApplyAxisTickIntervals(IChartAxisTicks* axes, bool temperatureAxis, bool timeAxis,
                                           const CVekfile* run, const CUnitsFormatter* formatter) const
{
    if (!axes || !formatter || (!temperatureAxis && !timeAxis))
        return;
    // The increment is handed over even for an automatic axis. The minor count is derived only for
    // fixed intervals with a minor interval above 0; otherwise the chart's own default for that
    // axis is used.
    const auto apply = [axes](int axis, int fixed, double major, double minor) {
        axes->SetAxisAutomaticIncrement(axis, !fixed);
        axes->SetAxisFixedIncrement(axis, major);
        const int count = fixed && minor > 0.0 ? MinorTickCount(fixed, major, minor)
                                               : axes->GetDefaultMinorTickCount(axis);
        axes->SetAxisMinorTickCount(axis, count);
    };
    if (temperatureAxis)
    {
        int fixed = SpecifyYAxisTickInterval;
        double major = YAxisMajorTickInterval;
        double minor = YAxisMinorTickInterval;
        // The recipe counts only in zoom mode 1, and the run, its process file and its recipe may
        // each be missing. In those cases the options' own values stay in force.
        const CProcessFile* process = run && run->GetZoomMode() == 1 ? run->GetProcessFile() : nullptr;
        if (const CRecipe* recipe = process ? process->GetRecipe() : nullptr)
        {
            // The recipe's flag replaces the option even when it is 0, which makes the axis
            // automatic. The intervals are replaced only if the recipe also fixes its value range;
            // otherwise the options' intervals remain.
            fixed = recipe->m_nReserved3;
            if (recipe->m_bFixedValueRange && fixed)
            {
                major = recipe->m_dReserved3;
                minor = recipe->m_dReserved4;
            }
        }
        // Intervals are kept in Celsius degrees. They are differences, so only the factor 9/5
        // applies and no offset of 32: the defaults 10 and 5 become 18 and 9. Rounding takes a
        // stored 1.1111 back to 2. This has to come after the recipe's intervals are chosen, so
        // that they are converted too.
        if (formatter->GetTemperatureUnit() == kFahrenheitUnit)
        {
            major = std::round(major * 9.0 / 5.0);
            minor = std::round(minor * 9.0 / 5.0);
        }
        apply(kTemperatureAxis, fixed, major, minor);
    }
    if (timeAxis)
        apply(kTimeAxis, SpecifyXAxisTickInterval, static_cast<double>(XAxisMajorTickInterval.GetMilliseconds()),
              static_cast<double>(XAxisMinorTickInterval.GetMilliseconds()));
}

int CGraphOptions::Load(CIniFile* ini)
{
    if (!ini)
        return 0;
    CProbeColors& c = ProbeColors;
    // Finds the nearest palette entry and returns that entry's colour, so a colour read from the
    // file ends up as one the palette offers.
    const auto snap = [&c](int colour) {
        return static_cast<int>(c.GetPaletteColour(c.FindNearestPaletteIndex(static_cast<COLORREF>(colour))));
    };

    // Probe colours, lines and symbols.
    int version = 1;
    // Must be known before the first probe colour is read, because indices from a version below 2
    // are translated. The starting value 1 stands for the older numbering.
    ini->ReadInt(kColors, "ProbeColorsVersion", version);
    for (int p = 0; p < CProbeColors::kProbeSlots; ++p)
    {
        int v;
        if (ini->ReadInt(kColors, Numbered("ProbeColor", p), v))
        {
            // An index outside the palette becomes 0 before the translation, so MapLegacyColour is
            // handed only indices within the palette size. In a version 1 file, -3 is therefore
            // translated as 0.
            if (v < 0 || v >= c.GetPaletteSize())
                v = 0;
            if (version < 2)
                v = c.MapLegacyColour(v);
            c.SetProbeSlot(p, v);
        }
    }
    // Each value is limited to its own range, ends included: a line thickness of 9 becomes 5, a
    // symbol of -1 becomes 0. A key that cannot be read leaves the probe's present setting.
    for (int p = 0; p < CProbeColors::kProbeSlots; ++p)
    {
        int v;
        if (ini->ReadInt(kColors, Numbered("ProbeLineThickness", p), v))
            c.m_displayProperties.SetLineThickness(p, Clamp(v, 1, 5));
        if (ini->ReadInt(kColors, Numbered("ProbeLineStyle", p), v))
            c.m_displayProperties.SetLineStyle(p, Clamp(v, 0, 4));
        if (ini->ReadInt(kColors, Numbered("ProbeSymbol", p), v))
            c.m_displayProperties.SetSymbol(p, Clamp(v, 0, 7));
    }

    for (const FlagKey& f : kViewFlags)
        ini->ReadInt(kGraph, f.key, this->*f.field);

    for (int n = 0; n < kToleranceCurves; ++n)
        for (const CurveKey& k : kCurveKeys)
        {
            int v;
            // The local value is used only after a successful read, as it has no value before.
            // Visibility and shading flags are stored unchanged, colours go through snap.
            if (ini->ReadInt(kGraph, Numbered(k.stem, n), v))
                ToleranceCurves[n].*k.field = k.colour ? snap(v) : v;
        }

    ini->ReadInt(kGraph, "3DReverseProbeZOrder", ReverseProbeZOrder3D);
    ini->ReadDouble(kGraph, "3DPaletteTopValue", PaletteTopValue3D);
    ini->ReadDouble(kGraph, "3DPaletteBottomValue", PaletteBottomValue3D);
    ini->ReadInt(kGraph, "ThresholdLinesVisible", ThresholdLinesVisible);
    int colour;
    if (ini->ReadInt(kGraph, "GraphBgColour", colour))
        GraphBgColour = static_cast<COLORREF>(snap(colour));
    ini->ReadInt(kGraph, "UseOvenSettingsForFullZoom", UseOvenSettingsForFullZoom);
    int period;
    if (ini->ReadInt(kGraph, "TelemetryViewPeriod", period))
        TelemetryViewPeriod.SetMilliseconds(period);
    ini->ReadInt(kGraph, "TelemetryCenterInYAxis", TelemetryCenterInYAxis);
    double range;
    // The number in the file is in Celsius whatever unit is displayed, matching GetCelsius in
    // Save.
    if (ini->ReadDouble(kGraph, "TelemetryYAxisRange", range))
        TelemetryYAxisRange.SetValue(range, kUnitCelsius);
    ini->ReadInt(kGraph, "MemosVisible", MemosVisible);
    ini->ReadInt(kGraph, "ShowWaveSolderCarrierProbes", ShowWaveSolderCarrierProbes);
    ini->ReadInt(kGraph, "ThermoTopAxisVisible", ThermoTopAxisVisible);
    ini->ReadInt(kGraph, "RightAxisSensorType", RightAxisSensorType);
    ini->ReadInt(kGraph, "SpecifyYAxisTickInterval", SpecifyYAxisTickInterval);
    ini->ReadDouble(kGraph, "YAxisMajorTickInterval", YAxisMajorTickInterval);
    ini->ReadDouble(kGraph, "YAxisMinorTickInterval", YAxisMinorTickInterval);
    ini->ReadInt(kGraph, "SpecifyXAxisTickInterval", SpecifyXAxisTickInterval);
    ReadMilliseconds(*ini, "XAxisMajorTickInterval", XAxisMajorTickInterval);
    ReadMilliseconds(*ini, "XAxisMinorTickInterval", XAxisMinorTickInterval);
    ini->ReadInt(kGraph, "3DRotation", Rotation3D);
    ini->ReadInt(kGraph, "3DElevation", Elevation3D);
    ini->ReadInt(kGraph, "UseOpenGLIn3DGraph", UseOpenGLIn3DGraph);
    // Starts from the default instead of the value the object held before this load. The limits
    // then apply to whatever results, so 5000 becomes 1500 and 0 becomes 1.
    NumberOfStepValuesIn3DGraph = kDefaultStepValues;
    ini->ReadInt(kGraph, "NumberOfStepValuesIn3DGraph", NumberOfStepValuesIn3DGraph);
    NumberOfStepValuesIn3DGraph = Clamp(NumberOfStepValuesIn3DGraph, 1, 1500);

    // Custom units: a listed entry with a missing key is dropped.
    int count = 0;
    // Without a positive count the present list is kept as it is; it is emptied only when the file
    // announces entries.
    if (ini->ReadInt(kCustomUnits, "NumberOfAxisCustomUnits", count) && count > 0)
    {
        AxisCustomUnitsList.clear();
        // The count comes from the file: a damaged one reads no further
        // than the entries a list can hold.
        for (int n = 0; n < std::min(count, kMaxStoredAxisCustomUnits); ++n)
        {
            CAxisCustomUnits u;
            std::string name;
            std::string unit;
            // The first key that cannot be read ends the test and skips the entry. The loop goes
            // on with the next number, so a broken entry 1 does not hide entry 2, which then moves
            // up one place in the list.
            if (!ini->ReadInt(kCustomUnits, Numbered("AxisCustomUnitsSensorType", n), u.SensorType) ||
                !ini->ReadInt(kCustomUnits, Numbered("AxisCustomUnitsUse", n), u.Use) ||
                !ini->ReadString(kCustomUnits, Numbered("AxisCustomUnitsName", n), name) ||
                !ini->ReadString(kCustomUnits, Numbered("AxisCustomUnitsUnit", n), unit) ||
                !ini->ReadDouble(kCustomUnits, Numbered("AxisCustomUnitsMin", n), u.Min) ||
                !ini->ReadDouble(kCustomUnits, Numbered("AxisCustomUnitsMax", n), u.Max))
                continue;
            u.Name = name.c_str();
            u.Unit = unit.c_str();
            // Needs the sensor type read above. The limit keys are not among the required ones, so
            // the type's defaults are put in first and the two reads below may replace them.
            CAxisCustomUnits::GetDefaultLimits(u.SensorType, u.LimitMin, u.LimitMax);
            ini->ReadDouble(kCustomUnits, Numbered("AxisCustomUnitsLimitMin", n), u.LimitMin);
            ini->ReadDouble(kCustomUnits, Numbered("AxisCustomUnitsLimitMax", n), u.LimitMax);
            AxisCustomUnitsList.push_back(u);
        }
    }
    // Runs whether or not a list was read, so that after Load FindAxisCustomUnits has an entry for
    // types 5 and 6. An entry from the file is not overwritten.
    if (!FindAxisCustomUnits(5))
        AxisCustomUnitsList.push_back(DefaultCustomUnits(5, 100.0));
    if (!FindAxisCustomUnits(6))
        AxisCustomUnitsList.push_back(DefaultCustomUnits(6, 1000.0));

    ini->ReadInt(kGraph, "ShowProbeKey", ShowProbeKey);
    ini->ReadInt(kGraph, "DrawColoredBorderForOverlayTraces", DrawColoredBorderForOverlayTraces);
    // The palette object has its own copy of this flag, so it is brought up to date after the
    // read. Save writes the option field, not the copy.
    c.m_colouredOverlayBorders = DrawColoredBorderForOverlayTraces;

    for (int k = 0; k < c.GetOverlayOutlineCount(); ++k)
    {
        int v;
        // An index outside the palette selects entry 0, as for the probe colours, but no version
        // translation is done here.
        if (ini->ReadInt(kColors, Numbered("OverlayOutlineColor", k), v))
            c.SetOverlayOutlineSlot(k, (v < 0 || v >= c.GetPaletteSize()) ? 0 : v);
    }

    ini->ReadInt(kGraph, "CurrentDataPageComboIndex", CurrentDataPageComboIndex);
    ini->ReadInt(kGraph, "ExcludeDisabledProbesFromZoomCalculation", ExcludeDisabledProbesFromZoomCalculation);
    return 1;
}

int CGraphOptions::Save(CIniFile* ini) const
{
    if (!ini)
        return 0;
    const CProbeColors& c = ProbeColors;
    // The shortest text that reads back as the same number, so that values
    // do not drift at every save (a tick interval of 2 degrees Fahrenheit is
    // 1.1111... degrees Celsius).
    const auto writeDouble = [ini](const char* section, const std::string& key, double v) {
        // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars
        // writes no terminating zero; the string is therefore built from the start and end
        // pointers.
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, v);
        ini->WriteString(section, key, std::string(text, written.ptr));
    };

    // Load has already translated older indices, so they are saved under the new numbering.
    // Writing 2 keeps the next Load from translating them a second time.
    ini->WriteInt(kColors, "ProbeColorsVersion", 2);
    const int probes = c.GetProbeSlotCount();
    for (int p = 0; p < probes; ++p)
        ini->WriteInt(kColors, Numbered("ProbeColor", p), c.GetProbeSlot(p));
    for (int p = 0; p < probes; ++p)
    {
        ini->WriteInt(kColors, Numbered("ProbeLineThickness", p), c.m_displayProperties.GetLineThickness(p));
        ini->WriteInt(kColors, Numbered("ProbeLineStyle", p), c.m_displayProperties.GetLineStyle(p));
        ini->WriteInt(kColors, Numbered("ProbeSymbol", p), c.m_displayProperties.GetSymbol(p));
    }

    for (const FlagKey& f : kViewFlags)
        ini->WriteInt(kGraph, f.key, this->*f.field);

    for (int n = 0; n < kToleranceCurves; ++n)
        for (const CurveKey& k : kCurveKeys)
            ini->WriteInt(kGraph, Numbered(k.stem, n), ToleranceCurves[n].*k.field);

    ini->WriteInt(kGraph, "3DReverseProbeZOrder", ReverseProbeZOrder3D);
    writeDouble(kGraph, "3DPaletteTopValue", PaletteTopValue3D);
    writeDouble(kGraph, "3DPaletteBottomValue", PaletteBottomValue3D);
    ini->WriteInt(kGraph, "ThresholdLinesVisible", ThresholdLinesVisible);
    ini->WriteInt(kGraph, "GraphBgColour", static_cast<int>(GraphBgColour));
    ini->WriteInt(kGraph, "UseOvenSettingsForFullZoom", UseOvenSettingsForFullZoom);
    ini->WriteInt(kGraph, "TelemetryViewPeriod", static_cast<int>(TelemetryViewPeriod.GetMilliseconds()));
    ini->WriteInt(kGraph, "TelemetryCenterInYAxis", TelemetryCenterInYAxis);
    writeDouble(kGraph, "TelemetryYAxisRange", TelemetryYAxisRange.GetCelsius());
    ini->WriteInt(kGraph, "MemosVisible", MemosVisible);
    ini->WriteInt(kGraph, "ShowWaveSolderCarrierProbes", ShowWaveSolderCarrierProbes);
    ini->WriteInt(kGraph, "ThermoTopAxisVisible", ThermoTopAxisVisible);
    ini->WriteInt(kGraph, "RightAxisSensorType", RightAxisSensorType);
    ini->WriteInt(kGraph, "SpecifyYAxisTickInterval", SpecifyYAxisTickInterval);
    writeDouble(kGraph, "YAxisMajorTickInterval", YAxisMajorTickInterval);
    writeDouble(kGraph, "YAxisMinorTickInterval", YAxisMinorTickInterval);
    ini->WriteInt(kGraph, "SpecifyXAxisTickInterval", SpecifyXAxisTickInterval);
    writeDouble(kGraph, "XAxisMajorTickInterval", XAxisMajorTickInterval.GetMillisecondsAsDouble());
    writeDouble(kGraph, "XAxisMinorTickInterval", XAxisMinorTickInterval.GetMillisecondsAsDouble());
    ini->WriteInt(kGraph, "3DRotation", Rotation3D);
    ini->WriteInt(kGraph, "3DElevation", Elevation3D);
    ini->WriteInt(kGraph, "UseOpenGLIn3DGraph", UseOpenGLIn3DGraph);
    ini->WriteInt(kGraph, "NumberOfStepValuesIn3DGraph", NumberOfStepValuesIn3DGraph);

    // Load reads no entry at or beyond this count. The entries are numbered by their place in the
    // list, so any gap left by an entry skipped in Load closes here.
    ini->WriteInt(kCustomUnits, "NumberOfAxisCustomUnits", static_cast<int>(AxisCustomUnitsList.size()));
    for (int n = 0; n < static_cast<int>(AxisCustomUnitsList.size()); ++n)
    {
        const CAxisCustomUnits& u = AxisCustomUnitsList[n];
        ini->WriteInt(kCustomUnits, Numbered("AxisCustomUnitsSensorType", n), u.SensorType);
        ini->WriteInt(kCustomUnits, Numbered("AxisCustomUnitsUse", n), u.Use);
        ini->WriteString(kCustomUnits, Numbered("AxisCustomUnitsName", n), u.Name.GetString());
        ini->WriteString(kCustomUnits, Numbered("AxisCustomUnitsUnit", n), u.Unit.GetString());
        writeDouble(kCustomUnits, Numbered("AxisCustomUnitsMin", n), u.Min);
        writeDouble(kCustomUnits, Numbered("AxisCustomUnitsMax", n), u.Max);
        writeDouble(kCustomUnits, Numbered("AxisCustomUnitsLimitMin", n), u.LimitMin);
        writeDouble(kCustomUnits, Numbered("AxisCustomUnitsLimitMax", n), u.LimitMax);
    }

    ini->WriteInt(kGraph, "ShowProbeKey", ShowProbeKey);
    ini->WriteInt(kGraph, "DrawColoredBorderForOverlayTraces", DrawColoredBorderForOverlayTraces);
    for (int k = 0; k < CProbeColors::kOverlayOutlineSlots; ++k)
        ini->WriteInt(kColors, Numbered("OverlayOutlineColor", k), c.GetOverlayOutlineSlot(k));
    ini->WriteInt(kGraph, "CurrentDataPageComboIndex", CurrentDataPageComboIndex);
    ini->WriteInt(kGraph, "ExcludeDisabledProbesFromZoomCalculation", ExcludeDisabledProbesFromZoomCalculation);
    // Reports only that there was a file to write to; the results of the single writes are not
    // looked at.
    return 1;
}
