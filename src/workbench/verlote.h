// The window of "Ver arquivo de lote": the batch listing of the program as F5
// would build it, read-only, beside the main window and not modal, so that a
// beginner sees what each line becomes. It shows the bytes of a build in the
// code page they were written in, and holds no file.
//
// The listing is linked to the program by the build's map: destacar() marks
// the batch lines of the program lines the editor's cursor is on, and moving
// the cursor or selecting in the listing asks, through ir(), for the program
// lines that made those batch lines. Once the program changes the links are
// dropped (desatualizar) until the next listing comes, so that they never
// point at lines of an older text.
#pragma once

#include <QWidget>

#include <cstddef>
#include <optional>
#include <string_view>

#include "translator/mapadolote.h"
#include "translator/paginadolote.h"

class QLabel;
class QPlainTextEdit;

class TVerLote : public QWidget {
  Q_OBJECT

 public:
  explicit TVerLote(QWidget* parent = nullptr);

  // Shows a listing's bytes (CR LF after every line), written in pagina, and
  // links it to the program by mapa; falha, when not empty, says why the
  // build stopped before the end. The view keeps its scrolling.
  void mostrar(std::string_view bytes, lumivara::PaginaDoLote pagina,
               const lumivara::MapaDoLote& mapa, const QString& falha = {});
  // The program changed: the links wait for the next mostrar().
  void desatualizar();
  bool atualizado() const { return atualizado_; }

  // Marks the batch lines that program lines de to ate (from 0) made and
  // scrolls them into view; says so when they made none.
  void destacar(std::size_t de, std::size_t ate);
  // The listing lines marked now (from 0); empty when none.
  lumivara::LinhasDoLote destacadas() const { return destacadas_; }

  QPlainTextEdit* listagem;
  QLabel* falha;     // why the last build stopped, with its line and explanation
  QLabel* situacao;  // what the link found, when it found nothing

 signals:
  // The cursor or the selection in the listing is on batch lines made by
  // program lines de to ate (from 0).
  void ir(std::size_t de, std::size_t ate);

 private:
  void cursornalistagem();
  void marcar(lumivara::LinhasDoLote linhas);

  std::optional<lumivara::MapaDoLote> mapa_;
  bool atualizado_ = false;
  bool mostrando_ = false;  // the listing is being replaced: its cursor moves by itself
  lumivara::LinhasDoLote destacadas_;
};

// The text of batch bytes written in pagina, lines separated by '\n'.
QString textodolote(std::string_view bytes, lumivara::PaginaDoLote pagina);
