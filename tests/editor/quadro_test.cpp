// The editor widget as a user drives it, with real key, mouse and input
// method events: typing and deleting, moving and selecting, undo and redo,
// the clipboard, text the code page cannot hold, scrolling, and what loading
// and setting a text leave in it. The editor stands alone in a window with a
// line edit after it, where Tab would take the focus if the editor let it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editor/folha.h"
#include "editor/quadro.h"
#include "editor/texto.h"
#include "posicaoimpressa.h"
#include "quadronajanela.h"
#include "util/literal1252.h"

namespace {

using lumivara::operator""_cp;
using lumivara::Posicao;

// A key with its modifiers, or typed text (any characters) when texto is set.
struct Toque {
  // The order of the fields is fixed by the tables below, which fill them by position:
  // {Qt::Key_Tab, ctrl} sets tecla and mod and leaves texto null. A null texto is what makes tocar
  // send tecla, so the default has to stay null.
  Qt::Key tecla = Qt::Key_unknown;
  Qt::KeyboardModifiers mod = Qt::NoModifier;
  const char16_t* texto = nullptr;
};

// Just the pointer is kept, not the characters, so the text must outlive the Toque. The string
// literals in the tables do. An empty literal is still not null and would make tocar type nothing
// rather than press a key.
Toque escrito(const char16_t* texto) { return {Qt::Key_unknown, Qt::NoModifier, texto}; }

// Fixture for the tests below. The editor, its window, the line edit beside it and the lists of
// refused characters and pastes are inherited; this class adds ways to send events, the change
// counter and the geometry that turns a place in the text into a point to click.
class QuadroTeste : public QuadroNaJanela {
 protected:
  void SetUp() override {
    // The base class runs first because the connection below needs quadro. A failed ASSERT leaves
    // just the function it is in, so without the HasFatalFailure check this method would go on and
    // use an editor that may not have been made.
    QuadroNaJanela::SetUp();
    if (HasFatalFailure()) return;
    // Counts emissions of the signal, not edits or characters, so a test can ask both whether a
    // text changed and whether one action reported it once.
    QObject::connect(quadro, &Quadro::textChanged, [this] { ++mudancas; });
  }

  // Types texto key by key; characters beyond ASCII come as the keyboard
  // gives them, with no key code.
  void digitar(const QString& texto) {
    // Codes 0x20 to 0x7E go through QTest as real key clicks; the others are built by hand as a
    // press and a release that carry the text and Qt::Key_unknown. The events are sent, not
    // posted, so the editor has handled them by the time digitar returns.
    for (qsizetype i = 0; i < texto.size(); ++i) {
      const char16_t c = texto[i].unicode();
      if (c >= 0x20 && c < 0x7F) {
        QTest::keyClick(quadro, static_cast<char>(c));
        continue;
      }
      QString um(texto[i]);
      // A character beyond U+FFFF takes two UTF-16 units but must arrive in one event. U+1F600 is
      // D83D DE00: the high half is found at i, the low half is added and i moves past it, so the
      // loop does not send it again. The size check covers a high half at the end of the text.
      if (texto[i].isHighSurrogate() && i + 1 < texto.size()) um += texto[++i];
      QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, um);
      QApplication::sendEvent(quadro, &aperta);
      QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, um);
      QApplication::sendEvent(quadro, &solta);
    }
  }

  // Decides by the pointer alone: when texto is set, tecla and mod are ignored.
  void tocar(const Toque& t) {
    if (t.texto)
      digitar(QString::fromUtf16(t.texto));
    else
      QTest::keyClick(quadro, t.tecla, t.mod);
  }

  // An input method's event: text being composed and text committed.
  void metodo(const QString& preedicao, const QString& confirmado) {
    // The two strings are independent. An empty confirmado leaves text merely composed, an empty
    // preedicao ends the composition, and with both set one text is committed while the next is
    // being composed. The attribute list stays empty.
    QInputMethodEvent evento(preedicao, {});
    evento.setCommitString(confirmado);
    QApplication::sendEvent(quadro, &evento);
  }

  // Puts the editor in a known state. The text must fit the code page and both places must exist
  // in it, since they are read back and compared exactly. The ASSERTs end this helper but not the
  // test that called it. The inherited lists recusados and naocolados are not cleared here; tests
  // that compare them do it themselves.
  void preparar(const QString& texto, Posicao ancora, Posicao cursor) {
    ASSERT_TRUE(quadro->setPlainText(texto));
    quadro->selecionar(ancora, cursor);
    ASSERT_EQ(quadro->ancora(), ancora);
    ASSERT_EQ(quadro->cursor(), cursor);
    // Reset last, so that signals from setting the text and the selection are not counted as the
    // work of the action under test.
    mudancas = 0;
  }

  // Splitting at line feeds gives the editor's lines because a line feed stored inside a line
  // shows as U+240A instead. A number past the last line gives an empty string, and each call
  // converts the whole text again.
  QString linha(std::size_t i) const {
    return quadro->toPlainText().split(u'\n').value(static_cast<qsizetype>(i));
  }
  // The height of one row as the tests take it: ponto multiplies it by line numbers and the
  // scrolling tests use it to tell whether a row fits the view.
  int altura() const { return quadro->fontMetrics().lineSpacing(); }

  // Where the editor says its cursor is, in viewport coordinates.
  QRect retangulodocursor() const {
    // The call goes through QWidget, where inputMethodQuery is public, and is still dispatched
    // virtually. The answer is in the widget's coordinates, so the viewport's offset is taken away
    // to get those that mouse events on the viewport use.
    return static_cast<const QWidget*>(quadro)
        ->inputMethodQuery(Qt::ImCursorRectangle)
        .toRect()
        .translated(-quadro->viewport()->pos());
  }

  // A point of the viewport just right of the place p, inside the character
  // that follows it (nearer p than the next place), from the font's widths.
  // The origin is taken from where the editor draws its cursor now.
  QPoint ponto(Posicao p) const {
    const QFontMetrics medida = quadro->fontMetrics();
    const Posicao c = quadro->cursor();
    const QRect r = retangulodocursor();
    const int x0 =
        r.x() - medida.horizontalAdvance(linha(c.linha).left(static_cast<int>(c.coluna)));
    const int y0 = r.y() - static_cast<int>(c.linha) * altura();
    const QString texto = linha(p.linha);
    const int coluna = static_cast<int>(p.coluna);
    // A third of the character's width keeps the point on the near side of its middle, so a click
    // rounds to p and not to the next column: in a character 9 pixels wide it is 3 pixels in. At
    // the end of a line there is no character to measure, and 2 pixels are used.
    const int dentro = coluna < texto.size() ? medida.horizontalAdvance(texto[coluna]) / 3 : 2;
    return {x0 + medida.horizontalAdvance(texto.left(coluna)) + dentro,
            y0 + static_cast<int>(p.linha) * altura() + altura() / 2};
  }

  // Emissions of textChanged since preparar, or since the test last set it to zero.
  int mudancas = 0;
};

// ---- typing and deleting ------------------------------------------------------

TEST_F(QuadroTeste, EdicaoPeloTeclado) {
  // One row: the text and selection to start from, the keys to send, and the text expected
  // afterwards. fim stands for both ends of the selection, so a row also claims that nothing is
  // left selected.
  struct Caso {
    const char* nome;
    const char16_t* antes;
    Posicao ancora, cursor;
    std::vector<Toque> toques;
    const char16_t* depois;
    Posicao fim;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  // clang-format off
  const Caso casos[] = {
      {"digitar", u"", {0, 0}, {0, 0}, {escrito(u"abc")}, u"abc", {0, 3}},
      {"digitar no meio", u"ad", {0, 1}, {0, 1}, {escrito(u"bc")}, u"abcd", {0, 3}},
      {"digitar acentos", u"", {0, 0}, {0, 0}, {escrito(u"ação €")}, u"ação €", {0, 6}},
      {"Enter divide a linha", u"abcd", {0, 2}, {0, 2}, {{Qt::Key_Return}}, u"ab\ncd", {1, 0}},
      {"Enter no fim", u"ab", {0, 2}, {0, 2}, {{Qt::Key_Enter}}, u"ab\n", {1, 0}},
      {"Enter e digitar", u"", {0, 0}, {0, 0},
       {escrito(u"um"), {Qt::Key_Return}, escrito(u"dois")}, u"um\ndois", {1, 4}},
      {"Tab", u"ab", {0, 1}, {0, 1}, {{Qt::Key_Tab}}, u"a\tb", {0, 2}},
      {"Ctrl+Tab não digita", u"ab", {0, 1}, {0, 1}, {{Qt::Key_Tab, ctrl}}, u"ab", {0, 1}},
      {"Alt+Tab não digita", u"ab", {0, 1}, {0, 1}, {{Qt::Key_Tab, Qt::AltModifier}}, u"ab",
       {0, 1}},
      {"Backspace", u"abc", {0, 2}, {0, 2}, {{Qt::Key_Backspace}}, u"ac", {0, 1}},
      {"Backspace junta as linhas", u"ab\ncd", {1, 0}, {1, 0}, {{Qt::Key_Backspace}}, u"abcd",
       {0, 2}},
      {"Backspace no começo", u"ab", {0, 0}, {0, 0}, {{Qt::Key_Backspace}}, u"ab", {0, 0}},
      {"Shift+Backspace", u"abc", {0, 3}, {0, 3}, {{Qt::Key_Backspace, shift}}, u"ab", {0, 2}},
      {"Shift+Backspace junta as linhas", u"ab\ncd", {1, 0}, {1, 0},
       {{Qt::Key_Backspace, shift}}, u"abcd", {0, 2}},
      {"Delete", u"abc", {0, 1}, {0, 1}, {{Qt::Key_Delete}}, u"ac", {0, 1}},
      {"Delete junta as linhas", u"ab\ncd", {0, 2}, {0, 2}, {{Qt::Key_Delete}}, u"abcd", {0, 2}},
      {"Delete no fim", u"ab", {0, 2}, {0, 2}, {{Qt::Key_Delete}}, u"ab", {0, 2}},
      {"Ctrl+Backspace apaga a palavra", u"um dois", {0, 7}, {0, 7},
       {{Qt::Key_Backspace, ctrl}}, u"um ", {0, 3}},
      {"Ctrl+Delete apaga até a palavra seguinte", u"um dois", {0, 0}, {0, 0},
       {{Qt::Key_Delete, ctrl}}, u"dois", {0, 0}},
      {"digitar sobre a seleção", u"abcdef", {0, 1}, {0, 4}, {escrito(u"X")}, u"aXef", {0, 2}},
      {"digitar sobre a seleção de trás para a frente", u"abcdef", {0, 4}, {0, 1},
       {escrito(u"XY")}, u"aXYef", {0, 3}},
      {"digitar sobre linhas selecionadas", u"ab\ncd\nef", {0, 1}, {2, 1}, {escrito(u"X")},
       u"aXf", {0, 2}},
      {"Backspace apaga a seleção", u"abcdef", {0, 4}, {0, 1}, {{Qt::Key_Backspace}}, u"aef",
       {0, 1}},
      {"Delete apaga a seleção", u"ab\ncd", {0, 1}, {1, 1}, {{Qt::Key_Delete}}, u"ad", {0, 1}},
      {"Enter sobre a seleção", u"abcd", {0, 1}, {0, 3}, {{Qt::Key_Return}}, u"a\nd", {1, 0}},
      {"Tab sobre a seleção", u"abc", {0, 0}, {0, 3}, {{Qt::Key_Tab}}, u"\t", {0, 1}},
      {"Ctrl com letra não digita", u"ab", {0, 1}, {0, 1}, {{Qt::Key_Q, ctrl}}, u"ab", {0, 1}},
      {"Escape não digita", u"ab", {0, 1}, {0, 1}, {{Qt::Key_Escape}}, u"ab", {0, 1}},
  };
  // clang-format on
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case sets its text anew, so no row depends on the one before it and rows can be added
    // or moved freely.
    preparar(QString::fromUtf16(c.antes), c.ancora, c.cursor);
    for (const Toque& t : c.toques) tocar(t);
    EXPECT_EQ(quadro->toPlainText(), QString::fromUtf16(c.depois));
    EXPECT_EQ(quadro->cursor(), c.fim);
    EXPECT_EQ(quadro->ancora(), c.fim);
    // Ties the signal to the text in both directions: a key that changes nothing, such as
    // Backspace at {0, 0}, must not report a change, and one that changes the text must. How many
    // times it reports is left open, since a row may hold several keys.
    EXPECT_EQ(mudancas > 0, QString::fromUtf16(c.antes) != QString::fromUtf16(c.depois));
  }
  // Checked once for the whole table, because the list is not cleared between rows: no character
  // typed above, the accents and the euro sign included, may have been refused.
  EXPECT_TRUE(recusados.empty());
}

// Typed characters of the code page reach the text as their bytes.
TEST_F(QuadroTeste, DigitadosViramBytesDoCodigo) {
  // The euro sign shows that a real conversion takes place: U+20AC becomes the byte 80, while
  // cutting the code to its low byte would give AC. The other three have the same value in both,
  // E7, FF and A0.
  digitar(QStringLiteral(u"ç€ÿ\u00A0"));
  EXPECT_EQ(quadro->folha().pedaco(0), "\xE7\x80\xFF\xA0");
}

TEST_F(QuadroTeste, TabNaoTiraOFoco) {
  ASSERT_EQ(QApplication::focusWidget(), quadro);
  digitar(QStringLiteral("a"));
  QTest::keyClick(quadro, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), quadro);
  // Shift+Tab reaches a widget as Key_Backtab, which is a key of its own. It must neither move the
  // focus back nor type anything, so the final text holds just the one tab.
  QTest::keyClick(quadro, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), quadro);
  digitar(QStringLiteral("b"));
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("a\tb"));
  EXPECT_TRUE(vizinho->text().isEmpty());
}

// A read-only editor is moved in, selected and copied from, but no key,
// input method, paste, middle click or screen reader changes its text, and
// Tab leaves it; its owner still replaces the text.
TEST_F(QuadroTeste, SomenteLeitura) {
  // Set once for the whole test. preparar still works afterwards, because setPlainText is the
  // owner's way in and not an edit by the user.
  quadro->setReadOnly(true);
  EXPECT_TRUE(quadro->isReadOnly());
  // Gives Ctrl+V and the middle click something to insert; with an empty clipboard they would
  // leave the text alone for the wrong reason.
  QApplication::clipboard()->setText(QStringLiteral("colado"));
  const QString kTexto = QStringLiteral("MOSTRAR a\nPAUSA");
  const struct {
    const char* nome;
    Toque toque;
  } kEdicoes[] = {
      {"letra", escrito(u"x")},
      {"acento", escrito(u"\u00E9")},
      {"Backspace", {Qt::Key_Backspace}},
      {"Delete", {Qt::Key_Delete}},
      {"Return", {Qt::Key_Return}},
      {"Ctrl+V", {Qt::Key_V, Qt::ControlModifier}},
      {"Ctrl+X", {Qt::Key_X, Qt::ControlModifier}},
      {"Ctrl+Z", {Qt::Key_Z, Qt::ControlModifier}},
      {"Shift+Backspace", {Qt::Key_Backspace, Qt::ShiftModifier}},
  };
  for (const auto& e : kEdicoes) {
    SCOPED_TRACE(e.nome);
    // "MOSTRAR" is selected so that the deleting and cutting keys have something they could
    // remove. With an empty selection at the start, Backspace would change nothing even in an
    // editable text.
    preparar(kTexto, {0, 0}, {0, 7});
    tocar(e.toque);
    EXPECT_EQ(quadro->toPlainText(), kTexto);
    EXPECT_EQ(mudancas, 0);
  }
  preparar(kTexto, {0, 8}, {0, 8});
  metodo(QString(), QStringLiteral("y"));
  const QPoint meio = quadro->caixade({1, 0}).center();
  // Built by hand and sent to the viewport, in whose coordinates caixade gives the box. A middle
  // click is the usual way to paste the selection on X11.
  QMouseEvent clique(QEvent::MouseButtonPress, meio, quadro->viewport()->mapToGlobal(meio),
                     Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(quadro->viewport(), &clique);
  QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(quadro);
  // The tests on the next lines use the pointer, so a missing interface has to end the test here.
  ASSERT_NE(acessivel, nullptr);
  EXPECT_TRUE(acessivel->state().readOnly);
  EXPECT_FALSE(acessivel->state().editable);
  // Goes straight to the text interface and past the handling of keys, so the refusal must also
  // hold on this path.
  acessivel->editableTextInterface()->insertText(0, QStringLiteral("z"));
  EXPECT_EQ(quadro->toPlainText(), kTexto);
  EXPECT_EQ(mudancas, 0);

  // Moving, selecting and copying work as ever.
  QTest::keyClick(quadro, Qt::Key_Down);
  // From {0, 8} Down reaches the second line, Home its column 0 and Shift+End its column 5, which
  // selects PAUSA.
  QTest::keyClick(quadro, Qt::Key_Home);
  QTest::keyClick(quadro, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(quadro->selectedText(), QStringLiteral("PAUSA"));
  QTest::keyClick(quadro, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("PAUSA"));
  QTest::keyClick(quadro, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(quadro->selectedText(), kTexto);
  // Tab goes on to the next widget.
  QTest::keyClick(quadro, Qt::Key_Tab);
  // The whole text is still selected from Ctrl+A, so a Tab that was typed would replace all of it.
  // The focus and the text are both checked for that reason.
  EXPECT_EQ(QApplication::focusWidget(), vizinho);
  EXPECT_EQ(quadro->toPlainText(), kTexto);
  // The owner replaces the text.
  quadro->carregar("ECHO OFF\r\n");
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("ECHO OFF\n"));
}

// Alt with a letter opens the menu that letter marks, or runs a window's
// Alt shortcut, wherever the focus is; a key that nothing takes is typed.
TEST_F(QuadroTeste, AltComLetraFicaParaOsMenus) {
  // The menu bar and the action belong to the window, not to the editor: Alt+A and Alt+K must get
  // past the focused editor to reach them.
  auto* barra = new QMenuBar(janela.get());
  janela->layout()->setMenuBar(barra);
  QMenu* menu = barra->addMenu(QStringLiteral("&Arquivo"));
  menu->addAction(QStringLiteral("&Novo"));
  auto* acao = new QAction(janela.get());
  acao->setShortcut(QKeySequence(Qt::ALT | Qt::Key_K));
  janela->addAction(acao);
  int vezes = 0;
  QObject::connect(acao, &QAction::triggered, [&vezes] { ++vezes; });
  QApplication::processEvents();  // the menu bar takes its letters when laid out
  // Shortcuts act in the active window, and the cases mean something only while the editor has the
  // focus, so both are set again after the menu bar has been added.
  teste::ativar(janela.get());
  quadro->setFocus();

  QTest::keyClick(quadro, Qt::Key_A, Qt::AltModifier);
  EXPECT_TRUE(menu->isVisible());
  // An open menu takes the keyboard, so it must be closed before the next shortcut is tried.
  menu->close();
  QTest::keyClick(quadro, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(vezes, 1);
  EXPECT_TRUE(quadro->toPlainText().isEmpty());
  // No menu or shortcut here uses W, so the same kind of key press falls through to the editor and
  // is typed. It comes last because the check before it needs the text still empty.
  QTest::keyClick(quadro, Qt::Key_W, Qt::AltModifier);
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("w"));
}

// ---- moving and selecting --------------------------------------------------------

TEST_F(QuadroTeste, TeclasDeMovimento) {
  // The table fixes what a word move is: Ctrl+Right passes the word and what separates it from the
  // next, so from {0, 0} it goes past "um " to {0, 3}, and from {3, 0} past "ação, " to {3, 6}. At
  // a line's end it crosses to the next line and stops there. Ctrl+Left goes back to the same
  // stops.
  struct Caso {
    const char* nome;
    Posicao ancora, cursor;
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
    Posicao novaancora, novocursor;
  };
  const Qt::KeyboardModifiers nada = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  // Lines: "um dois" (7), "ab" (2), "" (0), "ação, três" (10).
  // clang-format off
  const Caso casos[] = {
      {"Left", {0, 3}, {0, 3}, Qt::Key_Left, nada, {0, 2}, {0, 2}},
      {"Left no começo da linha", {1, 0}, {1, 0}, Qt::Key_Left, nada, {0, 7}, {0, 7}},
      {"Left no começo do texto", {0, 0}, {0, 0}, Qt::Key_Left, nada, {0, 0}, {0, 0}},
      {"Right", {0, 3}, {0, 3}, Qt::Key_Right, nada, {0, 4}, {0, 4}},
      {"Right no fim da linha", {0, 7}, {0, 7}, Qt::Key_Right, nada, {1, 0}, {1, 0}},
      {"Right na linha vazia", {2, 0}, {2, 0}, Qt::Key_Right, nada, {3, 0}, {3, 0}},
      {"Right no fim do texto", {3, 10}, {3, 10}, Qt::Key_Right, nada, {3, 10}, {3, 10}},
      {"Home", {0, 5}, {0, 5}, Qt::Key_Home, nada, {0, 0}, {0, 0}},
      {"End", {3, 2}, {3, 2}, Qt::Key_End, nada, {3, 10}, {3, 10}},
      {"Ctrl+Home", {3, 4}, {3, 4}, Qt::Key_Home, ctrl, {0, 0}, {0, 0}},
      {"Ctrl+End", {0, 1}, {0, 1}, Qt::Key_End, ctrl, {3, 10}, {3, 10}},
      {"Ctrl+Right à palavra seguinte", {0, 0}, {0, 0}, Qt::Key_Right, ctrl, {0, 3}, {0, 3}},
      {"Ctrl+Right do meio da palavra", {0, 4}, {0, 4}, Qt::Key_Right, ctrl, {0, 7}, {0, 7}},
      {"Ctrl+Right no fim da linha", {0, 7}, {0, 7}, Qt::Key_Right, ctrl, {1, 0}, {1, 0}},
      {"Ctrl+Right sobre letras acentuadas e pontuação", {3, 0}, {3, 0}, Qt::Key_Right, ctrl,
       {3, 6}, {3, 6}},
      {"Ctrl+Right até o fim", {3, 6}, {3, 6}, Qt::Key_Right, ctrl, {3, 10}, {3, 10}},
      {"Ctrl+Left ao começo da palavra", {0, 7}, {0, 7}, Qt::Key_Left, ctrl, {0, 3}, {0, 3}},
      {"Ctrl+Left do meio da palavra", {0, 5}, {0, 5}, Qt::Key_Left, ctrl, {0, 3}, {0, 3}},
      {"Ctrl+Left à palavra anterior", {0, 3}, {0, 3}, Qt::Key_Left, ctrl, {0, 0}, {0, 0}},
      {"Ctrl+Left no começo da linha", {1, 0}, {1, 0}, Qt::Key_Left, ctrl, {0, 7}, {0, 7}},
      {"Ctrl+Left sobre pontuação", {3, 6}, {3, 6}, Qt::Key_Left, ctrl, {3, 0}, {3, 0}},
      {"Up", {1, 0}, {1, 0}, Qt::Key_Up, nada, {0, 0}, {0, 0}},
      {"Up na primeira linha", {0, 3}, {0, 3}, Qt::Key_Up, nada, {0, 3}, {0, 3}},
      {"Down à linha vazia", {1, 2}, {1, 2}, Qt::Key_Down, nada, {2, 0}, {2, 0}},
      {"Down na última linha", {3, 2}, {3, 2}, Qt::Key_Down, nada, {3, 2}, {3, 2}},
      {"Shift+Right", {0, 1}, {0, 1}, Qt::Key_Right, shift, {0, 1}, {0, 2}},
      {"Shift+Right sobre a quebra", {0, 7}, {0, 7}, Qt::Key_Right, shift, {0, 7}, {1, 0}},
      {"Shift+Left estende a seleção", {0, 2}, {0, 4}, Qt::Key_Left, shift, {0, 2}, {0, 3}},
      {"Shift+End", {0, 2}, {0, 2}, Qt::Key_End, shift, {0, 2}, {0, 7}},
      {"Shift+Home", {0, 5}, {0, 5}, Qt::Key_Home, shift, {0, 5}, {0, 0}},
      {"Shift+Down", {0, 0}, {0, 0}, Qt::Key_Down, shift, {0, 0}, {1, 0}},
      {"Shift+Up", {1, 0}, {1, 0}, Qt::Key_Up, shift, {1, 0}, {0, 0}},
      {"Shift+Ctrl+End", {1, 1}, {1, 1}, Qt::Key_End, ctrl | shift, {1, 1}, {3, 10}},
      {"Shift+Ctrl+Home", {1, 1}, {1, 1}, Qt::Key_Home, ctrl | shift, {1, 1}, {0, 0}},
      {"Shift+Ctrl+Left", {0, 7}, {0, 7}, Qt::Key_Left, ctrl | shift, {0, 7}, {0, 3}},
      {"Shift+Ctrl+Right", {0, 0}, {0, 0}, Qt::Key_Right, ctrl | shift, {0, 0}, {0, 3}},
      {"Left fica no começo da seleção", {0, 1}, {0, 5}, Qt::Key_Left, nada, {0, 1}, {0, 1}},
      {"Left fica no começo da seleção invertida", {0, 5}, {0, 1}, Qt::Key_Left, nada, {0, 1},
       {0, 1}},
      {"Right fica no fim da seleção", {0, 5}, {0, 1}, Qt::Key_Right, nada, {0, 5}, {0, 5}},
      {"Left fica no começo de linhas selecionadas", {0, 2}, {3, 1}, Qt::Key_Left, nada, {0, 2},
       {0, 2}},
      {"Right fica no fim de linhas selecionadas", {3, 1}, {0, 2}, Qt::Key_Right, nada, {3, 1},
       {3, 1}},
      {"Home desfaz a seleção", {0, 1}, {0, 5}, Qt::Key_Home, nada, {0, 0}, {0, 0}},
  };
  // clang-format on
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    preparar(QStringLiteral(u"um dois\nab\n\nação, três"), c.ancora, c.cursor);
    QTest::keyClick(quadro, c.tecla, c.mod);
    // Both ends are compared: without Shift they must meet, and with Shift the anchor must stay
    // where it was. Left and Right on a selection go to its lower and upper end, whichever of them
    // is the cursor.
    EXPECT_EQ(quadro->ancora(), c.novaancora);
    EXPECT_EQ(quadro->cursor(), c.novocursor);
    // Moving and selecting must not report a change of the text.
    EXPECT_EQ(mudancas, 0);
  }
}

// Up and Down keep the column they started from across shorter lines; a
// move along the line starts a new one.
TEST_F(QuadroTeste, UpDownMantemAColuna) {
  // The lines have 8, 3, 0 and 8 characters. Starting in column 6, the cursor is held to column 3
  // and then 0 by the shorter lines, and is back in column 6 on the last one.
  preparar(QStringLiteral("abcdefgh\nabc\n\nabcdefgh"), {0, 6}, {0, 6});
  const Posicao descendo[] = {{1, 3}, {2, 0}, {3, 6}};
  for (const Posicao p : descendo) {
    QTest::keyClick(quadro, Qt::Key_Down);
    EXPECT_EQ(quadro->cursor(), p);
  }
  const Posicao subindo[] = {{2, 0}, {1, 3}, {0, 6}};
  for (const Posicao p : subindo) {
    QTest::keyClick(quadro, Qt::Key_Up);
    EXPECT_EQ(quadro->cursor(), p);
  }
  // Down gives {1, 3} while column 6 is still remembered. Left moves to {1, 2} and makes 2 the
  // remembered column, so after the empty line the cursor comes to {3, 2} and not {3, 6}.
  QTest::keyClick(quadro, Qt::Key_Down);
  QTest::keyClick(quadro, Qt::Key_Left);
  EXPECT_EQ(quadro->cursor(), (Posicao{1, 2}));
  QTest::keyClick(quadro, Qt::Key_Down);
  QTest::keyClick(quadro, Qt::Key_Down);
  EXPECT_EQ(quadro->cursor(), (Posicao{3, 2}));
  // Shift+Down keeps it as well.
  quadro->selecionar({0, 6}, {0, 6});
  // The column remembered until here was 2. Ending in column 6 shows that setting the selection
  // from code also starts a new one.
  QTest::keyClick(quadro, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(quadro, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(quadro, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(quadro->ancora(), (Posicao{0, 6}));
  EXPECT_EQ(quadro->cursor(), (Posicao{3, 6}));
}

// PageDown and PageUp move by the lines the view shows, in the same column,
// and scroll by as many, so the cursor stays on the same row of the screen.
TEST_F(QuadroTeste, PageUpPageDown) {
  QString texto;
  // Each of the 200 lines ends in a break, so there is a further empty line, number 200. That is
  // why the end of the text is {200, 0} below.
  for (int i = 0; i < 200; ++i) texto += QStringLiteral("abcdef\n");
  preparar(texto, {0, 3}, {0, 3});
  QScrollBar* barra = quadro->verticalScrollBar();

  QTest::keyClick(quadro, Qt::Key_PageDown);
  // The page is measured from the first key press, since its size depends on the font and the
  // window. The later checks are multiples of it.
  const std::size_t pagina = quadro->cursor().linha;
  EXPECT_EQ(quadro->cursor().coluna, 3u);
  EXPECT_GE(pagina, 5u);
  // The quotient is a division of integers, the whole rows that fit. One line of difference is
  // allowed, so the test does not fix whether a page keeps a row in common with the last.
  EXPECT_NEAR(static_cast<double>(pagina), quadro->viewport()->height() / altura(), 1.0);
  // The vertical bar counts lines, not pixels, so its value can be compared directly with a line
  // number.
  EXPECT_EQ(barra->value(), static_cast<int>(pagina));

  QTest::keyClick(quadro, Qt::Key_PageDown);
  EXPECT_EQ(quadro->cursor(), (Posicao{2 * pagina, 3}));
  EXPECT_EQ(barra->value(), static_cast<int>(2 * pagina));
  QTest::keyClick(quadro, Qt::Key_PageUp);
  EXPECT_EQ(quadro->cursor(), (Posicao{pagina, 3}));
  EXPECT_EQ(barra->value(), static_cast<int>(pagina));
  QTest::keyClick(quadro, Qt::Key_PageUp);
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 3}));
  EXPECT_EQ(barra->value(), 0);
  QTest::keyClick(quadro, Qt::Key_PageUp);
  // On the first line there is nowhere to go up to, so the key takes the cursor to the start of
  // the line. The column shown becomes 0 but the remembered one stays 3, as the next step shows.
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 0}));

  // Paging back down returns to the column kept before the top was reached.
  QTest::keyClick(quadro, Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(quadro->ancora(), (Posicao{0, 0}));
  EXPECT_EQ(quadro->cursor(), (Posicao{pagina, 3}));

  // Paging past the end stops at the end of the text, the last line in view.
  for (int i = 0; i < 200 / static_cast<int>(pagina) + 2; ++i)
    QTest::keyClick(quadro, Qt::Key_PageDown);
  EXPECT_EQ(quadro->cursor(), (Posicao{200, 0}));
  EXPECT_EQ(barra->value(), barra->maximum());
}

// ---- undo and redo -------------------------------------------------------------

// Each step as the user made it: a typed run, a break, a paste.
TEST_F(QuadroTeste, DesfazerERefazerPorPassos) {
  // The keys for redo differ between platforms, so each binding Qt lists is tried instead of one
  // fixed here. An empty list would make the loop pass without testing anything.
  const QList<QKeySequence> refazer = QKeySequence::keyBindings(QKeySequence::Redo);
  ASSERT_FALSE(refazer.isEmpty());
  for (const QKeySequence& tecla : refazer) {
    SCOPED_TRACE(tecla.toString().toStdString());
    preparar(QString(), {0, 0}, {0, 0});
    // The text after each of five steps. The paste stands between two typed runs and joins
    // neither: "de", "XY" and "f" are undone one by one although they are on the same line.
    const QStringList passos = {QStringLiteral("abc"), QStringLiteral("abc\n"),
                                QStringLiteral("abc\nde"), QStringLiteral("abc\ndeXY"),
                                QStringLiteral("abc\ndeXYf")};
    digitar(QStringLiteral("abc"));
    QTest::keyClick(quadro, Qt::Key_Return);
    digitar(QStringLiteral("de"));
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    QTest::keyClick(quadro, Qt::Key_V, Qt::ControlModifier);
    digitar(QStringLiteral("f"));
    ASSERT_EQ(quadro->toPlainText(), passos.back());

    // Starts at the last text but one and goes down to -1, which stands for the empty text before
    // the first step. With five steps i takes the values 3, 2, 1, 0 and -1, so Ctrl+Z is pressed
    // five times.
    for (qsizetype i = passos.size() - 2; i >= -1; --i) {
      QTest::keyClick(quadro, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(quadro->toPlainText(), i >= 0 ? passos[i] : QString());
    }
    QTest::keyClick(quadro, Qt::Key_Z, Qt::ControlModifier);  // nothing left
    EXPECT_EQ(quadro->toPlainText(), QString());
    EXPECT_EQ(quadro->cursor(), (Posicao{0, 0}));

    for (const QString& passo : passos) {
      // tecla[0] is the first key of the sequence with its modifiers; a binding of several keys
      // would need the others sent too.
      QTest::keyClick(quadro, tecla[0].key(), tecla[0].keyboardModifiers());
      EXPECT_EQ(quadro->toPlainText(), passo);
    }
    // One redo more than there are steps must leave both the text and the cursor at the end, after
    // the five characters of "deXYf".
    QTest::keyClick(quadro, tecla[0].key(), tecla[0].keyboardModifiers());
    EXPECT_EQ(quadro->toPlainText(), passos.back());
    EXPECT_EQ(quadro->cursor(), (Posicao{1, 5}));
  }
}

// A move, a deletion or a click ends a typed run; typing over a selection is
// one step with what follows it.
TEST_F(QuadroTeste, DesfazerSeparaOQueInterrompeADigitacao) {
  // desfeitos lists the texts in the order Ctrl+Z brings them back. For Backspace, "abc", the
  // deletion and "d" make "abd", and the undos give "ab", "abc" and the empty text: three steps.
  // Two Deletes in a row stay two steps.
  struct Caso {
    const char* nome;
    const char16_t* antes;
    Posicao ancora, cursor;
    std::vector<Toque> toques;
    std::vector<const char16_t*> desfeitos;  // the text after each Ctrl+Z
  };
  // clang-format off
  const Caso casos[] = {
      {"movimento", u"", {0, 0}, {0, 0},
       {escrito(u"ab"), {Qt::Key_Left}, escrito(u"c")}, {u"ab", u""}},
      {"Backspace", u"", {0, 0}, {0, 0},
       {escrito(u"abc"), {Qt::Key_Backspace}, escrito(u"d")}, {u"ab", u"abc", u""}},
      {"sobre a seleção", u"hello", {0, 0}, {0, 5}, {escrito(u"xy")}, {u"hello"}},
      {"Tab dentro da digitação", u"", {0, 0}, {0, 0}, {escrito(u"a"), {Qt::Key_Tab},
       escrito(u"b")}, {u""}},
      {"Delete duas vezes", u"abcd", {0, 0}, {0, 0}, {{Qt::Key_Delete}, {Qt::Key_Delete}},
       {u"bcd", u"abcd"}},
  };
  // clang-format on
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    preparar(QString::fromUtf16(c.antes), c.ancora, c.cursor);
    for (const Toque& t : c.toques) tocar(t);
    for (const char16_t* texto : c.desfeitos) {
      QTest::keyClick(quadro, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(quadro->toPlainText(), QString::fromUtf16(texto));
    }
    // Makes the count exact: if an action had been split into more steps than the row lists,
    // something would still be left to undo.
    EXPECT_FALSE(quadro->folha().podedesfazer());
  }
}

// ---- clipboard ------------------------------------------------------------------

TEST_F(QuadroTeste, CopiarRecortarColar) {
  QClipboard* area = QApplication::clipboard();
  // The selection runs from after the a to after the e, so what is copied holds two breaks and
  // what a cut leaves is "a" and "f" on one line.
  preparar(QStringLiteral("ab\ncd\nef"), {0, 1}, {2, 1});

  QTest::keyClick(quadro, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(area->text(), QStringLiteral("b\ncd\ne"));
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("ab\ncd\nef"));
  EXPECT_EQ(mudancas, 0);

  // Replaces what Ctrl+C put there. The same text expected after Ctrl+X can then come from the cut
  // alone.
  area->setText(QStringLiteral("antes"));
  QTest::keyClick(quadro, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(area->text(), QStringLiteral("b\ncd\ne"));
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("af"));
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 1}));
  EXPECT_FALSE(quadro->temselecao());

  // Nothing selected: copying and cutting leave the clipboard alone.
  area->setText(QStringLiteral("antes"));
  QTest::keyClick(quadro, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(quadro, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(area->text(), QStringLiteral("antes"));
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("af"));

  // The clipboard still holds "antes", five characters that go in at column 1, so the cursor ends
  // in column 6.
  QTest::keyClick(quadro, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("aantesf"));
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 6}));

  // Pasting over a selection replaces it.
  quadro->selecionar({0, 1}, {0, 6});
  area->setText(QStringLiteral("-"));
  QTest::keyClick(quadro, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("a-f"));

  QTest::keyClick(quadro, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(quadro->ancora(), (Posicao{0, 0}));
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 3}));
  EXPECT_EQ(quadro->selectedText(), QStringLiteral("a-f"));
}

// Breaks from other programs, in any of their forms, become the editor's
// breaks, one each.
TEST_F(QuadroTeste, ColarQuebrasDeOutrosProgramas) {
  // colado is what the other program put on the clipboard and pedacos the stored lines that must
  // result. CR LF is one break, but LF CR is two with an empty line between them, and the
  // paragraph separator U+2029 counts as one.
  struct Caso {
    const char16_t* colado;
    std::vector<std::string> pedacos;
  };
  const Caso casos[] = {
      {u"1\r\n2", {"[1", "2]"}},         {u"1\n2", {"[1", "2]"}},       {u"1\r2", {"[1", "2]"}},
      {u"1\r\n\r\n2", {"[1", "", "2]"}}, {u"1\n\r2", {"[1", "", "2]"}}, {u"1\u20292", {"[1", "2]"}},
      {u"1\r\n", {"[1", "]"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QString::fromUtf16(c.colado).toUtf8().toStdString());
    // The paste goes between two brackets. They show what its first and last lines are joined to:
    // after "1\r\n" the closing bracket must stand on a line of its own.
    preparar(QStringLiteral("[]"), {0, 1}, {0, 1});
    QApplication::clipboard()->setText(QString::fromUtf16(c.colado));
    QTest::keyClick(quadro, Qt::Key_V, Qt::ControlModifier);
    std::vector<std::string> pedacos;
    // Reads the stored lines and not the plain text, so a break kept as a character inside a line
    // could not pass for a real one.
    for (std::size_t i = 0; i < quadro->folha().pedacos(); ++i)
      pedacos.emplace_back(quadro->folha().pedaco(i));
    EXPECT_EQ(pedacos, c.pedacos);
  }
}

// A line feed inside a line leaves as its mark and comes back as the same byte.
TEST_F(QuadroTeste, LFDentroDaLinhaIdaEVolta) {
  // When bytes are loaded, CR and CR LF end a line and a lone LF does not: it stays in the line as
  // a byte. On the clipboard a line feed means a line break, so the stored one needs a mark of its
  // own, U+240A.
  quadro->carregar("a\nb\r\n");
  ASSERT_EQ(quadro->folha().pedaco(0), "a\nb");
  QTest::keyClick(quadro, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(quadro, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(u"a\u240Ab\n"));

  // The cursor goes to the empty last line, {1, 0}. Pasting there one line with its break gives
  // three lines: the old one, its copy and the empty one after it.
  QTest::keyClick(quadro, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(quadro, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(quadro->folha().pedacos(), 3u);
  EXPECT_EQ(quadro->folha().pedaco(1), "a\nb");
  EXPECT_EQ(quadro->folha().pedaco(2), "");

  // The mark typed or committed stands for the byte too.
  quadro->clear();
  digitar(QStringLiteral(u"x\u240A"));
  // Committed right after the typed mark, so both ways of entering it are seen in one line: x, two
  // line feed bytes and y, with no line break made.
  metodo(QString(), QStringLiteral(u"\u240Ay"));
  EXPECT_EQ(quadro->folha().pedaco(0), "x\n\ny");
}

// The context menu: its items, enabled as they can act, chosen by their letters.
TEST_F(QuadroTeste, MenuDeContexto) {
  // The rows build on one another and cannot be reordered. Excluir deletes "def", which enables
  // Desfazer; that puts it back and enables Refazer; Colar then inserts the x at {0, 2}. The text
  // is set once, before the loop.
  struct Escolha {
    Posicao ancora, cursor;
    QStringList itens;  // the items, with "-" for those disabled
    Qt::Key letra;
    const char16_t* depois;
  };
  const Escolha escolhas[] = {
      {{0, 4},
       {0, 7},
       {QStringLiteral("-&Desfazer"), QStringLiteral("-&Refazer"), QStringLiteral("Recor&tar"),
        QStringLiteral("&Copiar"), QStringLiteral("C&olar"), QStringLiteral("&Excluir"),
        QStringLiteral("Selecionar &tudo")},
       Qt::Key_E,
       u"abc "},
      {{0, 2},
       {0, 2},
       {QStringLiteral("&Desfazer"), QStringLiteral("-&Refazer"), QStringLiteral("-Recor&tar"),
        QStringLiteral("-&Copiar"), QStringLiteral("C&olar"), QStringLiteral("-&Excluir"),
        QStringLiteral("Selecionar &tudo")},
       Qt::Key_D,
       u"abc def"},
      {{0, 2},
       {0, 2},
       {QStringLiteral("-&Desfazer"), QStringLiteral("&Refazer"), QStringLiteral("-Recor&tar"),
        QStringLiteral("-&Copiar"), QStringLiteral("C&olar"), QStringLiteral("-&Excluir"),
        QStringLiteral("Selecionar &tudo")},
       Qt::Key_O,
       u"abxc def"},
  };
  ASSERT_TRUE(quadro->setPlainText(QStringLiteral("abc def")));
  QApplication::clipboard()->setText(QStringLiteral("x"));
  for (const Escolha& e : escolhas) {
    SCOPED_TRACE(QString::fromUtf16(e.depois).toStdString());
    quadro->selecionar(e.ancora, e.cursor);
    QStringList itens;
    bool aberto = false;
    // The menu runs an event loop of its own, so sendEvent does not return until it closes. The
    // timer works inside that loop: it looks for the open menu every 5 ms, reads it and chooses an
    // item.
    QTimer relogio;
    relogio.setInterval(5);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // Until the menu is open there is no popup, and the next tick tries again.
      if (!menu) return;
      // Stopped before anything is done to the menu, so a tick that comes while the key is handled
      // does not go through it twice.
      relogio.stop();
      aberto = true;
      for (const QAction* a : menu->actions())
        if (!a->isSeparator())
          itens << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text();
      // The letter has to mark a single item. T marks both Recortar and Selecionar tudo, so the
      // rows use E, D and O.
      QTest::keyClick(menu, e.letra);
      // If the letter chose nothing the menu would stay open and sendEvent would never return.
      // Closing it lets the test go on and fail on the text instead of hanging.
      if (menu->isVisible()) menu->close();
    });
    relogio.start();
    const QPoint onde = ponto(e.cursor);
    QContextMenuEvent evento(QContextMenuEvent::Mouse, onde, quadro->viewport()->mapToGlobal(onde));
    QApplication::sendEvent(quadro->viewport(), &evento);
    relogio.stop();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(itens, e.itens);
    EXPECT_EQ(quadro->toPlainText(), QString::fromUtf16(e.depois));
  }
}

// ---- text outside the code page ------------------------------------------------------

TEST_F(QuadroTeste, ForaDoCodigoERecusadoInteiro) {
  struct Caso {
    const char* nome;
    enum { Digitado, Confirmado, Definido } como;
    const char16_t* texto;
    char32_t primeiro;
  };
  const Caso casos[] = {
      {"letra digitada", Caso::Digitado, u"\u0151", U'\u0151'},
      {"emoji digitado", Caso::Digitado, u"\U0001F600", U'\U0001F600'},
      {"confirmado pelo método de entrada", Caso::Confirmado, u"a\u0151", U'\u0151'},
      {"definido", Caso::Definido, u"abc\u4E2D", U'\u4E2D'},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A selection across two lines is there to be lost: an editor that deleted it before checking
    // the new text would be caught by the comparison of text and selection below.
    preparar(QStringLiteral("abc\ndef"), {0, 1}, {1, 2});
    recusados.clear();
    const QString texto = QString::fromUtf16(c.texto);
    switch (c.como) {
      case Caso::Digitado: digitar(texto); break;
      case Caso::Confirmado: metodo(QString(), texto); break;
      case Caso::Definido: EXPECT_FALSE(quadro->setPlainText(texto)); break;
    }
    EXPECT_EQ(quadro->toPlainText(), QStringLiteral("abc\ndef"));
    EXPECT_EQ(quadro->ancora(), (Posicao{0, 1}));
    EXPECT_EQ(quadro->cursor(), (Posicao{1, 2}));
    EXPECT_EQ(mudancas, 0);
    // One report with one whole code point. The typed emoji comes as two UTF-16 units and must be
    // reported as U+1F600, not as its halves.
    EXPECT_EQ(recusados, std::vector<char32_t>{c.primeiro});
    EXPECT_FALSE(quadro->folha().podedesfazer());
  }
  // Characters of the code page beyond Latin-1 go in, in all three ways.
  preparar(QString(), {0, 0}, {0, 0});
  recusados.clear();
  digitar(QStringLiteral(u"\u20AC"));
  QApplication::clipboard()->setText(QStringLiteral(u"\u0160"));
  QTest::keyClick(quadro, Qt::Key_V, Qt::ControlModifier);
  metodo(QString(), QStringLiteral(u"\u2122"));
  // These three have code points above FF but single bytes in the code page: the euro sign typed
  // is 80, the S with caron pasted is 8A and the trademark sign committed is 99.
  EXPECT_EQ(quadro->folha().pedaco(0), "\x80\x8A\x99");
  EXPECT_TRUE(recusados.empty());
  EXPECT_TRUE(naocolados.empty());
}

// A paste leaves out each line with a character outside the code page, with
// its line break, and pastes the others as one step; the refusal names the
// lines of the pasted text and how many it had.
TEST_F(QuadroTeste, ColagemDeixaDeForaSoAsLinhasRecusadas) {
  using Recusa = lumivara::CaractereRecusado;
  struct Caso {
    const char* nome;
    const char16_t* colado;
    const char16_t* depois;
    std::vector<Recusa> recusas;
    std::size_t linhas;
  };
  const Caso casos[] = {
      {"uma linha só", u"ok\u0151\u0171", u"abc\ndef", {{1, U'\u0151'}, {1, U'\u0171'}}, 1},
      {"emoji, um par de UTF-16", u"a\U0001F600", u"abc\ndef", {{1, U'\U0001F600'}}, 1},
      {"a do meio", u"1\n2\u2192\n3", u"a1\n3f", {{2, U'\u2192'}}, 3},
      {"a última, sem quebra", u"x\r\n\u20ACy\n\u03A9z", u"ax\n\u20ACyf", {{3, U'\u03A9'}}, 3},
      {"a última, com quebra", u"1\r2\u2192\r", u"a1\nf", {{2, U'\u2192'}}, 2},
      {"a primeira", u"\u2192\n\nb", u"a\nbf", {{1, U'\u2192'}}, 3},
      {"separador de parágrafo", u"p\u2029q\u2264", u"apf", {{2, U'\u2264'}}, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    preparar(QStringLiteral("abc\ndef"), {0, 1}, {1, 2});
    naocolados.clear();
    QApplication::clipboard()->setText(QString::fromUtf16(c.colado));
    QTest::keyClick(quadro, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(quadro->toPlainText(), QString::fromUtf16(c.depois));
    // One report for one paste, however many lines were left out. It is an ASSERT because the next
    // lines read the first entry.
    ASSERT_EQ(naocolados.size(), 1u);
    EXPECT_EQ(naocolados[0].first, c.recusas);
    EXPECT_EQ(naocolados[0].second, c.linhas);
    EXPECT_TRUE(recusados.empty());
    // Where each line was refused nothing is pasted: the selected text must then survive, with no
    // signal and no undo step. The checks below follow from this one value.
    const bool colou = quadro->toPlainText() != QStringLiteral("abc\ndef");
    // Replacing the selection and inserting several lines must still be reported as one change.
    EXPECT_EQ(mudancas, colou ? 1 : 0);
    // One undo step gives back the text and the selection as they were.
    EXPECT_EQ(quadro->folha().podedesfazer(), colou);
    if (colou) {
      quadro->undo();
      EXPECT_EQ(quadro->toPlainText(), QStringLiteral("abc\ndef"));
      EXPECT_FALSE(quadro->folha().podedesfazer());
    }
  }
}

// ---- mouse --------------------------------------------------------------------------

TEST_F(QuadroTeste, CliquePoeOCursor) {
  preparar(QStringLiteral("palavra um\nsegunda linha\n\nfim"), {0, 0}, {0, 0});
  QWidget* area = quadro->viewport();
  // Among them are the first and the last character of a line and places on different rows, going
  // down and back to the start of a line. ponto is worked out again for each, from where the
  // previous click left the cursor.
  const Posicao alvos[] = {{0, 0}, {0, 3}, {0, 9}, {1, 7}, {1, 12}, {3, 1}, {3, 0}};
  for (const Posicao p : alvos) {
    const QPoint onde = ponto(p);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, onde);
    EXPECT_EQ(quadro->cursor(), p) << onde.x() << ',' << onde.y();
    EXPECT_FALSE(quadro->temselecao());
  }
  // Right of a line's end, on an empty line, below the last line.
  const int direita = area->width() - 3;
  // Clicks beyond the text go to the nearest place: past the end of a line to that end, column 10
  // here, and below the last line to the end of the text, {3, 3}.
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, {direita, ponto({0, 0}).y()});
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 10}));
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, {direita, ponto({2, 0}).y()});
  EXPECT_EQ(quadro->cursor(), (Posicao{2, 0}));
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, {direita, area->height() - 3});
  EXPECT_EQ(quadro->cursor(), (Posicao{3, 3}));
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, {1, 1});
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 0}));
  // The click ends a typed run.
  digitar(QStringLiteral("x"));
  // The click comes between the two typed letters, so Ctrl+Z may take back just the y. Without the
  // end of the run, the x would go with it.
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, ponto({3, 3}));
  digitar(QStringLiteral("y"));
  QTest::keyClick(quadro, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("xpalavra um\nsegunda linha\n\nfim"));
}

TEST_F(QuadroTeste, SelecaoComOMouse) {
  preparar(QStringLiteral("palavra um\nsegunda três"), {0, 0}, {0, 0});
  QWidget* area = quadro->viewport();

  // The plain click sets the anchor at {0, 2}. The Shift+clicks that follow move the cursor alone,
  // first to the line below and then back to column 8 of the same line.
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, ponto({0, 2}));
  QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, ponto({1, 4}));
  EXPECT_EQ(quadro->ancora(), (Posicao{0, 2}));
  EXPECT_EQ(quadro->cursor(), (Posicao{1, 4}));
  EXPECT_EQ(quadro->selectedText(), QStringLiteral("lavra um\nsegu"));
  // Shift+click again moves the same selection's free end.
  QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, ponto({0, 8}));
  EXPECT_EQ(quadro->selectedText(), QStringLiteral("lavra "));

  // Dragging.
  QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, ponto({1, 8}));
  QTest::mouseMove(area, ponto({1, 10}));
  // Columns 8 and 9 of "segunda três". The drag then turns back past its start to {0, 3}, and the
  // anchor must still be {1, 8}, with the cursor now before it.
  EXPECT_EQ(quadro->selectedText(), QStringLiteral("tr"));
  QTest::mouseMove(area, ponto({0, 3}));
  QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, ponto({0, 3}));
  EXPECT_EQ(quadro->ancora(), (Posicao{1, 8}));
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 3}));
  // Moving without the button selects nothing more.
  QTest::mouseMove(area, ponto({1, 1}));
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 3}));

  // onde is a place inside what the double click should take. A space between words counts as a
  // unit of its own, so column 7 selects one blank and neither of its neighbours.
  struct Duplo {
    Posicao onde;
    const char16_t* palavra;
  };
  // clang-format off
  const Duplo duplos[] = {
      {{0, 3}, u"palavra"}, {{1, 10}, u"três"}, {{1, 0}, u"segunda"}, {{0, 7}, u" "},
  };
  // clang-format on
  for (const Duplo& d : duplos) {
    SCOPED_TRACE(QString::fromUtf16(d.palavra).toStdString());
    // Repeats what a real double click sends: a plain click, then the second press as a double
    // click, then its release. The release also ends the drag by words that the double click
    // begins, so it does not run into the next row.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, ponto(d.onde));
    QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, ponto(d.onde));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, ponto(d.onde));
    EXPECT_EQ(quadro->selectedText(), QString::fromUtf16(d.palavra));
  }

  // A double click and a drag select whole words.
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, ponto({0, 9}));
  QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, ponto({0, 9}));
  // The pointer stops inside "segunda", at column 2, yet the selection reaches the end of that
  // word.
  QTest::mouseMove(area, ponto({1, 2}));
  QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, ponto({1, 2}));
  EXPECT_EQ(quadro->selectedText(), QStringLiteral("um\nsegunda"));
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, ponto({1, 10}));
  QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, ponto({1, 10}));
  // Dragging back from "três" to the middle of "palavra" must keep the whole of the word it began
  // on. The anchor therefore has to be at the end of "três", while the cursor goes to the start of
  // "palavra".
  QTest::mouseMove(area, ponto({0, 1}));
  QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, ponto({0, 1}));
  EXPECT_EQ(quadro->selectedText(), QStringLiteral("palavra um\nsegunda três"));
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 0}));
}

// The text changes under a drag that a double click began, the button still
// held: what the drag kept of the word it started on must not outlive the
// text it was in. The pointer then moves, the button is released and the
// keys move on, as a user would.
TEST_F(QuadroTeste, EdicaoNoMeioDoArrastoPorPalavras) {
  struct Caso {
    const char* nome;
    std::function<void(Quadro*)> editar;
    const char16_t* depois;
  };
  const Caso casos[] = {
      {"selecionar tudo e apagar",
       [](Quadro* q) {
         QTest::keyClick(q, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(q, Qt::Key_Delete);
       },
       u""},
      {"texto esvaziado", [](Quadro* q) { q->clear(); }, u""},
      {"outro texto carregado", [](Quadro* q) { q->carregar("uma linha"); }, u"uma linha\n"},
      {"linhas apagadas pelo começo",
       [](Quadro* q) {
         ASSERT_TRUE(q->substituir({0, 0}, {5, 5}, QStringLiteral("z")));
       },
       u"z um dois três\nsétima linha\noitava linha\n"},
  };
  const QString texto = QStringLiteral(
      u"primeira linha\nsegunda\nterceira\nquarta\nquinta\nsexta um dois três\n"
      u"sétima linha\noitava linha\n");
  QWidget* area = quadro->viewport();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    preparar(texto, {0, 0}, {0, 0});
    // Worked out before the edit and then used as fixed pixels. Afterwards the word is no longer
    // at that place, so the point could not be computed from the text again.
    const QPoint palavra = ponto({5, 7});
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, palavra);
    QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, palavra);
    ASSERT_EQ(quadro->selectedText(), QStringLiteral("um"));
    c.editar(quadro);
    ASSERT_EQ(quadro->toPlainText(), QString::fromUtf16(c.depois));
    // Up to the top of the view and beyond it, still holding the button.
    for (const QPoint onde : {QPoint(palavra.x(), 2), QPoint(palavra.x() + 40, -30)}) {
      // Built by hand so that it says the left button is still down while no button caused the
      // event, and so that it can carry a point above the viewport, which a drag may reach.
      QMouseEvent movimento(QEvent::MouseMove, onde, area->mapToGlobal(onde), Qt::NoButton,
                            Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(area, &movimento);
      // limitar brings a place into the text, so a result equal to its argument means the place
      // was already inside it. This is asked after each move, when a stale word would show first.
      EXPECT_EQ(quadro->folha().limitar(quadro->cursor()), quadro->cursor());
      EXPECT_EQ(quadro->folha().limitar(quadro->ancora()), quadro->ancora());
    }
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, {palavra.x(), -30});
    // The keys and the forced repaint use the places the drag has left. Their purpose is to bring
    // out a wrong one that the checks during the drag did not catch.
    QTest::keyClick(quadro, Qt::Key_Right);
    QTest::keyClick(quadro, Qt::Key_Down);
    quadro->viewport()->repaint();
    EXPECT_EQ(quadro->folha().limitar(quadro->cursor()), quadro->cursor());
    EXPECT_EQ(quadro->toPlainText(), QString::fromUtf16(c.depois));
  }
}

// ---- scrolling -------------------------------------------------------------------------

TEST_F(QuadroTeste, RolagemSegueOCursor) {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += "linha " + std::to_string(i) + "\r\n";
  quadro->carregar(bytes);
  QScrollBar* barra = quadro->verticalScrollBar();
  QWidget* area = quadro->viewport();
  const auto visivel = [&] {
    const int linha = static_cast<int>(quadro->cursor().linha);
    return linha >= barra->value() && (linha - barra->value() + 1) * altura() <= area->height() &&
           area->rect().contains(retangulodocursor());
  };
  EXPECT_EQ(barra->value(), 0);
  EXPECT_GT(barra->maximum(), 2900);

  QTest::keyClick(quadro, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(quadro->cursor(), (Posicao{3000, 0}));
  EXPECT_GT(barra->value(), 2900);
  EXPECT_TRUE(visivel());

  // A click on the top row, scrolled, lands on the line shown there.
  const QPoint topo(ponto({0, 0}).x(), ponto({static_cast<std::size_t>(barra->value()), 0}).y());
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, topo);
  EXPECT_EQ(quadro->cursor(), (Posicao{static_cast<std::size_t>(barra->value()), 0}));

  // The cursor is on the top row after the click, so Up goes to a line just above the view and the
  // editor has to scroll back by itself.
  QTest::keyClick(quadro, Qt::Key_Up);
  EXPECT_TRUE(visivel());
  QTest::keyClick(quadro, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(barra->value(), 0);
  EXPECT_TRUE(visivel());
  quadro->selecionar({1500, 2}, {1500, 2});
  EXPECT_TRUE(visivel());
  digitar(QStringLiteral("x"));
  // Shows that the typed x went into the line selected from code and in its column 2, not just
  // that the view moved there.
  EXPECT_EQ(quadro->folha().pedaco(1500), "lixnha 1500");

  // Once the lines are gone, so is the room to scroll.
  QTest::keyClick(quadro, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(quadro, Qt::Key_Delete);
  // One empty line is left, and both the value and the maximum must follow it down to 0.
  EXPECT_EQ(barra->maximum(), 0);
  EXPECT_EQ(barra->value(), 0);
  EXPECT_TRUE(visivel());
}

// Dragging below the view selects on and keeps scrolling while the mouse
// stays there; releasing the button stops it.
TEST_F(QuadroTeste, ArrastarParaForaRola) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "linha " + std::to_string(i) + "\r\n";
  quadro->carregar(bytes);
  QScrollBar* barra = quadro->verticalScrollBar();
  QWidget* area = quadro->viewport();
  QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, ponto({0, 2}));
  const QPoint abaixo(area->width() / 2, area->height() + altura());
  // The pointer itself is moved as well as the event sent. No further events come while the view
  // scrolls, so anything that asks for the pointer's position in the meantime finds the same
  // place.
  QCursor::setPos(area->mapToGlobal(abaixo));
  QTest::mouseMove(area, abaixo);
  const int primeiro = barra->value();
  EXPECT_GT(primeiro, 0);
  // At least three more lines with no new mouse event, so the scrolling goes on by itself. The
  // wait ends as soon as this holds; the 30 seconds are a limit for slow machines.
  EXPECT_TRUE(QTest::qWaitFor([&] { return barra->value() >= primeiro + 3; }, 30000));
  QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, abaixo);
  EXPECT_EQ(quadro->ancora(), (Posicao{0, 2}));
  EXPECT_GE(quadro->cursor().linha, static_cast<std::size_t>(barra->value()));
  // Read after the release. The 150 ms that follow give a timer still running the time to show
  // itself.
  const int solto = barra->value();
  QTest::qWait(150);
  EXPECT_EQ(barra->value(), solto);
  EXPECT_EQ(quadro->ancora(), (Posicao{0, 2}));
}

// A drag ends when the editor loses the mouse, though no release reaches it:
// afterwards the view neither scrolls on by itself nor follows the pointer.
TEST_F(QuadroTeste, ArrastoTerminaQuandoOQuadroPerdeOMouse) {
  // interromper takes the mouse or the focus from the editor in one of several ways, and none of
  // them sends the editor the release of the button.
  struct Caso {
    const char* nome;
    std::function<void()> interromper;
  };
  const Caso casos[] = {
      {"diálogo modal",
       [this] {
         QDialog dialogo(janela.get());
         // exec blocks until the dialog closes, so the call that closes it has to be set up
         // beforehand; it runs inside the dialog's own loop.
         QTimer::singleShot(60, &dialogo, &QDialog::reject);
         dialogo.exec();
       }},
      {"foco em outro widget", [this] { vizinho->setFocus(); }},
      {"botão solto em outro widget",
       [this] {
         QTest::mouseRelease(vizinho, Qt::LeftButton, Qt::NoModifier, {2, 2});
       }},
      {"outra janela ativa",
       [] {
         // The other window lives just as long as this function, so it is already gone when the
         // test makes its own window active again.
         QWidget outra;
         outra.show();
         teste::ativar(&outra);
       }},
      {"menu aberto por cima",
       [this] {
         QMenu menu(janela.get());
         menu.addAction(QStringLiteral("item"));
         // popup returns at once, unlike exec, so the events that open the menu are processed in
         // the wait before it is closed.
         menu.popup(janela->mapToGlobal(QPoint(10, 10)));
         QTest::qWait(20);
         menu.close();
       }},
  };
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "linha " + std::to_string(i) + "\r\n";
  QScrollBar* barra = quadro->verticalScrollBar();
  QWidget* area = quadro->viewport();
  const QPoint abaixo(area->width() / 2, area->height() + altura());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Loading again puts the cursor and the view back at the start, so each case begins its drag
    // from the same place.
    quadro->carregar(bytes);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, ponto({0, 2}));
    QCursor::setPos(area->mapToGlobal(abaixo));
    QTest::mouseMove(area, abaixo);
    const int primeiro = barra->value();
    // Makes sure the scrolling is running by itself before it is interrupted. If it had not
    // started, the checks that it stopped would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return barra->value() >= primeiro + 2; }, 30000));

    c.interromper();
    teste::ativar(janela.get());
    quadro->setFocus();
    // Taken after the window and the editor are active again, because what follows is compared
    // with the state the interruption left. Getting the focus back must not resume the drag.
    const int parado = barra->value();
    const Posicao ancora = quadro->ancora(), cursor = quadro->cursor();
    QTest::qWait(150);
    EXPECT_EQ(barra->value(), parado);
    // The pointer moves back into the view and out of it again.
    for (const QPoint onde : {QPoint(5, 5), abaixo}) {
      // The pointer goes in and out of the view once more with time to react to each move. A drag
      // that was only paused would select or scroll here.
      QCursor::setPos(area->mapToGlobal(onde));
      QTest::mouseMove(area, onde);
      QTest::qWait(80);
    }
    EXPECT_EQ(barra->value(), parado);
    EXPECT_EQ(quadro->ancora(), ancora);
    EXPECT_EQ(quadro->cursor(), cursor);
    // The release arrives late, when no drag is left to end, and must not move the cursor.
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, abaixo);
    EXPECT_EQ(quadro->cursor(), cursor);
  }
}

// Here the bar counts pixels, not lines, so its limits are compared with the width of the text in
// the editor's font.
TEST_F(QuadroTeste, LinhaLongaRolaDeLado) {
  const std::string longa(3000, 'w');
  quadro->carregar("curta\r\n" + longa + "\r\nfim\r\n");
  QScrollBar* barra = quadro->horizontalScrollBar();
  QWidget* area = quadro->viewport();
  const int largura = quadro->fontMetrics().horizontalAdvance(QString(3000, u'w'));
  EXPECT_GE(barra->maximum(), largura - area->width());
  EXPECT_EQ(barra->value(), 0);

  QTest::keyClick(quadro, Qt::Key_Down);
  QTest::keyClick(quadro, Qt::Key_End);
  EXPECT_EQ(quadro->cursor(), (Posicao{1, 3000}));
  // Greater, and not equal: at the end of the line the view must also have room for the cursor
  // after the last letter. It must still not go past the text, which the next check asks.
  EXPECT_GT(barra->value(), largura - area->width());
  EXPECT_LE(barra->value(), largura);
  EXPECT_TRUE(area->rect().contains(retangulodocursor()));

  // Typing at the end keeps the cursor in view as the line grows.
  digitar(QString(100, u'w'));
  EXPECT_TRUE(area->rect().contains(retangulodocursor()));
  EXPECT_GE(barra->maximum(), barra->value());

  QTest::keyClick(quadro, Qt::Key_Home);
  EXPECT_EQ(barra->value(), 0);
  EXPECT_TRUE(area->rect().contains(retangulodocursor()));

  // Without the long line there is nothing to scroll sideways.
  QTest::keyClick(quadro, Qt::Key_End, Qt::ShiftModifier);
  // Home left the cursor at the start of the long line, so Shift+End and Delete empty it. What
  // remains fits the view and the maximum must drop to 0.
  QTest::keyClick(quadro, Qt::Key_Delete);
  EXPECT_EQ(barra->maximum(), 0);
}

// Lines of millions of characters: End shows their end, typing there shows
// what is typed, a click finds it, Home goes back. The tabs reach further
// than an int of pixels.
TEST_F(QuadroTeste, LinhasDeMilhoesDeCaracteres) {
  // Both texts end in "ww" or more, for two reasons: a tab draws nothing that could be found in
  // the picture, and the check of the typed text expects two w before it in either case.
  struct Caso {
    const char* nome;
    std::string longa;
  };
  const Caso casos[] = {
      {"10 000 000 letras", std::string(10'000'000, 'w')},
      {"30 000 000 tabulações", std::string(30'000'000, '\t') + "wwwww"},
  };
  QScrollBar* barra = quadro->horizontalScrollBar();
  QWidget* area = quadro->viewport();
  const QColor fundo = quadro->palette().color(QPalette::Base);
  // Whether something is drawn in the row of the cursor, in the width left of it.
  const auto escrito = [&] {
    // Looks at up to 30 pixels left of the cursor over its height, and stops short of the cursor's
    // own column so that the cursor is not taken for text. This shadows the function of the same
    // name above, which is not needed in this test.
    const QRect c = retangulodocursor();
    const QImage imagem = area->grab().toImage();
    for (int y = c.top(); y <= c.bottom(); ++y)
      for (int x = std::max(0, c.left() - 30); x < c.left(); ++x)
        if (imagem.pixelColor(x, y) != fundo) return true;
    return false;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::size_t n = c.longa.size();
    quadro->carregar("curta\r\n" + c.longa + "\r\nfim\r\n");
    QTest::keyClick(quadro, Qt::Key_Down);
    QTest::keyClick(quadro, Qt::Key_End);
    EXPECT_EQ(quadro->cursor(), (Posicao{1, n}));
    // Asks for no exact value, since the width of the second text in pixels is more than an int
    // can hold. Whether the view is in the right place is left to the two checks that follow.
    EXPECT_GT(barra->value(), 0);
    EXPECT_TRUE(area->rect().contains(retangulodocursor()));
    EXPECT_TRUE(escrito());

    digitar(QStringLiteral("xyz"));
    // n is the length before typing, so the last two old letters and the three new ones must be
    // the end of the line.
    EXPECT_EQ(quadro->folha().pedaco(1).substr(n - 2), "wwxyz");
    EXPECT_TRUE(area->rect().contains(retangulodocursor()));
    EXPECT_TRUE(escrito());
    // The x went to column n and the y to n + 1. Clicking one pixel inside the left edge of the
    // y's box is nearer to the place before it, so the cursor must come to n + 1.
    const QRect y = quadro->caixade({1, n + 1});
    ASSERT_TRUE(area->rect().contains(y.center()));
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, {y.left() + 1, y.center().y()});
    EXPECT_EQ(quadro->cursor(), (Posicao{1, n + 1}));

    QTest::keyClick(quadro, Qt::Key_Home);
    EXPECT_EQ(barra->value(), 0);
    EXPECT_TRUE(area->rect().contains(retangulodocursor()));
    QTest::keyClick(quadro, Qt::Key_Down);
    QTest::keyClick(quadro, Qt::Key_End);
    // A short line after the huge one: the bar must stay at 0, so the position reached in the long
    // line is not carried over.
    EXPECT_EQ(quadro->cursor(), (Posicao{2, 3}));
    EXPECT_EQ(barra->value(), 0);
  }
}

// A long line is laid out in stretches; it must behave as one line: each
// character's box holds its column, the tab stops are the line's, and after
// edits, composing and undo anywhere in it the places are those of the same
// text loaded afresh.
TEST_F(QuadroTeste, LinhaLongaEmTrechosComoUmaSo) {
  // Mixes what makes a place depend on its neighbours: tabs, letters that fonts join such as
  // "ffi", the kerned pair AV, bytes above 7F and a stored line feed. The literal is in two parts
  // because the f after \x0A would otherwise be read as another hexadecimal digit.
  const std::string padrao =
      "ab\tc\xE7\xE3\x80 W|$\x0A"
      "fiflffi AV. Tudo junto, palavras e mais";
  std::string longa;
  while (longa.size() < 4700) longa += padrao;
  quadro->carregar(longa + "\r\n");
  // One x for each column and one more for the end of the line, measured from column 0. The scroll
  // position is thus left out, and two editors scrolled differently can be compared.
  const auto caixas = [](const Quadro* q) {
    std::vector<int> x;
    const std::size_t n = q->folha().pedaco(0).size();
    const int zero = q->caixade({0, 0}).x();
    for (std::size_t c = 0; c <= n; ++c) x.push_back(q->caixade({0, c}).x() - zero);
    return x;
  };
  const std::vector<int> x = caixas(quadro);
  for (std::size_t c = 0; c < longa.size(); ++c) {
    SCOPED_TRACE(c);
    ASSERT_LE(x[c], x[c + 1]);
    if (longa[c] == '\t') {
      // x is measured from the start of the line, so the character after a tab must begin at a
      // multiple of the tab width wherever in the line it is.
      ASSERT_EQ(x[c + 1] % Quadro::kTabulacao, 0);
    }
    const QRect caixa = quadro->caixade({0, c});
    // Boxes of 2 pixels or less are passed over, since their middle is too close to an edge to
    // tell one column from the next.
    if (caixa.width() > 2) {
      ASSERT_EQ(quadro->posicaoem(caixa.center(), true), (Posicao{0, c}));
    }
  }

  // Edits before, inside and after stretches already laid out and measured.
  const auto comoumnovo = [&](const char* quando) {
    // Loads the same stored bytes with the same font into a new editor that has no earlier layout
    // to reuse. A width left over from before the edit shows up as a difference between the two.
    SCOPED_TRACE(quando);
    Quadro novo;
    novo.setFont(quadro->font());
    novo.carregar(quadro->folha().tudo());
    EXPECT_EQ(caixas(quadro), caixas(&novo));
  };
  // The steps go on from one another. The tab moves the stops after it, the deletion takes columns
  // 10 to 2500 out across several stretches, the undo puts them back, and the last one works at
  // the line's end.
  quadro->selecionar({0, 3000}, {0, 3000});
  digitar(QStringLiteral("\tx"));
  comoumnovo("digitando no meio");
  quadro->selecionar({0, 10}, {0, 2500});
  QTest::keyClick(quadro, Qt::Key_Delete);
  comoumnovo("apagando do começo ao meio");
  QTest::keyClick(quadro, Qt::Key_Z, Qt::ControlModifier);
  comoumnovo("desfazendo");
  QTest::keyClick(quadro, Qt::Key_End);
  digitar(QStringLiteral("fim"));
  comoumnovo("digitando no fim");

  // The text being composed widens its stretch: the text after it up to the
  // next tab moves by its width, the stretches after it all by one amount.
  const std::size_t onde = padrao.size() * 30 + 5;
  // padrao has 51 characters, so this is column 1535 in its thirty-first copy. The check also
  // confirms that the edits above, undone or made further on, have left this part as it was.
  ASSERT_EQ(quadro->folha().pedaco(0).substr(onde, 6), "\xE3\x80 W|$");
  quadro->selecionar({0, onde}, {0, onde});
  const std::vector<int> antes = caixas(quadro);
  metodo(QStringLiteral("WWW"), QString());
  const std::vector<int> compondo = caixas(quadro);
  // Columns 0 to 1023 lie before the composed text and must not move at all.
  EXPECT_EQ(std::vector<int>(compondo.begin(), compondo.begin() + 1024),
            std::vector<int>(antes.begin(), antes.begin() + 1024));
  const int largura = quadro->fontMetrics().horizontalAdvance(QStringLiteral("WWW"));
  // Five columns up to the $, before any tab, so they move by the full width of the three letters.
  // The 2 pixels allow for rounding and for how the new neighbours fit together.
  for (std::size_t c = onde + 1; c < onde + 6; ++c) EXPECT_NEAR(compondo[c] - antes[c], largura, 2);
  // This may differ from the width composed, as the tab in column 1583 can take up part of it.
  // What matters is that the columns from 2048 on all move by this one amount.
  const int depois = compondo[2048] - antes[2048];
  for (std::size_t c = 2048; c < antes.size(); ++c) ASSERT_EQ(compondo[c] - antes[c], depois) << c;
  // The same three letters, now committed. The width added for composing must go when the real
  // text comes in, or the line would count them twice.
  metodo(QString(), QStringLiteral("WWW"));
  comoumnovo("confirmado pelo método de entrada");
}

// The input method sees the cursor's line around the cursor, not the whole of
// a long line; what it sees lines up with the cursor and the selection.
TEST_F(QuadroTeste, MetodoDeEntradaVeOEntornoDoCursor) {
  const auto consulta = [this](Qt::InputMethodQuery q) {
    return static_cast<const QWidget*>(quadro)->inputMethodQuery(q);
  };
  std::string longa;
  // Numbers with spaces between them make each part of the line different from the others, so text
  // taken from the wrong place cannot match by chance.
  for (int i = 0; longa.size() < 20'000; ++i) longa += std::to_string(i) + ' ';
  quadro->carregar("curta linha\r\n" + longa + "\r\n");
  struct Caso {
    Posicao ancora, cursor;
    // 11 is the whole of "curta linha"; the long line may be shown up to 2000 characters at a
    // time.
    std::size_t ate;  // the most the input method may see
  };
  const Caso casos[] = {
      {{0, 2}, {0, 7}, 11},      {{1, 9000}, {1, 9000}, 2000}, {{1, 8990}, {1, 9000}, 2000},
      {{1, 2}, {1, 9000}, 2000}, {{0, 3}, {1, 9000}, 2000},    {{1, 19990}, {1, 19995}, 2000},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.cursor));
    quadro->selecionar(c.ancora, c.cursor);
    const QString entorno = consulta(Qt::ImSurroundingText).toString();
    const int cursor = consulta(Qt::ImCursorPosition).toInt();
    const int ancora = consulta(Qt::ImAnchorPosition).toInt();
    EXPECT_LE(static_cast<std::size_t>(entorno.size()), c.ate);
    ASSERT_GE(cursor, 5);
    const QString linha = lumivara::textodelinhas(quadro->folha().pedaco(c.cursor.linha));
    // The column where the text shown begins: the cursor's column less its position within that
    // text. If a cursor in column 9000 were reported at 1000, the text would have to match the
    // line from 8000 on.
    const int comeco = static_cast<int>(c.cursor.coluna) - cursor;
    EXPECT_EQ(entorno, linha.mid(comeco, entorno.size()));
    EXPECT_EQ(entorno.mid(cursor - 5, 5), linha.mid(static_cast<int>(c.cursor.coluna) - 5, 5));
    // The expected anchor, counted from the start of the text shown. On another line it is
    // reported at the cursor; outside the text shown it is held to the nearer end. For {1, 2} with
    // the cursor in column 9000 the text begins at 7000 or later, the difference is negative and 0
    // is expected.
    const int a =
        c.ancora.linha == c.cursor.linha ? static_cast<int>(c.ancora.coluna) - comeco : cursor;
    EXPECT_EQ(ancora, std::clamp(a, 0, static_cast<int>(entorno.size())));
  }
}

// ---- loading and setting the text -------------------------------------------------------

TEST_F(QuadroTeste, CarregarSegueAsRegrasDasLinhas) {
  // The rules in the table: CR or CR LF ends a line, a lone LF is part of it, the byte 1A ends the
  // text and what follows it is dropped, and a last line without a break is given one. An empty
  // input is thus one empty line with its break, two pieces. Some literals are split after \x1A
  // because the next letter would be read as a hexadecimal digit.
  struct Caso {
    std::string bytes;
    std::vector<std::string> pedacos;
    const char16_t* texto;
  };
  // clang-format off
  const Caso casos[] = {
      {"a\r\nb\r\n", {"a", "b", ""}, u"a\nb\n"},
      {"a\rb\r", {"a", "b", ""}, u"a\nb\n"},
      {"a\r\nb", {"a", "b", ""}, u"a\nb\n"},
      {"a\r\r\nb", {"a", "", "b", ""}, u"a\n\nb\n"},
      {"a\r\n\r\n", {"a", "", ""}, u"a\n\n"},
      {"a\nb\r\n", {"a\nb", ""}, u"a\u240Ab\n"},
      {"a\n", {"a\n", ""}, u"a\u240A\n"},
      {"\n\r\n", {"\n", ""}, u"\u240A\n"},
      {"a\r\nb\x1A" "c\r\n", {"a", "b", ""}, u"a\nb\n"},
      {"\x1A" "abc", {"", ""}, u"\n"},
      {"", {"", ""}, u"\n"},
  };
  // clang-format on
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    // Leaves a text, an undo step and a selection behind, so that the checks below show loading
    // replaces all three and not just the text.
    preparar(QStringLiteral("xyz"), {0, 3}, {0, 3});
    digitar(QStringLiteral("w"));
    quadro->selecionar({0, 1}, {0, 2});
    mudancas = 0;
    quadro->carregar(c.bytes);
    std::vector<std::string> pedacos;
    for (std::size_t i = 0; i < quadro->folha().pedacos(); ++i)
      pedacos.emplace_back(quadro->folha().pedaco(i));
    EXPECT_EQ(pedacos, c.pedacos);
    EXPECT_EQ(quadro->toPlainText(), QString::fromUtf16(c.texto));
    EXPECT_EQ(quadro->cursor(), (Posicao{0, 0}));
    EXPECT_EQ(quadro->ancora(), (Posicao{0, 0}));
    EXPECT_GT(mudancas, 0);
    // The typed w would be undone here if loading kept the old history; the loaded text must stay
    // as it is.
    QTest::keyClick(quadro, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(quadro->toPlainText(), QString::fromUtf16(c.texto));
  }
}

// Loading or setting a text scrolls back to its start.
TEST_F(QuadroTeste, CarregarVoltaAoComeco) {
  std::string bytes;
  for (int i = 0; i < 500; ++i) bytes += std::string(200, 'a') + "\r\n";
  quadro->carregar(bytes);
  // Ctrl+End arrives on the empty last line, where there is nothing to scroll sideways. Up and End
  // then go to the end of a long line, which moves both bars.
  QTest::keyClick(quadro, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(quadro, Qt::Key_Up);
  QTest::keyClick(quadro, Qt::Key_End);
  // The zeros expected below say something only if both bars have really moved.
  ASSERT_GT(quadro->verticalScrollBar()->value(), 0);
  ASSERT_GT(quadro->horizontalScrollBar()->value(), 0);
  quadro->carregar(bytes);
  EXPECT_EQ(quadro->verticalScrollBar()->value(), 0);
  EXPECT_EQ(quadro->horizontalScrollBar()->value(), 0);

  QTest::keyClick(quadro, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(quadro, Qt::Key_Up);
  QTest::keyClick(quadro, Qt::Key_End);
  ASSERT_TRUE(quadro->setPlainText(QStringLiteral("abc")));
  EXPECT_EQ(quadro->verticalScrollBar()->value(), 0);
  EXPECT_EQ(quadro->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 0}));
  EXPECT_FALSE(quadro->folha().podedesfazer());
}

// Every byte but the breaks and the end mark leaves as a character and comes
// back as the same byte; the undefined bytes are the C1 controls.
TEST_F(QuadroTeste, TextoIdaEVoltaSemPerderByte) {
  // The characters are listed with the bytes they become: the euro sign turns into 80, and the
  // others keep their value, among them the five C1 controls 81, 8D, 8F, 90 and 9D.
  const QString texto = QStringLiteral(u"\u00A0\u0081\u008D\u008F\u0090\u009D\u20AC\u00FF\n2");
  ASSERT_TRUE(quadro->setPlainText(texto));
  EXPECT_EQ(quadro->folha().pedaco(0), "\xA0\x81\x8D\x8F\x90\x9D\x80\xFF");
  EXPECT_EQ(quadro->folha().pedaco(1), "2");
  EXPECT_EQ(quadro->toPlainText(), texto);

  std::string todos;
  // CR and 1A are left out because they would end the line or the text. The 254 bytes that remain
  // include 0 and the line feed, so nothing on the way may treat them as an end.
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != 0x1A) todos += static_cast<char>(b);
  quadro->carregar(todos + "\r\n");
  ASSERT_EQ(quadro->folha().pedaco(0), todos);
  const QString visto = quadro->toPlainText();
  // One UTF-16 unit for each byte and one for the final break, 255 in all. A byte dropped, or
  // shown as two characters, would change the count.
  EXPECT_EQ(visto.size(), static_cast<qsizetype>(todos.size() + 1));
  // A second editor, so that the bytes it ends with can come from the plain text alone.
  Quadro outro;
  ASSERT_TRUE(outro.setPlainText(visto));
  EXPECT_EQ(outro.folha().pedaco(0), todos);
  EXPECT_EQ(outro.toPlainText(), visto);
}

// ---- input methods ------------------------------------------------------------------------

TEST_F(QuadroTeste, MetodoDeEntrada) {
  preparar(QStringLiteral("ab"), {0, 1}, {0, 1});
  // Text being composed belongs to the display and not to the document: toPlainText does not show
  // it, the cursor keeps its place and no change is reported.
  metodo(QStringLiteral("~"), QString());
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("ab"));
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 1}));
  EXPECT_EQ(mudancas, 0);

  metodo(QString(), QStringLiteral(u"ã"));
  // Compared as stored bytes: the committed character takes one byte in the line, so the cursor
  // moves on by one column.
  EXPECT_EQ(quadro->folha().pedaco(0), "aãb"_cp);
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 2}));

  // Committing one text while composing the next.
  metodo(QStringLiteral("'"), QStringLiteral(u"ç"));
  // The committed ç is in the text and the apostrophe still being composed is not. The next commit
  // ends that composition and goes in after the ç.
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral(u"aãçb"));
  metodo(QString(), QStringLiteral(u"é"));
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral(u"aãçéb"));

  // A commit replaces the selection and joins the typed run.
  quadro->selecionar({0, 0}, {0, 1});
  // The commit replaces the selected "a" and the typed x follows as part of the same run, so the
  // single Ctrl+Z below takes both away and brings the "a" back.
  metodo(QString(), QStringLiteral(u"Ä"));
  digitar(QStringLiteral("x"));
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral(u"Äxãçéb"));
  QTest::keyClick(quadro, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral(u"aãçéb"));
  EXPECT_TRUE(recusados.empty());
}

}  // namespace
