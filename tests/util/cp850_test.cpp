// Code page 850 against the C library's own converter, byte by byte, so that
// a slip in the table cannot hide behind the same slip in a test.
#include "util/cp850.h"
#include "util/literal1252.h"

#include <iconv.h>

#include <string>

#include <gtest/gtest.h>

namespace lumivara {
namespace {

// The 850 code glibc gives a Windows-1252 byte, or -1 when it has none.
int codigodaglibc(unsigned char byte) {
  iconv_t cd = iconv_open("CP850", "CP1252");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv_open";
    return -2;
  }
  char entrada = static_cast<char>(byte);
  char saida[4] = {};
  char* e = &entrada;
  char* s = saida;
  std::size_t resta = 1, cabe = sizeof saida;
  const std::size_t r = iconv(cd, &e, &resta, &s, &cabe);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || cabe != sizeof saida - 1) return -1;
  return static_cast<unsigned char>(saida[0]);
}

TEST(Cp850, CadaByteComoAGlibc) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const int esperado = codigodaglibc(static_cast<unsigned char>(b));
    EXPECT_EQ(temcodigo850(static_cast<unsigned char>(b)), esperado >= 0);
    if (esperado < 0) continue;
    char c = static_cast<char>(b);
    paracp850(std::span<char>(&c, 1));
    EXPECT_EQ(static_cast<unsigned char>(c), esperado);
  }
}

TEST(Cp850, TextoComAcentosESemCodigo) {
  std::string texto = "Opção, Você e ação"_cp;
  EXPECT_EQ(semcodigo850(texto), std::string::npos);
  paracp850(texto);
  EXPECT_EQ(texto, "Op\x87\xC6o, Voc\x88 e a\x87\xC6o");

  EXPECT_EQ(semcodigo850("Pre\xE7o: 5 \x80"), 9u);  // the euro sign
  EXPECT_EQ(semcodigo850("\x93"
                         "aspas\x94"),
            0u);                                                 // curly quotes
  EXPECT_EQ(semcodigo850("\x83 \xFF \xA0"), std::string::npos);  // ƒ, ÿ, no-break space
  EXPECT_EQ(semcodigo850(""), std::string::npos);
}

}  // namespace
}  // namespace lumivara
