// "&Verificar" (F7): the diagnostics window lists both texts' diagnostics,
// and Enter or a double-click on a row puts the caret at its place in the
// editor it belongs to.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "apoio.h"
#include "editor/quadro.h"
#include "workbench/principal.h"
#include "workbench/verificacao.h"

namespace {

class Verificar : public teste::TesteBancada {
 protected:
  QStringList linha(int i) const {
    QStringList textos;
    const QTreeWidgetItem* item = janela->verificacao()->lista->topLevelItem(i);
    for (int c = 0; c < item->columnCount(); ++c) textos << item->text(c);
    return textos;
  }
};

TEST_F(Verificar, ListaEVaiAoLugar) {
  definir(janela->programa, QStringLiteral("MOSTRAR a\nmostrar b\n  COPIAR a\n"));
  definir(janela->ajuda, QStringLiteral("Uso 100%\n"));
  teclar(janela->programa, Qt::Key_F7);
  TVerificacao* v = janela->verificacao();
  ASSERT_TRUE(v->isVisible());
  EXPECT_EQ(v->resumo->text(), QStringLiteral("&Problemas encontrados: 1 erro(s), 2 aviso(s)."));
  const QStringList esperadas[] = {
      {QStringLiteral("Programa"), QStringLiteral("2"), QStringLiteral("1"),
       QStringLiteral("aviso"),
       QStringLiteral(u"Você quis dizer MOSTRAR? Os comandos são escritos em maiúsculas e com "
                      u"acento (veja a seção 3 da ajuda).")},
      {QStringLiteral("Programa"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("erro"),
       QStringLiteral("COPIAR precisa da origem e do destino: falta a palavra 2 (o destino)")},
      {QStringLiteral("Ajuda"), QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("aviso"),
       QStringLiteral(u"O DOS entende % como o começo de uma variável: o sinal some da tela, às "
                      u"vezes com o texto depois dele. Para mostrar um %, escreva %% (veja a "
                      u"seção 18.3 da ajuda).")},
  };
  ASSERT_EQ(v->lista->topLevelItemCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(linha(i), esperadas[i]) << i;
  EXPECT_EQ(v->focusWidget(), v->lista);

  // Enter on the second row: the program's line 3, column 3.
  v->lista->setCurrentItem(v->lista->topLevelItem(1));
  QTest::keyClick(v->lista, Qt::Key_Return);
  EXPECT_EQ(janela->programa->cursor(), (lumivara::Posicao{2, 2}));
  EXPECT_EQ(QApplication::focusWidget(), janela->programa);
  EXPECT_TRUE(v->isVisible());

  // A double-click on the help text's row: the caret goes into ajuda.
  QTreeWidgetItem* ajuda = v->lista->topLevelItem(2);
  const QPoint ponto = v->lista->visualItemRect(ajuda).center();
  QTest::mouseClick(v->lista->viewport(), Qt::LeftButton, {}, ponto);
  QTest::mouseDClick(v->lista->viewport(), Qt::LeftButton, {}, ponto);
  EXPECT_EQ(janela->ajuda->cursor(), (lumivara::Posicao{0, 7}));
  EXPECT_EQ(QApplication::focusWidget(), janela->ajuda);
  EXPECT_EQ(janela->programa->cursor(), (lumivara::Posicao{2, 2}));

  // Again after a fix: the rows follow the text.
  definir(janela->programa, QStringLiteral("MOSTRAR a\n"));
  definir(janela->ajuda, QStringLiteral("Uso\n"));
  acionar(janela->Verificar1);
  EXPECT_EQ(v->lista->topLevelItemCount(), 0);
  EXPECT_EQ(v->resumo->text(), QStringLiteral("Nenhum problema encontrado."));
}

}  // namespace
