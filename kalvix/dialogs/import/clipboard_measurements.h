#pragma once
// A table of probe temperatures pasted from a spreadsheet: one column per
// probe, one row per sample, no time column and no header row. The cells are
// kept as their texts (numbers rounded to the display decimals of
// temperatures, in the locale's decimal separator, or marker texts) in
// reading order; cell k belongs to row k / columns and column k % columns.

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <array>
#include <string>
#include <vector>

class CUnitsFormatter;

// Where the parser reads its text: the clipboard in the program, a fixed
// text in tests and benchmarks.
class IClipboardTextSource
{
public:
    virtual ~IClipboardTextSource() = default;
    // False when the clipboard cannot be opened.
    virtual bool Open() = 0;
    // The text on the clipboard (8-bit); false when it holds no text.
    virtual bool GetText(std::string& text) = 0;
    virtual void Close() = 0;
};

// A fixed text (or none) standing for the clipboard.
class CFixedClipboardText : public IClipboardTextSource
{
public:
    CFixedClipboardText() = default;
    explicit CFixedClipboardText(std::string text) : m_text(std::move(text)), m_hasText(true) {}
    bool Open() override { return m_canOpen; }
    bool GetText(std::string& text) override
    {
        if (m_hasText)
            text = m_text;
        return m_hasText;
    }
    void Close() override {}
    void SetCanOpen(bool on) { m_canOpen = on; }

private:
    std::string m_text;
    bool m_hasText = false;
    bool m_canOpen = true;
};

class CImportClipBoardMeasurements : public CObject
{
public:
    // Why a parse failed.
    enum EReason {
        reasonNone = 0,
        reasonNoText = 1,       // nothing on the clipboard (string 2759)
        reasonInvalidData = 2,  // a cell is neither a number nor a marker text (string 1359)
        reasonOutOfMemory = 3,  // the cells could not be stored
    };

    CImportClipBoardMeasurements();
    ~CImportClipBoardMeasurements() override;

    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    // Not owned; without a source the parse fails as if the clipboard could
    // not be opened.
    void SetTextSource(IClipboardTextSource* source) { m_source = source; }

    // Reads the text into the cells. The source separator is the decimal
    // separator of the pasted numbers. False with reason 1 or 2 (or 3 when
    // memory runs out); false without a reason when the clipboard cannot be
    // opened or no formatter is set.
    bool ParseClipboard(char sourceSeparator, int& reason);
    // The same from a text at hand.
    bool ParseText(const std::string& text, char sourceSeparator, int& reason);

    // The cells of readings already read (a column a probe, in °C, no
    // reading a missing cell), as a table the program's own text import
    // read gives them.
    void SetReadings(const std::vector<std::vector<double>>& columns);

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    char GetDecimalSeparator() const { return m_decimalSeparator; }

    // False, text unchanged, past the last cell.
    bool GetCellText(int index, CString& text) const;
    bool GetCellTextAndMarker(int index, CString& text, bool& isMarker) const;
    // Case-insensitive comparison with the nine marker texts.
    bool IsMarkerText(const CString& text) const;
    // The sample value of a cell text in °C (marker texts give their marker
    // value); isCelsius false converts from Fahrenheit.
    double ConvertCellValue(const CString& text, bool isCelsius) const;

    // The text stored for a cell a short row lacks (a "no value at that time"
    // marker).
    const CString& GetMissingCellText() const { return m_markerTexts[2]; }

private:
    // The marker text that equals the text ignoring case, or null.
    const CString* FindMarkerText(const char* text, std::size_t length) const;
    bool StoreCells(const std::string& text, char sourceSeparator, int& reason);
    // The stored text of one number cell; false when it is not a number.
    bool NormaliseNumber(const char* text, std::size_t length, char sourceSeparator, CString& out) const;

    std::vector<CString> m_cells;
    int m_rows = 0;
    int m_columns = 0;
    // Strings 33101 to 33108, then 33100.
    std::array<CString, 9> m_markerTexts;
    char m_decimalSeparator = '.';
    bool m_plainNumbersKept = false;
    const CUnitsFormatter* m_formatter = nullptr;
    IClipboardTextSource* m_source = nullptr;
};
