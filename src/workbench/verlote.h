// The window of "Ver arquivo de lote": the batch listing of the program as F5
// would build it, read-only, beside the main window and not modal, so that a
// beginner sees what each line becomes. It shows the bytes of a build in the
// code page they were written in, and holds no file.
#pragma once

#include <QWidget>

#include <string_view>

#include "translator/paginadolote.h"

class QPlainTextEdit;

class TVerLote : public QWidget {
  Q_OBJECT

 public:
  explicit TVerLote(QWidget* parent = nullptr);

  // Shows a listing's bytes (CR LF after every line), written in pagina.
  void mostrar(std::string_view bytes, lumivara::PaginaDoLote pagina);

  QPlainTextEdit* listagem;
};

// The text of batch bytes written in pagina, lines separated by '\n'.
QString textodolote(std::string_view bytes, lumivara::PaginaDoLote pagina);
