/*
 * Turns edits and cursor moves into Qt accessibility events, built on the stack and sent through
 * one function to the installed receiver or, without one, to Qt.
 */
#include "editor/acessibilidade.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace lumivara::acessibilidade {

namespace {

QAccessible::UpdateHandler receptor = nullptr;

void avisar(QAccessibleEvent& evento) {
  // The event dies when its caller returns, so a receiver must not keep the pointer.
  if (receptor)
    receptor(&evento);
  else
    QAccessible::updateAccessibility(&evento);
}

}  // namespace

bool avisando() { return receptor || QAccessible::isActive(); }

QAccessible::UpdateHandler receber(QAccessible::UpdateHandler novo) {
  return std::exchange(receptor, novo);
}

void avisartexto(QObject* editor, std::size_t onde, const QString& removido,
                 const QString& inserido) {
  // Qt's events take int offsets: a larger one is held at INT_MAX instead of wrapping in the cast.
  const int posicao = static_cast<int>(std::min<std::size_t>(onde, INT_MAX));
  if (removido.isEmpty()) {
    QAccessibleTextInsertEvent evento(editor, posicao, inserido);
    avisar(evento);
  } else if (inserido.isEmpty()) {
    QAccessibleTextRemoveEvent evento(editor, posicao, removido);
    avisar(evento);
  } else {
    QAccessibleTextUpdateEvent evento(editor, posicao, removido, inserido);
    avisar(evento);
  }
}

void avisarcursor(QObject* editor, Cursor agora, Cursor& avisado) {
  // Anchor 2, cursor 5 collapsing to 5, 5 still sends a selection event, but no cursor event; a
  // bare move from 5 to 6 sends only the cursor's.
  const bool tinha = avisado.ancora != avisado.cursor;
  const bool moveu = agora.cursor != avisado.cursor || agora.ancora != avisado.ancora;
  // As Qt's editors do: a selection that changed, appeared or went away.
  if (moveu && (tinha || agora.ancora != agora.cursor)) {
    QAccessibleTextSelectionEvent evento(editor, agora.ancora, agora.cursor);
    avisar(evento);
  }
  if (agora.cursor != avisado.cursor) {
    QAccessibleTextCursorEvent evento(editor, agora.cursor);
    avisar(evento);
  }
  avisado = agora;
}

}  // namespace lumivara::acessibilidade
