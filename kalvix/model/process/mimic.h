// A small picture that marks a place along the oven, and its picture file
// with a display name and a source text.
#pragma once

#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/storage/png_file.h"

class CMimicFile : public CPngFile
{
    DECLARE_SERIAL(CMimicFile)
public:
    // Text types of the entries that hold the source and the name.
    static constexpr int kSourceText = 0;   // "Author"
    static constexpr int kNameText = 1;     // "Title"

    CMimicFile() = default;
    CMimicFile(const CMimicFile& other);
    CMimicFile& operator=(const CMimicFile& other);
    ~CMimicFile() override = default;

    void Clear();
    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    CString GetSource() const { return m_strSource; }
    void SetSource(const CString& source) { m_strSource = source; }
    CString GetPath() const { return CPngFile::GetName(); }

    bool LoadFromFile(const char* path) override;
    int SaveToFile(const char* path) override;
    // Turns the picture by half a turn: pixel (x, y) becomes the old pixel
    // (width - 1 - x, height - 1 - y).
    void RotateHalfTurn();

    void Serialize(CArchive& ar) override;

private:
    CString m_strName;
    CString m_strSource;
};

class CMimic : public CObject
{
    DECLARE_SERIAL(CMimic)
public:
    CMimic() = default;
    CMimic(const CMimic& other);
    CMimic& operator=(const CMimic& other);
    ~CMimic() override = default;

    bool operator==(const CMimic& other) const;
    bool operator!=(const CMimic& other) const { return !(*this == other); }

    const CMillimeters& GetPosition() const { return m_position; }
    void SetPosition(const CMillimeters& position) { m_position = position; }
    const CMilliseconds& GetTime() const { return m_time; }
    void SetTime(const CMilliseconds& time) { m_time = time; }
    int GetPlacement() const { return m_nPlacement; }
    void SetPlacement(int placement) { m_nPlacement = placement; }
    CString GetName() const { return m_picture.GetName(); }
    void SetName(const CString& name) { m_picture.SetName(name); }
    const CMimicFile& GetPicture() const { return m_picture; }
    void SetPicture(const CMimicFile& picture) { m_picture = picture; }
    CString GetSource() const { return m_picture.GetSource(); }
    void SetSource(const CString& source) { m_picture.SetSource(source); }
    // Pictures converted from legacy run files carry a source text that
    // starts with "_v4" and goes on.
    bool IsLegacyPicture() const;

    void Serialize(CArchive& ar) override;

    CMimicFile m_picture;
    CMillimeters m_position;
    CMilliseconds m_time;
    int m_nPlacement = 1;
};
