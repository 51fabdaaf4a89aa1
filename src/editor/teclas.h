// What a key does in the editor. The editing keys are the platform's own
// bindings (QKeySequence's standard keys), matched in order against one
// table that says what each does: move the cursor, extend the selection,
// delete up to a place (movimento.h), or run an editing command. After the
// table come the keys the bindings leave out (redo's other keys, Return,
// Tab, Backspace with Shift) and typed text. The editor takes its keys
// before the window's shortcuts (propria), so that no menu's shortcut steals
// one; a key typed with Alt alone goes to the window first (Alt and a letter
// open a menu).
#pragma once

#include "editor/movimento.h"

class QKeyEvent;

namespace lumivara {

struct AcaoDeTecla {
  enum class Tipo {
    Nenhuma,  // not the editor's: left to the widget and the window
    Ignorar,  // the editor's, and does nothing
    Mover,
    Estender,
    Apagar,
    Desfazer,
    Refazer,
    Recortar,
    Copiar,
    Colar,
    SelecionarTudo,
    Quebra,     // a line break
    Tabulacao,  // a tab character
    Digitar,    // the key's text
  };
  Tipo tipo = Tipo::Nenhuma;
  Mover para = Mover::CharSeguinte;  // where Mover, Estender and Apagar go
};

// What tecla, pressed in the editor, does.
AcaoDeTecla acaodatecla(const QKeyEvent& tecla);

// Whether the editor takes tecla before the window's shortcuts.
bool teclapropria(const QKeyEvent& tecla);

// Whether acao changes the text (a read-only editor leaves it to the window).
bool edita(const AcaoDeTecla& acao);

// Tab or Backtab without Ctrl or Alt: the editor's, never a move of the focus.
bool tabulacao(const QKeyEvent& tecla);

}  // namespace lumivara
