/*
 * Builds a small tool window once, in the constructor, and afterwards only rewrites its texts.
 * Each call of mostrar reads the session it is given, sets which controls are enabled, refills the
 * labels and passes the drive C folder on to mostrararquivos. The window keeps no pointer to the
 * session, so a change there shows only when mostrar is called again. The slider stores a position
 * in a table of pauses; pausa turns it into milliseconds, for the label under the slider and for
 * the velocidademudou signal.
 */
#include "workbench/estadododos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/texto.h"
#include "workbench/pastas.h"
#include "workbench/sessaodopasso.h"

namespace {

// The pauses the slider offers, slow to fast: the last is none at all.
constexpr int kPausas[] = {2000, 1000, 600, 300, 150, 60, 0};
// A position in kPausas, not a time: 2 selects 600 ms.
constexpr int kPausaInicial = 2;
// A drive C listing stops here: the window is a glance, not a file manager.
constexpr std::size_t kArquivosMostrados = 300;

QString texto1252(const std::string& bytes) { return lumivara::qtdecp1252(bytes); }

}  // namespace

// Every widget gets this window as an ancestor, so Qt deletes them with it and the pointer fields
// need no cleanup.
TEstadoDoDos::TEstadoDoDos(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("estadododos"));
  setWindowTitle(QStringLiteral("Estado do DOS"));
  auto* coluna = new QVBoxLayout(this);
  situacao = new QLabel(QStringLiteral(u"Nenhum programa rodou passo a passo ainda."), this);
  situacao->setObjectName(QStringLiteral("situacao"));
  situacao->setWordWrap(true);
  coluna->addWidget(situacao);

  auto* botoes = new QHBoxLayout;
  proximo = new QPushButton(QStringLiteral(u"Próximo passo"), this);
  continuar = new QPushButton(QStringLiteral("Continuar"), this);
  parar = new QPushButton(QStringLiteral("Parar"), this);
  // A click on one of these leaves the keyboard focus where it was, so typing goes on in the same
  // widget.
  for (QPushButton* b : {proximo, continuar, parar}) {
    b->setFocusPolicy(Qt::NoFocus);
    botoes->addWidget(b);
  }
  coluna->addLayout(botoes);

  auto* formulario = new QFormLayout;
  parametros = new QLineEdit(this);
  parametros->setObjectName(QStringLiteral("parametros"));
  parametros->setPlaceholderText(QStringLiteral(u"o que se digita depois do nome"));
  formulario->addRow(QStringLiteral(u"Parâmetros:"), parametros);
  velocidade = new QSlider(Qt::Horizontal, this);
  velocidade->setObjectName(QStringLiteral("velocidade"));
  // Seven pauses give positions 0 to 6, each one a valid index into kPausas. A pause added to the
  // table widens the range by itself.
  velocidade->setRange(0, static_cast<int>(std::size(kPausas)) - 1);
  velocidade->setValue(kPausaInicial);
  // Qt's default page step of 10 would jump from one end of this short range to the other.
  velocidade->setPageStep(1);
  porlinha = new QLabel(this);
  auto* devagar = new QVBoxLayout;
  devagar->addWidget(velocidade);
  devagar->addWidget(porlinha);
  formulario->addRow(QStringLiteral("Velocidade:"), devagar);
  escolha = new QLabel(QStringLiteral(u"—"), this);
  escolha->setObjectName(QStringLiteral("escolha"));
  escolha->setWordWrap(true);
  formulario->addRow(QStringLiteral(u"Última ESCOLHA:"), escolha);
  errorlevel = new QLabel(QStringLiteral(u"—"), this);
  errorlevel->setObjectName(QStringLiteral("errorlevel"));
  formulario->addRow(QStringLiteral("ERRORLEVEL:"), errorlevel);
  argumentos = new QLabel(QStringLiteral(u"—"), this);
  argumentos->setObjectName(QStringLiteral("argumentos"));
  argumentos->setWordWrap(true);
  formulario->addRow(QStringLiteral(u"%1 a %9:"), argumentos);
  coluna->addLayout(formulario);

  coluna->addWidget(new QLabel(QStringLiteral("Arquivos na unidade C:"), this));
  arquivos = new QPlainTextEdit(this);
  arquivos->setObjectName(QStringLiteral("arquivos"));
  arquivos->setReadOnly(true);
  arquivos->setLineWrapMode(QPlainTextEdit::NoWrap);
  coluna->addWidget(arquivos, 1);

  // Captures only this, so the copy kept by the connection below stays valid as long as the
  // window. A pause of 150 reads as 0.15 s and 2000 as 2 s; 0 has a text of its own, since "0 s"
  // would not say what it means.
  const auto mostrarpausa = [this] {
    const int p = pausa();
    porlinha->setText(p == 0 ? QStringLiteral(u"o mais rápido que o DOS roda")
                             : QStringLiteral(u"%1 s em cada linha").arg(p / 1000.0, 0, 'g', 2));
  };
  // The slider got its value before the connection existed, so the first text has to be set by
  // hand.
  mostrarpausa();
  connect(velocidade, &QSlider::valueChanged, this, [this, mostrarpausa] {
    mostrarpausa();
    emit velocidademudou(pausa());
  });
  resize(300, 420);
}

// Reads the slider each time, so there is no second copy of the speed to keep in step. The clamp
// keeps the index inside the table whatever range the slider is given.
int TEstadoDoDos::pausa() const {
  return kPausas[std::clamp(velocidade->value(), 0, static_cast<int>(std::size(kPausas)) - 1)];
}

// Accepts a null session: the run controls are then disabled and the files still refreshed.
void TEstadoDoDos::mostrar(const SessaoDoPasso* sessao, const std::filesystem::path& unidadec) {
  const bool ativa = sessao && sessao->ativa();
  proximo->setEnabled(ativa);
  continuar->setEnabled(ativa);
  parar->setEnabled(ativa);
  // The arguments belong to the next run, so they can be edited only while none is active.
  parametros->setEnabled(!ativa);
  mostrararquivos(unidadec);
  // Without a session the labels keep their texts, either those of the constructor or those of the
  // last call.
  if (!sessao) return;
  // The order of these tests matters: an ended session must be caught before the test for an
  // inactive one, which would report it as stopped before the end.
  if (sessao->terminada()) {
    std::size_t rodaram = 0;
    // Counts the lines that ran at least once, not how often: counts of 3, 0 and 1 add up to 2
    // different lines.
    for (std::size_t n : sessao->contagens()) rodaram += n > 0;
    situacao->setText(
        QStringLiteral(u"O programa terminou. Rodaram %1 linhas diferentes, em %2 passos; o "
                       u"número ao lado de cada linha diz quantas vezes ela rodou.")
            .arg(rodaram)
            .arg(sessao->visitas().size()));
  } else if (!ativa) {
    situacao->setText(QStringLiteral(u"Parado antes do fim, na linha %1.").arg(sessao->linha()));
  } else if (sessao->linha() == 0) {
    situacao->setText(QStringLiteral(u"O DOS está começando..."));
  } else if (sessao->segurando() && sessao->ritmo() == SessaoDoPasso::Ritmo::Passo) {
    situacao->setText(QStringLiteral(u"A linha %1 é a próxima a rodar. Próximo passo (F10) a "
                                     u"roda; Continuar (F9) vai até o fim.")
                          .arg(sessao->linha()));
  } else {
    situacao->setText(QStringLiteral(u"Rodando a linha %1...").arg(sessao->linha()));
  }
  if (const auto& e = sessao->escolha()) {
    // A key of zero has no character to show, so a question mark takes its place.
    const QString tecla = e->tecla ? texto1252(std::string(1, e->tecla)) : QStringLiteral("?");
    // $SE $ESCOLHA N holds for this key and the ones after it: for every N
    // up to the number of the key.
    const QString valem = e->errorlevel <= 0 ? QStringLiteral(u"nenhum $SE $ESCOLHA é verdadeiro")
                          : e->errorlevel == 1
                              ? QStringLiteral(u"só $SE $ESCOLHA 1 é verdadeiro")
                              : QStringLiteral(
                                    u"$SE $ESCOLHA 1 a %1 são verdadeiros (esta tecla "
                                    u"ou uma depois dela)")
                                    .arg(e->errorlevel);
    // With an errorlevel of 3 the last part says that $SE $ESCOLHA 1 a 3 are true; with 1, only
    // the first; with 0 or less, none.
    escolha->setText(QStringLiteral(u"na linha %1, a tecla %2: $ESCOLHA vale %3; %4")
                         .arg(e->linha)
                         .arg(tecla)
                         .arg(e->errorlevel)
                         .arg(valem));
  } else {
    escolha->setText(QStringLiteral(u"—"));
  }
  // Before the first line there is no result, and a dash keeps that apart from a real ERRORLEVEL
  // of 0.
  errorlevel->setText(sessao->linha() == 0 ? QStringLiteral(u"—")
                                           : QString::number(sessao->errorlevel()));
  // The list counts from 0 and DOS from %1, hence i + 1: the arguments A and B read "%1 = A, %2 =
  // B".
  QStringList lista;
  for (std::size_t i = 0; i < sessao->argumentos().size(); ++i)
    lista << QStringLiteral("%") + QString::number(i + 1) + QStringLiteral(" = ") +
                 texto1252(sessao->argumentos()[i]);
  argumentos->setText(lista.isEmpty() ? QStringLiteral("nenhum")
                                      : lista.join(QStringLiteral(", ")));
}

// Walks the folder with error codes instead of exceptions: a folder that cannot be opened gives an
// empty list, and an error on the way ends the walk with the names found so far.
void TEstadoDoDos::mostrararquivos(const std::filesystem::path& unidadec) {
  std::vector<QString> nomes;
  std::error_code e;
  for (std::filesystem::recursive_directory_iterator i(unidadec, e), fim; !e && i != fim;
       i.increment(e)) {
    // Ends the walk itself, so a large folder costs no more than the limit. The sort comes later,
    // so the names kept are the first ones met, not the first of the alphabet.
    if (nomes.size() >= kArquivosMostrados) break;
    const std::filesystem::path relativo = i->path().lexically_relative(unidadec);
    // A file jogos/a.bat under unidadec is listed as JOGOS\A.BAT.
    QString nome = lumivara::qtdecaminho(relativo).toUpper().replace(u'/', u'\\');
    // An error code apart from the loop's: a file whose size cannot be read is listed without it,
    // and the walk goes on.
    std::error_code t;
    if (i->is_directory(t)) {
      nome += QStringLiteral("\\");
    } else {
      const auto tamanho = i->file_size(t);
      if (!t) nome += QStringLiteral("   %1 bytes").arg(tamanho);
    }
    nomes.push_back(nome);
  }
  // The walk gives the names in no fixed order; sorted, the same files give the same text, which
  // the comparison below relies on.
  std::sort(nomes.begin(), nomes.end());
  QStringList linhas(nomes.begin(), nomes.end());
  if (nomes.size() >= kArquivosMostrados) linhas << QStringLiteral(u"(e mais)");
  const QString texto = linhas.join(u'\n');
  // Setting the text again would throw away the scroll position and the selection, so an unchanged
  // list is left alone.
  if (texto != arquivos->toPlainText()) arquivos->setPlainText(texto);
}
