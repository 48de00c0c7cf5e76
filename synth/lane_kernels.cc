#include "synth/lane_kernels.h"

#include <pcg_random.hpp>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LULLBROOK_VECTOR_LANES 1
#include <immintrin.h>
#endif
#if defined(LULLBROOK_VECTOR_LANES) && !defined(__clang__)
// GCC 12 warns about the deliberately undefined vectors inside its own
// AVX-512 headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace lullbrook {
namespace {

#ifdef LULLBROOK_VECTOR_LANES
constexpr uint64_t kMultiplier = pcg_detail::default_multiplier<uint64_t>::multiplier();
constexpr int kGroups512 = DrawLanes::kLanes / 8;
constexpr int kGroups256 = DrawLanes::kLanes / 4;

#define LULLBROOK_AVX512 __attribute__((target("avx2,avx512f,avx512dq,avx512vl")))
#define LULLBROOK_AVX2 __attribute__((target("avx2")))

// The engines in registers while a kernel runs: the states it steps, and
// their increments. Loaded at the start of a run; the states are stored back
// only once every draw of the run has been kept.
struct Engines512 {
  __m512i state[kGroups512];
  __m512i increment[kGroups512];
};

// The eight engines of group g one step on. Each output, as pcg32 makes it
// from the old state (xorshift high, then a random rotation), is left in the
// low half of its 64-bit lane, ready for the 32-bit multiply of the bounded
// draw.
LULLBROOK_AVX512 inline __m512i NextOutputs(Engines512& engines, int g) {
  const __m512i old = engines.state[g];
  engines.state[g] = _mm512_add_epi64(_mm512_mullo_epi64(old, _mm512_set1_epi64(kMultiplier)),
                                      engines.increment[g]);
  const __m512i xorshifted =
      _mm512_srli_epi64(_mm512_xor_si512(_mm512_srli_epi64(old, 18), old), 27);
  return _mm512_rorv_epi32(xorshifted, _mm512_srli_epi64(old, 59));
}

// The low halves of the 64-bit lanes of `first`, then those of `second`.
LULLBROOK_AVX512 inline __m512i LowHalves(__m512i first, __m512i second) {
  const __m512i order =
      _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  return _mm512_permutex2var_epi32(first, order, second);
}

// The high halves likewise.
LULLBROOK_AVX512 inline __m512i HighHalves(__m512i first, __m512i second) {
  const __m512i order =
      _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  return _mm512_permutex2var_epi32(first, order, second);
}

LULLBROOK_AVX512 inline void Load(Engines512& engines, const uint64_t* states,
                                  const uint64_t* increments) {
#pragma GCC unroll 8
  for (int g = 0; g < kGroups512; ++g) {
    engines.state[g] = _mm512_loadu_si512(states + 8 * g);
    engines.increment[g] = _mm512_loadu_si512(increments + 8 * g);
  }
}

LULLBROOK_AVX512 inline void StoreStates(const Engines512& engines, uint64_t* states) {
#pragma GCC unroll 8
  for (int g = 0; g < kGroups512; ++g) _mm512_storeu_si512(states + 8 * g, engines.state[g]);
}

LULLBROOK_AVX512 bool FillUniformAvx512(uint64_t* states, const uint64_t* increments,
                                        int32_t* values, size_t count, uint32_t range,
                                        int32_t low) {
  Engines512 engines;
  Load(engines, states, increments);
  const __m512i ranges = _mm512_set1_epi64(range);
  const __m512i lows = _mm512_set1_epi32(low);
  constexpr __mmask16 kLowHalves = 0x5555;
  __mmask16 maybe_rejected = 0;
  for (size_t i = 0; i < count; i += DrawLanes::kLanes) {
#pragma GCC unroll 8
    for (int g = 0; g < kGroups512; g += 2) {
      const __m512i first = _mm512_mul_epu32(NextOutputs(engines, g), ranges);
      const __m512i second = _mm512_mul_epu32(NextOutputs(engines, g + 1), ranges);
      maybe_rejected |= _mm512_mask_cmplt_epu32_mask(kLowHalves, first, ranges) |
                        _mm512_mask_cmplt_epu32_mask(kLowHalves, second, ranges);
      _mm512_storeu_si512(values + i + 8 * g, _mm512_add_epi32(HighHalves(first, second), lows));
    }
  }
  if (maybe_rejected != 0) return false;
  StoreStates(engines, states);
  return true;
}

LULLBROOK_AVX512 void FillRawAvx512(uint64_t* states, const uint64_t* increments, uint32_t* values,
                                    size_t count) {
  Engines512 engines;
  Load(engines, states, increments);
  for (size_t i = 0; i < count; i += DrawLanes::kLanes)
#pragma GCC unroll 8
    for (int g = 0; g < kGroups512; g += 2)
      _mm512_storeu_si512(values + i + 8 * g,
                          LowHalves(NextOutputs(engines, g), NextOutputs(engines, g + 1)));
  StoreStates(engines, states);
}

// As Engines512, four engines to a vector.
struct Engines256 {
  __m256i state[kGroups256];
  __m256i increment[kGroups256];
};

// The four engines of group g one step on, each output in the low half of
// its 64-bit lane. AVX2 has no 64-bit multiply, so the state's is put
// together from three 32-bit ones; the rotation shifts the output doubled
// into both halves.
LULLBROOK_AVX2 inline __m256i NextOutputs(Engines256& engines, int g) {
  const __m256i low_bits = _mm256_set1_epi64x(0xffffffff);
  const __m256i multiplier_low = _mm256_set1_epi64x(kMultiplier & 0xffffffff);
  const __m256i multiplier_high = _mm256_set1_epi64x(kMultiplier >> 32);
  const __m256i old = engines.state[g];
  const __m256i cross =
      _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(old, 32), multiplier_low),
                       _mm256_mul_epu32(old, multiplier_high));
  engines.state[g] = _mm256_add_epi64(
      _mm256_add_epi64(_mm256_mul_epu32(old, multiplier_low), _mm256_slli_epi64(cross, 32)),
      engines.increment[g]);
  const __m256i xorshifted =
      _mm256_srli_epi64(_mm256_xor_si256(_mm256_srli_epi64(old, 18), old), 27);
  const __m256i doubled =
      _mm256_or_si256(_mm256_slli_epi64(xorshifted, 32), _mm256_and_si256(xorshifted, low_bits));
  return _mm256_and_si256(_mm256_srlv_epi64(doubled, _mm256_srli_epi64(old, 59)), low_bits);
}

// The low halves of four 64-bit lanes, packed.
LULLBROOK_AVX2 inline __m128i LowHalves(__m256i lanes) {
  const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(lanes, order));
}

LULLBROOK_AVX2 inline void Load(Engines256& engines, const uint64_t* states,
                                const uint64_t* increments) {
#pragma GCC unroll 8
  for (int g = 0; g < kGroups256; ++g) {
    engines.state[g] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(states + 4 * g));
    engines.increment[g] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(increments + 4 * g));
  }
}

LULLBROOK_AVX2 inline void StoreStates(const Engines256& engines, uint64_t* states) {
#pragma GCC unroll 8
  for (int g = 0; g < kGroups256; ++g)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(states + 4 * g), engines.state[g]);
}

LULLBROOK_AVX2 bool FillUniformAvx2(uint64_t* states, const uint64_t* increments, int32_t* values,
                                    size_t count, uint32_t range, int32_t low) {
  Engines256 engines;
  Load(engines, states, increments);
  const __m256i ranges = _mm256_set1_epi64x(range);
  const __m256i low_bits = _mm256_set1_epi64x(0xffffffff);
  const __m128i lows = _mm_set1_epi32(low);
  __m256i maybe_rejected = _mm256_setzero_si256();
  for (size_t i = 0; i < count; i += DrawLanes::kLanes) {
#pragma GCC unroll 8
    for (int g = 0; g < kGroups256; ++g) {
      const __m256i products = _mm256_mul_epu32(NextOutputs(engines, g), ranges);
      maybe_rejected = _mm256_or_si256(
          maybe_rejected, _mm256_cmpgt_epi64(ranges, _mm256_and_si256(products, low_bits)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(values + i + 4 * g),
                       _mm_add_epi32(LowHalves(_mm256_srli_epi64(products, 32)), lows));
    }
  }
  if (!_mm256_testz_si256(maybe_rejected, maybe_rejected)) return false;
  StoreStates(engines, states);
  return true;
}

LULLBROOK_AVX2 void FillRawAvx2(uint64_t* states, const uint64_t* increments, uint32_t* values,
                                size_t count) {
  Engines256 engines;
  Load(engines, states, increments);
  for (size_t i = 0; i < count; i += DrawLanes::kLanes)
#pragma GCC unroll 8
    for (int g = 0; g < kGroups256; ++g)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(values + i + 4 * g),
                       LowHalves(NextOutputs(engines, g)));
  StoreStates(engines, states);
}

constexpr LaneKernels kAvx512Kernels{FillUniformAvx512, FillRawAvx512};
constexpr LaneKernels kAvx2Kernels{FillUniformAvx2, FillRawAvx2};
#endif

}  // namespace

const LaneKernels* KernelsFor(LaneInstructions instructions) {
#ifdef LULLBROOK_VECTOR_LANES
  switch (instructions) {
    case LaneInstructions::kBest:
      if (ProcessorOffers(LaneInstructions::kAvx512)) return &kAvx512Kernels;
      if (ProcessorOffers(LaneInstructions::kAvx2)) return &kAvx2Kernels;
      return nullptr;
    case LaneInstructions::kAvx512:
      return &kAvx512Kernels;
    case LaneInstructions::kAvx2:
      return &kAvx2Kernels;
    case LaneInstructions::kOneByOne:
      return nullptr;
  }
#endif
  return nullptr;
}

bool ProcessorOffers(LaneInstructions instructions) {
  switch (instructions) {
    case LaneInstructions::kBest:
    case LaneInstructions::kOneByOne:
      return true;
#ifdef LULLBROOK_VECTOR_LANES
    case LaneInstructions::kAvx2:
      return __builtin_cpu_supports("avx2");
    case LaneInstructions::kAvx512:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
#else
    case LaneInstructions::kAvx2:
    case LaneInstructions::kAvx512:
      return false;
#endif
  }
  return false;
}

}  // namespace lullbrook
