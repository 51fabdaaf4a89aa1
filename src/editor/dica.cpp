#include "editor/dica.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <string>
#include <vector>

#include "translator/secoesdaajuda.h"
#include "util/cp1252.h"

namespace {

const QString kLigacao = QStringLiteral("secao:");

// How often the tooltip looks where the mouse is, and how far beyond the
// word and itself it may be.
constexpr int kOlhar = 150;
constexpr int kFolga = 6;
// The widest the tooltip gets before its lines wrap.
constexpr int kLargura = 480;

// The references of a plain text; none when a character has no code, which
// no message of the translator has.
std::vector<lumivara::ReferenciaDeSecao> referencias(const QString& texto) {
  try {
    return lumivara::acharreferencias(lumivara::utf16paracp1252(texto.toStdU16String()));
  } catch (const lumivara::ErroCodificacao&) {
    return {};
  }
}

}  // namespace

bool temligacoes(const QString& texto) { return !referencias(texto).empty(); }

QString comligacoes(const QString& texto) {
  // One character of the code page is one UTF-16 unit: the places agree.
  QString rico;
  qsizetype feito = 0;
  const auto trecho = [&](qsizetype de, qsizetype ate) {
    rico += texto.mid(de, ate - de).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
  };
  for (const lumivara::ReferenciaDeSecao& r : referencias(texto)) {
    const auto inicio = static_cast<qsizetype>(r.inicio);
    const auto fim = inicio + static_cast<qsizetype>(r.tamanho);
    trecho(feito, inicio);
    rico += QStringLiteral("<a href=\"%1%2\">").arg(kLigacao, QString::fromLatin1(r.numero));
    trecho(inicio, fim);
    rico += QStringLiteral("</a>");
    feito = fim;
  }
  trecho(feito, texto.size());
  return rico;
}

QString secaodaligacao(const QString& ligacao) {
  return ligacao.startsWith(kLigacao) ? ligacao.mid(kLigacao.size()) : QString();
}

Dica::Dica(QWidget* parent) : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("dica"));
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(3);
  setWordWrap(true);
  setTextFormat(Qt::RichText);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  mouse_.setInterval(kOlhar);
  connect(&mouse_, &QTimer::timeout, this, &Dica::seguirmouse);
  connect(this, &QLabel::linkActivated, this, [this](const QString& l) {
    hide();
    emit ligacao(l);
  });
}

void Dica::mostrar(const QString& texto, const QPoint& global, const QRect& palavra) {
  setText(comligacoes(texto));
  // As wide as the longest line, up to kLargura, and then as tall as wrapping takes.
  int largura = 0;
  for (const QString& linha : texto.split(u'\n'))
    largura = std::max(largura, fontMetrics().horizontalAdvance(linha));
  const int moldura = 2 * (margin() + frameWidth()) + 2;
  largura = std::min(kLargura, largura + moldura);
  resize(largura, heightForWidth(largura));
  palavra_ = palavra;
  // Below the mouse as Qt puts a tooltip, kept on the screen.
  QPoint lugar = global + QPoint(2, 16);
  if (const QScreen* tela = QGuiApplication::screenAt(global)) {
    const QRect area = tela->availableGeometry();
    lugar.setX(std::max(area.left(), std::min(lugar.x(), area.right() - width())));
    if (lugar.y() + height() > area.bottom()) lugar.setY(global.y() - height() - 4);
  }
  move(lugar);
  show();
  raise();
  mouse_.start();
}

void Dica::seguirmouse() {
  const QRect zona = geometry().united(palavra_).adjusted(-kFolga, -kFolga, kFolga, kFolga);
  if (isVisible() && zona.contains(QCursor::pos())) return;
  mouse_.stop();
  hide();
}
