/*
 * Keeps display options alive through a shared hold. An object that owns its options wraps the raw
 * pointer in an SHold, copies share that hold, and the options are deleted when the last sharer
 * lets go. Options given without ownership get no hold and are only pointed at. Ownership is
 * marked twice: m_owns belongs to one object, while the flag inside the hold counts for all that
 * share it.
 */
#include "kalvix/analysis/display/display_options_keep.h"

#include "kalvix/analysis/display/analysis_display_options.h"

struct CDisplayOptionsKeep::SHold
{
    explicit SHold(CAnalysisDisplayOptions* held) : options(held) {}
    SHold(const SHold&) = delete;
    SHold& operator=(const SHold&) = delete;
    ~SHold()
    {
        if (owned)
            delete options;
    }
    CAnalysisDisplayOptions* options;
    bool owned = true;
};

CDisplayOptionsKeep::CDisplayOptionsKeep(const CDisplayOptionsKeep& other)
    : m_options(other.m_options), m_hold(other.m_hold)
{
}

CDisplayOptionsKeep& CDisplayOptionsKeep::operator=(const CDisplayOptionsKeep& other)
{
    if (this != &other) {
        // Taken first: when both keep the same options they stay.
        std::shared_ptr<SHold> hold = other.m_hold;
        m_options = other.m_options;
        // A later Set() on this object therefore only points at what it is given, until SetOwns()
        // or Assign() says otherwise.
        m_owns = 0;
        m_hold = std::move(hold);
    }
    return *this;
}

CDisplayOptionsKeep::~CDisplayOptionsKeep() = default;

void CDisplayOptionsKeep::Set(CAnalysisDisplayOptions* options)
{
    if (options == m_options)
        return;
    // Deletes the previous options if no copy shares the hold and they were not handed back.
    m_hold.reset();
    m_options = options;
    if (m_owns && options != nullptr)
        m_hold = std::make_shared<SHold>(options);
}

void CDisplayOptionsKeep::Assign(CAnalysisDisplayOptions* options, int owns)
{
    if (options == m_options) {
        SetOwns(owns);
        return;
    }
    // The flag must change before Set(), which reads it to decide whether the new options get a
    // hold.
    m_owns = owns;
    Set(options);
}

void CDisplayOptionsKeep::SetOwns(int owns)
{
    // An existing hold is reused: a second one around the same pointer would delete the options
    // twice.
    if (owns && !m_owns && m_options != nullptr && m_hold == nullptr)
        m_hold = std::make_shared<SHold>(m_options);
    // Only an owner can hand back. In a copy m_owns is 0, so the same call leaves the shared hold
    // alone.
    if (!owns && m_owns && m_hold != nullptr) {
        // Cleared in the shared hold, so copies that still share it will not delete the options
        // either.
        m_hold->owned = false;
        m_hold.reset();
    }
    m_owns = owns;
}

void CDisplayOptionsKeep::Reset()
{
    m_hold.reset();
    m_options = nullptr;
    m_owns = 0;
}
