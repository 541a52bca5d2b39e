// Whether a call raises the class library's invalid-argument exception (the
// exception object is deleted as a handler of the library would).
#pragma once

#include "platform/afx/exceptions.h"

namespace kalvix::testing {

template <class F>
bool RaisesInvalidArgument(F f)
{
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

}  // namespace kalvix::testing
