// The calibration record a run file can carry: the analog board layout of
// the calibrated logger, the calibration's texts, dates and values, the
// equipment used, the settings of the calibration runs and the constants of
// the logger's boards. The program creates, copies, stores and reads these
// fields back; it interprets none of them.
//
// The stored form carries its own format version in its first word instead
// of a class record.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/logger/calibration_constants.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;

struct SAnalogBoardType
{
    int probeCount = 0;
    int boardType = 0;
};

struct SVek21AnalogBoardArray
{
    virtual ~SVek21AnalogBoardArray() = default;
    int valueA = 15;
    short valueB = 3150;
    std::vector<SAnalogBoardType> boards;
    int valueC = 0;
};

struct SEquipmentDetails
{
    virtual ~SEquipmentDetails() = default;
    CString text[5];   // equipment texts 1 to 5
};

struct SStringPair
{
    CString first;
    CString second;
};

class CCalibrationDetails : public CObject
{
    DECLARE_SERIAL(CCalibrationDetails)
public:
    static constexpr int kStoredVersion = 12;
    static constexpr int kTextBlockSize = 14;

    CCalibrationDetails();
    CCalibrationDetails(const CCalibrationDetails& other) = default;
    CCalibrationDetails& operator=(const CCalibrationDetails& other) = default;
    ~CCalibrationDetails() override = default;

    // Boards.
    SVek21AnalogBoardArray* GetBoards() { return &m_boards; }
    const SVek21AnalogBoardArray* GetBoards() const { return &m_boards; }
    void SetBoardList(const std::vector<SAnalogBoardType>& boards) { m_boards.boards = boards; }
    // Null out of range; a negative index raises the invalid-argument exception.
    SAnalogBoardType* GetBoard(int i);

    // Four indexed texts: empty / nothing for another index.
    CString GetIndexedText(int i) const;
    void SetIndexedText(int i, const CString& text);

    // Equipment lines and text pairs (copies out; out of range throws).
    void AddEquipment(const SEquipmentDetails& line) { m_equipment.push_back(line); }
    SEquipmentDetails GetEquipment(int i) const;
    int GetEquipmentCount() const { return static_cast<int>(m_equipment.size()); }
    void RemoveAllEquipment() { m_equipment.clear(); }
    void AddTextPair(const SStringPair& pair) { m_textPairs.push_back(pair); }
    int GetTextPairCount() const { return static_cast<int>(m_textPairs.size()); }
    void RemoveAllTextPairs() { m_textPairs.clear(); }

    // Run settings: out of range throws.
    void AddRunSettings(const CCalibrationRunSettings& s) { m_runSettings.push_back(s); }
    CCalibrationRunSettings* GetRunSettings(int i);
    int GetRunSettingsCount() const { return static_cast<int>(m_runSettings.size()); }
    void RemoveAllRunSettings() { m_runSettings.clear(); }

    // Constants: null out of range, set in range only.
    void AddConstants(const CCalibrationConstants& c) { m_constants.push_back(c); }
    CCalibrationConstants* GetConstants(int i);
    int GetConstantsCount() const { return static_cast<int>(m_constants.size()); }
    void RemoveAllConstants() { m_constants.clear(); }
    // The first table with identifier 127, -1 when none.
    int FindDefaultConstants() const;
    CCalibrationConstants* FindConstantsOfKind99();

    const CString* GetTextBlock() const { return m_textBlock; }

    // The value list: value 4 stands for an empty list and any index past
    // its end; a set at index 0 also sets value 4.
    double GetListValue(int i) const;
    void SetListValue(double x, int i);
    int GetListCount() const { return static_cast<int>(m_valueList.size()); }
    void RemoveAllListValues() { m_valueList.clear(); }

    // Board list helpers (board n counts from 1).
    static int GetFirstChannelOfBoard(const SVek21AnalogBoardArray* boards, int n);
    static bool GetChannelsOfBoard(const SVek21AnalogBoardArray* boards, int n, int& boardType,
                                   std::vector<int>& channels);
    int GetRunSettingsValueTotal() const;

    bool operator==(const CCalibrationDetails& other) const;

    void Serialize(CArchive& ar) override;

    CString m_strText1;
    double m_dPairA = 0.0;
    double m_dPairB = 0.0;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
    CString m_strText5 = "0";
    COleDateTime m_date1;
    CString m_strText6;
    CString m_strText7;
    CDegreesC m_temperature;
    CString m_strText8;
    CString m_strText9;
    int m_nInteger1 = 0;
    int m_nInteger2 = 0;
    int m_nInteger3 = 0;
    int m_nInteger4 = 0;
    double m_dValue3 = 0.0;
    int m_nInteger5 = 0;
    int m_nInteger6 = 0;
    CString m_strText10;
    COleDateTime m_date2;
    CString m_strText11;
    double m_dValue4 = 0.0;
    COleDateTime m_date3;
    CString m_strText12;
    CString m_strText13;

private:
    SVek21AnalogBoardArray m_boards;
    CString m_indexedTexts[4];
    std::vector<SEquipmentDetails> m_equipment;
    std::vector<SStringPair> m_textPairs;
    std::vector<CCalibrationRunSettings> m_runSettings;
    std::vector<CCalibrationConstants> m_constants;
    CString m_textBlock[kTextBlockSize];
    std::vector<double> m_valueList;
};
