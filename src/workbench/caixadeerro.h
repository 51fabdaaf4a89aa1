// The error box in which every failed command ends, and the guard that runs a
// command so that no exception crosses Qt's event loop.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <utility>

#include "util/erro.h"

namespace lumivara {

// A failure of the workbench's own (no interpreter, a file it cannot write),
// one kind of Erro. Its message may name a character the code page lacks (a
// file's name), so mensagem() keeps it whole for the error box; what(), in
// Windows-1252 like every Erro's, has "?" for such a character.
class ErroBancada : public Erro {
 public:
  explicit ErroBancada(const QString& mensagem);
  const QString& mensagem() const noexcept { return mensagem_; }

 private:
  QString mensagem_;
};

// The application title: the error box's caption and the task-bar text. It
// says "Lumivarino", unlike the main window's "Lumivara": the box has always
// been captioned so, and users know it by that; it is not a typo to fix.
QString titulodaaplicacao();

// The text the error box shows for a message: with its full stop, by the rule
// of util/pontofinal.h.
QString textodoerro(const QString& mensagem);

// Shows the error box: caption titulodaaplicacao(), stop icon, OK. linha > 0
// adds "Linha N" under the message, and coluna > 0 ", coluna C" after it.
// Returns when the user closes it.
void mostrarerro(const QString& mensagem, std::size_t linha = 0, std::size_t coluna = 0);
// The same with lines of detail under the message, one a line.
void mostrarerro(const QString& mensagem, const QStringList& detalhes);
// The same with a button for each section of the help the details name
// ("Ver a seção 9 da ajuda"); returns the section of the button pressed,
// empty for OK.
QString mostrarerro(const QString& mensagem, const QStringList& detalhes,
                    const QStringList& secoes);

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
