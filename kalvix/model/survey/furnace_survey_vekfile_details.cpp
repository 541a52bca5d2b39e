/*
 * Keeps the descriptive data of a survey run and moves it to and from an archive. The detail rows
 * live in one flat string vector, with the label of row i at 2 * i and its value at 2 * i + 1, and
 * the methods that read, change or remove a row check its index through the same range test first.
 * Storing writes the newest layout, while loading also takes older ones and stops where they end.
 * A new stored field therefore has to be added to the assignment operator and to both halves of
 * the archive code, in the same order.
 */
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"

#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

// Serialize writes under schema 5 and accepts 1 to 5 on loading; a further schema needs this
// number, that range check and a new read step changed together.
IMPLEMENT_SERIAL(CFurnaceSurveyVekfileDetails, CObject, 5 | VERSIONABLE_SCHEMA)

CFurnaceSurveyVekfileDetails::CFurnaceSurveyVekfileDetails() : m_surveyDate(COleDateTime::GetCurrentTime())
{
}

// Members first get their defaults and are then overwritten by the assignment, so the list of
// copied fields exists in one place.
CFurnaceSurveyVekfileDetails::CFurnaceSurveyVekfileDetails(const CFurnaceSurveyVekfileDetails& other) : CObject()
{
    *this = other;
}

CFurnaceSurveyVekfileDetails& CFurnaceSurveyVekfileDetails::operator=(const CFurnaceSurveyVekfileDetails& other)
{
    if (this == &other)
        return *this;
    // The copy is written out field by field: a member left out here would keep its old value in
    // every copy.
    m_strText1 = other.m_strText1;
    m_strText2 = other.m_strText2;
    m_strText3 = other.m_strText3;
    m_surveyTemperature = other.m_surveyTemperature;
    m_strText4 = other.m_strText4;
    m_strText5 = other.m_strText5;
    m_items = other.m_items;
    m_strText6 = other.m_strText6;
    m_strText7 = other.m_strText7;
    m_surveyDate = other.m_surveyDate;
    m_strText8 = other.m_strText8;
    m_strLogoPath = other.m_strLogoPath;
    m_strInstructions = other.m_strInstructions;
    m_strPrintOptionsPath = other.m_strPrintOptionsPath;
    m_strReportTitle = other.m_strReportTitle;
    return *this;
}

CString* CFurnaceSurveyVekfileDetails::GetItemTextField(int itemId)
{
    // The cast to const picks the other overload; without it this method would call itself without
    // end. Dropping const again is allowed because the object itself was reached as non-const.
    return const_cast<CString*>(static_cast<const CFurnaceSurveyVekfileDetails*>(this)->GetItemTextField(itemId));
}

const CString* CFurnaceSurveyVekfileDetails::GetItemTextField(int itemId) const
{
    // The texts of the first schema hold items 1, 2, 3, 5 and 8; the second
    // added 15 and 16, the third 19 beside the survey date of items 17 and 18.
    switch (itemId)
    {
    case 1: return &m_strText1;
    case 2: return &m_strText2;
    case 3: return &m_strText3;
    // Item ids and member numbers run apart from here on: item 5 is the fourth text and item 8 the
    // fifth.
    case 5: return &m_strText4;
    case 8: return &m_strText5;
    case 15: return &m_strText6;
    case 16: return &m_strText7;
    case 19: return &m_strText8;
    default: return nullptr;
    }
}

CString CFurnaceSurveyVekfileDetails::GetItemText(int itemId) const
{
    const CString* text = GetItemTextField(itemId);
    // The caller can't tell an unknown item from a text that is empty; GetItemTextField can.
    return text ? *text : CString();
}

int CFurnaceSurveyVekfileDetails::GetItemCount() const
{
    const int strings = GetItemStringCount();
    // Half of the strings, rounded down: 5 strings give 2 rows.
    return strings <= 0 ? strings : strings / 2;
}

// With 4 strings row 1 passes (2 < 3) and row 2 fails (4 < 3). With 5 strings row 2 fails as well
// (4 < 4), and with none row 0 fails (0 < -1), which relies on the count being signed.
bool CFurnaceSurveyVekfileDetails::IsPairInRange(int index) const
{
    // The value of the pair must exist too: an odd last string is no pair.
    return index >= 0 && 2 * index < GetItemStringCount() - 1;
}

bool CFurnaceSurveyVekfileDetails::GetItem(int index, CString& label, CString& value) const
{
    // On failure label and value keep what the caller had in them.
    if (!IsPairInRange(index))
        return false;
    label = m_items[static_cast<std::size_t>(2 * index)];
    value = m_items[static_cast<std::size_t>(2 * index + 1)];
    return true;
}

void CFurnaceSurveyVekfileDetails::SetItem(int index, const CString& label, const CString& value)
{
    // A row that does not exist is ignored, not appended; new rows come from AddItem or
    // SetItemCount.
    if (!IsPairInRange(index))
        return;
    m_items[static_cast<std::size_t>(2 * index)] = label;
    m_items[static_cast<std::size_t>(2 * index + 1)] = value;
}

void CFurnaceSurveyVekfileDetails::AddItem(const CString& label, const CString& value)
{
    m_items.push_back(label);
    m_items.push_back(value);
}

void CFurnaceSurveyVekfileDetails::RemoveItem(int index)
{
    if (!IsPairInRange(index))
        return;
    const auto first = m_items.begin() + 2 * index;
    // Both strings go at once, so later rows keep their labels at even positions: removing row 1
    // of 3 erases strings 2 and 3, and row 2 becomes row 1.
    m_items.erase(first, first + 2);
}

void CFurnaceSurveyVekfileDetails::SetItemCount(int count)
{
    // Growing adds rows of empty strings, shrinking cuts rows off the end, and a negative count
    // changes nothing.
    if (count >= 0)
        m_items.resize(static_cast<std::size_t>(2 * count));
}

void CFurnaceSurveyVekfileDetails::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(CFurnaceSurveyVekfileDetails));
        ar << m_strText1 << m_strText2 << m_strText3 << m_surveyTemperature << m_strText4 << m_strText5;
        // The stored count is that of the strings, twice the number of complete rows, and the
        // loading side reads it as such.
        ar << static_cast<int>(m_items.size());
        for (const CString& item : m_items)
            ar << item;
        ar << m_strText6 << m_strText7;
        // Status and raw date are stored side by side, so a date that is not valid keeps its
        // status too.
        ar << static_cast<int>(m_surveyDate.GetStatus()) << static_cast<double>(m_surveyDate.m_dt);
        ar << m_strText8 << m_strLogoPath << m_strInstructions;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CFurnaceSurveyVekfileDetails), &schema);
    // An unknown schema is refused before any member is touched.
    if (schema < 1 || schema > 5)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_strText1 >> m_strText2 >> m_strText3 >> m_surveyTemperature >> m_strText4 >> m_strText5;
    int count = 0;
    ar >> count;
    // The count comes from the file, so it passes the check before it sizes the vector.
    count = CModelStorage::CheckCount(count);
    m_items.assign(static_cast<std::size_t>(count), CString());
    for (CString& item : m_items)
        ar >> item;
    // Fields a record lacks are not reset: they keep what the object held before loading.
    if (schema < 2)
        return;
    ar >> m_strText6 >> m_strText7;
    if (schema < 3)
        return;
    int status = 0;
    double date = 0.0;
    ar >> status >> date;
    // The raw number is set directly and the stored status put beside it, instead of deriving a
    // status from the number.
    m_surveyDate.m_dt = date;
    m_surveyDate.SetStatus(static_cast<COleDateTime::DateTimeStatus>(status));
    ar >> m_strText8;
    // From here each schema adds one string, so a schema 4 record fills the logo path and leaves
    // the instructions alone.
    if (schema >= 4)
        ar >> m_strLogoPath;
    if (schema >= 5)
        ar >> m_strInstructions;
}
