/*
 * Converts text between UTF-8, UTF-16 and Latin-1, and numbers to and from text. The UTF-8 readers
 * share one decoding walk, ForEachCodePoint, and the writers for UTF-16 and Latin-1 input share
 * AppendUtf8, while the narrow converters just copy bytes through PassThrough. Converters whose
 * input and output are both narrow check whether the input lies inside the output string and work
 * from a copy if so. The number routines use a fixed set of white space and DecimalDigitValue to
 * scan their input, so locale plays no part. No state is kept between calls.
 */
#include "base/text_conversion.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A fixed list instead of isspace, whose answer depends on the locale and which must not be given
// a negative char.
bool IsNumberSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Input units to read: up to the terminator, or up to max when max >= 0.
size_t BoundedLength(const char* text, int32_t max) {
    // strnlen stops at max, so text given with a limit needs no terminator within it.
    return max < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(max));
}

// Counts UTF-16 code units, not code points: a surrogate pair counts as two, and a limit can fall
// between its halves.
size_t BoundedWideLength(const char16_t* text, int32_t max) {
    size_t n = 0;
    while (text[n] && (max < 0 || n < static_cast<size_t>(max))) ++n;
    return n;
}

// True when p lies within the memory held by s. Resizing or filling s would then destroy the input
// before it is read, so callers take a copy first.
bool PointsInto(const void* p, const BaseString& s) {
    const char* c = static_cast<const char*>(p);
    return s.Capacity() > 0 && c >= s.c_str() && c < s.c_str() + s.Capacity();
}

// Empties out and sizes it for a typical result of n bytes.
void PrepareOutput(BaseString& out, size_t n) { out.Reallocate(static_cast<int32_t>(n) + 1); }

// A byte count n that ends inside a multi-byte sequence is moved back to the sequence's start,
// so that cut text stays whole code points.
size_t CutAtCodePoint(const unsigned char* p, size_t n) {
    // Looks back over at most three bytes, because the longest sequence is four bytes and a cut
    // one lacks at least its last. For E2 82 AC cut to n = 2, back = 1 finds the continuation byte
    // 82 and back = 2 finds E2, which needs 3 bytes; 3 > 2, so the result is 0. With n = 3 the
    // lead is found at back = 3, nothing is missing and n stays 3.
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        unsigned char b = p[n - back];
        if ((b & 0xC0) == 0x80) continue;
        if (b >= 0xC0) {
            size_t need = b >= 0xF0 ? 4 : (b >= 0xE0 ? 3 : 2);
            if (need > back) return n - back;
        }
        break;
    }
    return n;
}

void PassThrough(const char* text, BaseString& out, int32_t max) {
    if (!text || !*text) {
        out.Clear();
        return;
    }
    // Happens when a caller passes the same string as input and output. The copy has its own
    // memory, so the nested call does not come back here.
    if (PointsInto(text, out)) {
        BaseString copy(text);
        PassThrough(copy.c_str(), out, max);
        return;
    }
    size_t n = BoundedLength(text, max);
    // Only a length equal to the limit can mean that the text was cut; a shorter one ended at its
    // terminator and is copied as it stands.
    if (max >= 0 && n == static_cast<size_t>(max)) {
        n = CutAtCodePoint(reinterpret_cast<const unsigned char*>(text), n);
    }
    PrepareOutput(out, n);
    out.SetData(text, static_cast<int32_t>(n));
}

// Writes the shortest form of cp, with six payload bits in each continuation byte. U+20AC gives E2
// 82 AC: 0x20AC >> 12 is 2, the middle six bits are 2 and the low six are 0x2C. Callers pass at
// most 0x10FFFF, so four bytes are enough.
void AppendUtf8(BaseString& out, uint32_t cp) {
    if (cp <= 0x7F) {
        out.AppendChar(static_cast<char>(cp));
    } else if (cp <= 0x7FF) {
        out.AppendChar(static_cast<char>(0xC0 | (cp >> 6)));
        out.AppendChar(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp <= 0xFFFF) {
        out.AppendChar(static_cast<char>(0xE0 | (cp >> 12)));
        out.AppendChar(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.AppendChar(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.AppendChar(static_cast<char>(0xF0 | (cp >> 18)));
        out.AppendChar(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.AppendChar(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.AppendChar(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes the sequence at p (p[0] is not the terminator), reading at most avail bytes.
// Continuation bytes are not checked and overlong forms are accepted. Returns the bytes used,
// or 0 when the terminator or the limit falls inside the sequence.
size_t DecodeUtf8(const unsigned char* p, size_t avail, uint32_t& cp) {
    unsigned char b = p[0];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    size_t n;
    if (b <= 0xDF) {
        n = 2;
        cp = b & 0x1F;
    } else if (b <= 0xEF) {
        n = 3;
        cp = b & 0x0F;
    } else {
        n = 4;
        // Three payload bits here plus three groups of six allow values up to 0x1FFFFF, beyond the
        // last code point 0x10FFFF. Utf8ToWide has to test for that.
        cp = b & 0x07;
    }
    // Tested before any further byte is read, so the decoder stays within the limit. The zero test
    // in the loop does the same for the terminator. C3 A9 passes both and gives (3 << 6) | 0x29 =
    // 0xE9.
    if (n > avail) return 0;
    for (size_t i = 1; i < n; ++i) {
        if (p[i] == 0) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return n;
}

// Calls emit for every code point of the UTF-8 text, up to the terminator or max bytes.
template <typename Emit>
void ForEachCodePoint(const char* text, int32_t max, Emit emit) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t limit = max < 0 ? SIZE_MAX : static_cast<size_t>(max);
    size_t pos = 0;
    while (pos < limit && p[pos] != 0) {
        uint32_t cp;
        size_t n = DecodeUtf8(p + pos, limit - pos, cp);
        // A sequence cut by the limit or the terminator ends the walk and is dropped, so emit
        // receives complete sequences only.
        if (n == 0) break;
        emit(cp);
        pos += n;
    }
}

// reserve is just an estimate. One unit can take three bytes, so the result may outgrow it and the
// loop counts on AppendChar to extend the string.
void WideToUtf8Core(const char16_t* text, BaseString& out, int32_t max, size_t reserve) {
    size_t n = BoundedWideLength(text, max);
    PrepareOutput(out, reserve);
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = text[i];
        // i + 1 < n keeps the look-ahead within the limit. A high surrogate whose partner lies
        // beyond it is therefore treated as unpaired and encoded alone in three bytes.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits above the base 0x10000: D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600. The extra ++i skips the low half, which would otherwise be
            // written a second time.
            u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        AppendUtf8(out, u);
    }
}

void CopyText(char*& p, char* end, const char* text) {
    while (*text && p < end - 1) *p++ = *text++;
    *p = 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text

void AnsiToUtf8Core(const char* text, BaseString& out, int32_t max) { PassThrough(text, out, max); }

void Utf8ToAnsiCore(const char* text, BaseString& out, int32_t max) { PassThrough(text, out, max); }

// in and out may be the same string, since PassThrough detects the overlap.
void AnsiToUtf8(const BaseString& in, BaseString& out) { AnsiToUtf8Core(in.c_str(), out, -1); }

BaseString AnsiToUtf8String(const BaseString& in) {
    BaseString out;
    AnsiToUtf8(in, out);
    return out;
}

void Utf8ToAnsi(const BaseString& in, BaseString& out) { Utf8ToAnsiCore(in.c_str(), out, -1); }

BaseString Utf8ToAnsiString(const BaseString& in) {
    BaseString out;
    Utf8ToAnsi(in, out);
    return out;
}

void WideToUtf8(const char16_t* text, BaseString& out, int32_t max) {
    if (!text || !*text) {
        out.Clear();
        return;
    }
    size_t n = BoundedWideLength(text, max);
    // Room for a quarter more bytes than units, which suits mostly ASCII text: 100 units reserve
    // 125 bytes. WideToAnsi reserves twice the units but produces the same bytes.
    WideToUtf8Core(text, out, max, n * 125 / 100);
}

void WideToAnsi(const char16_t* text, BaseString& out, int32_t max) {
    if (!text || !*text) {
        out.Clear();
        return;
    }
    size_t n = BoundedWideLength(text, max);
    WideToUtf8Core(text, out, max, n * 2);
}

BaseString WideToAnsiString(const WideString& in) {
    BaseString out;
    WideToAnsi(in.c_str(), out, -1);
    return out;
}

void Utf8ToWide(const char* text, WideString& out, int32_t max) {
    if (!text || !*text) {
        out.Clear();
        return;
    }
    out.Reallocate(static_cast<int32_t>(BoundedLength(text, max) * 2 + 1));
    ForEachCodePoint(text, max, [&out](uint32_t cp) {
        // Surrogate values that arrive as three-byte sequences also pass here unchanged, so an
        // unpaired surrogate written by WideToUtf8 comes back as the same unit.
        if (cp < 0x10000) {
            out.AppendChar(static_cast<char16_t>(cp));
        } else if (cp <= 0x10FFFF) {
            // The reverse of the pairing in WideToUtf8Core: 0x1F600 - 0x10000 = 0xF600, whose
            // upper bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.AppendChar(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.AppendChar(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.AppendChar(u'\uFFFD');
        }
    });
}

void Latin1ToUtf8(const char* bytes, BaseString& out, int32_t max) {
    if (!bytes || !*bytes) {
        out.Clear();
        return;
    }
    if (PointsInto(bytes, out)) {
        BaseString copy(bytes);
        Latin1ToUtf8(copy.c_str(), out, max);
        return;
    }
    size_t n = BoundedLength(bytes, max);
    PrepareOutput(out, n * 125 / 100);
    // The cast to unsigned char matters where char is signed: byte E9 would otherwise widen to
    // 0xFFFFFFE9 instead of U+00E9, which is written as C3 A9.
    for (size_t i = 0; i < n; ++i) AppendUtf8(out, static_cast<unsigned char>(bytes[i]));
}

void Utf8ToLatin1(const char* text, BaseString& out, int32_t max) {
    if (!text || !*text) {
        out.Clear();
        return;
    }
    if (PointsInto(text, out)) {
        BaseString copy(text);
        Utf8ToLatin1(copy.c_str(), out, max);
        return;
    }
    PrepareOutput(out, BoundedLength(text, max));
    // Code points above 0xFF are not replaced by a marker but reduced to their low byte: U+20AC
    // becomes AC.
    ForEachCodePoint(text, max,
                     [&out](uint32_t cp) { out.AppendChar(static_cast<char>(cp & 0xFF)); });
}

// ---------------------------------------------------------------------------------------------
// Numbers

double TextToDouble(const char* text, const char** end) {
    const char* p = text;
    while (IsNumberSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }

    double value = 0.0;
    int64_t digits = 0;
    int64_t significant = 0;
    int64_t afterPoint = 0;
    bool point = false;
    for (;; ++p) {
        int d = DecimalDigitValue(*p);
        if (d >= 0) {
            ++digits;
            if (point) ++afterPoint;
            // Leading zeros are not significant, so "0.001" uses up one of the 20 digits, not
            // four. They still count in digits, which makes "0" a valid number, and in afterPoint.
            if (significant > 0 || d != 0) {
                ++significant;
                if (significant <= 20) value = value * 10.0 + d;
            }
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        if (end) *end = text;
        return 0.0;
    }

    // Each significant digit past the twentieth is left out of value and raises the exponent by
    // one instead. If it stood after the point, its afterPoint count cancels that again.
    int64_t exponent = (significant > 20 ? significant - 20 : 0) - afterPoint;
    if (*p == 'e' || *p == 'E') {
        // A separate pointer, because the 'e' belongs to the number only if digits follow. For
        // "5em", p stays on the 'e' and *end points there.
        const char* q = p + 1;
        bool expNegative = false;
        if (*q == '+' || *q == '-') {
            expNegative = *q == '-';
            ++q;
        }
        int64_t e = 0;
        bool any = false;
        for (int d; (d = DecimalDigitValue(*q)) >= 0; ++q) {
            any = true;
            // Stops e from growing past 3469, which is already far outside the range of a double,
            // so a long exponent cannot overflow the integer. The remaining digits are still
            // consumed.
            if (e < 347) e = e * 10 + d;
        }
        if (any) {
            p = q;
            exponent += expNegative ? -e : e;
        }
    }

    if (negative) value = -value;
    // Zero stays zero: scaling it by an overflowed factor would give NaN.
    if (value != 0.0) {
        uint64_t e = static_cast<uint64_t>(exponent < 0 ? -exponent : exponent);
        double f = 10.0;
        // Multiplies or divides by powers of ten taken from the bits of e, with f running through
        // 10, 100, 10000 and so on. For e = 5 (binary 101) the factors are 10 and 10000.
        for (; e != 0; e >>= 1) {
            if (e & 1) {
                if (exponent < 0) {
                    value /= f;
                } else {
                    value *= f;
                }
            }
            f *= f;
        }
    }
    if (end) *end = p;
    return value;
}

double TextToDoubleAlias(const char* text) { return TextToDouble(text, nullptr); }

// The integral digits must fit completely, or the text is cut and the answer is false. Decimals
// that do not fit are dropped and the answer stays true.
bool DoubleToText(char* buffer, int32_t size, double value) {
    // Four bytes hold "NaN" or "Inf" with the terminator; "-Inf" is cut to "-In" at that size.
    if (!buffer || size < 4) return false;
    char* p = buffer;
    char* end = buffer + size;
    if (std::isnan(value)) {
        CopyText(p, end, "NaN");
        return false;
    }
    if (value < 0) *p++ = '-';
    value = std::fabs(value);  // also turns -0 into 0
    if (std::isinf(value)) {
        CopyText(p, end, "Inf");
        return false;
    }

    // Round to six decimals; a fraction that rounds away gives an integral text.
    double integral = std::floor(value);
    double micro = std::floor((value - integral) * 1e6 + 0.5);
    // Rounding can carry into the integral part: 1.9999999 gives micro = 1000000, which becomes 2
    // with no decimals.
    if (micro >= 1e6) {
        integral += 1.0;
        micro = 0.0;
    }

    // "%.0f" of an integral value is its exact digits; no locale affects it.
    char digits[400];
    int n = std::snprintf(digits, sizeof digits, "%.0f", integral);
    if (n < 0 || n > end - p - 1) {
        CopyText(p, end, n < 0 ? "" : digits);
        return false;
    }
    std::memcpy(p, digits, static_cast<size_t>(n));
    p += n;

    uint32_t fraction = static_cast<uint32_t>(micro);
    if (fraction != 0 && end - p >= 2) {
        *p++ = '.';
        char six[6];
        // Filled from the right so that leading zeros are kept: 1.05 has fraction 50000, which
        // becomes "050000".
        for (int i = 5; i >= 0; --i) {
            six[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        for (int i = 0; i < 6 && p < end - 1; ++i) *p++ = six[i];
    }
    *p = 0;
    return true;
}

int64_t TextToInt64(const char* text) {
    const char* p = text;
    while (IsNumberSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Built up unsigned because unsigned overflow wraps by definition. The text
    // -9223372036854775808 reaches 2^63, whose negation modulo 2^64 is again 2^63, the bit pattern
    // of the smallest int64_t.
    uint64_t value = 0;
    for (int d; (d = DecimalDigitValue(*p)) >= 0; ++p)
        value = value * 10 + static_cast<uint64_t>(d);
    if (negative) value = 0 - value;
    return static_cast<int64_t>(value);
}

int64_t TextToInt64Alias(const char* text) { return TextToInt64(text); }

char* Int64ToTextCore(uint64_t value, char* buffer, int radix, bool negative) {
    char* p = buffer;
    if (radix < 2 || radix > 36) {  // no digits exist for such a radix
        *p = 0;
        return buffer;
    }
    if (negative) {
        *p++ = '-';
        // value holds the two's complement bits of a negative number, and 0 - value is its
        // magnitude, even for the smallest int64_t, which has no positive counterpart.
        value = 0 - value;
    }
    // Marks the start of the digits after a possible sign, so that the reversal below leaves '-'
    // in front.
    char* first = p;
    // Digits come out lowest first: 26 in radix 16 gives "a1", reversed to "1a". Testing at the
    // end makes zero write "0" instead of an empty text.
    do {
        unsigned digit = static_cast<unsigned>(value % static_cast<unsigned>(radix));
        *p++ = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= static_cast<unsigned>(radix);
    } while (value != 0);
    *p = 0;
    for (char* q = p - 1; first < q; ++first, --q) {
        char c = *first;
        *first = *q;
        *q = c;
    }
    return buffer;
}

char* UInt64ToText(uint64_t value, char* buffer, int radix) {
    return Int64ToTextCore(value, buffer, radix, false);
}

char* Int64ToText(int64_t value, char* buffer, int radix) {
    // In other radices a negative value is written as its unsigned 64-bit pattern: -1 in radix 16
    // gives sixteen times 'f'.
    return Int64ToTextCore(static_cast<uint64_t>(value), buffer, radix, radix == 10 && value < 0);
}

char* UInt32ToText(uint32_t value, char* buffer, int radix) {
    return UInt64ToText(value, buffer, radix);
}

// The terminator also gives -1, which is what ends the digit loops of the parsers.
int DecimalDigitValue(char c) { return (c >= '0' && c <= '9') ? c - '0' : -1; }
