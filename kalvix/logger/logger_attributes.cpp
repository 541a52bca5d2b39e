#include "kalvix/logger/logger_attributes.h"

#include "platform/afx/exceptions.h"

CString CLoggerAttributes::GetIdentityString(int index) const
{
    if (index < 0 || index >= GetIdentityStringCount())
        return CString();
    return m_identities[static_cast<std::size_t>(index)];
}

void CLoggerAttributes::SetIdentityString(const CString& text, int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetIdentityStringCount())
        m_identities.resize(static_cast<std::size_t>(index) + 1);
    m_identities[static_cast<std::size_t>(index)] = text;
}
