#pragma once
// CCommsInterpreter: the status codes a logger's exchanges raised, filed by
// class. Slot 0 takes the rounded value of each data error; slots 1 to 5 the
// status codes of their class. A slot keeps the last code of its class and a
// flag that says one was filed; Clear empties every slot (the communications
// manager clears it for each new logger object).
class CCommsInterpreter
{
public:
    static constexpr int kSlotCount = 6;

    CCommsInterpreter() = default;
    virtual ~CCommsInterpreter() = default;

    // Files a status code in the slot of its class; code 4 is not filed.
    void RecordStatusCode(int code);
    // Slot 0: the value of a data error.
    void RecordDataError(int value);
    // The flag of slot (1 to 5); its code goes to *code when given.
    int GetCode(int slot, int* code) const;
    int GetCode1(int* code) const { return GetCode(1, code); }
    int GetCode2(int* code) const { return GetCode(2, code); }
    int GetCode3(int* code) const { return GetCode(3, code); }
    int GetCode4(int* code) const { return GetCode(4, code); }
    int GetCode5(int* code) const { return GetCode(5, code); }
    // Whether the codes filed so far amount to a failure of the exchange:
    // any code of slots 1 to 3, a code of slot 4 other than 2, or one of
    // slot 5.
    int HasFailure() const;
    void Clear();
    // The slot a status code is filed in; -1 for code 4.
    static int SlotOfCode(int code);

private:
    int m_values[kSlotCount] = {};
    int m_flags[kSlotCount] = {};
};
