/*
 * Converts file names between QString and std::filesystem::path, and finds or creates the folders
 * the workbench relies on. The two conversions mirror each other: wide strings on Windows, bytes
 * in QFile's encoding elsewhere. The documents folder search works on Qt strings and turns only
 * its result into a path.
 */
#include "workbench/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
  // Given an error_code, create_directories stores a file system failure there instead of
  // throwing, so the caller goes on.
  std::error_code erro;
  std::filesystem::create_directories(unidadec() / "windows", erro);
}

std::filesystem::path pastadedocumentos() {
  // As xdg-user-dir reads it: XDG_DOCUMENTS_DIR="$HOME/..." or an absolute
  // name, in $XDG_CONFIG_HOME/user-dirs.dirs (by default ~/.config).
  const QString casa = QDir::homePath();
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = casa + QStringLiteral("/.config");
  QFile arquivo(config + QStringLiteral("/user-dirs.dirs"));
  if (arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
    static const QRegularExpression linha(
        QStringLiteral(R"re(^\s*XDG_DOCUMENTS_DIR\s*=\s*"([^"]*)"\s*$)re"));
    while (!arquivo.atEnd()) {
      const QRegularExpressionMatch m =
          linha.match(QString::fromUtf8(arquivo.readLine()).trimmed());
      // A matching line whose folder is unusable does not end the search either: a later one may
      // serve.
      if (!m.hasMatch()) continue;
      QString pasta = m.captured(1);
      // With home /home/aluno, "$HOME/Documentos" becomes "/home/aluno/Documentos"; 5 is the
      // length of "$HOME".
      if (pasta.startsWith(QStringLiteral("$HOME"))) pasta.replace(0, 5, casa);
      // A documents folder that is the home itself, or missing, is no folder of its own.
      if (QFileInfo(pasta).isAbsolute() && QFileInfo(pasta).isDir()) return caminhodeqt(pasta);
    }
  }
  return caminhodeqt(casa);
}

}  // namespace lumivara
