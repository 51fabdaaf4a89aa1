// "&Verificar" (F7): the diagnostics window lists both texts' diagnostics,
// and Enter or a double-click on a row puts the caret at its place in the
// editor it belongs to. It shows, as the explanation of a failed build does,
// what the window's one Revisao found, which reads the texts once for each
// change.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <atomic>
#include <cstddef>
#include <vector>

#include "apoio.h"
#include "editor/quadro.h"
#include "translator/observador.h"
#include "workbench/principal.h"
#include "workbench/revisao.h"
#include "workbench/verificacao.h"
#include "workbench/verlote.h"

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

// Counts the passes of a Revisao, which start on the pass's thread.
struct Contador : lumivara::Observador {
  std::atomic<int> passes = 0;
  void inicio() override { ++passes; }
};

// F7, F8 and a failed F5 take the latest pass of the window's Revisao. A
// change since (the text, the code page, the folder TEXTO looks in) makes one
// pass of the texts as they are, which also stands for the pass the pause
// would have made.
TEST_F(Verificar, UmaPassadaPorMudanca) {
  Revisao* revisao = janela->revisao();
  const auto quieta = [revisao] {
    return QTest::qWaitFor([revisao] { return !revisao->ocupada(); }, 30000);
  };
  ASSERT_TRUE(quieta());
  Contador contador;
  revisao->observar(&contador);
  TVerificacao* v = janela->verificacao();

  definir(janela->programa, QStringLiteral(u"MOSTRAR 5 €\n  COPIAR a\nTEXTO LEIA.TXT\n"));
  teclar(janela->programa, Qt::Key_F7);  // before the pause is over
  ASSERT_TRUE(quieta());
  EXPECT_EQ(contador.passes, 1);
  EXPECT_EQ(v->lista->topLevelItemCount(), 2);  // COPIAR's word, TEXTO's file

  const QString explicacao = QStringLiteral(
      "Linha %1\nCOPIAR precisa da origem e do destino: falta a palavra 2 (o destino)");
  for (QAction* comando : {janela->Executar1, janela->Verlote1, janela->Verificar1}) {
    SCOPED_TRACE(comando->text().toStdString());
    if (comando != janela->Verificar1) r->botao(QMessageBox::Ok);
    acionar(comando);
    if (comando != janela->Verificar1) {
      ASSERT_EQ(r->vistos.size(), 1u);
      EXPECT_EQ(r->vistos.back().informativo, explicacao.arg(2));
      r->vistos.clear();
    }
    EXPECT_EQ(contador.passes, 1);
  }

  janela->tradutor.definirpagina(lumivara::PaginaDoLote::Dos850);
  acionar(janela->Verificar1);
  EXPECT_EQ(contador.passes, 2);
  EXPECT_EQ(v->lista->topLevelItemCount(), 3);  // and the euro sign, which 850 lacks

  teste::escrever(temporaria() / "LEIA.TXT", "ok\r\n");
  janela->leitor.definirpasta(temporaria());
  acionar(janela->Verificar1);
  EXPECT_EQ(contador.passes, 3);
  EXPECT_EQ(v->lista->topLevelItemCount(), 2);

  // A key moves the failing line: the box explains the text as it is now.
  janela->tradutor.definirpagina(lumivara::PaginaDoLote::Windows1252);
  janela->programa->selecionar({1, 0}, {1, 0});
  teclar(janela->programa, Qt::Key_Return);
  r->botao(QMessageBox::Ok);
  acionar(janela->Executar1);
  ASSERT_EQ(r->vistos.size(), 1u);
  EXPECT_EQ(r->vistos.back().informativo, explicacao.arg(3));
  ASSERT_TRUE(quieta());
  EXPECT_EQ(contador.passes, 4);
  revisao->observar(nullptr);
}

// A list of more diagnostics than the window holds shows the first ones and
// says how many more there are; the summary counts them all.
TEST(VerificarMuitos, ListaLimitadaDizQuantosFaltam) {
  const std::size_t kLinhas = TVerificacao::kLinhas;
  struct Caso {
    std::size_t avisos, erros;  // the errors come after the warnings
    int linhas;
    const char16_t* mais;  // empty when nothing is left out
  };
  const Caso kCasos[] = {
      {0, 0, 0, u""},
      {kLinhas - 1, 1, static_cast<int>(kLinhas), u""},
      {kLinhas, 3, static_cast<int>(kLinhas),
       u"A lista mostra os primeiros 1000; mais 3 não aparecem nela. Corrija os primeiros e "
       u"verifique de novo."},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.avisos + c.erros);
    std::vector<lumivara::Diagnostico> lista;
    for (std::size_t i = 0; i < c.avisos + c.erros; ++i) {
      lumivara::Diagnostico d;
      d.linha = i + 1;
      d.coluna = 1;
      d.gravidade = i < c.avisos ? lumivara::Gravidade::Aviso : lumivara::Gravidade::Erro;
      d.mensagem = "m";
      lista.push_back(d);
    }
    TVerificacao v;
    v.mostrar(lista);
    EXPECT_EQ(v.lista->topLevelItemCount(), c.linhas);
    EXPECT_EQ(v.mais->isVisibleTo(&v), *c.mais != u'\0');
    if (*c.mais) {
      EXPECT_EQ(v.mais->text(), QString::fromUtf16(c.mais));
    }
    if (!lista.empty()) {
      EXPECT_EQ(v.resumo->text(), QStringLiteral("&Problemas encontrados: %1 erro(s), %2 aviso(s).")
                                      .arg(c.erros)
                                      .arg(c.avisos));
    }
    // The last row shown still goes to its place.
    if (c.linhas > 0) {
      std::size_t linha = 0;
      QObject::connect(&v, &TVerificacao::ir, [&](bool, std::size_t l, std::size_t) { linha = l; });
      emit v.lista->itemActivated(v.lista->topLevelItem(c.linhas - 1), 0);
      EXPECT_EQ(linha, static_cast<std::size_t>(c.linhas));
    }
  }
}

}  // namespace

namespace {

// The open list follows the typing: a mistake typed with F7 open is listed
// after the pause, the current row stays, and its message is shown whole
// under the list. Esc closes F7 and F8.
TEST_F(Verificar, ListaAbertaSegueODigitadoEEscFecha) {
  definir(janela->programa, QStringLiteral("MOSTRAR a\n"));
  teclar(janela->programa, Qt::Key_F7);
  TVerificacao* v = janela->verificacao();
  ASSERT_TRUE(v->isVisible());
  EXPECT_EQ(v->resumo->text(), QStringLiteral("Nenhum problema encontrado."));
  teste::ativar(janela);
  janela->programa->setFocus();
  definir(janela->programa, QStringLiteral("MOSTRAR a\n  COPIAR a\nmostrar b\n"));
  ASSERT_TRUE(QTest::qWaitFor([v] { return v->lista->topLevelItemCount() == 2; }, 30000));
  EXPECT_EQ(v->resumo->text(), QStringLiteral("&Problemas encontrados: 1 erro(s), 1 aviso(s)."));
  v->lista->setCurrentItem(v->lista->topLevelItem(1));
  const QString longa = QStringLiteral(
      u"Você quis dizer MOSTRAR? Os comandos são escritos em maiúsculas e com "
      u"acento (veja a seção 3 da ajuda).");
  EXPECT_EQ(QTextDocumentFragment::fromHtml(v->mensagem->text()).toPlainText(), longa);
  EXPECT_TRUE(v->mensagem->wordWrap());
  // Another change: the row chosen stays current.
  definir(janela->programa, QStringLiteral("MOSTRAR a\n  COPIAR a\nmostrar b\n  MOVER x\n"));
  ASSERT_TRUE(QTest::qWaitFor([v] { return v->lista->topLevelItemCount() == 3; }, 30000));
  EXPECT_EQ(v->lista->indexOfTopLevelItem(v->lista->currentItem()), 1);
  EXPECT_EQ(QTextDocumentFragment::fromHtml(v->mensagem->text()).toPlainText(), longa);

  teste::ativar(v);
  v->lista->setFocus();
  QTest::keyClick(v->lista, Qt::Key_Escape);
  EXPECT_FALSE(v->isVisible());

  definir(janela->programa, QStringLiteral("MOSTRAR a\n"));
  acionar(janela->Verlote1);
  TVerLote* l = janela->verlote();
  ASSERT_TRUE(l->isVisible());
  teste::ativar(l);
  l->listagem->setFocus();
  QTest::keyClick(l->listagem, Qt::Key_Escape);
  EXPECT_FALSE(l->isVisible());
}

}  // namespace
