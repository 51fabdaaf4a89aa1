// Support of the workbench tests. A Respondedor answers the modal windows a
// command opens (file dialogs, the save question, the error box, the run
// window) from a timer, in the order the test queued the answers, and records
// what each one showed. A modal nobody expected, or one an answer did not
// close, fails the test and is closed by force, so a fault never hangs the
// run. A modal opened by an answer (a save dialog's replace question) takes
// the next answer, while the answer that opened it waits. The offscreen
// platform leaves no window active after a modal closes; the main window is
// made active again after each one.
#pragma once

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QTemporaryDir>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "janelaativa.h"
#include "workbench/inicio.h"

class QAction;
class Quadro;
class QWidget;
class TForm1;

namespace teste {

// What a modal window showed when it appeared.
struct Modal {
  QString classe;  // class name: "QMessageBox", "QFileDialog", "TForm2"...
  QString objeto;  // objectName: "pergunta", "erro", "abrir", "salvar"...
  QString titulo;
  // Message boxes.
  QString texto;
  QString informativo;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  QMessageBox::StandardButtons botoes;
  QMessageBox::StandardButton padrao = QMessageBox::NoButton;
  QMessageBox::StandardButton escape = QMessageBox::NoButton;
  QMap<QMessageBox::StandardButton, QString> legendas;  // each button's text
  // File dialogs.
  QString pasta;  // the folder it opened in
  QString nome;   // the text of its name box
  QStringList filtros;
  QStringList tipos;  // what its list of file types shows
  QFileDialog::AcceptMode modo = QFileDialog::AcceptOpen;
  QFileDialog::FileMode modoarquivo = QFileDialog::AnyFile;
  QFileDialog::Options opcoes;
  QString sufixo;     // the default suffix
  bool alca = false;  // the size grip
};

// Types nome into a file dialog's name box and confirms it, as the OK button
// does. A save dialog may then ask before replacing a file, and stay open.
void digitar(QFileDialog* dialogo, const QString& nome);

class Respondedor : public QObject {
  Q_OBJECT

 public:
  // principal: the window made active again after every modal.
  explicit Respondedor(QWidget* principal);
  // Fails the test when answers are left over.
  ~Respondedor() override;

  using Acao = std::function<void(QWidget* modal)>;

  // The next modal is a file dialog: type nome in its name box and confirm.
  // depois runs once the dialog has closed, before the command goes on.
  void arquivo(const QString& nome, std::function<void()> depois = {});
  void arquivo(const std::filesystem::path& nome, std::function<void()> depois = {});
  // The next modal is a file dialog: cancel it.
  void cancelar();
  // The next modal is a message box: press this button.
  void botao(QMessageBox::StandardButton botao);
  // The next modal: press a key on it (Escape, Return...).
  void tecla(int tecla);
  // The next modal: anything; acao must close it.
  void fazer(Acao acao);

  // Every modal seen, in order.
  std::vector<Modal> vistos;
  // Their objectNames, in order.
  QStringList objetos() const;
  // The texts of the error boxes seen, in order.
  QStringList erros() const;
  bool pendente() const { return !respostas_.empty(); }

  // Time a modal may stay open after its answer before it is closed by force.
  static constexpr int kPrazo = 3000;
  // The result of a modal closed by force.
  static constexpr int kPreso = 4242;

 private:
  void verificar();
  void fechar(QWidget* modal);

  QPointer<QWidget> principal_;
  QTimer relogio_;
  std::deque<Acao> respostas_;
  QPointer<QWidget> atual_;                // the modal last answered, while it stays open
  std::vector<QPointer<QWidget>> emacao_;  // the modals whose answers are running, outer first
  qint64 desde_ = 0;
  bool ocupado_ = false;
};

// The bytes of a file; empty when it cannot be read.
std::string ler(const std::filesystem::path& arquivo);
void escrever(const std::filesystem::path& arquivo, std::string_view bytes);

// The workbench as start-up leaves it, but for Acentos para o DOS unchecked,
// with drive C: and the home folder in a fresh temporary folder and a stand-in for DOSBox that
// records the file it is given.
class TesteBancada : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path unidade() const;     // stands for "c:"
  std::filesystem::path windows() const;     // "c:\windows"
  std::filesystem::path projeto() const;     // "c:\windows\projeto.bat"
  std::filesystem::path casa() const;        // $HOME during the test
  std::filesystem::path documentos() const;  // its documents folder
  std::filesystem::path temporaria() const { return pasta_.path().toStdString(); }

  // Chooses a menu item (or presses its shortcut on onde) and lets the
  // queued answers drive its modals; the window is active again afterwards.
  void acionar(QAction* item);
  void teclar(QWidget* onde, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);

  // The editors' texts as the user sees them (line breaks as \n).
  static QString texto(const Quadro* editor);
  static void definir(Quadro* editor, const QString& texto);

  // What the stand-in recorded: its arguments, one a line; empty until it ran.
  std::string registro() const;
  // Waits (briefly) for the stand-in to record a run.
  bool esperarregistro() const;

  QTemporaryDir pasta_;
  QByteArray casaanterior_;
  std::unique_ptr<Bancada> bancada;
  TForm1* janela = nullptr;
  std::unique_ptr<Respondedor> r;
};

}  // namespace teste
