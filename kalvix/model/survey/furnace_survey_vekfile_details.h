#pragma once
// The descriptive details a furnace survey run carries: the detail rows the
// user fills in (label and value pairs), the report's logo and instructions,
// and further texts that are only kept, copied and stored.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <vector>

class CFurnaceSurveyVekfileDetails : public CObject
{
    DECLARE_SERIAL(CFurnaceSurveyVekfileDetails)
public:
    CFurnaceSurveyVekfileDetails();
    CFurnaceSurveyVekfileDetails(const CFurnaceSurveyVekfileDetails& other);
    CFurnaceSurveyVekfileDetails& operator=(const CFurnaceSurveyVekfileDetails& other);
    ~CFurnaceSurveyVekfileDetails() override = default;

    // Detail rows: the strings taken in pairs (label, value).
    int GetItemCount() const;
    bool GetItem(int index, CString& label, CString& value) const;
    void SetItem(int index, const CString& label, const CString& value);
    void AddItem(const CString& label, const CString& value);
    void RemoveItem(int index);
    void SetItemCount(int count);
    int GetItemStringCount() const { return static_cast<int>(m_items.size()); }

    CString GetLogoPath() const { return m_strLogoPath; }
    CString GetInstructions() const { return m_strInstructions; }

    void Serialize(CArchive& ar) override;

    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    CDegreesC m_surveyTemperature{kUnsetValue, kUnitCelsius};
    CString m_strText4;
    CString m_strText5;
    std::vector<CString> m_items;
    CString m_strText6;
    CString m_strText7;
    COleDateTime m_surveyDate;
    CString m_strText8;
    CString m_strLogoPath;
    CString m_strInstructions;

private:
    bool IsPairInRange(int index) const;
};
