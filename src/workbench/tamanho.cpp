#include "workbench/tamanho.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "workbench/aparencia.h"

Ttam::Ttam(QWidget* parent) : QDialog(parent) {
  // A bare title bar: no close, no system menu.
  lumivara::prepararjanela(*this, QStringLiteral("Tamanho do projeto"), {}, {278, 156});

  GroupBox1 = new QGroupBox(QStringLiteral(u"Código Lumivara:"), this);
  GroupBox1->setGeometry(0, 0, 193, 49);
  blinha = new QLabel(QStringLiteral(u"Nº de linhas: "), GroupBox1);
  blinha->setGeometry(8, 24, 177, 16);

  GroupBox2 = new QGroupBox(QStringLiteral(u"Arquivo de lotes (última compilação):"), this);
  GroupBox2->setGeometry(80, 56, 193, 49);
  llinha = new QLabel(QStringLiteral(u"Nº de linhas: "), GroupBox2);
  llinha->setGeometry(8, 24, 177, 16);

  BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
  BitBtn1->setGeometry(8, 112, 265, 41);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void Ttam::reject() {}

void Ttam::showEvent(QShowEvent* evento) {
  // The icon is read from the style on the first showing, not at start-up,
  // which creates this dialog whether or not it is ever shown.
  if (BitBtn1->icon().isNull()) BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  QDialog::showEvent(evento);
  if (QScreen* tela = screen()) {
    QRect quadro = frameGeometry();
    quadro.moveCenter(tela->availableGeometry().center());
    move(quadro.topLeft());
  }
}
