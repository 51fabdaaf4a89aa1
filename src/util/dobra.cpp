#include "util/dobra.h"

#include <array>

namespace lumivara {
namespace {

// The letters of Windows-1252 above ASCII and the letter each is written
// with; every other byte folds as ASCII's lower case does.
struct Letra {
  unsigned char de, ate;  // a run of bytes
  char base;
};
constexpr std::array kLetras{
    Letra{0x8A, 0x8A, 's'}, Letra{0x8E, 0x8E, 'z'}, Letra{0x9A, 0x9A, 's'}, Letra{0x9E, 0x9E, 'z'},
    Letra{0x9F, 0x9F, 'y'}, Letra{0xC0, 0xC5, 'a'}, Letra{0xC7, 0xC7, 'c'}, Letra{0xC8, 0xCB, 'e'},
    Letra{0xCC, 0xCF, 'i'}, Letra{0xD1, 0xD1, 'n'}, Letra{0xD2, 0xD6, 'o'}, Letra{0xD8, 0xD8, 'o'},
    Letra{0xD9, 0xDC, 'u'}, Letra{0xDD, 0xDD, 'y'}, Letra{0xE0, 0xE5, 'a'}, Letra{0xE7, 0xE7, 'c'},
    Letra{0xE8, 0xEB, 'e'}, Letra{0xEC, 0xEF, 'i'}, Letra{0xF1, 0xF1, 'n'}, Letra{0xF2, 0xF6, 'o'},
    Letra{0xF8, 0xF8, 'o'}, Letra{0xF9, 0xFC, 'u'}, Letra{0xFD, 0xFD, 'y'}, Letra{0xFF, 0xFF, 'y'},
};

constexpr std::array<char, 256> tabela() {
  std::array<char, 256> t{};
  for (unsigned b = 0; b < 256; ++b)
    t[b] = static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
  for (const Letra& l : kLetras)
    for (unsigned b = l.de; b <= l.ate; ++b) t[b] = l.base;
  return t;
}

constexpr std::array<char, 256> kTabela = tabela();

}  // namespace

char dobrar(char c) noexcept { return kTabela[static_cast<unsigned char>(c)]; }

std::string dobrar(std::string_view texto) {
  std::string dobrado(texto.size(), '\0');
  for (std::size_t i = 0; i < texto.size(); ++i) dobrado[i] = dobrar(texto[i]);
  return dobrado;
}

}  // namespace lumivara
