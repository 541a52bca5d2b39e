// A small picture (at most 24 by 24 pixels) with text entries (keyword and
// text, like the text chunks of a PNG file): read from picture files, written
// as PNG, and kept in documents with the picture as a BMP image in the child
// storage "MimicImage", stream "BMPImage".
//
// The picture is held as a 24-bit device-independent bitmap (rows from the
// bottom up); windows turn it into a bitmap of their own when they draw it.
#pragma once

#include "kalvix/foundation/pictures/dib.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

class CPngFile : public CObject
{
    DECLARE_SERIAL(CPngFile)
public:
    // Largest picture side kept; larger pictures are stretched to this size.
    static constexpr int kMaxSide = 24;
    // The corner colour when there is no picture.
    static constexpr DWORD kNoPictureColour = 0x0000FFFF;

    CPngFile() = default;
    CPngFile(const CPngFile& other);
    CPngFile& operator=(const CPngFile& other);
    ~CPngFile() override = default;

    // Replaces the picture and the entries by those of a picture file; true
    // when the file held a picture. When it does not, nothing changes.
    virtual bool LoadFromFile(const char* path);
    // Writes a PNG file with the entries as text chunks; 0 without a picture
    // (then no file is written) or when writing fails.
    virtual int SaveToFile(const char* path);
    // The picture (still owned by this object) or null.
    virtual HDIB GetBitmap() const { return m_pPicture.get(); }
    // The colour of the picture's top-left pixel as a Windows colour value
    // (red in the low byte); kNoPictureColour without a picture.
    virtual DWORD GetCornerColour() const { return m_dwCornerColour; }
    // The text of the first entry with the type's keyword; empty when none.
    virtual CString GetText(int nType) const;
    // Replaces the first such entry's text, or appends (keyword, text).
    virtual void SetText(int nType, const char* text);

    // Takes ownership of the picture (null clears it), shrinks it to 24 by 24
    // when larger, removes every entry and works out the corner colour.
    void SetBitmap(HDIB dib);

    void Serialize(CArchive& ar) override;

    CString GetName() const { return m_strName; }
    void SetName(const char* name) { m_strName = name ? name : ""; }
    int GetEntryCount() const { return static_cast<int>(m_keys.size()); }
    CString GetKey(int i) const { return m_keys.at(static_cast<std::size_t>(i)); }
    CString GetEntryText(int i) const { return m_texts.at(static_cast<std::size_t>(i)); }

    // The keyword of a text type ("Author", "Title", ... "URL"); empty for
    // an unknown type.
    static CString KeywordOf(int nType);

protected:
    CString m_strName;

private:
    // Holds a 24-bit copy of the picture, stretched to fit when needed.
    void TakePicture(DibPtr picture, bool bShrink);
    void UpdateCornerColour();

    DibPtr m_pPicture;
    DWORD m_dwCornerColour = 0;
    std::vector<CString> m_keys;
    std::vector<CString> m_texts;
};
