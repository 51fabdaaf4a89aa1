// An extended real's bits as a test compares them: sign and exponent, then
// the significand, in hexadecimal ("4000 C000000000000000"), so that two
// values that print alike as numbers still differ where their bits do.
#pragma once

#include <cstdio>
#include <string>

#include "util/estendido.h"

namespace lumivara::teste {

inline std::string hex(Estendido x) {
  char s[32];
  std::snprintf(s, sizeof s, "%04X %016llX", x.sinalexpoente(),
                static_cast<unsigned long long>(x.significando()));
  return s;
}

}  // namespace lumivara::teste
