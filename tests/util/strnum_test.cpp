#include "util/strnum.h"
#include "util/literal1252.h"

#include <clocale>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "hexadecimal.h"
#include "porcentagens.h"

namespace lumivara {
namespace {

using teste::hex;

// Every test of the reals runs on each way of computing them: the
// hardware's long double where it is the x87 type, and the software
// Estendido on every platform, with the same expected bits and texts.
struct EmSoftware {
  using R = Estendido;
  static R ler(std::string_view texto) { return textoparaestendido(texto); }
  static Estendido bits(R x) { return x; }
};
#if LUMIVARA_X87
struct EmHardware {
  using R = long double;
  static R ler(std::string_view texto) { return textoparareal(texto); }
  static Estendido bits(R x) { return Estendido(x); }
};
using Caminhos = ::testing::Types<EmHardware, EmSoftware>;
#else
using Caminhos = ::testing::Types<EmSoftware>;
#endif

// A value of a test: the quotient p / q of two integers, rounded as the
// decimal it stands for would be (0.1 is {1, 10}), or given by its bits.
struct Valor {
  template <std::integral P, std::integral Q = int>
  Valor(P p_, Q q_ = 1) : p(p_), q(q_) {}    // NOLINT: implicit on purpose
  Valor(const char* bits_) : bits(bits_) {}  // NOLINT: implicit on purpose
  std::int64_t p = 0;
  std::int64_t q = 1;
  const char* bits = nullptr;  // "SSSS MMMMMMMMMMMMMMMM"
};

template <class C>
typename C::R fazer(const Valor& v) {
  using R = typename C::R;
  if (v.bits == nullptr) return R(v.p) / R(v.q);
  unsigned se = 0;
  unsigned long long m = 0;
  std::sscanf(v.bits, "%X %llX", &se, &m);
  const Estendido e = Estendido::debits(static_cast<std::uint16_t>(se), m);
  if constexpr (std::is_same_v<R, Estendido>) {
    return e;
  } else {
    return static_cast<R>(e);
  }
}

template <class C>
std::string bits(typename C::R x) {
  return hex(C::bits(x));
}

template <class C>
std::string bits(const Valor& v) {
  return bits<C>(fazer<C>(v));
}

std::string repetir(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

const char* const kFalha = "4017 9774791968F1053B";

template <class C>
class Reais : public ::testing::Test {};
struct NomeDoCaminho {
  template <class C>
  static std::string GetName(int) {
    return std::is_same_v<C, EmSoftware> ? "Software" : "Hardware";
  }
};
TYPED_TEST_SUITE(Reais, Caminhos, NomeDoCaminho);

TEST(Inteiroparatexto, EscreveEmDecimal) {
  const struct {
    std::int32_t valor;
    const char* texto;
  } casos[] = {
      {0, "0"},
      {-1, "-1"},
      {7, "7"},
      {1000, "1000"},
      {2147483647, "2147483647"},
      {-2147483647 - 1, "-2147483648"},
  };
  for (const auto& c : casos) EXPECT_EQ(inteiroparatexto(c.valor), c.texto);
}

TEST(Valordefalha, TemOPadraoDeBits) { EXPECT_EQ(hex(Estendido(valordefalha())), kFalha); }

TYPED_TEST(Reais, AFalhaEOValorMaisProximoDoNumeroQueRepresenta) {
  using C = TypeParam;
  EXPECT_EQ(bits<C>(C::ler("19851506.19851506")), kFalha);
  EXPECT_EQ(bits<C>(C::ler("19851506,19851506")), kFalha);
}

TYPED_TEST(Reais, TextoparaRealLeNumeros) {
  using C = TypeParam;
  const struct {
    const char* texto;
    Valor valor;
  } casos[] = {
      {"3", 3},
      {"1,5", {3, 2}},
      {"1.5", {3, 2}},
      {"  12", 12},
      {".", 0},
      {"+.5e1", 5},
      {".5", {1, 2}},
      {"5.", 5},
      {"-5,", -5},
      {"-.", "8000 0000000000000000"},  // -0
      {".e7", 0},
      {"1e+2", 100},
      {"1E-2", {1, 100}},
      {"0012.50", {25, 2}},
      {"-2,25", {-9, 4}},
      {"1e0000000000000000000000000000003", 1000},
      {"0e999999999999999999", 0},
      {"1e-99999", 0},  // below the range: zero, not the failure value
      {"-1e-99999", "8000 0000000000000000"},
      {"0,1", {1, 10}},
      {"33,3333333333333", {333333333333333, 10000000000000}},
      {"9.999999999999996", {9999999999999996, 1000000000000000}},
      {"1.18973149535723176502e+4932", "7FFE FFFFFFFFFFFFFFFF"},  // the largest value
      {"1.18973149535723176504e+4932", "7FFE FFFFFFFFFFFFFFFF"},  // still below its half ulp
      {"3.6451995318824746025e-4951", "0000 0000000000000001"},   // the smallest denormal
      {"1.9e-4951", "0000 0000000000000001"},                     // above half of it
      {"1.8e-4951", 0},                                           // below half of it
  };
  for (const auto& c : casos) {
    EXPECT_EQ(bits<C>(C::ler(c.texto)), bits<C>(c.valor)) << '"' << c.texto << '"';
  }
}

// Correctly rounded, to the even significand on a tie, however many digits
// it takes to see which side of the tie a text is on.
TYPED_TEST(Reais, TextoparaRealArredondaOValorExato) {
  using C = TypeParam;
  const std::string meio = "1.0000000000000000000542101086242752217003726400434970855712890625";
  const struct {
    std::string texto;
    const char* bits;
  } casos[] = {
      // 2^64 + 1 and 2^64 + 3 are ties between neighbours 2 apart.
      {"18446744073709551617", "403F 8000000000000000"},
      {"18446744073709551619", "403F 8000000000000002"},
      {"18446744073709551617.000000000000000000000000000000000000001", "403F 8000000000000001"},
      // 1 + 2^-64 is the tie between 1 and the next value; a 1 far beyond
      // the longest tie's digits still decides it.
      {meio, "3FFF 8000000000000000"},
      {meio + repetir('0', 13000) + "1", "3FFF 8000000000000001"},
      {meio.substr(0, meio.size() - 1) + "4" + repetir('9', 13000), "3FFF 8000000000000000"},
      {"0," + repetir('0', 20000) + "1e20000", "3FFB CCCCCCCCCCCCCCCD"},  // 0.1
  };
  for (const auto& c : casos) {
    EXPECT_EQ(bits<C>(C::ler(c.texto)), c.bits) << c.texto.substr(0, 70);
  }
}

TYPED_TEST(Reais, InteirosDeAte19AlgarismosSaoExatos) {
  using C = TypeParam;
  using R = typename C::R;
  const struct {
    const char* texto;
    R valor;
  } casos[] = {
      {"9999999999999999999", R(9999999999999999999ULL)},
      {"9223372036854775807", R(9223372036854775807LL)},
      {"-1234567890123456789", R(-1234567890123456789LL)},
      {"2147483647", R(2147483647)},
      {"-2147483648", R(-2147483647 - 1)},
  };
  for (const auto& c : casos) EXPECT_EQ(bits<C>(C::ler(c.texto)), bits<C>(c.valor)) << c.texto;
  for (const std::int32_t n : {0, 1, -1, 3, 100, 65535, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(bits<C>(C::ler(inteiroparatexto(n))), bits<C>(R(n))) << n;
  }
}

TYPED_TEST(Reais, TextoparaRealRecusaOQueNaoSegueASintaxe) {
  using C = TypeParam;
  const std::string_view casos[] = {"",        " ",       "   ",
                                    "-",       "+",       "1E",
                                    "1e+",     "1e-",     "E5",
                                    "e5",      "12 ",     "1,5,0",
                                    "1.5.0",   "1,5.0",   "1.5,0",
                                    ",,",      "\t12",    "12\t",
                                    "1 2",     "+-1",     "--1",
                                    "0x10",    "0X1p3",   "inf",
                                    "-inf",    "nan",     "1e5.0",
                                    "1d5",     "1.0f",    "1²"_cp,
                                    "1e99999", "-1e5000", "1.18973149535723176506e+4932"};
  for (const std::string_view c : casos) EXPECT_EQ(bits<C>(C::ler(c)), kFalha) << '"' << c << '"';
  // An embedded NUL ends nothing: the whole text must be a number.
  EXPECT_EQ(bits<C>(C::ler(std::string_view("12\0", 3))), kFalha);
}

TYPED_TEST(Reais, RealparatextoExemplosTrabalhados) {
  using C = TypeParam;
  const struct {
    Valor x;
    std::string texto;
  } casos[] = {
      {100, "100"},
      {{100, 3}, "33,3333333333333"},
      {50, "50"},
      {{25, 2}, "12,5"},
      {{1, 2}, "0,5"},
      {{5, 100}, "0,05"},
      {{2, 3}, "0,666666666666667"},
      {{-9, 4}, "- 2,25"},
      {{-1, 1000}, "- 0,001"},
      {0, "0"},
      {"8000 0000000000000000", "0"},  // -0
      {1, "1"},
      {{123456789, 1000}, "123456,789"},
      {{12345675, 10}, "1234567,5"},
      {123456789012345678, "123456789012346000"},
      {{9999999999999996, 1000000000000000}, "10"},
      {{-9999999999999996, 1000000000000000}, "- 10"},
      {"4062 C9F2C9CD04674EDF", "1" + repetir('0', 30)},           // 1e30
      {"40A1 DAF3F04651D47B4C", "1" + repetir('0', 49)},           // 1e49
      {"40A5 88D8762BF324CD10", " 1.00000000000000E+0050"},        // 1e50
      {"3F5F BB127C53B17EC159", "0," + repetir('0', 47) + "1"},    // 1e-48
      {"3F5C 95A8637627989AAE", " 1.00000000000000E-0049"},        // 1e-49
      {"C09B 8C213D9DA502DE45", "- 1" + repetir('0', 47)},         // -1e47
      {"C09E AF298D050E4395D7", "-1.00000000000000E+0048"},        // -1e48
      {"BF66 9226712162AB070E", "- 0," + repetir('0', 45) + "1"},  // -1e-46
      {"BF62 E9D71B689DDE71B0", "-1.00000000000000E-0047"},        // -1e-47
      {"7FFE FFFFFFFFFFFFFFFF", " 1.18973149535723E+4932"},        // the largest value
      {"FFFE FFFFFFFFFFFFFFFF", "-1.18973149535723E+4932"},
      {"0001 8000000000000000", " 3.36210314311209E-4932"},  // the smallest normal
      {"0000 0000000000000001", " 3.64519953188247E-4951"},  // the smallest denormal
      {{1, 10}, "0,1"},
      {{1, 7}, "0,142857142857143"},
      {"403F 8000000000000000", "18446744073709600000"},  // 2^64
  };
  for (const auto& c : casos) {
    EXPECT_EQ(realparatexto(fazer<C>(c.x)), c.texto) << bits<C>(c.x);
  }
}

// The sixteenth digit decides: from 5 up the magnitude goes up, also on an
// exact tie, where printf would round to even. The decimal is not what
// counts but the exact binary value nearest to it.
TYPED_TEST(Reais, RealparatextoArredondaAMetadeParaLongeDoZeroNoValorExato) {
  using C = TypeParam;
  const struct {
    Valor x;
    const char* texto;
  } casos[] = {
      // Exact ties (the values are exact in binary).
      {1000000000000005, "1000000000000010"},
      {-1000000000000005, "- 1000000000000010"},
      {{1000000000000025, 10}, "100000000000003"},
      {{-1000000000000025, 10}, "- 100000000000003"},
      {1000000000000025, "1000000000000030"},
      {{1000000000000005, 10000000000000000}, "0,100000000000001"},  // exact value is above
      // Exact values just below the half: round down.
      {{9999999999999995, 1000000000000000}, "9,99999999999999"},
      {{2000000000000005, 1000000000000000}, "2"},
      {{3000000000000005, 10000000000000000}, "0,3"},
      {{1000000000000025, 1000000000000000}, "1,00000000000002"},
      // Just above the half.
      {{1000000000000005, 1000000000000000}, "1,00000000000001"},
      {{1000000000000015, 1000000000000000}, "1,00000000000002"},
  };
  for (const auto& c : casos) EXPECT_EQ(realparatexto(fazer<C>(c.x)), c.texto) << bits<C>(c.x);
}

TYPED_TEST(Reais, RealparatextoForaDosFinitos) {
  using C = TypeParam;
  EXPECT_EQ(realparatexto(fazer<C>("7FFF 8000000000000000")), "INF");
  EXPECT_EQ(realparatexto(fazer<C>("FFFF 8000000000000000")), "-INF");
  EXPECT_EQ(realparatexto(fazer<C>("FFFF C000000000000000")), "NAN");
}

// The build driver's progress: q = 100 / n rounded, then p = q * k rounded,
// with n and k written and read back as text.
TYPED_TEST(Reais, PercentagensDoProgresso) {
  using C = TypeParam;
  using R = typename C::R;
  for (const auto& c : teste::porcentagensdoprogresso()) {
    const R q = R(100) / C::ler(inteiroparatexto(c.linhas));
    for (std::int32_t k = 1; k <= c.linhas; ++k) {
      const R p = q * C::ler(inteiroparatexto(k));
      EXPECT_EQ(realparatexto(p), c.textos[static_cast<std::size_t>(k - 1)])
          << k << " de " << c.linhas;
    }
  }
  // Whatever the count, the last line shows 100.
  for (std::int32_t n = 1; n <= 5000; ++n) {
    const R q = R(100) / R(n);
    ASSERT_EQ(realparatexto(q * R(n)), "100") << n;
  }
}

// Text written by realparatexto reads back to the same 15 digits.
TYPED_TEST(Reais, RealparatextoVoltaPorTextoparareal) {
  using C = TypeParam;
  const Valor valores[] = {{100, 3},
                           {-9, 4},
                           {5, 100},
                           {123456789, 1000},
                           "3F7A 8B61313BBABCE2C6",   // 1e-40
                           "4097 9CF20791D788551A"};  // 7e45
  for (const Valor& v : valores) {
    const typename C::R x = fazer<C>(v);
    std::string t = realparatexto(x);
    if (t.rfind("- ", 0) == 0) t.erase(1, 1);
    EXPECT_EQ(realparatexto(C::ler(t)), realparatexto(x)) << t;
  }
}

// A locale whose decimal point is a comma must change nothing. pt_BR is
// compiled with localedef into the build folder when the system lacks it.
TYPED_TEST(Reais, NaoDependeDaLocalidade) {
  using C = TypeParam;
  using R = typename C::R;
  struct Restaurar {
    std::string nome = std::setlocale(LC_ALL, nullptr);
    ~Restaurar() {
      std::setlocale(LC_ALL, nome.c_str());
      unsetenv("LOCPATH");
    }
  } restaurar;
  const char* achada = nullptr;
  for (const char* nome : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, nome) != nullptr) {
      achada = nome;
      break;
    }
  }
  if (achada == nullptr) {
    const std::string pasta = LUMIVARA_LOCALES;
    const std::string comando =
        "localedef -i pt_BR -f UTF-8 '" + pasta + "/pt_BR.UTF-8' >/dev/null 2>&1";
    (void)std::system(comando.c_str());  // warnings give a non-zero status
    setenv("LOCPATH", pasta.c_str(), 1);
    if (std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr) achada = "pt_BR.UTF-8";
  }
  if (achada == nullptr) GTEST_SKIP() << "localedef or the pt_BR locale source is missing";
  EXPECT_EQ(*std::localeconv()->decimal_point, ',') << achada;
  EXPECT_EQ(bits<C>(C::ler("1.5")), bits<C>(Valor{3, 2}));
  EXPECT_EQ(bits<C>(C::ler("1,5")), bits<C>(Valor{3, 2}));
  EXPECT_EQ(bits<C>(C::ler("1,5,0")), kFalha);
  EXPECT_EQ(bits<C>(C::ler("1.234,5")), kFalha);
  EXPECT_EQ(realparatexto(R(100) / R(3)), "33,3333333333333");
  EXPECT_EQ(realparatexto(R(12345675) / R(10)), "1234567,5");
  EXPECT_EQ(inteiroparatexto(-2147483647 - 1), "-2147483648");
}

}  // namespace
}  // namespace lumivara
