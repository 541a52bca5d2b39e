#include "kalvix/reports/printview/pdf_file_name.h"

std::string MakeTimedPdfPath(const std::string& folder, const std::tm& t)
{
    char name[64];
    std::strftime(name, sizeof name, "PDF %Y-%m-%d %H-%M-%S.pdf", &t);
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return path + name;
}

std::string ResolvePdfPath(const std::string& chosen, const std::string& reportsFolder, const std::tm& localTime)
{
    if (!chosen.empty())
        return chosen;
    return MakeTimedPdfPath(reportsFolder, localTime);
}

bool IsPlainPdfFileName(const std::string& name)
{
    if (name.find_first_not_of(" \t") == std::string::npos)
        return false;
    if (name == "." || name == "..")
        return false;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '/' || c == '\\' || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' ||
            c == '?' || c == '*')
            return false;
    }
    return true;
}

std::string PdfFolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}
