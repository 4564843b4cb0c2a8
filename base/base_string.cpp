/*
 * Implements two growable zero-terminated strings, BaseString over char and WideString over
 * char16_t, built on the same storage scheme. With capacity_ 0, data_ points at a shared empty
 * buffer that must be neither written nor freed; with a positive capacity_ it points at a malloc
 * block the string owns. Edits that lengthen the text first call Reserve, which may move the
 * block, then place the new units and update length_, which leaves out the terminator. Searches
 * return an offset or -1, and the substring methods build on those offsets and return new strings.
 * A failed allocation ends the process, so no method reports one.
 */
#include "base/base_string.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The shared empty buffers. They are never written (an empty string on them already reads as
// ""), so empty strings can be made and cleared on any thread without a data race.
char g_emptyText[4] = {0, 0, 0, 0};
char16_t g_emptyWide[4] = {0, 0, 0, 0};

// Slack added at each growth so that short appends do not reallocate every time. The first
// AppendChar on an empty string asks for 2 units and gets 18, which leaves room for 16 more
// characters.
const int64_t kGrowthReserve = 16;

// Also called for sizes refused before malloc was tried. It does not return, so callers carry on
// without an error path.
[[noreturn]] void OutOfMemory(int64_t bytes) {
    std::fprintf(stderr, "fatal: out of memory allocating %lld bytes for a string\n",
                 static_cast<long long>(bytes));
    std::abort();
}

// Capacity for a growth to n units; a result past the 32-bit range is treated like a failed
// allocation, which is what it would be on any real machine.
int32_t GrownCapacity(int64_t n, int32_t extra) {
    // Summed in 64 bits, so a result beyond the 32-bit range is seen by the test below instead of
    // wrapping.
    int64_t c = n + extra + kGrowthReserve;
    if (c > INT32_MAX) OutOfMemory(c);
    return static_cast<int32_t>(c);
}

// A text length that is to be grown into a block; lengths near the 32-bit limit are treated
// as a failed allocation.
int32_t CheckedSize(int64_t n) {
    // The margin of 32 covers the 16 units GrownCapacity adds, so a length accepted here still
    // fits after that addition when there is no extra growth.
    if (n > INT32_MAX - 2 * kGrowthReserve) OutOfMemory(n);
    return static_cast<int32_t>(n);
}

// A fixed set that does not depend on the locale. It also takes negative char values, which
// isspace must not be given.
bool IsTrimSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Bytes from 128 up pass through unchanged, so only ASCII letters ever match across case.
unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

BaseString FromBytes(const char* p, int32_t n) {
    BaseString r;
    if (n > 0) {
        // Must precede SetData, which drops the text when the string has no block of its own. A
        // zero or negative n skips both and gives an empty string without an allocation.
        r.Reserve(n + 1);
        r.SetData(p, n);
    }
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// BaseString: storage

char* BaseString::AllocBuffer(char* old, int32_t n) {
    // old must be null or a block from malloc; callers pass null when the string is on the shared
    // buffer, because realloc may not be given that address.
    void* p = old ? std::realloc(old, static_cast<size_t>(n)) : std::malloc(static_cast<size_t>(n));
    if (!p) OutOfMemory(n);
    return static_cast<char*>(p);
}

// Sets every field without releasing anything, so it is meant for constructors only; on a live
// string it would leak the block. A positive n yields a capacity of n + 16.
void BaseString::Init(int32_t n) {
    data_ = g_emptyText;
    capacity_ = 0;
    length_ = 0;
    extraGrowth_ = 0;
    if (n > 0) {
        int32_t c = GrownCapacity(n, 0);
        data_ = AllocBuffer(nullptr, c);
        capacity_ = c;
        data_[0] = 0;
    }
}

// Tells whether an argument points into this string's own block, whose bytes may shift or move
// during an edit. It tests against the capacity rather than the length, and is false on the shared
// buffer.
bool BaseString::InBuffer(const char* p) const {
    return capacity_ > 0 && p >= data_ && p < data_ + capacity_;
}

BaseString::BaseString() { Init(0); }

BaseString::BaseString(const BaseString& other) {
    // The + 1 for the terminator means even a copy of an empty string gets a block, of 0 + 1 + 16
    // = 17 bytes.
    Init(other.length_ + 1);
    AssignString(other);
}

BaseString::BaseString(const char* text) {
    size_t len = std::strlen(text);
    // Tested before the cast to 32 bits. INT32_MAX itself is refused too, since adding the
    // terminator would overflow.
    if (len >= static_cast<size_t>(INT32_MAX)) OutOfMemory(static_cast<int64_t>(len));
    Init(static_cast<int32_t>(len) + 1);
    AssignText(text);
}

BaseString::BaseString(int32_t reserved) { Init(reserved); }

BaseString::~BaseString() {
    // The shared buffer did not come from malloc and must not reach free.
    if (capacity_ > 0) std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
    length_ = 0;
    extraGrowth_ = 0;
}

// n counts the terminator. The text is kept and the block never shrinks; with capacity 18 and no
// extra growth, a request for 20 gives 36. Pointers into the old block are invalid after a growth.
void BaseString::Reserve(int32_t n) {
    if (capacity_ >= n) return;
    int32_t c = GrownCapacity(n, extraGrowth_);
    data_ = AllocBuffer(capacity_ > 0 ? data_ : nullptr, c);
    if (capacity_ == 0) data_[0] = 0;  // fresh block: nothing to keep
    capacity_ = c;
}

// Unlike Reserve, this discards the text and allocates exactly n bytes with no slack. With n of
// zero or less the string goes back to the shared buffer.
void BaseString::Reallocate(int32_t n) {
    if (capacity_ > 0) std::free(data_);
    data_ = g_emptyText;
    capacity_ = 0;
    length_ = 0;
    if (n > 0) {
        data_ = AllocBuffer(nullptr, n);
        capacity_ = n;
        data_[0] = 0;
    }
}

// Does not grow: the caller must already have reserved len + 1 bytes.
void BaseString::SetData(const char* data, int32_t len) {
    if (capacity_ == 0) {  // only an empty text fits on the shared buffer
        length_ = 0;
        return;
    }
    // memmove, because AssignText may pass a tail of this same buffer, which overlaps the
    // destination.
    if (len > 0) std::memmove(data_, data, static_cast<size_t>(len));
    data_[len] = 0;
    length_ = len;
}

BaseString& BaseString::AssignString(const BaseString& other) {
    if (&other == this) return *this;
    // Both are empty already, so the string can stay on the shared buffer without allocating.
    if (capacity_ == 0 && other.length_ == 0) return *this;
    Reserve(other.length_ + 1);
    SetData(other.data_, other.length_);
    return *this;
}

BaseString& BaseString::AssignText(const char* text) {
    if (text == data_) return *this;
    size_t len = std::strlen(text);
    if (len >= static_cast<size_t>(INT32_MAX)) OutOfMemory(static_cast<int64_t>(len));
    if (capacity_ == 0 && len == 0) return *this;
    // A text inside this buffer is never longer than the current text, so no reallocation
    // happens before the copy.
    Reserve(static_cast<int32_t>(len) + 1);
    SetData(text, static_cast<int32_t>(len));
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Comparison and search

int BaseString::Compare(const char* text) const {
    // Compared as unsigned bytes, so bytes from 128 up sort after ASCII whether or not char is
    // signed. The loop stops at the first difference or at the end of this text, and a text that
    // is a prefix of the other sorts first.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(data_);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    if (*a == *b) return 0;
    return *a < *b ? -1 : 1;
}

int BaseString::CompareNoCase(const char* text) const {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(data_);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    for (;; ++a, ++b) {
        // The result is the difference of the folded bytes, so only its sign matters: "a" against
        // "C" gives 97 - 99 = -2. When the bytes agree, a zero here means both texts have ended.
        int d = FoldAscii(*a) - FoldAscii(*b);
        if (d != 0 || *a == 0) return d;
    }
}

// An empty text is found at offset 0, whereas FindLastText gives -1 for it.
int32_t BaseString::FindText(const char* text) const {
    const char* p = std::strstr(data_, text);
    return p ? static_cast<int32_t>(p - data_) : -1;
}

int32_t BaseString::FindChar(char ch) const {
    // strchr would match the terminator and return the length as if the character had been found.
    if (ch == 0) return -1;
    const char* p = std::strchr(data_, ch);
    return p ? static_cast<int32_t>(p - data_) : -1;
}

int32_t BaseString::FindLastText(const char* text) const {
    size_t n = std::strlen(text);
    // strstr finds an empty text at once and from would not advance, so the loop would never end.
    if (n == 0) return -1;
    int32_t last = -1;
    const char* from = data_;
    while (const char* p = std::strstr(from, text)) {
        last = static_cast<int32_t>(p - data_);
        from = p + n;
    }
    return last;
}

int32_t BaseString::FindLastChar(char ch) const {
    if (ch == 0) return -1;
    const char* p = std::strrchr(data_, ch);
    return p ? static_cast<int32_t>(p - data_) : -1;
}

// Matches do not overlap: "aa" occurs twice in "aaaa". ReplaceFrom computes its final size from
// this count, so both must step through the text in the same way. A start equal to the length is
// allowed and counts nothing.
int32_t BaseString::CountOccurrences(int32_t start, const char* text) const {
    size_t n = std::strlen(text);
    if (n == 0 || start < 0 || start > length_) return 0;
    int32_t count = 0;
    const char* from = data_ + start;
    while (const char* p = std::strstr(from, text)) {
        ++count;
        from = p + n;
    }
    return count;
}

bool BaseString::StartsWithText(const char* text) const {
    size_t n = std::strlen(text);
    // An empty prefix is reported as no match. strncmp stops at the terminator when this string is
    // shorter than text.
    return n > 0 && std::strncmp(data_, text, n) == 0;
}

bool BaseString::StartsWithChar(char ch) const { return ch != 0 && data_[0] == ch; }

bool BaseString::EndsWithText(const char* text) const {
    int32_t n = static_cast<int32_t>(std::strlen(text));
    if (n == 0) return false;
    int32_t i = FindLastText(text);
    return i != -1 && i == length_ - n;
}

bool BaseString::EndsWithChar(char ch) const {
    int32_t i = FindLastChar(ch);
    return i != -1 && i + 1 == length_;
}

// ---------------------------------------------------------------------------------------------
// Substrings

BaseString BaseString::Left(int32_t n) const {
    // Only the upper end is cut here; a negative n becomes an empty string in FromBytes.
    if (n > length_) n = length_;
    return FromBytes(data_, n);
}

BaseString BaseString::Mid(int32_t start, int32_t count) const {
    if (start < 0 || start >= length_) return BaseString();
    // Compared by subtraction because start + count could overflow. It lets callers pass length_
    // to mean "to the end".
    if (count > length_ - start) count = length_ - start;
    return FromBytes(data_ + start, count);
}

// With '.' on "a.b.c" this gives "a", BeforeLastChar "a.b", AfterFirstChar "b.c" and AfterLastChar
// "c". When the character is absent, this method and AfterLastChar return the whole string, the
// other two an empty one.
BaseString BaseString::BeforeFirstChar(char ch) const {
    int32_t i = FindChar(ch);
    return i < 0 ? *this : Left(i);
}

BaseString BaseString::BeforeFirstText(const char* text) const {
    int32_t i = FindText(text);
    return i < 0 ? *this : Left(i);
}

BaseString BaseString::BeforeLastChar(char ch) const {
    int32_t i = FindLastChar(ch);
    return i <= 0 ? BaseString() : Left(i);
}

BaseString BaseString::AfterFirstChar(char ch) const {
    int32_t i = FindChar(ch);
    // A match on the last character makes the start equal to length_, for which Mid returns an
    // empty string.
    return i < 0 ? BaseString() : Mid(i + 1, length_);
}

BaseString BaseString::AfterFirstText(const char* text) const {
    int32_t i = FindText(text);
    if (i < 0) return BaseString();
    return Mid(i + static_cast<int32_t>(std::strlen(text)), length_);
}

BaseString BaseString::AfterLastChar(char ch) const {
    int32_t i = FindLastChar(ch);
    return i < 0 ? *this : Mid(i + 1, length_);
}

BaseString BaseString::AfterLastText(const char* text) const {
    int32_t i = FindLastText(text);
    if (i < 0) return *this;
    return Mid(i + static_cast<int32_t>(std::strlen(text)), length_);
}

// ---------------------------------------------------------------------------------------------
// Editing

BaseString& BaseString::Clear() {
    length_ = 0;
    // The block is kept for reuse; the shared buffer already reads as empty and must not be
    // written.
    if (capacity_ > 0) data_[0] = 0;
    return *this;
}

BaseString& BaseString::TrimLeft() {
    int32_t k = 0;
    while (k < length_ && IsTrimSpace(data_[k])) ++k;
    if (k > 0) {
        // The + 1 carries the terminator along: for "  ab" k is 2, three bytes move and the length
        // becomes 2.
        std::memmove(data_, data_ + k, static_cast<size_t>(length_ - k + 1));
        length_ -= k;
    }
    return *this;
}

BaseString& BaseString::TrimRight() {
    int32_t i = length_ - 1;
    int32_t count = 0;
    while (i >= 0 && IsTrimSpace(data_[i])) {
        --i;
        ++count;
    }
    if (count > 0) {
        // i is now the last character kept, or -1 when the text was all spaces, which puts the
        // terminator at index 0.
        data_[i + 1] = 0;
        length_ -= count;
    }
    return *this;
}

BaseString& BaseString::Trim() {
    TrimLeft();
    return TrimRight();
}

BaseString& BaseString::MakeUpper() {
    for (int32_t i = 0; i < length_; ++i) {
        if (data_[i] >= 'a' && data_[i] <= 'z') data_[i] = static_cast<char>(data_[i] - 'a' + 'A');
    }
    return *this;
}

BaseString& BaseString::Insert(int32_t position, const char* text) {
    if (position < 0 || position > length_) return *this;
    if (InBuffer(text)) {
        // Reserve could free the block text points into, and the shift below could overwrite it.
        // The copy has its own block, so the second call does not come back here.
        BaseString copy(text);
        return Insert(position, copy.data_);
    }
    size_t n = std::strlen(text);
    if (n == 0) return *this;
    int32_t len = static_cast<int32_t>(n);
    Reserve(CheckedSize(static_cast<int64_t>(length_) + len + 1));
    // Opens the gap by moving the tail with its terminator: inserting "XY" at 1 in "abc" moves the
    // 3 bytes of "bc" and its zero from index 1 to 3.
    std::memmove(data_ + position + len, data_ + position,
                 static_cast<size_t>(length_ - position + 1));
    std::memcpy(data_ + position, text, n);
    length_ += len;
    return *this;
}

// A zero ch makes the text empty, so Insert leaves the string unchanged.
BaseString& BaseString::PrependChar(char ch) {
    char text[2] = {ch, 0};
    return Insert(0, text);
}

BaseString& BaseString::AppendText(const char* text) {
    size_t n = std::strlen(text);
    if (n == 0) return *this;
    int32_t len = static_cast<int32_t>(n);
    // Kept as an offset because Reserve may free the block before the copy is made.
    std::ptrdiff_t offset = InBuffer(text) ? text - data_ : -1;
    Reserve(CheckedSize(static_cast<int64_t>(length_) + len + 1));
    if (offset >= 0) text = data_ + offset;  // the buffer may have moved
    std::memcpy(data_ + length_, text, n);
    length_ += len;
    // Only n bytes were copied, without text's terminator: when a string is appended to itself,
    // the copy has already overwritten that zero.
    data_[length_] = 0;
    return *this;
}

BaseString& BaseString::AppendChar(char ch) {
    // The 2 stands for the new character and the terminator.
    Reserve(CheckedSize(static_cast<int64_t>(length_) + 2));
    data_[length_++] = ch;
    data_[length_] = 0;
    return *this;
}

// Copies by stored length rather than up to the first zero byte, so unlike AppendText it needs no
// strlen.
BaseString& BaseString::AppendString(const BaseString& other) {
    int32_t n = other.length_;
    if (n == 0) return *this;
    Reserve(CheckedSize(static_cast<int64_t>(length_) + n + 1));
    // Read other's pointer after the growth: appending a string to itself stays valid.
    std::memcpy(data_ + length_, other.data_, static_cast<size_t>(n));
    length_ += n;
    data_[length_] = 0;
    return *this;
}

BaseString& BaseString::Remove(int32_t position, int32_t count) {
    if (position < 0 || position > length_ || count <= 0) return *this;
    if (count > length_ - position) count = length_ - position;
    if (count == 0) return *this;
    // The tail moves down together with its terminator: removing 2 at position 1 from "abcdef"
    // moves the 4 bytes of "def" and its zero, leaving "adef".
    std::memmove(data_ + position, data_ + position + count,
                 static_cast<size_t>(length_ - position - count + 1));
    length_ -= count;
    return *this;
}

// An n above the length empties the string. A negative n gives a position past the end, and Remove
// then changes nothing.
BaseString& BaseString::RemoveLast(int32_t n) {
    if (n > length_) n = length_;
    return Remove(length_ - n, n);
}

BaseString& BaseString::ReplaceFrom(int32_t start, const char* oldText, const char* newText) {
    if (start < 0 || start >= length_) return *this;
    size_t oldLen = std::strlen(oldText);
    if (oldLen == 0) return *this;
    int32_t count = CountOccurrences(start, oldText);
    if (count == 0) return *this;
    size_t newLen = std::strlen(newText);
    // Known before any byte is written, so one Reserve is enough. Replacing "-" by "::" in "a-b-c"
    // gives 5 + 2 * (2 - 1) = 7. The 64-bit sum lets CheckedSize refuse a result that is too long.
    int64_t finalLen =
        static_cast<int64_t>(length_) +
        static_cast<int64_t>(count) * (static_cast<int64_t>(newLen) - static_cast<int64_t>(oldLen));
    // Rebuild from a copy of the old content; patterns that point into this buffer are read
    // from the copy as well.
    BaseString copy(*this);
    // Both pointers must be moved over to the copy before Reserve, since the offsets are measured
    // from the present data_.
    if (InBuffer(oldText)) oldText = copy.data_ + (oldText - data_);
    if (InBuffer(newText)) newText = copy.data_ + (newText - data_);
    Reserve(CheckedSize(finalLen + 1));
    const char* src = copy.data_ + start;
    const char* end = copy.data_ + copy.length_;
    char* out = data_ + start;
    // Reads from the copy and writes to data_, so the output may run ahead of or behind the input.
    // Replacement text is not searched again, so replacing "a" by "aa" still ends. The bytes
    // before start stay as they were.
    while (const char* p = std::strstr(src, oldText)) {
        size_t before = static_cast<size_t>(p - src);
        std::memcpy(out, src, before);
        out += before;
        std::memcpy(out, newText, newLen);
        out += newLen;
        src = p + oldLen;
    }
    size_t rest = static_cast<size_t>(end - src);
    std::memcpy(out, src, rest);
    out += rest;
    *out = 0;
    length_ = static_cast<int32_t>(finalLen);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Formatting and numbers

BaseString& BaseString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    return *this;
}

BaseString& BaseString::FormatV(const char* format, va_list args) {
    // A first guess that replaces the old text, not a limit. For an empty string, "%s" with a
    // 100-character argument starts at 2 + 32 + 0 + 1 = 35, fails, fails again at 70 and fits at
    // 140. Neither format nor the arguments may point into this string's buffer, which is written
    // while they are read.
    int64_t size = static_cast<int64_t>(std::strlen(format)) + 32 + length_ + 1;
    for (;;) {
        if (size >= INT32_MAX - kGrowthReserve) OutOfMemory(size);
        Reserve(static_cast<int32_t>(size) + 1);
        // Every attempt formats from its own copy: a va_list is consumed by vsnprintf.
        va_list attempt;
        va_copy(attempt, args);
        int r = std::vsnprintf(data_, static_cast<size_t>(size), format, attempt);
        va_end(attempt);
        // In range because Reserve was asked for size + 1 bytes.
        data_[size] = 0;
        // vsnprintf returns the length without the terminator, so r equal to size means the last
        // character was cut off.
        if (r >= 0 && r < size) {
            length_ = r;
            return *this;
        }
        if (r < 0) {
            // An output error (such as an unconvertible wide character) does not go away with
            // a bigger buffer.
            data_[0] = 0;
            length_ = 0;
            return *this;
        }
        size *= 2;
    }
}

BaseString BaseString::Formatted(const char* format, ...) {
    BaseString r;
    va_list args;
    va_start(args, format);
    r.FormatV(format, args);
    va_end(args);
    return r;
}

BaseString& BaseString::SetUnsigned(uint32_t value) {
    // The largest value, 4294967295, needs 10 digits and a terminator, so the result always fits.
    Reserve(20);
    int r = std::snprintf(data_, 20, "%u", value);
    length_ = r;
    return *this;
}

int BaseString::ToInt() const { return std::atoi(data_); }

// Parses a leading number and ignores what follows; text with no number gives 0. Values out of
// range are clamped to the limits of long, and base 0 picks the base from the prefix.
long BaseString::ToLong(int base) const { return std::strtol(data_, nullptr, base); }

unsigned long BaseString::ToUnsignedLong(int base) const {
    return std::strtoul(data_, nullptr, base);
}

// The decimal point strtod accepts depends on the current C locale.
double BaseString::ToDouble() const { return std::strtod(data_, nullptr); }

// ---------------------------------------------------------------------------------------------
// Free functions

BaseString& AppendTextToString(BaseString& s, const char* text) { return s.AppendText(text); }

BaseString& AppendStringToString(BaseString& s, const BaseString& other) {
    return s.AppendString(other);
}

BaseString& AppendCharToString(BaseString& s, char ch) { return s.AppendChar(ch); }

// Works on a copy of a, so both operands stay unchanged and may be the same string.
BaseString ConcatStrings(const BaseString& a, const BaseString& b) {
    BaseString r(a);
    r.AppendString(b);
    return r;
}

BaseString ConcatStringText(const BaseString& a, const char* b) {
    BaseString r(a);
    r.AppendText(b);
    return r;
}

BaseString ConcatTextString(const char* a, const BaseString& b) {
    BaseString r(a);
    r.AppendString(b);
    return r;
}

// Counts 16-bit units, not characters: a surrogate pair counts as 2.
int32_t WideTextLength(const char16_t* text) {
    const char16_t* p = text;
    while (*p) ++p;
    return static_cast<int32_t>(p - text);
}

// ---------------------------------------------------------------------------------------------
// WideString

char16_t* WideString::AllocBuffer(char16_t* old, int32_t n) {
    // n counts units, and the widening comes before the multiplication so that the byte size is
    // not computed in 32 bits.
    size_t bytes = static_cast<size_t>(n) * sizeof(char16_t);
    void* p = old ? std::realloc(old, bytes) : std::malloc(bytes);
    if (!p) OutOfMemory(static_cast<int64_t>(bytes));
    return static_cast<char16_t*>(p);
}

void WideString::Init(int32_t n) {
    data_ = g_emptyWide;
    capacity_ = 0;
    length_ = 0;
    extraGrowth_ = 0;
    if (n > 0) {
        int32_t c = GrownCapacity(n, 0);
        data_ = AllocBuffer(nullptr, c);
        capacity_ = c;
        data_[0] = 0;
    }
}

WideString::WideString() { Init(0); }

WideString::WideString(const WideString& other) {
    // An empty source leaves the copy on the shared buffer, where a BaseString copy would
    // allocate. Init must run before the assignment, which reads capacity_.
    Init(other.length_ > 0 ? other.length_ + 1 : 0);
    *this = other;
}

WideString::~WideString() {
    if (capacity_ > 0) std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
    length_ = 0;
    extraGrowth_ = 0;
}

WideString& WideString::operator=(const WideString& other) {
    if (&other == this) return *this;
    if (capacity_ == 0 && other.length_ == 0) return *this;
    Reserve(other.length_ + 1);
    if (other.length_ > 0) {
        std::memcpy(data_, other.data_, static_cast<size_t>(other.length_) * sizeof(char16_t));
    }
    length_ = other.length_;
    // This cannot hit the shared buffer: if capacity_ was 0, other is not empty here, so Reserve
    // was asked for at least 2 units and allocated a block.
    data_[length_] = 0;
    return *this;
}

void WideString::Reserve(int32_t n) {
    if (capacity_ >= n) return;
    int32_t c = GrownCapacity(n, extraGrowth_);
    data_ = AllocBuffer(capacity_ > 0 ? data_ : nullptr, c);
    if (capacity_ == 0) data_[0] = 0;
    capacity_ = c;
}

// Drops the text and allocates exactly n units, without the slack Reserve adds.
void WideString::Reallocate(int32_t n) {
    if (capacity_ > 0) std::free(data_);
    data_ = g_emptyWide;
    capacity_ = 0;
    length_ = 0;
    if (n > 0) {
        data_ = AllocBuffer(nullptr, n);
        capacity_ = n;
        data_[0] = 0;
    }
}

WideString& WideString::Clear() {
    length_ = 0;
    if (capacity_ > 0) data_[0] = 0;
    return *this;
}

WideString& WideString::AppendText(const char16_t* text) {
    int32_t n = WideTextLength(text);
    if (n == 0) return *this;
    // The same test as BaseString::InBuffer, made before Reserve so that a text inside this block
    // can be found again after a move.
    std::ptrdiff_t offset =
        (capacity_ > 0 && text >= data_ && text < data_ + capacity_) ? text - data_ : -1;
    Reserve(CheckedSize(static_cast<int64_t>(length_) + n + 1));
    if (offset >= 0) text = data_ + offset;
    std::memcpy(data_ + length_, text, static_cast<size_t>(n) * sizeof(char16_t));
    length_ += n;
    data_[length_] = 0;
    return *this;
}

// Adds a single 16-bit unit, so a character outside the basic plane takes two calls.
WideString& WideString::AppendChar(char16_t ch) {
    Reserve(CheckedSize(static_cast<int64_t>(length_) + 2));
    data_[length_++] = ch;
    data_[length_] = 0;
    return *this;
}
