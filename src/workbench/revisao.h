// Revisao: how the program editor shows a program as it is written. Its words
// are drawn in the colour of their kind, and the diagnostics of the program
// and of its help text are marked in their editors (see Quadro::Marca). The
// diagnostics are looked for after a pause in the typing, on a copy of both
// texts, on a thread of their own, so that a long program never slows a key;
// a result for a text that has changed meanwhile is dropped (the editors keep
// the marks they fitted to the edits), and a new pass follows. TEXTO's files
// are read as the build reads them, by a copy of the workbench's
// LeitorDeDisco made when the pass starts, so the pass shares no state with
// the window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "editor/diagrama.h"
#include "translator/leitordedisco.h"
#include "translator/paginadolote.h"

class Quadro;

class Revisao : public QObject {
  Q_OBJECT

 public:
  // The pause in the typing after which the diagnostics are looked for.
  static constexpr int kPausa = 300;
  // The colours of the program editor's words on its black background.
  static const Diagrama::Paleta kCores;

  // Colours programa and marks both editors from now on. leitor and pagina
  // are the build's; they are read on the GUI thread when a pass starts.
  Revisao(Quadro* programa, Quadro* ajuda, const lumivara::LeitorDeDisco* leitor,
          std::function<lumivara::PaginaDoLote()> pagina, QObject* parent = nullptr);
  // Waits for a pass under way.
  ~Revisao() override;

  // Starts a pass now rather than after the pause (or as soon as the one
  // under way ends).
  void revisar();
  // Whether a pass is under way or waiting for the pause.
  bool ocupada() const { return trabalho_.joinable() || pausa_.isActive() || pendente_; }

 signals:
  // A pass ended and its marks reached the editors whose texts it read.
  void revisada();

 private:
  // A text as a pass reads it, copied into one block: a copy of 200 000
  // lines costs no allocation per line, and none at all once the blocks of
  // an earlier pass are big enough. Only the pass's thread touches it while
  // the pass runs.
  struct Copia {
    std::string bytes;
    std::vector<std::string_view> linhas;
    std::vector<std::size_t> fins;
    std::uint64_t versao = 0;
    void copiar(const Quadro* editor);
  };

  // A change only notes its time, as a key must cost little: the pause is
  // measured from the last change when the timer runs out.
  void mudou();
  void fimdapausa();
  // On the GUI thread, when the pass's thread has ended.
  void terminou();

  QPointer<Quadro> programa_;
  QPointer<Quadro> ajuda_;
  const lumivara::LeitorDeDisco* leitor_;
  std::function<lumivara::PaginaDoLote()> pagina_;
  QTimer pausa_;
  std::chrono::steady_clock::time_point ultimamudanca_;
  Copia programa_copia_, ajuda_copia_;
  std::thread trabalho_;
  bool pendente_ = false;  // the texts changed while a pass was under way
};
