/*
 * Runs real shell scripts inside the confinement that confinar builds, then checks both the exit
 * status and what is left on the host's disk. The fixture gives each test two temporary folders:
 * one holds drive C and a folder beside it, the other is handed over as readable. rodar forks,
 * drops to nobody if asked, and replaces the child with the confined command. The other tests
 * inspect the notice, the error or the argument list without starting the command.
 */
#include "util/confinamento.h"

#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/cp1252.h"
#include "util/erro.h"

namespace lumivara {
namespace {

namespace fs = std::filesystem;

// Serves as both user and group id, so no name lookup is needed.
constexpr uid_t kNobody = 65534;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string ler(const fs::path& nome) {
  std::ifstream f(nome, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void escrever(const fs::path& nome, const std::string& bytes) {
  std::ofstream f(nome, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// Matches a whole argument, so a longer one that merely contains the text does not count.
bool tem(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class Confinado : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the path is taken from modelo only after the call.
    std::string modelo = ::testing::TempDir() + "lumivara-confinado-XXXXXX";
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    pasta_ = modelo;
    // mkdtemp creates the folder with mode 0700; without this, nobody could not reach c inside it.
    ASSERT_EQ(::chmod(pasta_.c_str(), 0755), 0);
    fs::create_directory(pasta_ / "c");
    fs::create_directory(pasta_ / "fora");
    escrever(pasta_ / "fora" / "vitima.txt", "original\n");
    // A folder the run is given to read: visible, read-only, though it lies
    // in a hidden folder. Not in the build tree, which nobody may not reach
    // (a checkout under /root).
    std::string outro = ::testing::TempDir() + "lumivara-perto-XXXXXX";
    ASSERT_NE(::mkdtemp(outro.data()), nullptr);
    perto_ = outro;
    ASSERT_EQ(::chmod(perto_.c_str(), 0755), 0);
    escrever(perto_ / "vitima.txt", "original\n");
  }
  void TearDown() override {
    // The error_code overloads keep a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(pasta_, ec);
    fs::remove_all(perto_, ec);
  }

  // Runs the shell script confined to c, as nobody when asked (and root runs
  // the test); its exit status.
  static int rodar(const Confinamento& c, const std::string& script, bool comonobody,
                   const std::string& bwrap) {
    // The child leaves only through execvp or _exit. Returning would run the remaining tests and
    // this fixture's teardown a second time, deleting folders the parent still uses.
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The user id goes last: once it is nobody, the process may no longer change its groups.
      if (comonobody &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(125);
      try {
        const Execucao e = confinar(c, {"sh", "-c", script}, bwrap);
        // Without this check the script would run unconfined on the host. The codes 123 to 127
        // differ from the 0 and 1 the cases expect, so a failed setup cannot pass for a refused
        // write.
        if (!e.confinado) ::_exit(124);
        // execvp wants a null-terminated array of mutable pointers; these point into e.argumentos,
        // which must outlive the call.
        std::vector<char*> args;
        for (const auto& a : e.argumentos) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
      } catch (...) {
        ::_exit(123);
      }
      ::_exit(127);
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    // A child killed by a signal gives -1, which matches no expected status.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  }

  // Tries fixed paths, not PATH; an empty result makes the callers skip their test.
  static std::string bwrap() {
    for (const char* p : {"/usr/bin/bwrap", "/bin/bwrap"})
      if (::access(p, X_OK) == 0) return p;
    return "";
  }

  fs::path pasta_;
  fs::path perto_;
};

// What a confined run can change: its drive C, and nothing of the host
// around it; the same for root and for an ordinary user.
TEST_F(Confinado, SoAUnidadeCPodeSerEscrita) {
  const std::string b = bwrap();
  if (b.empty()) GTEST_SKIP() << "bwrap is not installed (scripts/dependencias.sh)";
  for (const bool comonobody : {false, true}) {
    SCOPED_TRACE(comonobody ? "as nobody" : "as the test's user");
    // Only root can hand drive C over and change user; otherwise the first round is all that runs.
    if (comonobody && ::geteuid() != 0) {
      continue;
    }
    if (comonobody) {
      ASSERT_EQ(::chown((pasta_ / "c").c_str(), kNobody, kNobody), 0);
    }
    // Clears the previous round's file, so the content checked below comes from this round. A
    // leftover owned by root would also refuse nobody's write.
    fs::remove(pasta_ / "c" / "novo.txt");
    Confinamento c;
    c.unidadec = pasta_ / "c";
    c.leitura = {perto_};
    const std::string fora = (pasta_ / "fora" / "vitima.txt").native();
    const std::string perto = (perto_ / "vitima.txt").native();
    struct Caso {
      const char* descricao;
      std::string script;
      int esperado;
    };
    // The network case counts the lines of /proc/net/dev with neither "lo:" nor "|". The two
    // heading lines contain "|", so a count of 0 means loopback is the only interface.
    const Caso casos[] = {
        {"writes in drive C",
         "echo novo > novo.txt && [ \"$(pwd)\" = " + c.unidadec.native() + " ]", 0},
        {"a file in a hidden folder is not there", "[ ! -e " + fora + " ]", 0},
        {"cannot write beside drive C", "echo mau > " + fora, 1},
        {"cannot write to a visible folder", "echo mau > " + perto, 1},
        {"cannot delete in a visible folder", "rm -f " + perto, 1},
        {"cannot write to the system", "echo mau > /usr/lumivara-mau.txt", 1},
        {"reads the visible folder", "[ \"$(cat " + perto + ")\" = original ]", 0},
        {"no network but the loopback", "[ \"$(grep -vc 'lo:\\||' /proc/net/dev)\" = 0 ]", 0},
    };
    for (const auto& caso : casos) {
      // Shells differ in the status of a failed redirection, so any failure of a command that
      // should be refused is turned into 1.
      const int status =
          rodar(c, caso.script + (caso.esperado ? " 2>/dev/null || exit 1" : ""), comonobody, b);
      EXPECT_EQ(status, caso.esperado) << caso.descricao;
    }
    // Read from the host after the runs: the new file must have reached the real folder, not a
    // private copy, and the victims must be intact.
    EXPECT_EQ(ler(pasta_ / "c" / "novo.txt"), "novo\n");
    EXPECT_EQ(ler(pasta_ / "fora" / "vitima.txt"), "original\n");
    EXPECT_EQ(ler(perto_ / "vitima.txt"), "original\n");
    EXPECT_FALSE(fs::exists("/usr/lumivara-mau.txt"));
  }
}

// Without bwrap the command runs alone, and the first run of the process
// says why; a bwrap that cannot make namespaces here is said with its words.
TEST_F(Confinado, SemBwrapRodaComoAntesEAvisaUmaVez) {
  // Stands in for a bwrap that is installed but fails. Its "bwrap: " prefix is absent from the
  // text expected in the notice.
  const fs::path falso = pasta_ / "bwrap-falso";
  escrever(falso, "#!/bin/sh\necho 'bwrap: No permissions to create new namespace' >&2\nexit 1\n");
  ASSERT_EQ(::chmod(falso.c_str(), 0755), 0);
  Confinamento c;
  c.unidadec = pasta_ / "c";
  const std::vector<std::string> comando = {"dosbox", "-c", "DIR"};

  // The notice is given once per process, so no earlier call in this process may have used it up.
  // Calls made by rodar happen in a forked child and leave the parent's state alone.
  const Execucao primeira = confinar(c, comando, falso.native());
  EXPECT_FALSE(primeira.confinado);
  EXPECT_EQ(primeira.argumentos, comando);
  const std::string aviso = cp1252parautf8(primeira.aviso);
  EXPECT_NE(aviso.find("não conseguiu criar o seu espaço isolado (No permissions to create new "
                       "namespace)"),
            std::string::npos)
      << aviso;
  EXPECT_NE(aviso.find("Instale o pacote bubblewrap"), std::string::npos) << aviso;

  // The reason differs this time, an empty path instead of a failing program, and the notice still
  // stays silent.
  const Execucao segunda = confinar(c, comando, "");
  EXPECT_FALSE(segunda.confinado);
  EXPECT_EQ(segunda.argumentos, comando);
  EXPECT_EQ(segunda.aviso, "") << "said once per process";
}

// A missing drive C must throw; falling back to an unconfined run is not accepted.
TEST_F(Confinado, UnidadeQueNaoExisteEErroEmPortugues) {
  const std::string b = bwrap();
  if (b.empty()) GTEST_SKIP() << "bwrap is not installed (scripts/dependencias.sh)";
  Confinamento c;
  c.unidadec = pasta_ / "falta";
  try {
    confinar(c, {"dosbox"}, b);
    FAIL() << "no error";
  } catch (const Erro& e) {
    const std::string texto = cp1252parautf8(e.what());
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(texto.rfind("Não foi possível confinar o DOSBox à unidade C: ", 0), 0u) << texto;
    EXPECT_NE(texto.find("falta"), std::string::npos) << texto;
  }
}

// An interactive run reaches the display the way DISPLAY names it: the local
// socket with no network, a display over the network with it.
TEST_F(Confinado, JanelaAlcancaODisplay) {
  // An empty file is enough, since only its path is looked for among the arguments.
  const fs::path autorizacao = pasta_ / "Xauthority";
  escrever(autorizacao, "");
  ::setenv("XAUTHORITY", autorizacao.c_str(), 1);
  Confinamento c;
  c.unidadec = pasta_ / "c";
  c.janela = true;
  // A host name before the colon, as in localhost:10.0, means a network connection; an empty one
  // or "unix" means the local socket.
  const struct {
    const char* display;
    bool rede;
  } casos[] = {{":0", false}, {":1.0", false}, {"unix:0", false}, {"localhost:10.0", true}};
  for (const auto& caso : casos) {
    ::setenv("DISPLAY", caso.display, 1);
    const auto a = argumentosconfinados("bwrap", c, {"dosbox"});
    EXPECT_EQ(tem(a, "--unshare-net"), !caso.rede) << caso.display;
    EXPECT_TRUE(tem(a, "/tmp/.X11-unix")) << caso.display;
    EXPECT_TRUE(tem(a, autorizacao.native())) << caso.display;
    // The command must follow all of bwrap's own options.
    EXPECT_EQ(a.back(), "dosbox");
  }
  // DISPLAY still holds the last case, localhost:10.0, so this also shows that a run without a
  // window ignores it and gets no network.
  c.janela = false;
  const auto semjanela = argumentosconfinados("bwrap", c, {"dosbox"});
  EXPECT_TRUE(tem(semjanela, "--unshare-all"));
  EXPECT_FALSE(tem(semjanela, "/tmp/.X11-unix"));
}

}  // namespace
}  // namespace lumivara
