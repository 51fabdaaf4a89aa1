// A copy of an editor's lines in one block of its own, for work on another
// thread (a build, a diagnostics pass) while the editor goes on changing. A
// copy of 200 000 lines costs no allocation per line, and none at all when it
// is made again into a copy whose blocks are already big enough.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/folha.h"

namespace lumivara {

class CopiaDasLinhas {
 public:
  CopiaDasLinhas() = default;
  explicit CopiaDasLinhas(const Folha& folha) { copiar(folha); }
  // Its lines view its own block, which a copy would not own.
  CopiaDasLinhas(const CopiaDasLinhas&) = delete;
  CopiaDasLinhas& operator=(const CopiaDasLinhas&) = delete;

  // Replaces the copy with the lines of folha as they are now.
  void copiar(const Folha& folha);
  // Leaves no lines.
  void esvaziar();
  // The lines copied: valid until the next copiar or esvaziar.
  std::span<const std::string_view> linhas() const noexcept { return linhas_; }

 private:
  std::string bytes_;
  std::vector<std::string_view> linhas_;
};

}  // namespace lumivara
