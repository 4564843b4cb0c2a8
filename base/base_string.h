// BaseString: the narrow string of all non-GUI code; WideString: its UTF-16 twin.
//
// Plain value classes: no sharing, no copy-on-write. Every string that has not yet needed
// storage points at one static empty buffer. Growth is linear: making room for n units (the
// terminator included) reallocates to n + extra growth + 16 when the block is too small, and
// the block never shrinks. Running out of memory ends the process.
#ifndef ORV_BASE_BASE_STRING_H
#define ORV_BASE_BASE_STRING_H

#include <cstdarg>
#include <cstdint>

#if defined(__GNUC__)
#define ORV_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define ORV_PRINTF_FORMAT(fmt, first)
#endif

class BaseString {
public:
    // Construction and assignment.
    BaseString();                           // empty, on the shared empty buffer
    BaseString(const BaseString& other);    // copy: room for other's length + 1
    BaseString(const char* text);           // from a zero-terminated text
    explicit BaseString(int32_t reserved);  // empty, with reserved + 16 bytes when > 0
    ~BaseString();

    BaseString& operator=(const BaseString& other) { return AssignString(other); }
    BaseString& operator=(const char* text) { return AssignText(text); }

    BaseString& AssignString(const BaseString& other);
    BaseString& AssignText(const char* text);
    // Copies len bytes (which may hold zero bytes) to the start of the buffer; the caller has
    // made room for len + 1 bytes.
    void SetData(const char* data, int32_t len);
    // Makes room for n bytes, terminator included.
    void Reserve(int32_t n);
    // Replaces the block by one of exactly n bytes; the text is empty afterwards.
    void Reallocate(int32_t n);

    // Access.
    const char* c_str() const { return data_; }
    const char* Text() const { return data_; }
    const char* Data() const { return data_; }
    char* Data() { return data_; }
    int32_t Length() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }
    int32_t Capacity() const { return capacity_; }
    char* At(int32_t i) { return data_ + i; }
    const char* AtConst(int32_t i) const { return data_ + i; }
    // The last byte; the buffer itself when the string is empty.
    char* LastCharPtr() { return length_ > 0 ? data_ + length_ - 1 : data_; }

    // Comparison (stops at the first zero byte).
    int Compare(const char* text) const;  // -1, 0 or 1, unsigned bytes
    bool EqualsText(const char* text) const { return Compare(text) == 0; }
    bool DiffersFromText(const char* text) const { return Compare(text) != 0; }
    int CompareNoCase(const char* text) const;  // ASCII letters folded; sign only

    // Search: index or -1.
    int32_t FindText(const char* text) const;
    int32_t FindChar(char ch) const;
    int32_t FindLastText(const char* text) const;  // last of the non-overlapping occurrences
    int32_t FindLastChar(char ch) const;
    int32_t CountOccurrences(int32_t start, const char* text) const;
    bool StartsWithText(const char* text) const;
    bool StartsWithChar(char ch) const;
    bool EndsWithText(const char* text) const;
    bool EndsWithChar(char ch) const;

    // Substrings.
    BaseString Left(int32_t n) const;
    BaseString Mid(int32_t start, int32_t count) const;
    BaseString BeforeFirstChar(char ch) const;
    BaseString BeforeFirstText(const char* text) const;
    BaseString BeforeLastChar(char ch) const;
    BaseString AfterFirstChar(char ch) const;
    BaseString AfterFirstText(const char* text) const;
    BaseString AfterLastChar(char ch) const;
    BaseString AfterLastText(const char* text) const;

    // Editing in place.
    BaseString& Clear();
    BaseString& TrimLeft();
    BaseString& TrimRight();
    BaseString& Trim();
    BaseString& MakeUpper();
    BaseString& Insert(int32_t position, const char* text);
    BaseString& PrependText(const char* text) { return Insert(0, text); }
    BaseString& PrependChar(char ch);
    BaseString& AppendText(const char* text);
    BaseString& AppendChar(char ch);
    BaseString& AppendString(const BaseString& other);
    BaseString& Remove(int32_t position, int32_t count);
    BaseString& RemoveFirst(int32_t n) { return Remove(0, n); }
    BaseString& RemoveLast(int32_t n);
    BaseString& ReplaceFrom(int32_t start, const char* oldText, const char* newText);
    BaseString& Replace(const char* oldText, const char* newText) {
        return ReplaceFrom(0, oldText, newText);
    }

    // += forms.
    BaseString& AddString(const BaseString& other) { return AppendString(other); }
    BaseString& AddText(const char* text) { return AppendText(text); }
    BaseString& AddChar(char ch) { return AppendChar(ch); }
    BaseString& operator+=(const BaseString& other) { return AppendString(other); }
    BaseString& operator+=(const char* text) { return AppendText(text); }
    BaseString& operator+=(char ch) { return AppendChar(ch); }

    // Formatting and numbers.
    BaseString& Format(const char* format, ...) ORV_PRINTF_FORMAT(2, 3);
    BaseString& FormatV(const char* format, va_list args) ORV_PRINTF_FORMAT(2, 0);
    static BaseString Formatted(const char* format, ...) ORV_PRINTF_FORMAT(1, 2);
    BaseString& SetUnsigned(uint32_t value);
    int ToInt() const;
    long ToLong(int base) const;
    unsigned long ToUnsignedLong(int base) const;
    double ToDouble() const;  // strtod: follows the process locale

private:
    void Init(int32_t n);
    static char* AllocBuffer(char* old, int32_t n);
    bool InBuffer(const char* p) const;

    char* data_;
    int32_t capacity_;
    int32_t length_;
    int32_t extraGrowth_;
};

// Free append forms, returning the string.
BaseString& AppendTextToString(BaseString& s, const char* text);
BaseString& AppendStringToString(BaseString& s, const BaseString& other);
BaseString& AppendCharToString(BaseString& s, char ch);

// Concatenation: a copy of the left side with the right side appended.
BaseString ConcatStrings(const BaseString& a, const BaseString& b);
BaseString ConcatStringText(const BaseString& a, const char* b);
BaseString ConcatTextString(const char* a, const BaseString& b);
inline BaseString operator+(const BaseString& a, const BaseString& b) {
    return ConcatStrings(a, b);
}
inline BaseString operator+(const BaseString& a, const char* b) { return ConcatStringText(a, b); }
inline BaseString operator+(const char* a, const BaseString& b) { return ConcatTextString(a, b); }

// Length of a zero-terminated UTF-16 text in 16-bit units.
int32_t WideTextLength(const char16_t* text);

class WideString {
public:
    WideString();  // empty, on the shared empty buffer
    WideString(const WideString& other);
    ~WideString();
    WideString& operator=(const WideString& other);

    // Makes room for n characters, terminator included.
    void Reserve(int32_t n);
    // Replaces the block by one of exactly n characters; the text is empty afterwards.
    void Reallocate(int32_t n);

    const char16_t* c_str() const { return data_; }
    const char16_t* Data() const { return data_; }
    char16_t* Data() { return data_; }
    int32_t Length() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }
    int32_t Capacity() const { return capacity_; }

    WideString& Clear();
    WideString& AppendText(const char16_t* text);
    WideString& AppendChar(char16_t ch);
    WideString& AppendCharAlias(char16_t ch) { return AppendChar(ch); }

private:
    void Init(int32_t n);
    static char16_t* AllocBuffer(char16_t* old, int32_t n);

    char16_t* data_;
    int32_t capacity_;
    int32_t length_;
    int32_t extraGrowth_;
};

#endif
