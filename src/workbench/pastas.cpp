#include "workbench/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <system_error>

namespace lumivara {

std::filesystem::path caminhodeqt(const QString& nome) {
#ifdef Q_OS_WIN
  return std::filesystem::path(nome.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(nome).toStdString());
#endif
}

QString qtdecaminho(const std::filesystem::path& nome) {
#ifdef Q_OS_WIN
  return QString::fromStdWString(nome.native());
#else
  return QFile::decodeName(QByteArray::fromStdString(nome.native()));
#endif
}

void prepararunidadec() {
  std::error_code erro;
  std::filesystem::create_directories(unidadec() / "windows", erro);
}

std::filesystem::path pastadedocumentos() {
  const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documentos.isEmpty() && QFileInfo(documentos).isDir()) return caminhodeqt(documentos);
  return caminhodeqt(QDir::homePath());
}

}  // namespace lumivara
