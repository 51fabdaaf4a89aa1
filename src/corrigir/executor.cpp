#include "corrigir/executor.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "corrigir/avaliacao.h"
#include "util/confinamento.h"
#include "util/cp1252.h"
#include "util/erro.h"
#include "util/gravacao.h"
#include "util/literal1252.h"

extern char** environ;

namespace lumivara {
namespace {

// DOSBox with nothing it does not need: no sound, no devices, the fastest
// CPU, and the US keyboard (code page 437, until a KEYB), as F5's DOSBox starts.
constexpr std::string_view kConfiguracao = R"([sdl]
fullscreen=false
output=surface
waitonerror=false
[dosbox]
machine=svga_s3
memsize=16
[render]
frameskip=0
aspect=false
[cpu]
core=normal
cputype=auto
cycles=max
[mixer]
nosound=true
[midi]
mpu401=none
mididevice=none
[sblaster]
sbtype=none
oplmode=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
serial3=disabled
serial4=disabled
[dos]
xms=true
ems=true
umb=true
keyboardlayout=none
[ipx]
ipx=false
[autoexec]
)";

using Cronometro = std::chrono::steady_clock;

// Every process under pid (DOSBox may run under a confining parent).
void descendentes(pid_t pid, std::vector<pid_t>& todos) {
  std::ifstream filhos("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                       "/children");
  pid_t filho = 0;
  while (filhos >> filho) {
    todos.push_back(filho);
    descendentes(filho, todos);
  }
}

// The DOSBox process itself: pid or its descendant named dosbox.
pid_t processododosbox(pid_t pid) {
  std::vector<pid_t> todos{pid};
  descendentes(pid, todos);
  for (pid_t p : todos) {
    std::ifstream comm("/proc/" + std::to_string(p) + "/comm");
    std::string nome;
    std::getline(comm, nome);
    if (nome == "dosbox") return p;
  }
  return pid;
}

// Appends to dados what the file gained since.
void lernovos(const std::filesystem::path& nome, std::string& dados) {
  const int fd = ::open(nome.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char bloco[65536];
  for (;;) {
    const ssize_t n = ::pread(fd, bloco, sizeof bloco, static_cast<off_t>(dados.size()));
    if (n <= 0) break;
    dados.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(fd);
}

}  // namespace

ExecutorDosBox::ExecutorDosBox(std::string dosbox, bool confinado)
    : dosbox_(std::move(dosbox)), confinado_(confinado) {}

std::vector<std::string> ExecutorDosBox::preparar(const Rodada& rodada, const std::string& dosbox) {
  const std::filesystem::path y = rodada.pasta / "y";
  prepararcaptura(rodada);
  std::filesystem::create_directories(rodada.pasta / "home");
  std::filesystem::remove(rodada.pasta / "TELA.LOG");
  gravarconteudo(rodada.pasta / "dosbox.conf", kConfiguracao);
  const std::string c = (rodada.pasta / "c").string();
  std::vector<std::string> argv = {dosbox,
                                   "-conf",
                                   (rodada.pasta / "dosbox.conf").string(),
                                   "-c",
                                   "MOUNT C \"" + c + "\"",
                                   "-c",
                                   "MOUNT Y \"" + y.string() + "\"",
                                   "-c",
                                   "C:"};
  // As F5 starts the DOS when the batch file is written in 850.
  if (rodada.em850) argv.insert(argv.end(), {"-c", "KEYB BR 850"});
  // The batch file runs as F5 runs it, from a line of the shell's start,
  // where a CALL inside it comes back; the capture is resident around it.
  // Echo is off, so that the screen starts with what the batch file shows.
  // It is called through a batch file of ours that goes on to it, because a
  // CALL with "/?" among its arguments would show CALL's own help.
  argv.insert(argv.end(), {"-c", "@ECHO OFF", "-c", "Y:\\CAPTURA.COM", "-c", "CALL Y:\\RODAR.BAT",
                           "-c", "Y:\\CAPTURA.COM", "-c", "EXIT"});
  return argv;
}

ResultadoDaRodada ExecutorDosBox::rodar(const Rodada& rodada) {
  ResultadoDaRodada resultado;
  std::vector<std::string> argv = preparar(rodada, dosbox_);
  if (confinado_) {
    Confinamento c;
    c.unidadec = rodada.pasta / "c";
    c.leitura = {rodada.pasta / "dosbox.conf"};
    c.escrita = {rodada.pasta / "y", rodada.pasta / "home"};
    c.acompanharpai = true;
    try {
      Execucao e = confinar(c, argv);
      argv = std::move(e.argumentos);
      resultado.aviso = std::move(e.aviso);
    } catch (const Erro& e) {
      resultado.falha = e.what();
      return resultado;
    }
  }

  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<std::string> ambiente{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                    "HOME=" + (rodada.pasta / "home").string()};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v = *e;
    if (!v.starts_with("SDL_VIDEODRIVER=") && !v.starts_with("SDL_AUDIODRIVER=") &&
        !v.starts_with("HOME=") && !v.starts_with("DISPLAY=")) {
      ambiente.emplace_back(v);
    }
  }
  std::vector<char*> env;
  for (std::string& a : ambiente) env.push_back(a.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  const std::string registro = (rodada.pasta / "dosbox.log").string();
  posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, registro.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&acoes, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&atributos, 0);

  const auto inicio = Cronometro::now();
  pid_t pid = 0;
  const int erro = posix_spawnp(&pid, args[0], &acoes, &atributos, args.data(), env.data());
  posix_spawn_file_actions_destroy(&acoes);
  posix_spawnattr_destroy(&atributos);
  if (erro != 0) {
    resultado.falha = "não foi possível rodar o DOSBox ("_cp + std::string(argv[0]) +
                      "): instale o pacote dosbox";
    return resultado;
  }

  // The capture creates its log on drive Y and waits until it is gone from
  // there; moved out of every folder DOSBox can name, it is written only
  // through the capture's open handle, whatever the batch file does to Y.
  const std::filesystem::path nay = rodada.pasta / "y" / "TELA.LOG";
  const std::filesystem::path log = rodada.pasta / "TELA.LOG";
  bool guardado = false;
  LeitorDaTela leitor;
  std::string dados;
  Fim fim = Fim::NaoRodou;
  bool saiu = false;
  int estado = 0;
  const auto prazo = inicio + std::chrono::duration_cast<Cronometro::duration>(
                                  std::chrono::duration<double>(rodada.prazo));
  auto pausa = std::chrono::microseconds(500);
  for (;;) {
    saiu = ::waitpid(pid, &estado, WNOHANG) == pid;
    if (!guardado) {
      std::error_code e;
      std::filesystem::rename(nay, log, e);
      guardado = !e;
    }
    if (guardado) lernovos(log, dados);
    if (!leitor.ler(dados)) break;
    if (leitor.esperoutecla()) {
      fim = Fim::EsperouTecla;
      break;
    }
    if (saiu) break;
    if (Cronometro::now() >= prazo) {
      // Stopped, so that what the screen shows can be read whole, then killed.
      const pid_t dosbox = processododosbox(pid);
      ::kill(dosbox, SIGSTOP);
      if (guardado) lernovos(log, dados);
      leitor.ler(dados);
      if (leitor.esperoutecla()) {
        fim = Fim::EsperouTecla;
      } else if (!leitor.terminou()) {
        leitor.acrescentarmemoria(lertextonamemoria(dosbox));
        fim = Fim::PassouDoPrazo;
      }
      break;
    }
    std::this_thread::sleep_for(pausa);
    pausa = std::min(pausa * 2, std::chrono::microseconds(10000));
  }
  if (!saiu) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &estado, 0);
  }
  resultado.segundos = std::chrono::duration<double>(Cronometro::now() - inicio).count();
  resultado.tela = leitor.tela();
  if (rodada.em850) de850(resultado.tela);
  if (fim != Fim::NaoRodou) {
    resultado.tela.fim = fim;
  } else if (!leitor.terminou()) {
    resultado.falha = "o DOSBox terminou sem rodar o programa (veja " + registro + ")";
  }
  return resultado;
}

}  // namespace lumivara
