/*
 * Keeps the list of labelled items that describes a furnace survey: fixed items known by a
 * non-zero id, and the user's own pairs, which all have id 0. Reading goes from GetItem through
 * CurrentValue to BuildRunText, which takes texts live from the attached run and its multi-logger
 * set; without a run or a formatter the stored value is shown. Writing goes through SetItem, which
 * updates the record first and then the run or its survey details. When a file is loaded, its
 * creation time has to be set before Serialize, which may renumber the items by it.
 */
#include "kalvix/reports/furnace_survey_details.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/archive.h"
#include "platform/afx/datetime.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The duration picture of minutes and seconds.
constexpr int kSurveyIntervalMinutesSeconds = 1;

CString SurveyDetailsText(std::uint32_t id)
{
    return CString(LoadStringText(id).c_str());
}

// One row of the default list. The array's order is the display order, while the id is what the
// switches below and the stored records go by, so a row may move but its id must not change.
struct DefaultItem
{
    int itemId;
    std::uint32_t labelString;
    BOOL valueEditable;
};

// The fixed items in display and print order.
constexpr DefaultItem kDefaultItems[] = {
    {1, 2389, 1},  {2, 2390, 1},  {20, 2037, 1}, {21, 2038, 1}, {22, 2039, 1}, {3, 2391, 1},
    {4, 962, 0},   {5, 2393, 1},  {6, 2413, 0},  {7, 2414, 0},  {17, 2747, 1}, {18, 2748, 1},
    {8, 2394, 1},  {19, 1485, 1}, {9, 736, 1},   {10, 42125, 0}, {11, 2397, 0}, {13, 2398, 0},
    {12, 2422, 0}, {14, 2399, 0}, {15, 581, 1},  {16, 583, 1},
};

// The label of the kind that older records numbered 3 and that is gone.
constexpr std::uint32_t kRetiredItemLabel = 2412;

// Serialize refuses a larger stored count before it reserves memory for it.
constexpr int kMaxItems = 100000;

// Label strings of item 3 (the thermocouple correction, or the correction of
// one spool) and the texts of a run without correction or logger text.
constexpr std::uint32_t kCorrectionLabel = 2391;
constexpr std::uint32_t kSpoolCorrectionLabel = 2877;
constexpr std::uint32_t kNoCorrectionText = 2505;
constexpr std::uint32_t kNoLoggerText = 2078;
// Item 10 shows the run's logger: records stored with the older "Run file"
// label (which the run's file name was taken for) print it under this one.
constexpr int kLoggerItem = 10;
constexpr std::uint32_t kLoggerItemLabel = 42125;
// "%s: class %s", a class specification's name and the class reached.
constexpr std::uint32_t kSurveyClassFormat = 24074;

// Dates before this year are taken for unset clocks.
constexpr int kFirstSurveyYear = 1985;

CString FromStd(const std::string& s)
{
    return CString(s.c_str());
}

CString FileNameOfPath(const CString& path)
{
    // Both kinds of slash end a folder: "sets\may/k.cor" gives "k.cor". A path without a slash
    // comes back whole, and one that ends in a slash gives an empty text.
    const std::string p(path);
    const size_t slash = p.find_last_of("\\/");
    return CString(slash == std::string::npos ? p.c_str() : p.c_str() + slash + 1);
}

// Appends the text after "; " once the result holds something.
void AppendRunText(CString& result, const CString& text)
{
    if (result.IsEmpty())
        result = text;
    else
        result += CString("; ") + text;
}

// Unlike AppendRunText, this skips empty texts, so "N", "" and "K" give "N, K". It joins the parts
// within one run; AppendRunText then joins the runs.
void JoinNonEmpty(CString& joined, const CString& text)
{
    if (text.IsEmpty())
        return;
    if (!joined.IsEmpty())
        joined += ", ";
    joined += text;
}

// The run alone, or the run and the overlays that belong to its
// multi-logger set.
std::vector<CVekfile*> SurveyRunSet(CVekfile* run)
{
    // The run itself is in front, so its text leads in the joined results. It must not be null;
    // BuildRunText checks that before calling.
    std::vector<CVekfile*> runs{run};
    if (!run->IsMultiLoggerRun())
        return runs;
    const int count = run->GetRunCount(false);
    for (int i = 0; i < count; ++i)
    {
        CVekfile* overlay = run->GetOverlay(i);
        // Leaving out the run itself keeps its text from appearing twice.
        if (overlay && overlay != run && overlay->IsMultiLoggerRun())
            runs.push_back(overlay);
    }
    return runs;
}

CString CorrectionFileText(const CMeasurementCorrection* correction, const CString& none)
{
    if (!correction)
        return none;
    // The correction's own file comes first, then the files it was built from, as in "set.cor,
    // t1.cor, t2.cor".
    CString text = FileNameOfPath(correction->GetFilePath());
    CString list;
    for (int i = 0; i < correction->GetSourceNameCount(); ++i)
        JoinNonEmpty(list, FileNameOfPath(correction->GetSourceName(i)));
    if (!list.IsEmpty())
        text += CString(", ") + list;
    return text;
}

// The thermocouple types the correction's probe sets were calibrated for,
// each once in the sets' order ("N", "N, K"); empty without a correction or
// types.
CString CalibrationTypesText(const CMeasurementCorrection* correction)
{
    CString text;
    if (correction == nullptr)
        return text;
    std::vector<std::string> seen;
    for (int i = 0; i < correction->GetCorrectionProbesCount(); ++i) {
        const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(i);
        CString type = set != nullptr ? set->m_strProbeType : CString();
        type.Trim();
        // Compared after trimming and against every type seen so far, so "N", "K" and "N " give
        // "N, K". Upper and lower case count as different.
        if (type.IsEmpty() || std::find(seen.begin(), seen.end(), std::string(type)) != seen.end())
            continue;
        seen.emplace_back(type);
        JoinNonEmpty(text, type);
    }
    return text;
}

// The class the whole survey reached under each of its class
// specifications: the widest class any set point needed ("Name: class 3"),
// the invalid-value text where a set point reached none. Empty without a
// located survey or without class specifications.
CString SurveyClassText(const CVekfile& run, const CUnitsFormatter& formatter)
{
    const CAnalysis* analysis = run.FindAnalysis(CFurnaceSurveyAnalysisResults::kType, 2, 0);
    const auto* results =
        analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
    // The parameters are looked up by the instance of the analysis found above, so that the set
    // points and class specifications belong to the results they are matched with by index.
    const CRecipe* recipe = run.GetRecipe();
    const auto* parameters =
        recipe != nullptr && analysis != nullptr
            ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                  recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisResults::kType, analysis->GetInstance()))
            : nullptr;
    // The test for no set points matters: the loop below would otherwise leave reached true and
    // widest 0, and a class 0 would be printed.
    if (results == nullptr || parameters == nullptr || parameters->GetSetPointCount() == 0)
        return CString();
    CString text;
    for (int j = 0; j < parameters->GetClassSpecificationCount(); ++j) {
        const CFurnaceClassSpecification* specification = parameters->GetClassSpecification(j);
        if (specification == nullptr)
            continue;
        unsigned widest = 0;
        bool reached = true;
        for (int i = 0; i < parameters->GetSetPointCount(); ++i) {
            const CFurnaceSurveyOverallResult* overall = results->GetOverallResult(i);
            // Class 0 stands for none reached, whether the result is missing, invalid or without a
            // class. Set points of classes 2, 5 and 3 give 5; with 2, 0 and 3 the whole
            // specification shows the invalid-value text.
            const unsigned furnaceClass = overall != nullptr && overall->IsValid() ? overall->GetClass(j) : 0;
            reached = reached && furnaceClass != 0;
            widest = std::max(widest, furnaceClass);
        }
        const CString name = specification->GetShownName();
        const std::string number = reached ? std::to_string(widest) : formatter.GetInvalidValueText();
        CString entry;
        // The loaded text is itself the format, so a translation has to keep two string
        // placeholders, the name before the class. An empty format gives an empty entry, which is
        // then left out.
        entry.Format(SurveyDetailsText(kSurveyClassFormat).GetString(), name.GetString(), number.c_str());
        entry.Trim();
        JoinNonEmpty(text, entry);
    }
    return text;
}

bool IsSurveyDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && date.GetYear() >= kFirstSurveyYear;
}

} // namespace

// VERSIONABLE_SCHEMA lets ReadClass hand an older schema number to Serialize, which makes its own
// check, instead of refusing the record outright.
IMPLEMENT_SERIAL(CFurnaceSurveyDetails, CObject, CFurnaceSurveyDetails::kSchema | VERSIONABLE_SCHEMA)

CFurnaceSurveyDetails::CFurnaceSurveyDetails()
{
    m_items.reserve(std::size(kDefaultItems));
    for (const DefaultItem& d : kDefaultItems)
    {
        SItemStruct item;
        // The label is turned into text here and kept as text, so a record carries the labels of
        // the language it was created in.
        item.label = SurveyDetailsText(d.labelString);
        item.itemId = d.itemId;
        item.labelEditable = 0;
        item.valueEditable = d.valueEditable;
        m_items.push_back(item);
    }
}

CFurnaceSurveyDetails::~CFurnaceSurveyDetails() = default;

void CFurnaceSurveyDetails::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CFurnaceSurveyDetails));
        ar << static_cast<int>(m_items.size());
        for (const SItemStruct& item : m_items)
        {
            // The order of the fields is the file format: both flags, label, value, id. The
            // reading loop below has to mirror it exactly.
            ar << static_cast<int>(item.labelEditable) << static_cast<int>(item.valueEditable);
            ar << item.label << item.value;
            ar << item.itemId;
        }
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CFurnaceSurveyDetails), &schema);
    // Schemas from 1 up to the current one are read alike; the number matters only to
    // RenumberOldItems.
    if (schema < 1 || schema > kSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    int count = 0;
    ar >> count;
    if (count < 0 || count > kMaxItems)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Read into a list of our own so that a record that ends early leaves
    // the items that were there.
    std::vector<SItemStruct> items;
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        SItemStruct item;
        int labelEditable = 0;
        int valueEditable = 0;
        ar >> labelEditable >> valueEditable;
        ar >> item.label >> item.value;
        ar >> item.itemId;
        item.labelEditable = labelEditable;
        item.valueEditable = valueEditable;
        items.push_back(item);
    }
    m_items.swap(items);
    // Works on m_items, so it has to come after the swap.
    RenumberOldItems(schema);
}

void CFurnaceSurveyDetails::RenumberOldItems(unsigned schema)
{
    // A record of the old numbering is known by either of two signs: schema 1, an item 3 and a
    // file created before the change, or an item that still bears the retired label. Without a
    // file time only the label can tell.
    bool hasOldKind = false;
    for (const SItemStruct& item : m_items)
        hasOldKind = hasOldKind || item.itemId == 3;

    bool oldNumbering = false;
    if (m_fileCreationTime && schema == 1 && hasOldKind)
    {
        const CTime renumbered(2008, 11, 20, 17, 0, 0);
        oldNumbering = m_fileCreationTime->GetTime() < renumbered.GetTime();
    }
    // Without a text for the retired kind (no language pack) an empty label
    // would match it and every record would be renumbered.
    const CString retired = SurveyDetailsText(kRetiredItemLabel);
    if (!oldNumbering && !retired.IsEmpty())
    {
        for (const SItemStruct& item : m_items)
            if (item.label == retired)
            {
                oldNumbering = true;
                break;
            }
    }
    if (!oldNumbering)
        return;

    // Item 3 goes and the ids above it move down by one: 2 stays 2, 4 becomes 3, 5 becomes 4. User
    // items keep their 0. Each item is tested once, so an old 4 that has just become 3 is not
    // taken for the retired one.
    int retiredIndex = -1;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        SItemStruct& item = m_items[static_cast<size_t>(i)];
        if (item.itemId == 3)
            retiredIndex = i;
        else if (item.itemId > 3)
            --item.itemId;
    }
    // Erased after the loop, so that the indexes stay valid while it runs.
    if (retiredIndex >= 0)
        m_items.erase(m_items.begin() + retiredIndex);
}

int CFurnaceSurveyDetails::GetUserItemCount() const
{
    int n = 0;
    for (const SItemStruct& item : m_items)
        if (item.itemId == 0)
            ++n;
    return n;
}

BOOL CFurnaceSurveyDetails::GetItem(int index, CString& label, CString& value, BOOL& labelEditable,
                                    BOOL& valueEditable, int& itemId) const
{
    // On failure none of the output arguments is touched.
    if (index < 0 || index >= GetItemCount())
        return FALSE;
    const SItemStruct& item = m_items[static_cast<size_t>(index)];
    value.Empty();
    // The stored label has to be in place before CurrentValue is called, since that may replace it
    // for item 3.
    label = item.label;
    // Without a text for the new label the stored one stays, rather than an empty label.
    if (item.itemId == kLoggerItem && !SurveyDetailsText(kLoggerItemLabel).IsEmpty())
        label = SurveyDetailsText(kLoggerItemLabel);
    labelEditable = item.labelEditable;
    valueEditable = item.valueEditable;
    itemId = item.itemId;
    value = CurrentValue(item, label);
    return TRUE;
}

CString CFurnaceSurveyDetails::CurrentValue(const SItemStruct& item, CString& label) const
{
    // User items have no source in the run other than the copied pair, so their stored value is
    // the answer; a detached record shows its stored values throughout.
    if (item.itemId == 0 || !m_run || !m_formatter)
        return item.value;
    CFurnaceSurveyVekfileDetails* d = m_run->GetFurnaceSurveyDetails();
    switch (item.itemId)
    {
    case 1:
    case 2:
        return d ? d->GetItemText(item.itemId) : item.value;
    case 8: {
        // Typed in, the survey's class stands as typed; else the class the
        // survey reached under its class specifications.
        const CString typed = d ? d->GetItemText(8) : item.value;
        return typed.IsEmpty() ? SurveyClassText(*m_run, *m_formatter) : typed;
    }
    case 3: {
        const CMeasurementCorrection* correction = m_run->GetProbeCalibrationOffsets();
        // The label follows the correction as well: a non-zero m_nAttribute shows it as that of
        // one spool. This overrides the label stored with the item.
        label = SurveyDetailsText(correction && correction->m_nAttribute != 0 ? kSpoolCorrectionLabel
                                                                              : kCorrectionLabel);
        // Typed in, the text stands; else it follows the correction the run
        // carries now (a correction applied by a later survey included). A
        // "None" kept by an older program beside a correction is no answer.
        const CString typed = d ? d->GetItemText(3) : CString();
        if (!typed.IsEmpty() && !(correction != nullptr && typed == SurveyDetailsText(kNoCorrectionText)))
            return typed;
        return BuildRunText(3);
    }
    case 4:
    case 6:
    case 7:
    case 10:
    case 12:
    case 14:
        return BuildRunText(item.itemId);
    case 5: {
        const CString typed = d ? d->GetItemText(5) : CString();
        return typed.IsEmpty() ? RunThermocoupleType() : typed;
    }
    case 9:
        return m_run->GetOperatorName();
    case 11: {
        CString text = BuildRunText(11);
        const CMeasurementCorrection* logger = m_run->GetLoggerMeasurementOffsets();
        if (text.IsEmpty() && logger && logger->GetCorrectionProbesCount() > 0)
            text = logger->GetCorrectionProbes(0)->m_strGroupText;
        return text;
    }
    case 13: {
        CString text = BuildRunText(13);
        const COleDateTime& date = m_run->GetCorrectionDate();
        // The expiry dates of the logger's correction sets come first; the run's correction date
        // fills in when the sets are there but give no usable date. A zero date counts as unset
        // and leaves the item empty.
        if (text.IsEmpty() && !IsEqualDouble(static_cast<double>(date), 0.0))
            text = FromStd(m_formatter->FormatDate(date));
        return text;
    }
    case 15:
    case 16:
    case 19:
        // Unlike items 1 and 2, these do not fall back on the stored value: without survey details
        // they are blank.
        return d ? d->GetItemText(item.itemId) : CString();
    case 17:
    case 18: {
        // A run without survey details shows the present moment. One whose details hold an unset
        // or invalid date shows nothing, not a date from long ago.
        const COleDateTime when = d ? d->m_surveyDate : COleDateTime::GetCurrentTime();
        if (!IsSurveyDate(when))
            return CString();
        return FromStd(item.itemId == 17 ? m_formatter->FormatDate(when) : m_formatter->FormatClockTime(when, false));
    }
    default:
        // Of the default items, 20 to 22 end here: they are shown as stored in the record.
        return item.value;
    }
}

CString SurveyThermocoupleType(CVekfile& run, CUnitsFormatter* formatter, const CLoggerInformationArray* loggers)
{
    // A throwaway record is built so that the answer takes the same path as item 5 of a real one,
    // typed text included. The user's pairs play no part, hence FALSE.
    CFurnaceSurveyDetails details;
    details.AttachRun(&run, FALSE);
    details.SetFormatter(formatter);
    details.SetLoggerList(loggers);
    CString label, type;
    // FindItem writes each item it passes into its arguments, so after a failed search type would
    // hold the last item's text.
    if (!details.FindItem(5, label, type))
        type.Empty();
    return type;
}

CString CFurnaceSurveyDetails::RunThermocoupleType() const
{
    if (!m_run)
        return CString();
    // A run without survey details takes the type its logger is registered
    // with; else the types the applied correction names, else the probes'
    // own types.
    if (m_run->GetFurnaceSurveyDetails() == nullptr)
        if (const CLoggerInformation* logger =
                m_loggers ? m_loggers->Find(std::string(m_run->GetLoggerName().GetString())) : nullptr)
            if (!logger->GetProbeType().empty())
                return CString(logger->GetProbeType().c_str());
    // Needs the formatter and gives an empty text without one, unlike the logger's registered type
    // above.
    return BuildRunText(5);
}

CString CFurnaceSurveyDetails::BuildRunText(int itemId) const
{
    if (!m_run || !m_formatter)
        return CString();
    const std::vector<CVekfile*> runs = SurveyRunSet(m_run);
    if (itemId == 6 || itemId == 7)
    {
        // Starting from the present moment means that unset dates and dates in the future never
        // win. If no run has a usable start, the current date or time is shown.
        COleDateTime earliest = COleDateTime::GetCurrentTime();
        for (const CVekfile* run : runs)
        {
            const COleDateTime start = run->GetStartDateTime();
            if (IsSurveyDate(start) && static_cast<double>(start) < static_cast<double>(earliest))
                earliest = start;
        }
        return FromStd(itemId == 6 ? m_formatter->FormatDate(earliest) : m_formatter->FormatClockTime(earliest, false));
    }

    const CString none = SurveyDetailsText(kNoCorrectionText);
    const CString noLogger = SurveyDetailsText(kNoLoggerText);
    CString result;
    for (CVekfile* run : runs)
    {
        CString text;
        // Items 3 and 4 describe the thermocouple correction (the correction
        // file chosen for the run); items 11 to 13 the logger's own offsets.
        switch (itemId)
        {
        case 3:
            if (const CMeasurementCorrection* correction = run->GetProbeCalibrationOffsets()) {
                // Identifiers are joined by commas within a run and the runs by semicolons, as in
                // "A1, A2; B7".
                for (int i = 0; i < correction->GetCorrectionProbesCount(); ++i)
                    JoinNonEmpty(text, correction->GetCorrectionProbes(i)->m_strProbeIdentifier);
                // Sets without identifiers: the correction is named by its
                // file.
                if (text.IsEmpty())
                    text = CorrectionFileText(correction, none);
            } else {
                text = none;
            }
            break;
        case 4:
            text = CorrectionFileText(run->GetProbeCalibrationOffsets(), none);
            break;
        case 12:
            text = CorrectionFileText(run->GetLoggerMeasurementOffsets(), none);
            break;
        case 5:
            // The thermocouple types the applied calibration was made for
            // name the probes surveyed; else the probes' own types.
            text = CalibrationTypesText(run->GetProbeCalibrationOffsets());
            if (text.IsEmpty() && run->GetSourceType() != 2)
            {
                // Every probe counts while scanning, shown or not.
                const int n = run->GetProbeCount(false, false, true);
                // The start value is itself a type number: leading probes of type 18 match it and
                // add no name.
                int previous = 18;
                for (int i = 0; i < n; ++i)
                {
                    const CProbeResult* probe = run->GetProbeResult(i, false, true);
                    // Only temperature probes (measurement type 0) whose lowest flag bit is clear
                    // name a type.
                    if (!probe || probe->GetMeasurementType() != 0 || (probe->GetProbeFlags() & 1) != 0)
                        continue;
                    // Only neighbours are compared, so probes of types N, N, K, N give "N, K, N".
                    // CalibrationTypesText, by contrast, lists each type once.
                    if (probe->GetProbeType() == previous)
                        continue;
                    previous = probe->GetProbeType();
                    JoinNonEmpty(text, FromStd(GetProbeTypeName(previous)));
                }
            }
            break;
        case 10:
            text = run->GetLoggerName();
            if (text.IsEmpty())
                text = noLogger;
            break;
        case 11:
            text = run->GetCorrectionText();
            if (text.IsEmpty())
                text = noLogger;
            break;
        case 13:
            if (const CMeasurementCorrection* probes = run->GetLoggerMeasurementOffsets())
            {
                double previous = 0.0;
                for (int i = 0; i < probes->GetCorrectionProbesCount(); ++i)
                {
                    const COleDateTime& date = probes->GetCorrectionProbes(i)->m_expiryDate;
                    const double value = static_cast<double>(date);
                    // Unset dates and a date equal to the last one listed are skipped, so sets
                    // that expire together and stand side by side show their date once.
                    if (date.GetStatus() != COleDateTime::valid || IsEqualDouble(value, 0.0) ||
                        IsEqualDouble(value, previous))
                        continue;
                    previous = value;
                    JoinNonEmpty(text, FromStd(m_formatter->FormatDate(date)));
                }
            }
            else
                text = none;
            break;
        case 14: {
            CMilliseconds interval;
            run->GetSmallestProbeInterval(interval);
            // An interval of 0 means that there is none to show. The upper bound is the largest
            // 32-bit signed number, about 24.8 days in milliseconds.
            if (interval.GetMilliseconds() > 0 && interval.GetMilliseconds() < std::int64_t(2147483647))
                // Minutes and seconds, as the unit beside it says.
                text = FromStd(m_formatter->FormatDurationEx(kSurveyIntervalMinutesSeconds, interval.GetMilliseconds(), 1));
            break;
        }
        default:
            break;
        }
        AppendRunText(result, text);
    }
    // The unit is added once behind the joined intervals, not behind each run's.
    if (itemId == 14 && !result.IsEmpty())
        result += CString(" (") + FromStd(m_formatter->GetSpeedTimeUnitText(2, true)) + ")";
    return result;
}

void CFurnaceSurveyDetails::SetItem(int index, const CString& label, const CString& value)
{
    // Without an attached run nothing is stored, not even in the record itself.
    if (!m_run || index < 0 || index >= GetItemCount())
        return;
    SItemStruct& item = m_items[static_cast<size_t>(index)];
    // The label is taken before the value is judged, so a label change stands even where the value
    // is refused.
    if (item.labelEditable)
        item.label = label;
    // Items 10 and 11 are fixed for a run of source type 0, but can be typed in for the others
    // although the list marks them as not editable.
    const bool notDownloaded = m_run->GetSourceType() != 0 && (item.itemId == 10 || item.itemId == 11);
    if (!item.valueEditable && !notDownloaded)
        return;
    item.value = value;
    CFurnaceSurveyVekfileDetails* d = m_run->GetFurnaceSurveyDetails();
    // Without survey details the value stays in the record alone; this holds for items 9 to 11
    // too, though they are written to the run itself.
    if (!d)
        return;
    switch (item.itemId)
    {
    case 0:
        // Gives the pair's number among the user items, which relies on these standing at the end
        // of the list. With 22 fixed and 3 user items, index 23 gives 3 + 23 - 25 = 1, the second
        // pair.
        d->SetItem(GetUserItemCount() + index - GetItemCount(), item.label, value);
        break;
    case 9:
        m_run->SetOperatorName(value);
        break;
    case 10:
        m_run->SetLoggerName(value);
        break;
    case 11:
        m_run->SetCorrectionText(value);
        break;
    case 17:
    case 18: {
        if (!m_formatter)
            break;
        const COleDateTime previous = d->m_surveyDate;
        const std::string text(value);
        std::uint16_t status = 0;
        // Both items edit one moment. Starting from the parts of the old date, a new date keeps
        // the time of day and a new time keeps the day.
        int year = previous.GetYear(), month = previous.GetMonth(), day = previous.GetDay();
        int hour = previous.GetHour(), minute = previous.GetMinute(), second = previous.GetSecond();
        if (item.itemId == 17)
        {
            COleDateTime check;
            // A text that cannot be read as a real date leaves the survey date as it was, though
            // the record already holds the text.
            if (!m_formatter->ParseDate(text, year, month, day, status, false) || check.SetDate(year, month, day) != 0)
                break;
        }
        else
        {
            int millisecond = 0;
            if (!m_formatter->ParseTime(text, hour, minute, second, millisecond, status, 0))
                break;
        }
        COleDateTime when;
        // Parts taken over from an unset or invalid date may not form a moment. The result is then
        // marked invalid, and CurrentValue shows it as blank.
        if (when.SetDateTime(year, month, day, hour, minute, second) != 0)
            when.SetStatus(COleDateTime::invalid);
        d->m_surveyDate = when;
        break;
    }
    // CurrentValue prefers typed text. If RefreshFromRun followed by ApplyToRun stored the derived
    // class as typed, it would stay frozen when the survey changes.
    case 8:
        // The reached class read back is not kept as typed text: it follows
        // the survey's windows.
        if (CString* text = d->GetItemTextField(8))
            *text = m_formatter != nullptr && value == SurveyClassText(*m_run, *m_formatter) ? CString() : value;
        break;
    // Without a formatter there is no derived text to compare with, so the value is kept as typed.
    case 3:
    case 5:
        // Likewise the correction and the thermocouple type the run gives:
        // they follow the correction applied to it.
        if (CString* text = d->GetItemTextField(item.itemId))
            *text = m_formatter != nullptr && value == (item.itemId == 3 ? BuildRunText(3) : RunThermocoupleType())
                        ? CString()
                        : value;
        break;
    default:
        if (CString* text = d->GetItemTextField(item.itemId))
            *text = value;
        break;
    }
}

void CFurnaceSurveyDetails::AttachRun(CVekfile* run, BOOL takeUserItems)
{
    m_run = run;
    if (!run || !takeUserItems)
        return;
    const CFurnaceSurveyVekfileDetails* d = run->GetFurnaceSurveyDetails();
    if (!d)
        return;
    const int n = d->GetItemCount();
    // Drops the record's own pairs first, so a run with survey details but no pairs leaves none
    // here. A run without survey details returns above and leaves the record's pairs alone.
    SetUserItemCount(n);
    for (int i = 0; i < n; ++i)
    {
        CString label, value;
        // A pair that cannot be read keeps its blank row, so the numbering still matches the
        // run's.
        if (d->GetItem(i, label, value))
            SetUserItem(i, label, value);
    }
}

void CFurnaceSurveyDetails::WriteUserItemsToRun(BOOL keepValues)
{
    CFurnaceSurveyVekfileDetails* d = m_run ? m_run->GetFurnaceSurveyDetails() : nullptr;
    if (!d)
        return;
    // The count is set first so that each number written below has its place in the run's list.
    d->SetItemCount(GetUserItemCount());
    int number = 0;
    for (SItemStruct& item : m_items)
    {
        if (item.itemId != 0)
            continue;
        // Clears the value in the record as well as in the run, leaving the labels as a form to
        // fill in.
        if (!keepValues)
            item.value.Empty();
        d->SetItem(number++, item.label, item.value);
    }
}

bool CFurnaceSurveyDetails::PassesFilter(int itemId, BOOL templateItemsOnly) const
{
    // User items, with id 0, pass neither filter. They travel through AttachRun and
    // WriteUserItemsToRun instead.
    return templateItemsOnly ? IsTemplateItem(itemId) != 0 : IsRunItem(itemId) != 0;
}

void CFurnaceSurveyDetails::ApplyToRun(BOOL templateItemsOnly)
{
    if (!m_run)
        return;
    // The survey date and time are written one after the other, each SetItem keeping the part that
    // the other sets.
    for (int i = 0; i < GetItemCount(); ++i)
    {
        const SItemStruct item = m_items[static_cast<size_t>(i)];
        if (PassesFilter(item.itemId, templateItemsOnly))
            SetItem(i, item.label, item.value);
    }
}

void CFurnaceSurveyDetails::RefreshFromRun(BOOL templateItemsOnly)
{
    if (!m_run)
        return;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        SItemStruct& item = m_items[static_cast<size_t>(i)];
        if (!PassesFilter(item.itemId, templateItemsOnly))
            continue;
        // Read into locals on purpose: GetItem empties its value argument first, so passing
        // item.value would wipe the stored text before CurrentValue could return it.
        CString label, value;
        BOOL labelEditable = 0, valueEditable = 0;
        int id = 0;
        if (GetItem(i, label, value, labelEditable, valueEditable, id))
        {
            item.label = label;
            item.value = value;
        }
    }
}

BOOL CFurnaceSurveyDetails::FindItem(int itemId, CString& label, CString& value) const
{
    for (int i = 0; i < GetItemCount(); ++i)
    {
        BOOL labelEditable = 0;
        BOOL valueEditable = 0;
        int id = 0;
        // Goes through GetItem, so the value found is the live one. When no id matches, label and
        // value are left holding the last item's texts.
        if (GetItem(i, label, value, labelEditable, valueEditable, id) && id == itemId)
            return TRUE;
    }
    return FALSE;
}

void CFurnaceSurveyDetails::AddUserItem(const CString& label, const CString& value)
{
    // The pair goes to the end of both lists, the run's and the record's, which keeps their
    // numbering in step.
    if (CFurnaceSurveyVekfileDetails* d = m_run ? m_run->GetFurnaceSurveyDetails() : nullptr)
        d->AddItem(label, value);
    SItemStruct item;
    item.label = label;
    item.value = value;
    item.itemId = 0;
    item.labelEditable = 1;
    item.valueEditable = 1;
    m_items.push_back(item);
}

BOOL CFurnaceSurveyDetails::RemoveUserItem(int index)
{
    if (index < 0 || index >= GetItemCount() || m_items[static_cast<size_t>(index)].itemId != 0)
        return FALSE;
    if (CFurnaceSurveyVekfileDetails* d = m_run ? m_run->GetFurnaceSurveyDetails() : nullptr)
    {
        // The run numbers only the user's pairs, so those before this index are counted: with 22
        // fixed items in front, index 23 is pair 1.
        int number = 0;
        for (int i = 0; i < index; ++i)
            number += m_items[static_cast<size_t>(i)].itemId == 0 ? 1 : 0;
        d->RemoveItem(number);
    }
    m_items.erase(m_items.begin() + index);
    return TRUE;
}

void CFurnaceSurveyDetails::SetUserItemCount(int n)
{
    // Runs backwards so that an erase does not shift items still to be visited. All user items go,
    // even when the count stays the same, and n blank ones follow.
    for (int i = GetItemCount() - 1; i >= 0; --i)
        if (m_items[static_cast<size_t>(i)].itemId == 0)
            m_items.erase(m_items.begin() + i);
    // The record's own list only: the run's pairs are not touched here.
    SItemStruct empty;
    empty.labelEditable = 1;
    empty.valueEditable = 1;
    for (int i = 0; i < n; ++i)
        m_items.push_back(empty);
}

void CFurnaceSurveyDetails::SetUserItem(int n, const CString& label, const CString& value)
{
    int number = 0;
    for (SItemStruct& item : m_items)
    {
        if (item.itemId != 0)
            continue;
        // n counts user items only, from 0. A number beyond the last one changes nothing.
        if (number++ == n)
        {
            item.label = label;
            item.value = value;
            return;
        }
    }
}

void CFurnaceSurveyDetails::SetFileCreationTime(CTime* time)
{
    // Takes over the pointer and frees the one held before, so the caller passes an object made
    // with new, or null to clear it.
    m_fileCreationTime.reset(time);
}

void CFurnaceSurveyDetails::CopyFrom(CFurnaceSurveyDetails& other)
{
    // Copying a record onto itself keeps the items and only drops the links; without this branch
    // the clear below would empty the list before it is read.
    if (&other == this)
    {
        m_run = nullptr;
        m_formatter = nullptr;
        m_loggers = nullptr;
        m_fileCreationTime.reset();
        return;
    }
    m_items.clear();
    other.Detach();
    for (int i = 0; i < other.GetItemCount(); ++i)
    {
        SItemStruct item;
        // Goes through GetItem, so an item 10 stored under its older label arrives in the copy
        // with the present one.
        if (other.GetItem(i, item.label, item.value, item.labelEditable, item.valueEditable, item.itemId))
            m_items.push_back(item);
    }
    // The copy starts detached: run, formatter and logger list have to be set again before it
    // shows live texts.
    m_run = nullptr;
    m_formatter = nullptr;
    m_loggers = nullptr;
    m_fileCreationTime.reset();
}

BOOL CFurnaceSurveyDetails::IsRunItem(int itemId)
{
    // These are exactly the ids that kDefaultItems marks as value-editable; the two have to change
    // together, since SetItem drops values for the others.
    switch (itemId)
    {
    case 1:
    case 2:
    case 3:
    case 5:
    case 8:
    case 9:
        return TRUE;
    default:
        return itemId >= 15 && itemId <= 22;
    }
}

BOOL CFurnaceSurveyDetails::IsTemplateItem(int itemId)
{
    // A subset of the run items. Left out are those tied to one survey: correction, thermocouple
    // type, class, operator, date and time.
    switch (itemId)
    {
    case 1:
    case 2:
    case 15:
    case 16:
        return TRUE;
    default:
        return itemId >= 19 && itemId <= 22;
    }
}

namespace {

// Loading and saving name the same root, so files already written depend on this text staying as
// it is.
constexpr const char* kDetailsRoot = "FurnaceSurveyDetails";
constexpr unsigned kMsgDetailsSaveException = 2410;
constexpr unsigned kMsgDetailsWrongClass = 2411;

}  // namespace

int LoadFurnaceSurveyDetails(CFurnaceSurveyDetails* details, CString path)
{
    if (details == nullptr)
        return 0;
    return LoadStoredObjectOfKind(details, path, "CFurnaceSurveyDetails", kDetailsRoot, kMsgDetailsWrongClass,
                                  [details](CVekStore& store) {
                                      // A time the file system cannot tell is no time: taken as
                                      // the epoch it would renumber every old record.
                                      const CTime created = store.GetInfo().GetCreationTime();
                                      // The record becomes the owner of the new CTime.
                                      // RenumberOldItems uses it while the record is being read,
                                      // so it has to be set before that.
                                      details->SetFileCreationTime(created.GetTime() != 0 ? new CTime(created)
                                                                                           : nullptr);
                                  });
}

int SaveFurnaceSurveyDetails(CFurnaceSurveyDetails* details, CString path)
{
    // Serialize writes the values held in the record; live texts reach the file only if
    // RefreshFromRun or SetItem has put them there.
    if (details == nullptr)
        return 0;
    return SaveStoredObjectOfKind(details, path, kDetailsRoot, kMsgDetailsSaveException);
}
