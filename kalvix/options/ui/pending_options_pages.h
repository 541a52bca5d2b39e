// Pages of the options sheet that show their tab and follow the options
// lock but edit nothing yet: the download-plus settings and the logger
// register.
#pragma once

#include "kalvix/options/ui/options_page.h"

class CGlobalOptionsLoggerDlg : public COptionsPage
{
public:
    enum { IDD = 805 };
    CGlobalOptionsLoggerDlg() : COptionsPage(IDD, 39107) {}
};

class CGlobalOptionsDownloadPlus : public COptionsPage
{
public:
    enum { IDD = 3030 };
    CGlobalOptionsDownloadPlus() : COptionsPage(IDD, 39113) {}
};
