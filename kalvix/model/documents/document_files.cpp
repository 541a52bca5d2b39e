#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/document_files_internal.h"
#include "kalvix/model/documents/silent_record_reading.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/documents/model_classes.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/system_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

namespace {

DocumentMessageHandler& Handler()
{
    static DocumentMessageHandler handler;
    return handler;
}

}  // namespace

void ShowDocumentMessage(const CString& text)
{
    ShowDocumentMessage(text, kDocumentMessageStyle);
}

void ShowDocumentMessage(const CString& text, unsigned style)
{
    if (Handler())
        Handler()(text, style);
}

namespace {

CString StringText(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

}  // namespace

void ShowString(unsigned id)
{
    ShowDocumentMessage(StringText(id));
}

unsigned IndustryStringId(unsigned id)
{
    return static_cast<unsigned>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
}

namespace {

unsigned Industry(unsigned id)
{
    return IndustryStringId(id);
}

// Message ids.
constexpr unsigned kMsgOvenWrongClass = 24324;
constexpr unsigned kMsgOvenReadOnly = 24325;
constexpr unsigned kMsgOvenSaveException = 24326;
constexpr unsigned kMsgProductWrongClass = 24321;
constexpr unsigned kMsgProductReadOnly = 24322;
constexpr unsigned kMsgProductSaveException = 24323;
constexpr unsigned kMsgOtherWrongClass = 24475;
constexpr unsigned kMsgOtherSaveException = 24474;
constexpr unsigned kStrOvenExtension = 24434;
constexpr unsigned kStrDefaultError = 24343;

constexpr const char* kOvenRoot = "Oven";
constexpr const char* kProductRoot = "Product";

}  // namespace

CString DocumentExtension(unsigned id, const char* fallback)
{
    CString text = StringText(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

namespace {

CString ExtensionString(unsigned id, const char* fallback)
{
    return DocumentExtension(id, fallback);
}

}  // namespace

CDocumentCallStore::CDocumentCallStore(const CString& path) : m_store(std::make_unique<CVekStore>(path)) {}

CDocumentCallStore::~CDocumentCallStore()
{
    if (m_store && m_store->IsOpen())
        m_store->Close();
}

bool DocumentFileIsWritable(const CString& path)
{
    struct stat info;
    if (kalvix::afx::StatPath(path, info) != 0)
        return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return kalvix::afx::AccessPath(path, W_OK) == 0;
}

// The common steps of a load: open, class check, read.
int LoadDocumentRecord(CObject* record, const CString& path, const char* className, const char* rootPath,
                       int messages, unsigned wrongClassId, unsigned exceptionId,
                       const std::function<void()>& afterRead,
                       const std::function<void(CVekStore&)>& beforeRead)
{
    RegisterModelClasses();
    if (!record)
        return 0;
    try {
        CDocumentCallStore store(path);
        if (!store->Open(0)) {
            if (messages)
                ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        if (!IsStoredClass(store.get(), className, rootPath)) {
            if (wrongClassId != 0)
                ShowDocumentMessage(FormatResourceString(wrongClassId, store->GetPath()));
            return 0;
        }
        if (beforeRead)
            beforeRead(*store.get());
        // A run read by name: the store is closed right after it is read.
        auto* run = dynamic_cast<CVekfile*>(record);
        if (run)
            run->SetDropProbeStreamsOnLoad(true);
        const int read = store->ReadObject(record, nullptr, rootPath);
        if (run)
            run->SetDropProbeStreamsOnLoad(false);
        if (!read)
            return 0;
        if (afterRead)
            afterRead();
        return 1;
    } catch (CException* e) {
        e->Delete();
        if (messages)
            ShowString(exceptionId);
        return 0;
    }
}

int SaveDocumentRecord(CObject* record, const CString& finalPath, const char* rootPath, unsigned exceptionId,
                       const CString* exceptionPath, int messages)
{
    if (!record)
        return 0;
    try {
        CDocumentCallStore store(finalPath);
        if (!store->Create() || !store->WriteObject(record, nullptr, rootPath) || !store->Close()) {
            if (messages)
                ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), finalPath));
            return 0;
        }
        return 1;
    } catch (CException* e) {
        e->Delete();
        if (messages)
            ShowDocumentMessage(FormatResourceString(exceptionId, exceptionPath ? *exceptionPath : finalPath));
        return 0;
    }
}

namespace {

int LoadRecord(CObject* record, const CString& path, const char* className, const char* rootPath, int messages,
               unsigned wrongClassId, unsigned exceptionId, const std::function<void()>& afterRead)
{
    return LoadDocumentRecord(record, path, className, rootPath, messages, wrongClassId, exceptionId, afterRead);
}

int SaveRecord(CObject* record, const CString& finalPath, const char* rootPath, unsigned exceptionId,
               const CString* exceptionPath = nullptr, int messages = 1)
{
    return SaveDocumentRecord(record, finalPath, rootPath, exceptionId, exceptionPath, messages);
}

int StoredClassTest(const CString& path, int messages, const char* className, const char* rootPath,
                    const char* excludedClass = nullptr)
{
    try {
        CDocumentCallStore store(path);
        if (!store->Open(0)) {
            if (messages)
                ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        if (!IsStoredClass(store.get(), className, rootPath))
            return 0;
        if (excludedClass && IsStoredClass(store.get(), excludedClass, rootPath))
            return 0;
        return 1;
    } catch (CException* e) {
        e->Delete();
        if (messages)
            ShowString(kMsgException);
        return 0;
    }
}

}  // namespace

void SetDocumentMessageHandler(DocumentMessageHandler handler)
{
    Handler() = std::move(handler);
}

CString FormatResourceString(unsigned id, CString argument)
{
    std::string text = LoadStringText(id);
    const std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, argument.GetString());
    return CString(text.c_str());
}

CString FormatStoreErrorMessage(long code, CString path)
{
    const unsigned long value = static_cast<unsigned long>(code) & 0xFFFFFFFFul;
    if (((value >> 16) & 0x1FFF) == 1794) {
        static const unsigned storeStrings[] = {0,     24344, 24345, 24346, 24347, 24348, 24349, 24350, 24351,
                                                24352, 24353, 24354, 24355, 24348, 24356, 24357, 24358, 24359};
        const unsigned n = value & 0xFFFF;
        if (n >= 1 && n <= 17)
            return FormatResourceString(storeStrings[n], path);
        return StringText(kStrDefaultError);
    }
    struct Status {
        unsigned long code;
        unsigned id;
        bool withPath;
    };
    static const Status statuses[] = {
        {0x80030002, 24345, true},  {0x80030003, 24360, true},  {0x80030004, 24361, false},
        {0x80030005, 24362, true},  {0x80030008, 24363, false}, {0x80030013, 24364, true},
        {0x80030019, 24365, true},  {0x8003001D, 24366, true},  {0x8003001E, 24367, true},
        {0x80030020, 24368, true},  {0x80030021, 24369, true},  {0x80030050, 24370, true},
        {0x80030070, 24371, false}, {0x800300FC, 24374, true},  {0x800300FD, 24343, false},
        {0x800300FE, 24373, true},  {0x800300FF, 24372, true},  {0x80030103, 24376, true},
        {0x80030106, 24375, false},
    };
    for (const Status& status : statuses)
        if (status.code == value)
            return status.withPath ? FormatResourceString(status.id, path) : StringText(status.id);
    return StringText(kStrDefaultError);
}

// ---------------------------------------------------------------------------
// Ovens

int LoadOven(COven* oven, CString path, int messages, int readOnlyWarning)
{
    return LoadRecord(oven, path, "COven", kOvenRoot, messages, Industry(kMsgOvenWrongClass), kMsgException, [&] {
        if (readOnlyWarning == 1 && !oven->IsLocked() && !DocumentFileIsWritable(path))
            ShowString(Industry(kMsgOvenReadOnly));
    });
}

int SaveOven(COven* oven, CString path)
{
    if (!oven)
        return 0;
    CString finalPath = RemoveFileExtension(path);
    finalPath += ExtensionString(kStrOvenExtension, ".ovn");
    return SaveRecord(oven, finalPath, kOvenRoot, Industry(kMsgOvenSaveException));
}

// ---------------------------------------------------------------------------
// Products

int LoadProduct(CProduct* product, CString path, int messages, int readOnlyWarning)
{
    if (!product)
        return 0;
    try {
        CDocumentCallStore store(path);
        if (!store->Open(0)) {
            if (messages)
                ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        if (!IsStoredClass(store.get(), "CProduct", kProductRoot)) {
            ShowDocumentMessage(FormatResourceString(kMsgProductWrongClass, store->GetPath()));
            return 0;
        }
        const char* ownClass = product->GetRuntimeClass()->m_lpszClassName;
        if (IsStoredClass(store.get(), ownClass, kProductRoot)) {
            if (!store->ReadObject(product, nullptr, kProductRoot))
                return 0;
            if (readOnlyWarning == 1 && !product->IsLocked() && !DocumentFileIsWritable(path))
                ShowString(kMsgProductReadOnly);
            return 1;
        }
        // A plain product read into a more derived one (or the other way):
        // read the common part and copy it over.
        CProduct temporary;
        temporary.SetLoadMask(product->GetLoadMask());
        if (!store->ReadObject(&temporary, nullptr, kProductRoot))
            return 0;
        product->CopyFrom(temporary);
        return 1;
    } catch (CException* e) {
        e->Delete();
        if (messages)
            ShowString(kMsgException);
        return 0;
    }
}

int SaveProduct(CProduct* product, CString path)
{
    return SaveRecord(product, path, kProductRoot, kMsgProductSaveException);
}

// ---------------------------------------------------------------------------
// Any other kind

int LoadStoredObject(CObject* record, CString path, CString className, CString rootPath, int messages, int)
{
    return LoadRecord(record, path, className, rootPath, messages, kMsgOtherWrongClass, kMsgException, nullptr);
}

int LoadStoredObjectOfKind(CObject* record, CString path, CString className, CString rootPath,
                           unsigned wrongClassId, const std::function<void(CVekStore&)>& beforeRead)
{
    return LoadDocumentRecord(record, path, className, rootPath, 1, wrongClassId, kMsgException, nullptr,
                              beforeRead);
}

int SaveStoredObjectOfKind(CObject* record, CString path, CString rootPath, unsigned exceptionId)
{
    return SaveRecord(record, path, rootPath, exceptionId);
}

int ReadStoredObjectSilently(CObject* record, const CString& path, const char* className, const char* rootPath)
{
    return LoadDocumentRecord(record, path, className, rootPath, 0, 0, kMsgException, nullptr);
}

int SaveStoredObject(CObject* record, CString path, CString extension, CString rootPath, int messages)
{
    if (!record)
        return 0;
    CString finalPath = RemoveFileExtension(path);
    finalPath += extension;
    return SaveRecord(record, finalPath, rootPath, kMsgOtherSaveException, &path, messages);
}

// ---------------------------------------------------------------------------
// Kind tests

int IsOvenFile(CString path, int messages)
{
    return StoredClassTest(path, messages, "COven", kOvenRoot);
}

int IsCharacterizedOvenFile(CString path, int messages)
{
    return StoredClassTest(path, messages, "CCharacterizedOven", kOvenRoot);
}

int IsUncharacterizedOvenFile(CString path, int messages)
{
    return StoredClassTest(path, messages, "COven", kOvenRoot, "CCharacterizedOven");
}

int IsProductFile(CString path, int messages)
{
    return StoredClassTest(path, messages, "CProduct", kProductRoot);
}

int IsNodedPcbFile(CString path, int messages)
{
    return StoredClassTest(path, messages, "CNodedPcb", kProductRoot);
}

int IsStoredClassFile(CString path, int messages, CString className, CString rootPath)
{
    return StoredClassTest(path, messages, className, rootPath);
}
