/*
 * Keeps one Mersenne Twister for the process, created on first use; until semeargerador seeds it,
 * each run draws the same sequence.
 */
#include "workbench/sorteio.h"

#include <chrono>
#include <random>

namespace lumivara {

namespace {

std::mt19937& gerador() {
  static std::mt19937 g;
  return g;
}

}  // namespace

void semeargerador() {
  const auto agora = std::chrono::system_clock::now().time_since_epoch().count();
  gerador().seed(static_cast<std::mt19937::result_type>(agora));
}

int sortearbit() { return std::bernoulli_distribution(0.5)(gerador()) ? 1 : 0; }

}  // namespace lumivara
