// The diagnostic marks of a Revisao pass in the program editor, looked at in
// the pixels the editor draws: a diagnostic's wavy line, its line's tint and
// its message when the mouse rests on it; marks that an edit moves with their
// characters or drops, and a pass's result dropped when the text changed
// while it ran.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/dica.h"
#include "editor/quadro.h"
#include "quadropintado.h"
#include "translator/diagnosticos.h"
#include "translator/leitordedisco.h"
#include "workbench/revisao.h"

namespace {

using lumivara::Posicao;

// A pass of Revisao over an editor alone, its marks and their message.
class RevisaoTeste : public QuadroPintado {
 protected:
  void SetUp() override {
    QuadroPintado::SetUp();
    if (HasFatalFailure()) return;
    revisao = std::make_unique<Revisao>(quadro, nullptr, &leitor,
                                        [] { return lumivara::PaginaDoLote::Windows1252; });
  }
  void TearDown() override {
    revisao.reset();
    QuadroPintado::TearDown();
  }
  void esperar() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !revisao->ocupada(); }, 30000));
  }
  std::vector<std::string> marcas() const {
    std::vector<std::string> v;
    for (const Quadro::Marca& m : quadro->marcas())
      v.push_back(std::to_string(m.de.linha) + ':' + std::to_string(m.de.coluna) + ':' +
                  std::to_string(m.tamanho) + (m.erro ? ":erro" : ":aviso"));
    return v;
  }

  lumivara::LeitorDeDisco leitor;
  std::unique_ptr<Revisao> revisao;
};

TEST_F(RevisaoTeste, MarcasSublinhadasComAMensagem) {
  quadro->carregar("MOSTRAR a\r\nMOSTAR b\r\nCOPIAR A.TXT\r\n");
  esperar();
  ASSERT_EQ(marcas(), (std::vector<std::string>{"1:0:6:aviso", "2:0:6:erro"}));
  const QString mensagem = quadro->marcas()[0].mensagem;
  EXPECT_TRUE(mensagem.contains(QStringLiteral("MOSTRAR"))) << mensagem.toStdString();

  // A wavy line under each word in its severity's colour, the marked lines
  // tinted, the line without a mark not.
  const QImage img = imagem();
  // The wavy line is smoothed: its pixels are near its colour, not all equal to it.
  const auto perto = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           0x40;
  };
  const auto pixels = [&](Posicao de, std::size_t n, const QColor& cor) {
    const QRect caixa = quadro->caixade(de).united(quadro->caixade({de.linha, de.coluna + n - 1}));
    int achados = 0;
    for (int y = caixa.top(); y <= caixa.bottom() + 2; ++y)
      for (int x = caixa.left(); x <= caixa.right(); ++x)
        if (perto(img.pixelColor(x, y), cor)) ++achados;
    return achados;
  };
  const QColor aviso(0xFF, 0xB0, 0x00), erro(0xFF, 0x40, 0x40);
  EXPECT_GT(pixels({1, 0}, 6, aviso), 5);
  EXPECT_EQ(pixels({1, 0}, 6, erro), 0);
  EXPECT_GT(pixels({2, 0}, 6, erro), 5);
  EXPECT_EQ(pixels({2, 0}, 6, aviso), 0);
  EXPECT_EQ(pixels({0, 0}, 9, aviso) + pixels({0, 0}, 9, erro), 0);
  EXPECT_EQ(fundo(img, 0), QColor(Qt::black));
  EXPECT_NE(fundo(img, 1), QColor(Qt::black));
  EXPECT_NE(fundo(img, 2), QColor(Qt::black));
  EXPECT_NE(fundo(img, 1), fundo(img, 2));
  const QRect palavra = quadro->caixade({1, 0}).united(quadro->caixade({1, 5}));

  // The mouse resting on the word shows the message, which names a section
  // of the help: in the tooltip that takes clicks. Beside it, nothing.
  ASSERT_TRUE(temligacoes(mensagem)) << mensagem.toStdString();
  QHelpEvent sobre(QEvent::ToolTip, palavra.center(),
                   quadro->viewport()->mapToGlobal(palavra.center()));
  QApplication::sendEvent(quadro->viewport(), &sobre);
  const Dica* dica = quadro->findChild<Dica*>(QStringLiteral("dica"));
  ASSERT_NE(dica, nullptr);
  EXPECT_TRUE(dica->isVisible());
  EXPECT_EQ(QTextDocumentFragment::fromHtml(dica->text()).toPlainText(), mensagem);
  EXPECT_FALSE(QToolTip::isVisible());
  const QPoint aolado = quadro->caixade({1, 7}).center();
  QHelpEvent fora2(QEvent::ToolTip, aolado, quadro->viewport()->mapToGlobal(aolado));
  QApplication::sendEvent(quadro->viewport(), &fora2);
  EXPECT_FALSE(dica->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000));

  // A message that names no section is in Qt's own tooltip.
  const QString semsecao = quadro->mensagensdalinha(2);
  ASSERT_FALSE(temligacoes(semsecao)) << semsecao.toStdString();
  const QPoint copiar = quadro->caixade({2, 2}).center();
  QHelpEvent sobre2(QEvent::ToolTip, copiar, quadro->viewport()->mapToGlobal(copiar));
  QApplication::sendEvent(quadro->viewport(), &sobre2);
  EXPECT_EQ(QToolTip::text(), semsecao);
  EXPECT_FALSE(dica->isVisible());

  // A screen reader hears it on the cursor's line.
  QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(quadro);
  ASSERT_NE(acessivel, nullptr);
  quadro->selecionar({1, 2}, {1, 2});
  EXPECT_EQ(acessivel->text(QAccessible::Description), mensagem);
  quadro->selecionar({0, 2}, {0, 2});
  EXPECT_NE(acessivel->text(QAccessible::Description), mensagem);
}

// Until the next pass, an edit keeps the marks on characters it did not touch,
// moved with them, and drops the others.
TEST_F(RevisaoTeste, EdicaoMoveOuTiraAsMarcas) {
  quadro->carregar("MOSTRAR a\r\nMOSTAR b\r\nMOSTRAR c\r\nmostrar d\r\n");
  esperar();
  ASSERT_EQ(marcas(), (std::vector<std::string>{"1:0:6:aviso", "3:0:7:aviso"}));

  struct Passo {
    Posicao de, ate;
    const char16_t* texto;
    std::vector<std::string> esperado;
  };
  const Passo kPassos[] = {
      {{0, 0}, {0, 0}, u"\n\n", {"3:0:6:aviso", "5:0:7:aviso"}},  // lines above
      {{0, 0}, {2, 0}, u"", {"1:0:6:aviso", "3:0:7:aviso"}},
      {{1, 8}, {1, 8}, u"x", {"1:0:6:aviso", "3:0:7:aviso"}},  // after the word, same line
      {{1, 4}, {1, 4}, u"R", {"3:0:7:aviso"}},                 // the word itself
      {{2, 3}, {3, 2}, u"", {}},                               // across the marked line
  };
  for (const Passo& p : kPassos) {
    ASSERT_TRUE(quadro->substituir(p.de, p.ate, QString::fromUtf16(p.texto)));
    EXPECT_EQ(marcas(), p.esperado) << QString::fromUtf16(p.texto).toStdString();
    for (const Quadro::Marca& m : quadro->marcas()) {
      const std::string_view marcado =
          quadro->folha().pedaco(m.de.linha).substr(m.de.coluna, m.tamanho);
      EXPECT_TRUE(marcado == "MOSTAR" || marcado == "mostrar") << marcado;
    }
  }
  // The next pass marks the text as it is.
  esperar();
  std::vector<std::string> esperado;
  for (const lumivara::Diagnostico& d :
       lumivara::diagnosticar(quadro->folha().linhasvistas(), lumivara::Linhas{}))
    esperado.push_back(std::to_string(d.linha - 1) + ':' + std::to_string(d.coluna - 1) + ':' +
                       std::to_string(d.tamanho) +
                       (d.gravidade == lumivara::Gravidade::Erro ? ":erro" : ":aviso"));
  EXPECT_EQ(marcas(), esperado);
}

// A key that drops a mark leaves nothing of it: no tint, no message for the
// mouse or a screen reader; the line below keeps its own.
TEST_F(RevisaoTeste, MarcaTiradaNaoAparece) {
  quadro->carregar("MOSTAR b\r\nMOSTAR c\r\nMOSTAR d\r\n");
  esperar();
  ASSERT_EQ(marcas(), (std::vector<std::string>{"0:0:6:aviso", "1:0:6:aviso", "2:0:6:aviso"}));
  quadro->selecionar({1, 4}, {1, 4});
  QTest::keyClick(quadro, Qt::Key_R);
  EXPECT_EQ(marcas(), (std::vector<std::string>{"0:0:6:aviso", "2:0:6:aviso"}));
  const QImage img = imagem();
  EXPECT_NE(fundo(img, 0), QColor(Qt::black));
  EXPECT_EQ(fundo(img, 1), QColor(Qt::black));
  EXPECT_NE(fundo(img, 2), QColor(Qt::black));
  EXPECT_EQ(quadro->mensagensdalinha(1), QString());
  EXPECT_FALSE(quadro->mensagensdalinha(2).isEmpty());
  const QPoint palavra = quadro->caixade({1, 2}).center();
  QHelpEvent sobre(QEvent::ToolTip, palavra, quadro->viewport()->mapToGlobal(palavra));
  QApplication::sendEvent(quadro->viewport(), &sobre);
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000));
  // The other two dropped by keys too (the dead now outnumber the rest), then
  // a line break where the first was: none is left.
  quadro->selecionar({2, 4}, {2, 4});
  QTest::keyClick(quadro, Qt::Key_R);
  quadro->selecionar({0, 0}, {0, 0});
  QTest::keyClick(quadro, Qt::Key_Return);
  EXPECT_EQ(marcas(), std::vector<std::string>{});
  // A line break after a dead mark: the live one below moves down with its line.
  quadro->carregar("MOSTAR b\r\nMOSTAR c\r\n");
  esperar();
  quadro->selecionar({0, 4}, {0, 4});
  QTest::keyClick(quadro, Qt::Key_R);
  quadro->selecionar({0, 0}, {0, 0});
  QTest::keyClick(quadro, Qt::Key_Return);
  EXPECT_EQ(marcas(), std::vector<std::string>{"2:0:6:aviso"});
  EXPECT_FALSE(quadro->mensagensdalinha(2).isEmpty());
  EXPECT_EQ(quadro->mensagensdalinha(1), QString());
}

// A pass that read the text before an edit brings marks of another text:
// they are dropped, and the next pass brings the right ones.
TEST_F(RevisaoTeste, ResultadoDeTextoVelhoDescartado) {
  quadro->carregar("MOSTAR b\r\n");
  esperar();
  ASSERT_EQ(marcas(), std::vector<std::string>{"0:0:6:aviso"});
  QSignalSpy revisadas(revisao.get(), &Revisao::revisada);
  quadro->carregar("MOSTRAR b\r\nMOSTAR c\r\n");
  revisao->revisar();
  quadro->selecionar({1, 0}, {1, 0});
  QTest::keyClick(quadro, Qt::Key_Return);  // the error moves down before the pass ends
  ASSERT_TRUE(revisadas.wait(5000));
  EXPECT_EQ(marcas(), std::vector<std::string>{});
  esperar();
  EXPECT_EQ(marcas(), std::vector<std::string>{"2:0:6:aviso"});
  EXPECT_FALSE(quadro->definirmarcas(quadro->versao() - 1, {}));
  EXPECT_EQ(marcas().size(), 1u);
}

}  // namespace
