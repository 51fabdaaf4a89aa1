#include "util/confinamento.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>

#include "util/cp1252.h"
#include "util/erro.h"
#include "util/literal1252.h"

extern char** environ;

namespace lumivara {

namespace {

namespace fs = std::filesystem;

// Folders that hold the users' own files, other programs' sockets and the
// removable drives: inside, each is an empty folder in memory.
constexpr std::array kEscondidas = {"/home", "/root", "/tmp",   "/var/tmp",
                                    "/run",  "/mnt",  "/media", "/srv"};

std::string absoluto(const fs::path& p) { return fs::absolute(p).lexically_normal().native(); }

std::string ambiente(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

bool existe(const std::string& p) {
  struct stat st;
  return !p.empty() && ::stat(p.c_str(), &st) == 0;
}

bool diretorioreal(const char* p) {
  struct stat st;
  return ::lstat(p, &st) == 0 && S_ISDIR(st.st_mode);
}

bool dentrode(const std::string& p, std::string_view pasta) {
  return p.size() > pasta.size() && p.compare(0, pasta.size(), pasta) == 0 &&
         p[pasta.size()] == '/';
}

// A display reached over the network (host:0, as ssh -X gives) rather than
// through the local socket (:0, unix:0).
bool displaypelarede(const std::string& display) {
  const auto doispontos = display.rfind(':');
  if (doispontos == std::string::npos || doispontos == 0) return false;
  const std::string maquina = display.substr(0, doispontos);
  return maquina != "unix" && maquina.front() != '/';
}

// Runs argumentos with no input or output; its exit status, and what it
// wrote on its error output. -1 when it could not be started.
int rodar(const std::vector<std::string>& argumentos, std::string& erros) {
  std::vector<char*> argv;
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int cano[2];
  if (::pipe2(cano, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&acoes, cano[1], 2);
  pid_t pid = -1;
  const int r = ::posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  ::close(cano[1]);
  if (r != 0) {
    ::close(cano[0]);
    return -1;
  }
  char bloco[512];
  for (ssize_t n; (n = ::read(cano[0], bloco, sizeof bloco)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (erros.size() < 4096) erros.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(cano[0]);
  int estado = 0;
  while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// bwrap's complaint (UTF-8, names of the system in it), one line in
// Windows-1252 without bwrap's own name in front.
std::string primeiralinha(std::string texto) {
  texto = texto.substr(0, texto.find('\n'));
  if (texto.rfind("bwrap: ", 0) == 0) texto.erase(0, 7);
  try {
    return utf8paracp1252(texto);
  } catch (const ErroCodificacao&) {
    for (char& b : texto)
      if (static_cast<unsigned char>(b) >= 0x80) b = '?';
    return texto;
  }
}

// Whether bwrap can make its namespaces on this machine, and its words when
// it cannot; tried once per program of bwrap.
struct Teste {
  bool funciona = false;
  std::string motivo;
};

Teste testar(const std::string& bwrap) {
  static std::mutex guarda;
  static std::map<std::string, Teste> feitos;
  std::lock_guard trava(guarda);
  const auto achado = feitos.find(bwrap);
  if (achado != feitos.end()) return achado->second;
  Teste t;
  std::string erros;
  const int r = rodar({bwrap, "--ro-bind", "/", "/", "--unshare-all", "--", "true"}, erros);
  t.funciona = r == 0;
  t.motivo = primeiralinha(erros);
  feitos.emplace(bwrap, t);
  return t;
}

std::string nopath(const char* programa) {
  const std::string caminhos = ambiente("PATH");
  std::size_t inicio = 0;
  while (inicio <= caminhos.size()) {
    std::size_t fim = caminhos.find(':', inicio);
    if (fim == std::string::npos) fim = caminhos.size();
    const std::string pasta = fim > inicio ? caminhos.substr(inicio, fim - inicio) : ".";
    const std::string candidato = pasta + "/" + programa;
    if (::access(candidato.c_str(), X_OK) == 0) return candidato;
    inicio = fim + 1;
  }
  return "";
}

const std::string_view kRisco =
    ", e o DOSBox roda sem confinamento: um programa pode alcançar com MOUNT os arquivos "
    "do computador fora da unidade C"_cp;

}  // namespace

std::vector<std::string> argumentosconfinados(const std::string& bwrap, const Confinamento& c,
                                              const std::vector<std::string>& comando) {
  std::vector<std::string> a = {bwrap, "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc"};
  for (const char* pasta : kEscondidas)
    if (diretorioreal(pasta)) a.insert(a.end(), {"--tmpfs", pasta});
  // DOSBox keeps its settings under HOME: the user's own are read, and it
  // may write a new file of them where it finds none.
  const std::string casa = ambiente("HOME");
  if (!casa.empty() && casa.front() == '/') {
    for (const char* pasta : kEscondidas)
      if (dentrode(casa, pasta)) a.insert(a.end(), {"--dir", casa});
    if (existe(casa + "/.dosbox"))
      a.insert(a.end(), {"--ro-bind", casa + "/.dosbox", casa + "/.dosbox"});
  }
  if (c.janela) {
    const std::string xauthority = ambiente("XAUTHORITY");
    const std::string autorizacao =
        !xauthority.empty() ? xauthority : (casa.empty() ? "" : casa + "/.Xauthority");
    if (existe(autorizacao))
      a.insert(a.end(), {"--ro-bind", absoluto(autorizacao), absoluto(autorizacao)});
    a.insert(a.end(), {"--ro-bind-try", "/tmp/.X11-unix", "/tmp/.X11-unix"});
    const std::string execucao = ambiente("XDG_RUNTIME_DIR");
    if (!execucao.empty())
      a.insert(a.end(), {"--ro-bind-try", execucao + "/pulse", execucao + "/pulse"});
    a.insert(a.end(), {"--dev-bind-try", "/dev/snd", "/dev/snd"});
  }
  for (const auto& p : c.leitura) a.insert(a.end(), {"--ro-bind", absoluto(p), absoluto(p)});
  // The program itself may live in a hidden folder (a DOSBox of one's own in
  // ~/bin, a build tree under /tmp): it is seen there, read-only.
  if (!comando.empty()) {
    const std::string programa = comando.front().find('/') == std::string::npos
                                     ? nopath(comando.front().c_str())
                                     : absoluto(comando.front());
    for (const char* pasta : kEscondidas)
      if (dentrode(programa, pasta) && existe(programa))
        a.insert(a.end(), {"--ro-bind", programa, programa});
  }
  for (const auto& p : c.escrita) a.insert(a.end(), {"--bind", absoluto(p), absoluto(p)});
  const std::string unidade = absoluto(c.unidadec);
  a.insert(a.end(), {"--bind", unidade, unidade, "--chdir", unidade});
  if (c.janela) {
    // The X server's shared memory and the host name its Xauthority entries
    // are filed under stay the host's; a display over the network keeps it.
    a.insert(a.end(), {"--unshare-user-try", "--unshare-pid", "--unshare-cgroup-try"});
    if (!displaypelarede(ambiente("DISPLAY"))) a.push_back("--unshare-net");
  } else {
    a.push_back("--unshare-all");
  }
  // A new session: nothing inside can type into the terminal it came from.
  a.push_back("--new-session");
  if (c.acompanharpai) a.push_back("--die-with-parent");
  a.push_back("--");
  a.insert(a.end(), comando.begin(), comando.end());
  return a;
}

Execucao confinar(const Confinamento& c, const std::vector<std::string>& comando) {
  return confinar(c, comando, nopath("bwrap"));
}

Execucao confinar(const Confinamento& c, const std::vector<std::string>& comando,
                  const std::string& bwrap) {
  static std::atomic<bool> avisado{false};
  Execucao e;
  std::string motivo;
  if (bwrap.empty()) {
    motivo = "O bubblewrap (bwrap) não está instalado"_cp;
  } else if (const Teste t = testar(bwrap); !t.funciona) {
    motivo = "O bubblewrap (bwrap) não conseguiu criar o seu espaço isolado"_cp;
    if (!t.motivo.empty()) motivo += " (" + t.motivo + ")";
  }
  if (!motivo.empty()) {
    e.argumentos = comando;
    if (!avisado.exchange(true))
      e.aviso = motivo + std::string(kRisco) + ". Instale o pacote bubblewrap.";
    return e;
  }
  e.argumentos = argumentosconfinados(bwrap, c, comando);
  e.confinado = true;
  // The same options once with a command that does nothing: a folder that
  // cannot be bound is said now, not by a window that never opens.
  std::vector<std::string> teste(e.argumentos.begin(),
                                 e.argumentos.end() - static_cast<long>(comando.size()));
  teste.push_back("true");
  std::string erros;
  if (rodar(teste, erros) != 0)
    throw Erro("Não foi possível confinar o DOSBox à unidade C: "_cp + primeiralinha(erros));
  return e;
}

}  // namespace lumivara
