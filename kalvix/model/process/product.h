// What travels through the oven: texts, dimensions, picture, probe map,
// layout settings, probe pictures and password.
#pragma once

#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <array>
#include <vector>

class CProduct : public CObject
{
    DECLARE_SERIAL(CProduct)
public:
    using Vector3 = std::array<double, 3>;

    CProduct();
    CProduct(const CProduct& other);
    CProduct& operator=(const CProduct& other);
    ~CProduct() override;

    virtual bool IsEqual(const CProduct& other) const;
    virtual CProduct* Clone() const;
    virtual void CopyFrom(const CProduct& source);
    // Only what shows where the probes sat, from another product: the
    // probe-map entries with the length and width their positions lie in,
    // a copy of the picture with its file and turn, the probe pictures, the
    // 3-D switch and view style, and the 3-D eye and direction. Names,
    // alignment, thickness and the file path stay.
    void CopyProbeMapFrom(const CProduct& source);
    virtual void SetProbeCount(int n, int renumberAll);
    virtual void ResetProbeMap();
    virtual int AddProbeMapEntry(const CProbeMapEntry& entry);
    virtual int InsertProbeMapEntry(int index, const CProbeMapEntry& entry);
    virtual int RemoveProbeMapEntry(int index);
    virtual void RemoveDisabledProbeMapEntries();
    virtual int SetProbeMapEntry(int index, const CProbeMapEntry& entry);
    virtual void RestoreProbeMapBackup();

    // Unsaved changes (not stored, not copied): set when the board's areal
    // masses were fitted to a measured run, so closing asks to save it.
    int IsModified() const { return m_bModified; }
    void SetModified(int modified) { m_bModified = modified; }

    int GetProductType() const { return m_nProductType; }
    void SetProductType(int type) { m_nProductType = type; }
    static bool IsValidProductType(int type) { return type >= 0 && type <= 2; }
    bool IsProductTypeOneOrTwo() const { return m_nProductType == 1 || m_nProductType == 2; }
    CString GetProductName() const { return m_strName; }
    void SetProductName(const CString& name) { m_strName = name; }
    CString GetFamily() const { return m_strFamily; }
    void SetFamily(const CString& family) { m_strFamily = family; }
    CString GetComments() const { return m_strComments; }
    void SetComments(const CString& comments) { m_strComments = comments; }
    HDIB GetImage() const { return m_pPicture; }
    void SetImage(HDIB picture);
    int GetPictureType() const { return m_nPictureType; }
    void SetPictureType(int type) { m_nPictureType = type; }
    CMillimeters GetLength() const { return m_length; }
    void SetLength(const CMillimeters& v) { m_length = v; }
    CMillimeters GetWidth() const { return m_width; }
    void SetWidth(const CMillimeters& v) { m_width = v; }
    CMillimeters GetThickness() const { return m_thickness; }
    void SetThickness(const CMillimeters& v) { m_thickness = v; }
    int GetProbeAlignmentMode() const { return m_bProbeAlignment; }
    void SetProbeAlignmentMode(int mode) { m_bProbeAlignment = mode; }
    int GetProbeAlignmentParameter() const { return m_nProbeAlignmentParameter; }
    void SetProbeAlignmentParameter(int p) { m_nProbeAlignmentParameter = p; }
    int IsReadOnlyAccepted() const { return m_bReadOnlyAccepted; }
    void SetReadOnlyAccepted(int accepted) { m_bReadOnlyAccepted = accepted; }
    int IsLocked() const { return m_bReadOnlyAccepted; }
    CString GetPassword() const { return m_strPassword; }
    void SetPassword(const CString& typed);
    bool IsPasswordProtected() const { return !m_strPassword.IsEmpty(); }
    int CheckPassword(const CString& typed) const;
    CString GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& path) { m_strFilePath = path; }
    int GetSpare() const { return m_nSpare; }
    void SetSpare(int spare) { m_nSpare = spare; }
    int IsUnlocked() const { return m_bUnlocked; }
    void SetUnlocked(int unlocked) { m_bUnlocked = unlocked; }
    int IsPredicted() const { return m_bPredicted; }
    void SetPredicted(int predicted) { m_bPredicted = predicted; }
    Vector3 GetVectorA() const { return m_vectorA; }
    void SetVectorA(const Vector3& v) { m_vectorA = v; }
    Vector3 GetVectorB() const { return m_vectorB; }
    void SetVectorB(const Vector3& v) { m_vectorB = v; }
    // The 3-D picture of the product. The stored record names these fields
    // by their place, the windows by what they mean:
    //   m_bLayered        the 3-D model flag (the product is shown as a 3-D
    //                     model: a rack of shelves, a kiln, a furnace load;
    //                     the survey report's "show in 3-D" switch)
    //   m_vectorA/B       the view kept when an interactive 3-D window
    //                     closes: eye position and view direction
    //   m_bLayoutOption   the alternate view (shelves drawn as outlines)
    //   m_nLayoutKind     the carrier code 0..4 (the kind of 3-D object:
    //                     food racks 0..2, 3 the conveyor's flat load, 4 a
    //                     kiln's shelves)
    //   m_nLayerCount     the food racks' shelf count
    //   m_nGridLayerCount, m_nGridSize
    //                     the kiln's (trolley's) two counts: columns, rows
    //   m_nOption14       the furnace load's view style, the shape of its
    //                     shelves: 0 rectangular, 1 round, 2 hexagonal (the
    //                     survey pages' and the enlarged preview's choice)
    //   m_bProbeMapOption the probe map page's alignment option
    //   m_strNote         the file the picture was taken from
    //   m_nOption13       the laminator's choice, 1 or 4 (the product
    //                     page offers it for a laminator oven)
    int Has3DModel() const { return m_bLayered; }
    void Set3DModel(int on) { m_bLayered = on ? 1 : 0; }
    void Get3DView(Vector3& eye, Vector3& direction) const
    {
        eye = m_vectorA;
        direction = m_vectorB;
    }
    void Set3DView(const Vector3& eye, const Vector3& direction)
    {
        m_vectorA = eye;
        m_vectorB = direction;
    }
    int Get3DAlternateView() const { return m_bLayoutOption; }
    void Set3DAlternateView(int on) { m_bLayoutOption = on ? 1 : 0; }
    int Get3DObjectKind() const { return m_nLayoutKind; }
    void Set3DObjectKind(int kind) { m_nLayoutKind = kind; }
    int GetShelfShape() const { return m_nOption14; }
    void SetShelfShape(int shape) { m_nOption14 = shape; }
    int GetLaminatorChoice() const { return m_nOption13; }
    void SetLaminatorChoice(int choice) { m_nOption13 = choice; }
    int GetAlignmentOption() const { return m_bProbeMapOption; }
    void SetAlignmentOption(int on) { m_bProbeMapOption = on; }
    // The file the product's picture was taken from (empty when unknown).
    CString GetPictureSourcePath() const { return m_strNote; }
    void SetPictureSourcePath(const CString& path) { m_strNote = path; }
    int GetLoadMask() const { return m_nLoadMask; }
    void SetLoadMask(int mask) { m_nLoadMask = mask; }
    int GetLayerCount() const { return m_nLayerCount; }
    // The row-and-column layout (a trolley's columns and rows of trays).
    int GetGridLayerCount() const { return m_nGridLayerCount; }
    int GetGridSize() const { return m_nGridSize; }

    void SetLayerCount(int k);
    void SetGridLayerCount(int k);

    int GetProbeMapEntryCount() const { return static_cast<int>(m_probeMap.size()); }
    CProbeMapEntry* GetProbeMapEntry(int i);
    const CProbeMapEntry* GetProbeMapEntry(int i) const;
    CProbeMapEntry* FindProbeMapEntry(int probeNumber);
    void SaveProbeMapBackup() { m_probeMapBackup = m_probeMap; }
    void RenumberProbes();
    int GetEnabledProbePosition(int i) const;
    int GetEntryOfEnabledPosition(int k) const;
    int CountEntriesOfMeasurementType(int type, int enabledOnly, int excludeSpecialProbes) const;
    bool HasSameProbePositions(const CProduct* other) const;
    int GetIndexOfSmallestX() const;
    int GetIndexOfLargestX() const;
    void NormaliseXPositions();
    void ClearProbePositions();

    CProbeBitmap* GetProbeBitmap(int i) const;
    CProbeBitmap* GetStandardProbeBitmap(int i) const;
    void AddProbeBitmap(CProbeBitmap* picture) { m_probeBitmaps.push_back(picture); }
    void AddStandardProbeBitmap(CProbeBitmap* picture) { m_standardProbeBitmaps.push_back(picture); }
    void InsertProbeBitmap(int index, CProbeBitmap* picture);
    void InsertStandardProbeBitmap(int index, CProbeBitmap* picture);
    void RemoveProbeBitmap(int index);
    void RemoveStandardProbeBitmap(int index);
    CProbeBitmap* FindProbeBitmapOfProbe(int probeNumber) const;

    void Reset();

    void Serialize(CArchive& ar) override;

    int m_nProductType = 0;
    CString m_strName;
    CString m_strFamily;
    CString m_strComments;
    HDIB m_pPicture = nullptr;
    int m_nPictureType = 0;
    CMillimeters m_length{100.0, kLengthMillimeters};
    CMillimeters m_width{100.0, kLengthMillimeters};
    CMillimeters m_thickness{100.0, kLengthMillimeters};
    std::vector<CProbeMapEntry> m_probeMap;
    std::vector<CProbeMapEntry> m_probeMapBackup;
    int m_bProbeAlignment = 0;
    int m_nProbeAlignmentParameter = 0;
    int m_bReadOnlyAccepted = 0;
    CString m_strPassword;
    CString m_strFilePath;
    int m_nSpare = 0;
    int m_bLayered = 0;
    int m_nLayerCount = 2;
    int m_nLayoutKind = 3;
    int m_nGridLayerCount = 3;
    int m_nGridSize = 2;
    int m_bUnlocked = 0;
    int m_bPredicted = 0;
    Vector3 m_vectorA{0.0, 0.0, 0.0};
    Vector3 m_vectorB{0.0, 1.0, 0.0};
    int m_bLayoutOption = 0;
    CString m_strNote;
    int m_bProbeMapOption = 1;
    CProbeBitmapList m_probeBitmaps;
    CProbeBitmapList m_standardProbeBitmaps;
    int m_nOption13 = 1;
    int m_nOption14 = 0;
    int m_nLoadMask = -1;
    int m_bModified = 0;

private:
    void LimitZ(int k);
};

// The product's picture file name (empty without a product).
inline void GetProductPictureFileName(const CProduct* product, CString& name)
{
    name = product ? product->GetPictureSourcePath() : CString();
}
