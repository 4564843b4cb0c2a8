#ifndef ORV_ENGINE_OBDII_DTC_H
#define ORV_ENGINE_OBDII_DTC_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"

// One diagnostic trouble code as a control module reported it: the two-byte SAE code (bits
// 14-15 the system letter P, C, B or U, bits 0-13 the number), its text ("P0301") and the ECU
// that reported it. Copied by value; the text always follows the code.
class ObdiiDtc {
public:
    ObdiiDtc();  // code 0 ("P0000"), ECU 0
    ObdiiDtc(uint16_t code, uint32_t ecuAddress);
    ObdiiDtc(const ObdiiDtc& other);
    ObdiiDtc& operator=(const ObdiiDtc& other);
    virtual ~ObdiiDtc();

    // Stores the code and formats its text as the letter and four hexadecimal digits.
    void FormatCode(uint16_t code);
    uint16_t GetCode() const { return code_; }
    const BaseString& GetCodeText() const { return text_; }
    // "P", "C", "B" or "U".
    char GetCodeLetter() const;
    uint32_t GetEcuAddress() const { return ecuAddress_; }
    void SetEcuAddress(uint32_t address) { ecuAddress_ = address; }

    // The text of a code, as FormatCode makes it.
    static BaseString CodeText(uint16_t code);

private:
    uint16_t code_;
    BaseString text_;
    uint32_t ecuAddress_;
};

// The codes found by the last trouble-code scan, in the order they were found. A code is
// listed once per reporting ECU.
class ObdiiDtcList {
public:
    ObdiiDtcList();
    virtual ~ObdiiDtcList();  // clears

    uint32_t GetCount() const { return items_.Count(); }
    // A copy of the code at the index; a default code (P0000, ECU 0) past the end.
    ObdiiDtc GetAt(uint32_t index) const;
    // Adds a copy unless the same code from the same ECU is listed. True when added.
    bool AddDtc(const ObdiiDtc& dtc);
    // Some listed code has this value, whatever its ECU.
    bool ContainsCode(uint16_t code) const;
    void Clear();

private:
    ObdiiDtcList(const ObdiiDtcList&) = delete;
    ObdiiDtcList& operator=(const ObdiiDtcList&) = delete;

    const ObdiiDtc* Item(uint32_t index) const {
        return static_cast<const ObdiiDtc*>(*items_.ItemPtr(index));
    }

    PtrArray items_;  // owned ObdiiDtc copies
};

#endif
