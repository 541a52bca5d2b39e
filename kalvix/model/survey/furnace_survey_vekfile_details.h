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

    // The text the run keeps for a survey details item (items 1, 2, 3, 5,
    // 8, 15, 16 and 19); null for any other item.
    CString* GetItemTextField(int itemId);
    const CString* GetItemTextField(int itemId) const;
    // Copy of the item's text; empty for an item without one.
    CString GetItemText(int itemId) const;

    // Path of the furnace survey print-options file last loaded or saved for
    // the run, and the report title the survey report wizard edits. Both are
    // kept while the program runs and copied with the details; the run file
    // does not hold them.
    CString GetPrintOptionsPath() const { return m_strPrintOptionsPath; }
    CString GetReportTitle() const { return m_strReportTitle; }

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
    CString m_strPrintOptionsPath;
    CString m_strReportTitle;

private:
    bool IsPairInRange(int index) const;
};
