// The steps the document load and save functions share (for the files of
// this family only).
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>
#include <memory>

class CObject;
class CVekStore;

// The message of any failure to read or write a document file.
constexpr unsigned kMsgException = 24305;

// Shows the text of the string id.
void ShowString(unsigned id);
unsigned IndustryStringId(unsigned id);
// The extension text of the string id, the fallback when it has none.
CString DocumentExtension(unsigned id, const char* fallback);
// Open read-only, check the stored class, beforeRead on the open store,
// read, then afterRead; 1 on success. A wrongClassId of 0 shows nothing for
// a record of another class.
int LoadDocumentRecord(CObject* record, const CString& path, const char* className, const char* rootPath,
                       int messages, unsigned wrongClassId, unsigned exceptionId,
                       const std::function<void()>& afterRead,
                       const std::function<void(CVekStore&)>& beforeRead = nullptr);
// Create the file at finalPath and write the record; the file that was there
// stays when anything fails. The exception message names exceptionPath when
// given, else finalPath.
int SaveDocumentRecord(CObject* record, const CString& finalPath, const char* rootPath, unsigned exceptionId,
                       const CString* exceptionPath = nullptr, int messages = 1);

// The store of one call: closed (changes of a writable store kept only when
// asked) when the call returns.
class CDocumentCallStore
{
public:
    explicit CDocumentCallStore(const CString& path);
    ~CDocumentCallStore();
    CDocumentCallStore(const CDocumentCallStore&) = delete;
    CDocumentCallStore& operator=(const CDocumentCallStore&) = delete;
    CVekStore* operator->() { return m_store.get(); }
    CVekStore* get() { return m_store.get(); }

private:
    std::unique_ptr<CVekStore> m_store;
};

// A file is read-only when it may not be written or carries no write
// permission at all (what the read-only attribute means to the user, even
// for an account that could write it anyway).
bool DocumentFileIsWritable(const CString& path);
