// TEXTO's files on the disk: names relative to the program's folder, names on
// drive C: inside the folder that stands for it, '\' or '/' between folders,
// any case, and the names that are no file (missing, a folder, a FIFO, a
// device, another drive).

#include "translator/leitordedisco.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "apoio.h"
#include "emfilho.h"

namespace lumivara::teste {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test holding the program's folder "prog" and the drive
// C folder "c"; the working folder is neither.
class LeitorDeDiscoTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    char modelo[] = "/tmp/tradutor-disco-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    raiz_ = modelo;
    fs::create_directories(raiz_ / "prog");
    fs::create_directories(raiz_ / "c");
    const char* antiga = std::getenv("LUMIVARA_UNIDADE_C");
    if (antiga != nullptr) unidadeantiga_ = antiga;
    setenv("LUMIVARA_UNIDADE_C", (raiz_ / "c").c_str(), 1);
    leitor_.definirpasta(raiz_ / "prog");
  }
  void TearDown() override {
    if (unidadeantiga_) {
      setenv("LUMIVARA_UNIDADE_C", unidadeantiga_->c_str(), 1);
    } else {
      unsetenv("LUMIVARA_UNIDADE_C");
    }
    std::error_code ignorado;
    fs::permissions(raiz_, fs::perms::owner_all, fs::perm_options::add, ignorado);
    fs::remove_all(raiz_, ignorado);
  }

  // Writes the bytes to raiz_/nome (UTF-8 name), making its folders.
  std::string criar(const std::string& nome, const std::string& bytes) {
    const fs::path caminho = raiz_ / nome;
    fs::create_directories(caminho.parent_path());
    std::ofstream(caminho, std::ios::binary) << bytes;
    return caminho.string();
  }

  // The lines a one-line program "TEXTO nome" becomes (nome in UTF-8).
  std::vector<std::string> texto(const std::string& nome) {
    return traduzir(tradutor_, {"TEXTO " + nome});
  }
  std::vector<std::string> naoachou(const std::string& nome) { return {" TEXTO " + cp(nome)}; }

  fs::path raiz_;
  std::optional<std::string> unidadeantiga_;
  LeitorDeDisco leitor_;
  Tradutor tradutor_{relogiofixo(), &leitor_};
};

const std::vector<std::string> kAchou = {"ECHO achou", "  "};

TEST_F(LeitorDeDiscoTeste, NomesRelativosAPastaDoPrograma) {
  criar("prog/LEIAME.TXT", "achou");
  criar("prog/AÇÃO.TXT", "achou");
  criar("prog/sub/b.txt", "achou");
  criar("fora.txt", "achou");
  const std::vector<std::string> achados = {"LEIAME.TXT", "AÇÃO.TXT",         "sub/b.txt",
                                            "sub\\b.txt", ".\\sub\\.\\b.txt", "..\\fora.txt"};
  for (const std::string& nome : achados) EXPECT_EQ(texto(nome), kAchou) << nome;
  // The working folder is not where relative names start.
  EXPECT_EQ(texto("fora.txt"), naoachou("fora.txt"));
  // An absolute name of this system is itself.
  EXPECT_EQ(texto((raiz_ / "fora.txt").string()), kAchou);
}

// DOS does not tell upper from lower case, accented letters included.
TEST_F(LeitorDeDiscoTeste, QualquerCaixa) {
  criar("prog/Textos/LeiaMe.txt", "achou");
  criar("prog/ação.txt", "achou");
  for (const char* nome :
       {"TEXTOS\\LEIAME.TXT", "textos/leiame.txt", "Textos\\LeiaMe.txt", "AÇÃO.TXT", "Ação.Txt"}) {
    EXPECT_EQ(texto(nome), kAchou) << nome;
  }
  EXPECT_EQ(texto("TEXTOS\\LEIAME.DOC"), naoachou("TEXTOS\\LEIAME.DOC"));
}

TEST_F(LeitorDeDiscoTeste, UnidadeC) {
  criar("c/textos/leiame.txt", "achou");
  criar("prog/TEXTOS/LEIAME.TXT", "errado");
  for (const char* nome : {"C:\\TEXTOS\\LEIAME.TXT", "c:\\textos\\leiame.txt",
                           "C:/Textos/Leiame.txt", "C:TEXTOS\\LEIAME.TXT"}) {
    EXPECT_EQ(texto(nome), kAchou) << nome;
  }
  EXPECT_EQ(leitor_.caminho("C:\\TEXTOS\\LEIAME.TXT"), raiz_ / "c" / "textos" / "leiame.txt");
  // Other drives are not on this computer, even where a file has such a name.
  criar("prog/D:\\LEIAME.TXT", "errado");
  EXPECT_EQ(texto("D:\\LEIAME.TXT"), naoachou("D:\\LEIAME.TXT"));
  EXPECT_EQ(texto("A:LEIAME.TXT"), naoachou("A:LEIAME.TXT"));
}

// A file from a Linux editor (UTF-8, LF) lists the same lines as its
// Windows-1252 CR LF copy.
TEST_F(LeitorDeDiscoTeste, FormatosDoArquivo) {
  const std::vector<std::string> esperado =
      cp(std::vector<std::string>{"ECHO três", "ECHO dois", "  "});
  const std::vector<std::pair<const char*, std::string>> arquivos = {
      {"cp1252 CR LF", "tr\xEAs\r\ndois\r\n"},
      {"cp1252 LF", "tr\xEAs\ndois\n"},
      {"UTF-8 LF", "três\ndois\n"},
      {"UTF-8 CR LF", "três\r\ndois\r\n"},
      {"UTF-8 LF sem o último fim", "três\ndois"},
  };
  for (const auto& [formato, bytes] : arquivos) {
    criar("prog/R.TXT", bytes);
    EXPECT_EQ(texto("R.TXT"), esperado) << formato;
  }
}

// A character the batch file's text cannot hold fails the build at the TEXTO
// line, naming the file and the place in it.
TEST_F(LeitorDeDiscoTeste, CaractereSemCodigoNoArquivo) {
  criar("prog/SETA.TXT", "linha\nvá → aqui\n");
  try {
    tradutor_.compilarprojeto({"MOSTRAR antes", "TEXTO SETA.TXT"}, {}, kPrefixoExecutar);
    FAIL() << "a seta não existe no Windows-1252";
  } catch (const Erro& erro) {
    EXPECT_EQ(erro.linha(), 2u);
    const std::string mensagem = erro.what();
    EXPECT_NE(mensagem.find("Linha 2, coluna 4 do arquivo SETA.TXT"), std::string::npos)
        << mensagem;
    EXPECT_NE(mensagem.find("U+2192"), std::string::npos) << mensagem;
  }
}

TEST_F(LeitorDeDiscoTeste, NomeQueNaoEArquivo) {
  fs::create_directory(raiz_ / "prog" / "PASTA.TXT");
  for (const std::string& nome :
       {std::string("NADA.TXT"), std::string("PASTA.TXT"), (raiz_ / "prog" / "PASTA.TXT").string(),
        std::string("/dev/null"), std::string("/dev/zero"), std::string("/"), std::string("C:"),
        std::string("C:\\")}) {
    EXPECT_EQ(texto(nome), naoachou(nome)) << nome;
  }
}

TEST_F(LeitorDeDiscoTeste, FifoNaoTrava) {
  ASSERT_EQ(mkfifo((raiz_ / "prog" / "fila").c_str(), 0644), 0);
  const int codigo = emfilho([&] { return texto("fila") == naoachou("fila") ? 0 : 1; }, 20);
  EXPECT_EQ(codigo, 0) << "128 + 14 means the build blocked on the FIFO";
}

// A name that was a file when TEXTO looked at it may be a FIFO when it is
// read: the read fails at once as access denied instead of waiting for a
// writer.
TEST_F(LeitorDeDiscoTeste, TrocadoPorFifoDepoisDeOlhadoNaoTrava) {
  const fs::path nome = criar("prog/troca.txt", "linha\r\n");
  const int codigo = emfilho(
      [&] {
        if (!leitor_.existe("troca.txt")) return 1;
        fs::remove(nome);
        if (mkfifo(nome.c_str(), 0644) != 0) return 2;
        try {
          leitor_.lerlinhas("troca.txt", [](std::string_view) {});
        } catch (const ErroES& erro) {
          return erro.codigo() == static_cast<int>(CodigoES::AcessoNegado) ? 0 : 3;
        }
        return 4;
      },
      20);
  EXPECT_EQ(codigo, 0) << "128 + 14 means the read blocked on the FIFO";
}

// An existing file that cannot be opened fails with the error of lerlinhas,
// carrying its program line. Root reads anything, so then the build runs in a
// child that has given up root.
TEST_F(LeitorDeDiscoTeste, ArquivoIlegivel) {
  const std::string nome = criar("prog/fechado.txt", "segredo\r\n");
  fs::permissions(nome, fs::perms::none);
  fs::permissions(raiz_, fs::perms::all, fs::perm_options::add);
  fs::permissions(raiz_ / "prog", fs::perms::all, fs::perm_options::add);

  auto compilar = [&]() -> int {
    try {
      tradutor_.compilarprojeto({"MOSTRAR antes", "TEXTO fechado.txt"}, {}, kPrefixoExecutar);
    } catch (const ErroES& erro) {
      if (std::string(erro.what()) != "File access denied") return 2;
      if (erro.linha() != 2) return 3;
      return 0;
    }
    return 1;
  };

  if (geteuid() != 0) {
    EXPECT_EQ(compilar(), 0);
    return;
  }
  const int codigo = emfilho(
      [&] {
        const gid_t ninguem = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(ninguem) != 0 || setuid(ninguem) != 0) return 77;
        if (access(nome.c_str(), R_OK) == 0) return 78;
        return compilar();
      },
      20);
  if (codigo == 77 || codigo == 78) {
    GTEST_SKIP() << "não foi possível largar os privilégios de root para ter um arquivo ilegível";
  }
  EXPECT_EQ(codigo, 0) << "1: no failure, 2: wrong error, 3: wrong line";
}

}  // namespace
}  // namespace lumivara::teste
