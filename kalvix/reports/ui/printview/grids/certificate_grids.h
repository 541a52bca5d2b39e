#pragma once
// The four printed tables of a calibration certificate page: the identity
// of the certificate and logger, the calibration equipment, the standards
// and laboratory temperature, and the readings per board. The caller owns
// the grids; the fonts stay the caller's.

#include <memory>

class CCalCertInfo;
class CDC;
class CFont;
class CPrintGrid;
class CUnitsFormatter;
class CVekfile;

struct SCertificateFonts
{
    CFont* text = nullptr;
    CFont* heading = nullptr;
    CFont* title = nullptr;
};

// The new identity layout applies to the whole report when its first
// certificate lists more than one equipment entry and the last one's name
// begins with "***".
bool IsNewCertificateLayout(const CCalCertInfo* first);

// certificateNumber counts from 1; run is given when the run's name is
// printed (new layout only). Null without a certificate.
std::unique_ptr<CPrintGrid> BuildCertificateIdentityGrid(CDC* dc, const CCalCertInfo* certificate,
                                                         const CVekfile* run, const CUnitsFormatter& units,
                                                         const SCertificateFonts& fonts, int certificateNumber,
                                                         int certificateCount, bool newLayout);
std::unique_ptr<CPrintGrid> BuildCertificateEquipmentGrid(CDC* dc, const CCalCertInfo* certificate,
                                                          const CUnitsFormatter& units, const SCertificateFonts& fonts);
std::unique_ptr<CPrintGrid> BuildCertificateStandardsGrid(CDC* dc, const CCalCertInfo* certificate,
                                                          const CUnitsFormatter& units, const SCertificateFonts& fonts);
std::unique_ptr<CPrintGrid> BuildCertificateReadingsGrid(CDC* dc, const CCalCertInfo* certificate,
                                                         const CUnitsFormatter& units, const SCertificateFonts& fonts);
