// The JSON reports of parts of a class graded apart (--parte K/N, on other
// machines) read back and merged into one grading, as if the whole class
// had been graded at once: the same cases, every student once, and the
// near-copies found again across the parts.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "corrigir/casos.h"
#include "corrigir/turma.h"

namespace lumivara {

struct Juntado {
  Casos casos;
  Correcao correcao;
  std::deque<std::string> codigos;  // the diagnostics' codes their string_views see
};

// A report that cannot be merged; what() is Windows-1252.
class ErroAoJuntar : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Merges the reports (their texts, UTF-8 JSON as relatoriojson writes them),
// named by nomes in messages.
Juntado juntar(const std::vector<std::string>& relatorios, const std::vector<std::string>& nomes,
               bool semelhanca, double semelhancaminima);

// A screen line of a report back as the bytes DOS showed (the inverse of
// telaparautf8).
std::string utf8paratela(std::string_view utf8, bool em850 = false);

}  // namespace lumivara
