/*
 * Answers the service commands of a simulated logger from state held in memory, so that a later
 * read gives back what an earlier write stored. Answer picks a branch by command name and access
 * letter; the larger commands have a handler each. A true result means the command was recognised
 * and status and reply are filled, through Accept ('A' and data) or Refuse ('N' and a reason);
 * false leaves both untouched. Some commands rely on earlier ones: file transfers use the file
 * last opened, and interface tables the interface last selected. Configured counters and limits
 * make chosen commands fail or come up short.
 */
#include "vek21_service.h"

#include "logger_simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>

namespace loggersim {

namespace {

// Pads with zeros to the width, then keeps the leading characters, so the field length holds even
// for a value that is too large: 7 in three digits gives "007", but 1234 gives "123". A minus sign
// takes one of the places.
std::string ServiceDecimal(long value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*ld", digits, value);
    return std::string(text).substr(0, static_cast<size_t>(digits));
}



// Least significant byte first, whatever the host's order. The cast to unsigned keeps the shifts
// well defined for negative values: 400 (0x190) gives 90 01 00 00, and -1 gives four FF bytes.
std::string Le32(std::int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// Low byte first: 2100 (0x0834) gives 34 08. Building the string from a list of two characters
// keeps a zero byte, which a C string would end at.
std::string Le16(std::uint16_t value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// The path field of a file-system command: bytes up to the zero byte.
std::string ServicePath(const std::string& data, size_t from)
{
    // substr throws when it starts beyond the end, so a request too short to hold a path yields an
    // empty one here. A path without a zero byte runs to the end of the data.
    if (from > data.size())
        return std::string();
    const size_t end = data.find('\0', from);
    return data.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The reason travels as three digits in place of the data, so reason 4 is sent as "004".
void Refuse(int reason, char* status, std::string* reply)
{
    *status = 'N';
    *reply = ServiceDecimal(reason, 3);
}

void Accept(const std::string& data, char* status, std::string* reply)
{
    *status = 'A';
    *reply = data;
}

// The statistics table: columns 0 and 1 with temperatures of 25 and 30
// degrees, counters 1 to 9 (plus 10 in column 1) and durations of one and
// two hours; column 2 at 45 degrees for a minute.
std::string StatisticsTable()
{
    // Twenty zero bytes come first. Columns 0 and 1 take 48 bytes each (temperature, nine
    // counters, two durations) and column 2 only 8, which makes 124 bytes. Temperatures are in
    // sixteenths of a degree, so 25 degrees is stored as 400; durations are in seconds.
    std::string table(20, '\0');
    for (int column = 0; column < 2; ++column) {
        table += Le32(16 * (25 + 5 * column));
        for (int counter = 1; counter <= 9; ++counter)
            table += Le32(counter + 10 * column);
        table += Le32(3600) + Le32(7200);
    }
    table += Le32(16 * 45) + Le32(60);
    return table;
}

}  // namespace

// Overwrites single words of the configuration block and leaves the bytes around them alone. The
// block must already reach past byte 195, as the 244 bytes set by the constructor do, because the
// words are written by index without growing it.
void Vek21Service::SetConfigIdentity(int type, int serialNumber, int channels, int maxDegrees)
{
    const auto put = [this](size_t offset, std::uint32_t value) {
        for (size_t i = 0; i < 4; ++i)
            m_config[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(20, static_cast<std::uint32_t>(type));
    put(24, static_cast<std::uint32_t>(serialNumber));
    put(180, static_cast<std::uint32_t>(channels));
    // Sixteenths of a degree: a limit of 1300 is stored as 20800.
    put(184, static_cast<std::uint32_t>(maxDegrees * 16));
    // The data memory its details name.
    put(192, 524288);
}

namespace {

// A calibration certificate record of 1660 bytes: the code at 0, its layout
// version at 4, its size at 12, its reference and number at 20 and 22, the
// certificate's name at 24, the logger type at 40, boards of up to four
// type-K channels checked at five set points within ±0.5 °C from 660, each
// channel's readings at them from 1012 (a tenth of a degree low), the serial number
// at 1656.
std::string CertificateRecord(int type, int serialNumber, int channels, int number)
{
    std::string record(1660, '\0');
    // Copies four bytes of an int or a float as they lie in memory, so these fields follow the
    // host's byte order, unlike those made with Le32.
    const auto put = [&record](size_t at, const void* value) {
        for (size_t i = 0; i < 4; ++i)
            record[at + i] = static_cast<const char*>(value)[i];
    };
    const int version = 2;
    const int size = 1660;
    record[0] = 17;
    put(4, &version);
    put(12, &size);
    record.replace(20, 2, "SM");
    record[22] = static_cast<char>(number);
    // The single digit keeps the new text at exactly the eight characters it replaces. A longer
    // one would lengthen the record and shift the fields behind it.
    record.replace(24, 8, "SIM-000" + std::to_string(number % 10));
    put(40, &type);
    const float none = 9999.0f;
    // Six channels give board 0 four and board 1 two. A board takes 88 bytes (two words, ten set
    // points, ten differences), so the fourth ends at 1012, just where the readings begin.
    for (int board = 0; board * 4 < channels && board < 4; ++board) {
        const size_t at = 660 + 88 * static_cast<size_t>(board);
        const int kind = 2;
        const int count = std::min(4, channels - board * 4);
        put(at, &kind);
        put(at + 4, &count);
        for (int k = 0; k < 10; ++k) {
            // Set points are 100 to 500 degrees; the other five of the ten places hold 9999, the
            // mark for an unused entry.
            const float point = k < 5 ? 100.0f * static_cast<float>(k + 1) : none;
            const float difference = k < 5 ? 0.5f : none;
            put(at + 8 + 4 * static_cast<size_t>(k), &point);
            put(at + 48 + 4 * static_cast<size_t>(k), &difference);
        }
    }
    // Sixteen probes are written whatever the channel count, those beyond it filled with 9999,
    // since a place left at zero would read as a measured 0 degrees. Probe 0 reads 99.9 at the
    // first set point.
    for (int probe = 0; probe < 16; ++probe)
        for (int k = 0; k < 10; ++k) {
            const float reading = probe < channels && k < 5 ? 100.0f * static_cast<float>(k + 1) - 0.1f : none;
            put(1012 + 40 * static_cast<size_t>(probe) + 4 * static_cast<size_t>(k), &reading);
        }
    put(1656, &serialNumber);
    return record;
}

} // namespace

// Uses the interface count as it stands at the call, so that count has to be set beforehand. Live
// readings start at 21.0 degrees and rise by one per channel; once present, they change what
// InstantReadings answers to an empty request.
void Vek21Service::KeepFactoryRecords(int type, int serialNumber, int channels)
{
    m_liveReadings.clear();
    for (int c = 0; c < channels; ++c)
        m_liveReadings.push_back(21.0 + c);
    m_calibration[17] = CertificateRecord(type, serialNumber, channels, 1);
    // A logger of thermocouple interfaces keeps a certificate in each one's
    // table 3, its channels shared among them.
    const int interfaces = std::max(m_tiCount, 1);
    for (int ti = 0; ti < interfaces; ++ti)
        m_tiTables[{ti, 3}] = CertificateRecord(type, serialNumber + 1 + ti, channels / interfaces, ti + 1);
    m_calibration[23] = std::string(20, '\0') + "Power on\r\nClock set\r\nRun recorded\r\n";
}

Vek21Service::Vek21Service()
{
    // Each byte first holds its own offset, so a field read from the wrong place shows a
    // recognisable value.
    m_config.assign(244, '\0');
    for (size_t i = 0; i < m_config.size(); ++i)
        m_config[i] = static_cast<char>(i);
    // Word 1 is the table's layout version: a logger writes back only the
    // layouts it knows (up to 2).
    m_config[4] = 2;
    // Clears the offset pattern from the upper bytes of word 1; otherwise the little-endian word
    // would read 0x07060502 instead of 2.
    m_config[5] = m_config[6] = m_config[7] = 0;
    // A memory to dump: small enough to read over a serial line quickly.
    m_memory.resize(65536);
    // Adding the page number makes neighbouring pages of 256 bytes differ: 13 * 256 ends in a zero
    // byte, so without it byte 256 would equal byte 0. With it they are 1 and 0.
    for (size_t i = 0; i < m_memory.size(); ++i)
        m_memory[i] = static_cast<char>((i * 13 + i / 256) & 0xFF);
    m_info["BT"] = "BT Mod: RN42 v6.15\n";
}

// The result tells whether the command was recognised, not whether it succeeded: a refusal also
// returns true. Branches that test the access letter let other letters fall through to the final
// false.
bool Vek21Service::Answer(const std::string& name, char access, const std::string& data, char* status,
                          std::string* reply)
{
    if (name == "TEMP" && access == 'R') {
        // Three codes of five digits, in tenths of a degree above -200: 02250 less 2000 is 250
        // tenths.
        Accept("022500230002400", status, reply);  // 25.0, 30.0 and 40.0 degrees
        return true;
    }
    if (name == "BATT" && access == 'R') {
        Accept("01100850123203.91", status, reply);
        return true;
    }
    if (name == "STTS" && access == 'R') {
        Accept(StatisticsTable(), status, reply);
        return true;
    }
    if (name == "CIMP" && access == 'R') {
        Accept(InstantReadings(data), status, reply);
        return true;
    }
    if (name == "CRDG" && access == 'R') {
        // Four readings echoing the request, one of them a broken probe.
        Accept(data.substr(0, 7) + "004" + "002510" + "002520" + "065534" + "002530", status, reply);
        return true;
    }
    // A write replaces the whole block, its length included, and is acknowledged without data; the
    // next read returns those same bytes.
    if (name == "CONF") {
        if (access == 'W')
            m_config = data;
        Accept(access == 'R' ? m_config : std::string(), status, reply);
        return true;
    }
    if ((name == "LDET" || name == "MODE") && access == 'W') {
        (name == "LDET" ? m_detailsWritten : m_mode) = data;
        Accept(std::string(), status, reply);
        return true;
    }
    if (name == "CLOC" && access == 'W') {
        Accept(std::string(), status, reply);
        return true;
    }
    // A slot with nothing stored is still accepted, with status and times of zero: slot 7 gives
    // "070000" followed by 36 zeros.
    if (name == "RUNS" && access == 'R' && data.size() >= 2) {
        long slot = 0;
        if (!ParseNumber(data, 0, 2, 10, slot))
            return false;
        const auto stored = m_runSlots.find(static_cast<int>(slot));
        Accept(stored != m_runSlots.end() ? stored->second
                                          : RunSlotAnswer(static_cast<int>(slot), 0, "000000000000", "000000000000"),
               status, reply);
        return true;
    }
    if (name == "RUNS" && access == 'A' && data == "D") {
        ++m_runsFinished;
        Accept(std::string(), status, reply);
        return true;
    }
    if (name == "INFO" && access == 'R') {
        // InfoLine has no separate error result, so an empty line stands for an unknown topic and
        // becomes refusal 1.
        const std::string line = InfoLine(ServicePath(data, 0));
        if (line.empty())
            Refuse(1, status, reply);
        else
            Accept(line, status, reply);
        return true;
    }
    if (name == "CALI")
        return AnswerCalibration(access, data, status, reply);
    if (name == "TRIF")
        return AnswerTI(access, data, status, reply);
    if (name == "DUMP" && access == 'R')
        return AnswerMemory(data, status, reply);
    if (name == "FLSH" && access == 'A' && data.size() == 4) {
        m_flashCommands.push_back(data);
        Accept(data, status, reply);
        return true;
    }
    // "REZU" is the service program's name for the logger's own module.
    if (name == "RAEE" || name == "REZU" || name == "RXEE")
        return AnswerEeprom(name == "RXEE", access, data, status, reply);
    if (name == "DIRE")
        return AnswerDirectory(access, data, status, reply);
    if (name == "FILE")
        return AnswerFile(access, data, status, reply);
    if (name == "TSHT")
        return AnswerTestSheet(access, data, status, reply);
    if (name == "PROG")
        return AnswerProgram(access, data, status, reply);
    return false;
}

// Texts stored in m_info win over the built-in ones, so an entry for "MEM" or "FLASH" replaces the
// generated line. The zeroed buffer gives an empty string when no topic matches.
std::string Vek21Service::InfoLine(const std::string& topic) const
{
    if (const auto line = m_info.find(topic); line != m_info.end())
        return line->second;
    char text[96] = {};
    if (topic == "MEM" && !m_memory.empty())
        std::snprintf(text, sizeof text, "MEM Prog: %zu at 0x%08lX, RAM: 65536 at 0x20000000\nSecond line\n",
                      m_memory.size(), m_memoryBase);
    else if (topic == "FLASH" && m_flashSize > 0)
        std::snprintf(text, sizeof text, "FLASH IO: %lu at 0x%08lX\n", m_flashSize, m_flashBase);
    return text;
}

// A read of the data memory or the flash, by address; other addresses are
// refused with 128. Data that does not read as an address and a length is
// no memory read (false: another answer applies).
bool Vek21Service::AnswerMemory(const std::string& data, char* status, std::string* reply) const
{
    // The request is exactly 13 characters: eight hexadecimal digits of address and five decimal
    // digits of length.
    long address = 0;
    long length = 0;
    if (data.size() != 13 || !ParseNumber(data, 0, 8, 16, address) || !ParseNumber(data, 8, 5, 10, length))
        return false;
    const unsigned long at = static_cast<unsigned long>(address);
    std::string bytes;
    // The lower bound is tested first because the subtraction is unsigned: an address below the
    // base would wrap round to a huge offset. A read running past the end is cut short by substr.
    if (at >= m_memoryBase && at - m_memoryBase < m_memory.size()) {
        bytes = m_memory.substr(at - m_memoryBase, static_cast<size_t>(length));
    } else if (at >= m_flashBase && at - m_flashBase < m_flashSize) {
        const unsigned long offset = at - m_flashBase;
        const size_t count = static_cast<size_t>(std::min<unsigned long>(static_cast<unsigned long>(length),
                                                                         m_flashSize - offset));
        // Flash beyond the loaded image reads as FF. With an image of 100 bytes, 20 bytes from
        // offset 90 are ten from the image and ten FF.
        bytes.assign(count, '\xFF');
        if (offset < m_flash.size())
            bytes.replace(0, std::min(count, m_flash.size() - offset), m_flash, offset, count);
    } else {
        Refuse(128, status, reply);
        return true;
    }
    // The count is what is delivered, not what was asked for: 16 bytes requested four before the
    // end of memory come back with "00004".
    Accept(data.substr(0, 8) + ServiceDecimal(static_cast<long>(bytes.size()), 5) + bytes, status, reply);
    return true;
}

std::string Vek21Service::InstantReadings(const std::string& data) const
{
    if (data.empty() && !m_liveReadings.empty()) {
        // The channel count field has two digits, which limits the answer to 99 readings.
        const size_t channels = std::min<size_t>(m_liveReadings.size(), 99);
        std::string live = "1" + std::string("001") + "000000000" + ServiceDecimal(static_cast<long>(channels), 2) +
                           "000000";
        for (size_t i = 0; i < channels; ++i)
            live += Le16(static_cast<std::uint16_t>(std::lround(m_liveReadings[i] * 10.0) + 2000));
        return live;
    }
    // Four channels and one extra value per channel: readings of 10, 20, 30
    // and 40 degrees and the extra value 5 degrees, in each kind's layout.
    const char kind = data.size() >= 5 ? data[4] : '0';
    constexpr int f = 4;
    std::string values;
    if (kind == '9')
        return "X0000000004" + std::string(2, '\0');
    // Kind '4' mixes two scales: the channels are codes above -200 degrees (2100 is 10.0), while
    // the extra value is in sixteenths (80 is 5 degrees).
    if (kind == '4') {
        for (int i = 0; i < f; ++i)
            values += Le16(static_cast<std::uint16_t>(2000 + 100 * (i + 1)));
        values += Le16(16 * 5);
    } else if (kind == '5') {
        // Four blocks of five 32-bit words, then one of five 16-bit values, 90 bytes in all. Only
        // the last 32-bit block holds channel temperatures (160 is 10 degrees); the first three
        // hold running numbers such as 1000 to 1003, which show which block a reader took.
        for (int block = 0; block < 4; ++block) {
            for (int i = 0; i < f; ++i)
                values += Le32(block == 3 ? 16 * 10 * (i + 1) : 1000 * block + i);
            values += Le32(16 * 5);
        }
        for (int i = 0; i < f; ++i)
            values += Le16(static_cast<std::uint16_t>(2000 + 100 * (i + 1)));
        values += Le16(16 * 5);
    } else {
        for (int i = 0; i < f; ++i)
            values += Le32(kind == '3' ? 16 * 10 * (i + 1) : 100 + i);
        values += Le32(16 * 5);
    }
    return "X00000000" + ServiceDecimal(f, 2) + values;
}

bool Vek21Service::AnswerCalibration(char access, const std::string& data, char* status, std::string* reply)
{
    long area = 0;
    long offset = 0;
    long length = 0;
    if (access == 'A') {
        if (data.size() != 8)
            return false;
        Accept(data + ServiceDecimal(m_calibrateResult, 3), status, reply);
        return true;
    }
    // Transfers start with 11 characters: area (3), offset (5) and length (3). A write takes its
    // size from the bytes that follow, not from the length field.
    if (!ParseNumber(data, 0, 3, 10, area) || !ParseNumber(data, 3, 5, 10, offset) ||
        !ParseNumber(data, 8, 3, 10, length))
        return false;
    if (access == 'W') {
        // Offset 99999 stores nothing and only notes that the area's writing has ended. Handled as
        // an ordinary offset, it would grow the area to that size.
        if (offset == 99999) {
            m_calibrationEnded.insert(static_cast<int>(area));
        } else {
            std::string& stored = m_calibration[static_cast<int>(area)];
            const std::string bytes = data.substr(11);
            // Grows the area first, filling any gap with FF: four bytes written at offset 8 of an
            // empty area leave 12 bytes, the first eight FF.
            if (stored.size() < static_cast<size_t>(offset) + bytes.size())
                stored.resize(static_cast<size_t>(offset) + bytes.size(), '\xFF');
            stored.replace(static_cast<size_t>(offset), bytes.size(), bytes);
        }
        Accept(data.substr(0, 11), status, reply);
        return true;
    }
    const auto stored = m_calibration.find(static_cast<int>(area));
    // Reading at or beyond the end is refused with 128, so a reader going on block by block meets
    // a refusal after the last byte; a block across the end is merely shorter.
    if (stored == m_calibration.end() || offset >= static_cast<long>(stored->second.size())) {
        Refuse(128, status, reply);
        return true;
    }
    const std::string bytes = stored->second.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
    Accept(data.substr(0, 8) + ServiceDecimal(static_cast<long>(bytes.size()), 3) + bytes, status, reply);
    return true;
}

bool Vek21Service::AnswerTI(char access, const std::string& data, char* status, std::string* reply)
{
    long number = 0;
    if (access == 'A') {
        if (data == "00") {
            Accept("00" + ServiceDecimal(m_tiCount, 2), status, reply);
            return true;
        }
        if (data.size() != 4 || !ParseNumber(data, 2, 2, 10, number))
            return false;
        // Interfaces count from 0, so with two of them 0 and 1 are accepted and 2 is refused.
        if (number >= m_tiCount) {
            Refuse(2, status, reply);
            return true;
        }
        // The selection stays in force for the table reads and writes that follow, which carry no
        // interface number themselves.
        if (data.compare(0, 2, "02") == 0) {
            m_selectedTI = static_cast<int>(number);
            Accept(data, status, reply);
        } else {
            // The TI's description: 300 bytes naming it.
            std::string description(300, '\0');
            // The alphabet starts one letter later for each interface (0 at 'A', 1 at 'B'), so the
            // descriptions can be told apart.
            for (size_t i = 0; i < description.size(); ++i)
                description[i] = static_cast<char>('A' + (i + static_cast<size_t>(number)) % 26);
            Accept(description, status, reply);
        }
        return true;
    }
    long address = 0;
    long length = 0;
    if (!ParseNumber(data, 0, 8, 16, address) || !ParseNumber(data, 8, 5, 10, length))
        return false;
    // The upper 16 bits of the address are the table and the lower 16 the offset in it: 00030010
    // is table 3, offset 16, of the selected interface.
    const std::pair<int, int> key(m_selectedTI, static_cast<int>(address >> 16));
    const size_t offset = static_cast<size_t>(address & 0xFFFF);
    if (access == 'W') {
        std::string& table = m_tiTables[key];
        const std::string bytes = data.substr(13);
        if (table.size() < offset + bytes.size())
            table.resize(offset + bytes.size(), '\0');
        table.replace(offset, bytes.size(), bytes);
        Accept(data.substr(0, 13), status, reply);
        return true;
    }
    std::string table;
    if (const auto stored = m_tiTables.find(key); stored != m_tiTables.end())
        table = stored->second;
    else
        table = std::string(12, '\0') + Le32(0) + Le32(-1);  // no table stored
    size_t count = static_cast<size_t>(length);
    // A limit of zero or more caps reads that start beyond offset 0, while the first read of a
    // table is still served in full. A negative limit means no cap.
    if (m_tiStepLimit >= 0 && offset > 0)
        count = std::min(count, static_cast<size_t>(m_tiStepLimit));
    // Unlike a calibration area, a table read past its end is accepted, with the count "00000".
    const std::string bytes = offset < table.size() ? table.substr(offset, count) : std::string();
    Accept(data.substr(0, 8) + ServiceDecimal(static_cast<long>(bytes.size()), 5) + bytes, status, reply);
    return true;
}

bool Vek21Service::AnswerEeprom(bool receiver, char access, const std::string& data, char* status, std::string* reply)
{
    // A receiver request has a bank byte before the address byte; the others start with the
    // address.
    const size_t addressAt = receiver ? 1 : 0;
    if (data.size() < addressAt + (access == 'W' ? 2 : 1))
        return false;
    // Each well-formed request uses up one busy refusal, so repeating it succeeds in the end.
    // Requests that are too short were turned away above and do not count.
    if (m_eepromBusy > 0) {
        --m_eepromBusy;
        Refuse(14, status, reply);
        return true;
    }
    // The low seven bits give receiver banks 0 to 127, so 255 for the logger's own module cannot
    // collide with one.
    const int bank = receiver ? (static_cast<unsigned char>(data[0]) & 0x7F) : 255;
    std::string& eeprom = m_eeproms[bank];
    // A bank is filled when first used, each byte being its address XOR 5A, so address 0 reads 5A
    // until it is written.
    if (eeprom.size() < 256) {
        eeprom.resize(256);
        for (size_t i = 0; i < 256; ++i)
            eeprom[i] = static_cast<char>(i ^ 0x5A);
    }
    // Unsigned, because a plain char may be negative from 0x80 up and would index outside the 256
    // bytes.
    const auto address = static_cast<unsigned char>(data[addressAt]);
    if (access == 'W')
        eeprom[address] = data[addressAt + 1];
    // Reads the byte after a possible write, so one reply serves both: a write is answered with
    // the value now stored.
    Accept(data.substr(0, addressAt + 1) + eeprom[address], status, reply);
    return true;
}

bool Vek21Service::AnswerDirectory(char access, const std::string& data, char* status, std::string* reply)
{
    if (access == 'R') {
        std::string directory = ServicePath(data, 0);
        // The closing slash makes "/logs" and "/logs/" equal and keeps the prefix test below from
        // taking "/logs2/a" for an entry of "/logs".
        if (!directory.empty() && directory.back() != '/')
            directory += '/';
        // The root needs no entry of its own. Other folders are stored without the closing slash,
        // so it is removed for the lookup.
        if (directory != "/" && !m_directories.count(directory.substr(0, directory.size() - 1))) {
            Refuse(3, status, reply);
            return true;
        }
        // As the logger lists them: a folder's name after a "/".
        std::string listing;
        // Lists direct entries only: a further slash after the folder's prefix means the path lies
        // deeper. Under "/", "/a" is listed and "/a/b" is not.
        const auto list = [&](const std::string& path, const char* prefix) {
            if (path.compare(0, directory.size(), directory) != 0 || path.size() <= directory.size() ||
                path.find('/', directory.size()) != std::string::npos)
                return;
            const auto extra = m_listingExtras.find(path);
            listing += prefix + path.substr(directory.size()) +
                       (extra != m_listingExtras.end() ? "," + extra->second : std::string()) + "\n";
        };
        for (const std::string& path : m_directories)
            list(path, "/");
        for (const auto& file : m_files)
            list(file.first, "");
        Accept(listing, status, reply);
        return true;
    }
    if (access != 'A' || data.empty())
        return false;
    const std::string path = ServicePath(data, 1);
    if (data[0] == 'C') {
        m_directories.insert(path);
    } else if (data[0] == 'D') {
        if (!m_directories.erase(path)) {
            Refuse(3, status, reply);
            return true;
        }
    } else {
        return false;
    }
    Accept(std::string(), status, reply);
    return true;
}

bool Vek21Service::AnswerFile(char access, const std::string& data, char* status, std::string* reply)
{
    if (access == 'A') {
        if (data.size() < 3)
            return false;
        // The path follows the action letter and two mode digits, which are present for the other
        // actions too.
        const std::string path = ServicePath(data, 3);
        long mode = 0;
        ParseNumber(data, 1, 2, 10, mode);
        const bool exists = m_files.count(path) != 0;
        switch (data[0]) {
        case 'O':
            // A negative entry in m_brokenReads makes opening for reading (mode 1) fail; an entry
            // of zero or more lets it open and limits the reads further down.
            if (auto broken = m_brokenReads.find(path); mode == 1 && broken != m_brokenReads.end() && broken->second < 0) {
                Refuse(4, status, reply);
                return true;
            }
            // Mode 8 creates a missing file and keeps the contents of an existing one. The other
            // modes need the file to exist, and mode 2 then empties it.
            if (mode == 8)
                m_files[path];
            else if (!exists) {
                Refuse(4, status, reply);
                return true;
            }
            if (mode == 2)
                m_files[path].clear();
            // One file is open at a time: opening another replaces it, and transfers name no path.
            m_openFile = path;
            break;
        case 'C':
            if (m_openFile == path)
                m_openFile.clear();
            break;
        case 'D':
            if (!m_files.erase(path)) {
                Refuse(4, status, reply);
                return true;
            }
            break;
        case 'S': {
            if (!exists) {
                Refuse(4, status, reply);
                return true;
            }
            // The size follows 28 filler characters as a 32-bit word, low byte first, making 32
            // bytes.
            std::string information(28, ' ');
            information += Le32(static_cast<std::int32_t>(m_files[path].size()));
            Accept(information, status, reply);
            return true;
        }
        default:
            return false;
        }
        Accept(std::string(), status, reply);
        return true;
    }
    long offset = 0;
    long length = 0;
    if (!ParseNumber(data, 0, 8, 10, offset) || !ParseNumber(data, 8, 3, 10, length))
        return false;
    if (m_openFile.empty()) {
        Refuse(5, status, reply);
        return true;
    }
    std::string& file = m_files[m_openFile];
    if (access == 'W') {
        // Counts down with each refused write, so the file takes writes again once the set number
        // of failures is used up.
        if (auto failing = m_failingWrites.find(m_openFile); failing != m_failingWrites.end() && failing->second > 0) {
            --failing->second;
            Refuse(6, status, reply);
            return true;
        }
        const std::string bytes = data.substr(11);
        if (file.size() < static_cast<size_t>(offset) + bytes.size())
            file.resize(static_cast<size_t>(offset) + bytes.size());
        file.replace(static_cast<size_t>(offset), bytes.size(), bytes);
        Accept(data.substr(0, 11), status, reply);
        return true;
    }
    // The entry is the number of bytes that can still be read: with 100, ten bytes from offset 90
    // pass and eleven are refused, even if the file is longer.
    if (auto broken = m_brokenReads.find(m_openFile); broken != m_brokenReads.end() && offset + length > broken->second) {
        Refuse(7, status, reply);
        return true;
    }
    // At the end of the file the answer is accepted with no bytes after the offset, which is how a
    // reader finds the end.
    const std::string bytes =
        static_cast<size_t>(offset) < file.size() ? file.substr(static_cast<size_t>(offset), static_cast<size_t>(length))
                                                  : std::string();
    Accept(data.substr(0, 8) + bytes, status, reply);
    return true;
}

bool Vek21Service::AnswerTestSheet(char access, const std::string& data, char* status, std::string* reply)
{
    long page = 0;
    if (!ParseNumber(data, 0, 3, 10, page))
        return false;
    constexpr size_t kPage = 500;
    if (access == 'W') {
        // Page 0 begins a new sheet and drops the old data, so it has to be written before the
        // other pages.
        if (page == 0) {
            m_sheetPage0 = data.substr(3);
            m_sheetData.clear();
        } else {
            // Cuts the data back to where this page starts, then appends it, so pages must come in
            // order. Sending page 2 again after 1200 bytes keeps the first 500 and drops page 3 as
            // well.
            m_sheetData.resize(std::min(m_sheetData.size(), (static_cast<size_t>(page) - 1) * kPage));
            m_sheetData += data.substr(3);
        }
        Accept(data.substr(0, 3), status, reply);
        return true;
    }
    if (m_sheetPage0.empty()) {
        Refuse(128, status, reply);
        return true;
    }
    if (page == 0) {
        Accept("000" + m_sheetPage0, status, reply);
        return true;
    }
    const size_t from = (static_cast<size_t>(page) - 1) * kPage;
    if (from >= m_sheetData.size()) {
        Refuse(128, status, reply);
        return true;
    }
    Accept(data.substr(0, 3) + m_sheetData.substr(from, kPage), status, reply);
    return true;
}

bool Vek21Service::AnswerProgram(char access, const std::string& data, char* status, std::string* reply)
{
    if (access == 'A' && data == "E") {
        m_programBlocks.clear();
        m_programmed = false;
    } else if (access == 'A' && data == "P") {
        if (m_programRefused) {
            Refuse(6, status, reply);
            return true;
        }
        m_programmed = true;
    } else if (access == 'W') {
        long block = 0;
        // A block is four digits of number and 512 bytes. A refused block uses up one pending
        // failure, and max stops that count at zero.
        if (data.size() != 516 || !ParseNumber(data, 0, 4, 10, block) || m_programFailures > 0) {
            m_programFailures = std::max(0, m_programFailures - 1);
            Refuse(6, status, reply);
            return true;
        }
        // Kept by number, so a block sent again replaces the earlier one and the order of arrival
        // does not matter.
        m_programBlocks[static_cast<int>(block)] = data.substr(4);
    } else {
        return false;
    }
    Accept(std::string(), status, reply);
    return true;
}

std::string Vek21Service::RunSlotAnswer(int slot, unsigned status, const std::string& start, const std::string& second)
{
    char head[8];
    // Two decimal digits of slot and four hexadecimal digits of status: slot 3 with status 0x400
    // gives "030400". The remainder and the mask keep the values to these widths, so the text fits
    // the eight bytes.
    std::snprintf(head, sizeof head, "%02d%04X", slot % 100, status & 0xFFFF);
    return head + start + second + "000000000000";
}

}  // namespace loggersim
