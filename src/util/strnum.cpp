#include "util/strnum.h"

#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <cstring>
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
    for (auto it = limbs_.rbegin() + 1;
         it != limbs_.rend() && static_cast<int>(s.size()) < n; ++it) {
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
void quinzealgarismos(long double x, std::uint64_t& digitos, int& expoente) {
  int e2 = 0;
  const long double f = std::frexp(std::fabs(x), &e2);  // in [0.5, 1)
  auto m = static_cast<std::uint64_t>(std::ldexp(f, 64));
  e2 -= 64;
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

// The 23-character scientific text of a finite x.
std::string cientifico(long double x) {
  std::uint64_t digitos = 0;
  int expoente = 0;
  if (x != 0) quinzealgarismos(x, digitos, expoente);
  const std::string d = x != 0 ? std::to_string(digitos) : std::string(15, '0');
  char r[32];
  std::snprintf(r, sizeof r, "%c%c.%sE%c%04d", x < 0 ? '-' : ' ', d[0],
                d.c_str() + 1, expoente < 0 ? '-' : '+',
                expoente < 0 ? -expoente : expoente);
  return r;
}

bool algarismo(char c) { return c >= '0' && c <= '9'; }

// Position after the run of digits that starts at i.
std::size_t saltaralgarismos(const std::string& t, std::size_t i) {
  while (i < t.size() && algarismo(t[i])) ++i;
  return i;
}

// The C locale, so that strtold reads "." whatever the process locale is.
locale_t localec() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return c;
}

}  // namespace

std::string inteiroparatexto(std::int32_t valor) {
  return std::to_string(valor).substr(0, 11);
}

long double valordefalha() {
  // Built from its bits, so that no decimal conversion can miss the pattern.
  const std::uint64_t significando = 0x9774791968F1053BULL;
  const std::uint16_t sinalexpoente = 0x4017;
  long double v = 0;
  unsigned char bytes[sizeof v] = {};
  std::memcpy(bytes, &significando, 8);
  std::memcpy(bytes + 8, &sinalexpoente, 2);
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

long double textoparareal(std::string_view texto) {
  std::string t(texto);
  if (const auto virgula = t.find(','); virgula != std::string::npos) {
    t[virgula] = '.';
  }

  // Check the syntax here: strtold alone would also take tabs, hexadecimal,
  // "inf", "nan" and the locale's separator. Only the checked text reaches it.
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  const std::size_t inicio = i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const std::size_t inteiro = i;
  i = saltaralgarismos(t, i);
  bool temalgarismo = i > inteiro;
  bool temponto = false;
  if (i < t.size() && t[i] == '.') {
    temponto = true;
    const std::size_t fracao = ++i;
    i = saltaralgarismos(t, i);
    temalgarismo = temalgarismo || i > fracao;
  }
  if (!temalgarismo && !temponto) return valordefalha();
  const std::size_t fimmantissa = i;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t expoente = i;
    i = saltaralgarismos(t, i);
    if (i == expoente) return valordefalha();
  }
  if (i != t.size()) return valordefalha();

  std::string numero = t.substr(inicio);
  // A lone "." (with sign and exponent, if any) is zero; strtold wants a digit.
  if (!temalgarismo) numero.insert(fimmantissa - inicio, "0");
  char* fim = nullptr;
  const long double v = strtold_l(numero.c_str(), &fim, localec());
  // Beyond the extended range there is no finite value to give.
  if (fim != numero.c_str() + numero.size() || std::isinf(v)) {
    return valordefalha();
  }
  return v;
}

std::string realparatexto(long double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";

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

}  // namespace lumivara
