/*
 * Turns a key event into the editing action it asks for, without touching the text or keeping any
 * state between calls. Two fixed redo chords are tried first, then a table of the platform's
 * standard bindings, then a few keys taken by their code, and what is left counts as typing when
 * it carries printable text. One function gives the action, another tells whether the editor
 * claims the key at all, and a third whether an action changes the text. The first two share the
 * same table and predicates, so a new key usually has to be considered in both.
 */
#include "editor/teclas.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <iterator>

namespace lumivara {

namespace {

using Tipo = AcaoDeTecla::Tipo;

// One binding: a standard key, which Qt may map to several chords on a platform, and the action
// that any of them gives.
struct TeclaDoQuadro {
  QKeySequence::StandardKey tecla;
  AcaoDeTecla acao;
};

// The editing keys, matched in order against the platform's key bindings.
const TeclaDoQuadro kTeclas[] = {
    {QKeySequence::MoveToNextChar, {Tipo::Mover, Mover::CharSeguinte}},
    {QKeySequence::MoveToPreviousChar, {Tipo::Mover, Mover::CharAnterior}},
    {QKeySequence::MoveToNextWord, {Tipo::Mover, Mover::PalavraSeguinte}},
    {QKeySequence::MoveToPreviousWord, {Tipo::Mover, Mover::PalavraAnterior}},
    {QKeySequence::MoveToNextLine, {Tipo::Mover, Mover::LinhaSeguinte}},
    {QKeySequence::MoveToPreviousLine, {Tipo::Mover, Mover::LinhaAnterior}},
    {QKeySequence::MoveToNextPage, {Tipo::Mover, Mover::PaginaSeguinte}},
    {QKeySequence::MoveToPreviousPage, {Tipo::Mover, Mover::PaginaAnterior}},
    {QKeySequence::MoveToStartOfLine, {Tipo::Mover, Mover::InicioDaLinha}},
    {QKeySequence::MoveToEndOfLine, {Tipo::Mover, Mover::FimDaLinha}},
    {QKeySequence::MoveToStartOfBlock, {Tipo::Mover, Mover::InicioDaLinha}},
    {QKeySequence::MoveToEndOfBlock, {Tipo::Mover, Mover::FimDaLinha}},
    {QKeySequence::MoveToStartOfDocument, {Tipo::Mover, Mover::InicioDoTexto}},
    {QKeySequence::MoveToEndOfDocument, {Tipo::Mover, Mover::FimDoTexto}},
    {QKeySequence::SelectNextChar, {Tipo::Estender, Mover::CharSeguinte}},
    {QKeySequence::SelectPreviousChar, {Tipo::Estender, Mover::CharAnterior}},
    {QKeySequence::SelectNextWord, {Tipo::Estender, Mover::PalavraSeguinte}},
    {QKeySequence::SelectPreviousWord, {Tipo::Estender, Mover::PalavraAnterior}},
    {QKeySequence::SelectNextLine, {Tipo::Estender, Mover::LinhaSeguinte}},
    {QKeySequence::SelectPreviousLine, {Tipo::Estender, Mover::LinhaAnterior}},
    {QKeySequence::SelectNextPage, {Tipo::Estender, Mover::PaginaSeguinte}},
    {QKeySequence::SelectPreviousPage, {Tipo::Estender, Mover::PaginaAnterior}},
    {QKeySequence::SelectStartOfLine, {Tipo::Estender, Mover::InicioDaLinha}},
    {QKeySequence::SelectEndOfLine, {Tipo::Estender, Mover::FimDaLinha}},
    {QKeySequence::SelectStartOfBlock, {Tipo::Estender, Mover::InicioDaLinha}},
    {QKeySequence::SelectEndOfBlock, {Tipo::Estender, Mover::FimDaLinha}},
    {QKeySequence::SelectStartOfDocument, {Tipo::Estender, Mover::InicioDoTexto}},
    {QKeySequence::SelectEndOfDocument, {Tipo::Estender, Mover::FimDoTexto}},
    {QKeySequence::Delete, {Tipo::Apagar, Mover::CharSeguinte}},
    {QKeySequence::Backspace, {Tipo::Apagar, Mover::CharAnterior}},
    {QKeySequence::DeleteEndOfWord, {Tipo::Apagar, Mover::PalavraSeguinte}},
    {QKeySequence::DeleteStartOfWord, {Tipo::Apagar, Mover::PalavraAnterior}},
    {QKeySequence::DeleteEndOfLine, {Tipo::Apagar, Mover::FimDaLinha}},
    {QKeySequence::Undo, {Tipo::Desfazer}},
    {QKeySequence::Redo, {Tipo::Refazer}},
    {QKeySequence::Cut, {Tipo::Recortar}},
    {QKeySequence::Copy, {Tipo::Copiar}},
    {QKeySequence::Paste, {Tipo::Colar}},
    {QKeySequence::SelectAll, {Tipo::SelecionarTudo}},
};

// Typed text that goes into the text: not a control character (those come
// with Ctrl, or from keys handled on their own).
bool digitavel(const QKeyEvent& tecla) {
  const QString texto = tecla.text();
  // Shift or Ctrl pressed alone carries no text, so it types nothing.
  if (texto.isEmpty()) return false;
  const Qt::KeyboardModifiers m = tecla.modifiers();
  // Ctrl with Alt is AltGr on some systems, which types characters.
  if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier)) return false;
  for (const QChar c : texto) {
    // Escape, for one, brings U+001B and is refused here, while a tab passes. A character beyond
    // U+FFFF comes as two surrogates, which are not of the control category, so it passes too.
    if (c.category() == QChar::Other_Control && c != u'\t') return false;
  }
  return true;
}

// Redo's keys on every platform: the bindings of some (X11's) lack Ctrl+Y.
bool refaz(const QKeyEvent& tecla) {
  // The keypad and layout-group flags say where a key came from, not which chord was meant, so
  // they are dropped. The comparison below is then exact: Ctrl+Alt+Y is not redo.
  const Qt::KeyboardModifiers m =
      tecla.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  return (tecla.key() == Qt::Key_Y && m == Qt::ControlModifier) ||
         (tecla.key() == Qt::Key_Z && m == (Qt::ControlModifier | Qt::ShiftModifier));
}

// Modifiers are not looked at, so Shift+Enter breaks the line as Enter does.
bool quebra(const QKeyEvent& tecla) {
  return tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter;
}

}  // namespace

// The order decides: redo comes before the table so that a platform's other use of Ctrl+Y cannot
// win, and typing comes last so that a bound key is not inserted as text.
AcaoDeTecla acaodatecla(const QKeyEvent& tecla) {
  if (refaz(tecla)) return {Tipo::Refazer};
  // The first matching row wins, so where a platform gives one chord to two rows, the upper one
  // counts.
  for (const TeclaDoQuadro& t : kTeclas)
    if (tecla.matches(t.tecla)) return t.acao;
  if (quebra(tecla)) return {Tipo::Quebra};
  switch (tecla.key()) {
    // Reached only by a Backspace chord that no row matched; it deletes one character.
    case Qt::Key_Backspace: return {Tipo::Apagar, Mover::CharAnterior};  // with Shift
    case Qt::Key_Backtab: return {Tipo::Ignorar};
    // With Ctrl or Alt, Tab is no typing: it is left to the window.
    case Qt::Key_Tab: return {tabulacao(tecla) ? Tipo::Tabulacao : Tipo::Nenhuma};
    default: break;
  }
  return {digitavel(tecla) ? Tipo::Digitar : Tipo::Nenhuma};
}

bool teclapropria(const QKeyEvent& tecla) {
  const Qt::KeyboardModifiers m = tecla.modifiers();
  // Alt alone with a character is not claimed, though acaodatecla() still answers Digitar for it.
  // Ctrl with Alt is claimed, as AltGr may type that way.
  const bool soalt = (m & Qt::AltModifier) && !(m & Qt::ControlModifier);
  return tabulacao(tecla) || (digitavel(tecla) && !soalt) || refaz(tecla) ||
         std::any_of(std::begin(kTeclas), std::end(kTeclas),
                     [&tecla](const TeclaDoQuadro& t) { return tecla.matches(t.tecla); }) ||
         quebra(tecla);
}

// The kinds that leave the text alone are listed; a kind added to Tipo counts as editing until it
// is listed here.
bool edita(const AcaoDeTecla& acao) {
  switch (acao.tipo) {
    case Tipo::Nenhuma:
    case Tipo::Ignorar:
    case Tipo::Mover:
    case Tipo::Estender:
    case Tipo::Copiar:
    case Tipo::SelecionarTudo: return false;
    default: return true;
  }
}

// Shift+Tab arrives as Backtab, so both keys count: teclapropria() claims Backtab, and
// acaodatecla() answers Ignorar for it.
bool tabulacao(const QKeyEvent& tecla) {
  return (tecla.key() == Qt::Key_Tab || tecla.key() == Qt::Key_Backtab) &&
         !(tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace lumivara
