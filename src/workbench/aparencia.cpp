/*
 * Gives the windows their common fonts, frame and placing; prepararjanela sets up the fonts
 * itself, while alargar and centrar are separate calls for when a window is shown.
 */
#include "workbench/aparencia.h"

#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <mutex>

namespace lumivara {

void prepararfontes() {
  static std::once_flag feito;
  std::call_once(feito, [] {
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  });
}

void prepararjanela(QWidget& janela, const QString& legenda, Qt::WindowFlags botoes,
                    QSize tamanho) {
  prepararfontes();
  janela.setWindowTitle(legenda);
  // Qt::CustomizeWindowHint turns off the default title-bar buttons, so only those in botoes
  // appear.
  janela.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | botoes);
  QFont fonte(QStringLiteral("MS Sans Serif"));
  fonte.setPixelSize(11);
  janela.setFont(fonte);
  janela.setFixedSize(tamanho);
}

void alargar(QLabel& rotulo) { rotulo.resize(rotulo.size().expandedTo(rotulo.sizeHint())); }

void centrar(QWidget& janela) {
  if (const QScreen* tela = janela.screen()) {
    // The frame's rectangle includes the title bar, and move() places the frame's corner, so the
    // whole window is centred and not just its contents.
    QRect quadro = janela.frameGeometry();
    quadro.moveCenter(tela->availableGeometry().center());
    janela.move(quadro.topLeft());
  }
}

}  // namespace lumivara
