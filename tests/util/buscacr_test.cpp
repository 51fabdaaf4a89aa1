#include "util/buscacr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

using lumivara::BuscaCR;

namespace {

// Every length around the 64-byte groups, CRs at random places and at the
// groups' edges, each buffer exactly as long as its text, so that a read past
// the end shows under AddressSanitizer.
TEST(BuscaCR, AchaTodosEmOrdemSemPassarDoFim) {
  std::mt19937 sorte(11);
  for (std::size_t n = 0; n <= 260; ++n) {
    for (int rodada = 0; rodada < 8; ++rodada) {
      const auto texto = std::make_unique<char[]>(n);
      for (std::size_t i = 0; i < n; ++i) {
        const bool borda = i % 64 == 0 || i % 64 == 63 || i + 1 == n;
        const bool cr = rodada == 0 ? true : rodada == 1 ? borda : sorte() % 9 == 0;
        texto[i] = cr ? '\r' : static_cast<char>('a' + sorte() % 26);
      }
      std::vector<std::size_t> esperados;
      for (std::size_t i = 0; i < n; ++i)
        if (texto[i] == '\r') esperados.push_back(i);
      std::vector<std::size_t> achados;
      BuscaCR busca(texto.get(), texto.get() + n);
      while (const char* cr = busca.proximo())
        achados.push_back(static_cast<std::size_t>(cr - texto.get()));
      EXPECT_EQ(achados, esperados) << "n=" << n << " rodada=" << rodada;
      EXPECT_EQ(busca.proximo(), nullptr);
    }
  }
  BuscaCR vazio(nullptr, nullptr);
  EXPECT_EQ(vazio.proximo(), nullptr);
}

// The word-at-a-time mask of the targets without SSE2, checked here on every
// target: every byte value beside a CR and alone, where a borrow or a carry
// between bytes would mark a neighbour (0x0C, 0x0E, 0x8D, 0x00, 0xFF...).
TEST(BuscaCR, MascaraSemSSE2MarcaSoOsCR) {
  std::mt19937 sorte(12);
  char bloco[64];
  for (int rodada = 0; rodada < 4096; ++rodada) {
    for (char& c : bloco) c = static_cast<char>(sorte() % 3 == 0 ? '\r' : sorte() % 256);
    std::uint64_t esperada = 0;
    for (int i = 0; i < 64; ++i) esperada |= static_cast<std::uint64_t>(bloco[i] == '\r') << i;
    ASSERT_EQ(lumivara::crporpalavra(bloco), esperada) << "rodada=" << rodada;
  }
}

}  // namespace
