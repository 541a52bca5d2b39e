// Texts and pictures that differ by industry.
//
// Code that loads a text or picture by resource id passes the id through
// GetIndustryResourceId, which returns the variant registered for the
// installation's industry, or the id itself. The variants are registered once
// at start-up.
//
// Industry codes: 0 oven, 1 reflow (the base texts), 2 kiln, 3 furnace,
// 4 food, 5 solar. Resource kinds: 0 text, 1 picture.
#pragma once

#include <vector>

struct SResourceEntryStruct
{
    int substituteId;
    int industry;
};

class CIndustryResource
{
public:
    CIndustryResource(int baseId, int kind) : m_baseId(baseId), m_kind(kind) {}
    virtual ~CIndustryResource() = default;

    int GetBaseId() const { return m_baseId; }
    int GetKind() const { return m_kind; }
    void AddEntry(int substituteId, int industry) { m_entries.push_back({substituteId, industry}); }
    // The substitute for the industry, or the base id.
    int GetIdForIndustry(int industry) const;

private:
    int m_baseId;
    int m_kind;
    std::vector<SResourceEntryStruct> m_entries;
};

class CIndustryCustomizer
{
public:
    explicit CIndustryCustomizer(int industry) : m_industry(industry) {}
    virtual ~CIndustryCustomizer();
    CIndustryCustomizer(const CIndustryCustomizer&) = delete;
    CIndustryCustomizer& operator=(const CIndustryCustomizer&) = delete;

    int GetIndustry() const { return m_industry; }
    void RegisterResource(int baseId, int kind);
    void AddSubstitution(int baseId, int substituteId, int industry, int kind);
    int GetResourceId(int id, int kind) const;

private:
    std::vector<CIndustryResource*> m_resources;   // owned, in registration order
    int m_industry;
};

enum : int { kIndustryResourceText = 0, kIndustryResourcePicture = 1 };

void CreateIndustryCustomizer(int industry);
void DeleteIndustryCustomizer();
CIndustryCustomizer* GetIndustryCustomizer();
void RegisterIndustryResource(int baseId, int kind);
void AddIndustrySubstitution(int baseId, int substituteId, int industry, int kind);
int GetIndustryResourceId(int id, int kind);

// The program's table of industry texts and pictures, and the file-dialog
// texts; both run once at start-up after CreateIndustryCustomizer.
void RegisterIndustrySubstitutionTable();
void RegisterFileDialogIndustryTexts();
