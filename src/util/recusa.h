// The words that tell a beginner of a character the editors refused because
// Windows-1252 has no byte for it. A paste keeps its other lines and leaves
// out each line with such a character; typed text is refused whole. The
// message names the character as the user sees it, by a familiar name where
// it has one (arrows, emoji, dashes and quotes the code page lacks, special
// spaces, letters of other alphabets), from one table, else the character
// itself in quotes; a character that draws nothing is named by its code. Both
// editions word their refusals here, so the desktop and the page say the
// same. Texts are UTF-8, as they name a character outside the code page.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lumivara {

// A character without a Windows-1252 byte on line linha (from 1) of a
// pasted text.
struct CaractereRecusado {
  std::size_t linha;
  char32_t caractere;
  bool operator==(const CaractereRecusado&) const = default;
};

// How a beginner knows the character, with its article, in lower case:
// "a seta →", "o emoji 😀", "um caractere invisível (U+200B)",
// "o caractere \"ő\" (U+0151)".
std::string nomedocaractere(char32_t caractere);

// The refusal of a paste of linhas lines (at least 1) that left out the lines
// of recusados (one or more, any order, repeats allowed): "A seta → não existe
// no DOS; a linha 3 do texto colado ficou de fora".
std::string mensagemdacolagem(std::span<const CaractereRecusado> recusados, std::size_t linhas);

// The refusal of a typed character; onde says where it was to go ("no
// programa"): "O emoji 😀 não existe no DOS e não pode entrar no programa".
std::string mensagemdadigitacao(char32_t caractere, std::string_view onde);

}  // namespace lumivara
