#include "util/estendido.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "hexadecimal.h"

namespace lumivara {
namespace {

using teste::hex;

Estendido dehex(const char* texto) {
  unsigned se = 0;
  unsigned long long m = 0;
  std::sscanf(texto, "%X %llX", &se, &m);
  return Estendido::debits(static_cast<std::uint16_t>(se), m);
}

// The expected bits are the x87's; where there is one, every row is also
// computed by the hardware, so that the table itself is checked.
struct Operacao {
  const char* a;
  char op;
  const char* b;
  const char* resultado;
};

Estendido calcular(Estendido a, char op, Estendido b) { return op == '*' ? a * b : a / b; }

void conferir(const Operacao& o) {
  const Estendido a = dehex(o.a);
  const Estendido b = dehex(o.b);
  const std::string conta = std::string(o.a) + ' ' + o.op + ' ' + o.b;
  EXPECT_EQ(hex(calcular(a, o.op, b)), o.resultado) << conta;
#if LUMIVARA_X87
  const auto x = static_cast<long double>(a);
  const auto y = static_cast<long double>(b);
  EXPECT_EQ(hex(Estendido(o.op == '*' ? x * y : x / y)), o.resultado) << conta << " no x87";
#endif
}

TEST(Estendido, MultiplicaArredondandoAoMaisProximoEEmEmpateAoPar) {
  const Operacao casos[] = {
      {"4000 C000000000000000", '*', "4001 A000000000000000", "4002 F000000000000000"},  // 3*5
      {"C000 C000000000000000", '*', "4001 A000000000000000", "C002 F000000000000000"},  // -3*5
      // (100/3)*3 rounds back to 100.
      {"4004 8555555555555555", '*', "4000 C000000000000000", "4005 C800000000000000"},
      // Ties: 1.5 + 1.5 ulp goes up to the even 2 ulp, 1.5 + 4.5 ulp down to 4.
      {"3FFF C000000000000000", '*', "3FFF 8000000000000001", "3FFF C000000000000002"},
      {"3FFF C000000000000000", '*', "3FFF 8000000000000003", "3FFF C000000000000004"},
      // Above and below the half.
      {"3FFF FFFFFFFFFFFFFFFF", '*', "3FFF FFFFFFFFFFFFFFFF", "4000 FFFFFFFFFFFFFFFE"},
      {"3FFF 8000000000000001", '*', "3FFF 8000000000000001", "3FFF 8000000000000002"},
      // Signed zeros.
      {"8000 0000000000000000", '*', "4001 A000000000000000", "8000 0000000000000000"},
      {"0000 0000000000000000", '*', "C001 A000000000000000", "8000 0000000000000000"},
  };
  for (const auto& c : casos) conferir(c);
}

TEST(Estendido, DivideArredondandoAoMaisProximo) {
  const Operacao casos[] = {
      {"4005 C800000000000000", '/', "4000 C000000000000000", "4004 8555555555555555"},  // 100/3
      {"4000 8000000000000000", '/', "4000 C000000000000000", "3FFE AAAAAAAAAAAAAAAB"},  // 2/3
      {"3FFF 8000000000000000", '/', "4001 E000000000000000", "3FFC 9249249249249249"},  // 1/7
      {"4002 F000000000000000", '/', "4001 A000000000000000", "4000 C000000000000000"},  // 15/5
      {"3FFF FFFFFFFFFFFFFFFF", '/', "3FFF 8000000000000001", "3FFF FFFFFFFFFFFFFFFD"},
      {"BFFF 8000000000000000", '/', "7FFF 8000000000000000", "8000 0000000000000000"},  // -1/inf
  };
  for (const auto& c : casos) conferir(c);
}

// Below the normal range a result is rounded once, on the denormals' scale;
// beyond the largest value it is infinity.
TEST(Estendido, DenormaisEEstouro) {
  const Operacao casos[] = {
      // The smallest normal halved: an exact denormal.
      {"0001 8000000000000000", '*', "3FFE 8000000000000000", "0000 4000000000000000"},
      // Half the smallest denormal is a tie and goes to the even zero; 1.5
      // times it goes to 2; 0.75 times it up to 1.
      {"0000 0000000000000001", '*', "3FFE 8000000000000000", "0000 0000000000000000"},
      {"0000 0000000000000003", '*', "3FFE 8000000000000000", "0000 0000000000000002"},
      {"0000 0000000000000001", '*', "3FFE C000000000000000", "0000 0000000000000001"},
      {"0000 0000000000000003", '/', "4000 8000000000000000", "0000 0000000000000002"},
      {"0000 0000000000000001", '/', "4000 8000000000000000", "0000 0000000000000000"},
      {"0001 8000000000000000", '/', "4000 C000000000000000", "0000 2AAAAAAAAAAAAAAB"},
      // Rounding up a denormal reaches the smallest normal.
      {"0001 FFFFFFFFFFFFFFFF", '*', "3FFE 8000000000000000", "0001 8000000000000000"},
      // Far below: zero.
      {"0001 8000000000000000", '*', "0001 8000000000000000", "0000 0000000000000000"},
      {"0001 8000000000000000", '/', "7FFE FFFFFFFFFFFFFFFF", "0000 0000000000000000"},
      // A pseudo-denormal operand counts as the normal number it equals.
      {"0000 8000000000000000", '*', "3FFF 8000000000000000", "0001 8000000000000000"},
      // The largest value stays; a bit more is infinity.
      {"7FFE FFFFFFFFFFFFFFFF", '*', "3FFF 8000000000000000", "7FFE FFFFFFFFFFFFFFFF"},
      {"7FFE FFFFFFFFFFFFFFFF", '*', "3FFF 8000000000000001", "7FFF 8000000000000000"},
      {"7FFE FFFFFFFFFFFFFFFF", '*', "4000 8000000000000000", "7FFF 8000000000000000"},
      {"7FFE FFFFFFFFFFFFFFFF", '/', "3FFE 8000000000000000", "7FFF 8000000000000000"},
  };
  for (const auto& c : casos) conferir(c);
}

TEST(Estendido, InfinitosENaNsComoOX87) {
  const Operacao casos[] = {
      {"3FFF 8000000000000000", '/', "0000 0000000000000000", "7FFF 8000000000000000"},  // 1/0
      {"BFFF 8000000000000000", '/', "0000 0000000000000000", "FFFF 8000000000000000"},  // -1/0
      {"7FFF 8000000000000000", '*', "C000 8000000000000000", "FFFF 8000000000000000"},  // inf*-2
      // Invalid operations give the negative quiet NaN.
      {"0000 0000000000000000", '/', "8000 0000000000000000", "FFFF C000000000000000"},  // 0/-0
      {"7FFF 8000000000000000", '/', "FFFF 8000000000000000", "FFFF C000000000000000"},
      {"7FFF 8000000000000000", '*', "0000 0000000000000000", "FFFF C000000000000000"},
      // An unnormal is no operand.
      {"3FFF 4000000000000000", '*', "3FFF 8000000000000000", "FFFF C000000000000000"},
      // A NaN goes through made quiet; of two, the quiet one wins.
      {"7FFF C000000000000123", '*', "3FFF 8000000000000000", "7FFF C000000000000123"},
      {"7FFF 8000000000000123", '*', "3FFF 8000000000000000", "7FFF C000000000000123"},
      {"7FFF 8000000000000123", '*', "FFFF C000000000000001", "FFFF C000000000000001"},
      {"7FFF C000000000000000", '/', "3FFF 8000000000000000", "7FFF C000000000000000"},
  };
  for (const auto& c : casos) conferir(c);
}

TEST(Estendido, InteirosSaoExatos) {
  EXPECT_EQ(hex(Estendido(0)), "0000 0000000000000000");
  EXPECT_EQ(hex(Estendido(1)), "3FFF 8000000000000000");
  EXPECT_EQ(hex(Estendido(-1)), "BFFF 8000000000000000");
  EXPECT_EQ(hex(Estendido(100)), "4005 C800000000000000");
  EXPECT_EQ(hex(Estendido(static_cast<short>(-7))), "C001 E000000000000000");
  EXPECT_EQ(hex(Estendido(std::numeric_limits<std::int32_t>::min())), "C01E 8000000000000000");
  EXPECT_EQ(hex(Estendido(std::numeric_limits<std::int64_t>::min())), "C03E 8000000000000000");
  EXPECT_EQ(hex(Estendido(std::numeric_limits<std::int64_t>::max())), "403D FFFFFFFFFFFFFFFE");
  EXPECT_EQ(hex(Estendido(std::numeric_limits<std::uint64_t>::max())), "403E FFFFFFFFFFFFFFFF");
  EXPECT_EQ(hex(Estendido(std::size_t{5000})), "400B 9C40000000000000");
#if LUMIVARA_X87
  for (const std::int64_t n :
       {std::int64_t{0}, std::int64_t{-1}, std::int64_t{100},
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    EXPECT_EQ(hex(Estendido(n)), hex(Estendido(static_cast<long double>(n)))) << n;
  }
  EXPECT_EQ(hex(Estendido(std::numeric_limits<std::uint64_t>::max())),
            hex(Estendido(static_cast<long double>(std::numeric_limits<std::uint64_t>::max()))));
#endif
}

TEST(Estendido, ComparaComoLongDouble) {
  EXPECT_EQ(Estendido(3), Estendido(3));
  EXPECT_FALSE(Estendido(3) == Estendido(-3));
  EXPECT_EQ(dehex("8000 0000000000000000"), Estendido(0));  // -0 == +0
  const Estendido nan = dehex("7FFF C000000000000000");
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(dehex("7FFF 8000000000000000").infinito());
  EXPECT_FALSE(dehex("7FFE FFFFFFFFFFFFFFFF").infinito());
  EXPECT_TRUE(dehex("0000 0000000000000001").finito());
  EXPECT_FALSE(dehex("3FFF 4000000000000000").finito());  // an unnormal
  EXPECT_TRUE(dehex("3FFF 4000000000000000").nan());
}

}  // namespace
}  // namespace lumivara
