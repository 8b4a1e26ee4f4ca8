// Finding the next of a few characters in UTF-16 text, eight units at a time where the
// processor allows it. Used by the scanner's inner loops.
#pragma once

#include <cstddef>

// The reader's vector paths need SSE2. Other processors, and builds that define
// C2_XML_PLAIN_SCAN (the tests run the whole suite that way too), take the plain loops,
// which give the same results.
#if defined(__SSE2__) && !defined(C2_XML_PLAIN_SCAN)
#define C2_XML_VECTOR_SCAN 1
#include <emmintrin.h>
#endif

namespace xml {

// Index of the first unit in [from, n) equal to a, b or c; n when there is none.
__attribute__((always_inline)) inline size_t FindFirstOf(const char16_t* text, size_t from, size_t n,
                                                         char16_t a, char16_t b, char16_t c) {
    size_t i = from;
#if defined(C2_XML_VECTOR_SCAN)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8) {
        __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, va), _mm_cmpeq_epi16(units, vb)),
                                    _mm_cmpeq_epi16(units, vc));
        if (int mask = _mm_movemask_epi8(hits)) return i + static_cast<size_t>(__builtin_ctz(mask)) / 2;
    }
#endif
    for (; i < n; ++i) {
        char16_t unit = text[i];
        if (unit == a || unit == b || unit == c) return i;
    }
    return n;
}

// Index of the first unit in [from, n) equal to a; n when there is none.
__attribute__((always_inline)) inline size_t FindUnit(const char16_t* text, size_t from, size_t n,
                                                      char16_t a) {
    size_t i = from;
#if defined(C2_XML_VECTOR_SCAN)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    for (; i + 8 <= n; i += 8) {
        __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        if (int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, va)))
            return i + static_cast<size_t>(__builtin_ctz(mask)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (text[i] == a) return i;
    return n;
}

}  // namespace xml
