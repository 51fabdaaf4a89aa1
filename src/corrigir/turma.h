// Grading a class: the programs found in the folders given, each translated
// as F5 translates it (with the same diagnostics as lumivara-compilar) and
// run once per case, each run in a folder of its own, several at a time; the
// result of every case, and the pairs of programs that are near-copies of
// each other.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "corrigir/avaliacao.h"
#include "corrigir/casos.h"
#include "corrigir/executor.h"

namespace lumivara {

// The programs (*.lum, *.clu, any case) in each folder, each with its help
// text, in the order of their names; a file given is itself a program.
std::vector<Entrega> acharentregas(const std::vector<std::filesystem::path>& pastas);

// Part k (1-based) of n of the programs, always the same for the same names.
std::vector<Entrega> parte(const std::vector<Entrega>& entregas, std::size_t k, std::size_t n);

struct Andamento {
  std::size_t feitos = 0;  // programs with every case run
  std::size_t total = 0;
  std::size_t falhas = 0;  // programs with a case failed so far
};

struct Opcoes {
  std::size_t tarefas = 1;         // runs at the same time
  std::filesystem::path trabalho;  // where the runs' folders go
  bool semelhanca = true;
  PaginaDoLote pagina = PaginaDoLote::Windows1252;  // the batch files' code page and the DOS's
  double semelhancaminima = 0.9;
  std::function<void(const Andamento&)> progresso;
};

// Grades every program with every case; executor runs the batch files.
Correcao corrigir(const std::vector<Entrega>& entregas, const Casos& casos, Executor& executor,
                  const Opcoes& opcoes);

// The pairs of programs at least minima alike, after folding case, blanks and
// comments, most alike first.
std::vector<Semelhanca> semelhantes(const std::vector<ResultadoDoAluno>& alunos, double minima);

}  // namespace lumivara
