// Finding the first of a few given bytes in a run of bytes, sixteen at a time where the processor
// can (SSE2), for scanners whose bytes are mostly ordinary ones.
#pragma once

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The index of the first byte of data[0, size) that is one of Stops, or size when there is none.
// data[0, readable), readable >= size, may be read: bytes past size are looked at, never taken.
template <char... Stops>
std::size_t FindAnyOf(const char* data, std::size_t size, std::size_t readable) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i < size && i + 16 <= readable; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(Stops)))), ...);
        if (const int bits = _mm_movemask_epi8(hit))
            return std::min(size,
                            i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits))));
    }
    if (i >= size)
        return size;
#endif
    for (; i < size; ++i)
        if (((data[i] == Stops) || ...))
            return i;
    return size;
}

// As FindAnyOf for the bytes up to 13 (NUL, the line ends and the control codes below them, which
// are rare in text; one comparison finds them all) and Stops, and *oddQuotes tells whether an odd
// number of double quotes stands before the index returned.
template <char... Stops>
std::size_t FindLowOrAnyOfCountingQuotes(const char* data, std::size_t size,
                                         std::size_t readable, bool* oddQuotes) {
    std::size_t i = 0;
    bool odd = false;
#if defined(__SSE2__)
    unsigned quoteBits = 0;
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i low = _mm_set1_epi8(13);
    for (; i < size && i + 16 <= readable; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(v, low), v);
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(Stops)))), ...);
        const unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)));
        const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit));
        const std::size_t at =
            std::min(size - i, bits ? static_cast<std::size_t>(__builtin_ctz(bits)) : 16);
        quoteBits ^= at >= 16 ? quotes : quotes & ((1u << at) - 1);
        if (at < 16) {
            *oddQuotes = __builtin_parity(quoteBits) != 0;
            return i + at;
        }
    }
    odd = __builtin_parity(quoteBits) != 0;
    if (i >= size) {
        *oddQuotes = odd;
        return size;
    }
#endif
    for (; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) <= 13 || ((data[i] == Stops) || ...))
            break;
        odd ^= data[i] == '"';
    }
    *oddQuotes = odd;
    return i;
}
