// The figures of the translator and the file routines. Each figure is a ratio
// between our program and a reference measured in the same run (never an
// absolute time), so that the targets hold on any machine of the project's
// size. Function figures run in-process; command figures time whole
// processes, as users and graders run them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comum.h"
#include "processo.h"
#include "util/arquivo.h"
#include "util/gravacao.h"

namespace fs = std::filesystem;
using namespace lumivara::bench;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s LUMIVARA-COMPILAR [opções do Google Benchmark]\n", argv[0]);
    return 2;
  }
  const std::string compilar = argv[1];
  const Pasta pasta;
  const auto p1m = (pasta / "programa1m.lum").string();
  const auto p10 = (pasta / "programa10.lum").string();
  const auto t100 = (pasta / "texto100mb.txt").string();
  const auto saida = (pasta / "saida").string();
  gerarprograma(p1m, 1'000'000);
  gerarprograma(p10, 10);
  gerartexto(t100, 100u << 20);

  // Figure 1 measures the translation; the warnings of this generated program
  // (100 000 of them) are measured on their own below.
  registrar(
      "cli_1m",
      [=](benchmark::State& s) {
        processo(s, {compilar, "--sem-avisos", p1m}, "", saida);
      },
      5);
  registrar(
      "cli_1m_avisos",
      [=](benchmark::State& s) {
        processo(s, {"sh", "-c", "exec \"$0\" \"$1\" 2>/dev/null", compilar, p1m}, "", saida);
      },
      5);
  registrar(
      "sed_1m",
      [=](benchmark::State& s) {
        processo(s, {"sed", "s/MOSTRAR/ECHO/", p1m}, "", saida);
      },
      5);
  registrar(
      "lerlinhas_100mb",
      [=](benchmark::State& s) {
        for (auto _ : s) {
          cronometrar(s, [&] {
            std::size_t bytes = 0;
            lumivara::lerlinhas(t100, [&](std::string_view l) { bytes += l.size(); });
            benchmark::DoNotOptimize(bytes);
          });
        }
      },
      5);
  registrar(
      "gravartexto_100mb",
      [=](benchmark::State& s) {
        std::vector<std::string> linhas;
        lumivara::lerlinhas(t100, [&](std::string_view l) { linhas.emplace_back(l); });
        for (auto _ : s) cronometrar(s, [&] { lumivara::gravartexto(saida, linhas); });
      },
      5);
  registrar(
      "cat_100mb",
      [=](benchmark::State& s) {
        processo(s, {"cat", t100}, "", saida);
      },
      5);
  // The whole-text writer syncs its file; this reference does as well.
  registrar(
      "cat_sync_100mb",
      [=](benchmark::State& s) {
        processo(s, {"sh", "-c", "cat \"$1\" > \"$2\" && sync \"$2\"", "sh", t100, saida}, "",
                 "/dev/null");
      },
      5);
  registrar(
      "cli_10",
      [=](benchmark::State& s) {
        processo(s, {compilar, p10}, "", saida);
      },
      200);
  registrar(
      "cat_10",
      [=](benchmark::State& s) {
        processo(s, {"cat", p10}, "", saida);
      },
      200);

  // The program's own argument is no option of Google Benchmark.
  argv[1] = argv[0];
  auto m = rodar(argc - 1, argv + 1);

  // Peak memory of one run, from the small launcher next to this program.
  const auto pico = (fs::path(argv[0]).parent_path() / "bench_pico").string();
  const auto resultado = (pasta / "pico").string();
  executar({pico, resultado, compilar, "--sem-avisos", p1m}, "", saida, ambientefixo);
  long picokb = 0;
  std::ifstream(resultado) >> picokb;
  const double entrada1m = fs::file_size(p1m);
  const double saida1m = fs::file_size(saida);

  const Figura figuras[] = {
      {"1  lumivara-compilar, 1 000 000 linhas / sed s/MOSTRAR/ECHO/", m["cli_1m"], m["sed_1m"],
       1.0},
      {"1  pico de memória / 3 x (entrada + saída)", picokb * 1024.0, 3 * (entrada1m + saida1m),
       1.0},
      {"2  lerlinhas, 100 MB / cat ARQ > SAIDA", m["lerlinhas_100mb"], m["cat_100mb"], 2.0},
      // A document save must reach the disk, so its reference syncs too.
      {"2  gravação do texto inteiro, 100 MB / cat ARQ > SAIDA && sync SAIDA",
       m["gravartexto_100mb"], m["cat_sync_100mb"], 2.0},
      {"6  lumivara-compilar, 10 linhas / cat", m["cli_10"], m["cat_10"], 3.0},
  };
  const int falhas = imprimir(figuras);
  std::printf("\nFora da tabela: lumivara-compilar, 1 000 000 linhas, com os avisos / sem: %.2f\n",
              m["cli_1m_avisos"] / m["cli_1m"]);
  return falhas == 0 ? 0 : 1;
}
