// The capture log read into screen lines: rows continue the cursor's line of
// the record before, a cleared screen keeps what came before it, and a log
// cut inside a record waits for the rest.
#include "corrigir/tela.h"
#include "util/literal1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corrigir/juntar.h"

namespace lumivara {
namespace {

// A row of the text memory: the characters with colour 7, blank to 80.
std::string linha(std::string_view texto) {
  std::string r;
  for (std::size_t i = 0; i < 80; ++i) {
    r += i < texto.size() ? texto[i] : ' ';
    r += '\x07';
  }
  return r;
}

// An 'H' record with the cursor at (coluna, the last row).
std::string colheita(std::vector<std::string_view> linhas, char coluna = 0) {
  std::string r = "H";
  r += coluna;
  r += static_cast<char>(linhas.size() - 1);
  for (auto l : linhas) r += linha(l);
  return r;
}

using Linhas = std::vector<std::string>;
using namespace std::string_literals;

TEST(LeitorDaTela, RecordsMakeTheLinesInOrder) {
  struct Caso {
    const char* nome;
    std::string log;
    Linhas linhas;
    std::vector<std::size_t> limpezas;
    Fim fim;
  };
  const std::vector<Caso> casos{
      {"one record, cursor on an empty line",
       colheita({"um", "dois", ""}) + "F\0"s,
       {"um", "dois"},
       {},
       Fim::Terminou},
      {"the cursor's line goes on in the next record",
       colheita({"um", "Gosta [S,N]?"}, 12) + colheita({"Gosta [S,N]?S", "fim", ""}) + "F\0"s,
       {"um", "Gosta [S,N]?S", "fim"},
       {},
       Fim::Terminou},
      {"a cleared screen keeps what it showed",
       colheita({"antes", ""}) + "C" + colheita({"depois", ""}) + "F\0"s,
       {"antes", "depois"},
       {1},
       Fim::Terminou},
      {"a key asked for and not given",
       colheita({"Escolha:"}, 8) + "W",
       {"Escolha:"},
       {},
       Fim::EsperouTecla},
      {"a log cut inside a record keeps the whole ones",
       colheita({"um", ""}) + colheita({"dois", ""}).substr(0, 100),
       {"um"},
       {},
       Fim::NaoRodou},
  };
  for (const Caso& c : casos) {
    LeitorDaTela leitor;
    EXPECT_TRUE(leitor.ler(c.log)) << c.nome;
    const Tela t = leitor.tela();
    EXPECT_EQ(t.linhas, c.linhas) << c.nome;
    EXPECT_EQ(t.limpezas, c.limpezas) << c.nome;
    EXPECT_EQ(t.fim, c.fim) << c.nome;
    EXPECT_FALSE(t.perdeu) << c.nome;
  }
}

TEST(LeitorDaTela, ReadsTheLogAsItGrows) {
  const std::string log = colheita({"um", "dois", ""}) + colheita({"tres", ""}) + "F\0"s;
  LeitorDaTela leitor;
  for (std::size_t n = 0; n <= log.size(); n += 37) ASSERT_TRUE(leitor.ler(log.substr(0, n)));
  ASSERT_TRUE(leitor.ler(log));
  EXPECT_EQ(leitor.tela().linhas, (Linhas{"um", "dois", "tres"}));
  EXPECT_TRUE(leitor.terminou());
}

TEST(LeitorDaTela, RejectsWhatIsNoCaptureLog) {
  LeitorDaTela leitor;
  EXPECT_FALSE(leitor.ler("Z:\\>"));
  LeitorDaTela outro;
  EXPECT_FALSE(outro.ler("H\0\xFF"s));  // a row past the tall screen
}

TEST(LeitorDaTela, MemoryOfAStoppedRunAddsItsRows) {
  LeitorDaTela leitor;
  ASSERT_TRUE(leitor.ler(colheita({"Escolha:"}, 8)));
  std::string memoria = linha("Escolha:1") + linha("volta") + linha("volta");
  memoria += std::string(201 * 160, '\0');
  leitor.acrescentarmemoria(memoria);
  Tela t = leitor.tela();
  EXPECT_EQ(t.linhas, (Linhas{"Escolha:1", "volta", "volta"}));
  EXPECT_FALSE(t.perdeu);

  // Text down to the last row: the screen scrolled, and its start may be lost.
  std::string cheia;
  for (int i = 0; i < 204; ++i) cheia += linha("x");
  LeitorDaTela outro;
  outro.acrescentarmemoria(cheia);
  EXPECT_TRUE(outro.tela().perdeu);
  EXPECT_EQ(outro.tela().linhas.size(), 204u);
}

TEST(TelaParaUtf8, ShowsTheGlyphsOfCodePage437) {
  EXPECT_EQ(telaparautf8("Você"_cp), "VocΩ");  // the byte of ê is Ω on the screen
  EXPECT_EQ(telaparautf8("\x87\xA0\x01"), "\xC3\xA7\xC3\xA1\xE2\x98\xBA");
}

// A screen in code page 850 is read back as the letters the program wrote,
// shown as DOS drew them, and a merged report gives the same bytes again.
TEST(TelaParaUtf8, AScreenIn850ShowsItsLetters) {
  Tela tela;
  // "Opção, Ã, ß ─" as DOS 850 codes: ç 87, ã C6, Ã C7, ß E1; C4 is a line
  // no Windows-1252 byte is written as.
  tela.linhas = {"Op\x87\xC6o, \xC7, \xE1 \xC4"};
  de850(tela);
  EXPECT_TRUE(tela.em850);
  ASSERT_EQ(tela.linhas, (std::vector<std::string>{"Op\xE7\xE3o, \xC3, \xDF ?"}));
  const std::string utf8 = telaparautf8(tela.linhas[0], true);
  EXPECT_EQ(utf8, "Op\xC3\xA7\xC3\xA3o, \xC3\x83, \xC3\x9F ?");
  EXPECT_EQ(utf8paratela(utf8, true), tela.linhas[0]);
  // The control bytes keep their glyphs, as in 437.
  EXPECT_EQ(telaparautf8("\x01", true), "\xE2\x98\xBA");
}

}  // namespace
}  // namespace lumivara
