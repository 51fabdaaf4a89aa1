// What a batch line waits for from the keyboard, as the page offers keys for
// it: the lines the translator writes for PAUSA, ESCOLHA and OPÇÕES, and the
// forms a COMANDO_DE_LOTE line may give CHOICE and PAUSE.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "translator/espera.h"
#include "util/literal1252.h"

using lumivara::operator""_cp;

namespace lumivara {
namespace {

struct Caso {
  std::string_view linha;  // Windows-1252
  Espera espera;
  std::string_view teclas;  // Windows-1252
};

TEST(Espera, TabelaDeCasos) {
  const Caso casos[] = {
      // As the translator writes them.
      {"PAUSE", Espera::QualquerTecla, ""},
      {"CHOICE/C:SN/N", Espera::Escolha, "SN"},
      {"CHOICE /C:123", Espera::Escolha, "123"},
      // As DOS reads them, from a batch line of a COMANDO_DE_LOTE.
      {"@pause > nul", Espera::QualquerTecla, ""},
      {"  @ choice /n /cabc Qual?", Espera::Escolha, "abc"},
      {"CHOICE /T:N,5 /C:SN", Espera::Escolha, "SN"},
      {"choice Continuar", Espera::Escolha, "YN"},
      // A key written twice is one key: CHOICE takes the first.
      {"CHOICE/C:SSN/N", Espera::Escolha, "SN"},
      {"CHOICE /C:sSnN", Espera::Escolha, "sn"},
      {"CHOICE/C:ÇA/N"_cp, Espera::Escolha, "ÇA"_cp},
      {"CHOICE /C:", Espera::Nenhuma, ""},
      // Other commands, and names that only start like them.
      {"ECHO PAUSE", Espera::Nenhuma, ""},
      {"PAUSED", Espera::Nenhuma, ""},
      {"CHOICES /C:SN", Espera::Nenhuma, ""},
      {"", Espera::Nenhuma, ""},
      {"@", Espera::Nenhuma, ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.linha));
    const TeclasDaEspera e = esperadalinha(caso.linha);
    EXPECT_EQ(e.espera, caso.espera);
    EXPECT_EQ(e.teclas, caso.teclas);
  }
}

}  // namespace
}  // namespace lumivara
