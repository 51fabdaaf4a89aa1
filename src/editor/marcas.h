// Marcas: the diagnostic marks an editor shows over its text, given from
// outside (a diagnostics pass), and how they look: a wavy line under the
// marked characters in the colour of their severity, the marked line's ground
// tinted, and the messages of the marks under the mouse or on a line.
//
// An edit keeps the marks on the characters it did not touch, moved with
// them, and drops the others. The marks are kept in line order, so that an
// edit costs the marks of its lines, not all; an edit that keeps the number
// of lines (a key) leaves the marks it drops in place, dead: taking them out
// would move all the marks after them, some 20 000 in a long program, at
// every key. The dead go when lines come or go, and when they outnumber the
// rest. Which version of the text the marks were found on is the editor's
// business (see Quadro::definirmarcas).
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <cstddef>
#include <span>
#include <vector>

#include "editor/folha.h"

class Diagrama;
class QPainter;
class QPoint;
class QRectF;
class QPointF;
class QWidget;

class Marcas {
 public:
  struct Marca {
    lumivara::Posicao de;
    std::size_t tamanho = 0;  // characters from de; none marks the place alone
    bool erro = false;        // an error, else a warning
    QString mensagem;
  };

  // Shows marcas (in any order) in place of those before; false when there
  // were none and are none, so that nothing needs drawing again.
  bool definir(std::vector<Marca> marcas);
  void limpar();
  // Fits the marks to an edit of the text from de on, the new text ending at
  // ate; the text had antes pieces before it and has agora.
  void mudou(lumivara::Posicao de, lumivara::Posicao ate, std::size_t antes, std::size_t agora);

  // The marks shown, in place order.
  std::vector<Marca> vivas() const;
  // The messages of the marks on a line, one a line; empty when none.
  QString mensagensdalinha(std::size_t linha) const;
  // The messages of the marks on the character at p, one a line; empty when
  // none. de and ate, when given, get the columns those marks cover, ate past
  // the last.
  QString mensagensem(lumivara::Posicao p, std::size_t* de = nullptr,
                      std::size_t* ate = nullptr) const;

  // The font the text is drawn in: the wavy lines are made for it when first drawn.
  void definirfonte(const QFont& fonte);

 private:
  // A mark as kept: dead ones stay among the live (see above).
  struct Guardada {
    Marca marca;
    bool viva = true;
  };

 public:
  // The marks drawn in one paint of the view, line by line: fundo before the
  // line's text, ondas after it.
  class Pintura {
   public:
    // base: the view's ground; espaco: a space's width, the size of a mark
    // at the end of a line.
    Pintura(Marcas& marcas, const QColor& base, qreal espaco);
    // Tints faixa, the band of line linha across the view, when the line is marked.
    void fundo(QPainter& pintor, std::size_t linha, const QRectF& faixa);
    // The wavy lines of the marks of linha, a line of tamanho characters laid
    // out by diagrama and drawn at onde, of which the part from visivelde to
    // visivelate is in view (x from the line's start).
    void ondas(QPainter& pintor, const Diagrama& diagrama, std::size_t linha, std::size_t tamanho,
               const QPointF& onde, qreal visivelde, qreal visivelate);

   private:
    // The marks of linha, looked for once for both fundo and ondas.
    std::span<const Guardada> dalinha(std::size_t linha);

    Marcas& marcas_;
    // The tints made opaque once: a blend per line would cost each line drawn.
    QColor fundodoerro_, fundodoaviso_;
    qreal espaco_;
    std::size_t linha_ = static_cast<std::size_t>(-1);  // whose marks marcasdalinha_ holds
    std::span<const Guardada> marcasdalinha_;
  };

 private:
  // The marks kept on a line, dead ones among them (skip them), in column order.
  std::span<const Guardada> dalinha(std::size_t linha) const;
  void tirarmortas();
  void fazerondas();

  std::vector<Guardada> marcas_;  // in order of their lines
  std::size_t mortas_ = 0;        // of marcas_
  QFont fonte_;
  // The wavy lines, a tile each, drawn under the marked characters.
  QPixmap ondaerro_, ondaaviso_;
  qreal ondaemy_ = 0;  // where a tile's top stands below a line's top
};
