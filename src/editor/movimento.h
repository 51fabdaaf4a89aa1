// Where the editor's cursor goes: a move by characters, words, lines or
// pages, or to the start or end of a line or of the text, from a place of a
// Folha laid out by a Diagrama; and the words it moves and selects by, runs
// of letters, digits and '_' of the code page. A move up or down keeps the
// column the cursor had when the moves began (its x, as the text is laid
// out), not its count of characters.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <string_view>

#include "editor/folha.h"

class Diagrama;

namespace lumivara {

enum class Mover {
  CharAnterior,
  CharSeguinte,
  PalavraAnterior,
  PalavraSeguinte,
  LinhaAnterior,
  LinhaSeguinte,
  InicioDaLinha,
  FimDaLinha,
  InicioDoTexto,
  FimDoTexto,
  PaginaAnterior,
  PaginaSeguinte
};

// Whether para moves up or down (lines or pages), keeping a column.
bool vertical(Mover para);

// The place para takes p to in folha, laid out by diagrama. x: the column
// kept while moving up and down, negative for p's own; pagina: the lines a
// page moves.
Posicao destino(const Folha& folha, const Diagrama& diagrama, Posicao p, Mover para, qreal x,
                std::size_t pagina);

// Whether a byte is a character of a word.
bool depalavra(char byte);

// The run around p of characters that are word characters (palavra) or are
// not: [inicio, fim) in p's line, linha.
void corrida(std::string_view linha, Posicao p, bool palavra, Posicao& inicio, Posicao& fim);

}  // namespace lumivara
