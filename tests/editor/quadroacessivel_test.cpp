// The editor as a screen reader sees it: its role and states, the text and
// the cursor and selection through offsets, the items by character, word and
// line (checked against Qt's own search over the whole text), edits, geometry,
// and the notices of typing, moving and selecting. The offscreen platform has
// no accessibility, so QAccessible would pass no notice on: the notices are
// received through lumivara::acessibilidade::receber.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/acessibilidade.h"
#include "editor/quadro.h"
#include "editor/quadroacessivel.h"
#include "posicaoimpressa.h"
#include "quadronajanela.h"
#include "util/literal1252.h"

namespace {

using lumivara::operator""_cp;
using lumivara::Posicao;

// Lines with accented letters, a lone LF (the mark) and an empty line.
const QString kTexto = QStringLiteral(u"Ação\nsê\u240Aé\n\nfim");

// A notice as the receiver saw it.
struct Aviso {
  QAccessible::Event tipo;
  int cursor = -1;
  int onde = -1;  // where the text changed
  QString removido{}, inserido{};
  int inicio = -1, fim = -1;  // the selection, anchor first
  friend bool operator==(const Aviso&, const Aviso&) = default;
};

void PrintTo(const Aviso& a, std::ostream* os) {
  *os << "{evento " << a.tipo << ", cursor " << a.cursor << ", onde " << a.onde << ", -\""
      << a.removido.toStdString() << "\" +\"" << a.inserido.toStdString() << "\", seleção "
      << a.inicio << '-' << a.fim << '}';
}

Aviso inserido(int onde, const QString& texto) {
  return {QAccessible::TextInserted, onde + static_cast<int>(texto.size()), onde, {}, texto};
}
Aviso removido(int onde, const QString& texto) {
  return {QAccessible::TextRemoved, onde, onde, texto, {}};
}
Aviso trocado(int onde, const QString& antes, const QString& depois) {
  return {QAccessible::TextUpdated, onde + static_cast<int>(depois.size()), onde, antes, depois};
}
Aviso cursor(int onde) { return {QAccessible::TextCaretMoved, onde}; }
Aviso selecao(int ancora, int cursor) {
  return {QAccessible::TextSelectionChanged, cursor, -1, {}, {}, ancora, cursor};
}

std::vector<Aviso> avisos;

void receber(QAccessibleEvent* evento) {
  Aviso a{evento->type()};
  if (evento->type() == QAccessible::TextCaretMoved ||
      evento->type() == QAccessible::TextSelectionChanged ||
      evento->type() == QAccessible::TextInserted || evento->type() == QAccessible::TextRemoved ||
      evento->type() == QAccessible::TextUpdated)
    a.cursor = static_cast<QAccessibleTextCursorEvent*>(evento)->cursorPosition();
  switch (evento->type()) {
    case QAccessible::TextSelectionChanged: {
      auto* e = static_cast<QAccessibleTextSelectionEvent*>(evento);
      a.inicio = e->selectionStart();
      a.fim = e->selectionEnd();
      break;
    }
    case QAccessible::TextInserted: {
      auto* e = static_cast<QAccessibleTextInsertEvent*>(evento);
      a.onde = e->changePosition();
      a.inserido = e->textInserted();
      break;
    }
    case QAccessible::TextRemoved: {
      auto* e = static_cast<QAccessibleTextRemoveEvent*>(evento);
      a.onde = e->changePosition();
      a.removido = e->textRemoved();
      break;
    }
    case QAccessible::TextUpdated: {
      auto* e = static_cast<QAccessibleTextUpdateEvent*>(evento);
      a.onde = e->changePosition();
      a.removido = e->textRemoved();
      a.inserido = e->textInserted();
      break;
    }
    default: break;
  }
  avisos.push_back(std::move(a));
}

// Qt's own items over the whole of a text: what the editor must answer.
class Referencia final : public QAccessibleTextInterface {
 public:
  explicit Referencia(QString texto) : texto_(std::move(texto)) {}
  QString text(int inicio, int fim) const override { return texto_.mid(inicio, fim - inicio); }
  int characterCount() const override { return static_cast<int>(texto_.size()); }
  void selection(int, int* inicio, int* fim) const override { *inicio = *fim = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int*, int*) const override { return {}; }

 private:
  QString texto_;
};

class QuadroAcessivelTeste : public QuadroNaJanela {
 protected:
  void SetUp() override {
    QuadroNaJanela::SetUp();
    if (HasFatalFailure()) return;
    acessivel = QAccessible::queryAccessibleInterface(quadro);
    ASSERT_NE(acessivel, nullptr);
    texto = acessivel->textInterface();
    editavel = acessivel->editableTextInterface();
    ASSERT_NE(texto, nullptr);
    ASSERT_NE(editavel, nullptr);
  }

  void TearDown() override {
    parardeouvir();
    QuadroNaJanela::TearDown();
  }

  void ouvir() {
    anterior = lumivara::acessibilidade::receber(&receber);
    ouvindo = true;
    avisos.clear();
  }
  void parardeouvir() {
    if (ouvindo) lumivara::acessibilidade::receber(anterior);
    ouvindo = false;
    avisos.clear();
  }
  // The notices since the last call.
  std::vector<Aviso> recebidos() { return std::exchange(avisos, {}); }

  QAccessibleInterface* acessivel = nullptr;
  QAccessibleTextInterface* texto = nullptr;
  QAccessibleEditableTextInterface* editavel = nullptr;
  QAccessible::UpdateHandler anterior = nullptr;
  bool ouvindo = false;
};

TEST_F(QuadroAcessivelTeste, PapelEEstados) {
  EXPECT_EQ(acessivel->object(), quadro);
  EXPECT_EQ(acessivel->role(), QAccessible::EditableText);
  const QAccessible::State estado = acessivel->state();
  EXPECT_TRUE(estado.multiLine);
  EXPECT_TRUE(estado.editable);
  EXPECT_TRUE(estado.focusable);
  EXPECT_TRUE(estado.focused);
  EXPECT_FALSE(estado.readOnly);
  ASSERT_TRUE(quadro->setPlainText(kTexto));
  EXPECT_EQ(acessivel->text(QAccessible::Value), kTexto);
}

// Every offset is a place and back; the text between offsets, the cursor and
// the selection are the editor's own.
TEST_F(QuadroAcessivelTeste, TextoCursorESelecaoPorDeslocamentos) {
  ASSERT_TRUE(quadro->setPlainText(kTexto));
  const int total = static_cast<int>(kTexto.size());
  EXPECT_EQ(texto->characterCount(), total);
  EXPECT_EQ(texto->text(0, total), kTexto);
  EXPECT_EQ(texto->text(7, 8), QStringLiteral(u"\u240A"));
  EXPECT_EQ(quadro->folha().pedaco(1), "sê\né"_cp);
  for (int i = 0; i <= total; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texto->text(i, total), kTexto.mid(i));
    texto->setCursorPosition(i);
    EXPECT_EQ(texto->cursorPosition(), i);
    EXPECT_EQ(quadro->ancora(), quadro->cursor());
    EXPECT_EQ(quadro->deslocamento(quadro->cursor()), static_cast<std::size_t>(i));
  }

  const struct {
    int deslocamento;
    Posicao lugar;
  } lugares[] = {{0, {0, 0}},  {4, {0, 4}},  {5, {1, 0}},  {7, {1, 2}},
                 {10, {2, 0}}, {11, {3, 0}}, {14, {3, 3}}, {99, {3, 3}}};
  for (const auto& l : lugares) {
    SCOPED_TRACE(l.deslocamento);
    texto->setCursorPosition(l.deslocamento);
    EXPECT_EQ(quadro->cursor(), l.lugar);
  }

  EXPECT_EQ(texto->selectionCount(), 0);
  texto->setSelection(0, 8, 2);
  EXPECT_EQ(quadro->ancora(), (Posicao{1, 3}));
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 2}));
  EXPECT_EQ(quadro->selectedText(), kTexto.mid(2, 6));
  EXPECT_EQ(texto->cursorPosition(), 2);
  int inicio = -1, fim = -1;
  EXPECT_EQ(texto->selectionCount(), 1);
  texto->selection(0, &inicio, &fim);
  EXPECT_EQ(std::pair(inicio, fim), std::pair(2, 8));
  texto->removeSelection(0);
  EXPECT_EQ(texto->selectionCount(), 0);
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 2}));
  texto->addSelection(11, 14);
  EXPECT_EQ(quadro->selectedText(), QStringLiteral("fim"));

  // A selection made with the keyboard, across a line break.
  texto->setCursorPosition(3);
  QTest::keyClick(quadro, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(quadro, Qt::Key_Right, Qt::ShiftModifier);
  texto->selection(0, &inicio, &fim);
  EXPECT_EQ(std::pair(inicio, fim), std::pair(3, 5));
  EXPECT_EQ(texto->cursorPosition(), 5);
}

// The words or sentences around k in the whole text t at once: the stretches
// between the places where an item starts or ends, and the ends of t.
std::tuple<QString, int, int> inteiro(const QString& t, int k,
                                      QTextBoundaryFinder::BoundaryType tipo, int lado) {
  if (k == -1) k = static_cast<int>(t.size());
  std::vector<int> marcos;
  QTextBoundaryFinder busca(tipo, t);
  for (int p = 0; p <= t.size(); ++p) {
    busca.setPosition(p);
    if (p == 0 || p == t.size() ||
        (busca.boundaryReasons() &
         (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)))
      marcos.push_back(p);
  }
  const int n = static_cast<int>(marcos.size());
  int i = 0;
  while (i + 1 < n && marcos[i + 1] <= k) ++i;
  const int de = i + lado, ate = de + 1;
  if (t.isEmpty() || de < 0 || ate >= n) return {QString(), -1, -1};
  return {t.mid(marcos[de], marcos[ate] - marcos[de]), marcos[de], marcos[ate]};
}

// Characters and lines before, at and after every offset are what Qt's own
// search over the whole text finds, though the editor looks only at the lines
// around the offset; words and sentences are the same stretches Qt's search
// for them marks in the whole text (Qt's own answer for those never returns
// at some places).
TEST_F(QuadroAcessivelTeste, ItensComoOsDoTextoInteiro) {
  const QString textos[] = {
      kTexto,
      QStringLiteral(u"Um, dois.  Três!\n\n\n  -- ;\n\tx_1 = 2² fim. Mais\n"),
      QStringLiteral("a\n\n\n\n\nb c\n(\n)\n"),
      QString(),
      QStringLiteral("\n\n"),
  };
  const QAccessible::TextBoundaryType tipos[] = {
      QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
      QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
  for (const QString& t : textos) {
    SCOPED_TRACE(t.toStdString());
    ASSERT_TRUE(quadro->setPlainText(t));
    const Referencia referencia(t);
    for (int i = -1; i <= static_cast<int>(t.size()); ++i) {
      for (const QAccessible::TextBoundaryType tipo : tipos) {
        for (const int lado : {-1, 0, 1}) {
          SCOPED_TRACE(testing::Message()
                       << "deslocamento " << i << ", tipo " << tipo << ", lado " << lado);
          int a = 0, b = 0, ra = 0, rb = 0;
          const QString achado = lado < 0    ? texto->textBeforeOffset(i, tipo, &a, &b)
                                 : lado == 0 ? texto->textAtOffset(i, tipo, &a, &b)
                                             : texto->textAfterOffset(i, tipo, &a, &b);
          QString esperado;
          if (tipo == QAccessible::WordBoundary || tipo == QAccessible::SentenceBoundary) {
            std::tie(esperado, ra, rb) =
                inteiro(t, i,
                        tipo == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                          : QTextBoundaryFinder::Sentence,
                        lado);
          } else {
            esperado = lado < 0    ? referencia.textBeforeOffset(i, tipo, &ra, &rb)
                       : lado == 0 ? referencia.textAtOffset(i, tipo, &ra, &rb)
                                   : referencia.textAfterOffset(i, tipo, &ra, &rb);
          }
          EXPECT_EQ(achado, esperado);
          EXPECT_EQ(std::pair(a, b), std::pair(ra, rb));
        }
      }
    }
  }
}

// What a screen reader hears word by word and line by line: the run between
// two words spans the empty lines, and the line of the cursor comes with its
// break.
TEST_F(QuadroAcessivelTeste, PalavrasELinhas) {
  ASSERT_TRUE(quadro->setPlainText(QStringLiteral(u"um, dois.\n\n\n  Três!")));
  const struct {
    int lado, deslocamento;
    QAccessible::TextBoundaryType tipo;
    const char16_t* texto;
    int inicio, fim;
  } casos[] = {
      {0, 1, QAccessible::WordBoundary, u"um", 0, 2},
      {0, 3, QAccessible::WordBoundary, u", ", 2, 4},
      {0, 10, QAccessible::WordBoundary, u".\n\n\n  ", 8, 14},
      {-1, 10, QAccessible::WordBoundary, u"dois", 4, 8},
      {1, 10, QAccessible::WordBoundary, u"Três", 14, 18},
      {-1, 0, QAccessible::WordBoundary, u"", -1, -1},
      {0, 19, QAccessible::WordBoundary, u"", -1, -1},
      {-1, 19, QAccessible::WordBoundary, u"!", 18, 19},
      {0, 10, QAccessible::LineBoundary, u"\n", 10, 11},
      {-1, 10, QAccessible::LineBoundary, u"um, dois.\n", 0, 10},
      {1, 11, QAccessible::LineBoundary, u"  Três!", 12, 19},
      {0, 19, QAccessible::LineBoundary, u"  Três!", 12, 19},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.lado << ' ' << c.deslocamento << ' ' << c.tipo);
    int a = 0, b = 0;
    const QString achado = c.lado < 0    ? texto->textBeforeOffset(c.deslocamento, c.tipo, &a, &b)
                           : c.lado == 0 ? texto->textAtOffset(c.deslocamento, c.tipo, &a, &b)
                                         : texto->textAfterOffset(c.deslocamento, c.tipo, &a, &b);
    EXPECT_EQ(achado, QString::fromUtf16(c.texto));
    EXPECT_EQ(std::pair(a, b), std::pair(c.inicio, c.fim));
  }
  // -2 stands for the cursor.
  texto->setCursorPosition(4);
  int a = 0, b = 0;
  EXPECT_EQ(texto->textAtOffset(-2, QAccessible::WordBoundary, &a, &b), QStringLiteral("dois"));
  EXPECT_EQ(texto->textAtOffset(-2, QAccessible::LineBoundary, &a, &b),
            QStringLiteral("um, dois.\n"));
}

// In a line of tens of thousands of words, each one is found whole, as are
// its neighbours and its characters, wherever it lies; the line is still one.
TEST_F(QuadroAcessivelTeste, PalavrasNumaLinhaLonga) {
  // "p00000 p00001 ...": each word 6 characters and a blank, after "fim\n".
  QString t = QStringLiteral("fim\n");
  for (int i = 0; i < 40'000; ++i) t += QStringLiteral("p%1 ").arg(i, 5, 10, QLatin1Char('0'));
  ASSERT_TRUE(quadro->setPlainText(t));
  const auto palavra = [](int i) { return QStringLiteral("p%1").arg(i, 5, 10, QLatin1Char('0')); };
  for (int i = 0; i < 40'000; i += 997) {
    SCOPED_TRACE(i);
    const int comeco = 4 + 7 * i;
    for (const int k : {comeco, comeco + 3, comeco + 5}) {
      int a = 0, b = 0;
      EXPECT_EQ(texto->textAtOffset(k, QAccessible::WordBoundary, &a, &b), palavra(i));
      EXPECT_EQ(std::pair(a, b), std::pair(comeco, comeco + 6));
      if (i > 0) {
        EXPECT_EQ(texto->textBeforeOffset(k, QAccessible::WordBoundary, &a, &b),
                  QStringLiteral(" "));
        EXPECT_EQ(std::pair(a, b), std::pair(comeco - 1, comeco));
      }
      EXPECT_EQ(texto->textAtOffset(k, QAccessible::CharBoundary, &a, &b), t.mid(k, 1));
    }
  }
  int a = 0, b = 0;
  EXPECT_EQ(texto->textAtOffset(100'000, QAccessible::LineBoundary, &a, &b), t.mid(4));
  EXPECT_EQ(std::pair(a, b), std::pair(4, static_cast<int>(t.size())));
}

TEST_F(QuadroAcessivelTeste, EditarPorDeslocamentos) {
  ASSERT_TRUE(quadro->setPlainText(kTexto));
  editavel->insertText(5, QStringLiteral(u"«ó»\n"));
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral(u"Ação\n«ó»\nsê\u240Aé\n\nfim"));
  EXPECT_EQ(texto->cursorPosition(), 9);
  editavel->deleteText(3, 9);
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral(u"Açãsê\u240Aé\n\nfim"));
  editavel->replaceText(4, 7, QStringLiteral(u"\u240A€\nx"));
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral(u"Açãs\u240A€\nx\n\nfim"));
  EXPECT_EQ(quadro->cursor(), (Posicao{1, 1}));
  EXPECT_EQ(quadro->folha().pedaco(0), "A\xE7\xE3s\n\x80");
  EXPECT_TRUE(recusados.empty());

  // Text the code page cannot hold changes nothing, selection included.
  texto->setSelection(0, 1, 2);
  const QString antes = quadro->toPlainText();
  editavel->replaceText(0, 3, QStringLiteral(u"Ω"));
  editavel->insertText(0, QStringLiteral(u"a\U0001F600"));
  EXPECT_EQ(quadro->toPlainText(), antes);
  EXPECT_EQ(quadro->ancora(), (Posicao{0, 1}));
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 2}));
  EXPECT_EQ(recusados, (std::vector<char32_t>{U'Ω', U'\U0001F600'}));

  // An edit is a step of its own, undone whole.
  quadro->undo();
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral(u"Açãsê\u240Aé\n\nfim"));
  acessivel->setText(QAccessible::Value, QStringLiteral("novo"));
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral("novo"));
  quadro->undo();
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral(u"Açãsê\u240Aé\n\nfim"));
}

// A character's box holds the point that gives its offset back; a box out of
// view comes into view.
TEST_F(QuadroAcessivelTeste, CaixasEPontos) {
  ASSERT_TRUE(quadro->setPlainText(kTexto));
  for (const int i : {0, 3, 4, 5, 7, 10, 12}) {
    SCOPED_TRACE(i);
    const QRect caixa = texto->characterRect(i);
    EXPECT_GT(caixa.width(), 0);
    EXPECT_EQ(caixa.height(), quadro->fontMetrics().lineSpacing());
    EXPECT_EQ(texto->offsetAtPoint(caixa.center()), i);
  }
  EXPECT_LT(texto->characterRect(4).top(), texto->characterRect(5).top());
  EXPECT_EQ(texto->offsetAtPoint(quadro->viewport()->mapToGlobal(QPoint(-5, 5))), -1);

  QString longo;
  for (int i = 0; i < 300; ++i) longo += QStringLiteral("linha %1\n").arg(i);
  ASSERT_TRUE(quadro->setPlainText(longo));
  const int alvo = static_cast<int>(longo.indexOf(QStringLiteral("linha 250")));
  const QRect vista(quadro->viewport()->mapToGlobal(QPoint(0, 0)), quadro->viewport()->size());
  EXPECT_FALSE(vista.contains(texto->characterRect(alvo)));
  texto->scrollToSubstring(alvo, alvo + 9);
  EXPECT_TRUE(vista.contains(texto->characterRect(alvo)));
  EXPECT_EQ(quadro->cursor(), (Posicao{0, 0}));
}

// Typing, moving, selecting and undoing are told as they happen, offsets
// counted over the lines.
TEST_F(QuadroAcessivelTeste, Avisos) {
  ASSERT_TRUE(quadro->setPlainText(QStringLiteral("um\ndois")));
  ouvir();
  texto->setCursorPosition(6);
  EXPECT_EQ(recebidos(), (std::vector<Aviso>{cursor(6)}));
  QTest::keyClick(quadro, Qt::Key_X);
  EXPECT_EQ(recebidos(), (std::vector<Aviso>{inserido(6, QStringLiteral("x")), cursor(7)}));
  QKeyEvent acento(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral(u"é"));
  QApplication::sendEvent(quadro, &acento);
  EXPECT_EQ(recebidos(), (std::vector<Aviso>{inserido(7, QStringLiteral(u"é")), cursor(8)}));
  QKeyEvent omega(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral(u"Ω"));
  QApplication::sendEvent(quadro, &omega);
  EXPECT_TRUE(recebidos().empty());

  QTest::keyClick(quadro, Qt::Key_Up);
  EXPECT_EQ(recebidos(), (std::vector<Aviso>{cursor(2)}));
  QTest::keyClick(quadro, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(recebidos(), (std::vector<Aviso>{selecao(2, 1), cursor(1)}));
  texto->setSelection(0, 1, 4);
  EXPECT_EQ(recebidos(), (std::vector<Aviso>{selecao(1, 4), cursor(4)}));
  QTest::keyClick(quadro, Qt::Key_Y);
  EXPECT_EQ(recebidos(),
            (std::vector<Aviso>{trocado(1, QStringLiteral("m\nd"), QStringLiteral("y")),
                                selecao(2, 2), cursor(2)}));
  QTest::keyClick(quadro, Qt::Key_Backspace);
  EXPECT_EQ(recebidos(), (std::vector<Aviso>{removido(1, QStringLiteral("y")), cursor(1)}));
  QTest::keyClick(quadro, Qt::Key_Delete);
  EXPECT_EQ(recebidos(), (std::vector<Aviso>{removido(1, QStringLiteral("o"))}));
  QTest::keyClick(quadro, Qt::Key_End);
  EXPECT_EQ(recebidos(), (std::vector<Aviso>{cursor(5)}));

  // Undo and redo give the length of what they take away, not the text.
  quadro->undo();
  EXPECT_EQ(quadro->toPlainText(), QStringLiteral(u"uoixés"));
  EXPECT_EQ(recebidos(),
            (std::vector<Aviso>{inserido(1, QStringLiteral("o")), selecao(1, 2), cursor(2)}));
  quadro->redo();
  EXPECT_EQ(recebidos(),
            (std::vector<Aviso>{removido(1, QStringLiteral(" ")), selecao(1, 1), cursor(1)}));
  ASSERT_TRUE(quadro->setPlainText(QStringLiteral("a\nb")));
  EXPECT_EQ(recebidos(),
            (std::vector<Aviso>{trocado(0, QString(5, u' '), QStringLiteral("a\nb")), cursor(0)}));
}

}  // namespace
