/*
 * Turns two-byte trouble codes into their five-character text and keeps a list of them without
 * duplicates. Constructors and assignment set a code through FormatCode, so number and text cannot
 * drift apart. The list owns heap copies of what it is given and hands out copies, so a caller's
 * codes outlive a Clear.
 */
#include "engine/obdii_dtc.h"

namespace {

// Indexed by the top two bits of a code, so the order matters.
const char kLetters[4] = {'P', 'C', 'B', 'U'};

}  // namespace

ObdiiDtc::ObdiiDtc() : code_(0), ecuAddress_(0) { FormatCode(0); }

ObdiiDtc::ObdiiDtc(uint16_t code, uint32_t ecuAddress) : code_(0), ecuAddress_(ecuAddress) {
    FormatCode(code);
}

ObdiiDtc::ObdiiDtc(const ObdiiDtc& other) : code_(0), ecuAddress_(other.ecuAddress_) {
    FormatCode(other.code_);
}

ObdiiDtc& ObdiiDtc::operator=(const ObdiiDtc& other) {
    if (this != &other) {
        FormatCode(other.code_);
        ecuAddress_ = other.ecuAddress_;
    }
    return *this;
}

ObdiiDtc::~ObdiiDtc() = default;

// For 0xC123 the shift gives 3, hence U, and the mask leaves 0x0123: "U0123".
BaseString ObdiiDtc::CodeText(uint16_t code) {
    return BaseString::Formatted("%c%04X", kLetters[code >> 14], code & 0x3FFFu);
}

void ObdiiDtc::FormatCode(uint16_t code) {
    code_ = code;
    text_ = CodeText(code);
}

char ObdiiDtc::GetCodeLetter() const { return kLetters[code_ >> 14]; }

ObdiiDtcList::ObdiiDtcList() = default;

ObdiiDtcList::~ObdiiDtcList() { Clear(); }

ObdiiDtc ObdiiDtcList::GetAt(uint32_t index) const {
    return index < items_.Count() ? *Item(index) : ObdiiDtc();
}

bool ObdiiDtcList::AddDtc(const ObdiiDtc& dtc) {
    for (uint32_t i = 0; i < items_.Count(); ++i) {
        const ObdiiDtc* listed = Item(i);
        if (listed->GetCode() == dtc.GetCode() && listed->GetEcuAddress() == dtc.GetEcuAddress())
            return false;
    }
    items_.Add(new ObdiiDtc(dtc));
    return true;
}

bool ObdiiDtcList::ContainsCode(uint16_t code) const {
    for (uint32_t i = 0; i < items_.Count(); ++i) {
        if (Item(i)->GetCode() == code) return true;
    }
    return false;
}

void ObdiiDtcList::Clear() {
    while (items_.Count() > 0) {
        const ObdiiDtc* dtc = Item(items_.Count() - 1);
        // The slot goes first, so the array never holds a pointer to a deleted code.
        items_.RemoveAt(items_.Count() - 1);
        delete dtc;
    }
}
