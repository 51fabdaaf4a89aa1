// Bad input for the workbench, tried for real: binary and huge files, files
// and folders that change under a command, and targets that cannot take the
// file. Each ends in a clear message in the error box, or in a lossless
// round trip, and loses nothing the rules keep.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>

#include <filesystem>
#include <string>

#include "apoio.h"
#include "editor/quadro.h"
#include "workbench/executar.h"
#include "workbench/principal.h"
#include "workbench/textodoquadro.h"

namespace {

using teste::escrever;
using teste::ler;

class Entradas : public teste::TesteBancada {
 protected:
  // Opens arquivo as the program, answering No to the question.
  void abrir(const std::filesystem::path& arquivo) {
    r->arquivo(arquivo);
    r->botao(QMessageBox::No);
    acionar(janela->Abrir1);
  }
  // Saves the program as nome (which must exist, so no extension is added,
  // and is replaced after the question).
  void salvar(const std::filesystem::path& nome) {
    r->arquivo(nome);
    r->botao(QMessageBox::Yes);
    acionar(janela->Salvarcomo1);
  }
};

// Binary bytes, NUL among them, open without complaint and save back whole.
TEST_F(Entradas, ArquivoBinarioComoPrograma) {
  // No CR and no Ctrl-Z (a line end and the end of a text file): NULs instead.
  std::string esperado;
  for (int i = 0; i < 4096; ++i) {
    const char c = static_cast<char>((i * 37 + (i >> 3)) & 0xFF);
    esperado += c == '\r' || c == 0x1A ? '\0' : c;
  }
  esperado += "\r\n";
  escrever(windows() / "binario.lum", esperado);
  abrir(windows() / "binario.lum");
  EXPECT_TRUE(r->erros().isEmpty());
  EXPECT_TRUE(janela->programa->toPlainText().contains(QChar(u'\0')));
  escrever(windows() / "copia.lum", "");
  salvar(windows() / "copia.lum");
  EXPECT_EQ(ler(windows() / "copia.lum"), esperado);
}

// One line of 10 MB loads, saves back and builds as one line.
TEST_F(Entradas, LinhaDeDezMegabytes) {
  // What is checked here is that nothing is lost; drawing a line that long
  // (seconds per frame) is a matter for the benchmarks.
  janela->hide();
  const std::string linha = "MOSTRAR " + std::string(10 * 1024 * 1024, 'x');
  escrever(windows() / "grande.lum", linha + "\r\n");
  abrir(windows() / "grande.lum");
  EXPECT_EQ(lumivara::contarlinhas(*janela->programa), 1u);
  escrever(windows() / "copia.lum", "");
  salvar(windows() / "copia.lum");
  EXPECT_EQ(ler(windows() / "copia.lum"), linha + "\r\n");
  r->fazer([&](QWidget*) { bancada->Form2->close(); });
  acionar(janela->Executar1);
  EXPECT_NE(ler(projeto()).find("\r\n ECHO " + std::string(10 * 1024 * 1024, 'x') + "\r\n"),
            std::string::npos);
  EXPECT_TRUE(r->erros().isEmpty());
}

// The chosen file vanishes, or becomes a folder, between the dialog and the
// read. Answered Yes, the program text was saved before the load failed.
TEST_F(Entradas, ArquivoSomeOuViraPastaAntesDaLeitura) {
  struct Caso {
    const char* nome;
    std::function<void(const std::filesystem::path&)> mudar;
    const char16_t* mensagem;
  };
  const Caso casos[] = {
      {"some", [](const auto& p) { std::filesystem::remove(p); }, u"File not found."},
      {"vira pasta",
       [](const auto& p) {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       u"File access denied."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::filesystem::path alvo = windows() / (std::string(c.nome) + ".lum");
    escrever(alvo, "MOSTRAR outro\r\n");
    definir(janela->programa, QStringLiteral("MOSTRAR meu"));
    r->vistos.clear();
    r->arquivo(alvo);
    r->fazer([&](QWidget* modal) {
      c.mudar(alvo);
      static_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click();
    });
    r->arquivo(temporaria() / c.nome);
    r->botao(QMessageBox::Ok);
    acionar(janela->Abrir1);
    EXPECT_EQ(r->erros(), QStringList{QString::fromUtf16(c.mensagem)});
    EXPECT_TRUE(janela->programa->toPlainText().isEmpty());
    const std::string salvo = ler(temporaria() / (std::string(c.nome) + ".lum")) +
                              ler(temporaria() / (std::string(c.nome) + ".clu"));
    EXPECT_EQ(salvo, "MOSTRAR meu\r\n");
  }
}

// Targets that cannot take the file: the message, the editors whole, the
// folder or file in the way untouched, and for a build no caption or cursor
// of a build that never started.
TEST_F(Entradas, DestinosQueNaoPodemSerGravados) {
  escrever(temporaria() / "arquivo", "sou um arquivo");
  std::filesystem::create_directory(windows() / "pasta.lum");
  std::filesystem::create_directory(windows() / "pasta.bat");
  struct Caso {
    const char* nome;
    std::filesystem::path digitado;
    QAction* TForm1::*comando;
    const char16_t* mensagem;
  };
  const Caso casos[] = {
      {"pasta no lugar do programa", windows() / "pasta", &TForm1::Salvarcomo1,
       u"File access denied."},
      {"pasta no lugar do lote", windows() / "pasta", &TForm1::Fazerarquivoexecutvel1,
       u"File access denied."},
      {"pasta sob um arquivo", temporaria() / "arquivo" / "prog", &TForm1::Salvarcomo1,
       u"Invalid filename."},
      {"lote sob um arquivo", temporaria() / "arquivo" / "prog", &TForm1::Fazerarquivoexecutvel1,
       u"Invalid filename."},
      {"ajuda sob um arquivo", temporaria() / "arquivo" / "prog", &TForm1::Salvarcomo2,
       u"Invalid filename."},
  };
  definir(janela->programa, QStringLiteral("MOSTRAR meu"));
  definir(janela->ajuda, QStringLiteral("Uso"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    r->vistos.clear();
    r->arquivo(c.digitado);
    r->botao(QMessageBox::Ok);
    acionar(janela->*c.comando);
    EXPECT_EQ(r->erros(), QStringList{QString::fromUtf16(c.mensagem)});
    EXPECT_EQ(janela->programa->toPlainText(), QStringLiteral("MOSTRAR meu"));
    EXPECT_EQ(janela->ajuda->toPlainText(), QStringLiteral("Uso"));
    EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
    EXPECT_EQ(janela->cursor().shape(), Qt::ArrowCursor);
  }
  EXPECT_TRUE(std::filesystem::is_empty(windows() / "pasta.lum"));
  EXPECT_TRUE(std::filesystem::is_empty(windows() / "pasta.bat"));
  EXPECT_EQ(ler(temporaria() / "arquivo"), "sou um arquivo");
}

// The folder chosen in the dialog is gone when the command writes.
TEST_F(Entradas, PastaDoDestinoSumiu) {
  const std::filesystem::path pasta = temporaria() / "sumira";
  const auto sumir = [pasta] { std::filesystem::remove_all(pasta); };
  definir(janela->programa, QStringLiteral("MOSTRAR meu"));
  definir(janela->ajuda, QStringLiteral("Uso"));
  for (QAction* comando :
       {janela->Salvarcomo1, janela->Salvarcomo2, janela->Fazerarquivoexecutvel1}) {
    std::filesystem::create_directory(pasta);
    r->arquivo(pasta / "prog", sumir);
    r->botao(QMessageBox::Ok);
    acionar(comando);
  }
  r->botao(QMessageBox::Yes);
  std::filesystem::create_directory(pasta);
  r->arquivo(pasta / "prog", sumir);
  r->botao(QMessageBox::Ok);
  acionar(janela->Novo1);
  EXPECT_EQ(r->erros(), QStringList(4, QStringLiteral("Invalid filename.")));
  EXPECT_EQ(janela->programa->toPlainText(), QStringLiteral("MOSTRAR meu"));
  EXPECT_EQ(janela->ajuda->toPlainText(), QStringLiteral("Uso"));
  EXPECT_FALSE(std::filesystem::exists(pasta));
}

// A full disk: c:\windows\projeto.bat leads to /dev/full. The build's
// caption and hourglass stay, and no run window opens.
TEST_F(Entradas, DiscoCheio) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "sem /dev/full";
  std::filesystem::create_symlink("/dev/full", projeto());
  definir(janela->programa, QStringLiteral("MOSTRAR meu"));
  r->botao(QMessageBox::Ok);
  acionar(janela->Executar1);
  ASSERT_EQ(r->erros().size(), 1);
  EXPECT_TRUE(r->erros()[0].startsWith(QStringLiteral("I/O error ")))
      << r->erros()[0].toStdString();
  EXPECT_EQ(janela->windowTitle(), QStringLiteral(u"Código Lumivara - Compilando (100%)"));
  EXPECT_EQ(janela->cursor().shape(), Qt::WaitCursor);
  EXPECT_TRUE(bancada->Form2->OleContainer1->vazio());
  EXPECT_TRUE(std::filesystem::is_symlink(projeto()));
  EXPECT_EQ(janela->programa->toPlainText(), QStringLiteral("MOSTRAR meu"));
}

}  // namespace
