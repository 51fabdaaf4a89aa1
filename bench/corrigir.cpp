// The grader's two figures. A class of 40 programs with 3 cases each, graded
// by lumivara-corrigir on all the cores (a whole process), against the same
// 120 runs one at a time divided by the number of cores: the ideal split.
// And one run as the grader makes it (the capture in front of the batch
// file, the confinement, the log read while it runs) against a bare DOSBox
// start and run of the same batch file, with the keys from a file.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "comum.h"
#include "corrigir/executor.h"
#include "corrigir/teclas.h"
#include "translator/tradutor.h"
#include "util/cp1252.h"

namespace lumivara::bench {
namespace {

using Cronometro = std::chrono::steady_clock;

constexpr std::string_view kPrograma =
    "DESLTELA\r\nMOSTRAR Gosta de batata? (S/N)\r\nESCOLHA SN\r\n"
    "$SE $ESCOLHA 2 $ENTAO VAPARA NAO\r\nMOSTRAR Que bom!\r\nMOSTRAR sim > RESP.TXT\r\n"
    "$SE (VAR->A) $= \"\" $ENTAO $FIM\r\nMOSTRAR Obrigado VAR->A\r\n$FIM\r\n"
    "COMANDO_DE_LOTE: :NAO\r\nMOSTRAR Que pena.\r\n";

constexpr std::string_view kCasos =
    "tempo = 10\n"
    "caso = Sim\nteclas = S\nmostra = Que bom!\n"
    "caso = Nao\nteclas = N\nmostra = Que pena.\n"
    "caso = Nome\nteclas = S\nargumentos = Ana\nmostra = Obrigado Ana\n";

// Seconds a command takes as a whole process, its output thrown away.
double segundos(const std::vector<std::string>& argumentos, const std::filesystem::path& pasta) {
  const auto inicio = Cronometro::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(pasta.c_str()) != 0) ::_exit(127);
    std::FILE* nulo = std::freopen("/dev/null", "w", stdout);
    std::FILE* nulo2 = std::freopen("/dev/null", "w", stderr);
    (void)nulo;
    (void)nulo2;
    std::vector<char*> args;
    for (const auto& a : argumentos) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  return std::chrono::duration<double>(Cronometro::now() - inicio).count();
}

template <class F>
double melhor(int vezes, F&& f) {
  double m = 1e9;
  for (int i = 0; i < vezes; ++i) m = std::min(m, f());
  return m;
}

}  // namespace
}  // namespace lumivara::bench

int main(int argc, char** argv) {
  using namespace lumivara;
  using namespace lumivara::bench;
  if (argc < 2) {
    std::fprintf(stderr, "uso: bench_corrigir LUMIVARA-CORRIGIR\n");
    return 2;
  }
  const std::string corrigir = std::filesystem::absolute(argv[1]);
  Pasta pasta;
  const std::filesystem::path turma = pasta / "turma";
  std::filesystem::create_directories(turma);
  for (int i = 1; i <= 40; ++i) {
    std::ofstream(turma / ("aluno" + std::to_string(i) + ".lum"), std::ios::binary) << kPrograma;
  }
  std::ofstream(pasta / "casos.txt") << kCasos;
  const unsigned nucleos = std::max(1u, std::thread::hardware_concurrency());

  // Figure 11: the class on every core, against the runs one at a time / cores.
  const double sozinhas =
      segundos({corrigir, "-j", "1", "--sem-semelhanca", "casos.txt", "turma"}, pasta.caminho);
  const double juntas = melhor(3, [&] {
    return segundos(
        {corrigir, "-j", std::to_string(nucleos), "--sem-semelhanca", "casos.txt", "turma"},
        pasta.caminho);
  });

  // Figure 12: one run as the grader makes it, against a bare DOSBox run.
  Tradutor tradutor;
  tradutor.compilarprojeto(Linhas::detexto(utf8paracp1252(kPrograma)), Linhas{}, kPrefixoExecutar);
  const std::string lote(tradutor.compilado().bytes());
  ExecutorDosBox executor;
  const double umarodada = melhor(7, [&] {
    Rodada r;
    r.pasta = pasta / "rodada";
    std::filesystem::remove_all(r.pasta);
    std::filesystem::create_directories(r.pasta / "c");
    std::ofstream(r.pasta / "c" / "ALUNO1.BAT", std::ios::binary) << lote;
    r.comando = "ALUNO1.BAT Ana";
    r.teclas = {*tecladenome("S")};
    const auto inicio = Cronometro::now();
    const ResultadoDaRodada resultado = executor.rodar(r);
    const double s = std::chrono::duration<double>(Cronometro::now() - inicio).count();
    if (resultado.tela.fim != Fim::Terminou)
      std::fprintf(stderr, "a rodada medida n\xC3\xA3o terminou\n");
    return s;
  });
  const std::filesystem::path nua = pasta / "nua";
  std::filesystem::create_directories(nua / "c");
  std::ofstream(nua / "c" / "ALUNO1.BAT", std::ios::binary) << lote;
  std::ofstream(nua / "c" / "TECLAS.TXT", std::ios::binary) << "S";
  const std::vector<std::string> preparo = ExecutorDosBox::preparar({nua, "", {}, 10}, "dosbox");
  const double nua_s = melhor(7, [&] {
    return segundos(
        {"env", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + (nua / "home").string(),
         "dosbox", "-conf", (nua / "dosbox.conf").string(), "-c",
         "MOUNT C \"" + (nua / "c").string() + "\"", "-c", "C:", "-c",
         "COMMAND /C ALUNO1.BAT Ana < TECLAS.TXT > SAIDA.TXT", "-c", "EXIT"},
        nua);
  });
  (void)preparo;

  std::printf(
      "turma de 40 programas x 3 casos: %.2f s em %u n\xC3\xBA"
      "cleos; uma por vez: %.2f s\n",
      juntas, nucleos, sozinhas);
  std::printf("uma rodada do lumivara-corrigir: %.3f s; DOSBox nu: %.3f s\n", umarodada, nua_s);
  const Figura figuras[] = {
      {"11 turma de 40 x 3 casos em todos os n\xC3\xBA"
       "cleos / uma por vez dividido pelos n\xC3\xBA"
       "cleos",
       juntas, sozinhas / nucleos, 1.5},
      {"12 uma rodada (captura, confinamento) / DOSBox nu com o mesmo lote", umarodada, nua_s, 1.2},
  };
  return imprimir(figuras) == 0 ? 0 : 1;
}
