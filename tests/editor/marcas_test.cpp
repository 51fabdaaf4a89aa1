// The diagnostic marks alone, without a view: an edit keeps the marks on the
// characters it did not touch, moved with their lines, and drops the others,
// and what a dropped mark leaves (nothing to read, nothing to draw again).
// What the marks look like is tested in the pixels of the editor (see
// tests/workbench/marcas_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/marcas.h"

namespace {

using lumivara::Posicao;

Marcas::Marca marca(Posicao de, std::size_t tamanho, bool erro, const char* mensagem) {
  return {de, tamanho, erro, QString::fromUtf8(mensagem)};
}

// Three marks on a text of five pieces: a warning on line 1, columns 0 to 5;
// an error on line 3, columns 2 to 4; a warning of the place alone, line 3
// column 8.
Marcas tres() {
  Marcas marcas;
  marcas.definir(
      {marca({3, 8}, 0, false, "C"), marca({1, 0}, 6, false, "A"), marca({3, 2}, 3, true, "B")});
  return marcas;
}

std::vector<std::string> vivas(const Marcas& marcas) {
  std::vector<std::string> v;
  for (const Marcas::Marca& m : marcas.vivas())
    v.push_back(m.mensagem.toStdString() + '@' + std::to_string(m.de.linha) + ':' +
                std::to_string(m.de.coluna));
  return v;
}

TEST(Marcas, EmOrdemDeLugar) {
  EXPECT_EQ(vivas(tres()), (std::vector<std::string>{"A@1:0", "B@3:2", "C@3:8"}));
}

TEST(Marcas, EdicaoMoveOuTira) {
  struct Caso {
    const char* nome;
    Posicao de, ate;  // the edit, as the editor reports it
    std::size_t antes, agora;
    std::vector<std::string> esperado;
  };
  const Caso kCasos[] = {
      {"duas linhas acima", {0, 0}, {2, 0}, 5, 7, {"A@3:0", "B@5:2", "C@5:8"}},
      {"depois da marca, na sua linha", {1, 7}, {1, 8}, 5, 5, {"A@1:0", "B@3:2", "C@3:8"}},
      {"logo depois do fim da marca", {1, 6}, {1, 7}, 5, 5, {"B@3:2", "C@3:8"}},
      {"dentro da marca: as seguintes da linha também", {3, 3}, {3, 4}, 5, 5, {"A@1:0"}},
      {"depois do lugar marcado", {3, 9}, {3, 10}, 5, 5, {"A@1:0", "B@3:2", "C@3:8"}},
      {"no lugar marcado", {3, 8}, {3, 9}, 5, 5, {"A@1:0", "B@3:2"}},
      {"linhas tiradas através da marca", {0, 2}, {0, 2}, 5, 3, {"B@1:2", "C@1:8"}},
      {"linha partida no começo da linha marcada", {3, 0}, {4, 0}, 5, 6, {"A@1:0"}},
      {"abaixo de todas", {4, 0}, {5, 0}, 5, 6, {"A@1:0", "B@3:2", "C@3:8"}},
  };
  for (const Caso& c : kCasos) {
    Marcas marcas = tres();
    marcas.mudou(c.de, c.ate, c.antes, c.agora);
    EXPECT_EQ(vivas(marcas), c.esperado) << c.nome;
  }
}

// A mark a key dropped stays among the others, dead: it says nothing more,
// and new marks over none alive need no drawing.
TEST(Marcas, MarcaTiradaNaoConta) {
  Marcas marcas = tres();
  marcas.mudou({3, 0}, {3, 1}, 5, 5);
  EXPECT_EQ(marcas.mensagensdalinha(3), QString());
  EXPECT_EQ(marcas.mensagensdalinha(1), QStringLiteral("A"));
  marcas.mudou({1, 0}, {1, 1}, 5, 5);
  EXPECT_TRUE(marcas.vivas().empty());
  EXPECT_FALSE(marcas.definir({}));
  EXPECT_TRUE(marcas.definir({marca({0, 0}, 1, true, "D")}));
  EXPECT_TRUE(marcas.definir({}));
  EXPECT_FALSE(marcas.definir({}));

  // Two marks on a line give their messages in column order, one a line.
  marcas.definir({marca({2, 5}, 1, false, "depois"), marca({2, 1}, 1, true, "antes")});
  EXPECT_EQ(marcas.mensagensdalinha(2), QStringLiteral("antes\ndepois"));
}

}  // namespace
