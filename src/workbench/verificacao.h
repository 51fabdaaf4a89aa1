// The diagnostics window of "&Verificar": every diagnostic of the program and
// its help text, one a row (where, line, column, severity, message), beside
// the main window and not modal, so that the user can fix one line after
// another with the list in view. Enter or a double-click on a row asks for
// the caret at its place through ir(); the window holds no text of its own.
// A program can have millions of diagnostics (a warning on every line of a
// generated one): the list holds the first kLinhas and says how many more
// there are, so that F7 stays as quick as on a short program. The current
// row's message is shown whole under the list, wrapped, however long it is.
// A reference of the message to a section of the help ("veja a seção 9") is a
// link, asking through secao() for the help at that section.
// The main window refills the list after each pass of its Revisao while the
// window is shown, so it never lists a text that has changed. Esc closes it.
#pragma once

#include <QWidget>

#include <cstddef>
#include <vector>

#include "translator/diagnosticos.h"

class QLabel;
class QTreeWidget;

class TVerificacao : public QWidget {
  Q_OBJECT

 public:
  // The most rows the list holds.
  static constexpr std::size_t kLinhas = 1000;

  explicit TVerificacao(QWidget* parent = nullptr);

  // Replaces the rows with the first kLinhas of lista, in its order; the row
  // current before stays current (the last, when there are fewer now).
  void mostrar(const std::vector<lumivara::Diagnostico>& lista);

  QLabel* resumo;
  QTreeWidget* lista;
  QLabel* mais;      // how many diagnostics the list leaves out, when any
  QLabel* mensagem;  // the current row's message, whole

 signals:
  // The caret to line and column (1-based) of the program, or with naajuda of
  // the help text.
  void ir(bool naajuda, std::size_t linha, std::size_t coluna);
  // The help document at section numero ("9", "18.3").
  void secao(const QString& numero);

 private:
  std::vector<lumivara::Diagnostico> diagnosticos_;
};
