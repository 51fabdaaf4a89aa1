/*
 * Shows a batch file as an icon with its name and runs it on request. ligar gives the object its
 * file; the mouse, the keyboard and the menu then all end in executar, which starts the file
 * through executarlote and keeps the process and window class it gets back. The next executar uses
 * those two to raise a DOSBox that is still alive. TForm2 only holds the label and the object, and
 * fits its size to the label whenever it is shown.
 */
#include "workbench/executar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

#include "workbench/aparencia.h"
#include "workbench/caixadeerro.h"
#include "workbench/lancador.h"
#include "workbench/pastas.h"

namespace {

constexpr int kIcone = 32;
constexpr QSize kTamanho{145, 79};
constexpr QRect kRotulo{0, 0, 143, 13};
constexpr QRect kObjeto{2, 14, 73, 65};

}  // namespace

TObjetoLote::TObjetoLote(QWidget* parent) : QFrame(parent), menu_(new QMenu(this)) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // Focus comes by Tab and by click; without it keyPressEvent would get no Enter.
  setFocusPolicy(Qt::StrongFocus);
  Executar = menu_->addAction(QStringLiteral("Executar"));
  Editar = menu_->addAction(QStringLiteral("Editar"));
  // The default action is only drawn as such in the menu; the double-click has its own handler.
  menu_->setDefaultAction(Executar);
  connect(Executar, &QAction::triggered, this,
          [this] { lumivara::executarcomando([this] { executar(); }); });
  connect(Editar, &QAction::triggered, this,
          [this] { lumivara::executarcomando([this] { editar(); }); });
}

// Clearing processo_ closes the handle on the earlier DOSBox but does not end it. The next
// executar therefore starts the new file even if that DOSBox is still open.
void TObjetoLote::ligar(const std::filesystem::path& arquivo, lumivara::PaginaDoLote pagina) {
  arquivo_ = arquivo;
  pagina_ = pagina;
  // A new build is a new run, with a DOSBox of its own.
  processo_ = {};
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
  // Centres the icon across the area inside the frame: a width of 71 puts it (71 - 32) / 2 = 19
  // pixels from the left.
  const QRect lugar(area.left() + (area.width() - kIcone) / 2, area.top() + 4, kIcone, kIcone);
  icone.paint(&pintor, lugar);
  const QRect legenda(area.left(), lugar.bottom() + 2, area.width(),
                      area.bottom() - lugar.bottom() - 2);
  // Cutting in the middle keeps the start of the name and its extension. The 2 pixels held back
  // make room for the focus rectangle, which is drawn 1 pixel wider on each side.
  const QString texto = fontMetrics().elidedText(nome(), Qt::ElideMiddle, area.width() - 2);
  pintor.drawText(legenda, Qt::AlignHCenter | Qt::AlignTop, texto);
  if (hasFocus()) {
    // Where the keyboard acts, as a selected icon shows it.
    QStyleOptionFocusRect foco;
    foco.initFrom(this);
    foco.rect =
        pintor.boundingRect(legenda, Qt::AlignHCenter | Qt::AlignTop, texto).adjusted(-1, 0, 1, 0);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, &pintor, this);
  }
}

void TObjetoLote::mouseDoubleClickEvent(QMouseEvent* evento) {
  if (evento->button() != Qt::LeftButton) return QFrame::mouseDoubleClickEvent(evento);
  lumivara::executarcomando([this] { executar(); });
}

void TObjetoLote::keyPressEvent(QKeyEvent* evento) {
  // Return is the main key and Enter the one on the keypad. Other keys go to the base class, which
  // leaves them to the dialog, so Escape still closes it.
  if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter)
    return QFrame::keyPressEvent(evento);
  lumivara::executarcomando([this] { executar(); });
}

void TObjetoLote::contextMenuEvent(QContextMenuEvent* evento) {
  if (vazio()) return;
  if (evento->reason() == QContextMenuEvent::Keyboard) {
    lumivara::executarcomando([this] { executar(); });
    return;
  }
  menu_->exec(evento->globalPos());
}

void TObjetoLote::executar() {
  // A double-click or Enter can come before ligar has given a file, so the test belongs here and
  // not only in the menu handler.
  if (vazio()) return;
  // One DOSBox at a time: the one still running comes forward; it runs
  // the batch file again by its name, which F5 rewrote in its drive C.
  if (processo_.vivo()) {
    if (!lumivara::trazerparafrente(classe_, processo_.id()))
      avisar(QStringLiteral(u"O DOSBox deste programa ainda está aberto, mas a janela dele não "
                            u"foi encontrada para ser trazida para a frente. Procure-a na barra "
                            u"de tarefas, ou feche-a para executar de novo"),
             QStringLiteral("dosaberto"));
    // Returns even when the window was not found: the live DOSBox still counts, and no second one
    // is started beside it.
    return;
  }
  lumivara::Lancamento lancamento = lumivara::executarlote(arquivo_, pagina_);
  // Assigned only after executarlote has returned, so if it throws, the earlier process and class
  // stay in place.
  processo_ = lumivara::ProcessoDeFora(lancamento.processo);
  classe_ = lancamento.classe;
  // Said once a session: DOSBox runs, but not confined to drive C.
  if (!lancamento.aviso.isEmpty()) avisar(lancamento.aviso, QStringLiteral("aviso"));
}

void TObjetoLote::avisar(const QString& texto, const QString& nome) {
  // exec waits for the answer, so the caller goes on only once the box is closed.
  QMessageBox caixa(QMessageBox::Warning, lumivara::titulodaaplicacao(),
                    lumivara::textodoerro(texto), QMessageBox::Ok, this);
  caixa.setObjectName(nome);
  caixa.exec();
}

void TObjetoLote::editar() {
  if (!vazio()) lumivara::editarlote(arquivo_);
}

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  lumivara::prepararjanela(
      *this, QStringLiteral("Executar"),
      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
      kTamanho);

  Label1 = new QLabel(QStringLiteral("Duplo-clique ali para executar:"), this);
  Label1->setGeometry(kRotulo);
  OleContainer1 = new TObjetoLote(this);
  OleContainer1->setGeometry(kObjeto);
}

// Works from the constants and the label's present size, not from the last window size, so showing
// the window again does not make it grow.
void TForm2::showEvent(QShowEvent* evento) {
  // The label's whole text, the object under it, and the window around both,
  // with the margin the label had on its right.
  lumivara::alargar(*Label1);
  // A label ending at 12 leaves the object at its usual top of 14; one ending at 20 pushes it down
  // to 21.
  OleContainer1->move(kObjeto.left(), std::max(kObjeto.top(), Label1->geometry().bottom() + 1));
  // The right margin is 145 - 142 - 1 = 2 pixels, so a label whose right edge is 199 makes the
  // window 202 wide. kTamanho is the least size.
  setFixedSize(
      kTamanho.expandedTo({Label1->geometry().right() + 1 + kTamanho.width() - kRotulo.right() - 1,
                           OleContainer1->geometry().bottom() + 1}));
  QDialog::showEvent(evento);
  // Comes last because centring needs the final size.
  lumivara::centrar(*this);
}
