// lumivara: the workbench in which Código Lumivara programs are written and
// turned into MS-DOS batch files.
#include <QApplication>

#include "workbench/inicio.h"
#include "workbench/sorteio.h"

int main(int argc, char* argv[]) {
  lumivara::semeargerador();
  QApplication aplicacao(argc, argv);
  const std::unique_ptr<Bancada> bancada = iniciar();
  return aplicacao.exec();
}
