/*
 * Works out where the caret goes for each kind of move, and which run of characters surrounds a
 * place. It changes neither the text nor any state: destino takes a place and returns another,
 * asking the Diagrama only for vertical moves, where columns must be matched by their x. Both the
 * word moves and corrida rest on depalavra's idea of a word character.
 */
#include "editor/movimento.h"

#include <QChar>

#include <algorithm>
#include <array>

#include "editor/diagrama.h"
#include "util/cp1252.h"

namespace lumivara {

bool vertical(Mover para) {
  return para == Mover::LinhaAnterior || para == Mover::LinhaSeguinte ||
         para == Mover::PaginaAnterior || para == Mover::PaginaSeguinte;
}

// p must exist in folha, as its line is read unchecked. Only vertical moves use x, and a negative
// x stands for p's own; passing the same x again keeps the caret's horizontal place across shorter
// lines.
Posicao destino(const Folha& folha, const Diagrama& diagrama, Posicao p, Mover para, qreal x,
                std::size_t pagina) {
  const std::string_view linha = folha.pedaco(p.linha);
  const std::size_t ultima = folha.pedacos() - 1;
  switch (para) {
    case Mover::CharAnterior:
      if (p.coluna > 0)
        --p.coluna;
      else if (p.linha > 0)
        p = {p.linha - 1, folha.pedaco(p.linha - 1).size()};
      break;
    case Mover::CharSeguinte:
      if (p.coluna < linha.size())
        ++p.coluna;
      else if (p.linha < ultima)
        p = {p.linha + 1, 0};
      break;
    // Skips separators, then the word before them: in "foo  bar", column 8 goes to 5, then to 0. A
    // line break is crossed only from column 0, as a step of its own.
    case Mover::PalavraAnterior:
      if (p.coluna == 0) {
        if (p.linha > 0) p = {p.linha - 1, folha.pedaco(p.linha - 1).size()};
        break;
      }
      while (p.coluna > 0 && !depalavra(linha[p.coluna - 1])) --p.coluna;
      while (p.coluna > 0 && depalavra(linha[p.coluna - 1])) --p.coluna;
      break;
    // Skips the rest of the word, then the separators, so it lands on the next word's start: in
    // "foo  bar", 0 goes to 5.
    case Mover::PalavraSeguinte:
      if (p.coluna == linha.size()) {
        if (p.linha < ultima) p = {p.linha + 1, 0};
        break;
      }
      while (p.coluna < linha.size() && depalavra(linha[p.coluna])) ++p.coluna;
      while (p.coluna < linha.size() && !depalavra(linha[p.coluna])) ++p.coluna;
      break;
    case Mover::LinhaAnterior:
    case Mover::LinhaSeguinte:
    case Mover::PaginaAnterior:
    case Mover::PaginaSeguinte: {
      const std::size_t passo =
          para == Mover::LinhaAnterior || para == Mover::LinhaSeguinte ? 1 : pagina;
      const bool sobe = para == Mover::LinhaAnterior || para == Mover::PaginaAnterior;
      // Up and Down stop at the first and last line; a page goes on to the
      // start or end of the text.
      if (sobe && p.linha == 0) return passo == 1 ? p : Posicao{};
      if (!sobe && p.linha == ultima) return passo == 1 ? p : folha.fim();
      const std::size_t alvo =
          sobe ? p.linha - std::min(p.linha, passo) : std::min(ultima, p.linha + passo);
      p = {alvo, diagrama.coluna(alvo, x >= 0 ? x : diagrama.x(p))};
      break;
    }
    case Mover::InicioDaLinha: p.coluna = 0; break;
    case Mover::FimDaLinha: p.coluna = linha.size(); break;
    case Mover::InicioDoTexto: p = {}; break;
    case Mover::FimDoTexto: p = folha.fim(); break;
  }
  return p;
}

bool depalavra(char byte) {
  // Built at the first call and then only read, so that scanning long lines costs one lookup per
  // byte.
  static const std::array<bool, 256> tabela = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char32_t c = cp1252paraunicode(static_cast<unsigned char>(b));
      t[static_cast<std::size_t>(b)] = QChar::isLetterOrNumber(c) || c == U'_';
    }
    return t;
  }();
  // char may be signed, and an accented letter would then be a negative index without the cast.
  return tabela[static_cast<unsigned char>(byte)];
}

// Grows both ways from p while the characters' class equals palavra: in "ab  cd", column 3 with
// palavra false gives 2 to 4. If neither neighbour matches, the range is empty at p. linha must be
// the text of p's line, with p.coluna at most its size.
void corrida(std::string_view linha, Posicao p, bool palavra, Posicao& inicio, Posicao& fim) {
  inicio = fim = p;
  while (inicio.coluna > 0 && depalavra(linha[inicio.coluna - 1]) == palavra) --inicio.coluna;
  while (fim.coluna < linha.size() && depalavra(linha[fim.coluna]) == palavra) ++fim.coluna;
}

}  // namespace lumivara
