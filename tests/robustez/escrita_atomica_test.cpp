// lumivara-compilar writes its listing over an existing file atomically: a
// SIGKILL at any moment leaves the file holding either the whole old content
// or the whole new content, never a mixture, a cut file or nothing. The test
// runs the real program on a large program, many times, and kills it at
// random moments: half spread over its whole run, half aimed at the write
// itself, which it sees begin when the process holds a descriptor in the
// output folder.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "util/literal1252.h"

using lumivara::operator""_cp;

extern char** environ;

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
using Segundos = std::chrono::duration<double>;

namespace {

constexpr int kLinhas = 320000;
constexpr mode_t kModo = 0640;

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void gravar(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
  ASSERT_TRUE(f.good()) << p;
}

// A program whose lines use the commands that emit most text, so that the
// listing is large and its write takes a measurable time.
std::string programagrande() {
  std::string p;
  for (int i = 0; i < kLinhas; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0: p += "MOSTRAR Linha " + n + " de um programa grande"; break;
      case 1: p += ">MOSTRAR< Centro " + n; break;
      case 2: p += "$SE $EXISTE ARQ" + n + ".TXT $ENTÃO VÁPARA FIM"_cp; break;
      case 3: p += "LETRÃO A"_cp + n; break;
      case 4: p += "COPIAR A.TXT PARA B" + n + ".TXT | comentário"_cp; break;
    }
    p += "\r\n";
  }
  return p;
}

std::string conteudovelho() {
  std::string v;
  for (int i = 0; i < 20000; ++i) v += "REM conteudo antigo " + std::to_string(i) + "\r\n";
  return v;
}

// Whether the process holds a descriptor on something in pasta: the writer's
// new file, named or not, lives there while it is being written.
bool escrevendoem(pid_t pid, const std::string& pasta) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* d = ::opendir(fds.c_str());
  if (!d) return false;
  bool achou = false;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    char alvo[PATH_MAX];
    const ssize_t n = ::readlink((fds + "/" + e->d_name).c_str(), alvo, sizeof alvo - 1);
    if (n > 0 && std::string(alvo, static_cast<std::size_t>(n)).rfind(pasta + "/", 0) == 0) {
      achou = true;
      break;
    }
  }
  ::closedir(d);
  return achou;
}

class EscritaAtomica : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "lumivara-atomica-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    raiz_ = modelo;
    saida_ = raiz_ / "saida";
    fs::create_directory(saida_);
    fs::create_directory(raiz_ / "programa");
    programa_ = raiz_ / "programa" / "grande.lum";
    gravar(programa_, programagrande());
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(raiz_, e);
  }

  // Starts lumivara-compilar -o alvo on the large program, with a fixed
  // instant in the header so that every run writes the same bytes.
  pid_t iniciar(const fs::path& alvo) {
    std::vector<std::string> ambiente = {"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LC_ALL=C"};
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("SOURCE_DATE_EPOCH=", 0) && v.rfind("TZ=", 0) && v.rfind("LC_ALL=", 0))
        ambiente.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& v : ambiente) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string prog = LUMIVARA_COMPILAR, o = "-o", a = alvo.string(), p = programa_.string();
    char* argv[] = {prog.data(), o.data(), a.data(), p.data(), nullptr};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int r = ::posix_spawn(&pid, argv[0], &acoes, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    EXPECT_EQ(r, 0) << "posix_spawn " << prog;
    return r == 0 ? pid : -1;
  }

  // Every entry of the output folder other than the names the test made.
  std::vector<std::string> sobras(const std::set<std::string>& conhecidos) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(saida_))
      if (!conhecidos.count(e.path().filename().string()))
        r.push_back(e.path().filename().string());
    return r;
  }

  fs::path raiz_, saida_, programa_;
};

// The ways the target can stand before a run. The symbolic link must go on
// pointing at a file that is replaced whole.
enum class Alvo { Existente, Ausente, Elo };

TEST_F(EscritaAtomica, SigkillDeixaConteudoVelhoOuNovoInteiro) {
  const fs::path out = saida_ / "SAIDA.BAT";
  const fs::path real = saida_ / "REAL.BAT";
  const std::string velho = conteudovelho();

  // An unkilled run gives the new content, and how long a run and its write
  // take on this machine.
  gravar(out, velho);
  ::chmod(out.c_str(), kModo);
  const auto t0 = Relogio::now();
  const pid_t ref = iniciar(out);
  ASSERT_GT(ref, 0);
  Relogio::time_point inicioescrita{};
  int estado = 0;
  while (::waitpid(ref, &estado, WNOHANG) == 0) {
    if (inicioescrita == Relogio::time_point{} && escrevendoem(ref, saida_.string()))
      inicioescrita = Relogio::now();
  }
  const auto t1 = Relogio::now();
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "status " << estado;
  const std::string novo = ler(out);
  ASSERT_GT(novo.size(), 10u << 20) << "the listing should be large enough to take a while";
  ASSERT_NE(novo, velho);
  struct stat st {};
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, kModo) << "the replaced file keeps its permissions";
  EXPECT_EQ(sobras({"SAIDA.BAT"}), std::vector<std::string>{})
      << "a completed run leaves no temporary file";

  const double total = Segundos(t1 - t0).count();
  const double escrita =
      inicioescrita == Relogio::time_point{} ? total / 4 : Segundos(t1 - inicioescrita).count();

  std::random_device dispositivo;
  const char* semente_env = std::getenv("LUMIVARA_SEMENTE");
  const unsigned semente =
      semente_env ? static_cast<unsigned>(std::strtoul(semente_env, nullptr, 10)) : dispositivo();
  std::mt19937 gerador(semente);
  SCOPED_TRACE("LUMIVARA_SEMENTE=" + std::to_string(semente));

  // At least 24 kills (12 aimed at the write), then more while 20 s last,
  // and on until enough kills came during the write: a loaded machine makes
  // more runs end before their kill.
  const int maximo = 160, minimo = 24, minimonaescrita = 5;
  const auto limite = Relogio::now() + std::chrono::seconds(20);
  int mortes = 0, mortesnaescrita = 0, velhos = 0, novos = 0, ausentes = 0;
  std::vector<std::string> restos;

  for (int i = 0;
       i < maximo && (i < minimo || Relogio::now() < limite || mortesnaescrita < minimonaescrita);
       ++i) {
    const Alvo forma = i % 4 == 3 ? Alvo::Ausente : i % 4 == 1 ? Alvo::Elo : Alvo::Existente;
    const bool mirarescrita = i % 2 == 1;
    std::error_code e;
    fs::remove(out, e);
    fs::remove(real, e);
    const fs::path guarda = forma == Alvo::Elo ? real : out;
    if (forma != Alvo::Ausente) {
      gravar(guarda, velho);
      ::chmod(guarda.c_str(), kModo);
    }
    if (forma == Alvo::Elo) fs::create_symlink("REAL.BAT", out);

    const pid_t pid = iniciar(out);
    ASSERT_GT(pid, 0);
    const auto inicio = Relogio::now();
    bool terminou = false, viuescrita = false;
    Segundos espera;
    if (mirarescrita) {
      while (!(viuescrita = escrevendoem(pid, saida_.string()))) {
        if (::waitpid(pid, &estado, WNOHANG) != 0) {
          terminou = true;
          break;
        }
      }
      espera = Segundos(std::uniform_real_distribution<double>(0, escrita * 1.2)(gerador));
    } else {
      espera = Segundos(std::uniform_real_distribution<double>(0, total * 1.1)(gerador));
    }
    const auto alvo = (mirarescrita ? Relogio::now() : inicio) + espera;
    while (!terminou && Relogio::now() < alvo) {
      if (::waitpid(pid, &estado, WNOHANG) != 0) terminou = true;
      if (!mirarescrita && !viuescrita)
        viuescrita = escrevendoem(pid, saida_.string());
      else
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!terminou) {
      ::kill(pid, SIGKILL);
      ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
    }
    const bool morto = WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL;
    if (!morto) {
      ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "status " << estado;
    }
    mortes += morto;
    mortesnaescrita += morto && viuescrita;

    // The one thing that matters: old or new, whole.
    SCOPED_TRACE("iteracao " + std::to_string(i) + ", espera " + std::to_string(espera.count()) +
                 " s");
    if (forma == Alvo::Elo) {
      EXPECT_TRUE(fs::is_symlink(out)) << "the link was replaced by a file";
    }
    if (!fs::exists(guarda)) {
      EXPECT_EQ(forma, Alvo::Ausente) << "the old file vanished";
      ++ausentes;
    } else {
      const std::string agora = ler(guarda);
      const bool eh_velho = forma != Alvo::Ausente && agora == velho;
      const bool eh_novo = agora == novo;
      EXPECT_TRUE(eh_velho || eh_novo)
          << "the file holds " << agora.size() << " bytes: neither the old (" << velho.size()
          << ") nor the new (" << novo.size() << ") content";
      velhos += eh_velho;
      novos += eh_novo;
      if (forma != Alvo::Ausente) {
        ASSERT_EQ(::stat(guarda.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, kModo);
      }
    }

    // A kill during the write may leave the new file's temporary name behind
    // (only a completed rename removes it); it must be recognisable as such:
    // hidden and named after the file it was meant to replace.
    for (const auto& resto : sobras({"SAIDA.BAT", "REAL.BAT"})) {
      EXPECT_TRUE(resto.rfind("." + guarda.filename().string(), 0) == 0)
          << "unrecognisable leftover " << resto;
      EXPECT_TRUE(morto) << "a run that was not killed left " << resto;
      restos.push_back(resto);
      fs::remove(saida_ / resto, e);
    }
    if (HasFatalFailure()) return;
  }

  std::cout << "[ robustez ] execucao completa " << total << " s, escrita " << escrita << " s; "
            << mortes << " mortes (" << mortesnaescrita << " durante a escrita): " << velhos
            << " conteudo velho, " << novos << " novo, " << ausentes << " sem arquivo; "
            << restos.size() << " temporario(s) deixado(s)\n";
  // Unless some kills came while the new content was being written, the run
  // proved nothing about the write.
  EXPECT_GE(mortesnaescrita, minimonaescrita);
}

}  // namespace
