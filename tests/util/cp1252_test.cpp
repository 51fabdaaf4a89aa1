/*
 * Checks the conversions between Windows-1252 and UTF-8, UTF-16 and single code points, in both
 * directions. Every byte converts to Unicode, but the way back can fail: the single-character
 * function returns an empty optional, while the string functions throw ErroCodificacao with the
 * character and its position. Round trips alone would miss an error made alike in both directions,
 * so fixed values are compared as well.
 */
#include "util/cp1252.h"

#include <string>

#include <gtest/gtest.h>

namespace lumivara {
namespace {

// Includes the zero byte, so the conversions must go by the string's length. The counter is an int
// because an unsigned char would wrap before reaching 256.
std::string todososbytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

TEST(Cp1252, TodosOsBytesVoltamIguais) {
  const std::string bytes = todososbytes();
  EXPECT_EQ(utf8paracp1252(cp1252parautf8(bytes)), bytes);
  EXPECT_EQ(utf16paracp1252(cp1252parautf16(bytes)), bytes);
  for (int b = 0; b < 256; ++b) {
    const char32_t c = cp1252paraunicode(static_cast<unsigned char>(b));
    ASSERT_EQ(unicodeparacp1252(c), static_cast<unsigned char>(b)) << b;
  }
}

TEST(Cp1252, CaracteresDaTabela) {
  struct Caso {
    unsigned char byte;
    char32_t caractere;
    const char* utf8;
  };
  // Between 0x80 and 0x9F the byte and the code point mostly differ; from 0xA0 on they are equal.
  // Undefined bytes map to the control of the same number, which keeps the round trip lossless.
  const Caso casos[] = {
      {0x41, U'A', "A"},
      {0x80, U'\u20AC', "\xE2\x82\xAC"},
      {0x8A, U'\u0160', "\xC5\xA0"},
      {0x92, U'\u2019', "\xE2\x80\x99"},
      {0x99, U'\u2122', "\xE2\x84\xA2"},
      {0x9F, U'\u0178', "\xC5\xB8"},
      {0xA0, U'\u00A0', "\xC2\xA0"},
      {0xE9, U'\u00E9', "\xC3\xA9"},
      {0xFF, U'\u00FF', "\xC3\xBF"},
      // The five bytes the code page leaves undefined.
      {0x81, 0x81, "\xC2\x81"},
      {0x8D, 0x8D, "\xC2\x8D"},
      {0x8F, 0x8F, "\xC2\x8F"},
      {0x90, 0x90, "\xC2\x90"},
      {0x9D, 0x9D, "\xC2\x9D"},
  };
  for (const auto& c : casos) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(cp1252paraunicode(c.byte), c.caractere) << int(c.byte);
    EXPECT_EQ(cp1252parautf8(byte), c.utf8) << int(c.byte);
    // Each character in the table is below U+10000, so one UTF-16 unit holds it.
    EXPECT_EQ(cp1252parautf16(byte), std::u16string(1, static_cast<char16_t>(c.caractere)));
    EXPECT_EQ(utf8paracp1252(c.utf8), byte) << int(c.byte);
  }
}

// Byte 0x80 is the euro sign, so accepting U+0080 too would give two characters the same byte.
// U+20AB is the euro's neighbour.
TEST(Cp1252, CaracteresSemByte) {
  // C1 controls whose byte values belong to other characters, and beyond.
  for (char32_t c : {0x80u, 0x8Au, 0x9Fu, 0x100u, 0x20ABu, 0xFFFDu, 0x1F600u, 0x10FFFFu})
    EXPECT_EQ(unicodeparacp1252(c), std::nullopt) << unsigned(c);
}

TEST(Cp1252, Utf8QueNaoCabeInformaCaractereEPosicao) {
  struct Caso {
    const char* texto;
    char32_t caractere;
    std::size_t posicao;
  };
  // Positions count characters, not bytes: in the first row the emoji starts at byte 5 but is
  // character 3. Literals are split where a following letter such as b would be read as part of
  // the hex escape.
  const Caso casos[] = {
      {"a\xE2\x82\xAC"
       "b\xF0\x9F\x98\x80",
       0x1F600, 3},  // a€b😀
      {"\xC2\x80", 0x80, 0},
      {"ab\xC4\x80", 0x100, 2},
      // Invalid UTF-8 is reported as U+FFFD where it starts.
      {"\xC3\x28", 0xFFFD, 0},
      {"x\xC0\xAF", 0xFFFD, 1},         // overlong
      {"\xE0\x80\xAF", 0xFFFD, 0},      // overlong
      {"\xED\xA0\x80", 0xFFFD, 0},      // surrogate
      {"\xF4\x90\x80\x80", 0xFFFD, 0},  // above U+10FFFF
      {"\xC3\xA9"
       "ab\xE2\x82",
       0xFFFD, 3},          // cut short
      {"\x80", 0xFFFD, 0},  // lone continuation
      {"\xFF", 0xFFFD, 0},
  };
  for (const auto& c : casos) {
    try {
      utf8paracp1252(c.texto);
      // Does not end the test, so the remaining rows are still checked.
      ADD_FAILURE() << "no error for " << c.texto;
    } catch (const ErroCodificacao& e) {
      EXPECT_EQ(e.caractere(), c.caractere) << c.texto;
      EXPECT_EQ(e.posicao(), c.posicao) << c.texto;
    }
  }
}

TEST(Cp1252, Utf16QueNaoCabeInformaCaractereEPosicao) {
  struct Caso {
    std::u16string texto;
    char32_t caractere;
    std::size_t posicao;
  };
  // The first character that does not fit is the one reported: row two stops at the emoji, before
  // U+0100. Lone halves are built from numbers because a string literal cannot name a surrogate.
  const Caso casos[] = {
      {u"a\u20ACb\U0001F600", 0x1F600, 3},
      {u"\U0001F600\u0100", 0x1F600, 0},
      {u"\u00E9\u0100", 0x100, 1},
      {std::u16string{u'a', u'b', char16_t(0xD800)}, 0xFFFD, 2},  // high half at the end
      {std::u16string{char16_t(0xD800), u'x'}, 0xFFFD, 0},        // high half alone
      {std::u16string{u'a', char16_t(0xDC00), u'x'}, 0xFFFD, 1},  // low half alone
  };
  for (const auto& c : casos) {
    try {
      utf16paracp1252(c.texto);
      ADD_FAILURE() << "no error at " << c.posicao;
    } catch (const ErroCodificacao& e) {
      EXPECT_EQ(e.caractere(), c.caractere) << c.posicao;
      EXPECT_EQ(e.posicao(), c.posicao);
    }
  }
}

// Caught as Erro, so handlers of the base type also receive the full message.
TEST(Cp1252, MensagemDoErro) {
  try {
    utf8paracp1252(
        "a\xE2\x82\xAC"
        "b\xF0\x9F\x98\x80");
    FAIL();
  } catch (const Erro& e) {
    EXPECT_STREQ(e.what(), "Character U+1F600 at position 3 has no Windows-1252 code");
  }
}

// The native path is UTF-8: 0xE9 grows to two bytes and 0x80 to three, while the ASCII part is
// unchanged.
TEST(Cp1252, CaminhoNaCodificacaoDoSistema) {
  EXPECT_EQ(caminhodecp1252("c:/caf\xE9/\x80.lum").native(), "c:/caf\xC3\xA9/\xE2\x82\xAC.lum");
}

}  // namespace
}  // namespace lumivara
