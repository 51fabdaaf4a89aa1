// Bad input for the workbench, tried for real: binary and huge files, files
// and folders that change under a command, and targets that cannot take the
// file. Each ends in a clear message in the error box, or in a lossless
// round trip, and loses nothing the rules keep.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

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
  // Opens arquivo as the program, answering No to the question, which comes
  // only when the program changed.
  void abrir(const std::filesystem::path& arquivo) {
    r->arquivo(arquivo);
    if (janela->modificado(janela->programa)) r->botao(QMessageBox::No);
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
// read. Answered Yes, the program text was saved before the load failed. A
// file that is gone leaves the editor empty, as a read that fails at its
// start; a folder is refused before any read, and the editor keeps its text.
TEST_F(Entradas, ArquivoSomeOuViraPastaAntesDaLeitura) {
  struct Caso {
    const char* nome;
    std::function<void(const std::filesystem::path&)> mudar;
    const char16_t* mensagem;
    const char16_t* fica;  // what the editor holds after
  };
  const Caso casos[] = {
      {"some", [](const auto& p) { std::filesystem::remove(p); }, u"File not found.", u""},
      {"vira pasta",
       [](const auto& p) {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       u"File access denied.", u"MOSTRAR meu"},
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
    EXPECT_EQ(janela->programa->toPlainText(), QString::fromUtf16(c.fica));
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

// The other end of a FIFO, so that a command that opens it, as it never
// should, ends instead of waiting for ever: a writer that comes and goes
// again whenever a reader waits, and a reader that takes what is written.
class OutraPonta {
 public:
  explicit OutraPonta(const std::filesystem::path& fifo)
      : leitor_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)), escritor_([this, fifo] {
          while (!fim_) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~OutraPonta() {
    fim_ = true;
    escritor_.join();
    ::close(leitor_);
  }
  // What was written into the FIFO.
  std::string recebido() const {
    std::string bytes;
    char bloco[4096];
    for (ssize_t n; (n = ::read(leitor_, bloco, sizeof bloco)) > 0;) bytes.append(bloco, n);
    return bytes;
  }

 private:
  int leitor_;
  std::atomic<bool> fim_ = false;
  std::thread escritor_;
};

// Names that are no file, opened or saved over as a document: refused at
// once, before the save question, with what the name is; nothing read from
// or written into them, and the editors keep their texts.
TEST_F(Entradas, NomesQueNaoSaoArquivos) {
  const auto soquete = [](const std::filesystem::path& nome) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    std::strncpy(endereco.sun_path, nome.c_str(), sizeof endereco.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
    ::close(fd);  // the name stays
  };
  struct Caso {
    std::string nome;  // in the temporary folder, with each document's extension
    const char16_t* oque;
    std::function<void(const std::filesystem::path&)> criar;
  };
  const Caso casos[] = {
      {"zero", u"um dispositivo",
       [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"nulo", u"um dispositivo",
       [](const auto& p) { std::filesystem::create_symlink("/dev/null", p); }},
      {"cano", u"um FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"soquete", u"um soquete", soquete},
      {"pasta", u"uma pasta", [](const auto& p) { std::filesystem::create_directory(p); }},
  };
  struct Comando {
    QAction* TForm1::*item;
    const char* extensao;
    bool salva;
  };
  const Comando comandos[] = {{&TForm1::Abrir1, ".lum", false},
                              {&TForm1::Abrir2, ".aju", false},
                              {&TForm1::Salvarcomo1, ".lum", true},
                              {&TForm1::Salvarcomo2, ".aju", true}};
  for (const Caso& c : casos)
    for (const char* extensao : {".lum", ".aju"}) c.criar(temporaria() / (c.nome + extensao));
  const std::filesystem::path cano = temporaria() / "cano.lum";
  const std::filesystem::path canodaajuda = temporaria() / "cano.aju";
  OutraPonta ponta(cano), pontadaajuda(canodaajuda);

  definir(janela->programa, QStringLiteral("MOSTRAR meu"));
  definir(janela->ajuda, QStringLiteral("Uso"));
  const auto recusado = [&](const std::filesystem::path& nome, const char16_t* oque) {
    EXPECT_EQ(r->erros(), QStringList{QStringLiteral("File access denied.")});
    const QStringList linhas = r->vistos.back().informativo.split(u'\n');
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral(u"O nome é de ") + QString::fromUtf16(oque)))
        << linhas[0].toStdString();
    EXPECT_EQ(linhas[1], QString::fromStdString(nome.string()));
    EXPECT_EQ(janela->programa->toPlainText(), QStringLiteral("MOSTRAR meu"));
    EXPECT_EQ(janela->ajuda->toPlainText(), QStringLiteral("Uso"));
  };
  for (const Caso& c : casos) {
    for (const Comando& comando : comandos) {
      // A dialog enters a folder rather than open it.
      if (c.nome == "pasta" && !comando.salva) continue;
      QAction* item = janela->*comando.item;
      const std::filesystem::path alvo = temporaria() / (c.nome + comando.extensao);
      SCOPED_TRACE(alvo.string() + " " + item->text().toStdString());
      r->vistos.clear();
      // A save adds the extension to a name of no file.
      r->arquivo(comando.salva ? temporaria() / c.nome : alvo);
      r->botao(QMessageBox::Ok);
      acionar(item);
      recusado(alvo, c.oque);
    }
  }
  // The device itself, by its own name, as the program.
  r->vistos.clear();
  r->arquivo(std::filesystem::path("/dev/zero"));
  r->botao(QMessageBox::Ok);
  acionar(janela->Abrir1);
  recusado("/dev/zero", u"um dispositivo");

  EXPECT_EQ(ponta.recebido(), "");
  EXPECT_EQ(pontadaajuda.recebido(), "");
  EXPECT_TRUE(std::filesystem::is_fifo(cano));
  EXPECT_TRUE(std::filesystem::is_empty(temporaria() / "pasta.lum"));
}

// A full disk: c:\windows\projeto.bat leads to /dev/full. The caption and
// cursor are given back, and no run window opens.
TEST_F(Entradas, DiscoCheio) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "sem /dev/full";
  std::filesystem::create_symlink("/dev/full", projeto());
  definir(janela->programa, QStringLiteral("MOSTRAR meu"));
  r->botao(QMessageBox::Ok);
  acionar(janela->Executar1);
  ASSERT_EQ(r->erros().size(), 1);
  EXPECT_TRUE(r->erros()[0].startsWith(QStringLiteral("I/O error ")))
      << r->erros()[0].toStdString();
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_EQ(janela->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(bancada->Form2->OleContainer1->vazio());
  EXPECT_TRUE(std::filesystem::is_symlink(projeto()));
  EXPECT_EQ(janela->programa->toPlainText(), QStringLiteral("MOSTRAR meu"));
}

}  // namespace
