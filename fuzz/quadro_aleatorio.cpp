// A random run of the editor widget, Quadro, on Qt's offscreen platform and
// under the sanitizers: keys, mouse and input method events, with what comes
// between them in a user's session: modal dialogs and the focus going away in
// the middle of drags, drags begun by double clicks, the text emptied or
// replaced, huge pastes and huge lines, a screen reader's edits. After every
// event the editor's places must lie in its text and the notices it gives
// screen readers must rebuild its text; at the end of each round undoing
// every step must give back the text the round began with, and redoing them
// the text it ended with.
//
//   fuzz_quadro [--semente N] [--eventos N] [--segundos S]
//
// --semente runs that seed alone. Otherwise seeds 1, 2, 3... run in turn,
// --eventos events each (3000 by default), until --segundos have passed;
// seed 1 always runs whole, so that a short run is the same every time.
// A failure names its seed and the last events.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/acessibilidade.h"
#include "editor/folha.h"
#include "editor/quadro.h"
#include "editor/quadroacessivel.h"
#include "editor/texto.h"

namespace {

using lumivara::Posicao;

// With the default of 3000 events, a seed runs 3000 / 150 = 20 rounds, each with its own text and
// its own undoing and redoing at the end.
constexpr std::size_t kEventosPorRodada = 150;

// What ran last, printed when the run fails.
struct Registro {
  unsigned semente = 0;
  // rodar raises this before each event, so the first is 1; whatever arrasto runs inside a drag
  // shares the drag's number.
  std::size_t evento = 0;
  std::deque<std::string> ultimos;
  // Called before the action it names is carried out, so that when the run dies the last entry is
  // the action under way.
  void anotar(std::string o_que) {
    ultimos.push_back(std::to_string(evento) + ": " + std::move(o_que));
    if (ultimos.size() > 40) ultimos.pop_front();
  }
  // Reached from falhar and from the sanitizers' death callback that main sets, so both kinds of
  // failure name the seed.
  void imprimir() const {
    std::fprintf(stderr, "\nfuzz_quadro: semente %u, evento %zu; os últimos eventos:\n", semente,
                 evento);
    for (const std::string& e : ultimos) std::fprintf(stderr, "  %s\n", e.c_str());
    std::fprintf(stderr, "(para repetir: fuzz_quadro --semente %u)\n", semente);
  }
};
// Global because the death callback captures nothing; main resets it for each seed.
Registro registro;

// Does not return, so the checks may use what they have just tested, as leitor does with the
// interface pointer.
[[noreturn]] void falhar(const std::string& o_que) {
  std::fprintf(stderr, "fuzz_quadro: %s\n", o_que.c_str());
  registro.imprimir();
  std::abort();
}

// The text a screen reader would hold, rebuilt from the editor's notices.
// Text the editor no longer has is told as blanks, so blanks are checked by
// their count only.
QString espelho;
// Turns the three kinds of text notice into one replacement: an insertion removes nothing, a
// removal inserts nothing. Offsets and sizes count QString units, as espelho does.
void receber(QAccessibleEvent* evento) {
  const auto aplicar = [](int onde, const QString& removido, const QString& inserido) {
    // Tested before mid and replace, which would put up with a wrong range. With 5 characters in
    // espelho, removing 3 at offset 3 gives 6 > 5 and fails.
    if (onde < 0 || onde + removido.size() > espelho.size()) falhar("aviso fora do texto");
    // An empty removed text counts as blanks too (0 == 0), so a plain insertion skips the
    // comparison.
    const bool brancos = removido.count(u' ') == removido.size();
    if (!brancos && espelho.mid(onde, removido.size()) != removido)
      falhar("aviso com um texto removido que não estava lá");
    espelho.replace(onde, removido.size(), inserido);
  };
  switch (evento->type()) {
    case QAccessible::TextInserted: {
      auto* e = static_cast<QAccessibleTextInsertEvent*>(evento);
      aplicar(e->changePosition(), {}, e->textInserted());
      break;
    }
    case QAccessible::TextRemoved: {
      auto* e = static_cast<QAccessibleTextRemoveEvent*>(evento);
      aplicar(e->changePosition(), e->textRemoved(), {});
      break;
    }
    case QAccessible::TextUpdated: {
      auto* e = static_cast<QAccessibleTextUpdateEvent*>(evento);
      aplicar(e->changePosition(), e->textRemoved(), e->textInserted());
      break;
    }
    // Other notices do not change espelho.
    default: break;
  }
}

// One seed's run in one window. rodar loads a text, draws events through evento, checks after each
// with conferir and closes the round with desfazererefazertudo; inicial_ carries the round's
// starting text between them. The draws come from sorte_ alone, so adding, dropping or reordering
// one changes what a seed does from there on. Some draws also depend on the editor's state, such
// as its lines and scroll bars.
class Rodada {
 public:
  explicit Rodada(unsigned semente) : sorte_(semente) {
    janela_ = std::make_unique<QWidget>();
    auto* arranjo = new QVBoxLayout(janela_.get());
    quadro_ = new Quadro;
    // Gives the focus another widget to go to, for foco.
    vizinho_ = new QLineEdit;
    // The layout makes the window the parent of both widgets, so they are deleted with it and the
    // raw pointers own nothing.
    arranjo->addWidget(quadro_);
    arranjo->addWidget(vizinho_);
    janela_->resize(480, 360);
    janela_->show();
    if (!QTest::qWaitForWindowExposed(janela_.get())) falhar("a janela não apareceu");
    ativar();
    // espelho must start as empty as the new editor; from the next line on it changes only through
    // notices, so a missed one shows up as a difference in conferir.
    espelho.clear();
    lumivara::acessibilidade::receber(&receber);
  }
  ~Rodada() {
    // A button the run left held would reach the next round's window.
    QTest::mouseRelease(quadro_->viewport(), Qt::LeftButton);
    // Runs before the members are destroyed, so the window is taken down with no receiver set.
    lumivara::acessibilidade::receber(nullptr);
  }

  // feitos runs on across rounds, and only the inner loop raises it: 400 events give rounds of
  // 150, 150 and 100. With 0 events no round begins.
  void rodar(std::size_t eventos) {
    for (std::size_t feitos = 0; feitos < eventos;) {
      recomecar();
      for (std::size_t i = 0; i < kEventosPorRodada && feitos < eventos; ++i, ++feitos) {
        ++registro.evento;
        evento();
        // Lets posted events and timers that are due run first, so the check also covers what the
        // event left queued.
        QApplication::processEvents();
        // The full check repaints and compares the whole text, which may hold megabytes, so it
        // comes only at every 20th event.
        conferir(registro.evento % 20 == 0);
      }
      desfazererefazertudo();
    }
  }

 private:
  // Both ends can come out, and de must not exceed ate. Callers that pass a size less 1 need that
  // size to be at least 1, or the subtraction wraps round.
  std::size_t sorteio(std::size_t de, std::size_t ate) {
    return std::uniform_int_distribution<std::size_t>(de, ate)(sorte_);
  }
  // chance(70) holds for the draws 0 to 69 out of 0 to 99. It uses up a draw whatever the answer.
  bool chance(int porcento) { return sorteio(0, 99) < static_cast<std::size_t>(porcento); }

  // activateWindow only asks the platform, while setActiveWindow sets what Qt itself takes as
  // active; the editor gets the keyboard focus only in an active window.
  void ativar() {
    janela_->activateWindow();
    QApplication::setActiveWindow(janela_.get());
    quadro_->setFocus();
  }

  // ---- texts ----------------------------------------------------------------

  // A character of any kind: letters, word and non-word characters, blanks,
  // accented letters, the LF mark, and now and then one that the code page
  // lacks.
  QChar caractere() {
    // The blank is listed twice among 14, so it is twice as likely. Each entry comes in about 30 %
    // / 14, or 2 in 100 characters.
    static const char16_t kOutros[] = {u' ',      u' ',      u'\t',     u'.',     u'|',
                                       u'$',      u'ç',      u'ã',      u'É',     u'€',
                                       u'\u00A0', u'\u240A', u'\u0081', u'\u0151'};
    if (chance(70)) return QChar(static_cast<char16_t>(u'a' + sorteio(0, 25)));
    return QChar(kOutros[sorteio(0, std::size(kOutros) - 1)]);
  }
  // n counts draws, not characters: a CR LF adds two, so the text may be longer than n. Without
  // quebras it holds no line end, since caractere gives none.
  QString frase(std::size_t n, bool quebras) {
    QString t;
    t.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) {
      if (quebras && chance(8))
        t += sorteio(0, 3) == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n");
      else
        t += caractere();
    }
    return t;
  }
  // A file's bytes: many short lines (some megabytes of them now and then),
  // or a few with one huge line among them.
  std::string arquivo() {
    static const char kEspalhados[] = {' ', ' ', '\t', '\xE7', '\n', '\x80', '\x01'};
    std::string bytes;
    if (chance(50)) {
      // Up to 60'000 lines in one case out of five. At 20 letters a line on average plus the line
      // end, that is about 1.3 megabytes; 0 lines give an empty file.
      const std::size_t linhas = sorteio(0, chance(20) ? 60'000 : 300);
      for (std::size_t i = 0; i < linhas; ++i) {
        const std::size_t n = sorteio(0, 40);
        for (std::size_t j = 0; j < n; ++j)
          bytes += chance(15) ? ' ' : static_cast<char>('a' + sorteio(0, 25));
        // One line in ten ends in a CR alone, so that both line ends meet in one file.
        bytes += chance(90) ? "\r\n" : "\r";
      }
    } else {
      // These 7 bytes are why the scattering below starts at index 7: the first line stays whole,
      // and the last is added only afterwards.
      bytes = "curta\r\n";
      bytes += std::string(sorteio(4'000, chance(30) ? 3'000'000 : 200'000), 'w');
      for (std::size_t i = 0; i < 200; ++i)
        bytes[sorteio(7, bytes.size() - 1)] = kEspalhados[sorteio(0, std::size(kEspalhados) - 1)];
      bytes += "\r\nfim\r\n";
    }
    return bytes;
  }

  // ---- places ---------------------------------------------------------------

  Posicao lugar() {
    const lumivara::Folha& f = quadro_->folha();
    const std::size_t linha = sorteio(0, f.pedacos() - 1);
    return {linha, sorteio(0, f.pedaco(linha).size())};
  }
  // A point of the viewport: on a character of the text in view, anywhere in
  // the view, or outside it.
  QPoint ponto() {
    // Half of the points fall on a character, 35 % (70 % of the rest) in the view and 15 % up to
    // 100 pixels around it.
    QWidget* area = quadro_->viewport();
    const int w = area->width(), h = area->height();
    if (chance(50)) {
      const QScrollBar* v = quadro_->verticalScrollBar();
      const lumivara::Folha& f = quadro_->folha();
      const std::size_t linha =
          std::min(f.pedacos() - 1, static_cast<std::size_t>(v->value()) + sorteio(0, 12));
      // Column 200 at most, so that a huge line does not send nearly all these points far to the
      // right of the view.
      const std::size_t coluna = sorteio(0, std::min<std::size_t>(f.pedaco(linha).size(), 200));
      const QRect caixa = quadro_->caixade({linha, coluna});
      return caixa.center();
    }
    if (chance(70))
      return {static_cast<int>(sorteio(0, static_cast<std::size_t>(w))),
              static_cast<int>(sorteio(0, static_cast<std::size_t>(h)))};
    // With a width of 480 the draw is 0 to 680, which gives -100 to 580.
    return {static_cast<int>(sorteio(0, static_cast<std::size_t>(w) + 200)) - 100,
            static_cast<int>(sorteio(0, static_cast<std::size_t>(h) + 200)) - 100};
  }

  // ---- events ---------------------------------------------------------------

  void tecla() {
    struct Tecla {
      Qt::Key tecla;
      const char* nome;
    };
    // Each key may meet each modifier, so that undo, redo, copy, cut, paste and select all come up
    // among combinations with no meaning.
    static const Tecla kTeclas[] = {
        {Qt::Key_Return, "Enter"},
        {Qt::Key_Tab, "Tab"},
        {Qt::Key_Backtab, "Backtab"},
        {Qt::Key_Backspace, "Backspace"},
        {Qt::Key_Delete, "Delete"},
        {Qt::Key_Left, "Left"},
        {Qt::Key_Right, "Right"},
        {Qt::Key_Up, "Up"},
        {Qt::Key_Down, "Down"},
        {Qt::Key_Home, "Home"},
        {Qt::Key_End, "End"},
        {Qt::Key_PageUp, "PageUp"},
        {Qt::Key_PageDown, "PageDown"},
        {Qt::Key_Escape, "Escape"},
        {Qt::Key_Z, "Z"},
        {Qt::Key_Y, "Y"},
        {Qt::Key_X, "X"},
        {Qt::Key_C, "C"},
        {Qt::Key_V, "V"},
        {Qt::Key_A, "A"},
        {Qt::Key_W, "W"},
        {Qt::Key_Space, "Space"},
    };
    // No modifier is listed twice, so a third of the keys come plain.
    static const Qt::KeyboardModifiers kModificadores[] = {Qt::NoModifier,
                                                           Qt::NoModifier,
                                                           Qt::ShiftModifier,
                                                           Qt::ControlModifier,
                                                           Qt::ControlModifier | Qt::ShiftModifier,
                                                           Qt::AltModifier};
    const Tecla& t = kTeclas[sorteio(0, std::size(kTeclas) - 1)];
    const Qt::KeyboardModifiers m = kModificadores[sorteio(0, std::size(kModificadores) - 1)];
    registro.anotar(std::string("tecla ") + t.nome + " mod " + std::to_string(m.toInt()));
    QTest::keyClick(quadro_, t.tecla, m);
  }

  // Sends the events straight to the editor, wherever the focus is. The key code is unknown, so
  // the character can only be taken from the event's text; that also lets accented letters
  // through.
  void digitar() {
    const QString texto = frase(sorteio(1, 6), false);
    registro.anotar("digitar " + texto.toStdString());
    for (const QChar c : texto) {
      QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(quadro_, &aperta);
      QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(quadro_, &solta);
    }
  }

  // Moves the pointer itself as well as sending the event, so that code asking QCursor for the
  // place finds the same one.
  void mover(QPoint onde) {
    QWidget* area = quadro_->viewport();
    QCursor::setPos(area->mapToGlobal(onde));
    QTest::mouseMove(area, onde);
  }

  // One click in ten uses the middle button; one in five holds Shift.
  void clique() {
    const QPoint p = ponto();
    const bool shift = chance(20);
    registro.anotar("clique " + std::to_string(p.x()) + "," + std::to_string(p.y()) +
                    (shift ? " com Shift" : ""));
    QTest::mouseClick(quadro_->viewport(), chance(90) ? Qt::LeftButton : Qt::MiddleButton,
                      shift ? Qt::ShiftModifier : Qt::NoModifier, p);
  }

  // A drag, begun by a press or a double click, with other events while the
  // button is held, ended by a release or not at all.
  void arrasto() {
    // evento may begin another drag inside this one, whose release then also ends the outer hold.
    // The nesting dies out: 4.5 steps on average, 15 % of them going to evento and 16 % of those
    // to a drag, give about 0.11 inner drags for each drag.
    QWidget* area = quadro_->viewport();
    const QPoint inicio = ponto();
    const bool duplo = chance(50);
    registro.anotar(std::string(duplo ? "duplo clique" : "aperta") + " em " +
                    std::to_string(inicio.x()) + "," + std::to_string(inicio.y()));
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, inicio);
    // The first click is finished before the double click, so the drag goes on from the double
    // click and not from the press.
    if (duplo) {
      QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, inicio);
      QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, inicio);
    }
    for (std::size_t i = sorteio(1, 8); i > 0; --i) {
      // Text changes weigh 17 in 100 here against 3 in evento, because a selection in progress
      // holds places that the new text may lack.
      const std::size_t r = sorteio(0, 99);
      if (r < 40) {
        const QPoint p = ponto();
        registro.anotar("arrasta a " + std::to_string(p.x()) + "," + std::to_string(p.y()));
        mover(p);
      } else if (r < 48) {
        // Long enough, now and then, for the scrolling of a drag outside the view.
        const int espera = static_cast<int>(chance(30) ? sorteio(50, 70) : sorteio(0, 5));
        registro.anotar("espera " + std::to_string(espera) + " ms");
        // Runs the event loop while it waits, so the editor's timers can fire; a plain sleep would
        // hold them back.
        QTest::qWait(espera);
      } else if (r < 63) {
        evento();
      } else if (r < 80) {
        trocartexto();
      } else if (r < 88) {
        modal();
      } else if (r < 94) {
        foco();
      } else {
        colar();
      }
      // rodar checks only once the whole drag is over, so each step is checked here, where a
      // failure still names the step that caused it.
      conferir(false);
    }
    // In one case out of five the button stays held into the events that follow;
    // desfazererefazertudo or the destructor releases it at the latest.
    if (chance(80)) {
      const QPoint fim = ponto();
      registro.anotar("solta em " + std::to_string(fim.x()) + "," + std::to_string(fim.y()));
      QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, fim);
    }
    // The keys go on from the selection the drag left.
    if (chance(60)) {
      // Checks the state the release left before an arrow can move the cursor away from it.
      conferir(false);
      seta();
    }
  }

  // One to three arrows, plain or with Shift or Ctrl.
  void seta() {
    // kSetas and kNomes share one index, so their order must agree or the log names the wrong key.
    static const Qt::Key kSetas[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    static const char* const kNomes[] = {"Left", "Right", "Up", "Down"};
    static const Qt::KeyboardModifiers kModificadores[] = {Qt::NoModifier, Qt::NoModifier,
                                                           Qt::ShiftModifier, Qt::ControlModifier};
    for (std::size_t i = sorteio(1, 3); i > 0; --i) {
      const std::size_t t = sorteio(0, std::size(kSetas) - 1);
      const Qt::KeyboardModifiers m = kModificadores[sorteio(0, std::size(kModificadores) - 1)];
      registro.anotar(std::string("seta ") + kNomes[t] + " mod " + std::to_string(m.toInt()));
      QTest::keyClick(quadro_, kSetas[t], m);
      conferir(false);
    }
  }

  // Ctrl+N answered "Não", opening a document, or a program setting the text.
  void trocartexto() {
    // inicial_ must follow each change that starts the history afresh, since desfazererefazertudo
    // compares against it. The first three cases do so; the last is an edit that can be undone, so
    // it leaves inicial_ alone.
    switch (sorteio(0, 3)) {
      case 0:
        registro.anotar("esvaziar");
        quadro_->clear();
        inicial_.clear();
        break;
      case 1: {
        std::string bytes = arquivo();
        // The size is noted before the bytes are moved away; after the move the string's contents
        // are not to be relied on.
        registro.anotar("carregar " + std::to_string(bytes.size()) + " bytes");
        quadro_->carregar(std::move(bytes));
        // Read back from the sheet and not kept from the bytes, so that the comparison is between
        // two texts in the sheet's own form.
        inicial_ = quadro_->folha().tudo();
        break;
      }
      case 2: {
        const QString t = frase(sorteio(0, 300), true);
        registro.anotar("definir " + std::to_string(t.size()) + " caracteres");
        // frase may give a character the code page lacks. When the text is refused, inicial_ keeps
        // the old start, which the history must still lead back to.
        if (quadro_->setPlainText(t)) inicial_ = quadro_->folha().tudo();
        break;
      }
      default:
        registro.anotar("selecionar tudo e apagar");
        quadro_->selectAll();
        QTest::keyClick(quadro_, Qt::Key_Delete);
        break;
    }
  }

  // A modal dialog, as F1, F5 or a question opens one, closed after a while;
  // sometimes the button is released while it is open.
  void modal() {
    // The longer waits, 50 to 70 ms, leave time for the editor's timers to fire while the dialog
    // is open.
    const int espera = static_cast<int>(chance(20) ? sorteio(50, 70) : sorteio(0, 5));
    const bool soltar = chance(30);
    registro.anotar("diálogo modal por " + std::to_string(espera) + " ms" +
                    (soltar ? ", soltando o botão" : ""));
    QDialog dialogo(janela_.get());
    // Set before exec, which returns only when the dialog closes. The dialog is the timer's
    // context and outlives exec, so the captured references are good when the timer fires.
    QTimer::singleShot(espera, &dialogo, [&] {
      // The release goes to the dialog, so the editor must cope with a button it never saw
      // released.
      if (soltar) QTest::mouseRelease(dialogo.window(), Qt::LeftButton);
      dialogo.reject();
    });
    dialogo.exec();
    // The dialog took the activation; without this the following events would reach an inactive
    // window.
    ativar();
  }

  void foco() {
    switch (sorteio(0, 2)) {
      case 0:
        registro.anotar("foco no vizinho e de volta");
        vizinho_->setFocus();
        // Lets what the loss of focus queued run while the focus is still away.
        QApplication::processEvents();
        quadro_->setFocus();
        break;
      case 1:
        registro.anotar("janela desativada e ativada");
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        ativar();
        break;
      default: {
        registro.anotar("menu de contexto");
        // Set before the event is sent: if the menu runs a loop of its own, sendEvent returns only
        // after the menu closes. With no popup open the timer does nothing.
        QTimer::singleShot(static_cast<int>(sorteio(0, 5)), [] {
          if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        });
        const QPoint p = ponto();
        QContextMenuEvent evento(QContextMenuEvent::Mouse, p, quadro_->viewport()->mapToGlobal(p));
        QApplication::sendEvent(quadro_->viewport(), &evento);
        break;
      }
    }
  }

  // Pastes as a user does, by the clipboard and Ctrl+V. The text stays on the clipboard, so a
  // later Ctrl+V drawn by tecla may paste it again.
  void colar() {
    QString texto;
    switch (sorteio(0, 3)) {
      case 0: texto = frase(sorteio(1, 30), true); break;
      case 1: texto = frase(sorteio(1'000, 200'000), true); break;
      case 2: texto = QString(static_cast<qsizetype>(sorteio(5'000, 2'000'000)), u'x'); break;
      default: texto = QStringLiteral("abc\u0151"); break;  // its one line left out
    }
    registro.anotar("colar " + std::to_string(texto.size()) + " caracteres");
    QApplication::clipboard()->setText(texto);
    QTest::keyClick(quadro_, Qt::Key_V, Qt::ControlModifier);
  }

  // Both strings may be empty, which ends a composition with nothing confirmed: 0.4 + 0.6 / 4 = 55
  // % with no composition, half of those with no confirmed text, so about 27 % of these events.
  void metodo() {
    const QString preedicao = chance(60) ? frase(sorteio(0, 3), false) : QString();
    const QString confirmado = chance(50) ? frase(sorteio(1, 3), false) : QString();
    registro.anotar("método de entrada: compondo " + preedicao.toStdString() + ", confirma " +
                    confirmado.toStdString());
    QInputMethodEvent evento(preedicao, {});
    evento.setCommitString(confirmado);
    QApplication::sendEvent(quadro_, &evento);
  }

  // A screen reader's questions and edits, at offsets in or beyond the text.
  void leitor() {
    // The interface comes from what main installs through QuadroAcessivel::instalar.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(quadro_);
    if (!a) falhar("sem interface acessível");
    QAccessibleTextInterface* t = a->textInterface();
    auto* e = static_cast<QAccessibleEditableTextInterface*>(
        a->interface_cast(QAccessible::EditableTextInterface));
    // Taken before any edit; the item check below can rely on it because that case only asks
    // questions.
    const int total = t->characterCount();
    const auto deslocamento = [&] {
      // One in ten lies between -2 and 1; the others run from 0 to 3 past the end. With 10
      // characters that is 0 to 13. a1 may be greater than a2, so reversed ranges are met too.
      return chance(10) ? static_cast<int>(sorteio(0, 3)) - 2
                        : static_cast<int>(sorteio(0, static_cast<std::size_t>(total) + 3));
    };
    const int a1 = deslocamento(), a2 = deslocamento();
    int inicio = 0, fim = 0;
    switch (sorteio(0, 6)) {
      case 0:
        registro.anotar("leitor: inserir em " + std::to_string(a1));
        e->insertText(a1, frase(sorteio(1, 8), true));
        break;
      case 1:
        registro.anotar("leitor: apagar " + std::to_string(a1) + ".." + std::to_string(a2));
        e->deleteText(a1, a2);
        break;
      case 2:
        registro.anotar("leitor: trocar " + std::to_string(a1) + ".." + std::to_string(a2));
        e->replaceText(a1, a2, frase(sorteio(0, 8), true));
        break;
      case 3:
        registro.anotar("leitor: selecionar " + std::to_string(a1) + ".." + std::to_string(a2));
        t->setSelection(0, a1, a2);
        break;
      case 4:
        registro.anotar("leitor: cursor em " + std::to_string(a1));
        t->setCursorPosition(a1);
        break;
      case 5:
        registro.anotar("leitor: itens em " + std::to_string(a1));
        for (auto tipo : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                          QAccessible::LineBoundary, QAccessible::SentenceBoundary})
          for (int lado = 0; lado < 3; ++lado) {
            if (lado == 0) t->textBeforeOffset(a1, tipo, &inicio, &fim);
            if (lado == 1) t->textAtOffset(a1, tipo, &inicio, &fim);
            if (lado == 2) t->textAfterOffset(a1, tipo, &inicio, &fim);
            // A reply of -1 and -1, for no item, passes: -1 > -1 and -1 > total are both false.
            if (inicio > fim || fim > total) falhar("item fora do texto");
          }
        break;
      default:
        registro.anotar("leitor: caixa e ponto de " + std::to_string(a1));
        // The answers are thrown away; what counts is that odd offsets neither crash nor upset the
        // checks that follow.
        t->offsetAtPoint(t->characterRect(a1).center());
        t->scrollToSubstring(a1, a2);
        break;
    }
  }

  // Changes how the text is shown and never the text itself, then paints at once, so that a
  // painting error falls under the event that caused it.
  void vista() {
    switch (sorteio(0, 5)) {
      case 0: {
        QFont fonte = quadro_->font();
        fonte.setPixelSize(static_cast<int>(sorteio(6, 30)));
        fonte.setBold(chance(50));
        registro.anotar("fonte de " + std::to_string(fonte.pixelSize()) + " pixels");
        quadro_->setFont(fonte);
        break;
      }
      case 1: {
        const int w = static_cast<int>(sorteio(60, 700)), h = static_cast<int>(sorteio(60, 500));
        registro.anotar("janela " + std::to_string(w) + "x" + std::to_string(h));
        janela_->resize(w, h);
        break;
      }
      case 2: {
        QScrollBar* barra =
            chance(50) ? quadro_->verticalScrollBar() : quadro_->horizontalScrollBar();
        const int valor = static_cast<int>(sorteio(0, static_cast<std::size_t>(barra->maximum())));
        registro.anotar("rolar a " + std::to_string(valor));
        barra->setValue(valor);
        break;
      }
      case 3: {
        const bool cores = chance(70);
        registro.anotar(cores ? "cores ligadas" : "cores desligadas");
        if (cores)
          quadro_->definircores(
              Diagrama::Paleta{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan});
        else
          quadro_->definircores(std::nullopt);
        break;
      }
      case 4: {
        // Marks anywhere in the text, as a pass of the diagnostics gives them.
        const lumivara::Folha& f = quadro_->folha();
        std::vector<Quadro::Marca> marcas(sorteio(0, 40));
        for (Quadro::Marca& m : marcas) {
          // Line, column and size are drawn in turn, each bounded by the one before: in a line of
          // 50 characters, column 45 allows a size of 0 to 5. A column at the line's end gives an
          // empty mark.
          m.de.linha = sorteio(0, f.pedacos() - 1);
          const std::size_t tamanho = f.pedaco(m.de.linha).size();
          m.de.coluna = sorteio(0, tamanho);
          m.tamanho = sorteio(0, std::min<std::size_t>(tamanho - m.de.coluna, 30));
          m.erro = chance(50);
          // The characters it marks, which an edit must leave under it.
          m.mensagem = lumivara::textodelinhas(f.pedaco(m.de.linha).substr(m.de.coluna, m.tamanho));
        }
        registro.anotar(std::to_string(marcas.size()) + " marcas");
        // The version is the current one because the marks were measured on the text as it stands.
        quadro_->definirmarcas(quadro_->versao(), std::move(marcas));
        break;
      }
      default: {
        registro.anotar("roda do mouse");
        const QPointF p = ponto();
        // 120 is one notch of a common mouse wheel; the pixel distance is left null.
        QWheelEvent roda(p, quadro_->viewport()->mapToGlobal(p), {},
                         QPoint(chance(50) ? 120 : 0, chance(50) ? -120 : 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(quadro_->viewport(), &roda);
        break;
      }
    }
    quadro_->viewport()->repaint();
  }

  // Each bound closes a share of 100: keys take 25, typing 13, clicks 8, drags 16, and so on to 8
  // for the view. Moving one bound changes the shares on both sides of it.
  void evento() {
    const std::size_t r = sorteio(0, 99);
    if (r < 25)
      tecla();
    else if (r < 38)
      digitar();
    else if (r < 46)
      clique();
    else if (r < 62)
      arrasto();
    else if (r < 66)
      colar();
    else if (r < 69)
      trocartexto();
    else if (r < 76) {
      // Called whether or not there is a step to undo or redo, so empty histories are met as well.
      const bool refazer = chance(40);
      registro.anotar(refazer ? "refazer" : "desfazer");
      if (refazer)
        quadro_->redo();
      else
        quadro_->undo();
    } else if (r < 81)
      metodo();
    else if (r < 87)
      leitor();
    else if (r < 89)
      modal();
    else if (r < 92)
      foco();
    else
      vista();
  }

  // ---- checks ---------------------------------------------------------------

  void conferir(bool tudo) {
    // Cheap enough to run after each event and drag step. limitar must give back a place unchanged
    // when it lies in the text, so any difference means the cursor or anchor has left it.
    const lumivara::Folha& f = quadro_->folha();
    if (f.limitar(quadro_->cursor()) != quadro_->cursor()) falhar("cursor fora do texto");
    if (f.limitar(quadro_->ancora()) != quadro_->ancora()) falhar("âncora fora do texto");
    // What an input method asks after every change (the offscreen platform has none).
    const QWidget* w = quadro_;
    // The cursor and anchor are offsets into this surrounding text, not into the whole document;
    // an offset equal to its size is the place after its last character.
    const QString entorno = w->inputMethodQuery(Qt::ImSurroundingText).toString();
    const int cursor = w->inputMethodQuery(Qt::ImCursorPosition).toInt();
    const int ancora = w->inputMethodQuery(Qt::ImAnchorPosition).toInt();
    w->inputMethodQuery(Qt::ImCursorRectangle);
    if (cursor < 0 || cursor > entorno.size() || ancora < 0 || ancora > entorno.size())
      falhar("método de entrada: cursor fora do entorno");
    // An edit moves a mark with its characters or drops it.
    for (const Quadro::Marca& m : quadro_->marcas())
      if (m.de.linha >= f.pedacos() || m.de.coluna + m.tamanho > f.pedaco(m.de.linha).size() ||
          lumivara::textodelinhas(f.pedaco(m.de.linha).substr(m.de.coluna, m.tamanho)) !=
              m.mensagem)
        falhar("marca fora dos seus caracteres");
    if (tudo) {
      quadro_->viewport()->repaint();
      // Holds only when the notices told each change once and in order, since espelho is never
      // refilled from the editor.
      if (espelho != quadro_->toPlainText())
        falhar("os avisos ao leitor de tela não refazem o texto");
    }
  }

  // A round begins with a text of its own, so that its history starts there.
  void recomecar() {
    // Recorded like the events, under the number of the last one, since rodar raises it only
    // afterwards.
    std::string bytes = arquivo();
    registro.anotar("rodada nova: carregar " + std::to_string(bytes.size()) + " bytes");
    quadro_->carregar(std::move(bytes));
    inicial_ = quadro_->folha().tudo();
  }

  // Counts the steps it undoes and redoes just as many, not as many as it can: steps undone during
  // the round must stay undone. With 5 steps made and 2 undone, it undoes 3 and redoes 3, and the
  // other 2 are still there to redo.
  void desfazererefazertudo() {
    registro.anotar("desfazer e refazer tudo");
    // Ends a drag the round left open, so that the undoing does not run in the middle of it.
    QTest::mouseRelease(quadro_->viewport(), Qt::LeftButton);
    const std::string final = quadro_->folha().tudo();
    const bool pendente = quadro_->folha().poderefazer();  // steps undone in the round
    std::size_t passos = 0;
    // Ends only because each undo must use up a step.
    while (quadro_->folha().podedesfazer()) {
      quadro_->undo();
      ++passos;
    }
    conferir(true);
    // Kept for the comparison at the end, because the redoing below replaces the text.
    const std::string desfeito = quadro_->folha().tudo();
    for (std::size_t i = 0; i < passos; ++i) quadro_->redo();
    conferir(true);
    if (quadro_->folha().tudo() != final) falhar("refazer tudo não volta ao texto final");
    if (quadro_->folha().poderefazer() != pendente) falhar("refazer tudo não volta ao histórico");
    if (desfeito != inicial_) falhar("desfazer tudo não volta ao texto inicial");
  }

  std::mt19937_64 sorte_;
  std::unique_ptr<QWidget> janela_;
  Quadro* quadro_ = nullptr;
  QLineEdit* vizinho_ = nullptr;
  std::string inicial_;  // the text as the history begins
};

}  // namespace

// Parses the options, prepares Qt and the accessibility hooks, then gives each seed a Rodada of
// its own. Returns 2 on a bad command line; a failed check aborts instead of returning.
int main(int argc, char** argv) {
  // 0 stands for no seed given, so --semente 0 runs seeds in turn as well.
  unsigned semente = 0;
  std::size_t eventos = 3000;
  double segundos = 0;
  // argc counts the program's name: one option with its value makes 3, while an option without a
  // value makes an even number and prints the usage.
  bool valido = argc % 2 == 1;  // options come in pairs
  for (int i = 1; valido && i + 1 < argc; i += 2) {
    const std::string opcao = argv[i];
    const char* valor = argv[i + 1];
    if (opcao == "--semente")
      semente = static_cast<unsigned>(std::strtoul(valor, nullptr, 10));
    else if (opcao == "--eventos")
      eventos = std::strtoul(valor, nullptr, 10);
    else if (opcao == "--segundos")
      segundos = std::strtod(valor, nullptr);
    else
      valido = false;
  }
  if (!valido) {
    std::fprintf(stderr, "uso: %s [--semente N] [--eventos N] [--segundos S]\n", argv[0]);
    return 2;
  }
  // Must come before QApplication, which picks its platform when built. A platform already chosen
  // in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A sanitizer error ends the process without passing through falhar; this still prints the seed
  // and the last events.
  __sanitizer_set_death_callback([] { registro.imprimir(); });
  QApplication aplicacao(argc, argv);
  // Done before the first Rodada, so that its editor already finds the accessible interface in
  // place.
  QuadroAcessivel::instalar();

  const auto inicio = std::chrono::steady_clock::now();
  const auto passou = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  };
  for (unsigned s = semente ? semente : 1;; ++s) {
    registro = {};
    registro.semente = s;
    // The temporary is destroyed at the end of this statement, so the window and the receiver are
    // gone before the next seed starts.
    Rodada(s).rodar(eventos);
    std::printf("semente %u: %zu eventos, %.1f s\n", s, eventos, passou());
    // Keeps the lines of finished seeds from being lost in the buffer if a later one aborts.
    std::fflush(stdout);
    // The time is tested only after a whole seed: with 0 seconds seed 1 still runs to its end, and
    // a long run may pass the limit by part of a seed.
    if (semente || passou() >= segundos) break;
  }
  return 0;
}
