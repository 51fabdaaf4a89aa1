// The workbench's start-up as src/workbench/main.cpp does it, ending as soon
// as the event loop has nothing left to do after the main window is shown.
#include <QApplication>
#include <QTimer>

#include "workbench/inicio.h"
#include "workbench/sorteio.h"

int main(int argc, char* argv[]) {
  lumivara::semeargerador();
  QApplication aplicacao(argc, argv);
  const std::unique_ptr<Bancada> bancada = iniciar();
  QTimer::singleShot(0, &aplicacao, &QCoreApplication::quit);
  return aplicacao.exec();
}
