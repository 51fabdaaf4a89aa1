#include "workbench/tamanho.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

#include "workbench/aparencia.h"

namespace {

constexpr QSize kTamanho{278, 156};
constexpr QRect kGrupo1{0, 0, 193, 49};
constexpr QRect kGrupo2{80, 56, 193, 49};
constexpr QRect kRotulo{8, 24, 177, 16};
constexpr QRect kBotao{8, 112, 265, 41};
// The room under a label, and between the boxes, the button and the edges.
constexpr int kAbaixoDoRotulo = kGrupo1.height() - kRotulo.bottom() - 1;
constexpr int kEntre = kGrupo2.top() - kGrupo1.bottom() - 1;
constexpr int kDireita = kTamanho.width() - kGrupo2.right() - 1;
constexpr int kAbaixo = kTamanho.height() - kBotao.bottom() - 1;

// The width a group box needs for its title, as its style draws it.
int larguradotitulo(const QGroupBox& caixa) {
  QStyleOptionGroupBox opcao;
  opcao.initFrom(&caixa);
  opcao.text = caixa.title();
  opcao.textAlignment = caixa.alignment();
  opcao.lineWidth = 1;
  opcao.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect titulo =
      caixa.style()->subControlRect(QStyle::CC_GroupBox, &opcao, QStyle::SC_GroupBoxLabel, &caixa);
  return titulo.right() + 1 + 2;  // and the frame's line
}

// Grows caixa (from its place lugar) until its title and its label fit, the
// label at its place unless the title needs the room.
void encaixar(QGroupBox& caixa, QLabel& rotulo, const QRect& lugar) {
  lumivara::alargar(rotulo);
  caixa.setGeometry(lugar);
  rotulo.move(kRotulo.left(), std::max(kRotulo.top(), caixa.contentsRect().top()));
  caixa.resize(std::max({lugar.width(), larguradotitulo(caixa), rotulo.geometry().right() + 1 + 8}),
               std::max(lugar.height(), rotulo.geometry().bottom() + 1 + kAbaixoDoRotulo));
}

}  // namespace

Ttam::Ttam(QWidget* parent) : QDialog(parent) {
  // A bare title bar: no close, no system menu.
  lumivara::prepararjanela(*this, QStringLiteral("Tamanho do projeto"), {}, kTamanho);

  GroupBox1 = new QGroupBox(QStringLiteral(u"Código Lumivara:"), this);
  GroupBox1->setGeometry(kGrupo1);
  blinha = new QLabel(QStringLiteral(u"Nº de linhas: "), GroupBox1);
  blinha->setGeometry(kRotulo);

  GroupBox2 = new QGroupBox(QStringLiteral(u"Arquivo de lotes (última compilação):"), this);
  GroupBox2->setGeometry(kGrupo2);
  llinha = new QLabel(QStringLiteral(u"Nº de linhas: "), GroupBox2);
  llinha->setGeometry(kRotulo);

  BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
  BitBtn1->setGeometry(kBotao);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void Ttam::reject() {}

void Ttam::showEvent(QShowEvent* evento) {
  // The icon is read from the style on the first showing, not at start-up,
  // which creates this dialog whether or not it is ever shown.
  if (BitBtn1->icon().isNull()) BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  // Whatever grows pushes what lies below or right of it, keeping the room
  // between them; the button spans the width as before.
  encaixar(*GroupBox1, *blinha, kGrupo1);
  encaixar(*GroupBox2, *llinha,
           kGrupo2.translated(
               0, std::max(0, GroupBox1->geometry().bottom() + 1 + kEntre - kGrupo2.top())));
  const int direita = std::max(GroupBox1->geometry().right(), GroupBox2->geometry().right()) + 1;
  const int largura = std::max(kTamanho.width(), direita + kDireita);
  BitBtn1->setGeometry(kBotao.left(),
                       std::max(kBotao.top(), GroupBox2->geometry().bottom() + 1 + kEntre),
                       kBotao.width() + largura - kTamanho.width(), kBotao.height());
  setFixedSize(largura, std::max(kTamanho.height(), BitBtn1->geometry().bottom() + 1 + kAbaixo));
  QDialog::showEvent(evento);
  lumivara::centrar(*this);
}
