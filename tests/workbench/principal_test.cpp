// The main window as the user meets it: caption, menu table, focus and Tab,
// the edit keys that act on `programa` wherever the focus is, Ctrl+I that
// does nothing, and the error box in which every failed command ends.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "apoio.h"
#include "workbench/caixadeerro.h"
#include "workbench/principal.h"
#include "workbench/quadro.h"

namespace {

using teste::TesteBancada;

class Principal : public TesteBancada {};

TEST_F(Principal, ComecaVaziaComOFocoNoPrograma) {
  EXPECT_EQ(janela->windowTitle(), QStringLiteral(u"Criador de programas - Código Lumivara"));
  EXPECT_EQ(janela->windowIconText(), QStringLiteral(u"Criador de programas - Código Lumivarino"));
  // Qt would add the display name to every caption where the system shows it.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  EXPECT_TRUE(janela->programa->toPlainText().isEmpty());
  EXPECT_TRUE(janela->ajuda->toPlainText().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), janela->programa);
  EXPECT_EQ(janela->centralWidget()->size(), QSize(537, 336));
  EXPECT_EQ(janela->programa->geometry(), QRect(0, 0, 353, 337));
  EXPECT_EQ(janela->a->geometry(), QRect(360, 0, 177, 329));
  EXPECT_EQ(janela->a->title(), QStringLiteral("Ajuda do seu programa:"));
  EXPECT_EQ(janela->ajuda->geometry(), QRect(8, 24, 161, 297));
  EXPECT_EQ(janela->programa->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(janela->programa->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(janela->ajuda->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(janela->ajuda->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(janela->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(janela->minimumSize(), janela->maximumSize());
  // Only the main window is shown.
  for (QWidget* outra : QApplication::topLevelWidgets()) {
    if (outra != janela) {
      EXPECT_FALSE(outra->isVisible()) << outra->metaObject()->className();
    }
  }
}

struct ItemEsperado {
  const char16_t* menu;
  const char16_t* legenda;  // nullptr: a separator
  const char* atalho;
};

TEST_F(Principal, TabelaDoMenu) {
  const ItemEsperado esperados[] = {
      {u"&Arquivo", u"&Novo", "Ctrl+N"},
      {u"&Arquivo", u"&Abrir...", "Ctrl+A"},
      {u"&Arquivo", u"&Abrir ajuda...", "Ctrl+J"},
      {u"&Arquivo", u"&Salvar como...", "Ctrl+S"},
      {u"&Arquivo", u"&Salvar ajuda como...", "Ctrl+U"},
      {u"&Arquivo", u"&Fazer arquivo executável...", "Ctrl+E"},
      {u"&Arquivo", nullptr, ""},
      {u"&Arquivo", u"&Imprimir", "Ctrl+I"},
      {u"&Arquivo", u"&Sair", "Alt+F4"},
      {u"&Editar", u"&Recortar", "Ctrl+X"},
      {u"&Editar", u"&Copiar", "Ctrl+C"},
      {u"&Editar", u"Co&lar", "Ctrl+V"},
      {u"&Editar", u"&Selecionar tudo", "Ctrl+T"},
      {u"&Projeto", u"&Executar F5", "F5"},
      {u"&Projeto", u"Tamanho do projeto...", ""},
      {u"&Ajuda", u"&Ajuda", "F1"},
      {u"&Ajuda", u"&Sobre", ""},
  };
  std::vector<std::tuple<QString, QString, QString, bool>> vistos;
  QStringList menus;
  for (QAction* m : janela->menuBar()->actions()) {
    menus << m->text();
    EXPECT_TRUE(m->isEnabled()) << m->text().toStdString();
    for (QAction* item : m->menu()->actions())
      vistos.emplace_back(m->text(), item->isSeparator() ? QString() : item->text(),
                          item->shortcut().toString(QKeySequence::PortableText), item->isEnabled());
  }
  EXPECT_EQ(menus, (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("&Editar"),
                                QStringLiteral("&Projeto"), QStringLiteral("&Ajuda")}));
  ASSERT_EQ(vistos.size(), std::size(esperados));
  for (std::size_t i = 0; i < vistos.size(); ++i) {
    const auto& [menu, legenda, atalho, ativo] = vistos[i];
    const ItemEsperado& e = esperados[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(menu, QString::fromUtf16(e.menu));
    EXPECT_EQ(legenda, e.legenda ? QString::fromUtf16(e.legenda) : QString());
    EXPECT_EQ(atalho, QString::fromLatin1(e.atalho));
    EXPECT_TRUE(ativo);
  }
}

// Tab inserts a tab and leaves the focus where it is, in both editors.
TEST_F(Principal, TabInsereTabulacao) {
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    SCOPED_TRACE(editor->objectName().toStdString());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("a"));
    teclar(editor, Qt::Key_Tab);
    QTest::keyClicks(editor, QStringLiteral("b"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("a\tb"));
    EXPECT_EQ(QApplication::focusWidget(), editor);
  }
}

// Selects [inicio, fim) of the first line of an editor.
void selecionar(Quadro* editor, std::size_t inicio, std::size_t fim) {
  editor->selecionar({0, inicio}, {0, fim});
}

// With the focus and a selection in `ajuda`, the edit keys act on `programa`.
TEST_F(Principal, AtalhosDeEdicaoAgemNoProgramaComOFocoNaAjuda) {
  QClipboard* area = QGuiApplication::clipboard();
  definir(janela->programa, QStringLiteral("abc def"));
  definir(janela->ajuda, QStringLiteral("xyz"));
  selecionar(janela->programa, 4, 7);
  janela->ajuda->setFocus();
  janela->ajuda->selectAll();
  ASSERT_EQ(QApplication::focusWidget(), janela->ajuda);

  area->setText(QStringLiteral("antes"));
  teclar(janela->ajuda, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(area->text(), QStringLiteral("def"));

  teclar(janela->ajuda, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(area->text(), QStringLiteral("def"));
  EXPECT_EQ(janela->programa->toPlainText(), QStringLiteral("abc "));

  // Nothing selected in `programa`: Ctrl+C copies nothing.
  area->setText(QStringLiteral("colado"));
  teclar(janela->ajuda, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(area->text(), QStringLiteral("colado"));

  teclar(janela->ajuda, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(janela->programa->toPlainText(), QStringLiteral("abc colado"));

  teclar(janela->ajuda, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(janela->programa->selectedText(), QStringLiteral("abc colado"));

  // `ajuda` was never the target: its text and selection are as they were.
  EXPECT_EQ(janela->ajuda->toPlainText(), QStringLiteral("xyz"));
  EXPECT_EQ(janela->ajuda->selectedText(), QStringLiteral("xyz"));
  EXPECT_EQ(QApplication::focusWidget(), janela->ajuda);
  EXPECT_TRUE(r->vistos.empty());
}

// Alt with a menu's letter opens that menu from either editor; nothing is
// typed. (Alt+A is shared by "&Arquivo" and "&Ajuda", and Qt takes turns.)
TEST_F(Principal, AltComLetraAbreOMenu) {
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    SCOPED_TRACE(editor->objectName().toStdString());
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return janela->Editar1->isVisible(); }, 2000));
    // Escape closes the menu, a second one leaves the menu bar.
    QTest::keyClick(janela->Editar1, Qt::Key_Escape);
    QTest::keyClick(janela->menuBar(), Qt::Key_Escape);
    teste::ativar(janela);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
  }
}

// Ctrl+A is "&Abrir...", not select-all, in either editor.
TEST_F(Principal, CtrlAAbreUmPrograma) {
  definir(janela->ajuda, QStringLiteral("xyz"));
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    editor->setFocus();
    r->cancelar();
    teclar(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(editor->temselecao());
  }
  EXPECT_EQ(r->objetos(), (QStringList{QStringLiteral("abrir"), QStringLiteral("abrir")}));
}

// The system's keyboard gives Ctrl+I the text of a tab; the item that takes
// the key must keep it from both editors, and do nothing itself.
TEST_F(Principal, CtrlINaoFazNada) {
  definir(janela->programa, QStringLiteral("abc"));
  definir(janela->ajuda, QStringLiteral("xyz"));
  for (Quadro* editor : {janela->programa, janela->ajuda}) {
    editor->setFocus();
    QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_I, QStringLiteral("\t"),
                        Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_I, QStringLiteral("\t"),
                        Qt::ControlModifier);
  }
  janela->Imprimir1->trigger();
  EXPECT_EQ(janela->programa->toPlainText(), QStringLiteral("abc"));
  EXPECT_EQ(janela->ajuda->toPlainText(), QStringLiteral("xyz"));
  EXPECT_EQ(janela->windowTitle(), TForm1::legenda());
  EXPECT_TRUE(r->vistos.empty());
}

TEST_F(Principal, SairFechaSemPerguntar) {
  definir(janela->programa, QStringLiteral("não salvo"));
  acionar(janela->Sair1);
  EXPECT_FALSE(janela->isVisible());
  EXPECT_TRUE(r->vistos.empty());
}

// The error box of a failed command: the application's title, a stop icon,
// OK, the message with its full stop, and the program line of a build.
TEST_F(Principal, CaixaDeErro) {
  r->arquivo(windows() / "nada.lum");
  r->botao(QMessageBox::No);
  r->botao(QMessageBox::Ok);
  acionar(janela->Abrir1);
  ASSERT_EQ(r->vistos.size(), 3u);
  const teste::Modal& erro = r->vistos[2];
  EXPECT_EQ(erro.objeto, QStringLiteral("erro"));
  EXPECT_EQ(erro.titulo, QStringLiteral(u"Criador de programas - Código Lumivarino"));
  EXPECT_EQ(erro.icone, QMessageBox::Critical);
  EXPECT_EQ(erro.botoes, QMessageBox::Ok);
  EXPECT_EQ(erro.texto, QStringLiteral("File not found."));
  EXPECT_TRUE(erro.informativo.isEmpty());

  // A translation failure keeps its message and names the line under it.
  definir(janela->programa, QStringLiteral("MOSTRAR a\n$BLOCO\nMOSTRAR b"));
  r->botao(QMessageBox::Ok);
  acionar(janela->Executar1);
  ASSERT_EQ(r->vistos.size(), 4u);
  EXPECT_EQ(r->vistos[3].texto, QStringLiteral("List index out of bounds (1)"));
  EXPECT_EQ(r->vistos[3].informativo, QStringLiteral("Linha 2"));
}

TEST(TextoDoErro, PontoFinalQuandoOUltimoCodigoPassaDoPonto) {
  const std::pair<const char16_t*, const char16_t*> casos[] = {
      {u"File not found", u"File not found."},
      {u"I/O error 28", u"I/O error 28."},
      {u"List index out of bounds (1)", u"List index out of bounds (1)"},
      {u"Fim.", u"Fim."},
      {u"traço-", u"traço-"},      // "-" comes before "."
      {u"barra/", u"barra/."},     // "/" comes after it
      {u"não há solução", u"não há solução."},
      {u"", u""},
  };
  for (const auto& [mensagem, esperado] : casos)
    EXPECT_EQ(lumivara::textodoerro(QString::fromUtf16(mensagem)), QString::fromUtf16(esperado))
        << QString::fromUtf16(mensagem).toStdString();
}

// No failure escapes a command, whatever it throws.
TEST_F(Principal, NenhumaFalhaSaiDoComando) {
  struct Estranho {};
  const std::pair<std::function<void()>, const char16_t*> casos[] = {
      {[] { throw lumivara::ErroES(lumivara::CodigoES::AcessoNegado); }, u"File access denied."},
      {[] { throw lumivara::ErroBancada(QStringLiteral(u"Sem memória")); }, u"Sem memória."},
      {[] { throw std::bad_alloc(); }, u"std::bad_alloc."},
      {[] { throw Estranho(); }, u"Erro desconhecido."},
  };
  for (const auto& [comando, esperado] : casos) {
    r->botao(QMessageBox::Ok);
    lumivara::executarcomando(comando);
    EXPECT_FALSE(r->pendente());
    ASSERT_FALSE(r->vistos.empty());
    EXPECT_EQ(r->vistos.back().texto, QString::fromUtf16(esperado));
  }
}

}  // namespace
