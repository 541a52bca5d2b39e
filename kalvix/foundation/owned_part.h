// A part an object holds through a plain pointer, either owned (kept in a
// unique_ptr beside the pointer and deleted with the object) or lent by the
// caller. The unique_ptr is empty or holds the same part as the pointer.
#pragma once

#include <memory>

// Takes the part held into ownership (owns), or lets it go without
// deleting it.
template <class T> void KeepOwnedPart(std::unique_ptr<T>& owned, T* held, int owns)
{
    if (!owns)
        (void)owned.release();
    else if (owned.get() != held)
        owned.reset(held);
}

// Holds next, owned from now on, in place of the part held; the earlier part
// is deleted when it was owned and deleteOld is set, else let go. Nothing
// changes when next is the part held.
template <class T> void TakeOwnedPart(std::unique_ptr<T>& owned, T*& held, T* next, bool deleteOld)
{
    if (next == held)
        return;
    if (!deleteOld)
        (void)owned.release();
    owned.reset(next);
    held = next;
}
