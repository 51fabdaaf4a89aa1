// The carriage returns of a buffer, in order. Lines of text are short (tens
// of bytes), and a memchr per line spends most of its time starting up; this
// compares 64 bytes at a time and hands out the CRs of each 64 from a bit
// mask, so that a line costs a few instructions.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivara {

// Bit i set when p[i] is a CR, for the 64 bytes from p, eight bytes to a
// 64-bit word: for targets without SSE2, such as WebAssembly, whose 64-bit
// integers are native. Each CR becomes bit 7 of its byte, exactly (no carry
// crosses a byte), and one multiplication gathers the eight bits into a byte.
inline std::uint64_t crporpalavra(const char* p) noexcept {
  static_assert(std::endian::native == std::endian::little);  // as every target of the system
  constexpr std::uint64_t um = 0x0101010101010101ULL;
  constexpr std::uint64_t baixos = 0x7F * um;
  std::uint64_t m = 0;
  for (int i = 0; i < 8; ++i) {
    std::uint64_t v;
    std::memcpy(&v, p + 8 * i, 8);
    const std::uint64_t x = v ^ ('\r' * um);  // zero bytes where the CRs are
    const std::uint64_t altos = ~(((x & baixos) + baixos) | x | baixos);
    m |= ((altos >> 7) * 0x0102040810204080ULL >> 56) << (8 * i);
  }
  return m;
}

class BuscaCR {
 public:
  BuscaCR(const char* inicio, const char* fim) noexcept : grupo_(inicio), fim_(fim) {
    if (grupo_ < fim_) mascara_ = carregar(grupo_);
  }

  // The next CR, or nullptr when there is none left.
  const char* proximo() noexcept {
    while (mascara_ == 0) {
      if (fim_ - grupo_ <= 64) return nullptr;
      grupo_ += 64;
      mascara_ = carregar(grupo_);
    }
    const char* cr = grupo_ + std::countr_zero(mascara_);
    mascara_ &= mascara_ - 1;
    return cr;
  }

 private:
  // Bit i set when p[i] is a CR, for the bytes of [p, p + 64) before fim_.
  std::uint64_t carregar(const char* p) const noexcept {
    const auto resta = static_cast<std::size_t>(fim_ - p);
    if (resta < 64) {
      // Never read past the end: the last bytes are copied out first.
      char copia[64] = {};
      std::memcpy(copia, p, resta);
      return sessenta(copia);
    }
    return sessenta(p);
  }

  static std::uint64_t sessenta(const char* p) noexcept {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    std::uint64_t m = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      m |= static_cast<std::uint64_t>(
               static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))))
           << (16 * i);
    }
    return m;
#else
    return crporpalavra(p);
#endif
  }

  const char* grupo_;  // the 64 bytes the mask stands for
  const char* fim_;
  std::uint64_t mascara_ = 0;
};

}  // namespace lumivara
