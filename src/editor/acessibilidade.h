// What an editor tells assistive technology (a screen reader through AT-SPI,
// for one) of its changes: the text replaced at an offset, and the cursor
// and the selection moved, by offsets in the editor's toPlainText(), as Qt's
// own editors tell them. An editor tells them only while someone listens
// (avisando()), so that it costs nothing otherwise. The notices know the
// editor only as the object they are about: the editor depends on them, and
// so does its accessible interface (quadroacessivel.h), which answers the
// questions asked back.
#pragma once

#include <QAccessible>
#include <QString>

#include <cstddef>

class QObject;

namespace lumivara::acessibilidade {

// Whether editors tell of their changes: while accessibility is active, or
// while a receiver is installed.
bool avisando();

// Hands every notice to receptor instead of QAccessible::updateAccessibility,
// whether accessibility is active or not (QAccessible passes nothing on
// without a platform that listens, as offscreen); nullptr ends it. Returns
// the receiver before.
QAccessible::UpdateHandler receber(QAccessible::UpdateHandler receptor);

// The text removido at the offset onde of editor was replaced with inserido.
void avisartexto(QObject* editor, std::size_t onde, const QString& removido,
                 const QString& inserido);

// Where an editor's cursor and anchor are, as offsets.
struct Cursor {
  int cursor = 0;
  int ancora = 0;
};
// The cursor or the selection may have moved to agora: tells of what did
// since avisado, what was told last, which becomes agora.
void avisarcursor(QObject* editor, Cursor agora, Cursor& avisado);

}  // namespace lumivara::acessibilidade
