// Revisao: how the program editor shows a program as it is written. Its words
// are drawn in the colour of their kind, and the diagnostics of the program
// and of its help text are marked in their editors (see Quadro::Marca). The
// diagnostics are looked for after a pause in the typing, on a copy of both
// texts, on a thread of their own, so that a long program never slows a key;
// a result for a text that has changed meanwhile is dropped (the editors keep
// the marks they fitted to the edits), and a new pass follows. TEXTO's files
// are read as the build reads them, by a copy of the workbench's
// LeitorDeDisco made when the pass starts, so the pass shares no state with
// the window. The window keeps its one Revisao, and whatever else shows the
// diagnostics (the list of Verificar, the explanation of a failed build)
// asks it for its latest result rather than reading the texts again.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "editor/copiadaslinhas.h"
#include "editor/diagrama.h"
#include "editor/quadro.h"
#include "translator/diagnosticos.h"
#include "translator/leitordedisco.h"
#include "translator/observador.h"
#include "translator/paginadolote.h"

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

  // The diagnostics of both texts as they are now, with the build's folder
  // and code page: the latest pass's when nothing changed since, else those
  // of the pass under way or of one made now, waited for. Throws what that
  // pass threw.
  const std::vector<lumivara::Diagnostico>& atual();

  // Hears each pass started from now on start and end, on the pass's
  // thread; none by default.
  void observar(lumivara::Observador* observador) { observador_ = observador; }

 signals:
  // A pass ended and its marks reached the editors whose texts it read.
  void revisada();

 private:
  // What a pass read and found. Only the pass's thread touches it while the
  // pass runs.
  struct Passe {
    std::uint64_t programa = 0, ajuda = 0;  // the editors' versions
    std::filesystem::path pasta;            // where TEXTO looked
    lumivara::PaginaDoLote pagina = lumivara::PaginaDoLote::Windows1252;
    std::vector<lumivara::Diagnostico> diagnosticos;
    std::vector<Quadro::Marca> marcasdoprograma, marcasdaajuda;
    std::exception_ptr falha;
  };

  // A change only notes its time, as a key must cost little: the pause is
  // measured from the last change when the timer runs out.
  void mudou();
  void fimdapausa();
  // Starts a pass of the texts as they are now on the pass's thread.
  void comecar();
  // On the GUI thread: waits for the pass under way and takes its result,
  // marking the editors.
  void terminar();
  // Whether the latest result is of the texts, folder and code page of now.
  bool emdia() const;

  QPointer<Quadro> programa_;
  QPointer<Quadro> ajuda_;
  const lumivara::LeitorDeDisco* leitor_;
  std::function<lumivara::PaginaDoLote()> pagina_;
  QTimer pausa_;
  std::chrono::steady_clock::time_point ultimamudanca_;
  lumivara::Observador* observador_ = nullptr;
  // The texts as the pass under way reads them; only its thread touches
  // them while it runs.
  lumivara::CopiaDasLinhas programa_copia_, ajuda_copia_;
  Passe passe_;                  // the pass under way
  std::optional<Passe> ultimo_;  // the latest pass that ended
  std::uint64_t passes_ = 0;     // passes started, so that a late notice of an ended one is dropped
  std::thread trabalho_;
  bool pendente_ = false;  // the texts changed while a pass was under way
};
