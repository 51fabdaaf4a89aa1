#include "editor/copiadaslinhas.h"

#include <cstddef>

namespace lumivara {

void CopiaDasLinhas::copiar(const Folha& folha) {
  esvaziar();
  const std::span<const std::string_view> vistas = folha.linhasvistas();
  std::size_t total = 0;
  for (const std::string_view l : vistas) total += l.size();
  // Reserved whole first, so that no append moves the bytes the views point at.
  bytes_.reserve(total);
  for (const std::string_view l : vistas) bytes_ += l;
  linhas_.reserve(vistas.size());
  std::size_t inicio = 0;
  for (const std::string_view l : vistas) {
    linhas_.emplace_back(bytes_.data() + inicio, l.size());
    inicio += l.size();
  }
}

void CopiaDasLinhas::esvaziar() {
  bytes_.clear();
  linhas_.clear();
}

}  // namespace lumivara
