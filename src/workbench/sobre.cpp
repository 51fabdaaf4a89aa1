#include "workbench/sobre.h"

#include <qdrawutil.h>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "workbench/aparencia.h"

namespace {

constexpr QSize kTamanho{305, 192};
constexpr QRect kPainel{8, 8, 289, 145};
constexpr QRect kOK{111, 164, 75, 25};
// The room the logo leaves on the panel's left, kept on its right.
constexpr int kMargem = 8;

// A label of the logo: fixed size, centred text on black.
QLabel* rotulodologo(const QString& texto, const QFont& fonte, const QColor& cor, QWidget* pai) {
  QLabel* rotulo = new QLabel(texto, pai);
  rotulo->setFont(fonte);
  rotulo->setAlignment(Qt::AlignCenter);
  rotulo->setAutoFillBackground(true);
  QPalette paleta = rotulo->palette();
  paleta.setColor(QPalette::Window, Qt::black);
  paleta.setColor(QPalette::WindowText, cor);
  rotulo->setPalette(paleta);
  return rotulo;
}

// The box of the comment was measured for the narrow MS Sans Serif; the
// sans-serif fonts that stand in for it are wider and would push the last
// line out of sight, so the font shrinks a little until the text fits.
void encaixar(QLabel* rotulo) {
  QFont fonte = rotulo->font();
  for (int pixels = fonte.pixelSize(); pixels > 8; --pixels) {
    fonte.setPixelSize(pixels);
    const QRect ocupado = QFontMetrics(fonte).boundingRect(
        QRect(0, 0, rotulo->width(), 10 * rotulo->height()), Qt::TextWordWrap, rotulo->text());
    if (ocupado.height() <= rotulo->height()) break;
  }
  rotulo->setFont(fonte);
}

}  // namespace

TPainel::TPainel(QWidget* parent) : QFrame(parent) { setContentsMargins(2, 2, 2, 2); }

void TPainel::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  qDrawShadePanel(&pintor, rect(), palette(), true, 1);
  qDrawShadePanel(&pintor, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  // Century Gothic is rare outside Windows; these are its look-alikes.
  QFont::insertSubstitutions(QStringLiteral("Century Gothic"),
                             {QStringLiteral("URW Gothic"), QStringLiteral("TeX Gyre Adventor"),
                              QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  lumivara::prepararjanela(*this, QStringLiteral("Sobre"),
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint, kTamanho);

  Panel1 = new TPainel(this);
  Panel1->setGeometry(kPainel);

  ProductName = new QLabel(QStringLiteral(u"Criador de programas - Código LUMIVARA"), Panel1);
  ProductName->move(88, 16);
  ProductName->adjustSize();
  Version = new QLabel(QStringLiteral(u"Versão 1.0"), Panel1);
  Version->move(88, 40);
  Version->adjustSize();
  Comments = new QLabel(
      QStringLiteral(u"A linguagem mais fácil para aprender a programar. Com poucos comandos em "
                     u"português, você aprenderá rápido a fazer seus programas para MS-DOS. Um "
                     u"comando apenas deve ser digitado para fazer muitas coisas."),
      Panel1);
  Comments->setWordWrap(true);
  Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Comments->setGeometry(8, 80, 273, 57);

  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(16);
  Label1 = rotulodologo(QStringLiteral(u"Código"), arial, QColor(192, 192, 192), Panel1);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setGeometry(8, 8, 73, 57);
  QFont gothic(QStringLiteral("Century Gothic"));
  gothic.setPointSize(16);
  gothic.setBold(true);
  Label2 = rotulodologo(QStringLiteral("LUMI"), gothic, Qt::white, Panel1);
  Label2->setGeometry(8, 40, 73, 25);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(kOK);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* evento) {
  // Measuring the comment loads its font; done when the box is shown, not at
  // start-up, which creates the box whether or not it is ever shown.
  encaixar(Comments);
  // The product's name is wider than the panel in the fonts that stand in for
  // MS Sans Serif: the panel and the box grow with it, the OK button stays
  // in the middle.
  lumivara::alargar(*ProductName);
  lumivara::alargar(*Version);
  const int direita = std::max(ProductName->geometry().right(), Version->geometry().right()) + 1;
  const int crescimento = std::max(0, direita + kMargem - kPainel.width());
  Panel1->resize(kPainel.width() + crescimento, kPainel.height());
  setFixedSize(kTamanho.width() + crescimento, kTamanho.height());
  OKButton->move(kOK.left() + crescimento / 2, kOK.top());
  QDialog::showEvent(evento);
  lumivara::centrar(*this);
}
