/*
 * Drives the workbench from inside its own modal windows and sets up the surroundings each test
 * runs in. Answers wait in a queue of functions; a timer tick finds the active modal, records it,
 * takes the front answer and runs it, and ticks of a nested timer serve whatever modals that
 * answer opens. The fixture prepares the folders and environment variables first, then starts the
 * workbench, and only then creates the Respondedor; it takes them down in the opposite order.
 * Small helpers read and write raw bytes for both.
 */
#include "apoio.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace teste {

namespace {

// Names a window in failure messages by class, title in quotes and object name in brackets. The
// three values go in with a single arg() call, so a title that holds a "%1" of its own is not
// filled in again.
QString descricao(QWidget* modal) {
  return QStringLiteral("%1 \"%2\" (%3)")
      .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(),
           modal->objectName());
}

// Copies everything by value, because the window has usually closed by the time a test looks at
// the record. Fields that do not apply to the kind of window keep their defaults.
Modal descrever(QWidget* modal) {
  Modal m;
  m.classe = QString::fromLatin1(modal->metaObject()->className());
  m.objeto = modal->objectName();
  m.titulo = modal->windowTitle();
  if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
    m.texto = caixa->text();
    m.informativo = caixa->informativeText();
    m.icone = caixa->icon();
    m.botoes = caixa->standardButtons();
    m.padrao = caixa->standardButton(caixa->defaultButton());
    m.escape = caixa->standardButton(caixa->escapeButton());
    // The key is the standard button, so buttons that are not standard share NoButton and the last
    // one's text stays.
    for (QAbstractButton* b : caixa->buttons()) m.legendas[caixa->standardButton(b)] = b->text();
  }
  if (auto* dialogo = qobject_cast<QFileDialog*>(modal)) {
    m.pasta = dialogo->directory().absolutePath();
    // These child names belong to the dialog Qt draws itself; a native one has no such children,
    // hence the checks for null.
    if (auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      m.nome = nome->text();
    m.filtros = dialogo->nameFilters();
    if (auto* tipos = dialogo->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
      for (int i = 0; i < tipos->count(); ++i) m.tipos << tipos->itemText(i);
    m.modo = dialogo->acceptMode();
    m.modoarquivo = dialogo->fileMode();
    m.opcoes = dialogo->options();
    m.sufixo = dialogo->defaultSuffix();
    m.alca = dialogo->isSizeGripEnabled();
  }
  return m;
}

}  // namespace

void digitar(QFileDialog* dialogo, const QString& nome) {
  auto* caixa = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!caixa) {
    ADD_FAILURE() << "o diálogo não tem a caixa do nome";
    return;
  }
  // Typing in the box takes the focus, which makes the dialog drop the file
  // it had selected in its list; without the focus that one would win.
  if (auto* lista = dialogo->findChild<QAbstractItemView*>(QStringLiteral("listView")))
    lista->clearSelection();
  caixa->setText(nome);
  // The cast is for access: accept() is protected in QFileDialog but public in QDialog. The call
  // is virtual, so the file dialog's own checks still run.
  static_cast<QDialog*>(dialogo)->accept();  // as the OK button does
}

Respondedor::Respondedor(QWidget* principal) : principal_(principal) {
  // A modal's exec() blocks the command but runs an event loop, and this timer fires within that
  // loop; that is how an answer gets its turn.
  relogio_.setInterval(2);
  connect(&relogio_, &QTimer::timeout, this, &Respondedor::verificar);
  relogio_.start();
}

Respondedor::~Respondedor() {
  if (!respostas_.empty())
    ADD_FAILURE() << respostas_.size() << " resposta(s) preparada(s) para janelas que não abriram";
}

// For a dialog, kPreso becomes the result of exec(), distinct from both Accepted and Rejected.
void Respondedor::fechar(QWidget* modal) {
  if (auto* dialogo = qobject_cast<QDialog*>(modal))
    dialogo->done(kPreso);
  else
    modal->close();
}

void Respondedor::verificar() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) {
    // Forgetting the last modal lets the same window object, shown again later, count as a new one
    // and take a new answer.
    atual_ = nullptr;
    // The offscreen platform activates nothing once a modal has gone.
    if (!ocupado_ && principal_ && principal_->isVisible() &&
        QApplication::activeWindow() != principal_) {
      principal_->activateWindow();
      QApplication::setActiveWindow(principal_);
    }
    return;
  }
  if (modal == atual_) {
    // Answered, and still open: its answer is running (a nested wait) or
    // failed to close it.
    if (!ocupado_ && QDateTime::currentMSecsSinceEpoch() - desde_ > kPrazo) {
      ADD_FAILURE() << "a resposta não fechou " << descricao(modal).toStdString();
      atual_ = nullptr;
      fechar(modal);
    }
    return;
  }
  // A modal whose answer opened the one that just closed: its answer goes on.
  if (std::find(emacao_.begin(), emacao_.end(), modal) != emacao_.end()) return;
  // Recorded before any answer runs, and for unexpected modals too, so vistos follows the order of
  // appearance, with an outer window ahead of those its answer opens.
  vistos.push_back(descrever(modal));
  if (respostas_.empty()) {
    ADD_FAILURE() << "janela modal inesperada: " << descricao(modal).toStdString() << " "
                  << vistos.back().texto.toStdString();
    fechar(modal);
    return;
  }
  // Taken off the queue before it runs: a modal opened by this answer makes verificar run again,
  // and that call must find the next answer at the front.
  const Acao acao = std::move(respostas_.front());
  respostas_.pop_front();
  // Turns null if the answer destroys the window, so the check at the end does not touch a dead
  // object.
  QPointer<QWidget> guardado(modal);
  atual_ = modal;
  desde_ = QDateTime::currentMSecsSinceEpoch();
  // Restoring the old value, rather than false, keeps the flag set when a nested answer ends while
  // the outer one is still running.
  const bool antes = ocupado_;
  ocupado_ = true;
  {
    // Qt fires no timer again while its own timeout runs: this one answers
    // the modals the answer opens.
    QTimer aninhado;
    aninhado.setInterval(relogio_.interval());
    connect(&aninhado, &QTimer::timeout, this, &Respondedor::verificar);
    aninhado.start();
    // atual_ holds a single modal and a nested answer overwrites it; this list still marks the
    // outer ones as answered.
    emacao_.push_back(modal);
    acao(modal);
    emacao_.pop_back();
  }
  ocupado_ = antes;
  if (!guardado || !guardado->isVisible()) atual_ = nullptr;
}

void Respondedor::arquivo(const QString& nome, std::function<void()> depois) {
  // Captured by value, since the answer runs long after this call has returned.
  respostas_.push_back([this, nome, depois](QWidget* modal) {
    auto* dialogo = qobject_cast<QFileDialog*>(modal);
    if (!dialogo) {
      ADD_FAILURE() << "esperava um diálogo de arquivo, veio " << descricao(modal).toStdString();
      fechar(modal);
      return;
    }
    digitar(dialogo, nome);
    // A replace question runs inside digitar and is answered there by the nested timer, so a
    // dialog visible at this point has refused the name.
    if (dialogo->isVisible()) {
      ADD_FAILURE() << "o diálogo não aceitou " << nome.toStdString();
      fechar(modal);
      return;
    }
    // Still inside the answer, so exec() has not yet returned to the command that opened the
    // dialog.
    if (depois) depois();
  });
}

void Respondedor::arquivo(const std::filesystem::path& nome, std::function<void()> depois) {
  arquivo(QString::fromStdString(nome.string()), std::move(depois));
}

void Respondedor::cancelar() {
  respostas_.push_back([this](QWidget* modal) {
    auto* dialogo = qobject_cast<QFileDialog*>(modal);
    if (!dialogo) {
      ADD_FAILURE() << "esperava um diálogo de arquivo, veio " << descricao(modal).toStdString();
      fechar(modal);
      return;
    }
    dialogo->reject();
  });
}

void Respondedor::botao(QMessageBox::StandardButton botao) {
  respostas_.push_back([this, botao](QWidget* modal) {
    auto* caixa = qobject_cast<QMessageBox*>(modal);
    // Null both for another kind of window and for a box without this button, so one check covers
    // the two.
    QAbstractButton* alvo = caixa ? caixa->button(botao) : nullptr;
    if (!alvo) {
      ADD_FAILURE() << "esperava uma caixa de mensagem com o botão " << botao << ", veio "
                    << descricao(modal).toStdString();
      fechar(modal);
      return;
    }
    alvo->click();
  });
}

// Nothing here verifies that the key closes the window; one that stays open is left to the time
// limit in verificar.
void Respondedor::tecla(int tecla) {
  respostas_.push_back(
      [tecla](QWidget* modal) { QTest::keyClick(modal, static_cast<Qt::Key>(tecla)); });
}

void Respondedor::fazer(Acao acao) { respostas_.push_back(std::move(acao)); }

QStringList Respondedor::objetos() const {
  QStringList nomes;
  // A window without an object name is listed by its class, so no modal drops out of the list.
  for (const Modal& m : vistos) nomes << (m.objeto.isEmpty() ? m.classe : m.objeto);
  return nomes;
}

QStringList Respondedor::erros() const {
  QStringList textos;
  for (const Modal& m : vistos)
    if (m.objeto == QStringLiteral("erro")) textos << m.texto;
  return textos;
}

std::string ler(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  // Stream buffer iterators skip no blanks, and binary mode leaves line ends as they are, so
  // comparisons see the exact bytes.
  return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

// Creates or empties the file but makes no folders: the parent must exist already, which is why
// SetUp creates its directories first.
void escrever(const std::filesystem::path& arquivo, std::string_view bytes) {
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace teste

// ---------------------------------------------------------------------------

#include "editor/quadro.h"
#include "workbench/principal.h"

namespace teste {

void TesteBancada::SetUp() {
  ASSERT_TRUE(pasta_.isValid());
  qputenv("LUMIVARA_UNIDADE_C", QFile::encodeName(pasta_.filePath(QStringLiteral("c"))));
  // A home of its own, whose desktop names its documents folder "Documentos".
  casaanterior_ = qgetenv("HOME");
  std::filesystem::create_directories(documentos());
  std::filesystem::create_directories(casa() / ".config");
  escrever(
      casa() / ".config" / "user-dirs.dirs",
      "# comentário\nXDG_DESKTOP_DIR=\"$HOME/Mesa\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
  qputenv("HOME", QFile::encodeName(QString::fromStdString(casa().string())));
  // If set, it would take the place of $HOME/.config, and the user-dirs.dirs written above would
  // not be found.
  qunsetenv("XDG_CONFIG_HOME");
  const std::filesystem::path executor = temporaria() / "executor.sh";
  // The script writes under a temporary name and then renames, because esperarregistro looks only
  // for the file's existence and must not catch it half written.
  escrever(
      executor,
      "#!/bin/sh\n"
      "# Records its arguments, one a line, all at once.\n"
      "d=$(dirname \"$0\")\n"
      "printf '%s\\n' \"$@\" > \"$d/registro.tmp\" && mv \"$d/registro.tmp\" \"$d/registro\"\n");
  // A file made by ofstream has no execute permission.
  std::filesystem::permissions(executor, std::filesystem::perms::owner_all);
  // Quoted: the temporary folder's name, after the application's, has blanks.
  const QString comando = QStringLiteral("\"%1\"").arg(QString::fromStdString(executor.string()));
  qputenv("LUMIVARA_EXECUTOR", QFile::encodeName(comando));
  bancada = iniciar();
  // Borrowed: the window belongs to bancada, and this pointer is valid only until TearDown resets
  // it.
  janela = bancada->Form1.get();
  // The tests compare batch files in Windows-1252, the translator's own
  // bytes; the workbench's default, code page 850, has a test of its own.
  if (janela->Acentos1->isChecked()) janela->Acentos1->trigger();
  // Created after start-up, so a modal opened within iniciar() would get no answer from it.
  r = std::make_unique<Respondedor>(janela);
  ativar(janela);
}

void TesteBancada::TearDown() {
  // Goes before the workbench, so its timer no longer looks at windows while they are being
  // destroyed.
  r.reset();
  bancada.reset();
  qunsetenv("LUMIVARA_UNIDADE_C");
  qputenv("HOME", casaanterior_);
  qunsetenv("LUMIVARA_EXECUTOR");
}

std::filesystem::path TesteBancada::unidade() const { return temporaria() / "c"; }
std::filesystem::path TesteBancada::windows() const { return unidade() / "windows"; }
std::filesystem::path TesteBancada::projeto() const { return windows() / "projeto.bat"; }
std::filesystem::path TesteBancada::casa() const { return temporaria() / "casa"; }
std::filesystem::path TesteBancada::documentos() const { return casa() / "Documentos"; }

void TesteBancada::acionar(QAction* item) {
  item->trigger();
  ativar(janela);
  // Reports unused answers at the command that left them; teclar has no such check, so after it
  // they show up in a later acionar or in the destructor.
  EXPECT_FALSE(r->pendente()) << "ficaram respostas para janelas que não abriram";
}

void TesteBancada::teclar(QWidget* onde, int tecla, Qt::KeyboardModifiers modificadores) {
  QTest::keyClick(onde, static_cast<Qt::Key>(tecla), modificadores);
  ativar(janela);
}

QString TesteBancada::texto(const Quadro* editor) { return editor->toPlainText(); }

void TesteBancada::definir(Quadro* editor, const QString& texto) {
  // A fatal failure here leaves only this function; the calling test goes on.
  ASSERT_TRUE(editor->setPlainText(texto)) << texto.toStdString();
}

std::string TesteBancada::registro() const { return ler(temporaria() / "registro"); }

bool TesteBancada::esperarregistro() const {
  // qWaitFor keeps processing events while it polls, for up to five seconds. A record left by an
  // earlier run satisfies it at once.
  return QTest::qWaitFor([this] { return std::filesystem::exists(temporaria() / "registro"); },
                         5000);
}

}  // namespace teste
