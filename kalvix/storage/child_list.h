#pragma once
// The open child storages a storage object keeps track of: an array made on
// the first child and searched from the newest end.

#include "platform/afx/collections.h"

namespace child_list {

inline void Add(CObArray*& children, CObject* child)
{
    if (!children)
        children = new CObArray;
    children->Add(child);
}

inline void Remove(CObArray* children, CObject* child)
{
    if (!children)
        return;
    for (INT_PTR i = children->GetSize() - 1; i >= 0; --i)
        if (children->GetAt(i) == child) {
            children->RemoveAt(i);
            return;
        }
}

// Takes the newest child off the array; null when there is none.
inline CObject* PopNewest(CObArray* children)
{
    if (!children || children->GetSize() == 0)
        return nullptr;
    CObject* child = children->GetAt(children->GetSize() - 1);
    children->RemoveAt(children->GetSize() - 1);
    return child;
}

} // namespace child_list
