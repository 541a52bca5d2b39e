// The stored-class registry as a program sees it that links only the
// libraries: every class the sources implement as stored (and every older
// name of one) must be creatable from its name, and a document holding a
// record of a class that no code here names must open through the document
// functions. This executable deliberately names none of those classes.

#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/registry/stored_classes.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/afx/object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace stored_classes_test {

namespace {

namespace fs = std::filesystem;

struct StoredName
{
    std::string className;
    std::string oldName;   // empty unless the line gives an older name of the class
    std::string file;      // relative to the source tree
};

// The folders whose stored classes the model names: its own and those below
// it. Higher subsystems (reports, graphs, windows, the program) register
// their own classes; tests and ui/ folders are not in the core libraries.
constexpr const char* kRegisteredFolders[] = {"foundation", "storage", "logger", "analysis", "model", "prediction"};

bool OutsideRegisteredFolders(const fs::path& relative)
{
    for (const fs::path& p : relative)
        if (p == "tests" || p == "ui")
            return true;
    return false;
}

// Every IMPLEMENT_SERIAL / IMPLEMENT_DYNCREATE / IMPLEMENT_SERIAL_ALIAS in
// those folders (macro definitions and line comments left out).
std::vector<StoredName> ScanStoredNames(const fs::path& sourceRoot)
{
    static const std::regex implementation(R"(^\s*IMPLEMENT_(SERIAL|DYNCREATE)\s*\(\s*(\w+)\s*,)");
    static const std::regex alias(R"re(^\s*IMPLEMENT_SERIAL_ALIAS\s*\(\s*(\w+)\s*,\s*"([^"]*)")re");
    std::vector<StoredName> names;
    for (const char* folder : kRegisteredFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / "kalvix" / folder)) {
            if (!entry.is_regular_file())
                continue;
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h")
                continue;
            const fs::path relative = fs::relative(path, sourceRoot);
            if (OutsideRegisteredFolders(relative.parent_path()))
                continue;
            std::ifstream in(path);
            std::string line;
            while (std::getline(in, line)) {
                if (const auto comment = line.find("//"); comment != std::string::npos)
                    line.erase(comment);
                std::smatch m;
                if (std::regex_search(line, m, alias))
                    names.push_back({m[1], m[2], relative.string()});
                else if (std::regex_search(line, m, implementation))
                    names.push_back({m[2], std::string(), relative.string()});
            }
        }
    }
    return names;
}

std::vector<unsigned char> StoredBytes(CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "kalvix-stored-classes-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    std::string File(const char* name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

TEST(StoredClasses, EveryStoredClassOfTheSourcesIsCreatableByName)
{
    RegisterStoredClasses();
    RegisterStoredClasses();   // a second call changes nothing

    const std::vector<StoredName> names = ScanStoredNames(KALVIX_SOURCE_DIR);
    ASSERT_FALSE(names.empty()) << "no stored classes found under " << KALVIX_SOURCE_DIR << "/kalvix";

    std::ostringstream faults;
    std::map<std::string, std::string> implementedIn;
    for (const StoredName& name : names) {
        const std::string where = " (" + name.file + ")";
        if (!name.oldName.empty()) {
            const CRuntimeClass* byOldName = CRuntimeClass::FromName(name.oldName.c_str());
            const CRuntimeClass* current = CRuntimeClass::FromName(name.className.c_str());
            if (!byOldName || byOldName != current)
                faults << "older name \"" << name.oldName << "\" does not create " << name.className << where
                       << "\n";
            continue;
        }
        if (const auto [at, added] = implementedIn.emplace(name.className, name.file); !added) {
            faults << name.className << " is implemented twice: " << at->second << " and " << name.file << "\n";
            continue;
        }
        const CRuntimeClass* storedClass = CRuntimeClass::FromName(name.className.c_str());
        if (!storedClass) {
            faults << name.className << where << " is not registered: add RUNTIME_CLASS(" << name.className
                   << ") to the stored-classes list of its side (kalvix/model/documents/model_classes.cpp\n"
                   << "or kalvix/registry/stored_classes.cpp)\n";
            continue;
        }
        if (name.className != storedClass->m_lpszClassName) {
            faults << name.className << where << " creates " << storedClass->m_lpszClassName << "\n";
            continue;
        }
        std::unique_ptr<CObject> object(storedClass->CreateObject());
        if (!object || object->GetRuntimeClass() != storedClass)
            faults << name.className << where << " does not create an object of its own class\n";
    }
    EXPECT_EQ(faults.str(), "");
}

// An audit-trail extra whose value is an alarm: the alarm class is created
// from its stored name while the document loads, and this program names it
// nowhere.
TEST(StoredClasses, DocumentWithARecordKnownOnlyByItsStoredNameOpens)
{
    const CRuntimeClass* alarmClass = CRuntimeClass::FromName(CAuditTrailExtra::kAlarmClassName);
    ASSERT_NE(alarmClass, nullptr) << "the alarm class is missing from the program";
    std::unique_ptr<CAuditTrailExtra> saved(CAuditTrailExtra::MakeAlarm(alarmClass->CreateObject()));
    ASSERT_TRUE(saved->HasValue());

    ScratchFolder folder;
    const CString path = folder.File("alarm-extra.ext").c_str();
    ASSERT_EQ(SaveStoredObject(saved.get(), path, ".ext", "AuditExtra"), 1);

    CAuditTrailExtra loaded;
    ASSERT_EQ(LoadStoredObject(&loaded, path, "CAuditTrailExtra", "AuditExtra", 0), 1);
    EXPECT_EQ(loaded.GetType(), CAuditTrailExtra::typeAlarm);
    ASSERT_TRUE(loaded.HasValue());
    ASSERT_NE(loaded.GetAlarm(), nullptr);
    EXPECT_EQ(loaded.GetAlarm()->GetRuntimeClass(), alarmClass);
    EXPECT_EQ(StoredBytes(const_cast<CObject&>(*loaded.GetAlarm())),
              StoredBytes(const_cast<CObject&>(*saved->GetAlarm())));
}

}  // namespace

}  // namespace stored_classes_test
