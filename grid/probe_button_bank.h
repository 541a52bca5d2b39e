// The probe-button bank cell: one cell holding a row of small buttons, one
// per probe, each switched on or off by the user, with an optional "more"
// button and a summary form. The choice lives in the cell's style; texts
// and colours shared by every bank of a grid live in its one control.
#pragma once

#include "platform/gridkit/gx_control.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QImage;

inline constexpr WORD GX_UA_BANK_INFO = 50286, GX_UA_BANK_MASKS = 50287;
// Property bits of a bank (attribute 50280).
inline constexpr DWORD GX_BANK_SUMMARY_FORM = 1, GX_BANK_DISABLED = 2;

enum GX_BUTTON_BANK_MODE
{
    GX_BANK_ALL_VISIBLE = 0,
    GX_BANK_PARTIAL = 1,
    GX_BANK_SUMMARY = 2,
    GX_BANK_NONE = 3
};

class CGXProbeButtonBank : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXProbeButtonBank)
    CGXProbeButtonBank(CGXGridCore* grid, WORD id = 50215) : CGXStatic(grid, id) {}

    void SetHashCharacter(const char* text);
    void SetNoneSelectedText(const char* text);
    void SetProbesText(const char* text);
    void SetButtonBankButtonTextColor(int index, COLORREF colour);
    COLORREF GetButtonBankButtonTextColor(int index) const;

    static BOOL GetProbeInformation(const CGXStyle& style, int& probes, int& visible, int& minimum);
    static int GetNumberOfProbes(const CGXStyle& style);
    static int GetNumberOfVisibleProbes(const CGXStyle& style);
    static int GetMinimumNumberOfOnProbes(const CGXStyle& style);
    void SetNumberOfProbes(CGXStyle& style, int probes);
    static BOOL AllProbesOff(const CGXStyle& style, int except, BOOL onlyEnabled);
    static BOOL AllProbesOn(const CGXStyle& style, int except, BOOL onlyEnabled);
    BOOL WillHashCharacterFit(CDC* dc, const CGXStyle& style, int width) const;

    // Buttons shown and whether every probe has one (else the last is "more").
    static int GetNumberOfButtonsToShow(const CGXStyle& style, BOOL& allShown);
    static int GetProbeNumber(const CGXStyle& style, int button);
    // The on value a button is drawn with: the press's preview while the
    // held pointer is over the pressed button, else its bit.
    static BOOL GetDrawProbeOn(const CGXStyle& style, int button);
    static BOOL GetButtonDownState(const CGXStyle& style, int& index, int& value);
    static void CalculateButtonWidth(const CGXStyle& style, const CRect& rect, int& width, int& remainder);
    // The first and last button that take one spare pixel (last < first: none).
    static void SpareButtons(int buttons, int remainder, int& first, int& last);
    int GetButtonFromPoint(const CGXStyle& style, CPoint point) const;
    static void GetSurroundingRect(const CRect& button, CRect& box);

    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL MouseMove(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonUp(UINT flags, CPoint pt, UINT hit) override;
    BOOL RButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL RButtonUp(UINT flags, CPoint pt, UINT hit) override;
    // A double click opens the cell: the probe its first click switched is
    // switched back, and the grid hears a click on the "more" button (the
    // owner opens the whole probe list).
    BOOL LButtonDblClk(UINT flags, CPoint pt) override;
    BOOL ReportsClicks() const override { return TRUE; }

protected:
    static DWORD GetProperties(const CGXStyle& style);
    static std::uint64_t GetProbeMask(const CGXStyle& style);
    static std::uint64_t GetEnabledProbeMask(const CGXStyle& style);
    static BOOL GetProbeOn(const CGXStyle& style, int index);
    static BOOL IsProbeEnabled(const CGXStyle& style, int index);
    static int GetNumberOfOnProbes(const CGXStyle& style);
    void SetProbeMask(CGXStyle& style, std::uint64_t mask);
    void SetProbeOn(CGXStyle& style, int index, BOOL on);
    void SetAllProbesOn(CGXStyle& style, BOOL on, int index, BOOL onlyEnabled);
    static BOOL ProcessMouseClick(const CGXStyle& style, int index, BOOL& more);
    void SetButtonDownState(CGXStyle& style, int index, int value);
    static int GetMousePointerOverCell(const CGXStyle& style);
    void SetMousePointerOverCell(CGXStyle& style, int over);

private:
    // The drawing itself; Draw keeps what it drew as pictures by everything
    // the drawing depends on (a screen of banks repeats the same few) and
    // copies them to the screen.
    void DrawBank(CDC* dc, CRect rect, const CGXStyle& style);
    // A probe button's label: its number, after the hash text when it fits.
    CString ProbeLabel(const CGXStyle& style, int button, BOOL withHash) const;
    std::string PictureKey(CDC* dc, const CRect& rect, const CGXStyle& style) const;
    using CGXControl::Store;
    void Store(const CGXStyle& style);
    BOOL IsInside(CPoint pt) const;
    static BOOL IsProbeButton(const CGXStyle& style, int button);
    // Tells the grid's owner of a click on the "more" button.
    void SendMoreClicked(UINT flags, CPoint pt);

    std::vector<COLORREF> m_textColours;
    CString m_hash, m_noneSelected, m_probesText;
    std::vector<std::pair<std::string, std::shared_ptr<QImage>>> m_pictures;
    // The probe the last left click switched (cell and button), until the
    // next press: a double click's first click is undone by it.
    ROWCOL m_switchedRow = 0, m_switchedCol = 0;
    int m_switchedButton = -1;
};
