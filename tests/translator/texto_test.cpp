// "TEXTO": listing real files at build time, with a PAUSE after every 15
// lines, and the names that are no file: missing, a folder, a FIFO, a device.

#include <fcntl.h>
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

namespace lumivara::teste {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, which is also the current folder meanwhile.
class Texto : public ::testing::Test {
 protected:
  void SetUp() override {
    char modelo[] = "/tmp/tradutor-texto-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    pasta_ = modelo;
    anterior_ = fs::current_path();
    fs::current_path(pasta_);
  }
  void TearDown() override {
    fs::current_path(anterior_);
    std::error_code ignorado;
    fs::permissions(pasta_, fs::perms::owner_all, fs::perm_options::add, ignorado);
    fs::remove_all(pasta_, ignorado);
  }

  // Writes the bytes to a file of the folder; returns its full name.
  std::string criar(const std::string& nome, const std::string& bytes) {
    const fs::path caminho = pasta_ / nome;
    std::ofstream(caminho, std::ios::binary) << bytes;
    return caminho.string();
  }

  std::vector<std::string> traduzirem(const std::vector<std::string>& programa) {
    return traduzir(tradutor_, programa);
  }

  fs::path pasta_;
  fs::path anterior_;
  Tradutor tradutor_{relogiofixo()};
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
  criar("LEIAME.TXT", "Linha um\r\n\r\nLinha tr\xEAs\r\n");
  EXPECT_EQ(traduzirem({"TEXTO LEIAME.TXT"}), u({"ECHO Linha um", "ECHO.", "ECHO Linha três", "  "}));
}

TEST_F(Texto, PausaACada15Linhas) {
  using Linhas = std::vector<std::string>;
  const std::string quinze = criar("15.TXT", linhas(15));
  const std::string dezesseis = criar("16.TXT", linhas(16));
  const std::string trinta = criar("30.TXT", linhas(30));
  EXPECT_EQ(traduzirem({"TEXTO " + quinze}), (exibicao(1, 15) + Linhas{"PAUSE", "  "}));
  EXPECT_EQ(traduzirem({"TEXTO " + dezesseis}),
            (exibicao(1, 15) + Linhas{"PAUSE", "ECHO L16", "  "}));
  EXPECT_EQ(traduzirem({"TEXTO " + trinta}),
            (exibicao(1, 15) + Linhas{"PAUSE"} + exibicao(16, 30) + Linhas{"PAUSE", "  "}));
}

// The counter starts afresh for every TEXTO line.
TEST_F(Texto, ContadorRecomecaACadaLinha) {
  using Linhas = std::vector<std::string>;
  const std::string dez = criar("10.TXT", linhas(10));
  EXPECT_EQ(traduzirem({"TEXTO " + dez, "TEXTO " + dez}),
            (exibicao(1, 10) + Linhas{"  "} + exibicao(1, 10) + Linhas{"  "}));
}

TEST_F(Texto, ConteudosDeMargem) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> casos = {
      {"", {"ECHO.", "  "}},
      {"\r\n", {"ECHO.", "  "}},
      {"a\r\n\x1A" "b\r\n", {"ECHO a", "  "}},
      {"\x1A" "oculto", {"ECHO.", "  "}},
      {"   \r\nb", {"ECHO    ", "ECHO b", "  "}},
      {"a\nb\n", {"ECHO a\nb\n", "  "}},
      {"a\rb", {"ECHO a", "ECHO b", "  "}},
  };
  for (const auto& [bytes, esperado] : casos) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const std::string nome = criar("margem.txt", bytes);
    EXPECT_EQ(traduzirem({"TEXTO " + nome}), esperado);
  }
}

TEST_F(Texto, PalavrasSeguintesFicam) {
  const std::string nome = criar("um.txt", "x\r\n");
  EXPECT_EQ(traduzirem({"TEXTO " + nome + " MAIS | nada"}), u({"ECHO x", "   MAIS  "}));
}

// Names are Windows-1252 text, relative to the current folder.
TEST_F(Texto, NomeRelativoComAcento) {
  criar("AÇÃO.TXT", "feito");
  EXPECT_EQ(traduzirem({"TEXTO AÇÃO.TXT"}), u({"ECHO feito", "  "}));
  fs::create_directory(pasta_ / "sub");
  criar("sub/b.txt", "sub");
  EXPECT_EQ(traduzirem({"TEXTO sub/b.txt"}), u({"ECHO sub", "  "}));
}

TEST_F(Texto, NomeQueNaoEArquivo) {
  fs::create_directory(pasta_ / "PASTA.TXT");
  const std::vector<std::string> nomes = {"NADA.TXT", "PASTA.TXT", (pasta_ / "PASTA.TXT").string(),
                                          "/dev/null", "/dev/zero", "/"};
  for (const std::string& nome : nomes) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(traduzirem({"TEXTO " + nome}), std::vector<std::string>{" TEXTO " + nome});
  }
  // Stage 1 rewrote the name before the rule looked for it.
  EXPECT_EQ(traduzirem({"TEXTO VAR->A"}), std::vector<std::string>{" TEXTO %1"});
}

// A missing name is looked up once per build, not once per translator: the
// workbench keeps one translator while the user creates the file.
TEST_F(Texto, NomeAusenteEProcuradoDeNovoNaProximaConstrucao) {
  EXPECT_EQ(traduzirem({"TEXTO NOVO.TXT", "TEXTO NOVO.TXT"}),
            (std::vector<std::string>{" TEXTO NOVO.TXT", " TEXTO NOVO.TXT"}));
  criar("NOVO.TXT", "L1\r\n");
  EXPECT_EQ(traduzirem({"TEXTO NOVO.TXT", "TEXTO NOVO.TXT"}),
            (std::vector<std::string>{"ECHO L1", "  ", "ECHO L1", "  "}));
}

// Runs corpo in a child process that SIGALRM ends after `segundos`, so that
// a build that blocks cannot hang the tests. Returns the exit code, or 128 and
// the signal.
int emfilho(const std::function<int()>& corpo, unsigned segundos) {
  std::fflush(nullptr);
  const pid_t filho = fork();
  if (filho < 0) return -1;
  if (filho == 0) {
    alarm(segundos);
    int codigo = 99;
    try {
      codigo = corpo();
    } catch (const std::exception& erro) {
      std::fprintf(stderr, "exceção no filho: %s\n", erro.what());
    }
    std::fflush(nullptr);
    _exit(codigo);
  }
  int estado = 0;
  waitpid(filho, &estado, 0);
  if (WIFSIGNALED(estado)) return 128 + WTERMSIG(estado);
  return WEXITSTATUS(estado);
}

TEST_F(Texto, FifoNaoTrava) {
  const std::string nome = (pasta_ / "fila").string();
  ASSERT_EQ(mkfifo(nome.c_str(), 0644), 0);
  const int codigo = emfilho(
      [&] {
        const std::vector<std::string> saida = traduzirem({"TEXTO " + nome});
        if (saida != std::vector<std::string>{" TEXTO " + nome}) {
          std::fprintf(stderr, "saída inesperada: %s\n", testing::PrintToString(saida).c_str());
          return 1;
        }
        return 0;
      },
      20);
  EXPECT_EQ(codigo, 0) << "128 + 14 means the build blocked on the FIFO";
}

// An existing file that cannot be opened fails with the error of lerlinhas,
// carrying its program line; what came before stays. Root reads anything, so
// then the build runs in a child that has given up root.
TEST_F(Texto, ArquivoIlegivel) {
  const std::string nome = criar("fechado.txt", "segredo\r\n");
  fs::permissions(nome, fs::perms::none);
  fs::permissions(pasta_, fs::perms::all, fs::perm_options::add);

  auto compilar = [&]() -> int {
    try {
      tradutor_.compilarprojeto({"MOSTRAR antes", "TEXTO " + nome}, {}, "REM --EM ");
    } catch (const ErroES& erro) {
      std::vector<std::string> esperado = cabecalho();
      esperado.push_back(" ECHO antes");
      if (erro.codigo() != 5 || std::string(erro.what()) != "File access denied") return 2;
      if (erro.linha() != 2) return 3;
      if (tradutor_.compilado().linhas() != esperado) return 4;
      if (!(tradutor_.palavras() == std::vector<std::string>{"TEXTO", nome})) return 5;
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
  EXPECT_EQ(codigo, 0) << "1: no failure, 2: wrong error, 3: wrong line, 4: listing, 5: words";
}

}  // namespace
}  // namespace lumivara::teste
