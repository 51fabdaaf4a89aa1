// "TEXTO": listing a text file at build time, with a PAUSE after every 15
// lines; names that are no file pass to DOS as they stand. The files come
// from an in-memory Leitor; finding them on the disk is leitordedisco_test's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio.h"
#include "util/literal1252.h"

using lumivara::operator""_cp;

namespace lumivara::teste {
namespace {

class Texto : public ::testing::Test {
 protected:
  std::vector<std::string> traduzirem(const std::vector<std::string>& programa) {
    return traduzir(tradutor_, programa);
  }

  LeitorNaMemoria leitor_;
  Tradutor tradutor_{relogiofixo(), &leitor_};
};

std::string linhas(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += "L" + std::to_string(i) + "\r\n";
  return bytes;
}

std::vector<std::string> exibicao(int de, int ate) {
  std::vector<std::string> resultado;
  for (int i = de; i <= ate; ++i) resultado.push_back("ECHO L" + std::to_string(i));
  return resultado;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(Texto, ExemploDeLeiame) {
  leitor_.arquivos["LEIAME.TXT"] = "Linha um\r\n\r\nLinha três\r\n"_cp;
  EXPECT_EQ(traduzirem({"TEXTO LEIAME.TXT"}),
            u({"ECHO Linha um", "ECHO.", "ECHO Linha três", "  "}));
}

TEST_F(Texto, PausaACada15Linhas) {
  using Linhas = std::vector<std::string>;
  leitor_.arquivos["15.TXT"] = linhas(15);
  leitor_.arquivos["16.TXT"] = linhas(16);
  leitor_.arquivos["30.TXT"] = linhas(30);
  EXPECT_EQ(traduzirem({"TEXTO 15.TXT"}), (exibicao(1, 15) + Linhas{"PAUSE", "  "}));
  EXPECT_EQ(traduzirem({"TEXTO 16.TXT"}), (exibicao(1, 15) + Linhas{"PAUSE", "ECHO L16", "  "}));
  EXPECT_EQ(traduzirem({"TEXTO 30.TXT"}),
            (exibicao(1, 15) + Linhas{"PAUSE"} + exibicao(16, 30) + Linhas{"PAUSE", "  "}));
}

// The counter starts afresh for every TEXTO line.
TEST_F(Texto, ContadorRecomecaACadaLinha) {
  using Linhas = std::vector<std::string>;
  leitor_.arquivos["10.TXT"] = linhas(10);
  EXPECT_EQ(traduzirem({"TEXTO 10.TXT", "TEXTO 10.TXT"}),
            (exibicao(1, 10) + Linhas{"  "} + exibicao(1, 10) + Linhas{"  "}));
}

TEST_F(Texto, ConteudosDeMargem) {
  // clang-format off
  const std::vector<std::pair<std::string, std::vector<std::string>>> casos = {
      {"", {"ECHO.", "  "}},
      {"\r\n", {"ECHO.", "  "}},
      {"a\r\n\x1A" "b\r\n", {"ECHO a", "  "}},
      {"\x1A" "oculto", {"ECHO.", "  "}},
      {"   \r\nb", {"ECHO    ", "ECHO b", "  "}},
      {"a\nb\n", {"ECHO a\nb\n", "  "}},
      {"a\rb", {"ECHO a", "ECHO b", "  "}},
  };
  // clang-format on
  for (const auto& [bytes, esperado] : casos) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    leitor_.arquivos["margem.txt"] = bytes;
    EXPECT_EQ(traduzirem({"TEXTO margem.txt"}), esperado);
  }
}

TEST_F(Texto, PalavrasSeguintesFicam) {
  leitor_.arquivos["um.txt"] = "x\r\n";
  EXPECT_EQ(traduzirem({"TEXTO um.txt MAIS | nada"}), u({"ECHO x", "   MAIS  "}));
}

// The reader is asked by the word as the rules left it, in Windows-1252.
TEST_F(Texto, NomeComoAsRegrasODeixaram) {
  leitor_.arquivos[cp("AÇÃO.TXT")] = "feito";
  leitor_.arquivos["%1"] = "variavel";
  EXPECT_EQ(traduzirem({"TEXTO AÇÃO.TXT"}), u({"ECHO feito", "  "}));
  EXPECT_EQ(traduzirem({"TEXTO VAR->A"}), u({"ECHO variavel", "  "}));
}

TEST_F(Texto, NomeQueNaoEArquivo) {
  EXPECT_EQ(traduzirem({"TEXTO NADA.TXT"}), std::vector<std::string>{" TEXTO NADA.TXT"});
  EXPECT_THROW(traduzirem({"TEXTO"}), ErroIndice);
  // Without a reader no name is a file.
  Tradutor semleitor(relogiofixo());
  leitor_.arquivos["LEIAME.TXT"] = "x";
  EXPECT_EQ(traduzir(semleitor, {"TEXTO LEIAME.TXT"}),
            std::vector<std::string>{" TEXTO LEIAME.TXT"});
}

// A missing name is looked up once per build, not once per translator: the
// workbench keeps one translator while the user creates the file.
TEST_F(Texto, NomeAusenteEProcuradoUmaVezPorConstrucao) {
  EXPECT_EQ(traduzirem({"TEXTO NOVO.TXT", "TEXTO NOVO.TXT"}),
            (std::vector<std::string>{" TEXTO NOVO.TXT", " TEXTO NOVO.TXT"}));
  EXPECT_EQ(leitor_.procuras, 1);
  leitor_.arquivos["NOVO.TXT"] = "L1\r\n";
  EXPECT_EQ(traduzirem({"TEXTO NOVO.TXT", "TEXTO NOVO.TXT"}),
            (std::vector<std::string>{"ECHO L1", "  ", "ECHO L1", "  "}));
}

// A file that cannot be read fails the build with the reader's error at its
// program line; what came before stays, and so do the line's words.
TEST_F(Texto, ArquivoIlegivel) {
  leitor_.arquivos["fechado.txt"] = "segredo\r\n";
  leitor_.ilegiveis.insert("fechado.txt");
  try {
    tradutor_.compilarprojeto({"MOSTRAR antes", "TEXTO fechado.txt"}, {}, kPrefixoExecutar);
    FAIL() << "no failure";
  } catch (const ErroES& erro) {
    EXPECT_STREQ(erro.what(), "File access denied");
    EXPECT_EQ(erro.linha(), 2u);
  }
  EXPECT_EQ(tradutor_.compilado().linhas(), cabecalho() + std::vector<std::string>{" ECHO antes"});
  EXPECT_TRUE((tradutor_.palavras() == std::vector<std::string>{"TEXTO", "fechado.txt"}));
}

}  // namespace
}  // namespace lumivara::teste
