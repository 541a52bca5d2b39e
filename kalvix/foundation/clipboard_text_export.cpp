#include "kalvix/foundation/clipboard_text_export.h"

#include "platform/afx/afxstring.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/system_path.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

IClipboardService* g_clipboard = nullptr;

// Writes the whole text to a temporary file beside the target and renames it
// over the target, so a failed write leaves the old file intact.
void WriteWholeFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp~";
    FILE* file = kalvix::afx::OpenStream(temporary.c_str(), "wb");
    if (!file)
        CFileException::ThrowErrno(errno, path.c_str());
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    const int error = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        kalvix::afx::RemovePath(temporary.c_str());
        CFileException::ThrowErrno(error ? error : EIO, path.c_str());
    }
    if (kalvix::afx::RenamePath(temporary.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        kalvix::afx::RemovePath(temporary.c_str());
        CFileException::ThrowErrno(renameError, path.c_str());
    }
}

} // namespace

void SetClipboardService(IClipboardService* service)
{
    g_clipboard = service;
}

IClipboardService* GetClipboardService()
{
    return g_clipboard;
}

CClipboardTextExport::CClipboardTextExport(void* ownerWindow, const CUnitsFormatter* formatter, int format,
                                           bool sharedFile)
    : m_sharedFile(sharedFile),
      m_separator(format == 1 ? ',' : '\t'),
      m_clipboardFormat(format == 1 ? kCsvFormat : kTextFormat),
      m_ownerWindow(ownerWindow),
      m_formatter(formatter),
      m_writable(!sharedFile)
{
    if (!sharedFile)
        m_file = std::make_shared<std::string>();
}

CClipboardTextExport::~CClipboardTextExport() = default;

void CClipboardTextExport::AddField(std::string_view text)
{
    if (!m_writable || !m_file)
        return;
    m_file->append(text);
    m_file->push_back(m_separator);
}

void CClipboardTextExport::AddTextField(std::string_view text)
{
    // A '#' is quoted too: readers that take '#' for a comment (a script's
    // CSV reader) keep the cell.
    if (m_clipboardFormat != kCsvFormat || text.find_first_of(std::string{m_separator, '"', '\r', '\n', '#'}) ==
                                                   std::string_view::npos) {
        AddField(text);
        return;
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    AddField(quoted);
}

void CClipboardTextExport::EndLine()
{
    if (!m_writable || !m_file)
        return;
    m_file->append("\r\n");
}

void CClipboardTextExport::AddTitleLine(std::string_view title)
{
    std::string line = !title.empty() && title.front() == '#' ? std::string() : std::string("# ");
    line.append(title);
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    AddField(line);
    EndLine();
}

void CClipboardTextExport::AttachSharedFile(SharedFile file)
{
    m_file = std::move(file);
    m_writable = m_file != nullptr;
}

bool CClipboardTextExport::Finish(bool evenEmpty)
{
    if (!m_file || (m_file->empty() && !evenEmpty))
        return false;
    if (m_fileNameBase.empty())
        m_bFile = 0;

    // Whatever happens below, the text is delivered at most once.
    const std::string text = *m_file;
    m_file->clear();
    m_writable = false;
    if (!m_sharedFile)
        m_file.reset();

    if (m_bFile) {
        const char* extension = m_clipboardFormat == kTextFormat ? ".txt" : ".csv";
        // The text is the program's (Windows-1252); files for other
        // programs are UTF-8, converted once here.
        WriteWholeFile(m_fileNameBase + extension, kalvix::afx::Cp1252ToUtf8(text));
        return true;
    }
    if (!g_clipboard)
        return false;
    return g_clipboard->SetText(m_clipboardFormat == kTextFormat ? std::string() : std::string("CSV"), text);
}

int CClipboardTextExport::WriteAndFinish(const std::function<void()>& write)
{
    try {
        write();
        return Finish() ? 1 : 0;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}
