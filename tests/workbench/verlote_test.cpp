// "Ver arquivo de lote" (F8) linked both ways: the cursor in the program marks
// the batch lines its line made, the cursor in the listing selects the program
// line that made its line, and an edit drops the links until the view is
// built again, so that they never point at lines of an older text.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <cstddef>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apoio.h"
#include "editor/quadro.h"
#include "editor/texto.h"
#include "translator/mapadolote.h"
#include "translator/tradutor.h"
#include "workbench/principal.h"
#include "workbench/verlote.h"

namespace {

using lumivara::LinhasDoLote;
using lumivara::Posicao;

// Lines that make one batch line, none, several (LETRÃO) and one again.
const QString kPrograma = QStringLiteral(u"MOSTRAR Oi\n\nLETRÃO AB\nMOSTRAR Fim");

class VerLote : public teste::TesteBancada {
 protected:
  TVerLote* v() const { return janela->verlote(); }
  // The listing's lines, as the view shows them.
  QStringList lote() const {
    QStringList linhas;
    for (std::string_view l : v()->listagem->folha().linhasvistas())
      linhas << lumivara::textodelinhas(l);
    return linhas;
  }
  // The listing line (from 0) that reads texto.
  std::size_t linhade(const QString& texto) const {
    const qsizetype i = lote().indexOf(texto);
    EXPECT_GE(i, 0) << texto.toStdString();
    return static_cast<std::size_t>(i);
  }
  // Puts the listing's cursor on line de, selecting to line ate's end when given.
  void nolote(int de, std::optional<int> ate = std::nullopt) {
    const auto linha = static_cast<std::size_t>(de);
    if (ate) {
      const auto fim = static_cast<std::size_t>(*ate);
      v()->listagem->selecionar({linha, 0}, {fim, v()->listagem->folha().pedaco(fim).size()});
    } else {
      v()->listagem->selecionar({linha, 0}, {linha, 0});
    }
  }
  void noprograma(std::size_t de, std::size_t ate) {
    janela->programa->selecionar({de, 0}, {ate, 1});
  }
  // The selection in the program as whole lines: {first, last}.
  std::pair<Posicao, Posicao> selecao() const {
    const Posicao a = janela->programa->ancora();
    const Posicao c = janela->programa->cursor();
    return {std::min(a, c), std::max(a, c)};
  }
  bool visivel(std::size_t linha) const {
    const Quadro* l = v()->listagem;
    return l->viewport()->rect().intersects(l->caixade({linha, 0}));
  }
};

TEST_F(VerLote, DoProgramaParaOLote) {
  definir(janela->programa, kPrograma);
  janela->programa->selecionar({3, 2}, {3, 2});
  teclar(janela->programa, Qt::Key_F8);
  ASSERT_TRUE(v()->isVisible());
  const std::size_t oi = linhade(QStringLiteral(" ECHO Oi"));
  const std::size_t fim = linhade(QStringLiteral(" ECHO Fim"));
  ASSERT_GT(fim, oi + 2);  // LETRÃO makes several lines
  // The view opens marking the cursor's line.
  EXPECT_EQ(v()->destacadas(), (LinhasDoLote{fim, fim + 1}));

  struct Caso {
    std::size_t de, ate;  // program lines, from 0
    LinhasDoLote esperado;
    const char16_t* situacao;
  };
  const Caso casos[] = {
      {0, 0, {oi, oi + 1}, u""},
      {1, 1, {}, u"A linha 2 do programa não gera nenhuma linha no arquivo de lote."},
      {2, 2, {oi + 1, fim}, u""},
      {3, 3, {fim, fim + 1}, u""},
      {0, 2, {oi, fim}, u""},
      {1, 3, {oi + 1, fim + 1}, u""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.de << ".." << c.ate);
    noprograma(c.de, c.ate);
    EXPECT_EQ(v()->destacadas(), c.esperado);
    EXPECT_EQ(v()->situacao->text(), QString::fromUtf16(c.situacao));
    const auto [primeira, fim] = v()->listagem->linhasdestacadas();
    EXPECT_EQ((LinhasDoLote{primeira, fim}), c.esperado);
  }
  // A selection that ends at the start of a line does not take that line.
  janela->programa->selecionar({0, 0}, {2, 0});
  EXPECT_EQ(v()->destacadas(), (LinhasDoLote{oi, oi + 1}));
}

TEST_F(VerLote, DoLoteParaOPrograma) {
  definir(janela->programa, kPrograma);
  definir(janela->ajuda, QStringLiteral("Uso: OI"));
  teclar(janela->programa, Qt::Key_F8);
  const std::size_t oi = linhade(QStringLiteral(" ECHO Oi"));
  const std::size_t fim = linhade(QStringLiteral(" ECHO Fim"));
  const int ajuda = static_cast<int>(linhade(QStringLiteral("ECHO Uso: OI")));

  struct Caso {
    int de;
    std::optional<int> ate;
    std::optional<std::pair<std::size_t, std::size_t>> programa;  // lines selected; none: unchanged
  };
  const Caso casos[] = {
      {static_cast<int>(oi), {}, {{0, 0}}},
      {static_cast<int>(oi) + 2, {}, {{2, 2}}},  // inside LETRÃO's lines
      {static_cast<int>(fim), {}, {{3, 3}}},
      {static_cast<int>(oi), static_cast<int>(fim), {{0, 3}}},
      {0, static_cast<int>(oi), {{0, 0}}},  // the header selects nothing of its own
      {static_cast<int>(fim), ajuda, {{3, 3}}},
      {0, {}, {}},  // the header
      {4, {}, {}},  // the header's ECHO ON, after the help jump
      {ajuda, {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.de << ".." << c.ate.value_or(-1));
    janela->programa->selecionar({1, 0}, {1, 0});  // the empty line: marks nothing
    nolote(c.de, c.ate);
    if (c.programa) {
      const auto [primeira, ultima] = selecao();
      EXPECT_EQ(primeira, (Posicao{c.programa->first, 0}));
      EXPECT_EQ(ultima.linha, c.programa->second);
      EXPECT_EQ(ultima.coluna, janela->programa->folha().pedaco(c.programa->second).size());
      EXPECT_TRUE(v()->situacao->text().isEmpty());
    } else {
      EXPECT_EQ(janela->programa->cursor(), (Posicao{1, 0}));
      EXPECT_FALSE(janela->programa->temselecao());
      EXPECT_TRUE(v()->destacadas().empty());
      EXPECT_EQ(
          v()->situacao->text(),
          QStringLiteral(u"Esta parte do arquivo de lote não vem de nenhuma linha do programa."));
    }
  }
}

// Both sides scroll to what the other points at.
TEST_F(VerLote, RolaAteAsLinhasLigadas) {
  QString longo;
  for (int i = 1; i <= 300; ++i) longo += QStringLiteral("MOSTRAR linha %1\n").arg(i);
  definir(janela->programa, longo);
  teclar(janela->programa, Qt::Key_F8);
  const std::size_t alvo = linhade(QStringLiteral(" ECHO linha 250"));
  ASSERT_FALSE(visivel(alvo));
  janela->programa->selecionar({249, 3}, {249, 3});
  EXPECT_EQ(v()->destacadas(), (LinhasDoLote{alvo, alvo + 1}));
  EXPECT_TRUE(visivel(alvo));
  EXPECT_TRUE(visivel(alvo - 2));  // with the lines before it for context

  const std::size_t volta = linhade(QStringLiteral(" ECHO linha 20"));
  nolote(static_cast<int>(volta));
  EXPECT_EQ(janela->programa->cursor(), (Posicao{19, 16}));
  EXPECT_TRUE(janela->programa->viewport()->rect().contains(janela->programa->caixade({19, 0})));
}

// After an edit of either text the links are dropped at once, and come back
// with the view built again after the pause, pointing at the new lines.
TEST_F(VerLote, EdicaoNuncaDeixaLigacaoVelha) {
  definir(janela->programa, kPrograma);
  teclar(janela->programa, Qt::Key_F8);
  const std::string tamanho = std::to_string(janela->tradutor.compilado().size());
  struct Caso {
    const char* nome;
    Quadro* editor;
    const char* digitado;
  };
  // Each moves " ECHO Oi" one line down: a program line before it, or the
  // help jump the first help line brings into the header.
  const Caso casos[] = {
      {"uma linha no programa", janela->programa, "MOSTRAR Novo"},
      {"a primeira linha da ajuda", janela->ajuda, "Uso: OI"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::size_t antes = linhade(QStringLiteral(" ECHO Oi"));
    c.editor->selecionar({}, {});
    c.editor->setFocus();
    QTest::keyClicks(c.editor, QString::fromUtf8(c.digitado));
    if (c.editor == janela->programa) QTest::keyClick(c.editor, Qt::Key_Return);
    EXPECT_FALSE(v()->atualizado());
    EXPECT_TRUE(v()->destacadas().empty());
    EXPECT_FALSE(v()->situacao->text().isEmpty());
    // Neither side follows the other while the listing is older than the text.
    janela->programa->selecionar({0, 0}, {0, 0});
    EXPECT_TRUE(v()->destacadas().empty());
    nolote(static_cast<int>(antes));
    EXPECT_EQ(janela->programa->cursor(), (Posicao{0, 0}));

    QTRY_VERIFY(v()->atualizado());
    const std::size_t oi = linhade(QStringLiteral(" ECHO Oi"));
    const std::size_t linhadooi = 1;  // below "MOSTRAR Novo" since the first row
    EXPECT_EQ(oi, antes + 1);
    janela->programa->selecionar({linhadooi, 2}, {linhadooi, 2});
    EXPECT_EQ(v()->destacadas(), (LinhasDoLote{oi, oi + 1}));
    nolote(static_cast<int>(oi));
    EXPECT_EQ(selecao().first, (Posicao{linhadooi, 0}));
  }
  // The view's builds write nothing and leave what "Tamanho do projeto" counts.
  EXPECT_EQ(std::to_string(janela->tradutor.compilado().size()), tamanho);
  EXPECT_FALSE(std::filesystem::exists(projeto()));
}

// A build that fails while the view is open shows the failure in the view,
// with its line and explanation, and no box: the lines before it stay linked.
TEST_F(VerLote, FalhaNaAtualizacao) {
  definir(janela->programa, kPrograma);
  teclar(janela->programa, Qt::Key_F8);
  janela->programa->selecionar({3, 11}, {3, 11});
  janela->programa->setFocus();
  QTest::keyClick(janela->programa, Qt::Key_Return);
  QTest::keyClicks(janela->programa, QStringLiteral("COPIAR A.TXT"));
  QTRY_VERIFY(v()->atualizado());
  EXPECT_TRUE(r->vistos.empty());
  EXPECT_TRUE(v()->falha->isVisible());
  EXPECT_EQ(v()->falha->text(),
            QStringLiteral("List index out of bounds (2)\nLinha 5\nCOPIAR precisa da origem e do "
                           "destino: falta a palavra 2 (o destino)"));
  EXPECT_EQ(lote().last(), QStringLiteral(" ECHO Fim"));
  janela->programa->selecionar({0, 0}, {0, 0});
  EXPECT_EQ(v()->destacadas(), (LinhasDoLote{linhade(QStringLiteral(" ECHO Oi")),
                                             linhade(QStringLiteral(" ECHO Oi")) + 1}));
  janela->programa->selecionar({4, 0}, {4, 0});
  EXPECT_TRUE(v()->destacadas().empty());
  EXPECT_EQ(v()->situacao->text(),
            QStringLiteral(u"O arquivo de lote parou antes desta linha do programa."));

  // Mended, the failure goes.
  janela->programa->selecionar({4, 12}, {4, 12});
  QTest::keyClicks(janela->programa, QStringLiteral(" PARA B.TXT"));
  QTRY_VERIFY(v()->atualizado());
  EXPECT_FALSE(v()->falha->isVisible());
  EXPECT_TRUE(lote().contains(QStringLiteral(" COPY A.TXT  B.TXT")));
}

// A new listing replaces only the lines that differ from those shown: the
// reader's cursor on a line that stays is where it was, and nothing of it can
// be undone.
TEST(ListagemDoLote, SoOQueMudouETrocado) {
  struct Caso {
    const char* nome;
    const char *antes, *depois;
  };
  const Caso kCasos[] = {
      {"igual", "A\r\nB\r\nC\r\n", "A\r\nB\r\nC\r\n"},
      {"uma linha no meio", "A\r\nB\r\nC\r\n", "A\r\nX\r\nC\r\n"},
      {"linhas a mais", "A\r\nB\r\nC\r\n", "A\r\nB\r\nX\r\nY\r\nC\r\n"},
      {"linhas a menos", "A\r\nB\r\nX\r\nY\r\nC\r\n", "A\r\nB\r\nC\r\n"},
      {"no fim", "A\r\nB\r\nC\r\n", "A\r\nB\r\nC\r\nD\r\n"},
      {"linha que só cresce", "A\r\nB\r\nC\r\n", "A\r\nB\r\nCC\r\n"},
      {"sem quebra no fim", "A\r\nB\r\nC\r\n", "A\r\nB\r\nC"},
      {"LF dentro da linha e CR sozinho", "A\r\nB\r\nC\r\n", "A\r\nB\r\nC\nD\rE\r\n"},
      {"tudo outro", "A\r\nB\r\nC\r\n", "D\r\nE\r\n"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    TVerLote vista;
    const lumivara::Tradutor tradutor;
    const lumivara::MapaDoLote mapa(tradutor);
    vista.mostrar(c.antes, lumivara::PaginaDoLote::Windows1252, mapa);
    vista.listagem->selecionar({1, 1}, {1, 1});
    vista.mostrar(c.depois, lumivara::PaginaDoLote::Windows1252, mapa);
    // As the editor would load the same bytes, lone CRs as breaks.
    Quadro carregado;
    std::string comoarquivo(c.depois);
    for (std::size_t i = 0; i < comoarquivo.size(); ++i)
      if (comoarquivo[i] == '\r' && (i + 1 == comoarquivo.size() || comoarquivo[i + 1] != '\n'))
        comoarquivo.insert(i + 1, "\n");
    carregado.carregar(comoarquivo);
    QString esperado = carregado.toPlainText();
    if (!std::string_view(c.depois).ends_with('\n')) esperado.chop(1);
    EXPECT_EQ(vista.listagem->toPlainText(), esperado);
    if (std::string_view(c.depois).starts_with("A\r\nB")) {
      EXPECT_EQ(vista.listagem->cursor(), (Posicao{1, 1}));
    }
    EXPECT_FALSE(vista.listagem->folha().podedesfazer());
  }
}

// Builds asked for while one is under way: the one under way and all but
// the latest are dropped, and the latest runs when the first ends.
TEST(ConstrucaoDoLote, SoAUltimaChega) {
  TVerLote vista;
  std::promise<void> solta;
  const std::shared_future<void> soltou = solta.get_future().share();
  std::vector<std::string> chegaram;
  const auto construcao = [](std::string bytes, std::shared_future<void> espera) {
    return [bytes, espera] {
      if (espera.valid()) espera.wait();
      TVerLote::Construido c;
      c.bytes = bytes;
      return c;
    };
  };
  const auto pronto = [&chegaram](TVerLote::Construido& c) { chegaram.push_back(c.bytes); };
  vista.construir(construcao("1", soltou), pronto);
  vista.construir(construcao("2", {}), pronto);
  vista.construir(construcao("3", {}), pronto);
  EXPECT_TRUE(vista.construindo());
  solta.set_value();
  QTRY_VERIFY(!vista.construindo() && !chegaram.empty());
  QTest::qWait(20);
  EXPECT_EQ(chegaram, std::vector<std::string>{"3"});
}

}  // namespace

// The pause after typing builds the listing with the view hidden too, so that
// F8 shows it at once; a failed one is built again by F8, for its error box.
TEST_F(VerLote, ProntoAntesDoF8) {
  definir(janela->programa, kPrograma);
  janela->programa->selecionar({3, 11}, {3, 11});
  janela->programa->setFocus();
  QTest::keyClick(janela->programa, Qt::Key_Return);
  QTest::keyClicks(janela->programa, QStringLiteral("MOSTRAR Novo"));
  QTRY_VERIFY(v()->atualizado() && !v()->construindo());
  EXPECT_FALSE(v()->isVisible());
  EXPECT_TRUE(lote().contains(QStringLiteral(" ECHO Novo")));
  teclar(janela->programa, Qt::Key_F8);
  EXPECT_TRUE(v()->isVisible());
  EXPECT_TRUE(lote().contains(QStringLiteral(" ECHO Novo")));
  janela->programa->selecionar({0, 0}, {0, 0});
  EXPECT_EQ(v()->destacadas(), (LinhasDoLote{linhade(QStringLiteral(" ECHO Oi")),
                                             linhade(QStringLiteral(" ECHO Oi")) + 1}));

  v()->hide();
  janela->programa->selecionar({4, 12}, {4, 12});
  janela->programa->setFocus();
  QTest::keyClick(janela->programa, Qt::Key_Return);
  QTest::keyClicks(janela->programa, QStringLiteral("COPIAR A.TXT"));
  QTRY_VERIFY(v()->atualizado() && !v()->construindo());
  EXPECT_TRUE(r->vistos.empty());
  r->fazer([](QWidget* caixa) { caixa->close(); });
  teclar(janela->programa, Qt::Key_F8);
  ASSERT_EQ(r->vistos.size(), 1u);
  EXPECT_EQ(r->vistos.back().objeto, QStringLiteral("erro"));
  EXPECT_EQ(r->vistos.back().informativo,
            QStringLiteral("Linha 6\nCOPIAR precisa da origem e do destino: falta a palavra 2 "
                           "(o destino)"));
}
