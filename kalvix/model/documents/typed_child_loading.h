// Reading an oven, product or recipe stored as a child object into an object
// that already exists and may be of another class than the one stored: a
// record of the receiver's own class (or of a class derived from it) is read
// straight in; any other is read into a plain base object first and copied
// over, so a derived receiver keeps the defaults of its own members.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CObject;
class COven;
class CProduct;
class CString;

enum TypedChildResult {
    typedChildMissing = 0,      // no such child, or no record in it: receiver unchanged
    typedChildDirect = 1,       // read straight into the receiver
    typedChildThroughBase = 2,  // read into a base object and copied over
    typedChildLegacy = 3,       // an older class handled by the caller's hook
};

// The shared steps. `makeBase` builds the temporary base object, `copyInto`
// copies it into the receiver. `legacy`, when given, is asked first for a
// record of another class, with the stored class names; returning true means
// it read the record. The stored class is taken from the class records that
// open the child's stream, parsed once; a name merely contained in the data
// does not count. Errors in the record itself are reported as the storage
// layer reports any record's errors.
int LoadTypedChild(CArchive& ar, const char* childName, CObject* receiver,
                   const std::function<std::unique_ptr<CObject>()>& makeBase,
                   const std::function<void(const CObject& base)>& copyInto,
                   const std::function<bool(const std::vector<CString>& storedClasses)>& legacy = {});

int LoadOvenChild(CArchive& ar, COven* oven);
int LoadProductChild(CArchive& ar, CProduct* product);
