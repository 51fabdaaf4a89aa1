/*
 * Compares the last byte as unsigned, since accented letters may be negative as char.
 */
#include "util/pontofinal.h"

namespace lumivara {

std::string compontofinal(std::string_view mensagem) {
  std::string texto(mensagem);
  if (!texto.empty() && static_cast<unsigned char>(texto.back()) > '.') texto += '.';
  return texto;
}

}  // namespace lumivara
