#include "workbench/dialogodearquivo.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "util/arquivo.h"
#include "workbench/pastas.h"
#include "workbench/pergunta.h"

namespace lumivara {

namespace {

// Whether nome is only whole names in quotes, as the dialog itself writes the
// files selected in its list.
bool sonomesentreaspas(const QString& nome) {
  bool dentro = false;
  for (const QChar c : nome) {
    if (c == u'"')
      dentro = !dentro;
    else if (!dentro && !c.isSpace())
      return false;
  }
  return !dentro;
}

}  // namespace

std::optional<QString> problemadonome(const QString& nome, long maximo) {
  if (nome.contains(u'"') && !sonomesentreaspas(nome))
    return QStringLiteral(
        u"O nome não pode ter aspas (\"): o quadro leria o que está entre "
        u"elas como outro nome. Escreva o nome sem aspas.");
  if (nome.contains(u'\n') || nome.contains(u'\r'))
    return QStringLiteral(
        u"O nome tem uma quebra de linha, que veio com o texto colado: "
        u"apague-a e escreva o nome numa linha só.");
  for (const QString& parte : nome.split(u'/')) {
    if (parte.toLocal8Bit().size() > maximo)
      return QStringLiteral(
                 u"O nome é longo demais para o disco: no máximo %1 letras (uma "
                 u"letra acentuada conta como duas). Use um nome mais curto.")
          .arg(maximo);
  }
  return std::nullopt;
}

DialogoDeArquivo::DialogoDeArquivo(QWidget* pai, const char* nome, const QString& titulo,
                                   std::span<const Filtro> filtros, bool salva)
    : QFileDialog(pai, titulo, qtdecaminho(pastadedocumentos())) {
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
  nome_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (salva && nome_) {
    aviso_ = new QLabel(this);
    aviso_->setObjectName(QStringLiteral("aviso"));
    aviso_->setWordWrap(true);
    aviso_->hide();
    if (auto* grade = qobject_cast<QGridLayout*>(layout()))
      grade->addWidget(aviso_, grade->rowCount(), 0, 1, grade->columnCount());
    connect(nome_, &QLineEdit::textChanged, this, &DialogoDeArquivo::conferirnome);
  }
}

bool DialogoDeArquivo::conferirnome() {
  if (!aviso_) return true;
  const QString digitado = nome_->text();
  const long maximo =
      ::pathconf(QFile::encodeName(directory().absolutePath()).constData(), _PC_NAME_MAX);
  // The name the command will write counts, its extension and all.
  std::optional<QString> problema = problemadonome(digitado, maximo > 0 ? maximo : 255);
  if (!problema && destino_ && !digitado.isEmpty() && !digitado.contains(u'"'))
    problema = problemadonome(QFileInfo(destino_(digitado)).fileName(), maximo > 0 ? maximo : 255);
  aviso_->setText(problema.value_or(QString()));
  aviso_->setVisible(problema.has_value());
  return !problema;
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
  if (!conferirnome()) return;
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
