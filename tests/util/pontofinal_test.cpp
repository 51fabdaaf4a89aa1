/*
 * Checks that compontofinal ends a message with a full stop when its last byte is greater than
 * that of ".", and otherwise gives it back unchanged.
 */
#include "util/pontofinal.h"

#include <string_view>

#include <gtest/gtest.h>

#include "util/literal1252.h"

namespace lumivara {
namespace {

TEST(PontoFinal, SoQuandoOUltimoCodigoVemDepoisDoPonto) {
  struct Caso {
    std::string_view mensagem, esperado;
  };
  // In hexadecimal "." is 2E; ")" is 29 and a space 20, so those rows gain nothing, and an empty
  // message has no last byte to compare.
  const Caso casos[] = {
      {"File not found", "File not found."},
      {"I/O error 28", "I/O error 28."},  // a digit comes after "."
      {"List index out of bounds (1)", "List index out of bounds (1)"},
      {"Fim.", "Fim."},
      {"traço-"_cp, "traço-"_cp},  // "-" comes before "."
      {"barra/", "barra/."},       // "/" comes right after it
      {"fim ", "fim "},
      {"não há solução"_cp, "não há solução."_cp},  // Windows-1252
      {"não há solução", "não há solução."},        // UTF-8
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(compontofinal(c.mensagem), c.esperado) << c.mensagem;
}

}  // namespace
}  // namespace lumivara
