// Pages of the options sheet that show their tab and follow the options
// lock but edit nothing yet: the download-plus settings, the logger register
// and the operator-mode and technician settings.
#pragma once

#include "kalvix/options/ui/options_page.h"

class CGlobalOptionsLoggerDlg : public COptionsPage
{
public:
    enum { IDD = 805 };
    CGlobalOptionsLoggerDlg() : COptionsPage(IDD, 39107) {}
};

class CGlobalOptionsTechnicianMode : public COptionsPage
{
public:
    enum { IDD = 3121 };
    CGlobalOptionsTechnicianMode() : COptionsPage(IDD, 39109) {}
};

class CGlobalOptionsOperatorModeTechnician : public COptionsPage
{
public:
    enum { IDD = 3158 };
    CGlobalOptionsOperatorModeTechnician() : COptionsPage(IDD, 39111) {}
};

class CGlobalOptionsDownloadPlus : public COptionsPage
{
public:
    enum { IDD = 3030 };
    CGlobalOptionsDownloadPlus() : COptionsPage(IDD, 39113) {}
};
