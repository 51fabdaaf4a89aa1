#include "workbench/caixadeerro.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "util/cp1252.h"
#include "util/erro.h"
#include "util/formato.h"
#include "workbench/texto.h"

namespace lumivara {

ErroBancada::ErroBancada(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}

QString titulodaaplicacao() { return QStringLiteral(u"Criador de programas - Código Lumivarino"); }

QString textodoerro(const QString& mensagem) {
  if (!mensagem.isEmpty() && mensagem.back().unicode() > u'.') return mensagem + u'.';
  return mensagem;
}

void mostrarerro(const QString& mensagem, std::size_t linha, std::size_t coluna) {
  QWidget* dono = QApplication::activeModalWidget();
  if (!dono) dono = QApplication::activeWindow();
  QMessageBox caixa(QMessageBox::Critical, titulodaaplicacao(), textodoerro(mensagem),
                    QMessageBox::Ok, dono);
  caixa.setObjectName(QStringLiteral("erro"));
  if (linha > 0) {
    QString onde = QStringLiteral("Linha %1").arg(linha);
    if (coluna > 0) onde += QStringLiteral(", coluna %1").arg(coluna);
    caixa.setInformativeText(onde);
  }
  caixa.exec();
}

void executarcomando(const std::function<void()>& comando) {
  QString mensagem;
  std::size_t linha = 0, coluna = 0;
  try {
    comando();
    return;
  } catch (const ErroBancada& e) {
    mensagem = QString::fromUtf8(e.what());
  } catch (const ErroFormato& e) {
    // The character itself, which the Windows-1252 message cannot hold.
    mensagem = e.caractere() ? mensagemsemcodigo(*e.caractere())
                             : QString::fromStdU16String(cp1252parautf16(e.what()));
    linha = e.linha();
    coluna = e.coluna();
  } catch (const Erro& e) {
    try {
      mensagem = QString::fromStdU16String(cp1252parautf16(e.what()));
    } catch (...) {
      mensagem = QString::fromLatin1(e.what());
    }
    linha = e.linha();
  } catch (const std::exception& e) {
    mensagem = QString::fromLocal8Bit(e.what());
  } catch (...) {
    mensagem = QStringLiteral("Erro desconhecido");
  }
  try {
    mostrarerro(mensagem, linha, coluna);
  } catch (...) {
    // Not even the box could be shown (out of memory): the command still ends here.
  }
}

}  // namespace lumivara
