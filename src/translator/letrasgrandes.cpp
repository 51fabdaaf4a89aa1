/*
 * Holds the banner glyphs in one constant table and finds a symbol's entry without searching it.
 * The first lookup builds an index with one small number for each byte value; later ones read it
 * and return a pointer into the table. Zero marks a byte with no glyph, so positions are stored
 * one higher than they are. The index is derived from the table, so moving an entry needs no
 * change to the lookup.
 */
#include "translator/letrasgrandes.h"
#include "util/literal1252.h"

#include <cstdint>

namespace lumivara {

// Rows are four bytes wide, blanks included, because glyphs stand side by side and a shorter row
// would shift what follows. The last column is blank to part neighbours, except in '_', whose
// bottom row fills all four so that a run of them joins up. '@' is an entry of blanks: it is found
// and takes up its width. A new entry also changes the 63 here and in the header.
const std::array<Letra, 63> letrasgrandes = {{
    {'A', {" A  ", "A A ", "AAA ", "A A ", "A A "}},
    {'B', {"BB  ", "B B ", "BB  ", "B B ", "BB  "}},
    {'C', {" CC ", "C   ", "C   ", "C   ", " CC "}},
    {'D', {"DD  ", "D D ", "D D ", "D D ", "DD  "}},
    {'E', {"EEE ", "E   ", "EE  ", "E   ", "EEE "}},
    {'F', {"FFF ", "F   ", "FF  ", "F   ", "F   "}},
    {'G', {" GG ", "G   ", "G G ", "G G ", " GG "}},
    {'H', {"H H ", "H H ", "HHH ", "H H ", "H H "}},
    {'I', {" I  ", " I  ", " I  ", " I  ", " I  "}},
    {'J', {"JJJ ", " J  ", " J  ", " J  ", "JJ  "}},
    {'K', {"K K ", "KK  ", "KK  ", "K K ", "K K "}},
    {'L', {"L   ", "L   ", "L   ", "L   ", "LLL "}},
    {'M', {"M M ", "MMM ", "M M ", "M M ", "M M "}},
    {'N', {"  N ", "N N ", "NNN ", "N N ", "N   "}},
    {'O', {" O  ", "O O ", "O O ", "O O ", " O  "}},
    {'P', {"PP  ", "P P ", "PP  ", "P   ", "P   "}},
    {'Q', {" Q  ", "Q Q ", "Q Q ", "QQQ ", " QQ "}},
    {'R', {"RR  ", "R R ", "RR  ", "R R ", "R R "}},
    {'S', {" SS ", "S   ", " S  ", "  S ", "SS  "}},
    {'T', {"TTT ", " T  ", " T  ", " T  ", " T  "}},
    {'U', {"U U ", "U U ", "U U ", "U U ", "UUU "}},
    {'V', {"V V ", "V V ", "V V ", "VVV ", " V  "}},
    {'W', {"W W ", "W W ", "W W ", "WWW ", "W W "}},
    {'X', {"X X ", "X X ", " X  ", "X X ", "X X "}},
    {'Y', {"Y Y ", "Y Y ", " Y  ", " Y  ", " Y  "}},
    {'Z', {"ZZZ ", "  Z ", " Z  ", "Z   ", "ZZZ "}},
    {'1', {"  1 ", "  1 ", "  1 ", "  1 ", "  1 "}},
    {'2', {"222 ", "  2 ", "222 ", "2   ", "222 "}},
    {'3', {"333 ", "  3 ", "333 ", "  3 ", "333 "}},
    {'4', {"4 4 ", "4 4 ", "444 ", "  4 ", "  4 "}},
    {'5', {"555 ", "5   ", "555 ", "  5 ", "555 "}},
    {'6', {"666 ", "6   ", "666 ", "6 6 ", "666 "}},
    {'7', {"777 ", "  7 ", "  7 ", "  7 ", "  7 "}},
    {'8', {"888 ", "8 8 ", "888 ", "8 8 ", "888 "}},
    {'9', {"999 ", "9 9 ", "999 ", "  9 ", "999 "}},
    {'0', {"000 ", "0 0 ", "0 0 ", "0 0 ", "000 "}},
    {'-', {"    ", "    ", "___ ", "    ", "    "}},
    {'.', {"    ", "    ", " _  ", "(_) ", "    "}},
    {',', {"    ", "    ", " _  ", "(_) ", " /  "}},
    {';', {" _  ", "(_) ", " _  ", "(_) ", " /  "}},
    {':', {" _  ", "(_) ", " _  ", "(_) ", "    "}},
    {'!', {" |  ", " |  ", " |  ", " _  ", "(_) "}},
    {'?', {"/-\\ ", "  / ", " |  ", " _  ", "(_) "}},
    {'$', {" $$ ", "$   ", " $  ", "  $ ", "$$  "}},
    {'\xA2', {" ¢  "_cp, " ¢¢ "_cp, "¢   "_cp, " ¢¢ "_cp, " ¢  "_cp}},  // ¢
    {'\xAA', {"    ", " A  ", " -  ", "    ", "    "}},                 // ª
    {'\xBA', {"    ", " O  ", " -  ", "    ", "    "}},                 // º
    {'(', {" (  ", "(   ", "(   ", "(   ", " (  "}},
    {')', {")   ", " )  ", " )  ", " )  ", ")   "}},
    {'{', {"  { ", " {  ", "{{  ", " {  ", "  { "}},
    {'}', {"}   ", " }  ", " }} ", " }  ", "}   "}},
    {'[', {" [[ ", " [  ", " [  ", " [  ", " [[ "}},
    {']', {" ]] ", "  ] ", "  ] ", "  ] ", " ]] "}},
    {'@', {"    ", "    ", "    ", "    ", "    "}},
    {'_', {"    ", "    ", "    ", "    ", "____"}},
    {'=', {"    ", "=== ", "    ", "=== ", "    "}},
    {'+', {"    ", " |  ", "-+- ", " |  ", "    "}},
    {'*', {"* * ", " *  ", "* * ", "    ", "    "}},
    {'>', {"\\   ", " \\  ", "  > ", " /  ", "/   "}},
    {'<', {"  / ", " /  ", "<   ", " \\  ", "  \\ "}},
    {'/', {"  / ", "  / ", " /  ", "/   ", "/   "}},
    {'\\', {"\\   ", "\\   ", " \\  ", "  \\ ", "  \\ "}},
    {'"', {"\" \" ", "\" \" ", "    ", "    ", "    "}},
}};

namespace {

// Byte of a symbol -> 1 + its position in the table; 0 for no symbol. The
// symbols are distinct, so this finds the same entry as a search in order.
std::array<std::uint8_t, 256> indexar() {
  std::array<std::uint8_t, 256> indice{};
  for (std::size_t p = 0; p < letrasgrandes.size(); ++p) {
    // Where char is signed, ¢ (0xA2) would be a negative index without the cast. 'A', first in the
    // table, is stored as 1 and '"', the last, as 63, well within eight bits.
    indice[static_cast<unsigned char>(letrasgrandes[p].simbolo)] = static_cast<std::uint8_t>(p + 1);
  }
  return indice;
}

}  // namespace

const Letra* letragrande(std::string_view palavra) noexcept {
  // C++ runs this initialisation once, even if several threads make the first call together.
  static const std::array<std::uint8_t, 256> indice = indexar();
  // Also keeps palavra[0] from being read in an empty word.
  if (palavra.size() != 1) return nullptr;
  const std::uint8_t p = indice[static_cast<unsigned char>(palavra[0])];
  // "A" gives 1 and so entry 0; "a" gives 0 and nullptr, as the table has no small letters. The
  // pointer leads into the static table, so the caller must not free it.
  return p == 0 ? nullptr : &letrasgrandes[p - 1];
}

}  // namespace lumivara
