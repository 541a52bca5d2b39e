#include "kalvix/foundation/error_code.h"

IMPLEMENT_DYNAMIC(CErrorCode, CObject)

LONG CErrorCode::Compose(DWORD facility, LONG detail)
{
    const DWORD composed = 0x80000000u | ((facility & 0x7FFFu) << 16) | static_cast<DWORD>(detail);
    return static_cast<LONG>(composed);
}

void CErrorCode::SetCode(LONG detail)
{
    if (detail <= 0)
        m_code = detail;  // 0: no error; negative: passed on as composed
    else
        m_code = Compose(m_facility, detail);
}
