// Fuzz target for the software extended reals: everything the system
// computes with Estendido must give the x87's very bits. The input is read
// three ways at once:
// - the whole input as a number text: textoparaestendido against the
//   hardware's textoparareal;
// - its first 20 bytes as two extended values in the x87's memory layout
//   (significand, then sign and exponent, little-endian): their product and
//   quotient;
// - its first 8 bytes as a 64-bit integer made real, and as the line k of n
//   whose progress percentage the workbench shows (the caption's text is
//   then the same, as both are written by one routine).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "hexadecimal.h"
#include "util/estendido.h"
#include "util/strnum.h"

#if !LUMIVARA_X87
#error "The software reals are checked against the x87: build this target on x86"
#endif

namespace {

using lumivara::Estendido;
using lumivara::teste::hex;

void conferir(const char* o_que, Estendido software, long double hardware) {
  const Estendido esperado(hardware);
  if (hex(software) == hex(esperado)) return;
  std::fprintf(stderr, "divergencia em %s: software %s, x87 %s\n", o_que, hex(software).c_str(),
               hex(esperado).c_str());
  std::abort();
}

Estendido deslocal(const std::uint8_t* dados) {
  std::uint64_t m = 0;
  std::uint16_t se = 0;
  std::memcpy(&m, dados, 8);
  std::memcpy(&se, dados + 8, 2);
  return Estendido::debits(se, m);
}

// The caption's arithmetic, as the workbench does it: 100 / n, times k, with
// both counts written and read back as text.
template <class R, class Ler>
R porcentagem(std::int32_t k, std::int32_t n, Ler ler) {
  const R q = R(100) / ler(lumivara::inteiroparatexto(n));
  return q * ler(lumivara::inteiroparatexto(k));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
  conferir("textoparareal", lumivara::textoparaestendido(texto), lumivara::textoparareal(texto));

  if (tamanho >= 20) {
    const Estendido a = deslocal(dados);
    const Estendido b = deslocal(dados + 10);
    const auto x = static_cast<long double>(a);
    const auto y = static_cast<long double>(b);
    conferir("multiplicacao", a * b, x * y);
    conferir("divisao", a / b, x / y);
  }

  if (tamanho >= 8) {
    std::int64_t inteiro = 0;
    std::memcpy(&inteiro, dados, 8);
    conferir("inteiro", Estendido(inteiro), static_cast<long double>(inteiro));
    conferir("natural", Estendido(static_cast<std::uint64_t>(inteiro)),
             static_cast<long double>(static_cast<std::uint64_t>(inteiro)));

    std::int32_t k = 0;
    std::int32_t n = 0;
    std::memcpy(&k, dados, 4);
    std::memcpy(&n, dados + 4, 4);
    if (k > 0 && n > 0) {
      const auto software = [](const std::string& t) { return lumivara::textoparaestendido(t); };
      const auto hardware = [](const std::string& t) { return lumivara::textoparareal(t); };
      conferir("porcentagem", porcentagem<Estendido>(k, n, software),
               porcentagem<long double>(k, n, hardware));
    }
  }
  return 0;
}
