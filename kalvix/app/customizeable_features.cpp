/*
 * Decides which commands, features and analyses the program shows for a product family, and keeps
 * the user's choices in the ini file. BuildDefaults fills the two lists, Load then overlays stored
 * flags on them, and Save writes them back; Load creates no entries, so it has an effect only
 * after BuildDefaults. The lookups find an entry by label, command or analysis key, and the
 * Is...Shown methods answer 1 when nothing matches, so what is not listed counts as shown.
 */
#include "kalvix/app/customizeable_features.h"

#include "kalvix/app/installation_profile.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/recipe.h"

#include <cstdio>

namespace {

constexpr const char* kFeaturesSection = "CUSTOM_FEATURES_SECTION";
constexpr const char* kFeaturesCountKey = "NumberOfCustomFeatures";
// The number in a key is the entry's position in its list, from 0. Reordering the lists in
// BuildDefaults would therefore attach stored choices to different entries.
constexpr const char* kFeatureKey = "CustomFeature%d";
constexpr const char* kAnalysesSection = "CUSTOM_ANALYSES_SECTION";
constexpr const char* kAnalysesCountKey = "NumberOfCustomAnalyses";
constexpr const char* kAnalysisKey = "CustomAnalysis%d";

CCustomizeableFeature MakeFeature(int label, std::vector<unsigned> commands)
{
    CCustomizeableFeature feature;
    feature.m_nLabelId = label;
    feature.m_aCommandIds = std::move(commands);
    return feature;
}

// Ties a feature to the commands it governs. A label without a case gets no commands, so
// FindFeatureByCommand cannot find it, though FindFeature still can.
CCustomizeableFeature FeatureOfLabel(int label)
{
    switch (label) {
    case 2705:
        return MakeFeature(label, {ID_NEW_SPC_ANALYSIS, ID_OPEN_TREND_ANALYSIS, ID_SAVE_TREND_ANALYSIS_AS,
                                   ID_EDIT_TREND_ANALYSIS, ID_EDIT_TREND_ANALYSIS_DATA});
    case 368:
        return MakeFeature(label,
                           {ID_EDIT_PROCESS_FILE, ID_APPLY_PROCESS_FILE, ID_PROCESS_SETUP_WIZARD, ID_OVEN_SETUP_WIZARD,
                            ID_PRODUCT_SETUP_WIZARD, ID_RECIPE_SETUP_WIZARD, ID_OPEN_PROCESS_FILE, ID_EDIT_OVEN,
                            ID_EDIT_PRODUCT, ID_EDIT_RECIPE, ID_SAVE_PROCESS_FILE_AS, ID_SHOW_PROBE_WINDOW,
                            ID_ZOOM_PROCESS, ID_ZONE_LENGTHS, ID_EDIT_TOLERANCE_CURVES});
    case 1637:
        return MakeFeature(label, {ID_VIRTUAL_PROBES});
    case 1638:
        return MakeFeature(label, {ID_GRAPH_TEMPERATURE});
    case 1639:
        return MakeFeature(label, {ID_GRAPH_TABLE});
    case 962:
        return MakeFeature(label, {ID_ATTACH_PROBE_CALIBRATION, ID_REMOVE_PROBE_CALIBRATION,
                                   ID_CALIBRATION_OFFSET_WIZARD, ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE});
    case 2623:
        return MakeFeature(label, {ID_DOWNLOAD_PLUS});
    case 2422:
        return MakeFeature(label,
                           {ID_LOGGER_OFFSET_WIZARD, ID_LOGGER_OFFSET_WIZARD_FROM_FILE, ID_ATTACH_LOGGER_CORRECTION,
                            ID_REMOVE_LOGGER_CORRECTION, ID_READ_LOGGER_CERTIFICATES});
    default: return MakeFeature(label, {});
    }
}

// Kind, category and type together are the key FindAnalysis searches by; the type is kept in 16
// bits. A subLabel of 0 means no sub-entry.
CCustomizeableAnalysis MakeAnalysis(int label, int kind, int category, int type, std::vector<unsigned> commands = {},
                                    int subLabel = 0)
{
    CCustomizeableAnalysis analysis;
    analysis.m_nLabelId = label;
    analysis.m_nSetKind = kind;
    analysis.m_nSetCategory = category;
    analysis.m_nAnalysisType = static_cast<std::uint16_t>(type);
    analysis.m_aCommandIds = std::move(commands);
    if (subLabel != 0) {
        CCustomizeableFeature sub;
        sub.m_nLabelId = subLabel;
        analysis.m_aSubEntries.push_back(sub);
    }
    return analysis;
}

CCustomizeableAnalysis AnalysisOfLabel(int label, bool showPuForFo)
{
    switch (label) {
    case 400: return MakeAnalysis(label, 0, 0, 2);
    case 401: return MakeAnalysis(label, 0, 0, 3);
    case 402: return MakeAnalysis(label, 0, 0, 4);
    case 403: return MakeAnalysis(label, 0, 0, 5);
    case 404: return MakeAnalysis(label, 0, 0, 6);
    case 945: return MakeAnalysis(label, 0, 0, 12);
    case 322: return MakeAnalysis(label, 0, 0, 9);
    case 324: return MakeAnalysis(label, 0, 0, 8);
    case 2640: return MakeAnalysis(label, 0, 0, 19);
    case 1641: return MakeAnalysis(label, 0, 0, 26);
    case 1642: return MakeAnalysis(label, 0, 0, 25);
    case 605:
        return MakeAnalysis(label, 0, 0, 11,
                            {ID_BAKE_CHART_TOLERANCE_WIZARD, ID_BAKE_CHART_TOLERANCE_FROM_FILE,
                             ID_BAKE_CHART_SETUP_WIZARD, ID_EDIT_BAKE_CHART_DEFINITION},
                            kSubEntryBakeChart);
    case 2610:
        return MakeAnalysis(label, 0, 0, 7, {}, kSubEntryProductValue);
    // The one entry here of kind 1. Its type 4 is also that of label 402, so the kind is what
    // keeps the two apart.
    case 148: return MakeAnalysis(label, 1, 3, 4);
    // Any label without a case above ends here as well, so a new analysis label needs its own
    // case.
    default: // F0: its label follows "ShowPuForFo"
        return showPuForFo ? MakeAnalysis(565, 0, 0, 10, {}, kSubEntryPuForFo)
                           : MakeAnalysis(2637, 0, 0, 10, {}, kSubEntryF0);
    }
}

// Placeholder used in BuildDefaults; the real label, 565 or 2637, is chosen when the entry is
// made.
constexpr int kF0 = -1;

// The stored form is the entry's flag followed by one per sub-entry: a hidden entry with one shown
// sub-entry gives "0,1". An entry that cannot be customised is written as 1 even when hidden,
// which does no harm on loading because ApplyField skips such entries.
std::string StoredText(const CCustomizeableFeature& entry)
{
    std::string text = (entry.m_bShown || !entry.m_bCustomizeable) ? "1" : "0";
    for (const CCustomizeableFeature& sub : entry.m_aSubEntries)
        text += sub.m_bShown ? ",1" : ",0";
    return text;
}

void ApplyField(CCustomizeableFeature& entry, const std::string& text, int field)
{
    if (!entry.m_bCustomizeable)
        return;
    // A missing or unreadable field means shown, even for an entry hidden by default. Any number
    // other than 0 also counts as shown.
    entry.m_bShown = 1;
    long long value = 0;
    if (CCustomizeableFeatures::ReadListField(text, field, value))
        entry.m_bShown = value != 0 ? 1 : 0;
}

// A template because the features and the analyses are vectors of different types that share the
// flags and sub-entries used here.
template <typename Entry>
void LoadList(CIniFile* ini, const char* section, const char* countKey, const char* entryKey,
              std::vector<Entry>& list)
{
    int count = 0;
    if (!ini->ReadInt(section, countKey, count))
        count = 0;
    // Entries beyond the stored count keep their defaults: with a count of 5 and a list of 6, the
    // sixth is not touched. A missing or negative count changes nothing.
    const int n = std::min(count, static_cast<int>(list.size()));
    for (int i = 0; i < n; ++i) {
        char key[64];
        std::snprintf(key, sizeof key, entryKey, i);
        std::string text;
        if (!ini->ReadString(section, key, text))
            text.clear();
        Entry& entry = list[static_cast<size_t>(i)];
        ApplyField(entry, text, 0);
        // Field 0 belongs to the entry, so sub-entry k reads field k + 1. With the text "0" the
        // entry is hidden, and a customisable first sub-entry finds no field 1 and becomes shown.
        for (size_t k = 0; k < entry.m_aSubEntries.size(); ++k)
            ApplyField(entry.m_aSubEntries[k], text, static_cast<int>(k) + 1);
    }
}

template <typename Entry>
void SaveList(CIniFile* ini, const char* section, const char* countKey, const char* entryKey,
              const std::vector<Entry>& list)
{
    // Nothing is written for an empty list, so a count and entries already in the ini file stay as
    // they are.
    if (list.empty())
        return;
    ini->WriteInt(section, countKey, static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        char key[64];
        std::snprintf(key, sizeof key, entryKey, static_cast<int>(i));
        ini->WriteString(section, key, StoredText(list[i]));
    }
}

// The first match in list order wins, an entry before its own sub-entries. The pointer leads into
// the vector and is valid only until the list grows.
template <typename Entry>
CCustomizeableFeature* FindByLabel(std::vector<Entry>& list, int labelId, bool includeSubEntries)
{
    for (Entry& entry : list) {
        if (entry.m_nLabelId == labelId)
            return &entry;
        if (includeSubEntries)
            for (CCustomizeableFeature& sub : entry.m_aSubEntries)
                if (sub.m_nLabelId == labelId)
                    return &sub;
    }
    return nullptr;
}

} // namespace

// Copies member by member, so a member added to the class has to be added here too.
void CCustomizeableFeature::CopyFrom(const CCustomizeableFeature& other)
{
    if (this == &other)
        return;
    m_nLabelId = other.m_nLabelId;
    m_bShown = other.m_bShown;
    m_bCustomizeable = other.m_bCustomizeable;
    m_bOffered = other.m_bOffered;
    m_aCommandIds = other.m_aCommandIds;
    m_aSubEntries = other.m_aSubEntries;
}

bool CCustomizeableFeature::HasCommand(unsigned id) const
{
    return std::find(m_aCommandIds.begin(), m_aCommandIds.end(), id) != m_aCommandIds.end();
}

void CCustomizeableAnalysis::CopyFrom(const CCustomizeableAnalysis& other)
{
    if (this == &other)
        return;
    // The base part takes the label, flags, commands and sub-entries; the three members below are
    // the analysis key.
    CCustomizeableFeature::CopyFrom(other);
    m_nSetKind = other.m_nSetKind;
    m_nSetCategory = other.m_nSetCategory;
    m_nAnalysisType = other.m_nAnalysisType;
}

CCustomizeableFeatures::CCustomizeableFeatures(int productFamily, bool showPuForFo)
    : m_productFamily(productFamily), m_showPuForFo(showPuForFo)
{
}

// Appends to the lists without clearing them, so a second call would add the entries twice. The
// order given here is also the order of the ini keys.
void CCustomizeableFeatures::BuildDefaults()
{
    std::vector<int> features;
    std::vector<int> analyses;
    // 0 is not a label in these lists, so it means that nothing is hidden by default.
    int hiddenFeature = 0;
    int hiddenAnalysis = 0;
    switch (m_productFamily) {
    case kProductOven:
        features = {2705, 368, 1637, 1638, 1639, 2623};
        // Hidden is only the starting state: the entry stays in the list, and a stored flag can
        // show it.
        hiddenFeature = 2623;
        analyses = {605, 2610, 2640, 400, 401, 1641, 402, 403, 404, 1642, 945};
        hiddenAnalysis = 2640;
        break;
    case kProductReflow:
        features = {2705, 368, 1637, 1638, 962, 2422};
        analyses = {400, 401, 402, 403, 404, 945};
        break;
    case kProductKiln:
        features = {2705, 368, 1637, 1638};
        analyses = {322, 324, 2640, 400, 401, 402, 403, 404, 945};
        break;
    case kProductFurnace:
        features = {2705, 368, 1637, 1638, 1639};
        analyses = {400, 401, 402, 403, 404, 945};
        break;
    case kProductFood:
        features = {2705, 368, 1637, 1638, 1639};
        analyses = {kF0, 2640, 148, 400, 401, 402, 403, 404, 945};
        break;
    // This family gets a single feature, hidden and not customisable, which Load leaves as it is.
    // The return skips the loops below, and the analyses stay empty.
    case kProductSolar: {
        CCustomizeableFeature feature = FeatureOfLabel(2422);
        feature.m_bShown = 0;
        feature.m_bCustomizeable = 0;
        feature.m_bOffered = 0;
        m_aFeatures.push_back(feature);
        return;
    }
    // An unknown family leaves both lists empty, so the Is...Shown methods answer 1 throughout.
    default:
        return;
    }
    for (int label : features) {
        m_aFeatures.push_back(FeatureOfLabel(label));
        if (label == hiddenFeature)
            m_aFeatures.back().m_bShown = 0;
    }
    for (int label : analyses) {
        m_aAnalyses.push_back(AnalysisOfLabel(label, m_showPuForFo));
        if (label == hiddenAnalysis)
            m_aAnalyses.back().m_bShown = 0;
    }
}

// Reads the comma-separated field counted from 0. False means that the field is missing or not a
// plain number, and value is then left as it was.
bool CCustomizeableFeatures::ReadListField(const std::string& text, int field, long long& value)
{
    size_t start = 0;
    for (int k = 0; k < field; ++k) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            return false;
        start = comma + 1;
    }
    // Without a further comma find returns npos, the largest size_t, so the minimum is the end of
    // the text.
    const size_t end = std::min(text.find(',', start), text.size());
    // In "1,,0" field 1 reads as 0, but in "1," it is missing. For ApplyField that is the
    // difference between hidden and shown.
    if (start == end)
        return end < text.size() ? (value = 0, true) : false;   // empty before a comma reads 0
    if (end - start > 19)
        return false;
    long long number = 0;
    for (size_t i = start; i < end; ++i) {
        const char c = text[i];
        // A sign or a blank also makes the field unreadable: "-1" and " 1" both give false.
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    value = number;
    return true;
}

void CCustomizeableFeatures::Load()
{
    CIniFile* ini = GetIniFile();
    if (ini == nullptr)
        return;
    // Without an ini file the defaults stay; with one, each list has its own section and count.
    LoadList(ini, kFeaturesSection, kFeaturesCountKey, kFeatureKey, m_aFeatures);
    LoadList(ini, kAnalysesSection, kAnalysesCountKey, kAnalysisKey, m_aAnalyses);
}

void CCustomizeableFeatures::Save()
{
    CIniFile* ini = GetIniFile();
    if (ini == nullptr)
        return;
    SaveList(ini, kFeaturesSection, kFeaturesCountKey, kFeatureKey, m_aFeatures);
    SaveList(ini, kAnalysesSection, kAnalysesCountKey, kAnalysisKey, m_aAnalyses);
}

CCustomizeableFeature* CCustomizeableFeatures::GetFeature(int index)
{
    return index >= 0 && index < GetFeatureCount() ? &m_aFeatures[static_cast<size_t>(index)] : nullptr;
}

CCustomizeableAnalysis* CCustomizeableFeatures::GetAnalysis(int index)
{
    return index >= 0 && index < GetAnalysisCount() ? &m_aAnalyses[static_cast<size_t>(index)] : nullptr;
}

CCustomizeableFeature* CCustomizeableFeatures::FindFeature(int labelId, bool includeSubEntries)
{
    return FindByLabel(m_aFeatures, labelId, includeSubEntries);
}

CCustomizeableFeature* CCustomizeableFeatures::FindAnalysisEntry(int labelId, bool includeSubEntries)
{
    return FindByLabel(m_aAnalyses, labelId, includeSubEntries);
}

CCustomizeableFeature* CCustomizeableFeatures::FindFeatureByCommand(unsigned id)
{
    for (CCustomizeableFeature& entry : m_aFeatures)
        if (entry.HasCommand(id))
            return &entry;
    return nullptr;
}

CCustomizeableAnalysis* CCustomizeableFeatures::FindAnalysisByCommand(unsigned id)
{
    for (CCustomizeableAnalysis& entry : m_aAnalyses)
        if (entry.HasCommand(id))
            return &entry;
    return nullptr;
}

// For kind 1 the type is ignored, so kind 1 and category 3 find label 148 with any type. Otherwise
// the low 16 bits of the type are compared: 0x1000A matches type 10.
CCustomizeableAnalysis* CCustomizeableFeatures::FindAnalysis(int setKind, int setCategory, unsigned analysisType)
{
    for (CCustomizeableAnalysis& entry : m_aAnalyses) {
        if (entry.m_nSetKind != setKind || entry.m_nSetCategory != setCategory)
            continue;
        if (setKind == 1 || entry.m_nAnalysisType == static_cast<std::uint16_t>(analysisType & 0xFFFFu))
            return &entry;
    }
    return nullptr;
}

// Features are asked before analyses, so a command listed in both would follow the feature. A
// command in neither is shown.
int CCustomizeableFeatures::IsCommandShown(unsigned id)
{
    if (const CCustomizeableFeature* feature = FindFeatureByCommand(id))
        return feature->m_bShown;
    if (const CCustomizeableAnalysis* analysis = FindAnalysisByCommand(id))
        return analysis->m_bShown;
    return 1;
}

int CCustomizeableFeatures::IsFeatureShown(int labelId)
{
    const CCustomizeableFeature* feature = FindFeature(labelId, false);
    return feature ? feature->m_bShown : 1;
}

// An unknown label is ignored, and nothing is written to the ini file until Save.
void CCustomizeableFeatures::SetFeatureShown(int labelId, int value)
{
    if (CCustomizeableFeature* feature = FindFeature(labelId, false))
        feature->m_bShown = value;
}

int CCustomizeableFeatures::IsAnalysisShown(int setKind, int setCategory, unsigned analysisType)
{
    const CCustomizeableAnalysis* analysis = FindAnalysis(setKind, setCategory, analysisType);
    return analysis ? analysis->m_bShown : 1;
}

void CCustomizeableFeatures::SetAnalysisShown(int setKind, int setCategory, unsigned analysisType, int value)
{
    if (CCustomizeableAnalysis* analysis = FindAnalysis(setKind, setCategory, analysisType))
        analysis->m_bShown = value;
}

// Counts the recipe's analyses that are shown, plus extras that depend on the product family. Each
// parameter set counts by itself, so two of the same type add 2.
int CCustomizeableFeatures::CountShownRecipeAnalyses(const CRecipe* recipe)
{
    if (recipe == nullptr)
        return 0;
    int n = 0;
    for (int i = 0; i < recipe->GetAnalysisParametersCount(); ++i) {
        const CAnalysisParameters* parameters = recipe->GetAnalysisParameters(i);
        // Type 11, the type given to label 605, is left out of the count even when it is shown.
        if (parameters == nullptr || parameters->GetType() == 11)
            continue;
        if (IsAnalysisShown(0, 0, static_cast<unsigned>(parameters->GetType())))
            ++n;
    }
    if (m_productFamily == kProductFood) {
        // The cast gives null for a recipe that is not a food recipe; such a recipe simply adds
        // nothing here.
        const auto* food = dynamic_cast<const CFoodRecipe*>(recipe);
        if (food != nullptr && food->GetRiseFallParameters() != nullptr && IsAnalysisShown(1, 3, 4))
            ++n;
    }
    // BuildDefaults creates no entry of category 4, so with its lists this answers 1 and the count
    // is one higher. A reflow recipe with types 2 and 11, type 2 being shown, gives 1 + 1 = 2.
    if (m_productFamily == kProductReflow && IsAnalysisShown(0, 4, 23))
        ++n;
    return n;
}
