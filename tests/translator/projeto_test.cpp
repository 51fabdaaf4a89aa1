// The build driver: header, help section, end label, splitting into words,
// progress captions and the listing's bytes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio.h"
#include "util/literal1252.h"

using lumivara::operator""_cp;

namespace lumivara::teste {
namespace {

using ::testing::ElementsAre;

TEST(Projeto, ProgramaEAjudaVazios) {
  Tradutor tradutor(relogiofixo());
  tradutor.compilarprojeto({}, {}, kPrefixoExecutar);
  std::vector<std::string> esperado = cabecalho();
  esperado.push_back(":fimlumivara");
  EXPECT_EQ(tradutor.compilado().linhas(), esperado);
  EXPECT_TRUE(tradutor.palavras().empty());
}

TEST(Projeto, ExemploCompleto) {
  Tradutor tradutor(relogiofixo());
  tradutor.compilarprojeto({"MOSTRAR Bom dia", ""}, {"Uso: sem argumentos", ""}, kPrefixoExecutar);
  std::vector<std::string> esperado = linhasdocabecalho(kEmDoExecutar);
  for (const char* linha :
       {R"(IF "%1"=="/?" GOTO AJUDALUMIVARA)", "ECHO ON", " ECHO Bom dia", "GOTO fimlumivara",
        ":Ajudalumivara", "ECHO Uso: sem argumentos", "ECHO.", ":fimlumivara"})
    esperado.push_back(linha);
  EXPECT_EQ(tradutor.compilado().linhas(), esperado);

  // The bytes are the lines, each ended by CR LF; Ó and À are D3 and C0.
  const std::string bytes = comcrlf(esperado);
  EXPECT_EQ(tradutor.compilado().bytes(), bytes);
  EXPECT_NE(bytes.find("CÓDIGO"_cp), std::string::npos);
  EXPECT_NE(bytes.find(" ÀS "_cp), std::string::npos);
}

TEST(Projeto, PrefixoDeFazerExecutavel) {
  Tradutor tradutor([] { return DataHora{"2001-03-05", "9:15"}; });
  tradutor.compilarprojeto({}, {}, kPrefixoArquivoExecutavel);
  EXPECT_EQ(tradutor.compilado()[2], cp("REM  --EM 2001-03-05 ÀS 9:15--"));
}

TEST(Projeto, SecaoDeAjuda) {
  Tradutor tradutor(relogiofixo());

  tradutor.compilarprojeto({"MOSTRAR x"}, {""}, kPrefixoExecutar);
  EXPECT_THAT(tradutor.compilado().linhas(),
              ElementsAre("ECHO OFF", ::testing::_, ::testing::_,
                          R"(IF "%1"=="/?" GOTO AJUDALUMIVARA)", "ECHO ON", " ECHO x",
                          "GOTO fimlumivara", ":Ajudalumivara", "ECHO.", ":fimlumivara"));

  // Help lines are never translated; blanks alone are not an empty line.
  tradutor.compilarprojeto({}, cp(std::vector<std::string>{"VÁPARA FIM", "   ", "| x $BLOCO"}),
                           kPrefixoExecutar);
  const std::vector<std::string> linhas = tradutor.compilado().linhas();
  EXPECT_EQ(std::vector<std::string>(linhas.end() - 4, linhas.end()),
            u({"ECHO VÁPARA FIM", "ECHO    ", "ECHO | x $BLOCO", ":fimlumivara"}));
}

TEST(Projeto, DivisaoEmPalavras) {
  Tradutor tradutor(relogiofixo());
  EXPECT_EQ(traduzir(tradutor, {"MOSTRAR  Bom dia ", "   MOSTRAR Bom dia"}),
            u({" ECHO Bom dia", " ECHO Bom dia"}));
  // Only the blank separates words: the tab stays inside its word.
  EXPECT_EQ(traduzir(tradutor, {"MOSTRAR\tBom dia"}), u({" MOSTRAR\tBom dia"}));
  EXPECT_EQ(traduzir(tradutor, {"MOSTRAR \tBom"}), u({" ECHO \tBom"}));
  // Lines without words never reach compilador.
  EXPECT_EQ(traduzir(tradutor, {"", "    ", " "}), u({}));
}

TEST(Projeto, LinhaLongaFicaUmaLinha) {
  Tradutor tradutor(relogiofixo());
  std::string texto;
  while (texto.size() < 300) texto += "palavra ";
  texto.resize(300);
  const std::vector<std::string> saida = traduzir(tradutor, {"MOSTRAR " + texto});
  ASSERT_EQ(saida.size(), 1u);
  EXPECT_EQ(saida[0], " ECHO " + texto);
  EXPECT_EQ(tradutor.compilado().bytes().find(" ECHO " + texto + "\r\n:fimlumivara\r\n"),
            tradutor.compilado().bytes().size() - (6 + 300 + 2 + 12 + 2));
}

// A long program keeps the listing consistent while its storage grows.
TEST(Projeto, ProgramaGrande) {
  Tradutor tradutor(relogiofixo());
  std::vector<std::string> programa;
  for (int i = 0; i < 20000; ++i) {
    programa.push_back(i % 2 == 0 ? "MOSTRAR linha " + std::to_string(i) : "LINHA");
  }
  tradutor.compilarprojeto(programa, {}, kPrefixoExecutar);
  const Listagem& listagem = tradutor.compilado();
  ASSERT_EQ(listagem.size(), 4u + 20000u + 1u);
  EXPECT_EQ(listagem[4 + 19998], " ECHO linha 19998");
  EXPECT_EQ(listagem[4 + 19999].size(), 75u);
  std::string bytes;
  for (std::string_view linha : listagem.linhas()) (bytes += linha) += "\r\n";
  EXPECT_EQ(listagem.bytes(), bytes);
}

// Ver arquivo de lote builds in a copy of the translator: the copy starts
// with the original's listing, and a build in either leaves the other's as it
// was. A listing moved away leaves an empty one behind, ready for lines.
TEST(Projeto, UmaCopiaDoTradutorTemAListagemPropria) {
  Tradutor tradutor(relogiofixo());
  tradutor.compilarprojeto({"MOSTRAR um", "PAUSA"}, {}, kPrefixoExecutar);
  const std::string original(tradutor.compilado().bytes());
  Tradutor copia = tradutor;
  EXPECT_EQ(copia.compilado().bytes(), original);
  EXPECT_EQ(copia.compilado().linhas(), tradutor.compilado().linhas());
  copia.compilarprojeto({"MOSTRAR dois"}, {}, kPrefixoExecutar);
  EXPECT_EQ(tradutor.compilado().bytes(), original);
  EXPECT_NE(copia.compilado().bytes().find(" ECHO dois\r\n"), std::string_view::npos);
  copia = tradutor;
  EXPECT_EQ(copia.compilado().bytes(), original);
  tradutor.compilarprojeto({"MOSTRAR tres"}, {}, kPrefixoExecutar);
  EXPECT_EQ(copia.compilado().bytes(), original);

  Listagem listagem;
  listagem.push_back("ECHO um");
  Listagem levada = std::move(listagem);
  EXPECT_EQ(levada.bytes(), "ECHO um\r\n");
  EXPECT_TRUE(listagem.empty());  // NOLINT: the state a move leaves is part of the contract
  listagem.push_back("ECHO dois");
  EXPECT_EQ(listagem.bytes(), "ECHO dois\r\n");
  EXPECT_EQ(levada.bytes(), "ECHO um\r\n");
}

// The events of a build, in order, as text.
struct Gravador : Observador {
  std::vector<std::string> eventos;
  void inicio() override { eventos.push_back("inicio"); }
  void progresso(std::size_t k, std::size_t n) override {
    eventos.push_back(std::to_string(k) + "/" + std::to_string(n));
  }
  void fim() override { eventos.push_back("fim"); }
  void falha(const Erro& erro) override {
    eventos.push_back("falha na linha " + std::to_string(erro.linha()));
  }
};

TEST(Progresso, UmEventoPorLinha) {
  const std::vector<std::pair<std::size_t, std::vector<std::string>>> casos = {
      {0, {"inicio", "fim"}},
      {1, {"inicio", "1/1", "fim"}},
      {3, {"inicio", "1/3", "2/3", "3/3", "fim"}},
  };
  for (const auto& [linhas, esperado] : casos) {
    SCOPED_TRACE(linhas);
    Tradutor tradutor(relogiofixo());
    Gravador gravador;
    // Empty and blank lines count as lines too.
    std::vector<std::string> programa(linhas, "MOSTRAR x");
    if (linhas > 1) programa[1] = "   ";
    tradutor.compilarprojeto(programa, {"ajuda"}, kPrefixoExecutar, &gravador);
    EXPECT_EQ(gravador.eventos, esperado);
  }
}

// The failing line reports no progress; the failure comes with its line.
TEST(Progresso, FalhaNaLinhaDaFalha) {
  Tradutor tradutor(relogiofixo());
  Gravador gravador;
  EXPECT_THROW(tradutor.compilarprojeto({"MOSTRAR um", "$BLOCO", "MOSTRAR tres"}, {},
                                        kPrefixoExecutar, &gravador),
               ErroIndice);
  EXPECT_EQ(gravador.eventos, (std::vector<std::string>{"inicio", "1/3", "falha na linha 2"}));
}

TEST(NomeDasOpcoes, PassaDeUmaCompilacaoAOutra) {
  Tradutor tradutor(relogiofixo());
  EXPECT_EQ(tradutor.nomedasopcoes(), "");
  traduzir(tradutor, {"OPÇÕES SN RESPOSTA"});
  EXPECT_EQ(tradutor.nomedasopcoes(), "RESPOSTA");

  // Another program, same translator: option lines before any OPÇÕES line use
  // the name the last build left.
  EXPECT_EQ(traduzir(tradutor, {"OPÇÃO: 1", "OPÇÕES AB OUTRO", "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"}),
            u({"IF ERRORLEVEL == 1 GOTO ARESPOSTA1", "GOTO BRESPOSTA1", ":ARESPOSTA1", "  ",
               " CHOICE /C:AB  ", "GOTO OUTRO", " :BOUTRO1 ", " :OUTRO"}));
  EXPECT_EQ(tradutor.nomedasopcoes(), "OUTRO");

  // An empty program leaves it alone.
  tradutor.compilarprojeto({}, {}, kPrefixoExecutar);
  EXPECT_EQ(tradutor.nomedasopcoes(), "OUTRO");
}

// A program read whole from a file is counted apart from its splitting (the
// count feeds the progress captions): both must agree with the file rules,
// and a build from the bytes must equal one from the lines.
TEST(Projeto, TextoInteiroDaAsMesmasLinhas) {
  // clang-format off
  const std::string textos[] = {
      "", "\r", "\r\n", "\n", "a", "a\r", "a\r\n", "a\rb", "a\r\nb\r\n", "a\r\r\n\r",
      "a\n\rb\n", "\x1A", "a\r\x1A b\r\n", "MOSTRAR x\r\nMOSTRAR y\x1A\r\n", "\r\n\n",
      std::string(130, '\r') + "x",  // longer than the blocks lines are counted in
      [] {
        std::string t;
        for (int i = 0; i < 300; ++i) t += std::string(static_cast<std::size_t>(i % 7), 'w') + (i % 3 ? "\r\n" : "\r");
        return t;
      }(),
  };
  // clang-format on
  for (const std::string& bytes : textos) {
    std::vector<std::string> linhas;
    separarlinhas(bytes, [&linhas](std::string_view l) { linhas.emplace_back(l); });
    const Linhas texto = Linhas::detexto(bytes);
    EXPECT_EQ(texto.size(), linhas.size()) << testing::PrintToString(bytes);

    Tradutor porlinhas(relogiofixo()), portexto(relogiofixo());
    porlinhas.compilarprojeto(linhas, linhas, kPrefixoExecutar);
    portexto.compilarprojeto(texto, texto, kPrefixoExecutar);
    EXPECT_EQ(portexto.compilado().bytes(), porlinhas.compilado().bytes())
        << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace lumivara::teste
