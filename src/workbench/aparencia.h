// The look the windows share: the classic fonts mapped to the metric twins
// this system has, and the fixed dialog frame of every secondary window.
//
// The windows keep the places and sizes they were drawn with for MS Sans
// Serif, but the fonts that stand in for it are wider: a label whose text
// does not fit grows to fit it, and its window with it, when the window is
// shown (measuring loads the font, which start-up need not do).
#pragma once

#include <QSize>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

namespace lumivara {

// Maps Arial and MS Sans Serif to the metric twins this system has. Idempotent.
void prepararfontes();

// The frame every secondary window shares: its caption, a dialog border with
// the title-bar buttons given, the dialog font, and a fixed size.
void prepararjanela(QWidget& janela, const QString& legenda, Qt::WindowFlags botoes, QSize tamanho);

// Grows rotulo, never shrinks it, until its one-line text fits.
void alargar(QLabel& rotulo);

// Places janela at the centre of the screen it is on.
void centrar(QWidget& janela);

}  // namespace lumivara
