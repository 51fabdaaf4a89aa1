// lumivara: the workbench in which Código Lumivara programs are written and
// turned into MS-DOS batch files.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "workbench/inicio.h"
#include "workbench/plataforma.h"

int main(int argc, char* argv[]) {
  lumivara::semeargerador();
  QApplication aplicacao(argc, argv);
  // Qt's own buttons (Yes, No, Cancel) in the user's language, when installed.
  QTranslator traducao;
  if (traducao.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    aplicacao.installTranslator(&traducao);
  const std::unique_ptr<Bancada> bancada = iniciar();
  return aplicacao.exec();
}
