#include "editor/copiadaslinhas.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "editor/folha.h"

namespace lumivara {
namespace {

using Textos = std::vector<std::string>;

Textos linhasde(const CopiaDasLinhas& c) { return Textos(c.linhas().begin(), c.linhas().end()); }

TEST(CopiaDasLinhas, AsLinhasDaFolha) {
  struct Caso {
    std::string_view texto;  // pieces separated by Folha::kQuebra
    Textos linhas;
  };
  const Caso casos[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"abc\r", {"abc"}},  // a last empty piece is no line
      {"a\r\rb", {"a", "", "b"}},
      {"a\rb\r\r", {"a", "b", ""}},
      {"\n\x1A\r\xE9", {"\n\x1A", "\xE9"}},  // any byte but the break is kept
  };
  for (const Caso& c : casos) {
    Folha f;
    f.definir(c.texto);
    EXPECT_EQ(linhasde(CopiaDasLinhas(f)), c.linhas) << c.texto;
  }
}

// The copy is read on another thread while the editor changes and compacts
// its blocks: it must view its own bytes, and a copy made again into the
// same blocks must hold the new text alone.
TEST(CopiaDasLinhas, NaoDependeDaFolhaENaoGuardaACopiaAnterior) {
  Folha f;
  f.definir(std::string(5000, 'x') + "\rdois\rtres");
  CopiaDasLinhas copia(f);
  const Textos antes = linhasde(copia);
  f.definir("outro");
  EXPECT_EQ(linhasde(copia), antes);

  copia.copiar(f);
  EXPECT_EQ(linhasde(copia), Textos{"outro"});
  copia.esvaziar();
  EXPECT_TRUE(copia.linhas().empty());
}

}  // namespace
}  // namespace lumivara
