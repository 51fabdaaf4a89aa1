// The progress caption of a build: the percentage after each program line, in
// extended precision as the workbench always computed it.

#include "workbench/progresso.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "porcentagens.h"
#include "util/cp1252.h"

namespace lumivara {
namespace {

std::string legenda(std::string_view percentual) {
  return utf8paracp1252("Código Lumivara - Compilando (") + std::string(percentual) + "%)";
}

TEST(LegendaDeProgresso, PercentualDepoisDeCadaLinha) {
  for (const auto& c : teste::porcentagensdoprogresso()) {
    const auto n = static_cast<std::size_t>(c.linhas);
    for (std::size_t k = 1; k <= n; ++k) {
      EXPECT_EQ(legendadeprogresso(k, n), legenda(c.textos[k - 1])) << k << "/" << n;
    }
  }
  EXPECT_EQ(legendainicial(), legenda("0"));
}

// The quotient is rounded before it is multiplied; every last caption is 100.
TEST(LegendaDeProgresso, UltimaSempreCem) {
  for (std::size_t n : {7u, 49u, 98u, 99u, 100u, 101u, 333u, 999u, 1000003u}) {
    EXPECT_EQ(legendadeprogresso(n, n), legenda("100")) << n;
  }
  EXPECT_EQ(legendadeprogresso(1, 7), legenda("14,2857142857143"));
  EXPECT_EQ(legendadeprogresso(1, 1000000), legenda("0,0001"));
}

}  // namespace
}  // namespace lumivara
