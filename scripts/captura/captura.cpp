// captura-de-tela: starts the workbench as lumivara does, loads a program and
// its help text into the two editors as the open commands would, and saves a
// picture of the main window. Run it on Qt's offscreen platform.
//
//   captura-de-tela PROGRAMA AJUDA IMAGEM.png
#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <exception>
#include <memory>

#include "workbench/inicio.h"
#include "workbench/pastas.h"
#include "workbench/principal.h"
#include "workbench/quadro.h"
#include "workbench/sorteio.h"
#include "workbench/texto.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("Uso: captura-de-tela PROGRAMA AJUDA IMAGEM.png\n", stderr);
    return 2;
  }
  // The same start-up as the workbench's main().
  lumivara::semeargerador();
  QApplication aplicacao(argc, argv);
  const std::unique_ptr<Bancada> bancada = iniciar();
  TForm1& janela = *bancada->Form1;

  try {
    lumivara::Formato formato;  // nothing is saved
    lumivara::carregareditor(*janela.programa,
                             lumivara::caminhodeqt(QString::fromLocal8Bit(argv[1])), formato);
    lumivara::carregareditor(*janela.ajuda, lumivara::caminhodeqt(QString::fromLocal8Bit(argv[2])),
                             formato);
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "captura-de-tela: %s\n", erro.what());
    return 1;
  }
  // Loading leaves both editors at the top, the cursor at the start.
  janela.programa->setFocus();

  QApplication::processEvents();
  const QString imagem = QString::fromLocal8Bit(argv[3]);
  if (!janela.grab().save(imagem, "PNG")) {
    std::fprintf(stderr, "captura-de-tela: n\u00e3o foi poss\u00edvel gravar %s\n", argv[3]);
    return 1;
  }
  return 0;
}
