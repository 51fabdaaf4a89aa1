// Diagrama: the lines of a Folha laid out as the editor draws them, in one
// font, without wrapping, with a tab stop every kTabulacao pixels and the
// text an input method is composing shown at its place. It answers where a
// place lies (x from the line's start, in qreal pixels, which do not overflow
// however long the line), which place lies at an x, how wide a line is, and
// draws the part of a line that is in view.
//
// A line of up to kLonga bytes is laid out whole by Qt and kept until it
// changes. A longer line is cut into stretches of kTrecho bytes: each is laid
// out by Qt only when it is drawn or measured, and is placed by the sum of the
// widths of the characters before it, a table of 256 widths summed once per
// line and again only from where an edit began. So typing at the end of a
// line of ten million characters costs what a short line costs. The
// stretches are laid out without shaping (no kerning or ligatures), so that
// the summed widths are exactly Qt's.
//
// With a Paleta, the words are drawn in the colours of their kinds
// (translator/cores.h). A line is laid out as it would be without them, and
// its glyphs are sorted by colour when it is first drawn: given to Qt as
// formats, the colours would split the line into a piece per word, each
// shaped, measured and drawn apart, and colouring would slow typing and
// change where the characters stand. A stretch of a long line reads only
// itself and a Contexto found once per line.
#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QTextLayout>
#include <QVarLengthArray>

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/folha.h"
#include "translator/cores.h"

class QPainter;
class QTextCharFormat;

class Diagrama {
 public:
  static constexpr std::size_t kLonga = 4096;
  static constexpr std::size_t kTrecho = 1024;
  static constexpr qreal kTabulacao = 80;

  // The colour of each kind of word, by lumivara::Cor.
  using Paleta = std::array<QColor, lumivara::kTiposDeCor>;

  explicit Diagrama(const lumivara::Folha& folha);

  // Everything is laid out anew in fonte.
  void definirfonte(const QFont& fonte);
  // Words coloured by paleta, or all in the pen's colour without one;
  // everything is laid out anew.
  void definircores(const std::optional<Paleta>& paleta);
  // The text being composed at onde; empty when none.
  void definirpreedicao(const QString& texto, lumivara::Posicao onde);
  // The text changed from de on: the lines before de's, and de's line before
  // its column, are as they were, and so are the lines after ultima (an
  // edit that kept the number of lines changed none after the line it ended
  // on).
  void mudou(lumivara::Posicao de, std::size_t ultima = std::string_view::npos);
  // The whole text changed.
  void esquecer();
  // Drops what is laid out when it grew past its bounds. The caches are kept
  // across calls: call it where no layout of this object is in use.
  void podar();

  // The x of the place p (moved into the text) from its line's start.
  qreal x(lumivara::Posicao p) const;
  // The place of the line nearest to x.
  std::size_t coluna(std::size_t linha, qreal x) const;
  // The width of the line, the text being composed included.
  qreal largura(std::size_t linha) const;

  // Draws the line with its start at onde, as far as it lies between the x
  // (from the line's start) visivelde and visivelate: the columns [selde,
  // selate) in the format selecionado, and the cursor at the column cursor
  // unless it is npos.
  void desenhar(QPainter& pintor, std::size_t linha, QPointF onde, qreal visivelde,
                qreal visivelate, std::size_t selde, std::size_t selate,
                const QTextCharFormat& selecionado, std::size_t cursor) const;

 private:
  // Where the stretches of a long line start: inicios[k] for the stretch k,
  // the last entry the line's end; the first validos entries are up to date.
  struct Medida {
    std::vector<qreal> inicios{0};
    std::size_t validos = 1;
    std::optional<lumivara::Contexto> contexto;  // of the colours, found when first needed
  };

  // Glyphs of one colour: cor indexes canetas_, or is kCaneta for the
  // painter's pen.
  struct Tinta {
    std::size_t cor;
    QGlyphRun glifos;
  };
  static constexpr std::size_t kCaneta = lumivara::kTiposDeCor;
  // A short line or a stretch laid out, and with a Paleta its glyphs by
  // colour, sorted when it is first drawn.
  struct Disposta {
    QTextLayout layout;
    mutable std::optional<std::vector<Tinta>> tintas;
    // The glyphs of the tintas, by colour: each Tinta's QGlyphRun points into
    // them. A short line's fit in place, without asking the heap at a key.
    mutable QVarLengthArray<quint32, 64> indices;
    mutable QVarLengthArray<QPointF, 64> posicoes;
  };

  bool longa(std::size_t linha) const { return folha_.pedaco(linha).size() > kLonga; }
  // A short line laid out whole.
  const Disposta& inteira(std::size_t linha) const;
  // The stretch k of a long line, laid out alone with the tab stops of the line.
  const Disposta& trecho(std::size_t linha, std::size_t k) const;
  const Medida& medida(std::size_t linha) const;
  const std::array<qreal, 256>& larguras() const;
  // The stretch that holds the place at coluna.
  static std::size_t trechode(std::size_t coluna, std::size_t tamanho);
  static std::size_t trechos(std::size_t tamanho) { return (tamanho + kTrecho - 1) / kTrecho; }
  // Where the stretch k starts, the text being composed before it included.
  qreal inicio(std::size_t linha, std::size_t k) const;
  // The last stretch that starts at or before x.
  std::size_t trechoem(std::size_t linha, qreal x) const;
  // How much the text being composed widens its stretch.
  qreal alargamento() const;
  bool compondo(std::size_t linha) const {
    return !preedicao_.isEmpty() && linha == compondo_.linha;
  }
  // The column where the text being composed stands in the layout of the line
  // from base, or npos when it is not in it.
  std::size_t composto(std::size_t linha, std::size_t base) const;
  // A column as a position in the layout from base, where the text being
  // composed counts, and back.
  int nolayout(std::size_t linha, std::size_t coluna, std::size_t base) const;
  std::size_t dolayout(std::size_t linha, int n, std::size_t base) const;
  // Lays out n bytes of the line from de; a stretch of a long line lies
  // between the x inicio and fim.
  void montar(QTextLayout& layout, std::size_t linha, std::size_t de, std::size_t n, qreal inicio,
              qreal fim) const;
  // The glyphs of the layout of n bytes of the line from de, by colour.
  const std::vector<Tinta>& tintas(const Disposta& disposta, std::size_t linha, std::size_t de,
                                   std::size_t n) const;

  const lumivara::Folha& folha_;
  QFont fonte_;      // short lines, shaped as Qt shapes them
  QFont semformas_;  // the stretches of long lines
  // Of each byte's character in semformas_, measured when first needed.
  mutable std::optional<std::array<qreal, 256>> larguras_;
  // The Paleta's colours, by lumivara::Cor; none without colours.
  std::optional<std::array<QPen, lumivara::kTiposDeCor>> canetas_;
  QString preedicao_;
  lumivara::Posicao compondo_;

  mutable std::unordered_map<std::size_t, std::unique_ptr<Disposta>> inteiras_;
  mutable std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<Disposta>> trechos_;
  mutable std::unordered_map<std::size_t, Medida> medidas_;
};
