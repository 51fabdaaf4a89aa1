// What the benchmark programs share: the generated inputs, the registration
// of a timed benchmark, the collector of the best repetitions and the table
// of figures with their targets.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace lumivara::bench {

// Environment of every process measured: a fixed header date and the C locale.
extern const std::vector<std::string> ambientefixo;

// A program of `linhas` lines that together use every command word, about 30
// bytes a line, each ended by CR LF.
void gerarprograma(const std::filesystem::path& nome, std::size_t linhas);

// About `bytes` bytes of pseudo-random lines of 0 to 79 letters.
void gerartexto(const std::filesystem::path& nome, std::size_t bytes);

// A scratch folder of this process, removed with the object.
struct Pasta {
  Pasta();
  ~Pasta();
  Pasta(const Pasta&) = delete;
  Pasta& operator=(const Pasta&) = delete;
  std::filesystem::path operator/(const char* nome) const { return caminho / nome; }
  std::filesystem::path caminho;
};

// Registers a benchmark timed by hand (one iteration per repetition), whose
// best repetition the Coletor keeps.
void registrar(const char* nome, const std::function<void(benchmark::State&)>& funcao,
               int repeticoes);

// Times funcao once and records it as the iteration's time.
template <class F>
void cronometrar(benchmark::State& estado, F&& funcao) {
  const auto inicio = std::chrono::steady_clock::now();
  funcao();
  estado.SetIterationTime(
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
}

// Runs a command as a whole process per iteration.
void processo(benchmark::State& estado, const std::vector<std::string>& argumentos,
              const std::string& entrada, const std::string& saida,
              const std::vector<std::string>& ambiente = ambientefixo);

// Keeps the best (minimum) repetition of each benchmark by its name.
class Coletor : public benchmark::ConsoleReporter {
 public:
  Coletor();
  std::map<std::string, double> melhor;  // seconds
  void ReportRuns(const std::vector<Run>& runs) override;
};

// Runs the benchmarks registered, with Google Benchmark's options from argv.
// Repetitions of different benchmarks are interleaved at random, so that a
// change in the machine's load falls on a figure's measure and its reference
// alike. Returns the best time of each benchmark, in seconds, by its name.
std::map<std::string, double> rodar(int argc, char** argv);

struct Figura {
  const char* descricao;
  double medida, referencia, alvo;  // met when medida / referencia < alvo
};

// Prints the table of figures; the number of figures that missed their target.
int imprimir(std::span<const Figura> figuras);

}  // namespace lumivara::bench
