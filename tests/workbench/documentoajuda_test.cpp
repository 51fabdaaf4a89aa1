// The help document's window: F1's icon opens it, the sections the
// diagnostics name open it at their heading, its search finds a text with or
// without accents, and nothing typed changes the document.
#include "workbench/documentoajuda.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "apoio.h"
#include "editor/dica.h"
#include "editor/quadro.h"
#include "editor/texto.h"
#include "translator/linhas.h"
#include "translator/secoesdaajuda.h"
#include "util/dobra.h"
#include "workbench/ajuda.h"
#include "workbench/caixadeerro.h"
#include "workbench/principal.h"
#include "workbench/verificacao.h"

namespace {

class JanelaDaAjuda : public teste::TesteBancada {
 protected:
  // The line (from 1) at the top of the view and the caret's line.
  static std::size_t topo(const TDocumentoAjuda* d) {
    return static_cast<std::size_t>(d->texto->verticalScrollBar()->value()) + 1;
  }
  static std::size_t linhadocursor(const TDocumentoAjuda* d) {
    return d->texto->cursor().linha + 1;
  }
  // The heading's line of section numero; 0 when there is none.
  static std::size_t linhade(const TDocumentoAjuda* d, const QString& numero) {
    const lumivara::SecaoDaAjuda* s = lumivara::acharsecao(d->secoes(), numero.toStdString());
    return s ? s->linha : 0;
  }
  // The window stands at section numero: its heading at the top of the view,
  // the caret on it, the list's row on it.
  static void naseção(const TDocumentoAjuda* d, const QString& numero) {
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    const std::size_t linha = linhade(d, numero);
    ASSERT_GT(linha, 0u) << numero.toStdString();
    EXPECT_EQ(topo(d), linha) << numero.toStdString();
    EXPECT_EQ(linhadocursor(d), linha) << numero.toStdString();
    ASSERT_NE(d->lista->currentItem(), nullptr);
    EXPECT_EQ(d->lista->currentItem()->data(Qt::UserRole).toString(), numero);
  }
  static std::string linhadotexto(const TDocumentoAjuda* d, std::size_t linha) {
    return std::string(d->texto->folha().pedaco(linha - 1));
  }
};

// The document shown is the one in the source tree; each section named
// opens the one window at its heading, and a section that does not exist
// leaves it where it was.
TEST_F(JanelaDaAjuda, AbreNaSecaoQueALigacaoNomeia) {
  const auto fonte =
      std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "doc" / "ajuda-lumivara.txt";
  std::ifstream arquivo(fonte, std::ios::binary);
  const std::string esperado =
      lumivara::textodaajuda(std::string{std::istreambuf_iterator<char>(arquivo), {}});

  for (const char* numero : {"9", "18.6", "21", "1", "16.2"}) {
    janela->abrirajuda(QString::fromLatin1(numero));
    naseção(janela->documentoajuda(), QString::fromLatin1(numero));
  }
  TDocumentoAjuda* d = janela->documentoajuda();
  std::vector<std::string_view> linhas;
  lumivara::Linhas::detexto(esperado).percorrer([&](std::string_view l) { linhas.push_back(l); });
  // The editor has the empty line after the last line break.
  ASSERT_EQ(d->texto->folha().pedacos(), linhas.size() + 1);
  EXPECT_EQ(d->texto->folha().pedaco(linhas.size()), "");
  for (std::size_t i = 0; i < linhas.size(); ++i)
    EXPECT_EQ(d->texto->folha().pedaco(i), linhas[i]) << "linha " << i + 1;
  EXPECT_EQ(janela->findChildren<TDocumentoAjuda*>().size(), 1);
  EXPECT_EQ(d->texto->font(), janela->programa->font());
  EXPECT_EQ(d->lista->count(), static_cast<int>(d->secoes().size()));
  // No title is cut: one wider than the list ("18. ARMADILHAS DO DOS (LEIA
  // ANTES DE ENTREGAR O SEU PROGRAMA!)") goes on in a row below, inside it.
  QApplication::processEvents();
  const QFontMetrics medida(d->lista->font());
  const int largura = d->lista->viewport()->width();
  int compridos = 0;
  for (int i = 0; i < d->lista->count(); ++i) {
    const QRect r = d->lista->visualItemRect(d->lista->item(i));
    EXPECT_LE(r.right(), largura) << d->lista->item(i)->text().toStdString();
    if (medida.horizontalAdvance(d->lista->item(i)->text()) > r.width()) {
      ++compridos;
      EXPECT_GE(r.height(), 2 * medida.lineSpacing()) << d->lista->item(i)->text().toStdString();
    }
  }
  EXPECT_GT(compridos, 0) << "nenhum título mais largo que a lista: o teste não prova nada";
  EXPECT_FALSE(d->lista->horizontalScrollBar()->isVisible());

  janela->abrirajuda(QStringLiteral("99"));
  naseção(d, QStringLiteral("16.2"));

  // A row of the list jumps to its section; moving the caret moves the row.
  d->lista->setCurrentRow(2);
  naseção(d, d->lista->item(2)->data(Qt::UserRole).toString());
  const std::size_t onze = linhade(d, QStringLiteral("11"));
  d->texto->selecionar({onze + 3, 0}, {onze + 3, 0});
  EXPECT_EQ(d->lista->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("11"));

  teste::ativar(d);
  QTest::keyClick(d->texto, Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
  janela->abrirajuda();  // shown again where it was
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->lista->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("11"));
}

// Forwards, backwards, round the end, with or without accents and case; a
// text that is not there says so.
TEST_F(JanelaDaAjuda, BuscaAchaEMove) {
  janela->abrirajuda(QStringLiteral("1"));
  TDocumentoAjuda* d = janela->documentoajuda();
  const auto selecionado = [d] {
    const lumivara::Posicao de = std::min(d->texto->ancora(), d->texto->cursor());
    const lumivara::Posicao ate = std::max(d->texto->ancora(), d->texto->cursor());
    EXPECT_EQ(de.linha, ate.linha);
    return std::pair{de, linhadotexto(d, de.linha + 1).substr(de.coluna, ate.coluna - de.coluna)};
  };

  d->busca->setText(QStringLiteral("veja a secao"));
  QTest::keyClick(d->busca, Qt::Key_Return);
  const auto [primeira, texto1] = selecionado();
  EXPECT_EQ(lumivara::qtdecp1252(texto1), QStringLiteral(u"veja a seção"));
  EXPECT_GE(primeira.linha + 1, linhade(d, QStringLiteral("1")));
  EXPECT_FALSE(d->situacao->isVisible());

  QTest::mouseClick(d->proxima, Qt::LeftButton);
  const auto [segunda, texto2] = selecionado();
  // Far below the first: brought into view with lines above it.
  EXPECT_GT(segunda.linha + 1, topo(d) + 1);
  EXPECT_LT(segunda.linha + 1, topo(d) + 10);
  EXPECT_TRUE(primeira < segunda);
  EXPECT_EQ(lumivara::dobrar(texto2), "veja a secao");
  QTest::mouseClick(d->anterior, Qt::LeftButton);
  EXPECT_EQ(selecionado().first, primeira);

  // Upper case and accents typed where the text has none.
  d->busca->setText(QStringLiteral(u"ÍNDICE"));
  ASSERT_TRUE(d->buscar());
  EXPECT_EQ(selecionado().second, "\xCDNDICE");
  EXPECT_TRUE(d->situacao->isVisible()) << "a busca passou do fim e voltou ao começo";

  // Only the first lines have "ÍNDICE": backwards from there goes round.
  ASSERT_TRUE(d->buscar(true));
  EXPECT_EQ(selecionado().second, "\xCDNDICE");
  EXPECT_TRUE(d->situacao->text().contains(QStringLiteral("fim")));

  const lumivara::Posicao antes = d->texto->cursor();
  for (const QString& ausente : {QStringLiteral("xyzzy quux"), QStringLiteral(u"→")}) {
    d->busca->setText(ausente);
    EXPECT_FALSE(d->buscar());
    EXPECT_TRUE(d->situacao->isVisible());
    EXPECT_TRUE(d->situacao->text().contains(ausente));
    EXPECT_EQ(d->texto->cursor(), antes);
  }
}

// The view is read-only: keys, the clipboard and the context menu's edits
// leave the document as it was.
TEST_F(JanelaDaAjuda, NadaDigitadoMudaODocumento) {
  janela->abrirajuda(QStringLiteral("3"));
  TDocumentoAjuda* d = janela->documentoajuda();
  const std::string antes = d->texto->folha().tudo();
  teste::ativar(d);
  d->texto->setFocus();
  QApplication::clipboard()->setText(QStringLiteral("colado"));
  QTest::keyClicks(d->texto, QStringLiteral("abc XYZ"));
  for (const auto& [tecla, modificadores] :
       std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
           {Qt::Key_Return, Qt::NoModifier},
           {Qt::Key_Backspace, Qt::NoModifier},
           {Qt::Key_Delete, Qt::NoModifier},
           {Qt::Key_Tab, Qt::NoModifier},
           {Qt::Key_V, Qt::ControlModifier},
           {Qt::Key_X, Qt::ControlModifier},
           {Qt::Key_Z, Qt::ControlModifier}}) {
    d->texto->selecionar({40, 0}, {41, 5});
    QTest::keyClick(d->texto, tecla, modificadores);
  }
  d->texto->paste();
  d->texto->cut();
  EXPECT_EQ(d->texto->folha().tudo(), antes);
  EXPECT_TRUE(d->texto->isReadOnly());
}

// "veja a seção 3" in F7's message is a link to section 3.
TEST_F(JanelaDaAjuda, LigacaoDoVerificarLevaASecao) {
  definir(janela->programa, QStringLiteral("mostrar b\n"));
  teclar(janela->programa, Qt::Key_F7);
  TVerificacao* v = janela->verificacao();
  ASSERT_TRUE(QTest::qWaitFor([v] { return v->lista->topLevelItemCount() == 1; }, 30000));
  v->lista->setCurrentItem(v->lista->topLevelItem(0));
  const QRegularExpressionMatch ligacao =
      QRegularExpression(QStringLiteral("<a href=\"([^\"]+)\">([^<]+)</a>"))
          .match(v->mensagem->text());
  ASSERT_TRUE(ligacao.hasMatch()) << v->mensagem->text().toStdString();
  EXPECT_EQ(ligacao.captured(2), QStringLiteral(u"seção 3"));
  EXPECT_TRUE(v->mensagem->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
  emit v->mensagem->linkActivated(ligacao.captured(1));
  naseção(janela->documentoajuda(), QStringLiteral("3"));
}

// "veja a seção 3" in the tooltip of a mark is a link to section 3; the
// tooltip goes once the section is open.
TEST_F(JanelaDaAjuda, LigacaoDaDicaLevaASecao) {
  definir(janela->programa, QStringLiteral("MOSTRAR a\nmostrar b\n"));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !janela->programa->marcas().empty(); }, 30000));
  const QPoint palavra = janela->programa->caixade({1, 2}).center();
  QHelpEvent sobre(QEvent::ToolTip, palavra, janela->programa->viewport()->mapToGlobal(palavra));
  QApplication::sendEvent(janela->programa->viewport(), &sobre);
  Dica* dica = janela->programa->findChild<Dica*>(QStringLiteral("dica"));
  ASSERT_NE(dica, nullptr);
  ASSERT_TRUE(dica->isVisible());
  const QRegularExpressionMatch ligacao =
      QRegularExpression(QStringLiteral("<a href=\"([^\"]+)\">([^<]+)</a>")).match(dica->text());
  ASSERT_TRUE(ligacao.hasMatch()) << dica->text().toStdString();
  EXPECT_EQ(ligacao.captured(2), QStringLiteral(u"seção 3"));
  EXPECT_TRUE(dica->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
  emit dica->linkActivated(ligacao.captured(1));
  EXPECT_FALSE(dica->isVisible());
  naseção(janela->documentoajuda(), QStringLiteral("3"));
}

// The error box of a failed build offers the section that explains the
// failure; its button opens the help there, and OK does not.
TEST_F(JanelaDaAjuda, CaixaDaFalhaLevaASecao) {
  definir(janela->programa, QStringLiteral(u"MOSTRAR a\nOPÇÕES\n"));
  const QString legenda = QStringLiteral(u"Ver a seção 16.2 da ajuda");
  r->fazer([&](QWidget* modal) {
    QPushButton* botao = nullptr;
    for (QPushButton* b : modal->findChildren<QPushButton*>())
      if (b->text() == legenda) botao = b;
    ASSERT_NE(botao, nullptr);
    botao->click();
  });
  acionar(janela->Executar1);
  EXPECT_EQ(r->objetos(), QStringList{QStringLiteral("erro")});
  TDocumentoAjuda* d = janela->documentoajuda();
  naseção(d, QStringLiteral("16.2"));
  EXPECT_NE(linhadotexto(d, topo(d)).find("List index out of bounds"), std::string::npos);
  // The caret still went to the failing line.
  EXPECT_EQ(janela->programa->cursor().linha, 1u);

  d->close();
  r->botao(QMessageBox::Ok);
  acionar(janela->Executar1);
  EXPECT_FALSE(d->isVisible());
}

// A button for each section named, and the one pressed is returned.
TEST_F(JanelaDaAjuda, CaixaDeErroComSecoes) {
  const struct {
    QString legenda;
    QString esperado;
  } casos[] = {{QStringLiteral(u"Ver a seção 18.3 da ajuda"), QStringLiteral("18.3")},
               {QStringLiteral(u"Ver a seção 9 da ajuda"), QStringLiteral("9")},
               {QStringLiteral("OK"), QString()}};
  for (const auto& caso : casos) {
    r->fazer([&](QWidget* modal) {
      auto* caixa = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(caixa, nullptr);
      EXPECT_EQ(caixa->defaultButton(), caixa->button(QMessageBox::Ok));
      for (QAbstractButton* b : caixa->buttons())
        if (b->text() == caso.legenda) return b->click();
      ADD_FAILURE() << caso.legenda.toStdString();
      caixa->reject();
    });
    EXPECT_EQ(lumivara::mostrarerro(QStringLiteral("Falhou"), {QStringLiteral("Linha 1")},
                                    {QStringLiteral("18.3"), QStringLiteral("9")}),
              caso.esperado);
  }
}

// F1, then a double-click on its icon: the modal window closes and the
// document opens.
TEST_F(JanelaDaAjuda, IconeDoF1AbreAJanela) {
  r->fazer([&](QWidget* modal) {
    auto* form3 = qobject_cast<TForm3*>(modal);
    ASSERT_NE(form3, nullptr);
    QTest::mouseDClick(form3->OleContainer1, Qt::LeftButton);
  });
  teclar(janela->programa, Qt::Key_F1);
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return janela->documentoajuda() && janela->documentoajuda()->isVisible(); }, 30000));
  EXPECT_EQ(janela->documentoajuda()->windowTitle(), QStringLiteral(u"Ajuda do Código Lumivara"));
}

// With the document nowhere, the error box says where it was expected.
TEST_F(JanelaDaAjuda, SemODocumentoDizOndeEleDeveriaEstar) {
  const QStringList antes = TDocumentoAjuda::lugares;
  const QString faltando = temporaria().string().c_str() + QStringLiteral("/ajuda-lumivara.txt");
  TDocumentoAjuda::lugares = {QStringLiteral(":/nada.txt"), faltando};
  r->botao(QMessageBox::Ok);
  lumivara::executarcomando([this] { janela->abrirajuda(QStringLiteral("9")); });
  TDocumentoAjuda::lugares = antes;
  EXPECT_EQ(r->erros(), QStringList{QStringLiteral(u"Não foi possível ler o documento de ajuda. "
                                                   u"Ele deveria estar em \"%1\".")
                                        .arg(faltando)});
  EXPECT_EQ(janela->documentoajuda(), nullptr);
  EXPECT_TRUE(TDocumentoAjuda::instalado().endsWith(QStringLiteral("/ajuda-lumivara.txt")));
}

}  // namespace
