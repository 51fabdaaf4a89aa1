/*
 * Sets up a view of a text file's lines without copying them, and totals the size of a text in any
 * of its forms.
 */
#include "translator/linhas.h"

namespace lumivara {

Linhas Linhas::detexto(std::string_view bytes) noexcept {
  Linhas linhas;
  linhas.tipo_ = Tipo::Texto;
  linhas.texto_ = textoantesdoctrlz(bytes);
  linhas.n_ = contarpartes(linhas.texto_);
  return linhas;
}

std::size_t Linhas::bytes() const noexcept {
  // Inner line ends are already in the text, so only the last line's is added: "A\r\nB" gives 4 +
  // 2 = 6.
  if (tipo_ == Tipo::Texto) return texto_.size() + 2;
  std::size_t total = 0;
  percorrer([&total](std::string_view linha) { total += linha.size() + 2; });
  return total;
}

}  // namespace lumivara
