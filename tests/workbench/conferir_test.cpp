// Conferir com casos: the editors' program graded against a cases file by
// the grader's library, off the window's thread, with a stand-in for DOSBox
// that shows a fixed screen; and the menu item that opens the window.
#include "workbench/conferir.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <fstream>
#include <mutex>

#include "apoio.h"
#include "workbench/principal.h"

namespace {

// Shows the screen given, and keeps what it was asked to run.
class TelaFixa : public lumivara::Executor {
 public:
  // Keeps the two pointers without owning them, so the vector and the mutex must outlive every
  // executor built on them.
  TelaFixa(std::vector<std::string> linhas, std::vector<std::string>* comandos, std::mutex* trava)
      : linhas_(std::move(linhas)), comandos_(comandos), trava_(trava) {}
  lumivara::ResultadoDaRodada rodar(const lumivara::Rodada& rodada) override {
    {
      // The vector is shared with the test body, which reads it once pronto has arrived.
      std::lock_guard g(*trava_);
      // The batch file's name is the command up to its first space; with no space, find gives npos
      // and substr takes the whole command. A file missing from the run's "c" folder leaves a mark
      // in the record, which makes the comparison with the plain names fail.
      const bool lote = std::filesystem::exists(rodada.pasta / "c" /
                                                rodada.comando.substr(0, rodada.comando.find(' ')));
      comandos_->push_back(rodada.comando + (lote ? "" : " (sem arquivo de lote)"));
    }
    lumivara::ResultadoDaRodada r;
    r.tela.linhas = linhas_;
    r.tela.fim = lumivara::Fim::Terminou;
    return r;
  }

 private:
  std::vector<std::string> linhas_;
  std::vector<std::string>* comandos_;
  std::mutex* trava_;
};

TEST(Conferir, GradesTheProgramAndShowsWhatFailed) {
  QTemporaryDir pasta;
  const std::filesystem::path casos = pasta.filePath(QStringLiteral("casos.txt")).toStdString();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // conferir reads it. Binary mode keeps the bytes as written; E1 is "á" in Windows-1252.
  std::ofstream(casos, std::ios::binary) << "caso = Cumprimenta\nmostra = Ol\xE1\n"
                                            "caso = Despede-se\nmostra = \"Tchau\"\n";
  // Declared before the window, and so destroyed after it: the executors its factory makes point
  // at both of these.
  std::vector<std::string> comandos;
  std::mutex trava;
  TConferir janela(nullptr, [&] {
    return std::make_unique<TelaFixa>(std::vector<std::string>{"Ol\xE1, mundo"}, &comandos, &trava);
  });
  // Attached before conferir is called, so that the signal cannot be missed.
  QSignalSpy pronto(&janela, &TConferir::pronto);
  Entregue e;
  e.programa = "MOSTRAR Ol\xE1, mundo\r\n";
  // The DOS name drops the space, takes eight letters and turns them to capitals: "meu programa"
  // becomes MEUPROGR.
  e.nome = "meu programa.lum";
  janela.conferir(casos, e);
  EXPECT_TRUE(janela.conferindo());
  EXPECT_FALSE(janela.escolher->isEnabled());
  ASSERT_TRUE(pronto.wait(20000));
  EXPECT_FALSE(janela.conferindo());
  EXPECT_TRUE(janela.escolher->isEnabled());
  // Both cases ran the translated batch file under its DOS name.
  EXPECT_EQ(comandos, (std::vector<std::string>{"MEUPROGR.BAT", "MEUPROGR.BAT"}));
  const QString relatorio = janela.relatorio->toPlainText();
  EXPECT_TRUE(relatorio.contains(QStringLiteral(u"meu programa.lum"))) << relatorio.toStdString();
  EXPECT_TRUE(relatorio.contains(QStringLiteral(u"Despede-se"))) << relatorio.toStdString();
  EXPECT_TRUE(relatorio.contains(QStringLiteral(u"Tchau"))) << relatorio.toStdString();
  // The fixed screen "Olá, mundo" contains "Olá" but not "Tchau", so one case of the two passes.
  EXPECT_TRUE(relatorio.contains(QStringLiteral(u"1 de 2"))) << relatorio.toStdString();
}

TEST(Conferir, ABadCasesFileIsShownAtItsLine) {
  QTemporaryDir pasta;
  const std::filesystem::path casos = pasta.filePath(QStringLiteral("casos.txt")).toStdString();
  std::ofstream(casos, std::ios::binary) << "caso = A\nteclas = S ENTRA\n";
  std::vector<std::string> comandos;
  std::mutex trava;
  TConferir janela(nullptr, [&] {
    return std::make_unique<TelaFixa>(std::vector<std::string>{}, &comandos, &trava);
  });
  QSignalSpy pronto(&janela, &TConferir::pronto);
  Entregue e;
  e.programa = "MOSTRAR oi\r\n";
  janela.conferir(casos, e);
  ASSERT_TRUE(pronto.wait(20000));
  // The cases file is refused before any run starts, yet pronto is still emitted.
  EXPECT_TRUE(comandos.empty());
  EXPECT_TRUE(janela.relatorio->toPlainText().contains(QStringLiteral(u"linha 2")))
      << janela.relatorio->toPlainText().toStdString();
}

// With Acentos para o DOS, the program runs in code page 850 in real DOSBox,
// and a case's accented key answers an ESCOLHA over accented letters.
TEST(Conferir, AnAccentedKeyAnswersTheDosOf850) {
  QTemporaryDir pasta;
  const std::filesystem::path casos = pasta.filePath(QStringLiteral("casos.txt")).toStdString();
  std::ofstream(casos, std::ios::binary) << "caso = Escolhe o \xC3\nteclas = \xC3\n"
                                            "mostra = \"Escolheu \xC3\"\n";
  // No factory is given, so the window uses its default executor.
  TConferir janela;
  QSignalSpy pronto(&janela, &TConferir::pronto);
  Entregue e;
  // Ã is the second letter offered, so the key must give choice 2 and print the line the case
  // expects. Its byte differs by page: C3 in Windows-1252, C7 in 850, where C7 in Windows-1252 is
  // Ç.
  e.programa = "ESCOLHA \xC7\xC3\r\n$SE $ESCOLHA 2 $ENT\xC3O ECHO Escolheu \xC3\r\n";
  e.pagina = lumivara::PaginaDoLote::Dos850;
  janela.conferir(casos, e);
  ASSERT_TRUE(pronto.wait(60000));
  const QString relatorio = janela.relatorio->toPlainText();
  EXPECT_TRUE(relatorio.contains(QStringLiteral(u"1 de 1 pontos"))) << relatorio.toStdString();
}

class ConferirNoMenu : public teste::TesteBancada {};

TEST_F(ConferirNoMenu, OpensItsWindow) {
  ASSERT_NE(janela->Conferir1, nullptr);
  EXPECT_EQ(janela->Conferir1->text(), QStringLiteral(u"&Conferir com casos..."));
  acionar(janela->Conferir1);
  auto* conferir = janela->findChild<TConferir*>(QStringLiteral("conferir"));
  ASSERT_NE(conferir, nullptr);
  EXPECT_TRUE(conferir->isVisible());
  ASSERT_TRUE(conferir->entregue);
  // The text changes after the window is open, so entregue has to read the editor when called, not
  // keep a copy from the opening.
  definir(janela->programa, QStringLiteral(u"MOSTRAR Olá"));
  const Entregue e = conferir->entregue();
  // The editor's Unicode text comes out as Windows-1252 bytes, with a CR LF closing the last line.
  EXPECT_EQ(e.programa, "MOSTRAR Ol\xE1\r\n");
}

}  // namespace
