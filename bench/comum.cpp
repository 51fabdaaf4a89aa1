/*
 * Makes the benchmarks' input files, times whole commands and turns repeated timings into a pass
 * or fail table. Callers register everything through registrar, then call rodar, whose Coletor
 * keeps each benchmark's "min" aggregate in seconds, and hand the measures to imprimir. The name
 * "min" ties registrar to Coletor::ReportRuns: changed in one place alone, it leaves the result
 * map empty. A Pasta must outlive the runs that use its files.
 */
#include "comum.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "processo.h"
#include "util/literal1252.h"

using lumivara::operator""_cp;

namespace fs = std::filesystem;

namespace lumivara::bench {

const std::vector<std::string> ambientefixo = {"SOURCE_DATE_EPOCH=983783742", "TZ=UTC", "LC_ALL=C"};

namespace {

// Program lines that together use every command word; about 30 bytes a line.
// clang-format off
const std::string_view modelos[] = {
    "MOSTRAR Bom dia, mundo de todos", "COPIAR A.TXT PARA C:\\DESTINO",
    "ENTRAR PROGRAMA", "ENTRARESP OUTRO.BAT ARG", "APAGAR VELHO.TXT",
    "APAGARSUBNÍVEIS C:\\TEMP"_cp, "MOVER A.TXT PARA C:\\B", "CRIAR\\ C:\\JOGOS",
    "CRIAR. NOTAS.TXT", "CRIARFIM", "LIGARTELA", "DESLTELA", "LIMPARTELA", "LINHA",
    "LINHA-", "LINHA.", "LINHA-.", "LINHA-:", "LINHA--:", "LINHA-O", "PRÓX.LINHA"_cp,
    "MOSTRAR\\ C:\\ PÁG SUBNÍVEIS"_cp, "PAUSA", "PASTA JOGOS", "UNIDADE A:",
    "RENOMEAR A.TXT B.TXT", "FORMATAR A:", "RÓTULO A: DISCO"_cp, "MOSTRAR. LEIA.TXT",
    "VERSÃO"_cp, "TIPOS *.BAT ABRA-OS", "IMPRIMIR1 Olá mundo"_cp, "IMPRIMIR CARTA.TXT",
    "/BLOCO LER", "ESCOLHA SN", "COMPARAR A.TXT B.TXT", ">MOSTRAR< Texto centrado aqui",
    ">>MOSTRAR Texto à direita"_cp, "COMANDO_DE_LOTE: SET X=1", "LETRÃO O I"_cp,
    "OPÇÕES SN RESP"_cp, "OPÇÃO: 2"_cp, "FIMDAOPÇÃO 2"_cp, "FIMDASOPÇÕES"_cp,
    "TEXTO NADA.TXT", "$SE (VAR->A) $= (VAR->B) $ENTÃO VÁPARA FIM"_cp,
    "$SE $EXISTE ARQ.TXT $ENTÃO $BLOCO LER"_cp, "MOSTRAR Olá | comentário"_cp,
    "VÁPARA $FIM"_cp, "MOSTRAR VAR->A e VAR->B",
};
// clang-format on

double minimo(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

void gerarprograma(const fs::path& nome, std::size_t linhas) {
  std::string dados;
  const std::size_t n = std::size(modelos);
  for (std::size_t i = 0; i < linhas; ++i) {
    dados += modelos[i % n];
    dados += "\r\n";
  }
  // Binary mode keeps the CR LF as written; the temporary stream closes at the semicolon, so the
  // file is complete on return.
  std::ofstream(nome, std::ios::binary) << dados;
}

void gerartexto(const fs::path& nome, std::size_t bytes) {
  std::string dados;
  dados.reserve(bytes + 128);
  std::uint32_t x = 12345;
  // The size is checked only between lines, so the text may pass the request by up to 80 bytes,
  // within the reserve.
  while (dados.size() < bytes) {
    // The fixed seed and 32-bit wraparound give the same text on every run: the first x is
    // 3554416254, and (x >> 16) % 80 makes a line of 76 letters.
    x = x * 1103515245 + 12345;
    const std::size_t tamanho = (x >> 16) % 80;
    for (std::size_t i = 0; i < tamanho; ++i) dados += static_cast<char>('a' + (i * 7 + x) % 26);
    dados += "\r\n";
  }
  std::ofstream(nome, std::ios::binary) << dados;
}

Pasta::Pasta()
    : caminho(fs::temp_directory_path() / ("lumivara-bench-" + std::to_string(getpid()))) {
  fs::create_directories(caminho);
}

Pasta::~Pasta() {
  // With an error code, remove_all reports a failed removal without throwing out of the
  // destructor.
  std::error_code erro;
  fs::remove_all(caminho, erro);
}

// Needs at least two repetitions, as the library computes no aggregates for a single one.
void registrar(const char* nome, const std::function<void(benchmark::State&)>& funcao,
               int repeticoes) {
  benchmark::RegisterBenchmark(nome, funcao)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(repeticoes)
      ->ComputeStatistics("min", minimo)
      ->ReportAggregatesOnly(true);
}

void processo(benchmark::State& estado, const std::vector<std::string>& argumentos,
              const std::string& entrada, const std::string& saida,
              const std::vector<std::string>& ambiente) {
  for (auto _ : estado) {
    estado.SetIterationTime(executar(argumentos, entrada, saida, ambiente).segundos);
  }
}

Coletor::Coletor() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void Coletor::ReportRuns(const std::vector<Run>& runs) {
  for (const auto& r : runs) {
    if (r.aggregate_name == "min") {
      // The adjusted time is in the run's unit; dividing by the units per second gives seconds,
      // 250 ms / 1000 = 0.25.
      melhor[r.run_name.function_name] =
          r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

std::map<std::string, double> rodar(int argc, char** argv) {
  std::vector<char*> argumentos(argv, argv + argc);
  char intercalar[] = "--benchmark_enable_random_interleaving=true";
  // Placed right after the program name, so that a caller's own interleaving option, parsed later,
  // prevails.
  argumentos.insert(argumentos.begin() + 1, intercalar);
  int n = static_cast<int>(argumentos.size());
  argumentos.push_back(nullptr);
  benchmark::Initialize(&n, argumentos.data());
  Coletor coletor;
  benchmark::RunSpecifiedBenchmarks(&coletor);
  return coletor.melhor;
}

int imprimir(std::span<const Figura> figuras) {
  int falhas = 0;
  std::printf("\n%-66s %8s %8s\n", "figura", "razão", "alvo");
  for (const auto& f : figuras) {
    const double razao = f.medida / f.referencia;
    // Strictly below: 3.0 s against 1.5 s with a target of 2.0 fails, and so does a NaN ratio.
    const bool ok = razao < f.alvo;
    falhas += !ok;
    std::printf("%-66s %8.3f %8.2f  %s\n", f.descricao, razao, f.alvo, ok ? "ok" : "FALHOU");
  }
  std::fflush(stdout);
  return falhas;
}

}  // namespace lumivara::bench
