/*
 * Keeps marks sorted by place, fits them to edits and paints them. definir sorts and stores them;
 * mudou then shifts those below an edit and kills those it may have touched, and the sorted lines
 * let dalinha find a line by binary search. Dead marks stay in the vector for a while, so readers
 * must check viva. Painting goes through a Pintura, which borrows the marks and the wave tiles,
 * made at the first wave drawn after a font change.
 */
#include "editor/marcas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

#include "editor/diagrama.h"

using lumivara::Posicao;

namespace {

// The marks read on any background: a strong wavy line, a faint tint.
const QColor kCorDoErro(0xFF, 0x40, 0x40);
const QColor kCorDoAviso(0xFF, 0xB0, 0x00);
const QColor kFundoDoErro(0xFF, 0x00, 0x00, 0x48);
const QColor kFundoDoAviso(0xFF, 0xB0, 0x00, 0x38);

// A tint over base, made opaque.
QColor tingir(const QColor& base, const QColor& tinta) {
  // Ordinary alpha blending per channel; the result gets full alpha, as fromRgbF defaults to it.
  const qreal a = tinta.alphaF();
  return QColor::fromRgbF(base.redF() * (1 - a) + tinta.redF() * a,
                          base.greenF() * (1 - a) + tinta.greenF() * a,
                          base.blueF() * (1 - a) + tinta.blueF() * a);
}

}  // namespace

bool Marcas::definir(std::vector<Marca> marcas) {
  // No marks shown before nor now: nothing to draw again.
  const bool nenhuma = marcas.empty() && marcas_.size() == mortas_;
  // Stable, so marks at the same place keep the order given, and so do their messages.
  std::stable_sort(marcas.begin(), marcas.end(),
                   [](const Marca& a, const Marca& b) { return a.de < b.de; });
  marcas_.clear();
  marcas_.reserve(marcas.size());
  for (Marca& m : marcas) marcas_.push_back({std::move(m)});
  mortas_ = 0;
  return !nenhuma;
}

void Marcas::limpar() {
  marcas_.clear();
  mortas_ = 0;
}

void Marcas::mudou(Posicao de, Posicao ate, std::size_t antes, std::size_t agora) {
  if (marcas_.empty()) return;
  // The old text's lines after the edited ones are the new text's after ate,
  // as they were: the edit took the old lines from de's to velha.
  const std::size_t velha = ate.linha + antes - agora;
  const auto primeira = std::lower_bound(
      marcas_.begin(), marcas_.end(), de.linha,
      [](const Guardada& g, std::size_t linha) { return g.marca.de.linha < linha; });
  const auto depois = std::upper_bound(
      primeira, marcas_.end(), velha,
      [](std::size_t linha, const Guardada& g) { return linha < g.marca.de.linha; });
  for (auto g = primeira; g != depois; ++g) {
    const Marca& m = g->marca;
    // Only marks that end strictly before the edit on its first line survive: one covering columns
    // 2 to 4 ends at 5 and is dropped by an edit at 5, but kept by one at 6. Those further right
    // on the edited lines are dropped, not shifted.
    const bool fica = m.de.linha == de.linha && m.de.coluna + m.tamanho < de.coluna;
    if (g->viva && !fica) {
      g->viva = false;
      ++mortas_;
    }
  }
  // Shifting comes before tirarmortas, whose erasure invalidates depois. Adding agora before
  // subtracting antes keeps the unsigned sum from passing below zero.
  if (agora != antes) {
    for (auto g = depois; g != marcas_.end(); ++g)
      g->marca.de.linha = g->marca.de.linha + agora - antes;
    // The dead of the edited lines would stand after the lines that moved up.
    tirarmortas();
  } else if (mortas_ > marcas_.size() / 2) {
    // Waiting for more than half spreads the cost of the erasure over many edits: of 10 marks
    // kept, the sixth to die triggers it.
    tirarmortas();
  }
}

void Marcas::tirarmortas() {
  if (mortas_ == 0) return;
  std::erase_if(marcas_, [](const Guardada& g) { return !g.viva; });
  mortas_ = 0;
}

std::vector<Marcas::Marca> Marcas::vivas() const {
  std::vector<Marca> vivas;
  vivas.reserve(marcas_.size() - mortas_);
  for (const Guardada& g : marcas_)
    if (g.viva) vivas.push_back(g.marca);
  return vivas;
}

// The span views marcas_ itself, so it holds only until the marks change.
std::span<const Marcas::Guardada> Marcas::dalinha(std::size_t linha) const {
  const auto de =
      std::lower_bound(marcas_.begin(), marcas_.end(), linha,
                       [](const Guardada& g, std::size_t l) { return g.marca.de.linha < l; });
  auto ate = de;
  while (ate != marcas_.end() && ate->marca.de.linha == linha) ++ate;
  return {de, ate};
}

QString Marcas::mensagensdalinha(std::size_t linha) const {
  QStringList mensagens;
  for (const Guardada& g : dalinha(linha))
    if (g.viva) mensagens << g.marca.mensagem;
  return mensagens.join(u'\n');
}

QString Marcas::mensagensem(Posicao p, std::size_t* de, std::size_t* ate) const {
  QStringList mensagens;
  // The range starts as the one character at p, which is what the caller gets when no mark covers
  // it, and widens to the union of the marks found: with marks on columns 3 to 7 and 5 alone, p at
  // 5 gives 3 and 8.
  std::size_t primeira = p.coluna, fim = p.coluna + 1;
  for (const Guardada& g : dalinha(p.linha)) {
    const Marca& m = g.marca;
    // A mark of no length counts as one character, or the mouse could never be on it.
    const std::size_t depois = m.de.coluna + std::max<std::size_t>(m.tamanho, 1);
    if (!g.viva || m.de.coluna > p.coluna || p.coluna >= depois) continue;
    mensagens << m.mensagem;
    primeira = std::min(primeira, m.de.coluna);
    fim = std::max(fim, depois);
  }
  if (de) *de = primeira;
  if (ate) *ate = fim;
  return mensagens.join(u'\n');
}

void Marcas::definirfonte(const QFont& fonte) {
  fonte_ = fonte;
  ondaerro_ = ondaaviso_ = QPixmap();  // made again for the new font when first drawn
}

void Marcas::fazerondas() {
  // As Qt draws a wavy underline, but as one tile drawn over the text after
  // it, not a second pass of the text.
  const QFontMetricsF medida(fonte_);
  // Rounded down to a half pixel and at least 1: an underline position of 1.8 gives 1.5.
  const qreal raio = std::floor(std::max<qreal>(1, medida.underlinePos()) * 2) / 2;
  const qreal meioperiodo = std::max<qreal>(2, raio * 1.61803399);
  // A whole number of periods, at least 100 wide, so that the path ends where the wave starts
  // anew: a raio of 1 gives a half period of 2 and 25 periods of 4.
  const qreal largura = std::ceil(100 / (2 * meioperiodo)) * 2 * meioperiodo;
  QPainterPath caminho;
  // Each arc spans half a period and returns to the axis, its control point alternately above and
  // below.
  for (qreal x = 0, y = raio; x < largura;) {
    x += meioperiodo;
    y = -y;
    caminho.quadTo(x - meioperiodo / 2, y, x, 0);
  }
  const auto onda = [&](const QColor& cor) {
    QPixmap ladrilho(static_cast<int>(largura), static_cast<int>(raio * 2) + 1);
    ladrilho.fill(Qt::transparent);
    QPainter pintor(&ladrilho);
    // The pen's width is capped in step with raio, so that a thick line does not fill in a shallow
    // wave.
    QPen caneta(cor, std::min<qreal>(std::max<qreal>(1, medida.lineWidth()), 0.8 * raio + 0.2));
    caneta.setCapStyle(Qt::SquareCap);
    pintor.setPen(caneta);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(0, raio);
    pintor.drawPath(caminho);
    return ladrilho;
  };
  ondaerro_ = onda(kCorDoErro);
  ondaaviso_ = onda(kCorDoAviso);
  // The wave's axis lies raio below the tile's top, so taking raio off puts the axis at the
  // underline position.
  ondaemy_ = medida.ascent() + medida.underlinePos() - raio;
}

// ---- drawing ----------------------------------------------------------------

Marcas::Pintura::Pintura(Marcas& marcas, const QColor& base, qreal espaco)
    : marcas_(marcas),
      fundodoerro_(tingir(base, kFundoDoErro)),
      fundodoaviso_(tingir(base, kFundoDoAviso)),
      espaco_(espaco) {}

std::span<const Marcas::Guardada> Marcas::Pintura::dalinha(std::size_t linha) {
  // linha_ starts at a value no line has, so the first call does a lookup. The span is kept
  // between calls, so the marks must not change while a Pintura is in use.
  if (linha != linha_) {
    marcasdalinha_ = marcas_.dalinha(linha);
    linha_ = linha;
  }
  return marcasdalinha_;
}

// One fill per line however many marks it has, with the error tint winning over the warning one.
void Marcas::Pintura::fundo(QPainter& pintor, std::size_t linha, const QRectF& faixa) {
  bool marcada = false, erro = false;
  for (const Guardada& g : dalinha(linha)) {
    marcada = marcada || g.viva;
    erro = erro || (g.viva && g.marca.erro);
  }
  if (marcada) pintor.fillRect(faixa, erro ? fundodoerro_ : fundodoaviso_);
}

void Marcas::Pintura::ondas(QPainter& pintor, const Diagrama& diagrama, std::size_t linha,
                            std::size_t tamanho, const QPointF& onde, qreal visivelde,
                            qreal visivelate) {
  for (const Guardada& g : dalinha(linha)) {
    if (!g.viva) continue;
    // Both tiles are made together, so testing one is enough.
    if (marcas_.ondaerro_.isNull()) marcas_.fazerondas();
    const Marca& m = g.marca;
    // Columns past the line's end are cut to it. In a line of 10 characters, a mark at column 10
    // gets a = b = 10 and is drawn one space wide.
    const std::size_t a = std::min(m.de.coluna, tamanho);
    const std::size_t b = std::min(m.de.coluna + std::max<std::size_t>(m.tamanho, 1), tamanho);
    const qreal xa = diagrama.x({linha, a}), xb = b > a ? diagrama.x({linha, b}) : xa + espaco_;
    if (xb < visivelde || xa > visivelate) continue;
    // Only the part in view is drawn, with a pixel more on each side so that the cut ends fall
    // outside it.
    const qreal de = std::max(xa, visivelde - 1), ate = std::min(xb, visivelate + 1);
    const QPixmap& onda = m.erro ? marcas_.ondaerro_ : marcas_.ondaaviso_;
    // The tile's phase follows the line, not the view, so that it holds still while scrolling.
    pintor.drawTiledPixmap(
        QRectF(onde.x() + de, onde.y() + marcas_.ondaemy_, ate - de, onda.height()), onda,
        QPointF(std::fmod(de, onda.width()), 0));
  }
}
