// One number through a printf format, for the summary, the plot and the
// SPICE deck (the C locale's decimal point: only LC_CTYPE is ever set).
#pragma once

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tvx {

// 128-bit integers: the compiler's extension (GCC, Clang).
__extension__ using uint128_of_fixed = unsigned __int128;

// True when text is a negative number all of whose digits before the
// exponent are 0: "-0.000", "  -0", "-0e+00".  "-nan" and "-inf" are not.
inline bool negative_zero_text(const char* text)
{
    const char* p = text;
    while (*p == ' ')
        ++p;
    if (*p != '-')
        return false;
    bool digit = false;
    for (++p; *p != '\0' && *p != 'e' && *p != 'E'; ++p) {
        if (std::isdigit(static_cast<unsigned char>(*p)) == 0)
            continue;
        if (*p != '0')
            return false;
        digit = true;
    }
    return digit;
}

// A value that rounds to zero is printed as a zero of the same format,
// never with a minus sign.
inline std::string printed(const char* fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    if (negative_zero_text(buf))
        std::snprintf(buf, sizeof buf, fmt, 0.0);
    return buf;
}

// Writes v with the given decimals at `at` (room for 400 characters) and
// gives the end: the digits of printed("%.<decimals>f", v), as both round
// the exact binary value (a tie to the even digit), with no minus sign on a
// value that rounds to zero.  Up to 9 decimals of |v| < 1e9 are made from
// the exact product of the significand and 10^decimals in integers, many
// times faster than a library's general conversion; any other value goes
// through it.
inline char* write_fixed(char* at, double v, int decimals)
{
    static constexpr std::uint64_t pow10[] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};
    if (decimals < 0 || decimals > 9 || !(std::fabs(v) < 1e9)) {
        const std::to_chars_result r = std::to_chars(at, at + 399, v, std::chars_format::fixed, decimals);
        if (r.ec != std::errc()) {
            const std::string t = printed(("%." + std::to_string(decimals) + "f").c_str(), v);
            return std::copy(
                t.begin(), t.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(t.size(), 399)), at);
        }
        *r.ptr = '\0';
        if (!negative_zero_text(at))
            return r.ptr;
        std::copy(at + 1, r.ptr, at);
        return r.ptr - 1;
    }
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    // |v| 10^decimals = m 10^decimals 2^e, below 1e18: q, rounded to even.
    const uint128_of_fixed p = static_cast<uint128_of_fixed>(m) * pow10[decimals];
    std::uint64_t q = 0;
    if (e >= 0) {
        q = static_cast<std::uint64_t>(p << e);
    } else if (e > -128) {
        const int s = -e;
        q = static_cast<std::uint64_t>(p >> s);
        const uint128_of_fixed rest = p & ((static_cast<uint128_of_fixed>(1) << s) - 1);
        const uint128_of_fixed half = static_cast<uint128_of_fixed>(1) << (s - 1);
        if (rest > half || (rest == half && (q & 1) != 0))
            ++q;
    } // else below 2^-127 10^decimals < 1/2: 0
    if ((bits >> 63) != 0 && q != 0)
        *at++ = '-';
    // The digits written from the last, two at a time, in their places.
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324"
                                    "25262728293031323334353637383940414243444546474849"
                                    "50515253545556575859606162636465666768697071727374"
                                    "75767778798081828384858687888990919293949596979899";
    std::uint64_t whole = q / pow10[decimals];
    int digits = 1;
    for (std::uint64_t t = whole; t >= 10; t /= 10)
        ++digits;
    char* const end = at + digits + (decimals > 0 ? decimals + 1 : 0);
    char* d = end;
    int left = decimals;
    while (left >= 2) {
        const std::size_t k = static_cast<std::size_t>(q % 100) * 2;
        q /= 100;
        d -= 2;
        d[0] = pairs[k];
        d[1] = pairs[k + 1];
        left -= 2;
    }
    if (left == 1)
        *--d = static_cast<char>('0' + q % 10);
    if (decimals > 0)
        *--d = '.';
    while (whole >= 10) {
        const std::size_t k = static_cast<std::size_t>(whole % 100) * 2;
        whole /= 100;
        d -= 2;
        d[0] = pairs[k];
        d[1] = pairs[k + 1];
    }
    if (d > at)
        *--d = static_cast<char>('0' + whole);
    return end;
}

// Appends v as write_fixed writes it.
inline void append_fixed(std::string& out, double v, int decimals)
{
    char buf[400];
    out.append(buf, write_fixed(buf, v, decimals));
}

// v with the given decimals, as append_fixed writes it: for the rows of a
// table.
inline std::string fixed(double v, int decimals)
{
    std::string out;
    append_fixed(out, v, decimals);
    return out;
}

// Writes a frequency in MHz for a column of numbers (the table, the
// S-parameter file) at `at` (room for 400 characters) and gives the end:
// six decimals from 1 MHz up, below it as many as nine significant digits
// need ("0.000000159154943").
inline char* write_mhz_column(char* at, double hz)
{
    const double mhz = hz / 1e6;
    const double a = std::fabs(mhz);
    if (!(a < 1) || a == 0)
        return write_fixed(at, mhz, 6);
    return write_fixed(at, mhz, std::clamp(8 - static_cast<int>(std::floor(std::log10(a))), 6, 24));
}

// Appends it to out.
inline void append_mhz_column(std::string& out, double hz)
{
    char buf[400];
    out.append(buf, write_mhz_column(buf, hz));
}

// The same as a string.
inline std::string mhz_column(double hz)
{
    std::string out;
    append_mhz_column(out, hz);
    return out;
}

} // namespace tvx
