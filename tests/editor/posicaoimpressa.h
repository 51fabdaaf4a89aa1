// How the editor's tests show a Posicao in a failure: (line, column), found
// by GoogleTest beside the type.
#pragma once

#include <ostream>

#include "editor/folha.h"

namespace lumivara {

inline void PrintTo(const Posicao& p, std::ostream* os) {
  *os << '(' << p.linha << ", " << p.coluna << ')';
}

}  // namespace lumivara
