// The base of the program's property sheets: the dialog font of the options
// and the language, and on request an auto-close timer that cancels the sheet
// when nobody answers it for two minutes (sheets that stay open during a live
// session).
#pragma once

#include "kalvix/controls/ui/resizing_property_sheet.h"

#include <memory>

class CTimer;
struct STimerTick;

inline constexpr UINT kVtlSheetAutoCloseMs = 120000;

class CVtlPropertySheet : public CResizingPropertySheet
{
    Q_OBJECT

public:
    CVtlPropertySheet(UINT captionId, QWidget* parent = nullptr, UINT selectPage = 0, BOOL autoClose = FALSE);
    CVtlPropertySheet(const CString& caption, QWidget* parent = nullptr, UINT selectPage = 0,
                      BOOL autoClose = FALSE);
    ~CVtlPropertySheet() override;

    // The auto-close timer; null without the flag.
    CTimer* GetAutoCloseTimer() const { return m_autoClose.get(); }

private:
    void Setup(BOOL autoClose);
    // The timer's tick: stops it and cancels the sheet.
    int OnAutoClose(const STimerTick& tick);

    std::unique_ptr<CTimer> m_autoClose;
};
