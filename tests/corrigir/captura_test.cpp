// The screen capture in real DOSBox: every line a batch file shows, in order,
// across its own redirections and CLS, with the keys of the case; a run that
// asks for a key the case does not give ends at once, and one that runs past
// its limit is ended with what it showed kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "corrigir/executor.h"

namespace lumivara {
namespace {

using Linhas = std::vector<std::string>;

class Captura : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short: DOSBox's MOUNT takes a DOS command line.
    char modelo[] = "/tmp/cap.XXXXXX";
    ASSERT_NE(::mkdtemp(modelo), nullptr);
    pasta_ = modelo;
    std::filesystem::create_directories(pasta_ / "c");
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(pasta_);
  }

  // Runs a batch file of lines (joined by CR LF) with the keys named.
  ResultadoDaRodada rodar(const Linhas& lote, std::vector<std::string> teclas = {},
                          double prazo = 60, bool em850 = false) {
    std::ofstream arquivo(pasta_ / "c" / "TESTE.BAT", std::ios::binary);
    for (const auto& l : lote) arquivo << l << "\r\n";
    arquivo.close();
    Rodada r;
    r.pasta = pasta_;
    r.comando = "TESTE.BAT";
    for (const auto& t : teclas) r.teclas.push_back(*tecladenome(t));
    r.prazo = prazo;
    r.em850 = em850;
    ExecutorDosBox dosbox;
    return dosbox.rodar(r);
  }

  std::filesystem::path pasta_;
};

TEST_F(Captura, KeepsEverythingAcrossRedirectionsAndCls) {
  const auto r = rodar(
      {"@ECHO OFF", "ECHO um", "ECHO dois > X.TXT", "ECHO tres", "TYPE X.TXT", "CHOICE /C:SN Gosta",
       "IF ERRORLEVEL 2 ECHO disse N", "PAUSE", "CLS", "ECHO quatro", "DIR /B X.TXT"},
      {"N", "ENTER"});
  ASSERT_EQ(r.falha, "");
  EXPECT_EQ(r.tela.fim, Fim::Terminou);
  EXPECT_EQ(r.tela.linhas, (Linhas{"um", "tres", "dois", "Gosta [S,N]?Ndisse N",
                                   "Press any key to continue.", "quatro", "X.TXT"}));
  EXPECT_EQ(r.tela.limpezas, std::vector<std::size_t>{5});
  EXPECT_FALSE(r.tela.perdeu);
  EXPECT_TRUE(std::filesystem::exists(pasta_ / "c" / "X.TXT"));
}

// A batch file that knows where the capture logs cannot fake its screen nor
// spoil it: the log is out of DOS's reach before the batch file starts.
TEST_F(Captura, TheBatchFileCannotReachTheLog) {
  struct Caso {
    const char* tentativa;
    std::string linha;
  };
  const Caso casos[] = {
      {"overwrite with an end record", "ECHO F> Y:\\TELA.LOG"},
      {"append a screen of its own", "ECHO Hfalso>> Y:\\TELA.LOG"},
      {"delete", "DEL Y:\\TELA.LOG > NUL"},
      {"replace by a copy", "COPY C:\\TESTE.BAT Y:\\TELA.LOG > NUL"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tentativa);
    const auto r =
        rodar({"@ECHO OFF", "ECHO antes", "PAUSE", c.linha, "ECHO depois", "PAUSE", "ECHO fim"},
              {"ENTER", "ENTER"});
    ASSERT_EQ(r.falha, "");
    EXPECT_EQ(r.tela.fim, Fim::Terminou);
    EXPECT_EQ(r.tela.linhas, (Linhas{"antes", "Press any key to continue.", "depois",
                                     "Press any key to continue.", "fim"}));
  }
}

// In code page 850 the screen gives back the letters the program wrote, and
// the keyboard's message does not show.
TEST_F(Captura, ARunIn850GivesTheProgramsLetters) {
  const auto r = rodar({"@ECHO OFF", "ECHO Op\x87\xC6o", "PAUSE"}, {"ENTER"}, 60, true);
  ASSERT_EQ(r.falha, "");
  EXPECT_EQ(r.tela.fim, Fim::Terminou);
  EXPECT_TRUE(r.tela.em850);
  EXPECT_EQ(r.tela.linhas, (Linhas{"Op\xE7\xE3o", "Press any key to continue."}));
}

// A case's accented keys reach a DOS in 850 as the letters of its batch
// file, in either case, and a DOS in Windows-1252 as the
// bytes of that code page.
TEST_F(Captura, AccentedKeysAnswerChoiceInTheDosCodePage) {
  struct Pagina {
    bool em850;
    const char* letras;  // Ç, Ã and ã in the batch file's code page
  };
  for (const Pagina& p : {Pagina{true, "\x80\xC7\xC6"}, Pagina{false, "\xC7\xC3\xE3"}}) {
    SCOPED_TRACE(p.em850 ? "850" : "1252");
    const std::string c(p.letras, 1), a(p.letras + 1, 1), minuscula(p.letras + 2, 1);
    const auto r = rodar({"@ECHO OFF", "CHOICE /C:S" + c + a + " Qual", "IF ERRORLEVEL 3 ECHO A",
                          "IF NOT ERRORLEVEL 3 ECHO outra", "CHOICE /S /C:" + c + minuscula,
                          "IF ERRORLEVEL 2 ECHO a", "IF NOT ERRORLEVEL 2 ECHO outra"},
                         {"\xC3", "\xE3"}, 60, p.em850);
    ASSERT_EQ(r.falha, "");
    EXPECT_EQ(r.tela.fim, Fim::Terminou);
    // The screen as the grader reads it, the Windows-1252 letters either way;
    // CHOICE shows the key taken, with no line break after it.
    EXPECT_EQ(r.tela.linhas, (Linhas{"Qual [S,\xC7,\xC3]?\xC3"
                                     "A",
                                     "[\xC7,\xE3]?\xE3"
                                     "a"}));
  }
}

// A batch file that CALLs another goes on after it, as under F5, and what
// both showed is kept to the end.
TEST_F(Captura, ACallComesBack) {
  std::ofstream outro(pasta_ / "c" / "OUTRO.BAT", std::ios::binary);
  outro << "@ECHO OFF\r\nECHO no outro\r\nPAUSE\r\n";
  outro.close();
  const auto r = rodar({"@ECHO OFF", "ECHO antes", "CALL OUTRO.BAT", "ECHO depois"}, {"ENTER"});
  ASSERT_EQ(r.falha, "");
  EXPECT_EQ(r.tela.fim, Fim::Terminou);
  EXPECT_EQ(r.tela.linhas, (Linhas{"antes", "no outro", "Press any key to continue.", "depois"}));
}

TEST_F(Captura, EndsAtOnceWhenAKeyIsMissing) {
  const auto r = rodar({"@ECHO OFF", "ECHO Escolha", "CHOICE /C:12", "ECHO depois"}, {}, 60);
  EXPECT_EQ(r.tela.fim, Fim::EsperouTecla);
  EXPECT_EQ(r.tela.linhas, (Linhas{"Escolha", "[1,2]?"}));
  EXPECT_LT(r.segundos, 60);
}

TEST_F(Captura, EndsARunPastItsLimitAndKeepsItsScreen) {
  const auto r =
      rodar({"@ECHO OFF", "CHOICE /C:S Comecar", ":VOLTA", "ECHO volta", "GOTO VOLTA"}, {"S"}, 2);
  EXPECT_EQ(r.tela.fim, Fim::PassouDoPrazo);
  ASSERT_GE(r.tela.linhas.size(), 2u);
  EXPECT_EQ(r.tela.linhas.back(), "volta");
  // Far more than the tall screen holds came after the key.
  EXPECT_TRUE(r.tela.perdeu);
}

TEST_F(Captura, LongOutputBetweenKeysIsKeptUpToTheTallScreen) {
  Linhas lote{"@ECHO OFF"};
  for (int i = 1; i <= 150; ++i) lote.push_back("ECHO linha " + std::to_string(i));
  lote.push_back("PAUSE");
  for (int i = 151; i <= 300; ++i) lote.push_back("ECHO linha " + std::to_string(i));
  const auto r = rodar(lote, {"ENTER"});
  ASSERT_EQ(r.tela.fim, Fim::Terminou);
  Linhas esperadas;
  for (int i = 1; i <= 150; ++i) esperadas.push_back("linha " + std::to_string(i));
  esperadas.push_back("Press any key to continue.");
  for (int i = 151; i <= 300; ++i) esperadas.push_back("linha " + std::to_string(i));
  EXPECT_EQ(r.tela.linhas, esperadas);
  EXPECT_FALSE(r.tela.perdeu);
}

}  // namespace
}  // namespace lumivara
