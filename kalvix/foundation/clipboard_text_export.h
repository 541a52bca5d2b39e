// Base of the text and CSV exporters.
//
// A derived exporter writes fields and line ends; the base collects the text
// in memory and, when finished, puts it on the clipboard (plain text, or the
// format registered as "CSV") or writes it to a .txt or .csv file. Fields
// are separated by the separator (tab for text, comma for CSV), none after
// the last of a line; lines end with CR LF. The text follows RFC 4180: a
// field that holds the separator, a quote or a line break is quoted (and one
// that holds the comment mark '#' too, see AddField). The text is collected in the
// program's Windows-1252 and a file is written in UTF-8.
//
// The clipboard is reached through a service the user-interface side
// registers; a file export never touches the clipboard.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CUnitsFormatter;

// The clipboard as the exporters need it.
class IClipboardService
{
public:
    virtual ~IClipboardService() = default;
    // Replaces the clipboard's content with the text under the named format
    // ("" = plain text, else a registered format name such as "CSV"). False
    // when the clipboard cannot be opened (another program holds it).
    virtual bool SetText(const std::string& formatName, const std::string& text) = 0;
};

void SetClipboardService(IClipboardService* service);

// The text of a block of rows, written in place: Room gives at least so
// many bytes at the end, 'used' counts those taken.
struct STextBlock
{
    std::vector<char> bytes;
    std::size_t used = 0;

    char* Room(std::size_t size)
    {
        if (used + size > bytes.size())
            bytes.resize(std::max(bytes.size() * 2, used + size));
        return bytes.data() + used;
    }
    void Append(std::string_view text)
    {
        std::copy(text.begin(), text.end(), Room(text.size()));
        used += text.size();
    }
};

class CClipboardTextExport
{
public:
    using SharedFile = std::shared_ptr<std::string>;
    // Appends the lines of the rows [first, end) to the block, each ended
    // with CR LF (a row left out writes nothing).
    using RowBlockWriter = std::function<void(long long first, long long end, STextBlock& block)>;

    enum : unsigned { kTextFormat = 1, kCsvFormat = 0xC000 };

    // format 1 = CSV, any other value = text. With sharedFile the exporter
    // has no text of its own until AttachSharedFile.
    CClipboardTextExport(void* ownerWindow, const CUnitsFormatter* formatter, int format, bool sharedFile = false);
    virtual ~CClipboardTextExport();
    CClipboardTextExport(const CClipboardTextExport&) = delete;
    CClipboardTextExport& operator=(const CClipboardTextExport&) = delete;

    // A field: one that holds the separator, a quote, a line break or a '#'
    // is quoted, quotes doubled, so that it stays one cell in a spreadsheet
    // or a script (text and CSV alike).
    void AddField(std::string_view text);
    // The same rule, the field and its separator appended to 'line'; with
    // AddFields a row is gathered first and written whole (a row left out
    // is then never written).
    static void AppendField(std::string& line, std::string_view text, char separator);
    void AddFields(std::string_view fields);
    // The rows [0, rows) of a table, written by 'format' a block of
    // 'rowsPerBlock' rows at a time: the blocks are formatted side by side
    // on the worker pool and appended in row order, so the text is byte for
    // byte the one a single call over every row writes, whatever the number
    // of threads. 'format' may run on any thread, several blocks at once:
    // it reads only what no other thread changes meanwhile, and keeps its
    // state in the block (a block's first row gives where it starts). An
    // exception of a block is thrown again here once the others are done.
    void WriteRowBlocks(long long rows, long long rowsPerBlock, const RowBlockWriter& format);
    // The rows per block of a table of so many cells a row: some 256 KB of
    // text a block.
    static long long RowsPerBlock(std::size_t cells);
    // The rows of a table at the times first, first + step, ... to last
    // (ms), written by WriteRowBlocks: 'row' gives a row's cells (about
    // 'cells' of them) for its time and whether the row is written; it runs
    // on any thread, as WriteRowBlocks' 'format' does.
    using TimedRow = std::function<bool(long long time, std::vector<std::string>& fields)>;
    void WriteTimedRows(long long first, long long last, long long step, std::size_t cells, const TimedRow& row);
    // Room for so many more bytes of text (an export that knows its size).
    void Reserve(std::size_t bytes);
    // A field of free text (a label, a title, a grid cell); the same rule.
    void AddTextField(std::string_view text);
    void EndLine();
    // A title above a table, or a header line ("#key = value"), on a line of
    // its own that begins with '#' (one is put in front when the title has
    // none), written as it is, so that a script reading the table with '#'
    // as its comment mark passes over it; line breaks in it become blanks.
    void AddTitleLine(std::string_view title);
    // A header value on a line of its own: the key (it begins with '#'; one
    // is put in front when it has none), the separator and the value as one
    // field under the rule of AddField ("#list separator,44",
    // "#note #1,\"a note, with commas\""), so that a CSV reader finds key
    // and value and a script reading the table with '#' as its comment mark
    // passes over the line; line breaks in it become blanks.
    void AddKeyLine(std::string_view key, std::string_view value);
    void SetSeparator(char separator) { m_separator = separator; }
    char GetSeparator() const { return m_separator; }
    void SetClipboardFormat(unsigned format) { m_clipboardFormat = format; }
    unsigned GetClipboardFormat() const { return m_clipboardFormat; }
    SharedFile GetSharedFile() const { return m_file; }
    void AttachSharedFile(SharedFile file);
    void SetFileName(const std::string& base) { m_fileNameBase = base; }
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }
    bool IsWritable() const { return m_writable; }

    // Delivers the text once. True when it reached the clipboard or the file.
    // A file that cannot be written raises CFileException*; the file that was
    // there is left as it was. An empty text is delivered only with
    // evenEmpty (then the clipboard is emptied or the file written empty).
    bool Finish(bool evenEmpty = false);
    // Writes the text through write, then delivers it: 1 when it was
    // delivered, 0 when it was not or writing or delivering raised (the
    // file that was there is left as it was).
    int WriteAndFinish(const std::function<void()>& write);

    // Non-zero: Finish writes the file named by the base plus ".txt" or ".csv".
    int m_bFile = 0;

private:
    std::string GetFilePath() const;
    // The line a file gets before a text that begins with its '#' header
    // (key lines): the one call that reads its table in pandas. Empty for
    // another text.
    std::string ReaderLine(std::string_view text) const;
    void WriteBlockIfFull(std::string_view more = {});

    bool m_sharedFile;
    char m_separator;
    unsigned m_clipboardFormat;
    SharedFile m_file;
    void* m_ownerWindow;
    const CUnitsFormatter* m_formatter;
    bool m_writable;
    std::string m_fileNameBase;
    // A text for a file written block by block: its temporary file, the
    // file it becomes, and the error that stopped it (0 none).
    std::FILE* m_stream = nullptr;
    std::string m_streamPath;
    int m_streamError = 0;
    // The reader's line, until the first block is written.
    std::string m_readerLine;
};
