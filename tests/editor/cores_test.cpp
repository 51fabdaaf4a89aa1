// The program editor's colours, looked at in the pixels the editor draws:
// each kind of word in its colour, on short lines and on the stretches of a
// long one, under the selection, and nothing changed but the colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "editor/quadro.h"
#include "quadropintado.h"
#include "util/literal1252.h"

using lumivara::operator""_cp;

namespace {

using lumivara::Posicao;

// The colours of the words, in the pixels of a painted editor.
using CoresDasPalavras = QuadroPintado;

struct Palavra {
  Posicao de;
  std::size_t tamanho;
  Tipo tipo;
};

TEST_F(CoresDasPalavras, CadaPalavraNaSuaCor) {
  quadro->definircores(kPaleta);
  quadro->carregar(
      "MOSTRAR Oi | nada $SE\r\n$SE (VAR->A) $= \"\" $ENTÃO VÁPARA FIM\r\nFAZERCAFE "
      "agora\r\n"_cp);
  const Palavra kPalavras[] = {
      {{0, 0}, 7, comando},      {{0, 8}, 2, simples},   {{0, 11}, 10, comentario},
      {{1, 0}, 3, chave},        {{1, 4}, 8, parametro}, {{1, 13}, 2, chave},
      {{2, 0}, 9, desconhecida}, {{2, 10}, 5, simples},
  };
  const QImage img = imagem();
  for (const Palavra& p : kPalavras)
    EXPECT_EQ(tipos(img, p.de, p.tamanho), std::vector<Tipo>{p.tipo})
        << p.de.linha << ':' << p.de.coluna;

  // Selected, a word takes the selection's colours; the rest keeps its own.
  quadro->selecionar({0, 0}, {0, 3});
  const QImage selecionada = imagem();
  EXPECT_EQ(tipos(selecionada, {0, 0}, 3), std::vector<Tipo>{});
  EXPECT_EQ(tipos(selecionada, {0, 4}, 3), std::vector<Tipo>{comando});

  // Without a paleta, every word is in the text colour.
  quadro->definircores(std::nullopt);
  const QImage semcores = imagem();
  for (const Palavra& p : kPalavras)
    EXPECT_EQ(tipos(semcores, p.de, p.tamanho), std::vector<Tipo>{simples});
}

// The colours change nothing but the colours: with a paleta all in the text
// colour, every pixel is the one drawn without colours, on short lines (tabs,
// accents, a lone LF, a selection across lines, text being composed) and on
// the stretches of a long line.
TEST_F(CoresDasPalavras, CoresSoMudamACor) {
  std::string longa = "MOSTRAR";
  while (longa.size() < 5000) longa += " $SE b\tç"_cp;
  quadro->carregar("MOSTRAR Olá | comentário\r\n\t$SE\tVAR->A  $= x\r\nFAZERCAFE a\nb\r\n"_cp +
                   longa + "\r\n");
  Diagrama::Paleta iguais;
  iguais.fill(kTexto);
  const auto comparar = [&](const char* onde) {
    quadro->definircores(std::nullopt);
    const QImage semcores = imagem();
    quadro->definircores(iguais);
    EXPECT_TRUE(imagem() == semcores) << onde;
  };
  vizinho->setFocus();  // no blinking cursor in the pictures
  comparar("linhas curtas");
  quadro->selecionar({0, 3}, {1, 5});
  comparar("seleção");
  quadro->selecionar({1, 1}, {1, 1});
  QInputMethodEvent compondo(QStringLiteral("\u00E7\u00E3o"), {});
  QApplication::sendEvent(quadro, &compondo);
  comparar("texto sendo composto");
  QInputMethodEvent fim;
  QApplication::sendEvent(quadro, &fim);
  quadro->mostrar({3, 4000});
  quadro->selecionar({3, 3990}, {3, 4010});
  comparar("linha longa");
}

// A long line is laid out in stretches: a keyword that crosses from one to the
// next, and the comment far along, are coloured as on a short line, and so is
// the word that an edit in a later stretch changes.
TEST_F(CoresDasPalavras, LinhaLongaEmTrechos) {
  quadro->definircores(kPaleta);
  std::string longa = "MOSTRAR";
  while (longa.size() < 1022) longa += " a";
  longa.resize(1021);
  longa += " $SE";  // columns 1022 to 1024: across the first stretch's end
  while (longa.size() < 6000) longa += " b";
  const std::size_t barra = longa.size() + 1;
  longa += " | fim";
  quadro->carregar(longa + "\r\n");
  ASSERT_EQ(quadro->folha().pedaco(0).substr(1022, 3), "$SE");

  const auto ver = [&](Posicao de, std::size_t n, std::vector<Tipo> esperado) {
    quadro->mostrar({de.linha, de.coluna + n});
    quadro->mostrar(de);
    EXPECT_EQ(tipos(imagem(), de, n), esperado)
        << de.coluna << " em " << quadro->caixade(de).x() << ',' << quadro->caixade(de).y();
  };
  ver({0, 0}, 7, {comando});
  ver({0, 1022}, 3, {chave});
  ver({0, barra}, 5, {comentario});
  ver({0, 3000}, 1, {simples});
  // "$SE" becomes "$SEX": the part in the first stretch loses its colour too.
  quadro->selecionar({0, 1025}, {0, 1025});
  QTest::keyClick(quadro, Qt::Key_X);
  ver({0, 1022}, 4, {simples});
}

}  // namespace
