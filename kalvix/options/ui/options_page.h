// The base of the options sheet's pages: the sheet's options and lock, the
// help topic of the page's template, and tooltips for the pages that show a
// full path a static shows cut short.
#pragma once

#include "kalvix/controls/ui/custom_dlg.h"

class CGlobalOptions;
class CGlobalOptionsPropertySheet;

class COptionsPage : public CCustomPropertyPage
{
    Q_OBJECT

public:
    COptionsPage(UINT templateId, UINT captionId);
    ~COptionsPage() override;

    // Null outside an options sheet or without options.
    CGlobalOptionsPropertySheet* GetOptionsSheet() const;
    CGlobalOptions* GetGlobalOptions() const;
    // True outside a sheet, else the sheet's answer.
    bool CanEditOptions() const;
    // The help topic of the page's template.
    void OnHelp();

    // Every page enables its controls on activation only while the sheet
    // is unlocked.
    BOOL OnSetActive() override;

protected:
    // Enables or disables the page's controls; called on every activation.
    virtual void EnableControls(bool editable);
    void keyPressEvent(QKeyEvent* event) override;
};
