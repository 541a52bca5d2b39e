// The user's choice of shown features (groups of commands) and analysis
// kinds. The lists name only what may be hidden: anything they do not name is
// shown.
#pragma once

#include "kalvix/options/options.h"

#include <cstdint>
#include <vector>

class CRecipe;

class CCustomizeableFeature : public CObject
{
public:
    CCustomizeableFeature() = default;
    CCustomizeableFeature(const CCustomizeableFeature& other) : CObject() { CopyFrom(other); }
    CCustomizeableFeature& operator=(const CCustomizeableFeature& other)
    {
        CopyFrom(other);
        return *this;
    }
    void CopyFrom(const CCustomizeableFeature& other);

    int m_nLabelId = 0;
    int m_bShown = 1;
    int m_bCustomizeable = 1;
    int m_bOffered = 1;
    std::vector<unsigned> m_aCommandIds;
    std::vector<CCustomizeableFeature> m_aSubEntries;

    bool HasCommand(unsigned id) const;
};

class CCustomizeableAnalysis : public CCustomizeableFeature
{
public:
    CCustomizeableAnalysis() = default;
    CCustomizeableAnalysis(const CCustomizeableAnalysis& other) : CCustomizeableFeature() { CopyFrom(other); }
    CCustomizeableAnalysis& operator=(const CCustomizeableAnalysis& other)
    {
        CopyFrom(other);
        return *this;
    }
    void CopyFrom(const CCustomizeableAnalysis& other);

    int m_nSetKind = 0;
    int m_nSetCategory = 0;
    std::uint16_t m_nAnalysisType = 0;
};

class CCustomizeableFeatures : public COptions
{
public:
    // showPuForFo: the "ShowPuForFo" option when the lists are built.
    explicit CCustomizeableFeatures(int productFamily = 0, bool showPuForFo = false);

    int GetProductFamily() const { return m_productFamily; }

    void BuildDefaults();
    void Load();
    void Save();

    // The features and analyses of another list (a working copy for the
    // customisation sheet); its settings file is not taken.
    void CopyEntriesFrom(const CCustomizeableFeatures& other)
    {
        m_aFeatures = other.m_aFeatures;
        m_aAnalyses = other.m_aAnalyses;
    }
    void RemoveAllFeatures() { m_aFeatures.clear(); }
    void RemoveAllAnalyses() { m_aAnalyses.clear(); }
    int GetFeatureCount() const { return static_cast<int>(m_aFeatures.size()); }
    int GetAnalysisCount() const { return static_cast<int>(m_aAnalyses.size()); }
    CCustomizeableFeature* GetFeature(int index);
    CCustomizeableAnalysis* GetAnalysis(int index);

    CCustomizeableFeature* FindFeature(int labelId, bool includeSubEntries);
    CCustomizeableFeature* FindAnalysisEntry(int labelId, bool includeSubEntries);
    CCustomizeableFeature* FindFeatureByCommand(unsigned id);
    CCustomizeableAnalysis* FindAnalysisByCommand(unsigned id);
    CCustomizeableAnalysis* FindAnalysis(int setKind, int setCategory, unsigned analysisType);

    int IsCommandShown(unsigned id);
    int IsFeatureShown(int labelId);
    void SetFeatureShown(int labelId, int value);
    int IsAnalysisShown(int setKind, int setCategory, unsigned analysisType);
    void SetAnalysisShown(int setKind, int setCategory, unsigned analysisType, int value);
    int CountShownRecipeAnalyses(const CRecipe* recipe);

    // Field k of a stored text (after the k-th comma): false when it is not a
    // number.
    static bool ReadListField(const std::string& text, int field, long long& value);

private:
    int m_productFamily;
    bool m_showPuForFo;
    std::vector<CCustomizeableFeature> m_aFeatures;
    std::vector<CCustomizeableAnalysis> m_aAnalyses;
};
