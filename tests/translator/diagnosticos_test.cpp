// The diagnostics pass: tables of program lines and the diagnostics they
// must give (place, span, severity, code), lines that must give none, the
// checks across lines (blocks, menus, labels), TEXTO's files and the help
// text, and agreement with the build: a line the build fails on carries an
// erro, and a line it does not fail on none.
#include "translator/diagnosticos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "apoio.h"
#include "translator/leitordedisco.h"

namespace lumivara {

// What a test compares of a diagnostic: all but the message.
struct Esperado {
  std::size_t linha, coluna, tamanho;
  std::string_view codigo;
  Gravidade gravidade = Gravidade::Aviso;
  bool naajuda = false;

  friend bool operator==(const Esperado&, const Esperado&) = default;
};

void PrintTo(const Esperado& e, std::ostream* os) {
  *os << (e.naajuda ? "ajuda:" : "") << e.linha << ":" << e.coluna << "+" << e.tamanho << " "
      << (e.gravidade == Gravidade::Erro ? "erro " : "aviso ") << e.codigo;
}

void PrintTo(const Diagnostico& d, std::ostream* os) {
  *os << d.linha << ":" << d.coluna << " " << d.codigo << " " << cp1252parautf8(d.mensagem);
}

namespace teste {
namespace {

constexpr Gravidade kErro = Gravidade::Erro;

std::vector<Esperado> resumo(const std::vector<Diagnostico>& ds) {
  std::vector<Esperado> v;
  for (const Diagnostico& d : ds) {
    v.push_back({d.linha, d.coluna, d.tamanho, d.codigo, d.gravidade, d.naajuda});
  }
  return v;
}

std::vector<Diagnostico> diagnosticos(const std::vector<std::string>& programa,
                                      const std::vector<std::string>& ajuda = {},
                                      Leitor* leitor = nullptr,
                                      PaginaDoLote pagina = PaginaDoLote::Windows1252) {
  const std::vector<std::string> p = cp(programa);
  const std::vector<std::string> a = cp(ajuda);
  return diagnosticar(p, a, leitor, pagina);
}

struct Caso {
  std::vector<std::string> programa;  // UTF-8
  std::vector<Esperado> esperados;
};

void conferir(const std::vector<Caso>& casos) {
  for (const Caso& caso : casos) {
    SCOPED_TRACE(::testing::PrintToString(caso.programa));
    EXPECT_EQ(resumo(diagnosticos(caso.programa)), caso.esperados);
  }
}

TEST(Diagnosticos, PalavraQueFalta) {
  conferir({
      {{"COPIAR"}, {{1, 1, 6, "falta-palavra", kErro}}},
      {{"COPIAR A.TXT"}, {{1, 1, 6, "falta-palavra", kErro}}},
      {{"MOVER A.TXT PARA"}, {{1, 1, 5, "falta-palavra", kErro}}},
      {{"OPÇÃO:"}, {{1, 1, 6, "falta-palavra", kErro}}},
      {{"MOSTRAR $BLOCO"}, {{1, 9, 6, "falta-palavra", kErro}}},
      {{"$SE $EXISTE A $BLOCO"}, {{1, 15, 6, "falta-palavra", kErro}}},
      // The comment word and the words after it still count as words.
      {{"COPIAR A.TXT | x"}, {}},
      {{"| COPIAR"}, {}},
      {{"| $BLOCO"}, {}},
      // A block opening makes the command no command.
      {{"COPIAR $BLOCO X"}, {{1, 15, 1, "bloco-sem-fim"}}},
  });
  // The messages name the command and every word missing, in Portuguese.
  const struct {
    const char* linha;
    const char* mensagem;
  } mensagens[] = {
      {"COPIAR A.TXT", "COPIAR precisa da origem e do destino: falta a palavra 2 (o destino)"},
      {"COPIAR",
       "COPIAR precisa da origem e do destino: faltam as palavras 1 (a origem) e 2 (o destino)"},
      {"MOVER A.TXT",
       "MOVER precisa da origem, da palavra PARA e do destino: faltam as palavras 2 (a palavra "
       "PARA) e 3 (o destino)"},
      {"OPÇÃO:", "OPÇÃO: precisa do número da opção: falta a palavra 1 (o número da opção)"},
      {"OPÇÕES SN",
       "OPÇÕES precisa das teclas e do nome do menu: falta a palavra 2 (o nome do menu)"},
      {"$SE $EXISTE A $BLOCO",
       "$BLOCO precisa do nome do bloco: falta a palavra 4 (o nome do bloco)"},
  };
  for (const auto& m : mensagens) {
    const std::vector<Diagnostico> d = diagnosticos({m.linha});
    ASSERT_EQ(d.size(), 1u) << m.linha;
    EXPECT_EQ(cp1252parautf8(d[0].mensagem), m.mensagem);
  }
}

TEST(Diagnosticos, PalavrasQueParecemComandos) {
  conferir({
      {{"mostrar oi"}, {{1, 1, 7, "parece-comando"}}},
      {{"Mostrar oi"}, {{1, 1, 7, "parece-comando"}}},
      {{"OPCOES SN X"}, {{1, 1, 6, "parece-comando"}}},
      {{"prox.linha"}, {{1, 1, 10, "parece-comando"}}},
      {{"MOSTAR x"}, {{1, 1, 6, "parece-comando"}}},
      {{"MSOTRAR x"}, {{1, 1, 7, "parece-comando"}}},
      {{"VAPARA FIM"}, {{1, 1, 6, "parece-palavra-chave"}}},
      {{"$se $EXISTE A $entao $FIM"},
       {{1, 1, 3, "parece-palavra-chave"}, {1, 15, 6, "parece-palavra-chave"}}},
      {{"$SE $EXISTE A $ENTÃO vapara $FIM"}, {{1, 22, 6, "parece-palavra-chave"}}},
      // Not a parameter, so its ">" sends the text to a file.
      {{"MOSTRAR Ola, var->a"}, {{1, 14, 6, "parece-palavra-chave"}, {1, 18, 1, "sinal-do-dos"}}},
      {{"$SE $EXISTE A $ENTAOO $FIM"}, {{1, 15, 7, "parece-palavra-chave"}}},
      // DOS's own commands are meant, and so are files, drives and labels.
      {{"ECHO Ola"}, {}},
      {{"@echo off"}, {}},
      {{"PAUSE"}, {}},
      {{"MOVE A.TXT B.TXT"}, {}},
      {{"CD\\JOGOS"}, {}},
      {{"JOGO.EXE"}, {}},
      {{"A:"}, {}},
      // Text that merely starts like a keyword is text.
      {{"MOSTRAR Voce tem $10 e $5 (ou $SEM)"}, {}},
  });
  const std::vector<Diagnostico> d = diagnosticos({"mostrar oi", "LINHAS"});
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(cp1252parautf8(d[0].mensagem),
            "Você quis dizer MOSTRAR? Os comandos são escritos em maiúsculas e com acento (veja a "
            "seção 3 da ajuda).");
  EXPECT_EQ(cp1252parautf8(d[1].mensagem),
            "Você quis dizer LINHA, LINHA- ou LINHA.? LINHAS não é um comando, e vai para o DOS "
            "como está (veja a seção 3 da ajuda).");
  // A word written without its accents gets them spelled in words, which a
  // terminal that drops accents still shows.
  const std::vector<std::pair<std::string, std::string>> acentos = {
      {"VAPARA FIM", "VÁPARA (com acento agudo no primeiro A)?"},
      {"OPCOES SN X", "OPÇÕES (com cedilha no C e til no segundo O)?"},
      {"prox.linha", "PRÓX.LINHA (com acento agudo no O)?"},
      {"LETRAO A", "LETRÃO (com til no A)?"},
  };
  for (const auto& [linha, dito] : acentos) {
    const std::vector<Diagnostico> a = diagnosticos({linha});
    ASSERT_EQ(a.size(), 1u) << linha;
    EXPECT_NE(cp1252parautf8(a[0].mensagem).find("Você quis dizer " + dito), std::string::npos)
        << cp1252parautf8(a[0].mensagem);
  }
}

TEST(Diagnosticos, TabEPrimeiraPalavraDesconhecida) {
  conferir({
      {{"MOSTRAR\tOla"}, {{1, 8, 1, "tab"}}},
      {{"\tMOSTRAR Ola"}, {{1, 1, 1, "tab"}}},
      {{"MOSTRAR Ola\tmundo"}, {{1, 12, 1, "tab"}}},
      {{"MOSTRAR a | comentário\tcom tab"}, {}},
      {{"FAZERCAFE"}, {{1, 1, 9, "comando-desconhecido"}}},
      {{"FAZERCAFE agora"}, {{1, 1, 9, "comando-desconhecido"}}},
      {{"COMANDO_DE_LOTE: FAZERCAFE"}, {}},
      {{"VAR->A"}, {}},
      {{":FIM"}, {}},
  });
  const std::vector<Diagnostico> d = diagnosticos({"FAZERCAFE"});
  ASSERT_EQ(d.size(), 1u);
  EXPECT_TRUE(cp1252parautf8(d[0].mensagem)
                  .starts_with("FAZERCAFE não é um comando do Código Lumivara: a linha vai para o "
                               "arquivo de lote como está, e o DOS vai tentar executar FAZERCAFE "
                               "como um comando dele"));
}

// DOSBox's programs that reach the computer's files outside drive C, wherever
// DOS runs them as a command; the same names as text, or as another drive's
// programs, are no such thing.
TEST(Diagnosticos, DosboxForaDaUnidadeC) {
  conferir({
      {{"MOUNT D /home/aluno"}, {{1, 1, 5, "dosbox-fora-do-c"}}},
      {{"mount d /home/aluno"}, {{1, 1, 5, "dosbox-fora-do-c"}}},
      {{"@MOUNT D /"}, {{1, 1, 6, "dosbox-fora-do-c"}}},
      {{"Z:\\MOUNT D /"}, {{1, 1, 8, "dosbox-fora-do-c"}}},
      {{"z:mount.com D /"}, {{1, 1, 11, "dosbox-fora-do-c"}}},
      {{"MOUNT/?"}, {{1, 1, 7, "dosbox-fora-do-c"}}},
      {{"IMGMOUNT D disco.img"}, {{1, 1, 8, "dosbox-fora-do-c"}}},
      {{"BOOT disco.img"}, {{1, 1, 4, "dosbox-fora-do-c"}}},
      {{"CONFIG -writeconf /tmp/x"}, {{1, 1, 6, "dosbox-fora-do-c"}}},
      {{"ENTRAR MOUNT D /"}, {{1, 8, 5, "dosbox-fora-do-c"}}},
      {{"ENTRARESP IMGMOUNT D x.img"}, {{1, 11, 8, "dosbox-fora-do-c"}}},
      {{"COMANDO_DE_LOTE: MOUNT D /"}, {{1, 18, 5, "dosbox-fora-do-c"}}},
      {{"$SE $EXISTE A $ENTÃO MOUNT D /"}, {{1, 22, 5, "dosbox-fora-do-c"}}},
      {{"MOSTRAR MOUNT D /"}, {}},
      {{"MOUNTS"}, {{1, 1, 6, "comando-desconhecido"}}},
      {{"C:\\MOUNT"}, {}},
      {{"MOUNT.BAT"}, {}},
      {{"$BLOCO MOUNT", "/BLOCO MOUNT"}, {}},
      {{"MOSTRAR a | MOUNT D /"}, {}},
  });
  const std::vector<Diagnostico> d = diagnosticos({"MOUNT D /home"});
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(cp1252parautf8(d[0].mensagem),
            "MOUNT é um programa do DOSBox que alcança os arquivos do computador fora da unidade "
            "C: o que o programa fizer com eles (apagar, gravar) acontece com arquivos de verdade, "
            "de quem usa o computador (veja a seção 15 da ajuda).");
}

// Section 17 of the help document, trap by trap.
TEST(Diagnosticos, ArmadilhasDoDos) {
  conferir({
      // 18.3: signs of DOS in what ECHO shows.
      {{"MOSTRAR Desconto de 10% hoje"}, {{1, 23, 1, "sinal-do-dos"}}},
      {{"MOSTRAR 5 > 3"}, {{1, 11, 1, "sinal-do-dos"}}},
      {{"MOSTRAR a >> b <c"}, {{1, 11, 2, "sinal-do-dos"}, {1, 16, 1, "sinal-do-dos"}}},
      {{"MOSTRAR sim|não"}, {{1, 12, 1, "sinal-do-dos"}}},
      {{">MOSTRAR< 5 < 3"}, {{1, 13, 1, "sinal-do-dos"}}},
      {{"IMPRIMIR1 a%b"}, {{1, 12, 1, "sinal-do-dos"}}},
      {{"LETRÃO O ! +"}, {{1, 10, 1, "sinal-do-dos"}, {1, 12, 1, "sinal-do-dos"}}},
      {{"MOSTRAR Desconto de 10%% hoje"}, {}},
      {{"MOSTRAR VAR->A (VAR->B)"}, {}},
      {{"MOSTRAR a | 5 > 3"}, {}},
      {{"COMANDO_DE_LOTE: ECHO a > B.TXT"}, {}},
      {{"COPIAR *.TXT A:"}, {}},
      // 18.4: ECHO with no text, or ON or OFF.
      {{"MOSTRAR"}, {{1, 1, 7, "mostrar-vazio"}}},
      {{"MOSTRAR ¬"}, {{1, 1, 7, "mostrar-vazio"}}},
      {{"MOSTRAR | nada"}, {{1, 1, 7, "mostrar-vazio"}}},
      {{">MOSTRAR< ¬"}, {{1, 1, 9, "mostrar-vazio"}}},
      {{"MOSTRAR OFF"}, {{1, 9, 3, "mostrar-on-off"}}},
      {{"MOSTRAR on"}, {{1, 9, 2, "mostrar-on-off"}}},
      {{"MOSTRAR ¬ OFF"}, {{1, 11, 3, "mostrar-on-off"}}},
      {{"MOSTRAR Modo OFF"}, {}},
      {{"PRÓX.LINHA"}, {}},
      {{"LETRÃO"}, {{1, 1, 6, "mostrar-vazio"}}},
      {{"LETRÃO OLA"}, {{1, 1, 6, "mostrar-vazio"}, {1, 8, 3, "letrao-sem-desenho"}}},
      {{"LETRÃO O a #"}, {{1, 10, 1, "letrao-sem-desenho"}, {1, 12, 1, "letrao-sem-desenho"}}},
      {{"LETRÃO O L A 1 2 3 = 6"}, {}},
      // 18.5: only the first word is a command.
      {{"$SE $EXISTE A.TXT $ENTÃO MOSTRAR Achei"}, {{1, 26, 7, "comando-depois-de-entao"}}},
      {{"$SE $EXISTE A.TXT $ENTÃO $FIM"}, {}},
      // 18.6: a parameter compared without parentheses.
      {{"$SE VAR->A $= SIM $ENTÃO $FIM"}, {{1, 5, 6, "parametro-sem-parenteses"}}},
      {{"$SE SIM $= VAR->B $ENTÃO $FIM"}, {{1, 12, 6, "parametro-sem-parenteses"}}},
      {{"$SE (VAR->A) $= \"SIM\" $ENTÃO $FIM"}, {}},
      // 18.9: a full stop of "." or ".." makes APAGAR delete files.
      {{"APAGAR ..\\VELHA"}, {{1, 8, 8, "apagar-com-ponto"}}},
      {{"APAGAR ."}, {{1, 8, 1, "apagar-com-ponto"}}},
      {{"APAGAR ..\\X.TXT"}, {}},
      {{"APAGAR VELHA"}, {}},
  });
  const std::vector<Diagnostico> d = diagnosticos({"MOSTRAR 5 > 3", "MOSTRAR OFF"});
  ASSERT_EQ(d.size(), 2u);
  for (const Diagnostico& um : d) {
    EXPECT_NE(cp1252parautf8(um.mensagem).find("seção 18."), std::string::npos)
        << cp1252parautf8(um.mensagem);
  }
}

TEST(Diagnosticos, PulosEBlocos) {
  conferir({
      {{"VÁPARA $FIM"}, {{1, 8, 4, "vapara-fim"}}},
      {{"VÁPARA"}, {{1, 1, 6, "vapara-sem-rotulo"}}},
      {{"VÁPARA | nada"}, {{1, 1, 6, "vapara-sem-rotulo"}}},
      {{"VÁPARA FIM"}, {{1, 8, 3, "rotulo-inexistente"}}},
      {{"VÁPARA VAR->A"}, {}},
      {{"MOSTRAR Use VÁPARA para pular"}, {}},
      // A label by COMANDO_DE_LOTE:, by a first word, by a block or a menu;
      // DOS compares without case, and the translator's own labels count.
      {{"VÁPARA fim", "COMANDO_DE_LOTE: :FIM"}, {}},
      {{":FIM", "$SE $EXISTE A $ENTÃO VÁPARA FIM"}, {}},
      {{"VÁPARA LER", "$BLOCO LER", "/BLOCO LER", "VÁPARA BLLER"}, {}},
      {{"VÁPARA FIMLUMIVARA"}, {}},
      {{"$SE $EXISTE A $ENTÃO $BLOCO LER", "MOSTRAR x", "/BLOCO LER"}, {}},
      {{"$BLOCO LER"}, {{1, 8, 3, "bloco-sem-fim"}}},
      {{"/BLOCO LER"}, {{1, 8, 3, "bloco-sem-abertura"}}},
      {{"$BLOCO A", "/BLOCO A", "/BLOCO A"}, {{3, 8, 1, "bloco-fechado-duas-vezes"}}},
      {{"$BLOCO A", "/BLOCO A", "$BLOCO a", "/BLOCO a"}, {{3, 8, 1, "bloco-repetido"}}},
      {{"$BLOCO X | lê", "/BLOCO X"}, {{1, 10, 4, "palavras-depois-do-bloco"}}},
      // 18.2: BLCOPIAS1 and BLCOPIAS2 are one label for DOS.
      {{"$BLOCO COPIAS1", "/BLOCO COPIAS1", "$BLOCO COPIAS2", "/BLOCO COPIAS2"},
       {{4, 8, 7, "rotulo-confundido"}}},
      {{"$BLOCO FIMLUMIV", "/BLOCO FIMLUMIV"}, {{1, 8, 8, "rotulo-confundido"}}},
  });
}

// "$SE $ESCOLHA n" tests "this key or a later one": after a test that jumped
// away on a smaller number, a greater one is never true.
TEST(Diagnosticos, TestesDeEscolha) {
  const std::vector<std::string> rotulos = {"COMANDO_DE_LOTE: :SIM", "COMANDO_DE_LOTE: :NAO"};
  auto com = [&](std::vector<std::string> linhas) {
    linhas.insert(linhas.end(), rotulos.begin(), rotulos.end());
    return linhas;
  };
  conferir({
      {com({"ESCOLHA SN", "$SE $ESCOLHA 1 $ENTÃO VÁPARA SIM", "$SE $ESCOLHA 2 $ENTÃO VÁPARA NAO"}),
       {{3, 14, 1, "escolha-fora-de-ordem"}}},
      {com({"ESCOLHA SN", "$SE $ESCOLHA 2 $ENTÃO VÁPARA NAO", "$SE $ESCOLHA 1 $ENTÃO VÁPARA SIM"}),
       {}},
      // $FIM jumps away too, and the block after it is only reached through its test.
      {com({"ESCOLHA SN", "$SE $ESCOLHA 1 $ENTÃO $FIM", "$SE $ESCOLHA 2 $ENTÃO $BLOCO B",
            "/BLOCO B"}),
       {{3, 14, 1, "escolha-fora-de-ordem"}}},
      // A block that ran comes back: the next test is still reached with its key.
      {com({"ESCOLHA SN", "$SE $ESCOLHA 1 $ENTÃO $BLOCO A", "/BLOCO A",
            "$SE $ESCOLHA 2 $ENTÃO VÁPARA NAO"}),
       {}},
      // A new choice, a menu or a label starts afresh.
      {com({"ESCOLHA SN", "$SE $ESCOLHA 1 $ENTÃO VÁPARA SIM", "ESCOLHA SN",
            "$SE $ESCOLHA 2 $ENTÃO VÁPARA NAO"}),
       {}},
      {com({"ESCOLHA SN", "$SE $ESCOLHA 1 $ENTÃO VÁPARA SIM", "COMANDO_DE_LOTE: :DE_NOVO",
            "$SE $ESCOLHA 2 $ENTÃO VÁPARA NAO"}),
       {}},
      {com({"ESCOLHA SN", "$SE $ESCOLHA 1 $ENTÃO VÁPARA SIM", "MOSTRAR Nada",
            "$SE $ESCOLHA 3 $ENTÃO VÁPARA NAO"}),
       {{4, 14, 1, "escolha-fora-de-ordem"}}},
  });
}

TEST(Diagnosticos, Menus) {
  const std::vector<std::string> certo = {"OPÇÕES SN RESP", "OPÇÃO: 2",     "FIMDAOPÇÃO 2",
                                          "OPÇÃO: 1",       "FIMDAOPÇÃO 1", "FIMDASOPÇÕES",
                                          "VÁPARA RESP"};
  conferir({
      {certo, {}},
      {{"OPÇÕES SN RESP", "OPÇÃO: 1", "FIMDAOPÇÃO 1", "OPÇÃO: 2", "FIMDAOPÇÃO 2", "FIMDASOPÇÕES"},
       {{4, 8, 1, "opcoes-fora-de-ordem"}}},
      {{"OPÇÕES SN RESPOSTA", "OPÇÃO: 2", "FIMDAOPÇÃO 2", "OPÇÃO: 1", "FIMDAOPÇÃO 1",
        "FIMDASOPÇÕES"},
       {{1, 11, 8, "rotulo-confundido"}}},
      {{"OPÇÕES SN RESP", "OPÇÃO: 1", "FIMDAOPÇÃO 1"}, {{1, 11, 4, "menu-sem-fim"}}},
      {{"OPÇÕES SN R", "OPÇÕES 12 S", "FIMDASOPÇÕES"}, {{1, 11, 1, "menu-sem-fim"}}},
      {{"FIMDASOPÇÕES"}, {{1, 1, 12, "menu-sem-abertura"}}},
      {{"OPÇÕES SN R", "FIMDASOPÇÕES", "FIMDASOPÇÕES"}, {{3, 1, 12, "menu-sem-abertura"}}},
      {{"OPÇÃO: 1", "FIMDAOPÇÃO 1"}, {{1, 1, 6, "opcao-fora-do-menu"}}},
      {{"OPÇÕES SN R", "OPÇÃO: 2", "OPÇÃO: 1", "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"},
       {{2, 8, 1, "opcao-sem-fim"}}},
      {{"OPÇÕES SN R", "OPÇÃO: 2", "FIMDASOPÇÕES"}, {{2, 8, 1, "opcao-sem-fim"}}},
      {{"OPÇÕES SN R", "OPÇÃO: 2", "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"}, {{3, 12, 1, "opcao-trocada"}}},
      {{"OPÇÕES SN R", "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"}, {{2, 1, 10, "fim-de-opcao-sem-opcao"}}},
      {{"OPÇÕES SN R", "OPÇÃO: 1", "FIMDAOPÇÃO 1", "OPÇÃO: 1", "FIMDAOPÇÃO 1", "FIMDASOPÇÕES"},
       {{4, 8, 1, "opcao-repetida"}}},
      {{"OPÇÕES SN R", "FIMDASOPÇÕES", "OPÇÕES 12 r", "FIMDASOPÇÕES"},
       {{3, 11, 1, "menu-repetido"}}},
  });
}

class ComArquivos : public ::testing::Test {
 protected:
  LeitorNaMemoria leitor_;
};

// TEXTO's file is read as the build reads it, and its lines are shown as
// they stand: the traps of shown text hold for them, reported at the TEXTO
// line with the file's line in the message.
TEST_F(ComArquivos, Texto) {
  leitor_.arquivos["LEIA.TXT"] = cp("ok\r\n10% > 5\r\n  \r\nOFF\r\n\r\n");
  leitor_.arquivos["TRANCADO.TXT"] = "x\r\n";
  leitor_.ilegiveis.insert("TRANCADO.TXT");
  const std::vector<Diagnostico> d = diagnosticos(
      {"TEXTO LEIA.TXT", "TEXTO NADA.TXT", "TEXTO TRANCADO.TXT", "TEXTO VAR->A"}, {}, &leitor_);
  const std::vector<Esperado> esperados = {
      {1, 7, 8, "sinal-do-dos"},      {1, 7, 8, "sinal-do-dos"},
      {1, 7, 8, "mostrar-vazio"},     {1, 7, 8, "mostrar-on-off"},
      {2, 7, 8, "texto-sem-arquivo"}, {3, 7, 12, "texto-ilegivel", kErro},
  };
  EXPECT_EQ(resumo(d), esperados);
  ASSERT_EQ(d.size(), esperados.size());
  EXPECT_TRUE(
      cp1252parautf8(d[0].mensagem).starts_with("Linha 2 do arquivo LEIA.TXT: O DOS entende %"));
  EXPECT_TRUE(
      cp1252parautf8(d[3].mensagem).starts_with("Linha 4 do arquivo LEIA.TXT: A linha OFF"));
  EXPECT_EQ(cp1252parautf8(d[5].mensagem),
            "TEXTO não conseguiu ler o arquivo TRANCADO.TXT: File access denied");

  // Without a Leitor the build finds no file, and neither does this pass.
  EXPECT_EQ(resumo(diagnosticos({"TEXTO LEIA.TXT"})),
            (std::vector<Esperado>{{1, 7, 8, "texto-sem-arquivo"}}));
}

TEST(Diagnosticos, TextoDeAjuda) {
  const std::vector<Diagnostico> d =
      diagnosticos({"MOSTRAR a"}, {"Uso: x > y", "   ", " off", "", "VAR->A vira %1"});
  EXPECT_EQ(resumo(d), (std::vector<Esperado>{{1, 8, 1, "sinal-do-dos", Gravidade::Aviso, true},
                                              {2, 1, 3, "mostrar-vazio", Gravidade::Aviso, true},
                                              {3, 2, 3, "mostrar-on-off", Gravidade::Aviso, true},
                                              {5, 5, 1, "sinal-do-dos", Gravidade::Aviso, true},
                                              {5, 13, 1, "sinal-do-dos", Gravidade::Aviso, true}}));
}

// The program's diagnostics come first, each text's in line and column order.
TEST(Diagnosticos, OrdemDasLinhas) {
  const std::vector<Diagnostico> d =
      diagnosticos({"$BLOCO X", "mostrar a > b", "VÁPARA NADA"}, {"x > y"});
  EXPECT_EQ(resumo(d), (std::vector<Esperado>{{1, 8, 1, "bloco-sem-fim"},
                                              {2, 1, 7, "parece-comando"},
                                              {3, 8, 4, "rotulo-inexistente"},
                                              {1, 3, 1, "sinal-do-dos", Gravidade::Aviso, true}}));
}

// A pass tells its observer that it starts before it reads any file, and
// that it ends once, after the last.
TEST(Diagnosticos, ObservadorOuveOComecoEOFim) {
  std::vector<std::string> ouvido;
  struct Registro : Observador, Leitor {
    std::vector<std::string>* ouvido;
    void inicio() override { ouvido->push_back("inicio"); }
    void fim() override { ouvido->push_back("fim"); }
    bool existe(std::string_view nome) override {
      ouvido->push_back("existe " + std::string(nome));
      return false;
    }
    void lerlinhas(std::string_view, const std::function<void(std::string_view)>&) override {}
  } registro;
  registro.ouvido = &ouvido;
  const std::vector<std::string> programa = cp({"TEXTO A.TXT", "MOSTRAR b", "TEXTO B.TXT"});
  diagnosticar(programa, {}, &registro, PaginaDoLote::Windows1252, &registro);
  EXPECT_EQ(ouvido, (std::vector<std::string>{"inicio", "existe A.TXT", "existe B.TXT", "fim"}));
}

TEST_F(ComArquivos, Pagina850) {
  leitor_.arquivos["LEIA.TXT"] = cp("ok\r\nab … c\r\n");
  leitor_.arquivos[cp("NOME€.TXT")] = "ok\r\n";
  const std::vector<Diagnostico> d =
      diagnosticos({"MOSTRAR 5 €", "MOSTRAR ok | €", "TEXTO LEIA.TXT", "TEXTO NOME€.TXT",
                    "OPÇÕES SN €X", "FIMDASOPÇÕES", "$BLOCO X | “", "/BLOCO X", "LETRÃO O € I"},
                   {"Uso: “x”"}, &leitor_, PaginaDoLote::Dos850);
  const std::vector<Esperado> esperados = {
      {1, 11, 1, "sem-codigo-850", kErro},      {3, 7, 8, "sem-codigo-850", kErro},
      {5, 11, 1, "sem-codigo-850", kErro},      {7, 10, 3, "palavras-depois-do-bloco"},
      {7, 12, 1, "sem-codigo-850", kErro},      {9, 10, 1, "letrao-sem-desenho"},
      {1, 6, 1, "sem-codigo-850", kErro, true}, {1, 8, 1, "sem-codigo-850", kErro, true},
  };
  EXPECT_EQ(resumo(d), esperados);
  ASSERT_EQ(d.size(), esperados.size());
  EXPECT_EQ(cp1252parautf8(d[1].mensagem),
            "Linha 2 do arquivo LEIA.TXT: coluna 4: O caractere \"…\" não tem código na página 850 "
            "do DOS: troque-o por outro, ou crie o arquivo de lote sem a página 850");
  // Without the option nothing is checked.
  EXPECT_TRUE(resumo(diagnosticos({"MOSTRAR 5 €"}, {"“x”"}, &leitor_)).empty());
}

// The build and the diagnostics read the same lines the same way: a build
// that fails on a line has an erro there (the missing word it names among
// those of the message, the character at its column), and a build that
// succeeds has no erro anywhere.
TEST_F(ComArquivos, ConcordaComOTradutor) {
  leitor_.arquivos["LEIA.TXT"] = cp("ok\r\nab € c\r\n");
  const std::vector<std::vector<std::string>> programas = {
      {"MOSTRAR a", "COPIAR A.TXT"},
      {"COPIAR A.TXT | x"},
      {"MOVER A.TXT"},
      {"$SE $EXISTE A $BLOCO"},
      {"| $BLOCO"},
      {"OPÇÕES SN"},
      {"TIPOS *.BAT"},
      {">MOSTRAR<"},
      {"LETRÃO"},
      {"FIMDASOPÇÕES"},
      {"MOSTRAR 5 €"},
      {"MOSTRAR ok | €", "LETRÃO €"},
      {"OPÇÕES SN €X", "MOSTRAR nunca usa o nome"},
      {"OPÇÕES SN €X", "MOSTRAR a", "FIMDASOPÇÕES"},
      {"TEXTO LEIA.TXT"},
      {"$BLOCO X | “", "/BLOCO X"},
      {"$BLOCO X", "/BLOCO X", "MOSTRAR Até"},
  };
  for (const auto& programa : programas) {
    SCOPED_TRACE(::testing::PrintToString(programa));
    const std::vector<Diagnostico> d = diagnosticos(programa, {}, &leitor_, PaginaDoLote::Dos850);
    std::vector<Diagnostico> erros;
    for (const Diagnostico& um : d) {
      if (um.gravidade == kErro) erros.push_back(um);
    }
    Tradutor tradutor(relogiofixo(), &leitor_);
    tradutor.definirpagina(PaginaDoLote::Dos850);
    try {
      tradutor.compilarprojeto(cp(programa), {}, kPrefixoExecutar);
      EXPECT_TRUE(erros.empty()) << ::testing::PrintToString(erros);
    } catch (const ErroIndice& erro) {
      ASSERT_FALSE(erros.empty());
      EXPECT_EQ(erros.front().linha, erro.linha());
      EXPECT_EQ(erros.front().codigo, "falta-palavra");
      EXPECT_NE(erros.front().mensagem.find(" " + std::to_string(erro.indice()) + " ("),
                std::string::npos);
    } catch (const ErroSemCodigo& erro) {
      ASSERT_FALSE(erros.empty());
      EXPECT_EQ(erros.front().codigo, "sem-codigo-850");
      if (erro.onde() == ErroSemCodigo::Onde::Menu) {
        // Said at the name, on the OPÇÕES line before the one that failed.
        EXPECT_LT(erros.front().linha, erro.linha());
      } else {
        EXPECT_EQ(erros.front().linha, erro.linha());
      }
      if (erro.onde() == ErroSemCodigo::Onde::Programa) {
        EXPECT_EQ(erros.front().coluna, erro.coluna());
      }
    }
  }
}

// Every example program ships clean: a beginner opening one sees no
// diagnostic that the example does not mean.
TEST(Diagnosticos, ExemplosSemDiagnosticos) {
  const std::filesystem::path pasta =
      std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "exemplos";
  auto ler = [](const std::filesystem::path& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    std::stringstream dados;
    dados << arquivo.rdbuf();
    return dados.str();
  };
  int programas = 0;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta)) {
    if (entrada.path().extension() != ".lum") continue;
    ++programas;
    SCOPED_TRACE(entrada.path().filename().string());
    const std::string programa = ler(entrada.path());
    std::filesystem::path caminhodaajuda = entrada.path();
    caminhodaajuda.replace_extension(".aju");
    const std::string ajuda = std::filesystem::exists(caminhodaajuda) ? ler(caminhodaajuda) : "";
    LeitorDeDisco leitor(pasta);
    const std::vector<Diagnostico> d = diagnosticar(
        Linhas::detexto(programa), ajuda.empty() ? Linhas{} : Linhas::detexto(ajuda), &leitor);
    EXPECT_TRUE(d.empty()) << ::testing::PrintToString(d);
  }
  EXPECT_GT(programas, 0) << "nenhum programa em " << pasta;
}

}  // namespace
}  // namespace teste
}  // namespace lumivara
