// The file dialogs of the main window: Qt's own dialog rather than the
// desktop's, so that every one looks and behaves alike and tests can drive
// it. A dialog lives as long as the window, starts in the user's documents
// folder and offers the name it returned last.
//
// A save command may write another name than the one chosen (it appends an
// extension), so a save dialog is told how the command derives the name, and
// asks before replacing the file that will really be written, while it is
// still open: Não leaves the user in the dialog to pick another name.
//
// A save dialog takes the name exactly as typed or not at all: a name that
// Qt would read as something else (quoted parts are several names to it),
// that holds a line break (pasted), or that is too long for the disk (which
// only greys out Qt's Salvar) is refused while the dialog stays open, with a
// line under the name box that says what is wrong.
#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>
#include <optional>
#include <span>

class QLabel;
class QLineEdit;

namespace lumivara {

// What is wrong with a name typed into a save dialog, in Portuguese, or
// nothing. maximo is the longest name of a file the disk takes, in bytes.
std::optional<QString> problemadonome(const QString& nome, long maximo);

// A filter entry: what the dialog shows, and the patterns it lists.
struct Filtro {
  const char16_t* descricao;
  const char* padroes;  // separated by blanks
};

// The entry that lists every file.
inline constexpr Filtro kTodosOsArquivos{u"Todos os arquivos (*)", "*"};

class DialogoDeArquivo : public QFileDialog {
  Q_OBJECT

 public:
  DialogoDeArquivo(QWidget* pai, const char* nome, const QString& titulo,
                   std::span<const Filtro> filtros, bool salva);

  // The name a save command writes for the name chosen.
  using Destino = std::function<QString(const QString& escolhido)>;

  // Runs the dialog: the file to open or to write, or nothing when the user
  // cancelled. The dialog offers that name the next time.
  std::optional<QString> escolher(Destino destino = {});

  // Makes nome the name the dialog offers next time.
  void lembrar(const QString& nome);

 public slots:
  void accept() override;

 private:
  // Shows what is wrong with the typed name, if anything; true when nothing.
  bool conferirnome();

  Destino destino_;
  std::optional<QString> escolhido_;
  QLineEdit* nome_ = nullptr;  // Qt's name box
  QLabel* aviso_ = nullptr;    // what is wrong with the name typed there
};

}  // namespace lumivara
