// The logger page of the options sheet shows its tab and follows the
// options lock but edits nothing yet.
#pragma once

#include "kalvix/options/ui/options_page.h"

class CGlobalOptionsLoggerDlg : public COptionsPage
{
public:
    enum { IDD = 805 };
    CGlobalOptionsLoggerDlg() : COptionsPage(IDD, 39107) {}
};
