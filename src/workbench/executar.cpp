#include "workbench/executar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "workbench/aparencia.h"
#include "workbench/caixadeerro.h"
#include "workbench/lancador.h"
#include "workbench/pastas.h"

namespace {

constexpr int kIcone = 32;

}  // namespace

TObjetoLote::TObjetoLote(QWidget* parent) : QFrame(parent), menu_(new QMenu(this)) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  Executar = menu_->addAction(QStringLiteral("Executar"));
  Editar = menu_->addAction(QStringLiteral("Editar"));
  menu_->setDefaultAction(Executar);
  connect(Executar, &QAction::triggered, this,
          [this] { lumivara::executarcomando([this] { executar(); }); });
  connect(Editar, &QAction::triggered, this,
          [this] { lumivara::executarcomando([this] { editar(); }); });
}

void TObjetoLote::ligar(const std::filesystem::path& arquivo) {
  arquivo_ = arquivo;
  setToolTip(lumivara::qtdecaminho(arquivo_));
  update();
}

QString TObjetoLote::nome() const {
  return vazio() ? QString() : lumivara::qtdecaminho(arquivo_.filename());
}

void TObjetoLote::paintEvent(QPaintEvent* evento) {
  QFrame::paintEvent(evento);
  if (vazio()) return;
  QPainter pintor(this);
  const QRect area = contentsRect();
  const QIcon icone = QFileIconProvider().icon(QFileInfo(lumivara::qtdecaminho(arquivo_)));
  const QRect lugar(area.left() + (area.width() - kIcone) / 2, area.top() + 4, kIcone, kIcone);
  icone.paint(&pintor, lugar);
  const QRect legenda(area.left(), lugar.bottom() + 2, area.width(),
                      area.bottom() - lugar.bottom() - 2);
  const QString texto = fontMetrics().elidedText(nome(), Qt::ElideMiddle, area.width() - 2);
  pintor.drawText(legenda, Qt::AlignHCenter | Qt::AlignTop, texto);
}

void TObjetoLote::mouseDoubleClickEvent(QMouseEvent* evento) {
  if (evento->button() != Qt::LeftButton) return QFrame::mouseDoubleClickEvent(evento);
  lumivara::executarcomando([this] { executar(); });
}

void TObjetoLote::contextMenuEvent(QContextMenuEvent* evento) {
  if (vazio()) return;
  menu_->exec(evento->globalPos());
}

void TObjetoLote::executar() {
  if (!vazio()) lumivara::executarlote(arquivo_);
}

void TObjetoLote::editar() {
  if (!vazio()) lumivara::editarlote(arquivo_);
}

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  lumivara::prepararjanela(*this, QStringLiteral("Executar"),
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint,
                           {145, 79});

  Label1 = new QLabel(QStringLiteral("Duplo-clique ali para executar:"), this);
  Label1->setGeometry(0, 0, 143, 13);
  OleContainer1 = new TObjetoLote(this);
  OleContainer1->setGeometry(2, 14, 73, 65);
}
