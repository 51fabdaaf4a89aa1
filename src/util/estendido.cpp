#include "util/estendido.h"

#include <cstring>

namespace lumivara {

namespace {

constexpr std::uint64_t kQuieto = std::uint64_t{1} << 62;  // a NaN's quiet bit

// The x87's answer to an invalid operation: the negative quiet NaN.
constexpr Estendido indefinido() {
  return Estendido::debits(Estendido::kSinal | Estendido::kExpoente, Estendido::kBitAlto | kQuieto);
}

constexpr Estendido infinitode(bool negativo) {
  return Estendido::debits(
      static_cast<std::uint16_t>((negativo ? Estendido::kSinal : 0) | Estendido::kExpoente),
      Estendido::kBitAlto);
}

constexpr Estendido zerode(bool negativo) {
  return Estendido::debits(negativo ? Estendido::kSinal : 0, 0);
}

int expoentecodificado(Estendido x) { return x.sinalexpoente() & Estendido::kExpoente; }

// The NaNs with their leading bit set; the x87 refuses the other encodings
// (pseudo-NaNs and pseudo-infinities) as an invalid operation.
bool nanverdadeiro(Estendido x) {
  return expoentecodificado(x) == Estendido::kExpoente && (x.significando() & Estendido::kBitAlto);
}

// The result of an operation on a NaN, as the x87 chooses it, made quiet:
// the NaN operand; of two, the quiet one, else the one of larger
// significand, else the positive one.
Estendido resultadonan(Estendido a, Estendido b) {
  if ((a.nan() && !nanverdadeiro(a)) || (b.nan() && !nanverdadeiro(b))) return indefinido();
  const auto quieto = [](Estendido x) {
    return Estendido::debits(x.sinalexpoente(), x.significando() | kQuieto);
  };
  if (!b.nan()) return quieto(a);
  if (!a.nan()) return quieto(b);
  const bool qa = (a.significando() & kQuieto) != 0;
  const bool qb = (b.significando() & kQuieto) != 0;
  if (qa != qb) return quieto(qa ? a : b);
  if (a.significando() != b.significando()) {
    return quieto(a.significando() > b.significando() ? a : b);
  }
  return quieto(a.sinalexpoente() < b.sinalexpoente() ? a : b);
}

// A finite non-zero value as m * 2^(e - 63) with m's top bit set.
struct Normalizado {
  std::uint64_t m;
  long e;
};

Normalizado normalizar(Estendido x) {
  const int codificado = expoentecodificado(x);
  // A denormal has the exponent of the smallest normal numbers.
  long e = (codificado == 0 ? 1 : codificado) - Estendido::kVies;
  const int zeros = std::countl_zero(x.significando());
  return {x.significando() << zeros, e - zeros};
}

// The 128-bit product of a and b, as its high and low halves.
void multiplicar(std::uint64_t a, std::uint64_t b, std::uint64_t& alto, std::uint64_t& baixo) {
  const std::uint64_t a1 = a >> 32, a0 = a & 0xFFFFFFFF;
  const std::uint64_t b1 = b >> 32, b0 = b & 0xFFFFFFFF;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t meio = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  baixo = (meio << 32) | (p00 & 0xFFFFFFFF);
  alto = p11 + (p01 >> 32) + (p10 >> 32) + (meio >> 32);
}

}  // namespace

Estendido Estendido::arredondar(bool negativo, long expoente, std::uint64_t m, bool meio,
                                bool resto) noexcept {
  const std::uint16_t sinal = negativo ? kSinal : 0;
  long codificado = expoente + kVies;
  if (codificado >= 1) {
    if (meio && (resto || (m & 1))) {
      if (++m == 0) {
        m = kBitAlto;
        ++codificado;
      }
    }
    if (codificado >= kExpoente) return infinitode(negativo);
    return debits(static_cast<std::uint16_t>(sinal | codificado), m);
  }

  // Below the normal range the value is shifted to the denormals' scale
  // first and rounded once there, as the x87 does with underflow masked.
  const long deslocamento = 1 - codificado;
  // d keeps what is left of m, r is the first bit dropped and s whether any
  // other is set. From 65 places on, the value is below half the smallest
  // denormal.
  std::uint64_t d = 0;
  bool r = false;
  bool s = true;
  if (deslocamento <= 63) {
    d = m >> deslocamento;
    r = (m >> (deslocamento - 1)) & 1;
    s = (m & ((std::uint64_t{1} << (deslocamento - 1)) - 1)) != 0 || meio || resto;
  } else if (deslocamento == 64) {
    r = true;  // m's top bit
    s = (m << 1) != 0 || meio || resto;
  }
  if (r && (s || (d & 1))) ++d;
  // Rounding up may reach the smallest normal number.
  return debits(static_cast<std::uint16_t>(sinal | ((d & kBitAlto) ? 1 : 0)), d);
}

bool Estendido::finito() const noexcept {
  const int codificado = se_ & kExpoente;
  return codificado != kExpoente && (codificado == 0 || (m_ & kBitAlto));
}

Estendido operator*(Estendido a, Estendido b) noexcept {
  if (a.nan() || b.nan()) return resultadonan(a, b);
  const bool negativo = a.negativo() != b.negativo();
  if (a.infinito() || b.infinito()) {
    return a.zero() || b.zero() ? indefinido() : infinitode(negativo);
  }
  if (a.zero() || b.zero()) return zerode(negativo);

  const Normalizado x = normalizar(a);
  const Normalizado y = normalizar(b);
  std::uint64_t alto = 0, baixo = 0;
  multiplicar(x.m, y.m, alto, baixo);
  // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
  if (alto & Estendido::kBitAlto) {
    return Estendido::arredondar(negativo, x.e + y.e + 1, alto, (baixo >> 63) != 0,
                                 (baixo << 1) != 0);
  }
  return Estendido::arredondar(negativo, x.e + y.e, (alto << 1) | (baixo >> 63),
                               ((baixo >> 62) & 1) != 0, (baixo << 2) != 0);
}

Estendido operator/(Estendido a, Estendido b) noexcept {
  if (a.nan() || b.nan()) return resultadonan(a, b);
  const bool negativo = a.negativo() != b.negativo();
  if (a.infinito()) return b.infinito() ? indefinido() : infinitode(negativo);
  if (b.infinito()) return zerode(negativo);
  if (b.zero()) return a.zero() ? indefinido() : infinitode(negativo);
  if (a.zero()) return zerode(negativo);

  const Normalizado x = normalizar(a);
  const Normalizado y = normalizar(b);
  long expoente = x.e - y.e;
  // The remainder has 65 bits: `acima` is its top one.
  std::uint64_t resto = x.m;
  bool acima = false;
  if (x.m < y.m) {  // the quotient is below 1: take one more bit of the dividend
    acima = true;
    resto = x.m << 1;
    --expoente;
  }
  // Long division, one bit of the quotient a step: 64 bits, then one more
  // for rounding; what is left says whether the quotient goes on.
  std::uint64_t q = 0;
  bool meio = false;
  for (int i = 0; i <= 64; ++i) {
    const bool bit = acima || resto >= y.m;
    if (bit) resto -= y.m;  // modulo 2^64, the right value when acima
    if (i < 64) {
      q = (q << 1) | (bit ? 1 : 0);
      acima = (resto >> 63) != 0;
      resto <<= 1;
    } else {
      meio = bit;
    }
  }
  return Estendido::arredondar(negativo, expoente, q, meio, resto != 0);
}

bool operator==(Estendido a, Estendido b) noexcept {
  if (a.nan() || b.nan()) return false;
  if (a.zero() && b.zero()) return true;
  return a.sinalexpoente() == b.sinalexpoente() && a.significando() == b.significando();
}

#if LUMIVARA_X87
Estendido::Estendido(long double v) noexcept {
  unsigned char bytes[sizeof v];
  std::memcpy(bytes, &v, sizeof v);
  std::memcpy(&m_, bytes, 8);
  std::memcpy(&se_, bytes + 8, 2);
}

Estendido::operator long double() const noexcept {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &m_, 8);
  std::memcpy(bytes + 8, &se_, 2);
  long double v = 0;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}
#endif

}  // namespace lumivara
