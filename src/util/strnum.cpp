#include "util/strnum.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <vector>

namespace lumivara {

namespace {

// Non-negative integer in base 10^9, least significant limb first. Only as big
// as the exact decimal expansion of one extended value needs (about 1300 limbs
// at worst, for the smallest subnormals).
class Inteirogrande {
 public:
  explicit Inteirogrande(std::uint64_t v) {
    do {
      limbs_.push_back(static_cast<std::uint32_t>(v % kBase));
      v /= kBase;
    } while (v != 0);
  }

  // this *= f, for 0 < f < 2^32.
  void multiplicar(std::uint32_t f) {
    std::uint64_t vaium = 0;
    for (auto& l : limbs_) {
      const std::uint64_t t = std::uint64_t{l} * f + vaium;
      l = static_cast<std::uint32_t>(t % kBase);
      vaium = t / kBase;
    }
    while (vaium != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(vaium % kBase));
      vaium /= kBase;
    }
  }

  // this *= b^n, in steps of b^passo that stay below 2^32.
  void multiplicarpotencia(std::uint32_t b, int passo, int n) {
    std::uint32_t bp = 1;
    for (int j = 0; j < passo; ++j) bp *= b;
    for (; n >= passo; n -= passo) multiplicar(bp);
    std::uint32_t resto = 1;
    for (; n > 0; --n) resto *= b;
    if (resto != 1) multiplicar(resto);
  }

  // Number of decimal digits.
  int algarismos() const {
    int d = 0;
    for (std::uint32_t topo = limbs_.back(); topo != 0; topo /= 10) ++d;
    return d + 9 * static_cast<int>(limbs_.size() - 1);
  }

  // The first n decimal digits, padded with zeros on the right.
  std::string primeiros(int n) const {
    std::string s = std::to_string(limbs_.back());
    char bloco[10];
    for (auto it = limbs_.rbegin() + 1; it != limbs_.rend() && static_cast<int>(s.size()) < n;
         ++it) {
      std::snprintf(bloco, sizeof bloco, "%09u", static_cast<unsigned>(*it));
      s += bloco;
    }
    s.resize(static_cast<std::size_t>(n), '0');
    return s;
  }

 private:
  static constexpr std::uint64_t kBase = 1000000000;
  std::vector<std::uint32_t> limbs_;
};

// Magnitude of a finite non-zero x as 15 significant digits, rounded half away
// from zero on the exact binary value, and the power of ten of the first one.
// printf rounds ties to even, hence the exact expansion: an extended value is
// m * 2^e with m < 2^64, so its decimal expansion is finite.
void quinzealgarismos(Estendido x, std::uint64_t& digitos, int& expoente) {
  const int codificado = x.sinalexpoente() & Estendido::kExpoente;
  // Denormals share the exponent of the smallest normal numbers.
  int e2 = (codificado == 0 ? 1 : codificado) - Estendido::kVies - 63;
  std::uint64_t m = x.significando();
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  e2 += zeros;

  Inteirogrande n(m);
  int escala = 0;  // value = n / 10^escala
  if (e2 > 0) {
    n.multiplicarpotencia(2, 31, e2);
  } else if (e2 < 0) {
    n.multiplicarpotencia(5, 13, -e2);  // m / 2^k = m * 5^k / 10^k
    escala = -e2;
  }
  const int tamanho = n.algarismos();
  expoente = tamanho - 1 - escala;

  // Half away from zero looks at the sixteenth digit only: from 5 up, the
  // magnitude is at or beyond the half-way point.
  const std::string d = n.primeiros(16);
  digitos = std::stoull(d.substr(0, 15));
  if (d[15] >= '5') ++digitos;
  if (digitos == 1000000000000000ULL) {
    digitos /= 10;
    ++expoente;
  }
}

// The 23-character scientific text of a finite x. Zero has no sign.
std::string cientifico(Estendido x) {
  std::uint64_t digitos = 0;
  int expoente = 0;
  if (!x.zero()) quinzealgarismos(x, digitos, expoente);
  const std::string d = !x.zero() ? std::to_string(digitos) : std::string(15, '0');
  char r[32];
  std::snprintf(r, sizeof r, "%c%c.%sE%c%04d", !x.zero() && x.negativo() ? '-' : ' ', d[0],
                d.c_str() + 1, expoente < 0 ? '-' : '+', expoente < 0 ? -expoente : expoente);
  return r;
}

bool algarismo(char c) { return c >= '0' && c <= '9'; }

// Position after the run of digits that starts at i.
std::size_t saltaralgarismos(std::string_view t, std::size_t i) {
  while (i < t.size() && algarismo(t[i])) ++i;
  return i;
}

// A text that follows the number syntax, in its parts: the digits before and
// after the point (either may be empty) and the exponent's digits with their
// sign (empty when there is none). The parts view the caller's text.
struct Numero {
  bool negativo = false;
  std::string_view inteiro;
  std::string_view fracao;
  std::string_view expoente;
};

// The parts of texto, whose first comma the caller has made a full stop, or
// nothing when it does not follow the syntax.
std::optional<Numero> analisar(std::string_view t) {
  Numero n;
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) n.negativo = t[i++] == '-';
  std::size_t inicio = i;
  i = saltaralgarismos(t, i);
  n.inteiro = t.substr(inicio, i - inicio);
  bool temponto = false;
  if (i < t.size() && t[i] == '.') {
    temponto = true;
    inicio = ++i;
    i = saltaralgarismos(t, i);
    n.fracao = t.substr(inicio, i - inicio);
  }
  // A lone point is zero, but a sign alone is nothing.
  if (n.inteiro.empty() && n.fracao.empty() && !temponto) return std::nullopt;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    inicio = ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t algarismos = i;
    i = saltaralgarismos(t, i);
    if (i == algarismos) return std::nullopt;
    n.expoente = t.substr(inicio, i - inicio);
  }
  if (i != t.size()) return std::nullopt;
  return n;
}

// Non-negative integer in base 2^32, least significant limb first, with no
// zero limbs on top: the exact values the software reader compares.
class Binario {
 public:
  // The integer the decimal digits write.
  static Binario dedecimal(std::string_view algarismos) {
    Binario b;
    for (std::size_t i = 0; i < algarismos.size();) {
      const std::size_t n = std::min<std::size_t>(9, algarismos.size() - i);
      std::uint32_t bloco = 0;
      std::uint32_t escala = 1;
      for (std::size_t j = 0; j < n; ++j, ++i) {
        bloco = bloco * 10 + static_cast<std::uint32_t>(algarismos[i] - '0');
        escala *= 10;
      }
      b.multiplicar(escala, bloco);
    }
    return b;
  }

  // this = this * f + soma.
  void multiplicar(std::uint32_t f, std::uint32_t soma = 0) {
    std::uint64_t vaium = soma;
    for (auto& l : limbs_) {
      const std::uint64_t t = std::uint64_t{l} * f + vaium;
      l = static_cast<std::uint32_t>(t);
      vaium = t >> 32;
    }
    if (vaium != 0) limbs_.push_back(static_cast<std::uint32_t>(vaium));
  }

  // this *= 5^n, in steps of 5^13, the largest power below 2^32.
  void multiplicarpor5(std::int64_t n) {
    for (; n >= 13; n -= 13) multiplicar(1220703125);
    std::uint32_t resto = 1;
    for (; n > 0; --n) resto *= 5;
    if (resto != 1) multiplicar(resto);
  }

  bool zero() const { return limbs_.empty(); }

  // Number of bits, from the highest one set.
  std::int64_t bits() const {
    if (limbs_.empty()) return 0;
    return 32 * static_cast<std::int64_t>(limbs_.size()) - std::countl_zero(limbs_.back());
  }

  // this <<= n.
  void deslocar(std::int64_t n) {
    if (limbs_.empty() || n == 0) return;
    const auto inteiros = static_cast<std::size_t>(n / 32);
    const int bits = static_cast<int>(n % 32);
    if (bits != 0) {
      std::uint32_t vaium = 0;
      for (auto& l : limbs_) {
        const std::uint32_t novo = l >> (32 - bits);
        l = (l << bits) | vaium;
        vaium = novo;
      }
      if (vaium != 0) limbs_.push_back(vaium);
    }
    limbs_.insert(limbs_.begin(), inteiros, 0);
  }

  friend bool operator<(const Binario& a, const Binario& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
    return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                        b.limbs_.rend());
  }

  // this -= b, for b <= this.
  void subtrair(const Binario& b) {
    std::int64_t emprestimo = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t t = std::int64_t{limbs_[i]} - emprestimo -
                       (i < b.limbs_.size() ? std::int64_t{b.limbs_[i]} : 0);
      emprestimo = t < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(t + (emprestimo << 32));
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// Beyond these, a decimal is surely above the largest extended value or
// below half the smallest denormal: 10^4933 and 10^-4951.
constexpr std::int64_t kMaiorPotencia = 4933;
constexpr std::int64_t kMenorPotencia = -4951;
// The exact halfway point between two extended values has at most about 11520
// significant digits (the denormals' halves, (2m+1) * 2^-16446). Digits beyond
// this many can only say whether the tail is zero, so they become one digit.
constexpr std::size_t kAlgarismos = 12000;

// The extended value nearest to the number n, infinity when it is beyond the
// range. The decimal D * 10^e is the fraction N / M * 2^e with N = D * 5^e,
// M = 1 for e >= 0 and N = D, M = 5^-e otherwise; long division of N by M
// gives the 64 bits of the significand, the rounding bit and whether anything
// is left.
Estendido emsoftware(const Numero& n) {
  std::string algarismos;
  algarismos.reserve(n.inteiro.size() + n.fracao.size());
  algarismos.append(n.inteiro).append(n.fracao);
  const std::size_t primeiro = std::min(algarismos.find_first_not_of('0'), algarismos.size());
  algarismos.erase(0, primeiro);

  // The exponent's magnitude is capped where it decides alone.
  std::int64_t e = 0;
  bool expoentenegativo = false;
  for (const char c : n.expoente) {
    if (c == '-') expoentenegativo = true;
    if (algarismo(c)) e = std::min<std::int64_t>(e * 10 + (c - '0'), 1000000000);
  }
  if (expoentenegativo) e = -e;
  e -= static_cast<std::int64_t>(n.fracao.size());

  const Estendido zero = Estendido::debits(n.negativo ? Estendido::kSinal : 0, 0);
  const std::size_t ultimo = algarismos.find_last_not_of('0');
  if (ultimo == std::string::npos) return zero;
  e += static_cast<std::int64_t>(algarismos.size() - ultimo - 1);
  algarismos.resize(ultimo + 1);

  const auto tamanho = static_cast<std::int64_t>(algarismos.size());
  if (tamanho - 1 + e >= kMaiorPotencia) {
    const auto infinito = static_cast<std::uint16_t>(zero.sinalexpoente() | Estendido::kExpoente);
    return Estendido::debits(infinito, Estendido::kBitAlto);
  }
  if (tamanho + e <= kMenorPotencia) return zero;
  if (algarismos.size() > kAlgarismos) {
    e += tamanho - static_cast<std::int64_t>(kAlgarismos) - 1;
    algarismos.resize(kAlgarismos);
    algarismos += '1';
  }

  Binario numerador = Binario::dedecimal(algarismos);
  Binario denominador = Binario::dedecimal("1");
  if (e >= 0) {
    numerador.multiplicarpor5(e);
  } else {
    denominador.multiplicarpor5(-e);
  }
  // Line the two up so that 1 <= N / M < 2, the power of two kept in e.
  const std::int64_t diferenca = numerador.bits() - denominador.bits();
  if (diferenca >= 0) {
    denominador.deslocar(diferenca);
  } else {
    numerador.deslocar(-diferenca);
  }
  e += diferenca;
  if (numerador < denominador) {
    numerador.deslocar(1);
    --e;
  }

  std::uint64_t q = 0;
  bool meio = false;
  for (int i = 0; i <= 64; ++i) {
    const bool bit = !(numerador < denominador);
    if (bit) numerador.subtrair(denominador);
    if (i < 64) {
      q = (q << 1) | (bit ? 1 : 0);
      numerador.deslocar(1);
    } else {
      meio = bit;
    }
  }
  return Estendido::arredondar(n.negativo, static_cast<long>(e), q, meio, !numerador.zero());
}

constexpr Estendido kFalha = Estendido::debits(0x4017, 0x9774791968F1053BULL);

// The text with its first comma made a full stop.
std::string compontodecimal(std::string_view texto) {
  std::string t(texto);
  if (const auto virgula = t.find(','); virgula != std::string::npos) t[virgula] = '.';
  return t;
}

#if LUMIVARA_X87
// The C locale, so that strtold reads "." whatever the process locale is.
locale_t localec() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return c;
}

// The number n as strtold reads it, correctly rounded by the C library.
long double emhardware(const Numero& n) {
  std::string numero = n.negativo ? "-" : "";
  numero.append(n.inteiro.empty() ? std::string_view("0") : n.inteiro);
  numero.append(".").append(n.fracao);
  if (!n.expoente.empty()) numero.append("e").append(n.expoente);
  return strtold_l(numero.c_str(), nullptr, localec());
}
#endif

}  // namespace

std::string inteiroparatexto(std::int32_t valor) { return std::to_string(valor).substr(0, 11); }

Estendido textoparaestendido(std::string_view texto) {
  const std::string t = compontodecimal(texto);
  const std::optional<Numero> n = analisar(t);
  if (!n) return kFalha;
  // Beyond the extended range there is no finite value to give.
  const Estendido v = emsoftware(*n);
  return v.infinito() ? kFalha : v;
}

std::string realparatexto(Estendido x) {
  if (x.nan()) return "NAN";
  if (x.infinito()) return x.negativo() ? "-INF" : "INF";

  const std::string r = cientifico(x);
  const bool negativo = r[0] == '-';
  std::string s = r.substr(1);

  // Trailing zeros of the digits go; the "." at index 1 stops the loop.
  std::size_t i = s.find('E') - 1;
  while (s[i] == '0') s.erase(i--, 1);

  std::string d;
  for (const char c : s) {
    if (c == 'E') break;
    if (c != '.') d += c;
  }

  const int e = std::stoi(s.substr(s.find('E') + 1, 5));
  int k = e + 2;  // 1-based position of the separator in d
  while (static_cast<int>(d.size()) + 1 < k) d += '0';
  while (k < 1) {
    ++k;
    d.insert(0, "0");
  }
  if (static_cast<int>(d.size()) >= k) d.insert(static_cast<std::size_t>(k - 1), ",");
  if (d[0] == ',') d.insert(0, "0");
  if (negativo) d.insert(0, "- ");
  return d.size() <= 50 ? d : r;
}

#if LUMIVARA_X87
long double valordefalha() { return static_cast<long double>(kFalha); }

long double textoparareal(std::string_view texto) {
  // Check the syntax here: strtold alone would also take tabs, hexadecimal,
  // "inf", "nan" and the locale's separator. Only the checked parts reach it.
  const std::string t = compontodecimal(texto);
  const std::optional<Numero> n = analisar(t);
  if (!n) return valordefalha();
  const long double v = emhardware(*n);
  return Estendido(v).infinito() ? valordefalha() : v;
}

std::string realparatexto(long double x) { return realparatexto(Estendido(x)); }
#else
Estendido valordefalha() { return kFalha; }

Estendido textoparareal(std::string_view texto) { return textoparaestendido(texto); }
#endif

}  // namespace lumivara
