// The real numbers of the system: the 80-bit extended format of the x87 (a
// sign, a 15-bit exponent biased by 16383 and a 64-bit significand with an
// explicit leading bit), every operation rounded to nearest, ties to even.
// Where long double is that format, Real is long double and the hardware
// computes. Elsewhere (long double is IEEE quad on aarch64 and wasm32, with
// other last digits) Real is Estendido, the same format in software, which
// gives the x87's bits for what the system computes: integers made real,
// products and quotients. Estendido is built on every platform, so that the
// tests check it against the hardware where there is one.
#pragma once

#include <bit>
#include <cfloat>
#include <concepts>
#include <cstdint>
#include <type_traits>

#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
#define LUMIVARA_X87 1
#else
#define LUMIVARA_X87 0
#endif

namespace lumivara {

class Estendido {
 public:
  constexpr Estendido() noexcept = default;  // +0

  // v exactly, as for long double: 64 bits of significand hold any integer
  // of up to 64 bits.
  template <std::integral T>
  constexpr Estendido(T v) noexcept {  // NOLINT: implicit, as for long double
    if (v == 0) return;
    using U = std::make_unsigned_t<T>;
    std::uint64_t magnitude = static_cast<U>(v);
    if constexpr (std::is_signed_v<T>) {
      if (v < 0) {
        magnitude = std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        se_ = kSinal;
      }
    }
    const int zeros = std::countl_zero(magnitude);
    m_ = magnitude << zeros;
    se_ = static_cast<std::uint16_t>(se_ | (kVies + 63 - zeros));
  }

  // The value with these bits: sign and biased exponent, then significand.
  static constexpr Estendido debits(std::uint16_t sinalexpoente,
                                    std::uint64_t significando) noexcept {
    Estendido e;
    e.se_ = sinalexpoente;
    e.m_ = significando;
    return e;
  }

  // The value nearest to (-1)^negativo * (m + f) * 2^(expoente - 63), for m
  // with its top bit set and f in [0, 1) given by its first bit (meio) and
  // whether any other bit of it is set (resto): a denormal or zero below the
  // normal range, infinity beyond it.
  static Estendido arredondar(bool negativo, long expoente, std::uint64_t m, bool meio,
                              bool resto) noexcept;

  std::uint16_t sinalexpoente() const noexcept { return se_; }
  std::uint64_t significando() const noexcept { return m_; }
  bool negativo() const noexcept { return (se_ & kSinal) != 0; }
  // Zero, a denormal or a normal number.
  bool finito() const noexcept;
  bool infinito() const noexcept { return (se_ & kExpoente) == kExpoente && m_ == kBitAlto; }
  // Also the encodings the x87 refuses as operands (unnormals, pseudo-NaNs).
  bool nan() const noexcept { return !finito() && !infinito(); }
  bool zero() const noexcept { return m_ == 0 && (se_ & kExpoente) == 0; }

  friend Estendido operator*(Estendido a, Estendido b) noexcept;
  friend Estendido operator/(Estendido a, Estendido b) noexcept;
  // As for long double: +0 equals -0, a NaN equals nothing.
  friend bool operator==(Estendido a, Estendido b) noexcept;

#if LUMIVARA_X87
  // The same bits, both ways.
  explicit Estendido(long double v) noexcept;
  explicit operator long double() const noexcept;
#endif

  static constexpr std::uint16_t kSinal = 0x8000;
  static constexpr std::uint16_t kExpoente = 0x7FFF;
  static constexpr int kVies = 16383;
  static constexpr std::uint64_t kBitAlto = std::uint64_t{1} << 63;

 private:
  std::uint16_t se_ = 0;  // sign bit and biased exponent
  std::uint64_t m_ = 0;   // significand, its leading bit explicit
};

#if LUMIVARA_X87
using Real = long double;
#else
using Real = Estendido;
#endif

}  // namespace lumivara
