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
    // A cell that holds the separator, a quote, a line break or the comment
    // mark '#' is quoted, quotes doubled, so that it stays one cell for a
    // spreadsheet or a script (one that takes '#' for a comment too), in CSV
    // and in text alike. A layout of blank-separated columns (cells padded
    // with blanks, read by splitting at blanks) quotes nothing.
    const char special[] = {m_separator, '"', '\r', '\n', '#'};
    if (m_separator != ' ' && text.find_first_of(std::string_view(special, sizeof special)) != std::string_view::npos) {
        m_file->push_back('"');
        for (char c : text) {
            if (c == '"')
                m_file->push_back('"');
            m_file->push_back(c);
        }
        m_file->push_back('"');
    } else {
        m_file->append(text);
    }
    m_file->push_back(m_separator);
}

void CClipboardTextExport::AddTextField(std::string_view text)
{
    AddField(text);
}

void CClipboardTextExport::EndLine()
{
    if (!m_writable || !m_file)
        return;
    // Each field is followed by the separator; the last of a line is not,
    // so that a reader finds no empty cell after it.
    if (!m_file->empty() && m_file->back() == m_separator)
        m_file->pop_back();
    m_file->append("\r\n");
}

void CClipboardTextExport::AddTitleLine(std::string_view title)
{
    if (!m_writable || !m_file)
        return;
    std::string line = !title.empty() && title.front() == '#' ? std::string() : std::string("# ");
    line.append(title);
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    // A comment line is written as it is: a reader passes over all of it.
    m_file->append(line);
    m_file->append("\r\n");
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
