// The error box in which every failed command ends, and the guard that runs a
// command so that no exception crosses Qt's event loop.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>

namespace lumivara {

// A failure of the workbench's own (no interpreter, a character without a
// Windows-1252 byte). Unlike Erro, whose message is Windows-1252, what() is
// UTF-8, because the message may have to name a character the code page lacks.
class ErroBancada : public std::runtime_error {
 public:
  explicit ErroBancada(const QString& mensagem);
};

// The application title: the error box's caption and the task-bar text. It
// says "Lumivarino", unlike the main window's "Lumivara": the box has always
// been captioned so, and users know it by that; it is not a typo to fix.
QString titulodaaplicacao();

// The text the error box shows for a message: a full stop is appended when
// the last character's code is above that of ".".
QString textodoerro(const QString& mensagem);

// Shows the error box: caption titulodaaplicacao(), stop icon, OK. linha > 0
// adds "Linha N" under the message, and coluna > 0 ", coluna C" after it.
// Returns when the user closes it.
void mostrarerro(const QString& mensagem, std::size_t linha = 0, std::size_t coluna = 0);
// The same with lines of detail under the message, one a line.
void mostrarerro(const QString& mensagem, const QStringList& detalhes);

// What a failure of noarquivo carries, its own failure nested in it: the name
// of the file that could not be read or written.
class FalhaNoArquivo {
 public:
  explicit FalhaNoArquivo(QString arquivo) : arquivo_(std::move(arquivo)) {}
  virtual ~FalhaNoArquivo() = default;
  const QString& arquivo() const { return arquivo_; }

 private:
  QString arquivo_;
};

// Runs acao, which reads or writes arquivo. Its failure leaves as it was,
// nested in a FalhaNoArquivo, so that the error box names the file under the
// message: the system's message alone does not say which file it was about.
void noarquivo(const QString& arquivo, const std::function<void()>& acao);

// Runs a command; a failure of any kind ends in the error box and never
// leaves this call.
void executarcomando(const std::function<void()>& comando);

}  // namespace lumivara
