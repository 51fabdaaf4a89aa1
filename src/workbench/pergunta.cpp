/*
 * Builds modal message boxes on the stack and turns the button that closed them into the caller's
 * answer. The boxes that ask pass through portugues() once their standard buttons exist: the
 * captions change, but the button roles, and so the results of exec(), stay the same. Both
 * confirmations make refusal the default and the Escape answer.
 */
#include "workbench/pergunta.h"

#include <QAbstractButton>
#include <QFileInfo>

namespace lumivara {

namespace {

// The Portuguese text of each standard button the workbench uses.
struct Botao {
  QMessageBox::StandardButton botao;
  // The "&" marks the mnemonic: "&Sim" answers to Alt+S.
  const char16_t* texto;
};

constexpr Botao kBotoes[] = {
    {QMessageBox::Yes, u"&Sim"},
    {QMessageBox::No, u"&Não"},
    {QMessageBox::Cancel, u"Cancelar"},
};

void portugues(QMessageBox& caixa) {
  // button() gives null for a button the box lacks, so one table serves boxes with two or three
  // buttons.
  for (const Botao& b : kBotoes)
    if (QAbstractButton* botao = caixa.button(b.botao)) botao->setText(QString::fromUtf16(b.texto));
}

}  // namespace

int perguntar(QWidget* dono, const QString& texto, const QString& nome) {
  QMessageBox caixa(QMessageBox::NoIcon, QStringLiteral("Pergunta"), texto,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, dono);
  caixa.setObjectName(nome);
  portugues(caixa);
  caixa.setDefaultButton(QMessageBox::Yes);
  caixa.setEscapeButton(QMessageBox::Cancel);
  return caixa.exec();
}

bool confirmarsubstituicao(QWidget* dono, const QString& titulo, const QString& arquivo) {
  QMessageBox caixa(
      QMessageBox::Warning, titulo,
      QStringLiteral(u"%1 já existe.\nDeseja substituí-lo?").arg(QFileInfo(arquivo).fileName()),
      QMessageBox::Yes | QMessageBox::No, dono);
  caixa.setObjectName(QStringLiteral("substituir"));
  portugues(caixa);
  caixa.setDefaultButton(QMessageBox::No);
  // Closing the box without choosing counts as No, so only Sim lets the caller replace the file.
  caixa.setEscapeButton(QMessageBox::No);
  return caixa.exec() == QMessageBox::Yes;
}

bool confirmarmudancas(QWidget* dono, const QString& texto, const QString& mudancas) {
  QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Pergunta"), texto,
                    QMessageBox::Yes | QMessageBox::No, dono);
  caixa.setObjectName(QStringLiteral("mudancas"));
  caixa.setInformativeText(mudancas);
  portugues(caixa);
  caixa.setDefaultButton(QMessageBox::No);
  caixa.setEscapeButton(QMessageBox::No);
  return caixa.exec() == QMessageBox::Yes;
}

void avisarmudancas(QWidget* dono, const QString& texto, const QString& mudancas) {
  // Ok has no entry in kBotoes, so portugues() is not called here.
  QMessageBox caixa(QMessageBox::Information, QStringLiteral("Aviso"), texto, QMessageBox::Ok,
                    dono);
  caixa.setObjectName(QStringLiteral("aviso"));
  caixa.setInformativeText(mudancas);
  caixa.exec();
}

}  // namespace lumivara
