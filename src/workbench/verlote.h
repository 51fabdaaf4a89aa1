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
// point at lines of an older text. Esc closes the window.
//
// A long program makes a long listing: the view shows it in the workbench's
// own editor, read-only; a new listing replaces only the lines that differ
// from those shown, and is built on a thread of its own (construir), so that
// neither showing nor building it holds the window.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "translator/mapadolote.h"
#include "translator/paginadolote.h"

class QLabel;
class Quadro;

class TVerLote : public QWidget {
  Q_OBJECT

 public:
  explicit TVerLote(QWidget* parent = nullptr);
  // Waits for a build under way.
  ~TVerLote() override;

  // A listing built off the window's thread.
  struct Construido {
    std::string bytes;
    lumivara::PaginaDoLote pagina = lumivara::PaginaDoLote::Windows1252;
    std::optional<lumivara::MapaDoLote> mapa;
    std::exception_ptr falha;  // what stopped the build
  };
  // Runs construcao on a thread of its own (it must read copies only, never
  // the window), then pronto with its result on the GUI thread, unless
  // construir was called again meanwhile: then only the latest is taken.
  void construir(std::function<Construido()> construcao, std::function<void(Construido&)> pronto);
  // Whether a build is under way.
  bool construindo() const { return trabalho_.joinable(); }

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

  Quadro* listagem;
  QLabel* falha;     // why the last build stopped, with its line and explanation
  QLabel* situacao;  // what the link found, when it found nothing

 signals:
  // The cursor or the selection in the listing is on batch lines made by
  // program lines de to ate (from 0).
  void ir(std::size_t de, std::size_t ate);

 private:
  void cursornalistagem();
  void marcar(lumivara::LinhasDoLote linhas);

  // Shows lote, replacing only the lines that differ from those shown.
  void atualizarlistagem(std::string_view lote);
  // Takes the result of the build under way, when it is the latest.
  void terminar(std::uint64_t numero);

  std::optional<lumivara::MapaDoLote> mapa_;
  bool atualizado_ = false;
  bool mostrando_ = false;  // the listing is being replaced: its cursor moves by itself
  lumivara::LinhasDoLote destacadas_;
  std::thread trabalho_;
  Construido construido_;  // only the build's thread touches it while it runs
  std::function<void(Construido&)> pronto_;
  std::function<Construido()> seguinte_;  // asked for while a build was under way
  std::function<void(Construido&)> prontoseguinte_;
  std::uint64_t construcoes_ = 0;
};

// Batch bytes written in pagina as the Windows-1252 bytes the editor shows:
// each code page 850 character as the byte of the same character, '?' where
// there is none.
std::string bytesdolote(std::string_view bytes, lumivara::PaginaDoLote pagina);
