// The abstract base of the pass/fail limit sets.
#pragma once

#include "platform/afx/object.h"

class CPassFailParameters : public CObject
{
    DECLARE_DYNAMIC(CPassFailParameters)
public:
    CPassFailParameters() = default;
    ~CPassFailParameters() override = default;

    // A new object of the concrete class filled from this one (caller owns it).
    virtual CPassFailParameters* Clone() const = 0;

protected:
    CPassFailParameters(const CPassFailParameters&) = default;
    CPassFailParameters& operator=(const CPassFailParameters&) = default;
};
