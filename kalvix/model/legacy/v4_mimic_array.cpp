/*
 * Reads mimic definitions from the legacy user file and finds them again by number.
 * LoadFromUserFile tries the candidate paths in order and hands the first file that opens to
 * LoadFromStream, which passes the definition lines to ParseMimicLine. Parsed entries are appended
 * to one list that FindById searches, so a load has to come before a lookup.
 */
#include "kalvix/model/legacy/v4_mimic_array.h"

#include "kalvix/foundation/file_version_info.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

void CV4MimicInfo::Set(int number, const char* name, const char* text, const char* picturePath)
{
    m_nNumber = number;
    m_strName = name;
    m_strText = text;
    m_strPicturePath = picturePath;
}

int CV4MimicArray::ParseMimicLine(const char* line)
{
    const std::string text = line ? line : "";
    const size_t eq = text.find('=');
    if (eq == std::string::npos)
        return 0;
    const size_t c1 = text.find(',', eq + 1);
    if (c1 == std::string::npos)
        return 0;
    const size_t c2 = text.find(',', c1 + 1);
    if (c2 == std::string::npos)
        return 0;
    // The number needs a comma behind it, so a line that ends right after the number is refused.
    // From "a=Oven,o.bmp,7,x" the entry gets the name "_v4a", the text "Oven", the picture "o.bmp"
    // and the number 7.
    const size_t c3 = text.find(',', c2 + 1);
    if (c3 == std::string::npos)
        return 0;
    CV4MimicInfo info;
    const std::string number = text.substr(c2 + 1, c3 - c2 - 1);
    info.Set(static_cast<int>(std::strtol(number.c_str(), nullptr, 10)), ("_v4" + text.substr(0, eq)).c_str(),
        text.substr(eq + 1, c1 - eq - 1).c_str(), text.substr(c1 + 1, c2 - c1 - 1).c_str());
    m_mimics.push_back(info);
    return 1;
}

int CV4MimicArray::LoadFromStream(std::istream& in)
{
    enum { seekSection, seekCount, definitions } state = seekSection;
    int count = 0, read = 0;
    std::string line;
    while (std::getline(in, line)) {
        // getline cuts at the line feed alone; with the carriage return left on, "[MIMICS]" would
        // not match in a file with CR LF line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "[MIMICS]") {
            state = seekCount;
            continue;
        }
        if (state == seekSection)
            continue;
        if (state == seekCount) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos || eq + 1 >= line.size())
                continue;
            count = static_cast<int>(std::strtol(line.c_str() + eq + 1, nullptr, 10));
            state = definitions;
            continue;
        }
        // A line that does not parse adds 0 and so uses up none of the announced count.
        read += ParseMimicLine(line.c_str());
        if (read >= count)
            break;
    }
    return read;
}

std::vector<CString> CV4MimicArray::GetUserFileCandidates(const char* programFolder)
{
    const std::string folder = programFolder ? programFolder : "";
    // The legacy software's folder on the program's drive; here the program
    // folder has no drive, so the stored root "C:\" stands for it.
    const size_t slash = folder.find('\\');
    const std::string root = slash != std::string::npos && slash != 0 ? folder.substr(0, slash + 1) : "C:\\";
    std::vector<CString> candidates;
    candidates.push_back(ToLocalPath((root + "Vantrel\\Morlesk\\VTLUSERS.INI").c_str()));
    std::string local = folder;
    if (!local.empty() && local.back() != '/' && local.back() != '\\')
        local += '/';
    candidates.push_back(CString((local + "VTLUSERS.INI").c_str()));
    return candidates;
}

int CV4MimicArray::LoadFromUserFile()
{
    for (const CString& path : GetUserFileCandidates(GetModuleDirectory().c_str())) {
        if (!kalvix::afx::IsFilePath(path))
            continue;
        // The first file that opens decides the result, even when it holds no definitions.
        std::ifstream in(kalvix::afx::ToFsPath(path.str()));
        if (in)
            return LoadFromStream(in);
    }
    return 0;
}

// Of several entries with one number the first read wins. The pointer refers into the vector, so
// parsing further lines can invalidate it.
const CV4MimicInfo* CV4MimicArray::FindById(int number) const
{
    for (const CV4MimicInfo& info : m_mimics) {
        if (info.GetNumber() == number)
            return &info;
    }
    return nullptr;
}
