// The percentages a build's caption shows after each program line, as the
// workbench has always written them (100 / n rounded, then times k rounded,
// in extended precision): the reals' test and the caption's test check
// against the same table.
#pragma once

#include <string_view>
#include <vector>

namespace lumivara::teste {

struct Porcentagens {
  int linhas;
  std::vector<std::string_view> textos;  // after line 1, 2, ..., linhas
};

inline const std::vector<Porcentagens>& porcentagensdoprogresso() {
  static const std::vector<Porcentagens> tabela = {
      {1, {"100"}},
      {2, {"50", "100"}},
      {3, {"33,3333333333333", "66,6666666666667", "100"}},
      {4, {"25", "50", "75", "100"}},
      {6,
       {"16,6666666666667", "33,3333333333333", "50", "66,6666666666667", "83,3333333333333",
        "100"}},
      {7,
       {"14,2857142857143", "28,5714285714286", "42,8571428571429", "57,1428571428571",
        "71,4285714285714", "85,7142857142857", "100"}},
  };
  return tabela;
}

}  // namespace lumivara::teste
