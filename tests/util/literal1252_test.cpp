// Windows-1252 literals: the bytes each gives, and that each joins and
// becomes a std::string without a wrapper at the call site.
#include "util/literal1252.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace lumivara {
namespace {

using namespace std::string_view_literals;

TEST(Literal1252, DaOsBytesDoWindows1252) {
  const struct {
    std::string_view literal;
    std::string_view bytes;
  } casos[] = {
      {""_cp, ""sv},
      {"MOSTRAR"_cp, "MOSTRAR"sv},
      {"Você"_cp, "Voc\xEA"sv},
      {"AÇÃO"_cp, "A\xC7\xC3O"sv},
      {"¬ ¢ ª º ²"_cp, "\xAC \xA2 \xAA \xBA \xB2"sv},
      {"a\0é"_cp, "a\0\xE9"sv},  // a NUL neither ends nor shortens it
      {"ÿ"_cp, "\xFF"sv},
  };
  for (const auto& c : casos) EXPECT_EQ(c.literal, c.bytes) << c.bytes;
}

std::string comoparametro(const std::string& texto) { return texto; }
std::string comoretorno() { return "ação"_cp; }

TEST(Literal1252, JuntaEViraStdString) {
  const std::string n = "1";
  EXPECT_EQ(n + " não"_cp, "1 n\xE3o");
  EXPECT_EQ("não "_cp + n, "n\xE3o 1");
  EXPECT_EQ("A" + n + " é"_cp, "A1 \xE9");
  EXPECT_EQ("B" + " é"_cp, "B \xE9");
  const std::string copia = "Olá"_cp;
  EXPECT_EQ(copia, "Ol\xE1");
  EXPECT_EQ(comoparametro("três"_cp), "tr\xEAs");
  EXPECT_EQ(comoretorno(), "a\xE7\xE3o");
  std::string acumulado = "x";
  acumulado += "ç"_cp;
  EXPECT_EQ(acumulado, "x\xE7");
}

}  // namespace
}  // namespace lumivara
