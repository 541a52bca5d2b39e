/*
 * Keeps a list of part numbers with their height and material class and carries those values
 * between a text file and the component definitions of a board. Load parses the file and sorts,
 * ApplyTo looks up each definition and overwrites its values, LearnFrom goes the other way, and
 * Save writes the list back. Find stops early by name order, so entries put in by Add or AddCopy
 * need a Sort before they are looked up.
 */
#include "kalvix/prediction/board/known_components.h"

#include "kalvix/prediction/board/pcb.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CBasicComponent, CObject)
IMPLEMENT_DYNAMIC(CKnownComponents, CObject)

namespace
{
// Puts the exception's message into reason (when asked for).
void KeepKnownComponentsReason(const CException& e, CString* reason)
{
    if (reason)
        *reason = e.GetErrorMessage();
}

// Reads the whole file shared for reading; false when it cannot be opened
// or read, with the reason.
bool ReadKnownComponentsText(const char* path, std::string& text, CString* reason)
{
    CFile file;
    // Starts out as badPath so that a null path, which never reaches Open, still yields a reason.
    CFileException error(CFileException::badPath);
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        KeepKnownComponentsReason(error, reason);
        return false;
    }
    try
    {
        char buffer[4096];
        UINT read = 0;
        while ((read = file.Read(buffer, sizeof buffer)) > 0)
            text.append(buffer, read);
    }
    catch (CFileException* e)
    {
        KeepKnownComponentsReason(*e, reason);
        e->Delete();
        return false;
    }
    return true;
}

// The part number of a line and where its comma stands: a quoted first
// field runs to its closing quote (doubled quotes are one), otherwise the
// text before the first comma. npos when the line has no such comma.
std::size_t SplitPartNumber(const std::string& line, std::string& partNumber)
{
    // For "A,1",2.5,3 the closing quote is at index 4, so the name is A,1 and the comma returned
    // is at 5.
    if (!line.empty() && line[0] == '"')
    {
        std::string name;
        std::size_t i = 1;
        while (i < line.size())
        {
            if (line[i] == '"')
            {
                if (i + 1 < line.size() && line[i + 1] == '"')
                {
                    name += '"';
                    i += 2;
                    continue;
                }
                break;
            }
            name += line[i++];
        }
        // The closing quote counts only with a comma right behind it; "A"B,2,3 falls through and
        // gives the name "A"B with its quotes.
        if (i + 1 < line.size() && line[i] == '"' && line[i + 1] == ',')
        {
            partNumber = name;
            return i + 1;
        }
        // An unclosed quote: the line is read as old files were.
    }
    const std::size_t comma = line.find(',');
    if (comma != std::string::npos)
        partNumber = line.substr(0, comma);
    return comma;
}

// A name without a comma needs quoting only when it starts with a quote, because the reader looks
// for quoting only there: 5"x stays as it is, "X becomes """X".
std::string QuotedPartNumber(const std::string& name)
{
    if (name.find(',') == std::string::npos && (name.empty() || name[0] != '"'))
        return name;
    std::string quoted = "\"";
    for (char c : name)
    {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}
}  // namespace

bool CKnownComponents::Load(const char* path, CString* reason)
{
    std::string text;
    if (!ReadKnownComponentsText(path, text, reason))
        return false;
    // Cleared only once the whole text is in memory, so a failed read cannot cost the old list.
    m_components.clear();
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string partNumber;
        const std::size_t first = SplitPartNumber(line, partNumber);
        if (first == std::string::npos)
            continue;
        // In R1,2.5,3 the commas are at 2 and 6: the height is the text between them, the class
        // the text after the second.
        const std::size_t second = line.find(',', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string heightText = line.substr(first + 1, second - first - 1);
        if (heightText.empty())
            continue;
        const double height = std::strtod(heightText.c_str(), nullptr);
        // Written as a negated test so that NaN fails too; zero, negative heights and text with no
        // leading number, which strtod turns into 0, are dropped as well.
        if (!(height >= DBL_MIN))
            continue;
        const std::string classText = line.substr(second + 1);
        if (classText.empty())
            continue;
        const long materialClass = std::strtol(classText.c_str(), nullptr, 10);
        if (materialClass < 0 || materialClass > 6)
            continue;
        m_components.push_back(
            std::make_unique<CBasicComponent>(CString(partNumber), height, static_cast<int>(materialClass)));
    }
    Sort();
    return true;
}

bool CKnownComponents::Save(const char* path, CString* reason) const
{
    if (m_components.empty() || !path || !*path)
        return true;
    std::string text;
    char numbers[128];
    for (const auto& component : m_components)
    {
        std::snprintf(numbers, sizeof numbers, ",%f,%d\r\n", component->GetHeight().GetMillimeters(),
                      component->GetMaterialClass());
        text += QuotedPartNumber(component->GetPartNumber().str()) + numbers;
    }
    // Written beside the file and put in its place once complete, so a
    // failed write leaves the old list as it was.
    const std::string temporary = std::string(path) + ".new";
    try
    {
        CFile file;
        CFileException error;
        if (!file.Open(temporary.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error))
        {
            KeepKnownComponentsReason(error, reason);
            return false;
        }
        file.Write(text.data(), static_cast<UINT>(text.size()));
        // Closed inside the try so that an error on closing is caught before the new file takes
        // the old one's place.
        file.Close();
    }
    catch (CFileException* e)
    {
        KeepKnownComponentsReason(*e, reason);
        e->Delete();
        // Leaving the try block has already destroyed file and released its exclusive handle, so
        // the incomplete copy can be removed.
        kalvix::afx::RemovePath(temporary.c_str());
        return false;
    }
    if (kalvix::afx::RenamePath(temporary.c_str(), path) != 0)
    {
        // The reason is built from errno before RemovePath makes another system call that could
        // change it.
        KeepKnownComponentsReason(CFileException(CFileException::OsErrorToException(errno), errno, path), reason);
        kalvix::afx::RemovePath(temporary.c_str());
        return false;
    }
    return true;
}

// Compares by character code, not by numeric value or without regard to case: R10 comes before R2,
// and Z before a. Find must compare in the same way.
int CKnownComponents::CompareNames(const CBasicComponent& a, const CBasicComponent& b)
{
    return a.GetPartNumber().str().compare(b.GetPartNumber().str());
}

void CKnownComponents::Sort()
{
    // Stable, so entries with the same name keep their relative order and Find returns the one
    // that came first.
    std::stable_sort(m_components.begin(), m_components.end(),
                     [](const auto& a, const auto& b) { return CompareNames(*a, *b) < 0; });
}

// The entry stays owned by the list; the pointer is good until Load, RemoveAll or the list's
// destruction drops it.
CBasicComponent* CKnownComponents::Find(const CString& partNumber) const
{
    for (const auto& component : m_components)
    {
        const int order = component->GetPartNumber().str().compare(partNumber.str());
        if (order == 0)
            return component.get();
        if (order > 0)
            return nullptr;
    }
    return nullptr;
}

void CKnownComponents::ApplyTo(CPcb* pcb) const
{
    if (!pcb)
        return;
    const int count = pcb->GetComponentDefinitionCount();
    for (int i = 0; i < count; ++i)
    {
        CComponentDefinition* definition = pcb->GetNextComponentDefinition(i);
        CString partNumber;
        if (!definition || !definition->GetPartNumber(partNumber))
            continue;
        if (const CBasicComponent* known = Find(partNumber))
        {
            definition->SetHeight(known->GetHeight());
            definition->SetMaterialClass(known->GetMaterialClass());
        }
    }
}

void CKnownComponents::LearnFrom(CPcb* pcb)
{
    if (!pcb)
        return;
    const int count = pcb->GetComponentDefinitionCount();
    for (int i = 0; i < count; ++i)
    {
        CComponentDefinition* definition = pcb->GetNextComponentDefinition(i);
        CString partNumber;
        // A height of 0 counts as none, and skipping it keeps a known height from being
        // overwritten by it.
        if (!definition || !definition->GetPartNumber(partNumber) || definition->GetHeightMm() == 0.0)
            continue;
        if (CBasicComponent* known = Find(partNumber))
            known->Set(partNumber, definition->GetHeightMm(), definition->GetMaterialClassValue());
        else
            m_components.push_back(std::make_unique<CBasicComponent>(partNumber, definition->GetHeightMm(),
                                                                     definition->GetMaterialClassValue()));
    }
    Sort();
}

// Takes ownership: the object must come from new, and the caller must neither delete it nor add it
// twice.
void CKnownComponents::Add(CBasicComponent* component)
{
    if (component)
        m_components.emplace_back(component);
}

void CKnownComponents::AddCopy(const CBasicComponent* component)
{
    if (component)
        m_components.push_back(std::make_unique<CBasicComponent>(*component));
}
