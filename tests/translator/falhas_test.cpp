// The missing-word failure: its index, the program line it carries, and what
// the listing, the word list and the menu name hold afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio.h"

namespace lumivara::teste {
namespace {

struct Falha {
  std::string linha;  // UTF-8, program line 3
  std::size_t indice;
  std::vector<std::string> palavras;  // UTF-8, as the failing line leaves them
  std::vector<std::string> emitidas;  // UTF-8, appended by the failing line
};

// Program: a menu named VELHO, a plain line, the failing line, a line that
// must never be reached.
TEST(FalhaDePalavra, IndiceEfeitosELinha) {
  const std::vector<Falha> falhas = {
      {"$BLOCO", 1, {"$BLOCO"}, {}},
      {"$SE $EXISTE A $BLOCO", 4, {"IF", "EXIST", "A", "$BLOCO"}, {}},
      {"COPIAR A.TXT", 2, {"COPY", "A.TXT"}, {}},
      {"APAGAR", 1, {"APAGAR"}, {}},
      {"MOVER", 1, {"MOVER"}, {}},
      {"MOVER A.TXT PARA", 3, {"MOVER", "A.TXT", "PARA"}, {}},
      {"PASTA", 1, {"PASTA"}, {}},
      {"TIPOS *.BAT", 2, {"FOR %%A IN (", "*.BAT"}, {}},
      {"IMPRIMIR1", 1, {"ECHO"}, {}},
      {"IMPRIMIR", 1, {"TYPE"}, {}},
      {"/BLOCO", 1, {"/BLOCO"}, {}},
      {"ESCOLHA", 1, {"ESCOLHA"}, {}},
      {">MOSTRAR<", 1, {"ECHO"}, {}},
      {">>MOSTRAR", 1, {"ECHO"}, {}},
      {"OPÇÕES", 1, {"OPÇÕES"}, {}},
      {"OPÇÕES SN", 2, {"CHOICE /C:SN", ""}, {}},
      {"OPÇÃO:", 1, {"OPÇÃO:"}, {}},
      {"FIMDAOPÇÃO", 1, {"FIMDAOPÇÃO"}, {"GOTO VELHO"}},
      {"TEXTO", 1, {"TEXTO"}, {}},
  };
  for (const Falha& f : falhas) {
    SCOPED_TRACE(f.linha);
    Tradutor tradutor(relogiofixo());
    const std::vector<std::string> programa =
        cp(std::vector<std::string>{"OPÇÕES XY VELHO", "MOSTRAR antes", f.linha, "MOSTRAR nunca"});
    try {
      tradutor.compilarprojeto(programa, {}, kPrefixoExecutar);
      ADD_FAILURE() << "a compilação não falhou";
      continue;
    } catch (const ErroIndice& erro) {
      EXPECT_EQ(erro.indice(), f.indice);
      EXPECT_EQ(erro.what(), "List index out of bounds (" + std::to_string(f.indice) + ")");
      EXPECT_EQ(erro.linha(), 3u);
    }
    std::vector<std::string> esperado = cabecalho();
    esperado.push_back(cp(" CHOICE /C:XY  "));
    esperado.push_back(" ECHO antes");
    for (const std::string& linha : f.emitidas) esperado.push_back(cp(linha));
    EXPECT_EQ(tradutor.compilado().linhas(), esperado);
    EXPECT_EQ(tradutor.palavras().lista(), cp(f.palavras));
    EXPECT_EQ(tradutor.nomedasopcoes(), "VELHO");
  }
}

// The next build starts clean after a failure, and the menu name survives it.
TEST(FalhaDePalavra, ProximaCompilacaoComecaLimpa) {
  Tradutor tradutor(relogiofixo());
  EXPECT_THROW(tradutor.compilarprojeto(cp(std::vector<std::string>{"OPÇÕES SN NOME", "COPIAR A"}),
                                        {}, kPrefixoExecutar),
               ErroIndice);
  ASSERT_EQ(tradutor.palavras().size(), 2u);

  EXPECT_EQ(traduzir(tradutor, {"MOSTRAR ok", "FIMDASOPÇÕES"}),
            cp(std::vector<std::string>{" ECHO ok", " :NOME"}));
  EXPECT_TRUE(tradutor.palavras().empty());
}

// The word list itself: reading or replacing past the end is the failure.
TEST(FalhaDePalavra, ListaDePalavras) {
  Palavras palavras;
  palavras.push_back("A");
  palavras.push_back("B");
  EXPECT_EQ(palavras[1], "B");
  try {
    (void)palavras[2];
    ADD_FAILURE() << "leitura além do fim";
  } catch (const ErroIndice& erro) {
    EXPECT_STREQ(erro.what(), "List index out of bounds (2)");
  }
  EXPECT_THROW(palavras.definir(2, "C"), ErroIndice);
  palavras.definir(1, {palavras[1], palavras[0], palavras[1]});
  palavras.definir(0, std::string_view(palavras[0]).substr(0, 1));
  EXPECT_EQ(palavras, (std::vector<std::string>{"A", "BAB"}));

  // Emptying keeps the strings for the next line, not their texts.
  palavras.clear();
  EXPECT_TRUE(palavras.empty());
  EXPECT_THROW((void)palavras[0], ErroIndice);
  palavras.push_back("X");
  EXPECT_EQ(palavras, (std::vector<std::string>{"X"}));

  // compilador with no word fails reading word 0.
  Tradutor tradutor(relogiofixo());
  EXPECT_THROW(tradutor.compilador(), ErroIndice);
}

}  // namespace
}  // namespace lumivara::teste
