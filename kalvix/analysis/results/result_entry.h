// The copy operations of a results table's entry kind. A kind derives from
// CResultEntry<itself> and leaves its copy and assignment to the compiler:
// both take the base fields and every field of the kind, and so does
// CopyFrom from an entry of the same kind; CopyFrom from an entry of another
// kind takes the base fields only.
#pragma once

#include "kalvix/analysis/result.h"

template <class TEntry>
class CResultEntry : public CResult
{
public:
    CResultEntry() = default;
    CResultEntry(const CResultEntry& other) : CResult(other) {}
    // The base fields; the kind's assignment copies its own fields after it.
    CResultEntry& operator=(const CResultEntry& other)
    {
        CResult::CopyFrom(&other);
        return *this;
    }

    void CopyFrom(const CResult* source) override
    {
        if (source == nullptr || source == this)
            return;
        if (const auto* other = dynamic_cast<const TEntry*>(source))
            static_cast<TEntry&>(*this) = *other;
        else
            CResult::CopyFrom(source);
    }
};
