/*
 * Asks Qt for the qtbase texts of the given locale and, if that load fails, for Brazilian
 * Portuguese, both from Qt's own translations folder.
 */
#include "workbench/traducao.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lumivara {

bool carregartraducao(QTranslator& tradutor, const QLocale& local) {
  const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QString nome = QStringLiteral("qtbase");
  const QString separador = QStringLiteral("_");
  return tradutor.load(local, nome, separador, pasta) ||
         tradutor.load(QLocale(QLocale::Portuguese, QLocale::Brazil), nome, separador, pasta);
}

}  // namespace lumivara
