#include "workbench/dialogodearquivo.h"

#include <QFileInfo>
#include <QStringList>

#include "util/arquivo.h"
#include "workbench/pastas.h"
#include "workbench/pergunta.h"

namespace lumivara {

DialogoDeArquivo::DialogoDeArquivo(QWidget* pai, const char* nome, const QString& titulo,
                                   std::span<const Filtro> filtros, bool salva)
    : QFileDialog(pai, titulo, qtdecaminho(caminhonaunidadec("c:\\windows"))) {
  setObjectName(QString::fromLatin1(nome));
  // Qt reads the patterns from the last parentheses of an entry, separated by
  // blanks; the description, which may show patterns of its own, comes before
  // them and is all the dialog shows. The confirmation is accept()'s own.
  QStringList entradas;
  for (const Filtro& f : filtros)
    entradas << QStringLiteral("%1 (%2)").arg(QString::fromUtf16(f.descricao),
                                              QString::fromLatin1(f.padroes));
  setNameFilters(entradas);
  setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
             QFileDialog::HideNameFilterDetails);
  setAcceptMode(salva ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An open dialog accepts a name that does not exist; reading it then fails.
  setFileMode(QFileDialog::AnyFile);
  setSizeGripEnabled(true);
}

std::optional<QString> DialogoDeArquivo::escolher(Destino destino) {
  destino_ = std::move(destino);
  escolhido_.reset();
  const int resultado = exec();
  destino_ = nullptr;
  if (resultado != QDialog::Accepted || !escolhido_) return std::nullopt;
  lembrar(*escolhido_);
  return escolhido_;
}

void DialogoDeArquivo::lembrar(const QString& nome) { selectFile(nome); }

void DialogoDeArquivo::accept() {
  const QStringList nomes = selectedFiles();
  const QString nome = nomes.value(0);
  // A folder is entered, not chosen: Qt's accept() does that.
  if (nome.isEmpty() || QFileInfo(nome).isDir()) return QFileDialog::accept();
  const QString alvo = acceptMode() == AcceptSave && destino_ ? destino_(nome) : nome;
  if (acceptMode() == AcceptSave && arquivoexiste(caminhodeqt(alvo)) &&
      !confirmarsubstituicao(this, windowTitle(), alvo))
    return;
  escolhido_ = alvo;
  QFileDialog::accept();
}

}  // namespace lumivara
