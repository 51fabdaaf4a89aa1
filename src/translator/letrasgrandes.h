// The glyphs of the "LETRÃO" banner: for each of 63 one-character symbols
// (letters, digits and signs, Windows-1252), five rows of four characters,
// top row first. A banner is the rows of its symbols put side by side.
#pragma once

#include <array>
#include <string_view>

namespace lumivara {

struct Letra {
  char simbolo;
  std::array<std::string_view, 5> linhas;
};

extern const std::array<Letra, 63> letrasgrandes;

// The entry whose symbol equals the whole word, or nullptr.
const Letra* letragrande(std::string_view palavra) noexcept;

}  // namespace lumivara
