// The project's performance figures. Each figure is a ratio between our
// program and a reference measured in the same run (never an absolute time),
// so that the targets hold on any machine of the project's size. Function
// figures run in-process; command figures time whole processes, as users and
// graders run them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "processo.h"
#include "util/arquivo.h"

namespace fs = std::filesystem;
using lumivara::bench::executar;

namespace {

fs::path pasta;  // scratch folder for inputs and outputs
const std::vector<std::string> ambientefixo = {"SOURCE_DATE_EPOCH=983783742", "TZ=UTC",
                                               "LC_ALL=C"};

// Program lines that together use every command word; about 30 bytes a line.
const char* const modelos[] = {
    "MOSTRAR Bom dia, mundo de todos", "COPIAR A.TXT PARA C:\\DESTINO",
    "ENTRAR PROGRAMA", "ENTRARESP OUTRO.BAT ARG", "APAGAR VELHO.TXT",
    "APAGARSUBN\xCDVEIS C:\\TEMP", "MOVER A.TXT PARA C:\\B", "CRIAR\\ C:\\JOGOS",
    "CRIAR. NOTAS.TXT", "CRIARFIM", "LIGARTELA", "DESLTELA", "LIMPARTELA", "LINHA",
    "LINHA-", "LINHA.", "LINHA-.", "LINHA-:", "LINHA--:", "LINHA-O", "PR\xD3X.LINHA",
    "MOSTRAR\\ C:\\ P\xC1G SUBN\xCDVEIS", "PAUSA", "PASTA JOGOS", "UNIDADE A:",
    "RENOMEAR A.TXT B.TXT", "FORMATAR A:", "R\xD3TULO A: DISCO", "MOSTRAR. LEIA.TXT",
    "VERS\xC3O", "TIPOS *.BAT ABRA-OS", "IMPRIMIR1 Ol\xE1 mundo", "IMPRIMIR CARTA.TXT",
    "/BLOCO LER", "ESCOLHA SN", "COMPARAR A.TXT B.TXT", ">MOSTRAR< Texto centrado aqui",
    ">>MOSTRAR Texto \xE0 direita", "COMANDO_DE_LOTE: SET X=1", "LETR\xC3O O I",
    "OP\xC7\xD5" "ES SN RESP", "OP\xC7\xC3O: 2", "FIMDAOP\xC7\xC3O 2", "FIMDASOP\xC7\xD5" "ES",
    "TEXTO NADA.TXT", "$SE (VAR->A) $= (VAR->B) $ENT\xC3O V\xC1PARA FIM",
    "$SE $EXISTE ARQ.TXT $ENT\xC3O $BLOCO LER", "MOSTRAR Ol\xE1 | coment\xE1rio",
    "V\xC1PARA $FIM", "MOSTRAR VAR->A e VAR->B",
};

void gerarprograma(const fs::path& nome, std::size_t linhas) {
  std::string dados;
  const std::size_t n = std::size(modelos);
  for (std::size_t i = 0; i < linhas; ++i) {
    dados += modelos[i % n];
    dados += "\r\n";
  }
  std::ofstream(nome, std::ios::binary) << dados;
}

void gerartexto(const fs::path& nome, std::size_t bytes) {
  std::string dados;
  dados.reserve(bytes + 128);
  std::uint32_t x = 12345;
  while (dados.size() < bytes) {
    x = x * 1103515245 + 12345;
    const std::size_t tamanho = (x >> 16) % 80;
    for (std::size_t i = 0; i < tamanho; ++i) dados += static_cast<char>('a' + (i * 7 + x) % 26);
    dados += "\r\n";
  }
  std::ofstream(nome, std::ios::binary) << dados;
}

std::string compilar;  // path of lumivara-compilar
std::map<std::string, long> picos;  // peak KiB of a command figure

void processo(benchmark::State& estado, const std::string& nome,
              const std::vector<std::string>& argumentos, const std::string& entrada,
              const std::string& saida) {
  long pico = 0;
  for (auto _ : estado) {
    const auto r = executar(argumentos, entrada, saida, ambientefixo);
    estado.SetIterationTime(r.segundos);
    pico = std::max(pico, r.picokb);
  }
  picos[nome] = pico;
}

// Keeps the best (minimum) repetition of each benchmark by its function name.
class Coletor : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> melhor;  // seconds
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      if (r.aggregate_name == "min") {
        melhor[r.run_name.function_name] =
            r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

double minimo(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s LUMIVARA-COMPILAR [opções do Google Benchmark]\n", argv[0]);
    return 2;
  }
  compilar = argv[1];
  pasta = fs::temp_directory_path() / ("lumivara-bench-" + std::to_string(getpid()));
  fs::create_directories(pasta);
  struct Limpeza {
    ~Limpeza() { fs::remove_all(pasta); }
  } limpeza;

  const auto p1m = (pasta / "programa1m.lum").string();
  const auto p10 = (pasta / "programa10.lum").string();
  const auto t100 = (pasta / "texto100mb.txt").string();
  const auto saida = (pasta / "saida").string();
  gerarprograma(p1m, 1'000'000);
  gerarprograma(p10, 10);
  gerartexto(t100, 100u << 20);

  auto registrar = [](const char* nome, auto funcao, int repeticoes) {
    benchmark::RegisterBenchmark(nome, funcao)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(repeticoes)
        ->ComputeStatistics("min", minimo)
        ->ReportAggregatesOnly(true);
  };

  registrar("cli_1m", [=](benchmark::State& s) {
    processo(s, "cli_1m", {compilar, p1m}, "", saida);
  }, 5);
  registrar("sed_1m", [=](benchmark::State& s) {
    processo(s, "sed_1m", {"sed", "s/MOSTRAR/ECHO/", p1m}, "", saida);
  }, 5);
  registrar("lerlinhas_100mb", [=](benchmark::State& s) {
    for (auto _ : s) {
      const auto inicio = std::chrono::steady_clock::now();
      std::size_t bytes = 0;
      lumivara::lerlinhas(t100, [&](std::string_view l) { bytes += l.size(); });
      benchmark::DoNotOptimize(bytes);
      s.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
  }, 5);
  registrar("gravartexto_100mb", [=](benchmark::State& s) {
    std::vector<std::string> linhas;
    lumivara::lerlinhas(t100, [&](std::string_view l) { linhas.emplace_back(l); });
    for (auto _ : s) {
      const auto inicio = std::chrono::steady_clock::now();
      lumivara::gravartexto(saida, linhas);
      s.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
  }, 5);
  registrar("cat_100mb", [=](benchmark::State& s) {
    processo(s, "cat_100mb", {"cat", t100}, "", saida);
  }, 5);
  registrar("cli_10", [=](benchmark::State& s) {
    processo(s, "cli_10", {compilar, p10}, "", saida);
  }, 200);
  registrar("cat_10", [=](benchmark::State& s) {
    processo(s, "cat_10", {"cat", p10}, "", saida);
  }, 200);

  benchmark::Initialize(&argc, argv);
  Coletor coletor;
  benchmark::RunSpecifiedBenchmarks(&coletor);

  const double entrada1m = fs::file_size(p1m);
  executar({compilar, p1m}, "", saida, ambientefixo);
  const double saida1m = fs::file_size(saida);

  struct Figura {
    const char* descricao;
    double medida, referencia, alvo;
  };
  auto& m = coletor.melhor;
  const Figura figuras[] = {
      {"1  lumivara-compilar, 1 000 000 linhas / sed s/MOSTRAR/ECHO/", m["cli_1m"], m["sed_1m"], 1.0},
      {"1  pico de memória / 3 x (entrada + saída)", picos["cli_1m"] * 1024.0,
       3 * (entrada1m + saida1m), 1.0},
      {"2  lerlinhas, 100 MB / cat ARQ > SAIDA", m["lerlinhas_100mb"], m["cat_100mb"], 2.0},
      {"2  gravação do texto inteiro, 100 MB / cat ARQ > SAIDA", m["gravartexto_100mb"],
       m["cat_100mb"], 2.0},
      {"6  lumivara-compilar, 10 linhas / cat", m["cli_10"], m["cat_10"], 3.0},
  };
  int falhas = 0;
  std::printf("\n%-64s %8s %8s  %s\n", "figura", "razão", "alvo", "");
  for (const auto& f : figuras) {
    const double razao = f.medida / f.referencia;
    const bool ok = razao < f.alvo;
    falhas += !ok;
    std::printf("%-64s %8.3f %8.2f  %s\n", f.descricao, razao, f.alvo, ok ? "ok" : "FALHOU");
  }
  return falhas == 0 ? 0 : 1;
}
