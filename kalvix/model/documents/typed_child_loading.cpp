/*
 * Fills an existing object from a child storage, choosing the way by the class names found in the
 * child's "ClassData" stream. LoadOvenChild and LoadProductChild supply the child's name, a
 * factory for the plain base and a copy step; LoadTypedChild does the rest. It first opens the
 * child just to look at its classes, closes it, and then has SerializeChild read it by name.
 */
#include "kalvix/model/documents/typed_child_loading.h"

#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"

#include <algorithm>

int LoadTypedChild(CArchive& ar, const char* childName, CObject* receiver,
                   const std::function<std::unique_ptr<CObject>()>& makeBase,
                   const std::function<void(const CObject& base)>& copyInto,
                   const std::function<bool(const std::vector<CString>& storedClasses)>& legacy)
{
    if (!receiver)
        return typedChildMissing;
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (!storage)
        return typedChildMissing;
    std::unique_ptr<CStructuredStorage> child = CModelStorage::OpenSub(storage, childName);
    if (!child)
        return typedChildMissing;
    const std::vector<CString> stored = ReadLeadingClassNames(child.get(), "ClassData");
    if (stored.empty())
        return typedChildMissing;

    // The receiver's own class among the leading records, or (for a kind
    // derived from the stored base, such as a board in place of a product)
    // its class record behind the base record's fields: read it whole.
    const char* own = receiver->GetRuntimeClass()->m_lpszClassName;
    const bool ownClass = std::find(stored.begin(), stored.end(), CString(own)) != stored.end() ||
                          HoldsClassRecord(child.get(), "ClassData", own);
    // The sub-storage opened for the look at the class names is released before SerializeChild or
    // the legacy hook turns to the same child.
    child.reset();
    if (ownClass) {
        CModelStorage::SerializeChild(storage, childName, receiver);
        return typedChildDirect;
    }
    // An empty std::function tests false, so the default argument skips this step.
    if (legacy && legacy(stored))
        return typedChildLegacy;

    // Reading into a temporary keeps the receiver untouched until the whole base has been read; a
    // failure below returns before copyInto runs.
    std::unique_ptr<CObject> base = makeBase();
    if (!base)
        return typedChildMissing;
    if (!CModelStorage::SerializeChild(storage, childName, base.get()))
        return typedChildMissing;
    copyInto(*base);
    return typedChildThroughBase;
}

int LoadOvenChild(CArchive& ar, COven* oven)
{
    return LoadTypedChild(
        ar, "Oven", oven, [] { return std::unique_ptr<CObject>(new COven); },
        [oven](const CObject& base) { oven->CopyFrom(static_cast<const COven&>(base)); });
}

int LoadProductChild(CArchive& ar, CProduct* product)
{
    return LoadTypedChild(
        ar, "Product", product, [] { return std::unique_ptr<CObject>(new CProduct); },
        [product](const CObject& base) { product->CopyFrom(static_cast<const CProduct&>(base)); });
}
