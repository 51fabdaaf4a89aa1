/*
 * Draws the help object and turns a left double-click, Enter or Space on it into a request for the
 * help document. The request goes up by signals: abrir() emits aberto(), and the dialog's lambda
 * closes the dialog, then emits documento(). Both input handlers go through executarcomando, so a
 * failure on the way ends in the error box.
 */
#include "workbench/ajuda.h"

#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "workbench/aparencia.h"
#include "workbench/caixadeerro.h"

namespace {

constexpr int kIcone = 32;

}  // namespace

TObjetoAjuda::TObjetoAjuda(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(QStringLiteral(u"Ajuda do Código Lumivara"));
}

void TObjetoAjuda::abrir() { emit aberto(); }

void TObjetoAjuda::paintEvent(QPaintEvent* evento) {
  QFrame::paintEvent(evento);
  QPainter pintor(this);
  const QRect area = contentsRect();
  const int alturatexto = fontMetrics().height();
  // Centres icon, gap of 2 and caption as one block: 117 pixels of height with a 15-pixel font
  // give an offset of (117 - 32 - 2 - 15) / 2 = 34.
  const int topo = area.top() + (area.height() - kIcone - 2 - alturatexto) / 2;
  const QRect lugar(area.left() + (area.width() - kIcone) / 2, topo, kIcone, kIcone);
  QIcon icone = QIcon::fromTheme(QStringLiteral("help-contents"));
  if (icone.isNull()) icone = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
  icone.paint(&pintor, lugar);
  // QRect::bottom() is the icon's last row, so + 3 leaves the two blank rows counted in topo.
  const QRect legenda(area.left(), lugar.bottom() + 3, area.width(), alturatexto);
  pintor.drawText(legenda, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Ajuda"));
  if (hasFocus()) {
    QRect foco =
        pintor.boundingRect(legenda, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Ajuda"));
    pintor.drawRect(foco.adjusted(-2, 0, 1, 0));
  }
}

void TObjetoAjuda::mouseDoubleClickEvent(QMouseEvent* evento) {
  if (evento->button() != Qt::LeftButton) return QFrame::mouseDoubleClickEvent(evento);
  lumivara::executarcomando([this] { abrir(); });
}

void TObjetoAjuda::keyPressEvent(QKeyEvent* evento) {
  // Handled keys stay accepted, so Enter does not go on to the dialog; the others do, Escape among
  // them.
  switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: lumivara::executarcomando([this] { abrir(); }); return;
    default: QFrame::keyPressEvent(evento);
  }
}

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  lumivara::prepararjanela(
      *this, QStringLiteral("Ajuda"),
      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
      {403, 139});

  OleContainer1 = new TObjetoAjuda(this);
  OleContainer1->setGeometry(1, 9, 121, 121);
  Label1 = new QLabel(QStringLiteral("<- Duplo-clique para ajuda."), this);
  // The text starts with "<", which must not be examined as markup.
  Label1->setTextFormat(Qt::PlainText);
  Label1->move(130, 10);
  Label1->adjustSize();
  connect(OleContainer1, &TObjetoAjuda::aberto, this, [this] {
    // A modal window would keep the document's window from being used.
    done(QDialog::Accepted);
    emit documento();
  });
}

void TForm3::showEvent(QShowEvent* evento) {
  lumivara::alargar(*Label1);  // in the font the window has now
  QDialog::showEvent(evento);
  // Comes last because the centre depends on the size alargar may have changed.
  lumivara::centrar(*this);
}
