// The fixture of the tests that look at what the editor draws: a
// QuadroNaJanela on a black ground with silver text in a bold font large
// enough for strokes of a pure colour, and the pixels of its view. A paleta
// of pure colours, which no blend with the ground or the text can give, lets
// a pixel tell a word's kind.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "editor/diagrama.h"
#include "editor/folha.h"
#include "quadronajanela.h"

// Pure colours that no blend with the black background or the silver text
// can give, so that a pixel of one tells its kind.
const Diagrama::Paleta kPaleta = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255),
                                  QColor(255, 255, 0), QColor(255, 0, 255)};
const QColor kTexto(0xC0, 0xC0, 0xC0);
enum Tipo { comando, chave, parametro, comentario, desconhecida, simples };

class QuadroPintado : public QuadroNaJanela {
 protected:
  void SetUp() override {
    QuadroNaJanela::SetUp();
    if (HasFatalFailure()) return;
    QPalette paleta = quadro->palette();
    paleta.setColor(QPalette::Base, Qt::black);
    paleta.setColor(QPalette::Text, kTexto);
    quadro->setPalette(paleta);
    // Strokes wide enough to hold pixels of the pure colour, not only blends.
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPixelSize(26);
    fonte.setBold(true);
    quadro->setFont(fonte);
  }

  QImage imagem() const { return quadro->viewport()->grab().toImage(); }

  // A line's ground in img, right of its text: black, or a diagnostic's tint.
  QColor fundo(const QImage& img, std::size_t linha) const {
    return img.pixelColor(quadro->viewport()->width() - 3,
                          quadro->caixade({linha, 0}).center().y());
  }

  // The colours found in the characters [de, de + n) of a line, drawn now.
  std::vector<Tipo> tipos(const QImage& img, lumivara::Posicao de, std::size_t n) const {
    const QRect caixa = quadro->caixade(de).united(quadro->caixade({de.linha, de.coluna + n - 1}));
    std::vector<Tipo> achados;
    for (int y = caixa.top(); y <= caixa.bottom(); ++y)
      for (int x = caixa.left(); x <= caixa.right(); ++x) {
        const QColor c = img.pixelColor(x, y);
        for (int t = 0; t <= simples; ++t) {
          const QColor alvo = t == simples ? kTexto : kPaleta[static_cast<std::size_t>(t)];
          if (c == alvo && std::find(achados.begin(), achados.end(), t) == achados.end())
            achados.push_back(static_cast<Tipo>(t));
        }
      }
    std::sort(achados.begin(), achados.end());
    return achados;
  }
};
