#pragma once
// The service side of the simulated 21-series logger: status reads
// ("TEMP", "BATT", "STTS", "CIMP", "CRDG", "CONF"), calibration areas
// ("CALI" R/A/W), TI tables ("TRIF"), the data memory ("DUMP"), the EEPROMs
// of the radio module and receivers ("RAEE", "RXEE"), a file system in
// memory ("DIRE", "FILE"), the test sheet ("TSHT"), firmware ("PROG"), the
// information query ("INFO") and the writes "LDET", "MODE", "CLOC". Written
// from the reply layouts alone; it shares nothing with the program.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace loggersim {

class Vek21Service
{
public:
    Vek21Service();

    // Answers a command it knows: status 'A' or 'N' and the reply data.
    // False for any other command.
    bool Answer(const std::string& name, char access, const std::string& data, char* status, std::string* reply);

    // ---- what the tests set up and look at
    // Calibration areas by number; reads past the end are refused with 128.
    std::map<int, std::string>& CalibrationAreas() { return m_calibration; }
    // The result code of "CALI" 'A' (0 success).
    void SetCalibrateResult(int code) { m_calibrateResult = code; }
    // Calibration tables whose end marker arrived.
    const std::set<int>& EndedCalibrationTables() const { return m_calibrationEnded; }
    // TI tables by (TI, table number); the TI count answers "TRIF" 'A' "00".
    std::map<std::pair<int, int>, std::string>& TITables() { return m_tiTables; }
    void SetTICount(int count) { m_tiCount = count; }
    int SelectedTI() const { return m_selectedTI; }
    // The TI read steps after the header deliver at most this many bytes
    // (negative: as asked).
    void SetTIStepLimit(int bytes) { m_tiStepLimit = bytes; }
    // The data memory, from MemoryBase() on; reads outside it and outside
    // the flash are refused. "INFO" "MEM" reports it unless InfoLines()
    // says otherwise.
    std::string& Memory() { return m_memory; }
    void SetMemoryBase(unsigned long base) { m_memoryBase = base; }
    unsigned long MemoryBase() const { return m_memoryBase; }
    // The external flash: FlashSize() bytes from FlashBase(), of which the
    // first are Flash() and the rest read erased (0xFF), as "INFO" "FLASH"
    // reports it unless InfoLines() says otherwise.
    std::string& Flash() { return m_flash; }
    void SetFlashArea(unsigned long base, unsigned long size)
    {
        m_flashBase = base;
        m_flashSize = size;
    }
    // EEPROM bytes by bank (255 the radio module) and address.
    std::map<int, std::string>& Eeproms() { return m_eeproms; }
    // The next n EEPROM accesses are answered busy ('N' 14).
    void SetEepromBusy(int n) { m_eepromBusy = n; }
    // The data of every flash command ("FLSH" 'A') in order.
    const std::vector<std::string>& FlashCommands() const { return m_flashCommands; }
    // The configuration table "CONF" answers (a write replaces it).
    void SetConfigTable(const std::string& table) { m_config = table; }
    // The table's identity as a logger of the persona keeps it: logger type
    // (offset 20), serial number (24), channels (180) and the maximum
    // internal temperature in sixteenths of a degree (184).
    void SetConfigIdentity(int type, int serialNumber, int channels, int maxDegrees);
    // What a logger of that kind keeps besides its runs, as it leaves the
    // factory: the live reading of each of its channels (21.0, 22.0, ...
    // degrees), its calibration certificate (area 17: boards of four
    // type-K channels checked at five set points, the serial number at
    // 1656), one in table 3 of each thermocouple interface (the serial
    // number + 1, + 2, ...) and its debug log (area 23, a 20-byte header
    // before the text).
    void KeepFactoryRecords(int type, int serialNumber, int channels);
    // Files and directories of the logger's file system, by path.
    std::map<std::string, std::string>& Files() { return m_files; }
    std::set<std::string>& Directories() { return m_directories; }
    // Text a listing shows after a file's name and a comma, by path.
    std::map<std::string, std::string>& ListingExtras() { return m_listingExtras; }
    // The next n writes of data into a file are refused, by path.
    std::map<std::string, int>& FailingWrites() { return m_failingWrites; }
    // A file the logger can deliver only in part, by path: a data read that
    // reaches past this many bytes is refused (the file broke off there);
    // below 0 the file is not even opened for reading.
    std::map<std::string, long>& BrokenReads() { return m_brokenReads; }
    // Test sheet: page 0 (306 bytes after the page number) and its data;
    // no page 0 means no sheet.
    std::string& TestSheetPage0() { return m_sheetPage0; }
    std::string& TestSheetData() { return m_sheetData; }
    // Programmed blocks by number, and whether "PROG" 'A' 'P' arrived.
    const std::map<int, std::string>& ProgramBlocks() const { return m_programBlocks; }
    // The next n program blocks are refused.
    void SetProgramBlockFailures(int n) { m_programFailures = n; }
    // The programming command ("PROG" 'A' 'P') refused: the logger keeps
    // the firmware it has.
    void SetProgramCommandRefused(bool refused) { m_programRefused = refused; }
    bool Programmed() const { return m_programmed; }
    // Stored-run slots ("RUNS" 'R' NN): the 42 answer characters by slot
    // (two digits, the status word in four hex digits, three date-times of
    // twelve digits); a slot not set answers an empty status. "RUNS" 'A'
    // "D" counts in RunsFinished.
    std::map<int, std::string>& RunSlots() { return m_runSlots; }
    int RunsFinished() const { return m_runsFinished; }
    // The answer of a slot from its status word and two date-times
    // (YYMMDDhhmmss).
    static std::string RunSlotAnswer(int slot, unsigned status, const std::string& start, const std::string& second);
    // Reply lines of "INFO" by topic, in place of those the memories give.
    std::map<std::string, std::string>& InfoLines() { return m_info; }
    const std::string& ConfigTable() const { return m_config; }
    const std::string& LastDetailsWritten() const { return m_detailsWritten; }
    const std::string& Mode() const { return m_mode; }
    // Live readings (degrees Celsius, thermocouple channels of one module):
    // with them a "CIMP" read without data answers them in the layout of
    // the current readings (module count, four module types, four channel
    // counts, then a code per channel); without them it keeps its fixed
    // answer.
    void SetLiveReadings(const std::vector<double>& readings) { m_liveReadings = readings; }

private:
    bool AnswerCalibration(char access, const std::string& data, char* status, std::string* reply);
    bool AnswerTI(char access, const std::string& data, char* status, std::string* reply);
    bool AnswerEeprom(bool receiver, char access, const std::string& data, char* status, std::string* reply);
    bool AnswerDirectory(char access, const std::string& data, char* status, std::string* reply);
    bool AnswerFile(char access, const std::string& data, char* status, std::string* reply);
    bool AnswerTestSheet(char access, const std::string& data, char* status, std::string* reply);
    bool AnswerProgram(char access, const std::string& data, char* status, std::string* reply);
    std::string InstantReadings(const std::string& data) const;

    std::map<int, std::string> m_calibration;
    int m_calibrateResult = 0;
    std::set<int> m_calibrationEnded;
    std::map<std::pair<int, int>, std::string> m_tiTables;
    int m_tiCount = 2;
    int m_selectedTI = -1;
    int m_tiStepLimit = -1;
    bool AnswerMemory(const std::string& data, char* status, std::string* reply) const;
    std::string InfoLine(const std::string& topic) const;

    std::string m_memory;
    unsigned long m_memoryBase = 0;
    std::string m_flash;
    unsigned long m_flashBase = 0x60000000UL;
    unsigned long m_flashSize = 0x800000UL;
    std::map<int, std::string> m_eeproms;
    int m_eepromBusy = 0;
    std::vector<std::string> m_flashCommands;
    std::map<std::string, std::string> m_files;
    std::set<std::string> m_directories;
    std::map<std::string, std::string> m_listingExtras;
    std::map<std::string, int> m_failingWrites;
    std::map<std::string, long> m_brokenReads;
    std::string m_openFile;
    std::string m_sheetPage0;
    std::string m_sheetData;
    std::map<int, std::string> m_programBlocks;
    bool m_programmed = false;
    int m_programFailures = 0;
    bool m_programRefused = false;
    std::map<std::string, std::string> m_info;
    std::map<int, std::string> m_runSlots;
    int m_runsFinished = 0;
    std::string m_config;
    std::string m_detailsWritten;
    std::string m_mode;
    std::vector<double> m_liveReadings;
};

}  // namespace loggersim
