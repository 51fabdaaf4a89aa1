/*
 * Converts text between Windows-1252 and Unicode, in its UTF-8 and UTF-16 forms. Two tables built
 * at compile time from the same 32 entries drive it: one indexed by byte, the other sorted by
 * character and searched. On the way out a byte is looked up and written as UTF-8 or as one UTF-16
 * unit. On the way in each character is decoded, checked and turned into its byte, and the first
 * one without a byte ends the conversion with an exception.
 */
#include "util/cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace lumivara {

namespace {

// The bytes 80 to 9F; the five undefined ones keep their own value.
constexpr std::array<char32_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// Bytes 00 to 7F and A0 to FF are their own code points, so the table starts as the identity and
// only 80 to 9F are overwritten.
constexpr std::array<char32_t, 256> montardireta() {
  std::array<char32_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) t[b] = b;
  for (unsigned b = 0; b < 32; ++b) t[0x80 + b] = kAltos[b];
  return t;
}

constexpr std::array<char32_t, 256> kDireta = montardireta();

struct Par {
  char32_t caractere;
  unsigned char byte;
};

// The bytes 80 to 9F keyed by their character, sorted for binary search.
constexpr std::array<Par, 32> montarinversa() {
  std::array<Par, 32> t{};
  for (unsigned b = 0; b < 32; ++b) t[b] = {kAltos[b], static_cast<unsigned char>(0x80 + b)};
  // Insertion sort by character, which the binary search in parabyte depends on. Byte order is not
  // character order: 20AC for byte 80 comes before 0081 for byte 81.
  for (std::size_t i = 1; i < t.size(); ++i)
    for (std::size_t j = i; j > 0 && t[j].caractere < t[j - 1].caractere; --j)
      std::swap(t[j], t[j - 1]);
  return t;
}

constexpr std::array<Par, 32> kInversa = montarinversa();

// Byte of c, or -1. The C1 controls other than the five have no byte: their
// byte values are taken by the characters of the table.
inline int parabyte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  const auto it = std::lower_bound(kInversa.begin(), kInversa.end(), c,
                                   [](const Par& p, char32_t v) { return p.caractere < v; });
  // The search stops at the first entry not below c, so this equality test is what rejects a
  // missing character: 0x0085 stops at 0x008D and gives -1.
  if (it != kInversa.end() && it->caractere == c) return it->byte;
  return -1;
}

constexpr char32_t kSubstituto = 0xFFFD;

std::string descrever(char32_t c, std::size_t posicao) {
  // The longest text is U+, eight hex digits and the NUL: 11 bytes.
  char codigo[16];
  std::snprintf(codigo, sizeof codigo, "U+%04X", static_cast<unsigned>(c));
  return "Character " + std::string(codigo) + " at position " + std::to_string(posicao) +
         " has no Windows-1252 code";
}

}  // namespace

void poremutf8(std::string& saida, char32_t c) {
  if (c < 0x80) {
    saida.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    saida.push_back(static_cast<char>(0xC0 | (c >> 6)));
    saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    saida.push_back(static_cast<char>(0xE0 | (c >> 12)));
    saida.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x110000) {
    saida.push_back(static_cast<char>(0xF0 | (c >> 18)));
    saida.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

ErroCodificacao::ErroCodificacao(char32_t caractere, std::size_t posicao)
    : Erro(descrever(caractere, posicao)), caractere_(caractere), posicao_(posicao) {}

char32_t cp1252paraunicode(unsigned char byte) { return kDireta[byte]; }

std::optional<unsigned char> unicodeparacp1252(char32_t caractere) {
  const int b = parabyte(caractere);
  if (b < 0) return std::nullopt;
  return static_cast<unsigned char>(b);
}

std::string cp1252parautf8(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size() + texto.size() / 4);
  acrescentarutf8(saida, texto);
  return saida;
}

// texto must not view saida's own buffer, since appending may move it.
void acrescentarutf8(std::string& saida, std::string_view texto) {
  for (const char ch : texto) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      saida.push_back(ch);
    else
      poremutf8(saida, kDireta[b]);
  }
}

// i must be below texto.size(), as the first byte is read unchecked. caractere is written only on
// success, so the caller's value survives a return of 0.
std::size_t lerutf8(std::string_view texto, std::size_t i, char32_t& caractere) noexcept {
  const auto u = [&](std::size_t k) { return static_cast<unsigned char>(texto[k]); };
  const unsigned char b0 = u(i);
  if (b0 < 0x80) {
    caractere = b0;
    return 1;
  }
  std::size_t n;
  char32_t c;
  unsigned char minimo = 0x80, maximo = 0xBF;  // bounds of the second byte
  // C0 and C1 are left out because they could only begin overlong forms of characters below 80.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 1;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 2;
    c = b0 & 0x0F;
    // After E0, a second byte under A0 would spell a character below 800, which two bytes can
    // hold; after ED, one over 9F would give a surrogate.
    if (b0 == 0xE0) minimo = 0xA0;
    if (b0 == 0xED) maximo = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 3;
    c = b0 & 0x07;
    // After F0, a second byte under 90 would stay below 10000; after F4, one over 8F would pass
    // 10FFFF.
    if (b0 == 0xF0) minimo = 0x90;
    if (b0 == 0xF4) maximo = 0x8F;
  } else {
    return 0;
  }
  if (texto.size() - i <= n) return 0;
  for (std::size_t k = 1; k <= n; ++k) {
    const unsigned char b = u(i + k);
    const unsigned char lo = k == 1 ? minimo : 0x80, hi = k == 1 ? maximo : 0xBF;
    if (b < lo || b > hi) return 0;
    // Six more bits a step: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  caractere = c;
  return n + 1;
}

std::u16string cp1252parautf16(std::string_view texto) {
  // Every character in the table is below 10000, so one byte makes exactly one unit.
  std::u16string saida(texto.size(), u'\0');
  for (std::size_t i = 0; i < texto.size(); ++i)
    saida[i] = static_cast<char16_t>(kDireta[static_cast<unsigned char>(texto[i])]);
  return saida;
}

std::string utf8paracp1252(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  std::size_t posicao = 0;
  // i counts bytes and posicao characters: in C3 A9 E4 B8 AD the failure is U+4E2D at position 1,
  // though its bytes start at 2.
  for (std::size_t i = 0; i < texto.size(); ++posicao) {
    const auto b0 = static_cast<unsigned char>(texto[i]);
    if (b0 < 0x80) {
      saida.push_back(static_cast<char>(b0));
      ++i;
      continue;
    }
    char32_t c = kSubstituto;
    const std::size_t n = lerutf8(texto, i, c);
    const int b = n == 0 ? -1 : parabyte(c);
    if (b < 0) throw ErroCodificacao(n == 0 ? kSubstituto : c, posicao);
    saida.push_back(static_cast<char>(b));
    i += n;
  }
  return saida;
}

std::string utf16paracp1252(std::u16string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  std::size_t posicao = 0;
  for (std::size_t i = 0; i < texto.size(); ++i, ++posicao) {
    const char16_t u = texto[i];
    if (u >= 0xD800 && u <= 0xDFFF) {
      // A pair is a character beyond the code page; a lone half is invalid.
      const bool par =
          u <= 0xDBFF && i + 1 < texto.size() && texto[i + 1] >= 0xDC00 && texto[i + 1] <= 0xDFFF;
      if (!par) throw ErroCodificacao(kSubstituto, posicao);
      // Both surrogate cases throw, so the loop never has to skip a second half. D83D DE00 gives
      // 10000 + F400 + 200 = 1F600.
      throw ErroCodificacao(
          0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(texto[i + 1]) - 0xDC00), posicao);
    }
    const int b = parabyte(u);
    if (b < 0) throw ErroCodificacao(u, posicao);
    saida.push_back(static_cast<char>(b));
  }
  return saida;
}

std::filesystem::path caminhodecp1252(std::string_view nome) {
  // Linux file names are bytes, and this system reads them as UTF-8.
  return std::filesystem::path(cp1252parautf8(nome));
}

}  // namespace lumivara
