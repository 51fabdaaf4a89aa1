// The help document as a reader moves through it: its numbered headings and
// the places in any text that point a reader to one of them. The document is
// plain text; a section's heading is "N. TITLE" at the margin, right under a
// rule of "=" signs, and a subsection's is "N.M Title" at the margin inside
// section N (so "18.6):", which ends a sentence, and a "3.5 metros" outside
// section 3 are text). A reference is a word "seção", "seções", "armadilha"
// or "armadilhas", in any case, with or without accents (the command line
// writes them without in the C locale), followed by a number "9" or "18.6",
// or by a list of them ("seções 3 e 7", "armadilhas 18.3, 18.4"): a
// diagnostic's "(veja a seção 9 da ajuda)" or a line of the document itself.
// Front ends make the references links to the headings; this header knows
// nothing of how they are shown. Texts are Windows-1252, one byte a
// character, so a place counted in bytes is also one counted in characters.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "translator/linhas.h"

namespace lumivara {

// A heading: section "9" or subsection "18.6".
struct SecaoDaAjuda {
  std::string numero;     // as written: "9", "18.6"
  std::string titulo;     // the heading's text after the number
  std::size_t linha = 0;  // of the heading, from 1

  bool subsecao() const noexcept { return numero.find('.') != std::string::npos; }
  friend bool operator==(const SecaoDaAjuda&, const SecaoDaAjuda&) = default;
};

// The text of a help document from its file's bytes (UTF-8 or Windows-1252,
// lines ended by LF or CR LF, found as for a program): Windows-1252, its
// lines split as Linhas::detexto splits them. A character the code page lacks
// (the document shows a few of those DOS shows) becomes '?', so that any
// document can be read.
std::string textodaajuda(std::string bytes);

// The headings of a document, in the order of their lines.
std::vector<SecaoDaAjuda> lersecoes(const Linhas& documento);

// The heading numbered numero, or nullptr.
const SecaoDaAjuda* acharsecao(std::span<const SecaoDaAjuda> secoes,
                               std::string_view numero) noexcept;

// The last heading at or before line linha (from 1), the one a reader there is
// in; nullptr before the first. secoes in line order, as lersecoes gives them.
const SecaoDaAjuda* secaodalinha(std::span<const SecaoDaAjuda> secoes, std::size_t linha) noexcept;

// A place in a text that names a heading. The first number after the word
// takes the word with it ("seção 9"); each further one of a list is only
// its number ("7" of "seções 3 e 7").
struct ReferenciaDeSecao {
  std::size_t inicio = 0;   // in bytes, from 0
  std::size_t tamanho = 0;  // bytes
  std::string numero;       // "9", "18.3"

  friend bool operator==(const ReferenciaDeSecao&, const ReferenciaDeSecao&) = default;
};

// The references of texto, in order. A number whose heading does not exist
// is still given: acharsecao tells.
std::vector<ReferenciaDeSecao> acharreferencias(std::string_view texto);

}  // namespace lumivara
