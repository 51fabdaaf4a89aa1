// Documento: one of the main window's two texts, the program or its help
// text, as a file. It owns what the window knows of that file beside the
// editor that shows it: whether the text changed since it was last opened,
// saved or emptied by "&Novo", the format its file was read in (which saves
// keep), and the two dialogs that open and save it, each built when first
// asked for. What is fixed about a kind of document (the dialogs' names and
// titles, the filter, the extension a save gives) is its Tipo. The window
// acts on a Documento, never on parallel members picked by editor, so what
// else is known of a file (its name, its folder) has one place to go.
#pragma once

#include <filesystem>

#include "util/formato.h"
#include "workbench/dialogodearquivo.h"
#include "workbench/textodoquadro.h"

class Quadro;

namespace lumivara {

struct Documento {
  // What does not change for a kind of document.
  struct Tipo {
    const char* nomeabrir;  // the dialogs' objectNames
    const char16_t* tituloabrir;
    const char* nomesalvar;
    const char16_t* titulosalvar;
    Filtro filtro;
    const char* extensao;  // what "Salvar como" adds to the name of no existing file
    const char16_t* onde;  // where, in a message: "no programa"
    // The save question when the other text changed as well, naming this one.
    const char16_t* pergunta;
  };

  explicit Documento(const Tipo& tipo) : tipo(tipo) {}

  const Tipo& tipo;
  Quadro* editor = nullptr;  // set once the window has built it
  bool modificado = false;
  Formato formato;
  // The file the text was last opened from or saved to; empty after "&Novo"
  // and at start-up. Its dialogs offer it, so that a save goes back there.
  std::filesystem::path arquivo;
  // What saving the text back over arquivo changes there.
  MudancasAoSalvar mudancas;
  // Built by the window when first asked for; they live as long as it.
  DialogoDeArquivo* abrir = nullptr;
  DialogoDeArquivo* salvar = nullptr;
};

}  // namespace lumivara
