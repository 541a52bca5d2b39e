// Reading '#'-header text files: a block of "#key,value" (or, as older files
// have it, "#key = value") lines that says
// how to read the rest, then data lines whose fields are separated by the
// list separator. This is the reading side the importers of that format
// share: the file read line by line, the header lines and their keys, and
// the conversion of time and value texts.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include "kalvix/foundation/milliseconds.h"

#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class COleDateTime;
class CUnitsFormatter;
class CVekfile;

// A text file held in memory, read a line at a time (LF or CR LF ends a
// line), with a position the reader can return to.
class CCSVTextFile
{
public:
    // False when the file cannot be read.
    bool Open(const CString& path);
    // A text at hand (the clipboard's), in the program's encoding.
    void OpenText(const std::string& text);
    void Close();
    bool IsOpen() const { return m_open; }
    // The next line without its end; false at the end of the file.
    bool ReadLine(std::string& line);
    // The same as a view into the text (valid while the file is open).
    bool ReadLineView(std::string_view& line);
    std::size_t GetPosition() const { return m_position; }
    std::size_t GetSize() const { return m_size; }
    void Seek(std::size_t position) { m_position = position < m_size ? position : m_size; }

private:
    std::string_view Text() const { return std::string_view(m_text.get(), m_size); }

    // The file's bytes, read once (not zero-filled before the read).
    std::unique_ptr<char[]> m_text;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
    bool m_open = false;
};

// The key kinds of header lines.
enum ECSVKeyKind : int {
    kCsvKeyUnrecognised = 0,
    kCsvKeyInterval = 1,
    kCsvKeyChannelCount,
    kCsvKeyVekfileStartTime,
    kCsvKeyVekfileStartDate,
    kCsvKeyStartTime,
    kCsvKeyTitle,
    kCsvKeyOperator,
    kCsvKeyProcess,
    kCsvKeyProduct,
    kCsvKeySite,
    kCsvKeyLogger,
    kCsvKeyProbeLabel,
    kCsvKeyNote,
    kCsvKeyTemperatureUnit,
    kCsvKeyListSeparator,
    kCsvKeyDecimalSeparator,
    kCsvKeyTimeFormat,
    kCsvKeyTimeLengthFormat,
    kCsvKeyDateFormat,
    kCsvKeyTimeColumn,
    kCsvKeyDistanceColumn,
    kCsvKeyProbeNumber,
    kCsvKeyEnabledProbeCount,
    kCsvKeyUseTimeOfDay,
    kCsvKeyZoneSettingColumn,
    kCsvKeyDeviceType,
    kCsvKeyOffsetColumn,
    kCsvKeyProbeUnit,
    kCsvKeyRTSampleInterval,
    kCsvKeyRTSampleIntervalStartTime,
    kCsvKeyRTSampleIntervalDatapointIndex,
    kCsvKeyLoggerCorrection,
    kCsvKeyThermocoupleCorrection,
    kCsvKeyMultipleLoggerNumber,
    kCsvKeyRTSampleIntervalProbeMask,
};

// One line of the file, trimmed.
class CCSVLine
{
public:
    explicit CCSVLine(CCSVTextFile* file) : m_file(file) {}
    virtual ~CCSVLine() = default;

    // The next non-empty line; false when the file ended before one.
    virtual bool Read();

    bool IsKeyLine() const { return !m_text.IsEmpty() && m_text[0] == '#'; }
    bool IsEmpty() const { return m_text.IsEmpty(); }
    int GetLength() const { return m_text.GetLength(); }
    const CString& GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }

    // A key line "#key = value" (the key the text before the '=', trailing
    // blanks removed, the value everything after it, unchanged) or
    // "#key,value" as the exports write it (',', ';' or a tab after the key;
    // the value one field, its quotes taken off).
    bool SplitKeyValue(CString& key, CString& value) const;
    int GetKeyKind() const;
    // The number of an indexed key; -1 for a plain key.
    int GetKeyIndex() const;
    CString GetValue() const;
    // Cuts a run of separators from the end of the (trimmed) text; a text of
    // separators only keeps its first character.
    void TrimTrailingSeparators(char separator);

protected:
    CString m_text;
    CCSVTextFile* m_file;
};

// A data line split into trimmed fields at the list separator.
class CCSVDataLine : public CCSVLine
{
public:
    explicit CCSVDataLine(CCSVTextFile* file) : CCSVLine(file) {}

    bool Read() override;
    // Files whose list separator is also their decimal separator: on when the
    // current line holds no list separator (and then for good).
    bool DetectMissingListSeparator();
    // Empty beyond the last field.
    CString GetField(int index) const { return CString(GetFieldView(index)); }
    // The same without a copy: valid until the next Read.
    std::string_view GetFieldView(int index) const
    {
        if (index < 0 || index >= GetFieldCount())
            return {};
        const auto& span = m_spans[static_cast<std::size_t>(index)];
        return std::string_view(m_view.data() + span.first, span.second);
    }
    int GetFieldCount() const { return static_cast<int>(m_spans.size()); }
    void SetDecimalSeparator(char separator) { m_decimalSeparator = separator; }
    void SetListSeparator(char separator) { m_listSeparator = separator; }

private:
    std::string m_line;                                        // a line whose separators were converted
    std::string_view m_view;                                   // the line as split
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_spans;   // start, length of each field
    char m_decimalSeparator = '.';
    char m_listSeparator = ',';
    int m_bSingleSeparator = 0;
};

// What the header says about reading the data lines.
struct SCSVHeader
{
    char listSeparator = ',';
    char decimalSeparator = '.';
    CString timeFormat;        // "#time format" (run import only)
    CString timePattern;       // the time-length pattern times are read in
    int timeKind = 0;          // its time kind
    CMilliseconds interval;
    int celsius = 1;           // values are in Celsius
    int timeColumn = 0;        // five-line import: field 0 is a time
};

class CCSVImport : public CObject
{
public:
    enum EHeaderMode { kRunHeader, kFiveLineHeader };

    // The document gives an imported run its process file; the import sits
    // below the document and reaches it through this hook (none: the run
    // keeps no process file).
    using ProcessFileAssigner = std::function<void(CVekfile& run, const CString& processName)>;
    static void SetProcessFileAssigner(ProcessFileAssigner assigner);
    static const ProcessFileAssigner& GetProcessFileAssigner();
    // Whether the installation aligns the probes of an imported run by time
    // (each probe's alignment offset) or by their places in the product's
    // probe map; the document answers from its product family. None: by
    // time.
    using AlignmentRule = std::function<bool()>;
    static void SetAlignByTimeRule(AlignmentRule rule);
    static bool AlignsProbesByTime();

    CCSVImport();
    explicit CCSVImport(const CString& path);
    // The text at hand is read instead of a file (text put on the clipboard
    // by Edit > Copy reads as the file the export writes).
    void SetText(std::string text)
    {
        m_text = std::move(text);
        m_fromText = true;
    }
    ~CCSVImport() override;
    CCSVImport(const CCSVImport&) = delete;
    CCSVImport& operator=(const CCSVImport&) = delete;

    // Not owned; the caller sets it before reading.
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }
    CString GetErrorText() const { return m_errorText; }

    // Opens the file and reads the header lines; the file stays open at the
    // first data line. False with the error text when the file cannot be
    // opened (2547) or has no header line (2548).
    bool ReadHeader();
    // The trimmed value of the last header line of the kind and index.
    bool FindKeyValue(int kind, CString& value, int index = -1) const;

    // Header evaluation: separators, time-length pattern and kind, interval
    // and temperature unit. False (2550, the file closed) when the header
    // gives no usable interval.
    bool EvaluateHeader(EHeaderMode mode, SCSVHeader& header);
    static int GetTimeLengthKind(const CString& pattern);
    // Time lengths in the standard picture of a kind, or in an explicit
    // pattern; a leading minus sign negates. False leaves the output alone.
    bool ParseTimeLengthStandard(const CString& text, CMilliseconds& time, int kind) const;
    bool ParseTimeLength(const CString& text, CMilliseconds& time, const CString& pattern, int kind) const;
    // A time-of-day stamp ("date time" or a time alone) as the time since
    // the run's start.
    bool ParseTimeOfDayStamp(const CVekfile& run, const CString& text, CMilliseconds& time,
                             const CString& datePattern) const;
    bool ParseStartDateTime(const CString& dateText, const CString& timeText, COleDateTime& start,
                            const CString& datePattern) const;

    // A radio-telemetry auto-save recording: its header lists the recording's
    // segments and which probe columns took part in each.
    void SetRealTimeRecording(int on) { m_bRealTimeRecording = on; }
    // The run the file holds, or null with the error text set.
    std::unique_ptr<CVekfile> ImportRun();
    // The one, three or five value columns of the file as the five lines of
    // a tolerance band; layout 0, 1 or 2 for one, three or five columns.
    std::unique_ptr<CVekfile> ImportToleranceLines(int& layout, int& celsius);
    static bool IsToleranceColumnCount(int count) { return count == 1 || count == 3 || count == 5; }

    // A time in the time format (0 ms, 1 s, 2 min:s, 3 h:min:s); a leading
    // minus sign makes it negative. False without a formatter or on bad text.
    bool ParseTime(const CString& text, CMilliseconds& time, const CString& formatText, int format) const;
    // A value text: markers ("*OC" and the others) give their marker values;
    // numbers read with the decimal separator, in the C locale; values not in
    // Celsius are taken as Fahrenheit and converted. A text without a number
    // is no reading (kUnsetNoReading), like an empty field.
    double ParseValue(const CString& text, char decimalSeparator, int celsius) const
    {
        return ParseValueText(text.view(), decimalSeparator, celsius);
    }
    double ParseValueText(std::string_view text, char decimalSeparator, int celsius) const;
    double ParseTemperature(const CString& text, char decimalSeparator, int celsius) const
    {
        return ParseValue(text, decimalSeparator, celsius);
    }
    static bool IsPlainValue(double value);
    // The temperature scale a unit text names ("°C" or "C" 0, "°F" or "F"
    // 1), -1 for any other text.
    static int TemperatureScaleOfUnit(std::string_view unit);
    // A row naming the table's columns (the program's exports write one
    // after the '#' lines): text in its fields and no number or marker.
    static bool IsColumnNamesLine(const CCSVDataLine& line);
    // A table without its header whose rows carry sample numbers gives no
    // times: the rows are this far apart (in milliseconds). Without it
    // such a table is refused, and IsSampleNumberTable says why.
    void SetSampleNumberInterval(long long milliseconds) { m_sampleNumberInterval = milliseconds; }
    bool IsSampleNumberTable() const { return m_sampleNumberTable; }

protected:
    // Opens the file and reads the header lines (none is no error); the file
    // stays open at the first data line. False (2547) when it cannot be
    // opened.
    bool ReadHeaderLines();
    // Whether a header line holds a key the reader knows.
    bool HasRecognisedHeader() const;
    // A table without the '#' header, as the export writes it with the
    // header off: the header lines its column titles and rows say (the
    // separators, the time pattern, the probes' numbers and labels, the
    // file's name as the title), the file left at the first data line.
    // False where the file holds no such table.
    bool ReadColumnTitleLayout();
    void SetErrorText(unsigned id);
    void ClearHeader();
    bool FindKeyInt(int kind, int& value, int index = -1) const;
    CString FindKeyText(int kind, int index = -1) const;

    CString m_path;
    std::string m_text;
    bool m_fromText = false;
    CString m_errorText;
    CCSVTextFile m_file;
    // The picture and kind the last pattern of ParseTimeLength gave.
    mutable std::string m_cachedPattern;
    mutable std::string m_cachedPicture;
    mutable int m_cachedKind = -1;
    mutable int m_cachedPictureKind = 0;
    std::vector<std::unique_ptr<CCSVLine>> m_headerLines;
    const CUnitsFormatter* m_formatter = nullptr;
    int m_bRealTimeRecording = 0;
    // The step between the first rows of a table read without its header
    // (the rows carry their times): 0 for a file with a header.
    long long m_titleLayoutInterval = 0;
    // The sample interval of a table without its header whose rows carry
    // sample numbers instead of times (0: none given, such a table is
    // refused), and whether the last import met such a table.
    long long m_sampleNumberInterval = 0;
    bool m_sampleNumberTable = false;
};
