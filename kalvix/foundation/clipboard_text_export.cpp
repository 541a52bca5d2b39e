#include "kalvix/foundation/clipboard_text_export.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/worker_pool.h"

#include "platform/afx/afxstring.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/plain_ascii.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

IClipboardService* g_clipboard = nullptr;

// A text for a file goes to the disk in blocks of this size.
constexpr std::size_t kBlockSize = std::size_t(4) << 20;

// A file is written to a temporary file beside the target and renamed over
// the target once it is whole, so a failed write leaves the old file intact.
std::string TemporaryPath(const std::string& path)
{
    return path + ".tmp~";
}

// The program's text (Windows-1252) written as UTF-8, as files for other
// programs are.
bool WriteText(FILE* file, std::string_view text)
{
    // An empty view may hold no pointer at all, which fwrite must not get.
    if (text.empty())
        return true;
    if (kalvix::afx::IsPlainAscii(text))
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const std::string utf8 = kalvix::afx::Cp1252ToUtf8(text);
    return std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size();
}

// Ends the temporary file of 'path': flushed to the disk and renamed over
// 'path' when everything was written (ok), else removed; a failure raises
// CFileException* after the temporary file is removed.
void CommitTemporary(FILE* file, const std::string& path, bool ok, int error)
{
    const std::string temporary = TemporaryPath(path);
    if (ok) {
        ok = std::fflush(file) == 0;
        ok = ok && fsync(fileno(file)) == 0;
        if (!ok)
            error = errno;
    }
    const bool closed = std::fclose(file) == 0;
    if (ok && !closed)
        error = errno;
    if (!ok || !closed) {
        kalvix::afx::RemovePath(temporary.c_str());
        CFileException::ThrowErrno(error ? error : EIO, path.c_str());
    }
    if (kalvix::afx::RenamePath(temporary.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        kalvix::afx::RemovePath(temporary.c_str());
        CFileException::ThrowErrno(renameError, path.c_str());
    }
}

void WriteWholeFile(const std::string& path, std::string_view first, std::string_view text)
{
    FILE* file = kalvix::afx::OpenStream(TemporaryPath(path).c_str(), "wb");
    if (!file)
        CFileException::ThrowErrno(errno, path.c_str());
    const bool ok = WriteText(file, first) && WriteText(file, text);
    CommitTemporary(file, path, ok, errno);
}

// Whether every byte is ASCII (then Windows-1252 and UTF-8 are the same
// bytes), eight at a time.
} // namespace

void SetClipboardService(IClipboardService* service)
{
    g_clipboard = service;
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

CClipboardTextExport::~CClipboardTextExport()
{
    // A file begun and never finished leaves nothing behind.
    if (m_stream) {
        std::fclose(m_stream);
        kalvix::afx::RemovePath(TemporaryPath(m_streamPath).c_str());
    }
}

std::string CClipboardTextExport::ReaderLine(std::string_view text) const
{
    // A file that begins with its '#' header (key lines, "#key,value") says
    // on its first line how a script reads its table: pandas passes over
    // the '#' lines with comment='#' (a cell holding '#' is quoted), and is
    // given the separator and the decimal sign where they are not its own.
    // A title line ("# Maximum", "#1. F0") heads a layout of its own.
    const std::string_view first = text.substr(0, text.find('\n'));
    const bool keyLine = first.size() > 2 && first[0] == '#' &&
                         ((first[1] >= 'a' && first[1] <= 'z') || (first[1] >= 'A' && first[1] <= 'Z')) &&
                         first.find(m_separator) != std::string_view::npos;
    if (!keyLine)
        return {};
    std::string line = "#Read with pandas.read_csv(path, comment='#'";
    if (m_separator == '\t')
        line += ", sep='\\t'";
    else if (m_separator != ',')
        line += std::string(", sep='") + m_separator + "'";
    if (m_formatter && m_formatter->GetDecimalSeparator() != '.')
        line += std::string(", decimal='") + m_formatter->GetDecimalSeparator() + "'";
    return line + ")\r\n";
}

std::string CClipboardTextExport::GetFilePath() const
{
    return m_fileNameBase + (m_clipboardFormat == kTextFormat ? ".txt" : ".csv");
}

void CClipboardTextExport::WriteBlockIfFull(std::string_view more)
{
    // A long text for a file goes to the disk block by block as it grows
    // (its temporary file, renamed over the file by Finish), so it is never
    // held whole in memory. The clipboard's text, and a text shared with
    // other exporters, is held whole. 'more' follows the text held: written
    // with it when they make a block together (not copied into it first),
    // else appended to it.
    // After a block failed nothing more is kept: Finish says why.
    if (m_streamError)
        return;
    if (m_file->size() + more.size() < kBlockSize || !m_bFile || m_sharedFile || m_fileNameBase.empty()) {
        m_file->append(more);
        return;
    }
    if (!m_stream) {
        m_streamPath = GetFilePath();
        m_stream = kalvix::afx::OpenStream(TemporaryPath(m_streamPath).c_str(), "wb");
        if (!m_stream) {
            m_streamError = errno ? errno : EIO;
            m_file->append(more);
            return;
        }
        m_readerLine = ReaderLine(m_file->empty() ? more : std::string_view(*m_file));
    }
    const bool written = WriteText(m_stream, m_readerLine) && WriteText(m_stream, *m_file) && WriteText(m_stream, more);
    m_readerLine.clear();
    if (!written) {
        // Said by Finish, which raises it; the file that was there stays.
        m_streamError = errno ? errno : EIO;
        std::fclose(m_stream);
        m_stream = nullptr;
        kalvix::afx::RemovePath(TemporaryPath(m_streamPath).c_str());
    } else if (std::fflush(m_stream) == 0) {
        // The disk begins on what is written while the rest is formatted:
        // Finish's flush to the disk then waits for the last blocks only.
        sync_file_range(fileno(m_stream), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    m_file->clear();
}

void CClipboardTextExport::AppendField(std::string& line, std::string_view text, char separator)
{
    // A cell that holds the separator, a quote, a line break or the comment
    // mark '#' is quoted, quotes doubled, so that it stays one cell for a
    // spreadsheet or a script (one that takes '#' for a comment too), in CSV
    // and in text alike. A layout of blank-separated columns (cells padded
    // with blanks, read by splitting at blanks) quotes nothing.
    const bool quoted = separator != ' ' && std::any_of(text.begin(), text.end(), [separator](char c) {
        return c == separator || c == '"' || c == '\r' || c == '\n' || c == '#';
    });
    if (quoted) {
        line.push_back('"');
        for (char c : text) {
            if (c == '"')
                line.push_back('"');
            line.push_back(c);
        }
        line.push_back('"');
    } else {
        line.append(text);
    }
    line.push_back(separator);
}

void CClipboardTextExport::AddField(std::string_view text)
{
    if (m_writable && m_file)
        AppendField(*m_file, text, m_separator);
}

void CClipboardTextExport::AddFields(std::string_view fields)
{
    if (m_writable && m_file)
        m_file->append(fields);
}

void CClipboardTextExport::WriteRowBlocks(long long rows, long long rowsPerBlock, const RowBlockWriter& format)
{
    if (rows <= 0 || !m_writable || !m_file)
        return;
    rowsPerBlock = std::max(1LL, rowsPerBlock);
    const auto parts = static_cast<std::size_t>((rows + rowsPerBlock - 1) / rowsPerBlock);
    // A block formatted waits in 'ready' until every block before it is
    // written. Whichever thread finishes the next block to be written writes
    // it, and those after it that are ready, while the others go on
    // formatting; a written block's buffer is used again for a later one, so
    // the blocks held are about as many as there are threads.
    std::mutex mutex;
    std::vector<std::unique_ptr<STextBlock>> ready(parts);
    std::vector<std::unique_ptr<STextBlock>> spare;
    std::size_t next = 0;
    bool writing = false;
    CWorkerPool::Shared().ForEach(parts, [&](std::size_t part) {
        std::unique_ptr<STextBlock> block;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!spare.empty()) {
                block = std::move(spare.back());
                spare.pop_back();
            }
        }
        if (!block)
            block = std::make_unique<STextBlock>();
        block->used = 0;
        const long long first = static_cast<long long>(part) * rowsPerBlock;
        format(first, std::min(rows, first + rowsPerBlock), *block);
        std::unique_lock<std::mutex> lock(mutex);
        ready[part] = std::move(block);
        if (writing)
            return;
        writing = true;
        while (next < parts && ready[next]) {
            std::unique_ptr<STextBlock> written = std::move(ready[next]);
            lock.unlock();
            WriteBlockIfFull(std::string_view(written->bytes.data(), written->used));
            lock.lock();
            spare.push_back(std::move(written));
            ++next;
        }
        writing = false;
    });
}

long long CClipboardTextExport::RowsPerBlock(std::size_t cells)
{
    return std::max<long long>(16, (256 << 10) / static_cast<long long>(cells * 8 + 16));
}

void CClipboardTextExport::WriteTimedRows(long long first, long long last, long long step, std::size_t cells,
                                          const TimedRow& row)
{
    if (step <= 0 || last < first)
        return;
    WriteRowBlocks((last - first) / step + 1, RowsPerBlock(cells),
                   [&](long long firstRow, long long endRow, STextBlock& block) {
                       std::vector<std::string> fields;
                       std::string line;
                       for (long long r = firstRow; r < endRow; ++r) {
                           fields.clear();
                           if (!row(first + r * step, fields))
                               continue;
                           // Each cell under AddField's rule, the line ended
                           // as EndLine ends it.
                           line.clear();
                           for (const std::string& field : fields)
                               AppendField(line, field, m_separator);
                           if (!line.empty() && line.back() == m_separator)
                               line.pop_back();
                           line.append("\r\n");
                           block.Append(line);
                       }
                   });
}

void CClipboardTextExport::Reserve(std::size_t bytes)
{
    if (!m_writable || !m_file)
        return;
    // A text for a file is held a block at a time (WriteBlockIfFull).
    if (m_bFile && !m_sharedFile && !m_fileNameBase.empty())
        bytes = std::min(bytes, kBlockSize + (std::size_t(2) << 20));
    m_file->reserve(m_file->size() + bytes);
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
    WriteBlockIfFull();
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

void CClipboardTextExport::AddKeyLine(std::string_view key, std::string_view value)
{
    if (!m_writable || !m_file)
        return;
    const auto oneLine = [](std::string_view text) {
        std::string line(text);
        std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        return line;
    };
    std::string line = !key.empty() && key.front() == '#' ? std::string() : std::string("#");
    line.append(oneLine(key));
    line.push_back(m_separator);
    // The value and its separator, the separator giving way to the line end.
    AppendField(line, oneLine(value), m_separator);
    line.pop_back();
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
    if (m_streamError) {
        // A block could not be written: nothing is delivered.
        const int error = m_streamError;
        m_streamError = 0;
        m_writable = false;
        if (m_file)
            m_file->clear();
        CFileException::ThrowErrno(error, GetFilePath().c_str());
    }
    if (m_stream) {
        // The rest of a text written block by block.
        FILE* stream = m_stream;
        m_stream = nullptr;
        const bool ok = WriteText(stream, *m_file);
        const int error = errno;
        m_file->clear();
        m_writable = false;
        m_file.reset();
        CommitTemporary(stream, m_streamPath, ok, error);
        return true;
    }
    if (!m_file || (m_file->empty() && !evenEmpty))
        return false;
    if (m_fileNameBase.empty())
        m_bFile = 0;

    // Whatever happens below, the text is delivered at most once.
    const std::string text = std::move(*m_file);
    m_file->clear();
    m_writable = false;
    if (!m_sharedFile)
        m_file.reset();

    if (m_bFile) {
        WriteWholeFile(GetFilePath(), ReaderLine(text), text);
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
