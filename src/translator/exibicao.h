// How the batch file shows a line of text: used for the help section of the
// build driver and for the files TEXTO lists. Not part of the interface.
#pragma once

#include <string_view>

#include "translator/listagem.h"

namespace lumivara {

// Appends the line that shows `linha` when the batch file runs: "ECHO " and
// the line, or "ECHO." for an empty line (ECHO alone would report its state).
inline void acrescentarexibicao(Listagem& compilado, std::string_view linha) {
  if (linha.empty()) {
    compilado.push_back("ECHO.");
  } else {
    compilado.juntar({"ECHO ", linha});
  }
}

}  // namespace lumivara
