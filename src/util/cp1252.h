// The Windows-1252 code page, the encoding of every text inside the system.
// All 256 bytes round-trip: the five bytes the code page leaves undefined
// (81, 8D, 8F, 90, 9D) map to the C1 controls of the same value. A character
// with no byte in the code page is never replaced silently: conversions to
// Windows-1252 report it with its position.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/erro.h"

namespace lumivara {

// The Unicode code point of a byte.
char32_t cp1252paraunicode(unsigned char byte);

// The byte of a code point, or nothing when the code page has none.
std::optional<unsigned char> unicodeparacp1252(char32_t caractere);

std::string cp1252parautf8(std::string_view texto);
// The same appended to saida, so that a buffer can serve line after line.
void acrescentarutf8(std::string& saida, std::string_view texto);
std::u16string cp1252parautf16(std::string_view texto);

// A character that has no Windows-1252 byte, at a 0-based position counted in
// characters (code points) of the input; the message names both.
class ErroCodificacao : public Erro {
 public:
  ErroCodificacao(char32_t caractere, std::size_t posicao);
  char32_t caractere() const noexcept { return caractere_; }
  std::size_t posicao() const noexcept { return posicao_; }

 private:
  char32_t caractere_;
  std::size_t posicao_;
};

// The length of the strict UTF-8 sequence at texto[i], its code point in
// caractere; 0 when the bytes there are no UTF-8 (overlong, a surrogate, above
// U+10FFFF, cut short, a stray byte).
std::size_t lerutf8(std::string_view texto, std::size_t i, char32_t& caractere) noexcept;

// Appends the UTF-8 bytes of caractere to saida; nothing above U+10FFFF.
void poremutf8(std::string& saida, char32_t caractere);

// Throw ErroCodificacao for the first character without a byte. Invalid UTF-8
// or an unpaired surrogate counts as such a character (U+FFFD).
std::string utf8paracp1252(std::string_view texto);
std::string utf16paracp1252(std::u16string_view texto);

// A file name held as Windows-1252 text, in the operating system's encoding.
std::filesystem::path caminhodecp1252(std::string_view nome);

}  // namespace lumivara
