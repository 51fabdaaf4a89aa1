#include "util/formato.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "util/arquivo.h"
#include "util/cp1252.h"
#include "util/literal1252.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivara {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr std::string_view kMarca = "\xEF\xBB\xBF";  // UTF-8's byte-order mark

// The first byte of t from i on that is above 7F, or with ctrlz also a
// Ctrl-Z; t.size() when there is none. A large ASCII text is scanned whole,
// so groups of 64 bytes are tested at once, and only the group that holds one
// is searched, 16 bytes at a time.
template <bool ctrlz>
std::size_t procurar(std::string_view t, std::size_t i) noexcept {
  const char* const p = t.data();
  const std::size_t n = t.size();
#if defined(__SSE2__)
  const __m128i z = _mm_set1_epi8(kCtrlZ);
  const auto carregar = [p](std::size_t k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
  };
  // The bytes sought among those of v, as a vector whose high bits mark them.
  const auto marcar = [&z](__m128i v) { return ctrlz ? _mm_or_si128(v, _mm_cmpeq_epi8(v, z)) : v; };
  for (; i + 64 <= n; i += 64) {
    const __m128i grupo =
        _mm_or_si128(_mm_or_si128(marcar(carregar(i)), marcar(carregar(i + 16))),
                     _mm_or_si128(marcar(carregar(i + 32)), marcar(carregar(i + 48))));
    if (_mm_movemask_epi8(grupo) != 0) break;
  }
  for (; i + 16 <= n; i += 16) {
    const int m = _mm_movemask_epi8(marcar(carregar(i)));
    if (m != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(m)));
  }
#endif
  for (; i < n; ++i) {
    if (static_cast<unsigned char>(p[i]) >= 0x80 || (ctrlz && p[i] == kCtrlZ)) return i;
  }
  return n;
}

FimDeLinha detectarfim(std::string_view t) noexcept {
  // A CR ahead of any Ctrl-Z is found at the end of the first line; only a
  // text without one is searched whole.
  const auto* cr = static_cast<const char*>(std::memchr(t.data(), kCR, t.size()));
  const std::size_t antesdocr = cr ? static_cast<std::size_t>(cr - t.data()) : t.size();
  const auto* z = static_cast<const char*>(std::memchr(t.data(), kCtrlZ, antesdocr));
  if (cr && !z) return FimDeLinha::CrLf;
  const std::size_t fim = z ? static_cast<std::size_t>(z - t.data()) : t.size();
  return std::memchr(t.data(), kLF, fim) ? FimDeLinha::Lf : FimDeLinha::CrLf;
}

Codificacao detectarcodificacao(std::string_view t) noexcept {
  // ASCII text has no multi-byte sequence, wherever its Ctrl-Z is; Windows-1252
  // text with accents fails at its first accent.
  std::size_t i = procurar<false>(t, 0);
  if (i == t.size() || std::memchr(t.data(), kCtrlZ, i)) return Codificacao::Cp1252;
  while (i < t.size() && t[i] != kCtrlZ) {
    char32_t c;
    const std::size_t n = lerutf8(t, i, c);
    if (n == 0) return Codificacao::Cp1252;
    i = procurar<true>(t, i + n);
  }
  return Codificacao::Utf8;
}

// Where the end of convertido, the text converted so far, lies: its line and
// its column (in characters, which are bytes by now), both from 1.
void lugar(std::string_view convertido, std::size_t& linha, std::size_t& coluna) noexcept {
  linha = 1 + static_cast<std::size_t>(std::count(convertido.begin(), convertido.end(), kCR));
  // The line starts after the last CR, and after the LF that ends the line
  // with it; an LF of its own is a character of the line.
  const std::size_t cr = convertido.rfind(kCR);
  std::size_t inicio = 0;
  if (cr != std::string_view::npos) {
    inicio = cr + 1;
    if (inicio < convertido.size() && convertido[inicio] == kLF) ++inicio;
  }
  coluna = convertido.size() - inicio + 1;
}

// UTF-8 into Windows-1252, in place (a character never takes more room than
// its sequence did), up to the first Ctrl-Z; with lf, each LF becomes the CR
// that ends a line.
void deutf8(std::string& bytes, bool lf) {
  const std::string_view t = bytes;
  char* const saida = bytes.data();
  std::size_t i = 0, o = 0;
  for (;;) {
    // A run of ASCII moves down as it is.
    const std::size_t j = procurar<true>(t, i);
    if (o != i) std::memmove(saida + o, t.data() + i, j - i);
    if (lf) std::replace(saida + o, saida + o + (j - i), kLF, kCR);
    o += j - i;
    i = j;
    if (i == t.size() || t[i] == kCtrlZ) break;
    char32_t c;
    const std::size_t n = lerutf8(t, i, c);
    const std::optional<unsigned char> byte = n == 0 ? std::nullopt : unicodeparacp1252(c);
    if (!byte) {
      std::size_t linha, coluna;
      lugar(std::string_view(saida, o), linha, coluna);
      if (n == 0) throw ErroFormato::invalido(static_cast<unsigned char>(t[i]), linha, coluna);
      throw ErroFormato::semcodigo(c, linha, coluna);
    }
    saida[o++] = static_cast<char>(*byte);
    i += n;
  }
  bytes.resize(o);
}

std::string hexadecimal(unsigned valor, int digitos) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%0*X", digitos, valor);
  return texto;
}

}  // namespace

Formato detectarformato(std::string_view bytes) noexcept {
  if (bytes.starts_with(kMarca)) return {Codificacao::Utf8, detectarfim(bytes.substr(3)), true};
  return {detectarcodificacao(bytes), detectarfim(bytes)};
}

std::string_view inicio(const Formato& formato) noexcept { return formato.marca ? kMarca : ""; }

std::optional<CorteNoCtrlZ> cortenoctrlz(std::string_view bytes) noexcept {
  const std::size_t z = bytes.find(kCtrlZ);
  if (z == std::string_view::npos || z + 1 == bytes.size()) return std::nullopt;
  const Formato formato = detectarformato(bytes);
  std::string_view antes = bytes.substr(0, z);
  if (formato.marca) antes.remove_prefix(kMarca.size());
  // The line starts after the last line end: an LF in an LF file, else a CR
  // and the LF that may follow it.
  const char fim = formato.fimdelinha == FimDeLinha::Lf ? kLF : kCR;
  const auto linha = 1 + static_cast<std::size_t>(std::count(antes.begin(), antes.end(), fim));
  std::size_t comeco = antes.rfind(fim);
  comeco = comeco == std::string_view::npos ? 0 : comeco + 1;
  if (fim == kCR && comeco < antes.size() && antes[comeco] == kLF) ++comeco;
  std::size_t coluna = 1;
  for (std::size_t i = comeco; i < antes.size(); ++i) {
    const auto b = static_cast<unsigned char>(antes[i]);
    if (formato.codificacao == Codificacao::Cp1252 || (b & 0xC0) != 0x80) ++coluna;
  }
  return CorteNoCtrlZ{linha, coluna, bytes.size() - z - 1};
}

Formato decodificar(std::string& bytes, std::optional<Codificacao> codificacao) {
  // The mark is UTF-8's own: a text read as Windows-1252 keeps its bytes. Only
  // the first is the mark; one after it is a character of the text.
  const bool marca =
      codificacao != Codificacao::Cp1252 && std::string_view(bytes).starts_with(kMarca);
  if (marca) {
    bytes.erase(0, kMarca.size());
    codificacao = Codificacao::Utf8;
  }
  const Formato formato{codificacao ? *codificacao : detectarcodificacao(bytes), detectarfim(bytes),
                        marca};
  const bool lf = formato.fimdelinha == FimDeLinha::Lf;
  if (formato.codificacao == Codificacao::Utf8) {
    deutf8(bytes, lf);
  } else if (lf) {
    bytes.resize(std::min(bytes.find(kCtrlZ), bytes.size()));
    std::replace(bytes.begin(), bytes.end(), kLF, kCR);
  }
  return formato;
}

std::string_view fimdelinha(const Formato& formato) noexcept {
  return formato.fimdelinha == FimDeLinha::Lf ? "\n" : "\r\n";
}

std::string_view codificar(std::string_view linha, const Formato& formato, std::string& memoria) {
  if (formato.codificacao == Codificacao::Cp1252) return linha;
  memoria.clear();
  acrescentarutf8(memoria, linha);
  return memoria;
}

ErroFormato::ErroFormato(const std::string& mensagem, std::optional<char32_t> caractere,
                         std::size_t linha, std::size_t coluna)
    : Erro(mensagem), caractere_(caractere), coluna_(coluna) {
  definirlinha(linha);
}

ErroFormato ErroFormato::semcodigo(char32_t caractere, std::size_t linha, std::size_t coluna) {
  return ErroFormato(utf8paracp1252(mensagemsemcodigoutf8(caractere, false)), caractere, linha,
                     coluna);
}

ErroFormato ErroFormato::invalido(unsigned char byte, std::size_t linha, std::size_t coluna) {
  return ErroFormato("Byte " + hexadecimal(byte, 2) + " inválido em UTF-8"_cp, std::nullopt, linha,
                     coluna);
}

std::string mensagemsemcodigoutf8(char32_t caractere, bool mostrar) {
  std::string texto = "Caractere ";
  if (mostrar) {
    // Code points of one to four UTF-8 bytes; anything else is never shown.
    std::string glifo;
    poremutf8(glifo, caractere);
    if (!glifo.empty()) texto += "\"" + glifo + "\" ";
  }
  return texto + "(U+" + hexadecimal(static_cast<unsigned>(caractere), 4) +
         ") sem código no Windows-1252";
}

}  // namespace lumivara
