#pragma once
// The readers of IDF 2.0 and IDF 3.0 files: the sections whose records
// differ between the versions (drilled holes, placements, placement
// outlines, keep-outs and regions, and the component definitions of the
// library file), and the version's keyword tables.
//
//   version  units           layers                      placement status
//   2.0      MM, TNM, THOU   TOP BOTTOM BOTH ALL         PLACED UNPLACED FIXED
//   3.0      MM, THOU        TOP BOTTOM BOTH INNER ALL   PLACED UNPLACED MCAD ECAD FIXED

#include "kalvix/prediction/idf/idf_reader.h"

class CIDFVersionReader : public CIDFReader
{
    DECLARE_DYNAMIC(CIDFVersionReader)
public:
    using CIDFReader::CIDFReader;

    BOOL ReadPlaceOutline(const CString& owner) override;
    BOOL ReadPlaceKeepout(const CString& owner) override;
    BOOL ReadPlaceRegion(const CString& owner) override;
    BOOL ReadDrilledHoles() override;
    BOOL ReadPlacement() override;
    BOOL ReadComponent(BOOL electrical) override;

protected:
    bool IsVersion3() const;
    // Reads the side and height record of a placement outline or keep-out
    // into the entity; FALSE when the section ends there.
    BOOL ReadSideHeight(CEntity& entity, bool keepout);
};

class CIDF20Reader : public CIDFVersionReader
{
    DECLARE_DYNAMIC(CIDF20Reader)
public:
    CIDF20Reader(const CString& boardPath, const CString& libraryPath, const CIdfTextSource* source = nullptr);

    int ParseLayers(const char* text) const override;
    int ParseUnits(const char* text) const override;
    int ParsePlacementStatus(const char* text) const override;
};

class CIDF30Reader : public CIDFVersionReader
{
    DECLARE_DYNAMIC(CIDF30Reader)
public:
    CIDF30Reader(const CString& boardPath, const CString& libraryPath, const CIdfTextSource* source = nullptr);

    int ParseLayers(const char* text) const override;
    int ParseUnits(const char* text) const override;
    int ParsePlacementStatus(const char* text) const override;
};
