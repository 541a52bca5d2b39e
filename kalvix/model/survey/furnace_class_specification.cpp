#include "kalvix/model/survey/furnace_class_specification.h"

#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <memory>

IMPLEMENT_SERIAL(CFurnaceClassLimits, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFurnaceClassSpecification, CObject, 1 | VERSIONABLE_SCHEMA)

CFurnaceClassLimits::CFurnaceClassLimits(const CFurnaceClassLimits& other) : CObject()
{
    *this = other;
}

CFurnaceClassLimits& CFurnaceClassLimits::operator=(const CFurnaceClassLimits& other)
{
    if (this != &other) {
        m_dUpperDeviation = other.m_dUpperDeviation;
        m_dLowerDeviation = other.m_dLowerDeviation;
    }
    return *this;
}

bool CFurnaceClassLimits::IsEqual(const CObject* other) const
{
    if (other == this)
        return true;
    if (!other || !other->IsKindOf(RUNTIME_CLASS(CFurnaceClassLimits)))
        return false;
    const auto* limits = static_cast<const CFurnaceClassLimits*>(other);
    return m_dUpperDeviation == limits->m_dUpperDeviation && m_dLowerDeviation == limits->m_dLowerDeviation;
}

void CFurnaceClassLimits::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CFurnaceClassLimits));
        ar << 0 << m_dUpperDeviation << m_dLowerDeviation;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CFurnaceClassLimits), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    int reserved = 0;
    ar >> reserved >> m_dUpperDeviation >> m_dLowerDeviation;
}

// ---------------------------------------------------------------------------

CFurnaceClassSpecification::CFurnaceClassSpecification(const CFurnaceClassSpecification& other) : CObject()
{
    CopyFrom(other);
}

CFurnaceClassSpecification& CFurnaceClassSpecification::operator=(const CFurnaceClassSpecification& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CFurnaceClassSpecification::~CFurnaceClassSpecification()
{
    RemoveAllClasses();
}

void CFurnaceClassSpecification::CopyFrom(const CFurnaceClassSpecification& other)
{
    if (this == &other)
        return;
    RemoveAllClasses();
    for (const CFurnaceClassLimits* limits : other.m_classes)
        m_classes.push_back(limits ? new CFurnaceClassLimits(*limits) : new CFurnaceClassLimits);
    m_strName = other.m_strName;
    m_strFilePath = other.m_strFilePath;
}

bool CFurnaceClassSpecification::IsEqual(const CObject* other) const
{
    if (other == this)
        return true;
    if (!other || !other->IsKindOf(RUNTIME_CLASS(CFurnaceClassSpecification)))
        return false;
    const auto* spec = static_cast<const CFurnaceClassSpecification*>(other);
    if (m_classes.size() != spec->m_classes.size())
        return false;
    for (std::size_t i = 0; i < m_classes.size(); ++i)
        if (!m_classes[i] || !spec->m_classes[i] || !m_classes[i]->IsEqual(spec->m_classes[i]))
            return false;
    return m_strName == spec->m_strName && m_strFilePath == spec->m_strFilePath;
}

CFurnaceClassLimits* CFurnaceClassSpecification::ClassAt(int index) const
{
    if (index < 0 || index >= GetClassCount())
        return nullptr;
    return m_classes[static_cast<std::size_t>(index)];
}

void CFurnaceClassSpecification::AddClass(double lowerDeviation, double upperDeviation)
{
    auto* limits = new CFurnaceClassLimits;
    limits->m_dLowerDeviation = lowerDeviation;
    limits->m_dUpperDeviation = upperDeviation;
    m_classes.push_back(limits);
}

void CFurnaceClassSpecification::SetClass(int index, double lowerDeviation, double upperDeviation)
{
    if (index < 0 || index >= GetClassCount()) {
        AddClass(lowerDeviation, upperDeviation);
        return;
    }
    CFurnaceClassLimits*& limits = m_classes[static_cast<std::size_t>(index)];
    if (!limits)
        limits = new CFurnaceClassLimits;
    limits->m_dLowerDeviation = lowerDeviation;
    limits->m_dUpperDeviation = upperDeviation;
}

bool CFurnaceClassSpecification::SetLowerDeviation(int index, double value)
{
    CFurnaceClassLimits* limits = ClassAt(index);
    if (!limits)
        return false;
    limits->m_dLowerDeviation = value;
    return true;
}

bool CFurnaceClassSpecification::SetUpperDeviation(int index, double value)
{
    CFurnaceClassLimits* limits = ClassAt(index);
    if (!limits)
        return false;
    limits->m_dUpperDeviation = value;
    return true;
}

bool CFurnaceClassSpecification::GetLowerDeviation(int index, double& value) const
{
    const CFurnaceClassLimits* limits = ClassAt(index);
    if (!limits)
        return false;
    value = limits->m_dLowerDeviation;
    return true;
}

bool CFurnaceClassSpecification::GetUpperDeviation(int index, double& value) const
{
    const CFurnaceClassLimits* limits = ClassAt(index);
    if (!limits)
        return false;
    value = limits->m_dUpperDeviation;
    return true;
}

void CFurnaceClassSpecification::RemoveClass(int index)
{
    CFurnaceClassLimits* limits = ClassAt(index);
    if (!limits)
        return;
    delete limits;
    m_classes.erase(m_classes.begin() + index);
}

void CFurnaceClassSpecification::RemoveAllClasses()
{
    for (CFurnaceClassLimits* limits : m_classes)
        delete limits;
    m_classes.clear();
    m_classes.shrink_to_fit();
}

CString CFurnaceClassSpecification::GetShownName() const
{
    CString name = m_strName;
    name.Replace("(Centigrade)", "");
    name.Replace("(Fahrenheit)", "");
    name.Trim();
    return name;
}

int CFurnaceClassSpecification::FindClass(double minimumDeviation, double maximumDeviation) const
{
    for (std::size_t i = 0; i < m_classes.size(); ++i) {
        const CFurnaceClassLimits* limits = m_classes[i];
        if (limits && limits->m_dLowerDeviation <= minimumDeviation && limits->m_dUpperDeviation >= maximumDeviation)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void CFurnaceClassSpecification::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CFurnaceClassSpecification));
        ar << GetClassCount();
        CFurnaceClassLimits empty;
        for (CFurnaceClassLimits* limits : m_classes)
            (limits ? limits : &empty)->Serialize(ar);
        ar << m_strName << m_strFilePath;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CFurnaceClassSpecification), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    RemoveAllClasses();
    int count = 0;
    ar >> count;
    count = CModelStorage::CheckCount(count);
    for (int i = 0; i < count; ++i) {
        auto limits = std::make_unique<CFurnaceClassLimits>();
        limits->Serialize(ar);
        m_classes.push_back(limits.release());
    }
    ar >> m_strName >> m_strFilePath;
}
