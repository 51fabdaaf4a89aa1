// The look the windows share: the classic fonts mapped to the metric twins
// this system has, and the fixed dialog frame of every secondary window.
#pragma once

#include <QSize>
#include <QString>
#include <Qt>

class QWidget;

namespace lumivara {

// Maps Arial and MS Sans Serif to the metric twins this system has. Idempotent.
void prepararfontes();

// The frame every secondary window shares: its caption, a dialog border with
// the title-bar buttons given, the dialog font, and a fixed size.
void prepararjanela(QWidget& janela, const QString& legenda, Qt::WindowFlags botoes,
                    QSize tamanho);

}  // namespace lumivara
