// lumivara-compilar on bad input and in a hostile file system, run as users
// meet it. Every failure is a clear "NAME: message" (with the line, and the
// column where it is known) on standard error with exit code 1, nothing on
// standard output, and an existing target left exactly as it was; odd input
// that is still a text (binary bytes, huge lines and files, bytes outside
// Windows-1252 in a text that is no UTF-8) is translated byte for byte.
// No case may hang: every run has a deadline and a hang is a failure.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lote.h"
#include "util/literal1252.h"

using lumivara::operator""_cp;

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

const std::string cabecalho =
    lumivara::teste::cabecalhodolote(lumivara::teste::kEmDoArquivo) + "ECHO ON\r\n";
const std::string rodape = ":fimlumivara\r\n";
const std::string velho = "REM conteudo antigo\r\n";

// The lines under a failure, in the C locale's letters: what it means and
// what to do.
const std::string naoexiste = "O arquivo nao existe: confira o nome e a pasta.\n";
const std::string sempasta =
    "A pasta do arquivo nao existe, ou o nome nao serve para um arquivo: confira o caminho.\n";
const std::string epasta = "O nome e de uma pasta, nao de um arquivo: de o nome de um arquivo.\n";
const std::string negado =
    "Nao ha permissao para ler ou gravar esse nome, ou ele nao e o de um arquivo comum (e uma "
    "pasta ou um dispositivo): use outro nome ou peca a permissao.\n";
const std::string discocheio =
    "O disco esta cheio, e um arquivo que ja existia ficou como estava: libere espaco e tente de "
    "novo.\n";
const std::string longo =
    "O nome, ou o de uma das pastas do caminho, e longo demais para o disco: use um nome mais "
    "curto.\n";
const std::string laco =
    "O nome passa por ligacoes simbolicas que apontam umas para as outras sem fim: corrija as "
    "ligacoes.\n";

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void gravar(const fs::path& p, std::string_view bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(f.good()) << p;
}

std::set<std::string> nomesem(const fs::path& pasta) {
  std::set<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) nomes.insert(e.path().filename());
  return nomes;
}

// Whether every line of erros is a diagnostic of the program NAME, "NAME:
// LINE:COLUMN: aviso: message [code]" (or erro), with nothing else on it.
bool sodiagnosticos(std::string_view erros, std::string_view nome) {
  while (!erros.empty()) {
    const std::size_t fim = erros.find('\n');
    if (fim == std::string_view::npos) return false;
    std::string_view linha = erros.substr(0, fim);
    erros.remove_prefix(fim + 1);
    if (!linha.starts_with(nome) || !linha.ends_with("]")) return false;
    linha.remove_prefix(nome.size());
    for (int campo = 0; campo < 2; ++campo) {
      std::size_t n = 1;
      if (linha.empty() || linha[0] != ':') return false;
      while (n < linha.size() && linha[n] >= '0' && linha[n] <= '9') ++n;
      if (n == 1) return false;
      linha.remove_prefix(n);
    }
    if (!linha.starts_with(": aviso: ") && !linha.starts_with(": erro: ")) return false;
    if (linha.find(" [") == std::string_view::npos) return false;
  }
  return true;
}

// Whether erros starts with "NAME:LINE: List index out of bounds (N)" and a
// newline, the line a failure always had, followed by diagnostics only.
bool falhadelinha(std::string_view erros, std::string_view nome) {
  const auto numero = [&erros](bool zero) {
    std::size_t n = 0;
    while (n < erros.size() && erros[n] >= '0' && erros[n] <= '9') ++n;
    const bool bom = n > 0 && (zero || erros[0] != '0');
    erros.remove_prefix(n);
    return bom;
  };
  const auto tirar = [&erros](std::string_view texto) {
    if (!erros.starts_with(texto)) return false;
    erros.remove_prefix(texto.size());
    return true;
  };
  return tirar(nome) && tirar(":") && numero(false) && tirar(": List index out of bounds (") &&
         numero(true) && tirar(")\n") && sodiagnosticos(erros, nome);
}

struct Resultado {
  int status = -1;     // exit code; -1 when a signal ended the program
  bool parou = false;  // killed at the deadline: it hung
  std::string saida;
  std::string erros;
};

class Entradas : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "lumivara-entradas-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    pasta_ = modelo;
    gravar(em("prog.lum"), "MOSTRAR Bom dia\r\n");
    gravar(em("SAIDA.BAT"), velho);
  }
  void TearDown() override {
    for (const auto& m : montagens_) ::umount2(m.c_str(), MNT_DETACH);
    std::error_code e;
    fs::remove_all(pasta_, e);
  }

  fs::path em(const std::string& nome) const { return pasta_ / nome; }

  // Runs the program in cwd (the test folder by default), with standard input
  // at its end, collecting both outputs at once. A run that outlives prazo is
  // killed and reported as hung.
  Resultado executar(std::vector<std::string> argumentos, const fs::path& cwd = {},
                     std::chrono::seconds prazo = std::chrono::seconds(120),
                     bool apagarcwd = false) {
    argumentos.insert(argumentos.begin(), LUMIVARA_COMPILAR);
    std::vector<char*> argv;
    for (auto& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A fixed instant and the C locale; the rest (sanitizer options, say)
    // as the test was given it.
    std::vector<std::string> ambiente = {"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LC_ALL=C"};
    for (char** e = environ; *e; ++e) {
      const std::string_view v = *e;
      if (!v.starts_with("SOURCE_DATE_EPOCH=") && !v.starts_with("TZ=") && !v.starts_with("LC_"))
        ambiente.emplace_back(v);
    }
    std::vector<char*> envp;
    for (auto& a : ambiente) envp.push_back(a.data());
    envp.push_back(nullptr);
    const std::string pasta = (cwd.empty() ? pasta_ : cwd).string();

    Resultado r;
    int saida[2], erros[2];
    if (::pipe2(saida, O_CLOEXEC) != 0 || ::pipe2(erros, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe2: " << std::strerror(errno);
      return r;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      int nada = ::open("/dev/null", O_RDONLY);
      if (entradasemfim_) nada = zerossemfim();
      const struct rlimit limite = {memoria_, memoria_};
      if (::chdir(pasta.c_str()) != 0 || (apagarcwd && ::rmdir(pasta.c_str()) != 0) || nada < 0 ||
          ::dup2(nada, 0) < 0 || ::dup2(saida[1], 1) < 0 || ::dup2(erros[1], 2) < 0 ||
          (memoria_ != 0 && ::setrlimit(RLIMIT_AS, &limite) != 0))
        ::_exit(126);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(saida[1]);
    ::close(erros[1]);
    const auto limite = Relogio::now() + prazo;
    std::vector<pollfd> fds = {{saida[0], POLLIN, 0}, {erros[0], POLLIN, 0}};
    while (!fds.empty()) {
      const auto resta =
          std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now());
      if (resta.count() <= 0) {
        r.parou = true;
        ::kill(pid, SIGKILL);
        break;
      }
      if (::poll(fds.data(), fds.size(), static_cast<int>(resta.count())) < 0 && errno != EINTR)
        break;
      for (std::size_t i = fds.size(); i-- > 0;) {
        if (fds[i].revents == 0) continue;
        char buffer[65536];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          (fds[i].fd == saida[0] ? r.saida : r.erros).append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
    }
    ::close(saida[0]);
    ::close(erros[0]);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    r.status = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    EXPECT_FALSE(r.parou) << "the run hung and was killed";
    return r;
  }

  // A small tmpfs of our own; false where this system allows none.
  bool montar(const fs::path& ponto, const char* opcoes) {
    fs::create_directories(ponto);
    if (::mount("tmpfs", ponto.c_str(), "tmpfs", 0, opcoes) != 0) return false;
    montagens_.push_back(ponto);
    return true;
  }

  // The reading end of a pipe that a process of its own fills with zeros
  // until the reader goes away.
  static int zerossemfim() {
    int p[2];
    if (::pipe(p) != 0) return -1;
    if (::fork() == 0) {
      ::close(p[0]);
      static const char zeros[65536] = {};
      while (::write(p[1], zeros, sizeof zeros) > 0) {
      }
      ::_exit(0);
    }
    ::close(p[1]);
    return p[0];
  }

  fs::path pasta_;
  std::vector<fs::path> montagens_;
  rlim_t memoria_ = 0;          // the run's address space, when not 0
  bool entradasemfim_ = false;  // standard input an endless pipe, not empty
};

// Every failure names what failed, exits 1, writes nothing to standard
// output and leaves the target and its folder as they were.
TEST_F(Entradas, FalhasDeixamOAlvoIntacto) {
  fs::create_directory(em("pasta"));
  gravar(em("pasta/dentro.txt"), "x");
  fs::create_directory(em("sumiu"));
  fs::remove(em("sumiu"));
  fs::create_symlink("apagado.lum", em("elo.lum"));
  fs::create_symlink("laco2.lum", em("laco.lum"));
  fs::create_symlink("laco.lum", em("laco2.lum"));
  const std::string comprido = std::string(300, 'a') + ".lum";
  struct Caso {
    const char* descricao;
    std::vector<std::string> argumentos;
    std::string erros;
  };
  // clang-format off
  const Caso casos[] = {
      {"missing program",
       {"-o", "SAIDA.BAT", "falta.lum"},
       "falta.lum: File not found\n" + naoexiste},
      {"program deleted behind its link",
       {"-o", "SAIDA.BAT", "elo.lum"},
       "elo.lum: File not found\n" + naoexiste},
      {"missing help",
       {"-a", "falta.aju", "-o", "SAIDA.BAT", "prog.lum"},
       "falta.aju: File not found\n" + naoexiste},
      {"program in a missing folder",
       {"-o", "SAIDA.BAT", "sumiu/prog.lum"},
       "sumiu/prog.lum: Invalid filename\n" + sempasta},
      {"folder as program", {"-o", "SAIDA.BAT", "pasta"}, "pasta: File access denied\n" + epasta},
      {"folder as help",
       {"-a", "pasta", "-o", "SAIDA.BAT", "prog.lum"},
       "pasta: File access denied\n" + epasta},
      {"folder as target", {"-o", "pasta", "prog.lum"}, "pasta: File access denied\n" + negado},
      {"target under a file",
       {"-o", "prog.lum/SAIDA.BAT", "prog.lum"},
       "prog.lum/SAIDA.BAT: Invalid filename\n" + sempasta},
      {"target folder vanished",
       {"-o", "sumiu/SAIDA.BAT", "prog.lum"},
       "sumiu/SAIDA.BAT: Invalid filename\n" + sempasta},
      {"target that may not be written",
       {"-o", "/proc/version", "prog.lum"},
       "/proc/version: File access denied\n" + negado},
      {"new file where none may be made",
       {"-o", "/proc/SAIDA.BAT", "prog.lum"},
       "/proc/SAIDA.BAT: File access denied\n" + negado},
      {"new file among the devices",
       {"-o", "/dev/lumivara-SAIDA.BAT", "prog.lum"},
       "/dev/lumivara-SAIDA.BAT: File access denied\n" + negado},
      {"full disk", {"-o", "/dev/full", "prog.lum"}, "/dev/full: I/O error 28\n" + discocheio},
      {"name too long", {"-o", "SAIDA.BAT", comprido}, comprido + ": I/O error 36\n" + longo},
      {"links in a loop", {"-o", "SAIDA.BAT", "laco.lum"}, "laco.lum: I/O error 40\n" + laco},
  };
  // clang-format on
  const std::string versao = ler("/proc/version");
  const auto antes = nomesem(pasta_);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.descricao);
    const Resultado r = executar(c.argumentos);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.erros, c.erros);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(ler(em("SAIDA.BAT")), velho);
    EXPECT_EQ(nomesem(pasta_), antes);
  }
  EXPECT_TRUE(fs::is_directory(em("pasta")));
  EXPECT_EQ(nomesem(em("pasta")), std::set<std::string>{"dentro.txt"});
  EXPECT_EQ(ler("/proc/version"), versao);
  EXPECT_FALSE(fs::exists("/dev/lumivara-SAIDA.BAT"));
  EXPECT_FALSE(fs::exists("/proc/SAIDA.BAT"));
  struct stat st {};
  ASSERT_EQ(::lstat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full must stay the device";
}

// The current folder removed while the program runs in it: a relative target
// lies in a folder that no longer exists.
TEST_F(Entradas, PastaAtualApagada) {
  fs::create_directory(em("atual"));
  const Resultado r =
      executar({"-o", "SAIDA.BAT", em("prog.lum")}, em("atual"), std::chrono::seconds(120), true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.erros, "SAIDA.BAT: Invalid filename\n" + sempasta);
  EXPECT_EQ(r.saida, "");
}

// A disk that fills up while the new listing is written: the old file stays
// whole and the space the new one took is given back.
TEST_F(Entradas, DiscoCheioDeixaOAlvoVelho) {
  const fs::path ponto = em("pequeno");
  if (!montar(ponto, "size=64k")) GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
  gravar(ponto / "SAIDA.BAT", velho);
  std::string programa;
  for (int i = 0; i < 4000; ++i)
    programa += "MOSTRAR linha " + std::to_string(i) + " de um programa\r\n";
  gravar(em("grande.lum"), programa);
  const Resultado r = executar({"-o", (ponto / "SAIDA.BAT").string(), "grande.lum"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.erros, (ponto / "SAIDA.BAT").string() + ": I/O error 28\n" + discocheio);
  EXPECT_EQ(ler(ponto / "SAIDA.BAT"), velho);
  EXPECT_EQ(nomesem(ponto), std::set<std::string>{"SAIDA.BAT"});
  const Resultado pequeno = executar({"-o", (ponto / "SAIDA.BAT").string(), "prog.lum"});
  EXPECT_EQ(pequeno.status, 0) << pequeno.erros;
  EXPECT_EQ(ler(ponto / "SAIDA.BAT"), cabecalho + " ECHO Bom dia\r\n" + rodape);
}

// NUL and other control bytes are characters like any other: the words and
// the listing carry them unchanged. The diagnostics that quote them stay one
// a line.
TEST_F(Entradas, BinarioComNul) {
  // clang-format off
  const std::string linhas[] = {
      std::string("\0\x01\x02"
                  "ABC\0",
                  7) +
          " \xFF\xFE\x7F",
      std::string("MOSTRAR \0\0\0 \x1B[31m\n", 18),
      std::string(1000, '\0'),
  };
  // clang-format on
  std::string programa, esperado = cabecalho;
  for (const auto& l : linhas) programa += l + "\r\n";
  esperado += " " + linhas[0] + "\r\n";
  esperado += " ECHO " + std::string("\0\0\0 \x1B[31m\n", 10) + "\r\n";
  esperado += " " + linhas[2] + "\r\n" + rodape;
  gravar(em("binario.lum"), programa);
  Resultado r = executar({"binario.lum"});
  EXPECT_EQ(r.status, 0) << r.erros;
  EXPECT_TRUE(sodiagnosticos(r.erros, "binario.lum")) << r.erros;
  EXPECT_TRUE(r.erros.starts_with("binario.lum:1:1: aviso: ")) << r.erros;
  EXPECT_NE(r.erros.find("\nbinario.lum:3:1: aviso: "), std::string::npos) << r.erros;
  EXPECT_EQ(r.saida, esperado);

  // A real binary, the program itself: either a listing or a missing-word
  // failure on one of its lines, never anything else.
  r = executar({"-o", "SAIDA.BAT", LUMIVARA_COMPILAR});
  ASSERT_TRUE(r.status == 0 || r.status == 1) << "status " << r.status << ": " << r.erros;
  EXPECT_EQ(r.saida, "");
  if (r.status == 1) {
    EXPECT_TRUE(falhadelinha(r.erros, LUMIVARA_COMPILAR)) << r.erros;
    EXPECT_EQ(ler(em("SAIDA.BAT")), velho);
  } else {
    EXPECT_TRUE(sodiagnosticos(r.erros, LUMIVARA_COMPILAR)) << r.erros;
    const std::string novo = ler(em("SAIDA.BAT"));
    EXPECT_EQ(novo.substr(0, cabecalho.size()), cabecalho);
    EXPECT_TRUE(novo.ends_with("\r\n" + rodape));
  }
}

// One line of 10 MB, both as a single word and as five million words.
TEST_F(Entradas, LinhaDe10MB) {
  constexpr std::size_t tamanho = 10u << 20;
  std::string palavra(tamanho, 'x');
  for (std::size_t i = 0; i < tamanho; i += 4099) palavra[i] = static_cast<char>('a' + i % 26);
  std::string muitas;
  muitas.reserve(tamanho);
  while (muitas.size() + 2 <= tamanho) muitas += " w";
  gravar(em("longa.lum"), "MOSTRAR " + palavra + "\r\nMOSTRAR" + muitas);
  const Resultado r = executar({"longa.lum"});
  EXPECT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.erros, "");
  const std::string esperado =
      cabecalho + " ECHO " + palavra + "\r\n ECHO" + muitas + "\r\n" + rodape;
  EXPECT_EQ(r.saida.size(), esperado.size());
  EXPECT_TRUE(r.saida == esperado) << "the long lines came out changed";
}

// A program of 100 MB, made here and removed with the test folder. Every line
// of the listing is checked without building the whole expected text.
TEST_F(Entradas, ProgramaDe100MB) {
  constexpr std::size_t tamanho = 100u << 20;
  const auto texto = [](std::size_t i) {
    char b[64];
    std::snprintf(b, sizeof b, "Linha %08zu de um programa de cem megabytes", i);
    return std::string(b);
  };
  std::size_t linhas = 0;
  {
    std::ofstream f(em("grande.lum"), std::ios::binary);
    std::string bloco;
    std::size_t escrito = 0;
    while (escrito < tamanho) {
      bloco += "MOSTRAR " + texto(linhas++) + "\r\n";
      if (bloco.size() >= (1u << 20)) {
        f << bloco;
        escrito += bloco.size();
        bloco.clear();
      }
    }
    f << bloco;
    ASSERT_TRUE(f.good());
  }
  ASSERT_GE(fs::file_size(em("grande.lum")), tamanho);

  const Resultado r = executar({"-o", "SAIDA.BAT", "grande.lum"}, {}, std::chrono::seconds(240));
  fs::remove(em("grande.lum"));
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.erros, "");
  EXPECT_EQ(r.saida, "");
  const std::string novo = ler(em("SAIDA.BAT"));
  ASSERT_EQ(novo.substr(0, cabecalho.size()), cabecalho);
  std::size_t p = cabecalho.size(), i = 0;
  for (; i < linhas && p < novo.size(); ++i) {
    const std::string esperada = " ECHO " + texto(i) + "\r\n";
    if (novo.compare(p, esperada.size(), esperada) != 0) break;
    p += esperada.size();
  }
  EXPECT_EQ(i, linhas) << "listing line " << i + 5 << " differs";
  EXPECT_EQ(novo.substr(p), rodape);
}

// A large program as a Linux editor saves it (UTF-8, LF) is converted where it
// lies and gives the listing of its Windows-1252 CR LF twin; a character that
// Windows-1252 lacks at the end of a long last line is found at its column.
TEST_F(Entradas, ProgramaGrandeEmUtf8ComLf) {
  std::string linux, windows;
  std::size_t linhas = 0;
  while (linux.size() < (10u << 20)) {
    char b[64];
    std::snprintf(b, sizeof b, "MOSTRAR Linha %08zu: ", linhas++);
    windows += b + "ação\r\n"_cp;
    linux += b + std::string("ação\n");
  }
  gravar(em("windows.lum"), windows);
  gravar(em("linux.lum"), linux);
  const Resultado w = executar({"-o", "WINDOWS.BAT", "windows.lum"});
  const Resultado l = executar({"-o", "LINUX.BAT", "linux.lum"});
  ASSERT_EQ(w.status, 0) << w.erros;
  ASSERT_EQ(l.status, 0) << l.erros;
  // Nothing but the one nota of the accents.
  EXPECT_EQ(l.erros,
            "linux.lum:1:26: nota: o DOS mostra os acentos deste texto como outras letras; com "
            "--pagina-dos 850 (e KEYB BR 850 no DOSBox) eles aparecem certos [acentos-no-dos]\n");
  EXPECT_TRUE(ler(em("LINUX.BAT")) == ler(em("WINDOWS.BAT")));

  std::string longa;
  for (int i = 0; i < 500000; ++i) longa += "é";
  gravar(em("linux.lum"), linux + "MOSTRAR " + longa + "\xE2\x86\x92\n");
  const Resultado seta = executar({"-o", "SAIDA.BAT", "linux.lum"});
  EXPECT_EQ(seta.status, 1);
  EXPECT_EQ(seta.erros, "linux.lum:" + std::to_string(linhas + 1) +
                            ":500009: Caractere (U+2192) sem codigo no Windows-1252\n" +
                            "O Lumivara guarda os textos em Windows-1252, que nao tem esse "
                            "caractere: troque-o por outro.\n");
  EXPECT_EQ(seta.saida, "");
  EXPECT_EQ(ler(em("SAIDA.BAT")), velho);
}

// Text is bytes: in a text that is no valid UTF-8 as a whole, and so is read
// as Windows-1252, UTF-8, bytes that Windows-1252 leaves undefined and invalid
// sequences all go through unchanged. A TEXTO name is Windows-1252 and is
// turned into the system's UTF-8, so a name typed in UTF-8 names a file whose
// name is that UTF-8 read as Windows-1252 (here none: the line stays as is).
TEST_F(Entradas, ForaDoWindows1252) {
  const std::string utf8 = "Olá, \xE2\x98\x83 日本 \xF0\x9F\x98\x80";
  const std::string indefinidos = "\x81\x8D\x8F\x90\x9D \xC3\x28 \xED\xA0\x80";
  gravar(em("café.txt"), "primeira\r\néltima\r\n"_cp);
  gravar(em("unicode.lum"), "MOSTRAR " + utf8 + "\r\nMOSTRAR " + indefinidos +
                                "\r\nTEXTO café.txt\r\nTEXTO caf\xE9.txt\r\n");
  const Resultado r = executar({"unicode.lum"});
  EXPECT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.erros,
            "unicode.lum:3:7: aviso: TEXTO nao achou o arquivo cafA?.txt: a linha vai para o DOS "
            "como esta, e o DOS nao conhece TEXTO (veja a secao 12 da ajuda). [texto-sem-arquivo]\n"
            "unicode.lum:1:11: nota: o DOS mostra os acentos deste texto como outras letras; com "
            "--pagina-dos 850 (e KEYB BR 850 no DOSBox) eles aparecem certos [acentos-no-dos]\n");
  EXPECT_EQ(r.saida, cabecalho + " ECHO " + utf8 + "\r\n ECHO " + indefinidos +
                         "\r\n TEXTO café.txt\r\n"
                         "ECHO primeira\r\nECHO \xE9ltima\r\n  \r\n" +
                         rodape);
}

// TEXTO lists regular files only: a folder, a FIFO with no writer, endless or
// empty devices and links to them are no file, so the line stays as written
// and the build goes on instead of blocking or reading forever.
TEST_F(Entradas, TextoQueNaoEArquivoNaoPara) {
  fs::create_directory(em("PASTA"));
  ASSERT_EQ(::mkfifo(em("FIFO").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", em("ZERO"));
  fs::create_symlink("FIFO", em("ELO"));
  const std::string nomes[] = {"PASTA",        "FIFO", "/dev/zero", "/dev/null",
                               "/dev/urandom", "ZERO", "ELO",       "/dev/stdin"};
  std::string programa, esperado = cabecalho;
  for (const auto& n : nomes) {
    programa += "TEXTO " + n + "\r\n";
    esperado += " TEXTO " + n + "\r\n";
  }
  gravar(em("texto.lum"), programa);
  const Resultado r = executar({"texto.lum"}, {}, std::chrono::seconds(60));
  EXPECT_EQ(r.status, 0) << r.erros;
  std::string avisos;
  for (std::size_t i = 0; i < std::size(nomes); ++i) {
    avisos += "texto.lum:" + std::to_string(i + 1) + ":7: aviso: TEXTO nao achou o arquivo " +
              nomes[i] +
              ": a linha vai para o DOS como esta, e o DOS nao conhece TEXTO (veja a secao 12 da "
              "ajuda). [texto-sem-arquivo]\n";
  }
  EXPECT_EQ(r.erros, avisos);
  EXPECT_EQ(r.saida, esperado + rodape);
}

// An endless input, a device or a pipe, stops at the most a text may have
// (1 GiB) with a clear failure, in an address space not much larger: the
// program never grows until the memory runs out.
TEST_F(Entradas, EntradaSemFimParaNoLimite) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
  memoria_ = rlim_t{1700} << 20;
  const std::string explicacao =
      "O texto passa de 1 GiB, muito mais do que um programa tem: confira se o nome e mesmo o "
      "de um programa, e nao o de um dispositivo ou de uma entrada sem fim.\n";
  const Resultado zero = executar({"-o", "SAIDA.BAT", "/dev/zero"});
  EXPECT_EQ(zero.status, 1);
  EXPECT_EQ(zero.erros, "/dev/zero: I/O error 27\n" + explicacao);
  EXPECT_EQ(ler(em("SAIDA.BAT")), velho);

  entradasemfim_ = true;
  const Resultado tubo = executar({"-a", "-", "prog.lum"});
  EXPECT_EQ(tubo.status, 1);
  EXPECT_EQ(tubo.erros, "-: I/O error 27\n" + explicacao);
  EXPECT_EQ(tubo.saida, "");
}

}  // namespace
