#include "util/dobra.h"

#include <gtest/gtest.h>

#include <string>

#include "util/cp1252.h"

namespace lumivara {
namespace {

// What a reader types finds what the document writes.
TEST(Dobra, LetrasSemAcentoEMinusculas) {
  const struct {
    const char* texto;  // UTF-8
    const char* dobrado;
  } casos[] = {
      {"Seção SEÇÕES ação", "secao secoes acao"},
      {"ÀÁÂÃÄÅ àáâãäå ÇçÑñ", "aaaaaa aaaaaa ccnn"},
      {"ÈÉÊË ÌÍÎÏ ÒÓÔÕÖØ ÙÚÛÜ ÝýÿŸ ŠšŽž", "eeee iiii oooooo uuuu yyyy sszz"},
      // Not letters with an accent: kept as they are.
      {"× ÷ ß æ Æ 1-9 $%", "× ÷ ß æ Æ 1-9 $%"},
  };
  for (const auto& [texto, dobrado] : casos) {
    const std::string bytes = utf8paracp1252(texto);
    const std::string resultado = dobrar(bytes);
    EXPECT_EQ(resultado.size(), bytes.size()) << texto;
    EXPECT_EQ(cp1252parautf8(resultado), dobrado) << texto;
  }
}

}  // namespace
}  // namespace lumivara
