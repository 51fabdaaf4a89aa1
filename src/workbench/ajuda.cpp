/*
 * Shows the help window and opens the help document from it. A double-click or a key on the help
 * object runs abrir inside executarcomando; abrir has gravardocumento copy the built-in resource
 * to a disk file and passes the path to TForm3::abridor. A failure on the way is thrown and ends
 * in the error box of executarcomando.
 */
#include "workbench/ajuda.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>

#include "workbench/aparencia.h"
#include "workbench/caixadeerro.h"
#include "workbench/lancador.h"

// A resource of a static library is registered only when something names it.
static void iniciarrecursosdeajuda() { Q_INIT_RESOURCE(ajuda); }

namespace {

constexpr int kIcone = 32;
const char* const kRecurso = ":/ajuda-lumivara.txt";
const char* const kNome = "ajuda-lumivara.txt";

}  // namespace

std::function<void(const QString&)> TForm3::abridor = &TForm3::abrirnosistema;

void TForm3::abrirnosistema(const QString& arquivo) {
  // A true result ends the opening here; the desktop is asked only otherwise.
  if (lumivara::iniciarpelavariavel("LUMIVARA_ABRIDOR", arquivo)) return;
  lumivara::abrirnodesktop(
      arquivo, QStringLiteral(u"Nenhum programa para arquivos de texto conseguiu abrir \"%1\"")
                   .arg(QDir::toNativeSeparators(arquivo)));
}

QString TForm3::gravardocumento() {
  // This must come before the open, since the ":/" path is found only once its resource is
  // registered. Repeating it on later openings does no harm.
  iniciarrecursosdeajuda();
  QFile origem(QString::fromLatin1(kRecurso));
  if (!origem.open(QIODevice::ReadOnly))
    throw lumivara::ErroBancada(QStringLiteral(u"O documento de ajuda não está no programa"));
  QByteArray conteudo = origem.readAll();
#ifdef Q_OS_WIN
  // Older Notepads show a file of bare LFs as one long line.
  conteudo.replace("\r\n", "\n");
  // The line ends were first reduced to LF, so a CR LF already there does not turn into CR CR LF
  // here.
  conteudo.replace("\n", "\r\n");
#endif

  QString pasta = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  if (pasta.isEmpty()) pasta = QDir::tempPath();
  if (!QDir().mkpath(pasta))
    throw lumivara::ErroBancada(QStringLiteral(u"Não foi possível criar a pasta \"%1\"")
                                    .arg(QDir::toNativeSeparators(pasta)));
  const QString nome = QDir(pasta).filePath(QString::fromLatin1(kNome));
  QSaveFile destino(nome);
  // The steps run in this order and stop at the first that fails. QSaveFile replaces the old file
  // only in commit, so a failed write leaves the earlier copy whole.
  if (!destino.open(QIODevice::WriteOnly) || destino.write(conteudo) != conteudo.size() ||
      !destino.commit())
    throw lumivara::ErroBancada(QStringLiteral(u"Não foi possível gravar \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(nome), destino.errorString()));
  return nome;
}

TObjetoAjuda::TObjetoAjuda(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(QStringLiteral(u"Ajuda do Código Lumivara"));
}

void TObjetoAjuda::abrir() { TForm3::abridor(TForm3::gravardocumento()); }

void TObjetoAjuda::paintEvent(QPaintEvent* evento) {
  QFrame::paintEvent(evento);
  QPainter pintor(this);
  const QRect area = contentsRect();
  const int alturatexto = fontMetrics().height();
  // Icon, a gap of 2 and the text are centred as one block: in an area 100 high from 0 with text
  // 14 high, the icon starts at (100 - 32 - 2 - 14) / 2 = 26. QRect::bottom() is its last row, 57,
  // so the caption's + 3 starts it at 60 and leaves rows 58 and 59 empty.
  const int topo = area.top() + (area.height() - kIcone - 2 - alturatexto) / 2;
  const QRect lugar(area.left() + (area.width() - kIcone) / 2, topo, kIcone, kIcone);
  QIcon icone = QIcon::fromTheme(QStringLiteral("help-contents"));
  if (icone.isNull()) icone = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
  icone.paint(&pintor, lugar);
  const QRect legenda(area.left(), lugar.bottom() + 3, area.width(), alturatexto);
  pintor.drawText(legenda, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Ajuda"));
  if (hasFocus()) {
    QRect foco =
        pintor.boundingRect(legenda, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Ajuda"));
    // drawRect reaches one pixel beyond the rectangle's width, so -2 and +1 leave the same gap on
    // both sides of the word.
    pintor.drawRect(foco.adjusted(-2, 0, 1, 0));
  }
}

void TObjetoAjuda::mouseDoubleClickEvent(QMouseEvent* evento) {
  if (evento->button() != Qt::LeftButton) return QFrame::mouseDoubleClickEvent(evento);
  lumivara::executarcomando([this] { abrir(); });
}

void TObjetoAjuda::keyPressEvent(QKeyEvent* evento) {
  switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: lumivara::executarcomando([this] { abrir(); }); return;
    // The base class ignores other keys, which lets them go on to the dialog, where Escape closes
    // it.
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
  Label1->setTextFormat(Qt::PlainText);
  Label1->move(130, 10);
  Label1->adjustSize();
}

void TForm3::showEvent(QShowEvent* evento) {
  lumivara::alargar(*Label1);  // in the font the window has now
  QDialog::showEvent(evento);
  // Centring follows the base class, which may place the dialog itself when it is shown.
  lumivara::centrar(*this);
}
