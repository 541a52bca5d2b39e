#include "kalvix/reports/furnace_survey_details.h"

#include "kalvix/foundation/string_table.h"
#include "platform/afx/archive.h"
#include "platform/afx/datetime.h"
#include "platform/afx/exceptions.h"

namespace {

CString Text(std::uint32_t id)
{
    return CString(LoadStringText(id).c_str());
}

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
    {8, 2394, 1},  {19, 1485, 1}, {9, 736, 1},   {10, 2396, 0}, {11, 2397, 0}, {13, 2398, 0},
    {12, 2422, 0}, {14, 2399, 0}, {15, 581, 1},  {16, 583, 1},
};

// The label of the kind that older records numbered 3 and that is gone.
constexpr std::uint32_t kRetiredItemLabel = 2412;

constexpr int kMaxItems = 100000;

} // namespace

IMPLEMENT_SERIAL(CFurnaceSurveyDetails, CObject, CFurnaceSurveyDetails::kSchema | VERSIONABLE_SCHEMA)

CFurnaceSurveyDetails::CFurnaceSurveyDetails()
{
    m_items.reserve(std::size(kDefaultItems));
    for (const DefaultItem& d : kDefaultItems)
    {
        SItemStruct item;
        item.label = Text(d.labelString);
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
            ar << static_cast<int>(item.labelEditable) << static_cast<int>(item.valueEditable);
            ar << item.label << item.value;
            ar << item.itemId;
        }
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CFurnaceSurveyDetails), &schema);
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
    RenumberOldItems(schema);
}

void CFurnaceSurveyDetails::RenumberOldItems(unsigned schema)
{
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
    const CString retired = Text(kRetiredItemLabel);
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

    int retiredIndex = -1;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        SItemStruct& item = m_items[static_cast<size_t>(i)];
        if (item.itemId == 3)
            retiredIndex = i;
        else if (item.itemId > 3)
            --item.itemId;
    }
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
    if (index < 0 || index >= GetItemCount())
        return FALSE;
    const SItemStruct& item = m_items[static_cast<size_t>(index)];
    value.Empty();
    label = item.label;
    labelEditable = item.labelEditable;
    valueEditable = item.valueEditable;
    itemId = item.itemId;
    value = item.value;
    return TRUE;
}

BOOL CFurnaceSurveyDetails::FindItem(int itemId, CString& label, CString& value) const
{
    for (int i = 0; i < GetItemCount(); ++i)
    {
        BOOL labelEditable = 0;
        BOOL valueEditable = 0;
        int id = 0;
        if (GetItem(i, label, value, labelEditable, valueEditable, id) && id == itemId)
            return TRUE;
    }
    return FALSE;
}

void CFurnaceSurveyDetails::AddUserItem(const CString& label, const CString& value)
{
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
    m_items.erase(m_items.begin() + index);
    return TRUE;
}

void CFurnaceSurveyDetails::SetUserItemCount(int n)
{
    for (int i = GetItemCount() - 1; i >= 0; --i)
        if (m_items[static_cast<size_t>(i)].itemId == 0)
            m_items.erase(m_items.begin() + i);
    for (int i = 0; i < n; ++i)
        AddUserItem(CString(), CString());
}

void CFurnaceSurveyDetails::SetUserItem(int n, const CString& label, const CString& value)
{
    int number = 0;
    for (SItemStruct& item : m_items)
    {
        if (item.itemId != 0)
            continue;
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
    m_fileCreationTime.reset(time);
}

void CFurnaceSurveyDetails::CopyFrom(CFurnaceSurveyDetails& other)
{
    if (&other == this)
    {
        m_run = nullptr;
        m_formatter = nullptr;
        m_fileCreationTime.reset();
        return;
    }
    m_items.clear();
    other.Detach();
    for (int i = 0; i < other.GetItemCount(); ++i)
    {
        SItemStruct item;
        if (other.GetItem(i, item.label, item.value, item.labelEditable, item.valueEditable, item.itemId))
            m_items.push_back(item);
    }
    m_run = nullptr;
    m_formatter = nullptr;
    m_fileCreationTime.reset();
}

BOOL CFurnaceSurveyDetails::IsRunItem(int itemId)
{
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
