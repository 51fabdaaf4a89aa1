// The file dialogs of the main window: Qt's own dialog rather than the
// desktop's, so that every one looks and behaves alike and tests can drive
// it. A dialog lives as long as the window, starts in c:\windows and offers
// the name it returned last.
//
// A save command may write another name than the one chosen (it appends an
// extension), so a save dialog is told how the command derives the name, and
// asks before replacing the file that will really be written, while it is
// still open: Não leaves the user in the dialog to pick another name.
#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace lumivara {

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
  Destino destino_;
  std::optional<QString> escolhido_;
};

}  // namespace lumivara
