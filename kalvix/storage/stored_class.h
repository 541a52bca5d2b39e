// Which class a document holds at a storage path, read from the class records
// at the start of the record's stream, without building the record.
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

class CVekStore;
class CStructuredStorage;

// Nonzero when the record at the root path of the open store is of the named
// class or of a class derived from it. The leading class records of the
// record's "ClassData" stream are parsed: the first names the record's own
// class, and the records right after it its base classes' parts. The class
// matches when one of those names equals it, or when the program knows the
// record's class and that class derives from the named one. A name that only
// occurs later in the stream (inside a text field, a nested record) does not
// match. For a legacy file the class of its file kind answers, whatever the
// root path.
int IsStoredClass(CVekStore* pStore, const char* className, const char* rootPath);

// The class names of the class records that open the stream, in order (the
// first is the record's own class); empty when the stream does not start with
// a class record or cannot be read.
std::vector<CString> ReadLeadingClassNames(CStructuredStorage* pStorage, const char* streamPath);

// Whether the stream holds the class record of the named class anywhere in
// its leading bytes: a derived kind writes its own class record after its
// base record's fields, so it does not stand among the leading records.
bool HoldsClassRecord(CStructuredStorage* pStorage, const char* streamPath, const char* className);

// A document of the program's compound format (its signature at the start)
// that does not open as one: damaged, not a file of another kind. (It is
// opened to tell: not for a file the caller holds open.)
bool IsDamagedDocumentFile(const char* path);
