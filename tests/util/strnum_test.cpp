#include "util/strnum.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lumivara {
namespace {

// The 80 significant bits of an extended value, as sign-and-exponent then
// significand in hexadecimal ("4017 9774791968F1053B").
std::string bits(long double v) {
  unsigned char b[sizeof v];
  std::memcpy(b, &v, sizeof v);
  char s[32];
  std::snprintf(s, sizeof s, "%02X%02X %02X%02X%02X%02X%02X%02X%02X%02X", b[9],
                b[8], b[7], b[6], b[5], b[4], b[3], b[2], b[1], b[0]);
  return s;
}

std::string repetir(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

TEST(Inteiroparatexto, EscreveEmDecimal) {
  const struct {
    std::int32_t valor;
    const char* texto;
  } casos[] = {
      {0, "0"},          {-1, "-1"},        {7, "7"},
      {1000, "1000"},    {2147483647, "2147483647"},
      {-2147483647 - 1, "-2147483648"},
  };
  for (const auto& c : casos) EXPECT_EQ(inteiroparatexto(c.valor), c.texto);
}

TEST(Valordefalha, TemOPadraoDeBits) {
  EXPECT_EQ(bits(valordefalha()), "4017 9774791968F1053B");
  // It is the extended number nearest to the decimal it stands for.
  EXPECT_EQ(bits(textoparareal("19851506.19851506")), "4017 9774791968F1053B");
  EXPECT_EQ(bits(textoparareal("19851506,19851506")), "4017 9774791968F1053B");
}

TEST(Textoparareal, LeNumeros) {
  const struct {
    const char* texto;
    long double valor;
  } casos[] = {
      {"3", 3.0L},
      {"1,5", 1.5L},
      {"1.5", 1.5L},
      {"  12", 12.0L},
      {".", 0.0L},
      {"+.5e1", 5.0L},
      {".5", 0.5L},
      {"5.", 5.0L},
      {"-5,", -5.0L},
      {"-.", -0.0L},
      {".e7", 0.0L},
      {"1e+2", 100.0L},
      {"1E-2", 0.01L},
      {"0012.50", 12.5L},
      {"-2,25", -2.25L},
      {"1e0000000000000000000000000000003", 1000.0L},
      {"0e999999999999999999", 0.0L},
      {"1e-99999", 0.0L},  // below the range: zero, not the failure value
      {"0,1", 0.1L},
      {"33,3333333333333", 33.3333333333333L},
      {"1.18973149535723176502e+4932", std::numeric_limits<long double>::max()},
      {"3.6451995318824746025e-4951", std::numeric_limits<long double>::denorm_min()},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(bits(textoparareal(c.texto)), bits(c.valor)) << '"' << c.texto << '"';
  }
}

TEST(Textoparareal, InteirosDeAte19AlgarismosSaoExatos) {
  const struct {
    const char* texto;
    long double valor;
  } casos[] = {
      {"9999999999999999999", 9999999999999999999.0L},
      {"9223372036854775807", 9223372036854775807.0L},
      {"-1234567890123456789", -1234567890123456789.0L},
      {"2147483647", 2147483647.0L},
      {"-2147483648", -2147483648.0L},
  };
  for (const auto& c : casos) {
    const long double v = textoparareal(c.texto);
    EXPECT_EQ(bits(v), bits(c.valor)) << c.texto;
    EXPECT_EQ(v, std::truncl(v)) << c.texto;
  }
  for (const std::int32_t n : {0, 1, -1, 3, 100, 65535, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(textoparareal(inteiroparatexto(n)), static_cast<long double>(n)) << n;
  }
}

TEST(Textoparareal, RecusaOQueNaoSegueASintaxe) {
  const char* const casos[] = {
      "",       " ",     "   ",   "-",     "+",      "1E",    "1e+",   "1e-",
      "E5",     "e5",    "12 ",   "1,5,0", "1.5.0",  "1,5.0", "1.5,0", ",,",
      "\t12",   "12\t",  "1 2",   "+-1",   "--1",    "0x10",  "0X1p3", "inf",
      "-inf",   "nan",   "1e5.0", "1d5",   "1.0f",   "1\xB2",  "1e99999",
      "-1e5000"};
  for (const char* c : casos) {
    EXPECT_EQ(bits(textoparareal(c)), bits(valordefalha())) << '"' << c << '"';
  }
  // An embedded NUL ends nothing: the whole text must be a number.
  EXPECT_EQ(bits(textoparareal(std::string_view("12\0", 3))), bits(valordefalha()));
}

TEST(Realparatexto, ExemplosTrabalhados) {
  const struct {
    long double x;
    std::string texto;
  } casos[] = {
      {100.0L, "100"},
      {100.0L / 3, "33,3333333333333"},
      {50.0L, "50"},
      {12.5L, "12,5"},
      {0.5L, "0,5"},
      {0.05L, "0,05"},
      {2.0L / 3, "0,666666666666667"},
      {-2.25L, "- 2,25"},
      {-0.001L, "- 0,001"},
      {0.0L, "0"},
      {-0.0L, "0"},
      {1.0L, "1"},
      {123456.789L, "123456,789"},
      {1234567.5L, "1234567,5"},
      {123456789012345678.0L, "123456789012346000"},
      {9.999999999999996L, "10"},
      {-9.999999999999996L, "- 10"},
      {1e30L, "1" + repetir('0', 30)},
      {1e49L, "1" + repetir('0', 49)},
      {1e50L, " 1.00000000000000E+0050"},
      {1e-48L, "0," + repetir('0', 47) + "1"},
      {1e-49L, " 1.00000000000000E-0049"},
      {-1e47L, "- 1" + repetir('0', 47)},
      {-1e48L, "-1.00000000000000E+0048"},
      {-1e-46L, "- 0," + repetir('0', 45) + "1"},
      {-1e-47L, "-1.00000000000000E-0047"},
      {std::numeric_limits<long double>::max(), " 1.18973149535723E+4932"},
      {-std::numeric_limits<long double>::max(), "-1.18973149535723E+4932"},
      {std::numeric_limits<long double>::min(), " 3.36210314311209E-4932"},
      {std::numeric_limits<long double>::denorm_min(), " 3.64519953188247E-4951"},
      {0.1L, "0,1"},
      {1.0L / 7, "0,142857142857143"},
      {65536.0L * 65536 * 65536 * 65536, "18446744073709600000"},
  };
  for (const auto& c : casos) EXPECT_EQ(realparatexto(c.x), c.texto) << bits(c.x);
}

// The sixteenth digit decides: from 5 up the magnitude goes up, also on an
// exact tie, where printf would round to even. The decimal literal is not
// what counts but the exact binary value nearest to it.
TEST(Realparatexto, ArredondaAMetadeParaLongeDoZeroNoValorExato) {
  const struct {
    long double x;
    const char* texto;
  } casos[] = {
      // Exact ties (the values are exact in binary).
      {1000000000000005.0L, "1000000000000010"},
      {-1000000000000005.0L, "- 1000000000000010"},
      {100000000000002.5L, "100000000000003"},
      {-100000000000002.5L, "- 100000000000003"},
      {1000000000000025.0L, "1000000000000030"},
      {0.1000000000000005L, "0,100000000000001"},  // exact value is above
      // Exact values just below the half: round down.
      {9.999999999999995L, "9,99999999999999"},
      {2.000000000000005L, "2"},
      {0.3000000000000005L, "0,3"},
      {1.000000000000025L, "1,00000000000002"},
      // Just above the half.
      {1.000000000000005L, "1,00000000000001"},
      {1.000000000000015L, "1,00000000000002"},
  };
  for (const auto& c : casos) EXPECT_EQ(realparatexto(c.x), c.texto) << bits(c.x);
}

// The build driver's progress: q = 100 / n rounded, then p = q * k rounded,
// with n and k written and read back as text.
TEST(Realparatexto, PercentagensDoProgresso) {
  const struct {
    std::int32_t linhas;
    std::vector<std::string> textos;
  } casos[] = {
      {1, {"100"}},
      {2, {"50", "100"}},
      {3, {"33,3333333333333", "66,6666666666667", "100"}},
      {4, {"25", "50", "75", "100"}},
      {6,
       {"16,6666666666667", "33,3333333333333", "50", "66,6666666666667",
        "83,3333333333333", "100"}},
      {7,
       {"14,2857142857143", "28,5714285714286", "42,8571428571429",
        "57,1428571428571", "71,4285714285714", "85,7142857142857", "100"}},
  };
  for (const auto& c : casos) {
    const long double n = textoparareal(inteiroparatexto(c.linhas));
    volatile long double q = 100.0L / n;
    for (std::int32_t k = 1; k <= c.linhas; ++k) {
      const long double p = q * textoparareal(inteiroparatexto(k));
      EXPECT_EQ(realparatexto(p), c.textos[static_cast<std::size_t>(k - 1)])
          << k << " de " << c.linhas;
    }
  }
  // Whatever the count, the last line shows 100.
  for (std::int32_t n = 1; n <= 5000; ++n) {
    volatile long double q = 100.0L / static_cast<long double>(n);
    ASSERT_EQ(realparatexto(q * static_cast<long double>(n)), "100") << n;
  }
}

// Text written by realparatexto reads back to the same 15 digits.
TEST(Realparatexto, VoltaPorTextoparareal) {
  for (const long double x : {100.0L / 3, -2.25L, 0.05L, 123456.789L, 1e-40L, 7e45L}) {
    std::string t = realparatexto(x);
    if (t.rfind("- ", 0) == 0) t.erase(1, 1);
    EXPECT_EQ(realparatexto(textoparareal(t)), realparatexto(x)) << t;
  }
}

// A locale whose decimal point is a comma must change nothing. pt_BR is
// compiled with localedef into the build folder when the system lacks it.
TEST(Strnum, NaoDependeDaLocalidade) {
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
  EXPECT_EQ(bits(textoparareal("1.5")), bits(1.5L));
  EXPECT_EQ(bits(textoparareal("1,5")), bits(1.5L));
  EXPECT_EQ(bits(textoparareal("1,5,0")), bits(valordefalha()));
  EXPECT_EQ(bits(textoparareal("1.234,5")), bits(valordefalha()));
  EXPECT_EQ(realparatexto(100.0L / 3), "33,3333333333333");
  EXPECT_EQ(realparatexto(1234567.5L), "1234567,5");
  EXPECT_EQ(inteiroparatexto(-2147483647 - 1), "-2147483648");
}

}  // namespace
}  // namespace lumivara
