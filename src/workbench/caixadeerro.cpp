/*
 * Turns a failure of any type into a message with lines of detail and shows them in a modal box.
 * executarcomando runs a command and, when it throws, has descrever sort the exception by type;
 * the strings that come out go to mostrarerro. noarquivo adds a file's name on the way by nesting
 * the failure in a FalhaNoArquivo, which descrever unwraps again.
 */
#include "workbench/caixadeerro.h"

#include <QApplication>
#include <QPushButton>

#include <QDir>
#include <QMessageBox>
#include <QWidget>
#include <utility>
#include <vector>

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "editor/texto.h"
#include "util/cp1252.h"
#include "util/erro.h"
#include "util/formato.h"
#include "util/pontofinal.h"

namespace lumivara {

namespace {

// The message in Windows-1252, "?" for a character without a byte.
std::string em1252(const QString& mensagem) {
  // Goes by code points, not UTF-16 units, so a character outside the basic plane gives one "?"
  // and not two.
  std::string bytes;
  for (char32_t c : mensagem.toUcs4()) {
    const std::optional<unsigned char> b = unicodeparacp1252(c);
    bytes += b ? static_cast<char>(*b) : '?';
  }
  return bytes;
}

}  // namespace

// The base class gets the lossy bytes for what(); mensagem_ keeps the text whole.
ErroBancada::ErroBancada(const QString& mensagem) : Erro(em1252(mensagem)), mensagem_(mensagem) {}

QString titulodaaplicacao() { return QStringLiteral(u"Criador de programas - Código Lumivarino"); }

QString textodoerro(const QString& mensagem) {
  return QString::fromUtf8(compontofinal(mensagem.toUtf8().toStdString()));
}

QString textodelugar(std::size_t linha, std::size_t coluna) {
  // 12 and 5 give "Linha 12, coluna 5"; 12 and 0 give "Linha 12".
  QString onde = QStringLiteral("Linha %1").arg(linha);
  if (coluna > 0) onde += QStringLiteral(", coluna %1").arg(coluna);
  return onde;
}

void mostrarerro(const QString& mensagem, std::size_t linha, std::size_t coluna) {
  QStringList detalhes;
  // With linha 0 the column is dropped too, since it means nothing without its line.
  if (linha > 0) detalhes << textodelugar(linha, coluna);
  mostrarerro(mensagem, detalhes);
}

void mostrarerro(const QString& mensagem, const QStringList& detalhes) {
  mostrarerro(mensagem, detalhes, {});
}

QString mostrarerro(const QString& mensagem, const QStringList& detalhes,
                    const QStringList& secoes) {
  // An open modal dialog comes first as owner, so that the box stands over the window that blocks
  // the others.
  QWidget* dono = QApplication::activeModalWidget();
  if (!dono) dono = QApplication::activeWindow();
  QMessageBox caixa(QMessageBox::Critical, titulodaaplicacao(), textodoerro(mensagem),
                    QMessageBox::Ok, dono);
  caixa.setObjectName(QStringLiteral("erro"));
  if (!detalhes.isEmpty()) caixa.setInformativeText(detalhes.join(u'\n'));
  std::vector<std::pair<QPushButton*, QString>> botoes;
  for (const QString& secao : secoes)
    botoes.emplace_back(caixa.addButton(QStringLiteral(u"Ver a seção %1 da ajuda").arg(secao),
                                        QMessageBox::HelpRole),
                        secao);
  caixa.setDefaultButton(QMessageBox::Ok);
  // Escape and the title bar's close button count as OK, so they match none of the section buttons
  // below and return an empty string.
  caixa.setEscapeButton(QMessageBox::Ok);
  caixa.exec();
  for (const auto& [botao, secao] : botoes)
    if (caixa.clickedButton() == botao) return secao;
  return {};
}

void noarquivo(const QString& arquivo, const std::function<void()>& acao) {
  try {
    acao();
  } catch (...) {
    // Must run inside the handler: throw_with_nested captures the exception being handled at that
    // moment.
    std::throw_with_nested(FalhaNoArquivo(QDir::toNativeSeparators(arquivo)));
  }
}

namespace {

// The message of the failure being handled, and the lines under it.
void descrever(QString& mensagem, QStringList& detalhes) {
  // Rethrows the current exception to sort it by type, so descrever may only be called from within
  // a catch block; elsewhere this would end the program. Derived types stand before their bases:
  // ErroBancada after Erro would never be reached.
  try {
    throw;
  } catch (const FalhaNoArquivo& f) {
    try {
      std::rethrow_if_nested(f);
    } catch (...) {
      // The inner failure fills in the message and its own details first, so the file's name comes
      // under them; with nested files the innermost is named first.
      descrever(mensagem, detalhes);
    }
    detalhes << f.arquivo();
  } catch (const ErroBancada& e) {
    mensagem = e.mensagem();
  } catch (const ErroFormato& e) {
    // The character itself, which the Windows-1252 message cannot hold.
    mensagem = e.caractere() ? mensagemsemcodigo(*e.caractere()) : qtdecp1252(e.what());
    if (e.linha() > 0) detalhes << textodelugar(e.linha(), e.coluna());
  } catch (const Erro& e) {
    try {
      mensagem = qtdecp1252(e.what());
    } catch (...) {
      // Latin-1 gives every byte a character, so this fallback still yields a message when the
      // decoding above throws.
      mensagem = QString::fromLatin1(e.what());
    }
    // What it means in Portuguese, on the line below the fixed message: the
    // error's own second line, or the one the table gives its kind.
    if (const qsizetype quebra = mensagem.indexOf(u'\n'); quebra >= 0) {
      // Copies the tail before truncate cuts it off: "A\nB" leaves "A" as the message and "B" as a
      // detail.
      detalhes << mensagem.mid(quebra + 1);
      mensagem.truncate(quebra);
    } else if (const std::string_view e1252 = explicacao(e); !e1252.empty()) {
      detalhes << qtdecp1252(e1252);
    }
    if (e.linha() > 0) detalhes << QStringLiteral("Linha %1").arg(e.linha());
  } catch (const std::exception& e) {
    mensagem = QString::fromLocal8Bit(e.what());
  } catch (...) {
    mensagem = QStringLiteral("Erro desconhecido");
  }
}

}  // namespace

void executarcomando(const std::function<void()>& comando) {
  QString mensagem;
  QStringList detalhes;
  try {
    comando();
    return;
  } catch (...) {
    try {
      // Describing can itself throw, for want of memory say; the fixed text then takes the
      // message's place.
      descrever(mensagem, detalhes);
    } catch (...) {
      mensagem = QStringLiteral("Erro desconhecido");
    }
  }
  // Stands outside the handler on purpose: the failure is plain strings by now, and its exception
  // is gone before the box runs its own event loop.
  try {
    mostrarerro(mensagem, detalhes);
  } catch (...) {
    // Not even the box could be shown (out of memory): the command still ends here.
  }
}

}  // namespace lumivara
