#include "editor/diagrama.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/texto.h"

using lumivara::Posicao;

namespace {

// Wider than any line Qt lays out here; lines are never wrapped.
constexpr qreal kSemQuebra = 8'000'000;
// Laid-out lines kept at most; beyond them the caches start afresh.
constexpr std::size_t kInteiras = 1024;
constexpr std::size_t kTrechos = 256;
constexpr std::size_t kMedidas = 64;

// The first tab stop after x, as Qt places it.
qreal proximaparada(qreal x) {
  return (std::floor(x / Diagrama::kTabulacao) + 1) * Diagrama::kTabulacao;
}

}  // namespace

Diagrama::Diagrama(const lumivara::Folha& folha) : folha_(folha) {}

void Diagrama::definirfonte(const QFont& fonte) {
  fonte_ = fonte;
  semformas_ = fonte;
  semformas_.setKerning(false);
  semformas_.setStyleStrategy(QFont::PreferNoShaping);
  larguras_.reset();
  esquecer();
}

void Diagrama::definircores(const std::optional<Paleta>& paleta) {
  canetas_.reset();
  if (paleta) {
    canetas_.emplace();
    for (std::size_t i = 0; i < canetas_->size(); ++i) (*canetas_)[i] = QPen((*paleta)[i]);
  }
  esquecer();
}

void Diagrama::definirpreedicao(const QString& texto, Posicao onde) {
  if (texto == preedicao_ && (texto.isEmpty() || onde == compondo_)) return;
  // The lines it was in and goes to are laid out anew.
  for (const std::size_t linha : {compondo_.linha, onde.linha}) {
    inteiras_.erase(linha);
    trechos_.erase(trechos_.lower_bound({linha, 0}), trechos_.lower_bound({linha + 1, 0}));
  }
  preedicao_ = texto;
  compondo_ = onde;
}

void Diagrama::mudou(Posicao de, std::size_t ultima) {
  const auto mudada = [&](const auto& e) { return e.first >= de.linha && e.first <= ultima; };
  std::erase_if(inteiras_, mudada);
  // A word that an edit changes may start in a stretch before the edit's.
  const std::size_t recolorir = canetas_ ? std::min(de.coluna, lumivara::maislonga() + 1) : 0;
  trechos_.erase(
      trechos_.lower_bound({de.linha, (de.coluna - recolorir) / kTrecho}),
      ultima == std::string_view::npos ? trechos_.end() : trechos_.lower_bound({ultima + 1, 0}));
  std::erase_if(medidas_, [&](const auto& e) { return e.first > de.linha && mudada(e); });
  const auto m = medidas_.find(de.linha);
  if (m != medidas_.end()) {
    m->second.validos = std::min(m->second.validos, de.coluna / kTrecho + 1);
    m->second.contexto.reset();
  }
  podar();
}

void Diagrama::podar() {
  if (inteiras_.size() > kInteiras) inteiras_.clear();
  if (trechos_.size() > kTrechos) trechos_.clear();
  if (medidas_.size() > kMedidas) medidas_.clear();
}

void Diagrama::esquecer() {
  inteiras_.clear();
  trechos_.clear();
  medidas_.clear();
}

// ---- laying out -----------------------------------------------------------------

void Diagrama::montar(QTextLayout& layout, std::size_t linha, std::size_t de, std::size_t n,
                      qreal inicio, qreal fim) const {
  const std::string_view texto = folha_.pedaco(linha).substr(de, n);
  const bool emtrechos = folha_.pedaco(linha).size() > kLonga;
  layout.setText(lumivara::textodelinhas(texto));
  layout.setFont(emtrechos ? semformas_ : fonte_);
  QTextOption opcao;
  opcao.setWrapMode(QTextOption::NoWrap);
  opcao.setTabStopDistance(kTabulacao);
  if (emtrechos && texto.find('\t') != std::string_view::npos) {
    // The stops of the whole line, counted from where the stretch starts, as
    // far as the stretch reaches with the text being composed in it.
    QList<QTextOption::Tab> paradas;
    qreal alcance = fim + kTabulacao;
    if (compondo(linha)) alcance += QFontMetricsF(semformas_).horizontalAdvance(preedicao_);
    for (qreal x = proximaparada(inicio); x <= alcance; x += kTabulacao)
      paradas.append(QTextOption::Tab(x - inicio, QTextOption::LeftTab));
    opcao.setTabs(paradas);
  }
  layout.setTextOption(opcao);
  layout.setCacheEnabled(true);
  if (const std::size_t c = composto(linha, de); c != std::string::npos)
    layout.setPreeditArea(static_cast<int>(c - de), preedicao_);
  layout.beginLayout();
  QTextLine unica = layout.createLine();
  unica.setLineWidth(kSemQuebra);
  unica.setPosition({0, 0});
  layout.endLayout();
}

const std::vector<Diagrama::Tinta>& Diagrama::tintas(const Disposta& disposta, std::size_t linha,
                                                     std::size_t de, std::size_t n) const {
  if (disposta.tintas) return *disposta.tintas;
  std::vector<Tinta>& tintas = disposta.tintas.emplace();
  const std::string_view texto = folha_.pedaco(linha);
  // A stretch of a long line reads the context of the whole line once.
  lumivara::Contexto contexto;
  if (texto.size() > kLonga) {
    Medida& m = medidas_[linha];
    if (!m.contexto) m.contexto = lumivara::contexto(texto);
    contexto = *m.contexto;
  } else {
    contexto = lumivara::contexto(texto);
  }
  // Where each colour begins, by x in the layout: the pen's again after a span.
  struct Corte {
    qreal x;
    std::size_t cor;
  };
  QVarLengthArray<Corte, 32> cortes;
  const QTextLine unica = disposta.layout.lineAt(0);
  lumivara::Cores cores(texto, contexto, de, de + n);
  while (const auto m = cores.proxima()) {
    const std::size_t a = std::max(m->coluna, de);
    const std::size_t b = std::min(m->coluna + m->tamanho, de + n);
    cortes.push_back({unica.cursorToX(nolayout(linha, a, de)), static_cast<std::size_t>(m->cor)});
    cortes.push_back({unica.cursorToX(nolayout(linha, b, de)), kCaneta});
  }
  // A glyph takes the colour of the span it starts in; its x and the
  // cursor's come from the same sums, the margin only absorbs their rounding.
  constexpr qreal kMargem = 0.25;
  const QList<QGlyphRun> corridas = unica.glyphRuns();
  // Each run's glyphs read once: a run's lists are made anew at every call.
  struct Lida {
    QList<quint32> indices;
    QList<QPointF> posicoes;
  };
  QVarLengthArray<Lida, 4> lidas;
  qsizetype total = 0;
  for (const QGlyphRun& corrida : corridas) {
    lidas.append({corrida.glyphIndexes(), corrida.positions()});
    total += lidas.back().indices.size();
  }
  // The glyphs of each run and colour side by side, in one block for all.
  disposta.indices.resize(total);
  disposta.posicoes.resize(total);
  qsizetype livre = 0;
  for (qsizetype r = 0; r < corridas.size(); ++r) {
    const Lida& lida = lidas[r];
    const qsizetype glifos = lida.indices.size();
    QVarLengthArray<unsigned char, 256> cordoglifo(glifos);
    std::array<qsizetype, kCaneta + 1> quantos{};
    qsizetype k = 0;
    std::size_t cor = kCaneta;
    for (qsizetype g = 0; g < glifos; ++g) {
      while (k < cortes.size() && cortes[k].x <= lida.posicoes[g].x() + kMargem)
        cor = cortes[k++].cor;
      cordoglifo[g] = static_cast<unsigned char>(cor);
      ++quantos[cor];
    }
    std::array<qsizetype, kCaneta + 1> onde{};
    for (std::size_t c = 0; c <= kCaneta; ++c) {
      onde[c] = livre;
      livre += quantos[c];
    }
    const std::array<qsizetype, kCaneta + 1> inicio = onde;
    for (qsizetype g = 0; g < glifos; ++g) {
      const qsizetype i = onde[cordoglifo[g]]++;
      disposta.indices[i] = lida.indices[g];
      disposta.posicoes[i] = lida.posicoes[g];
    }
    for (std::size_t c = 0; c <= kCaneta; ++c) {
      if (quantos[c] == 0) continue;
      QGlyphRun parte = corridas[r];
      parte.setRawData(disposta.indices.constData() + inicio[c],
                       disposta.posicoes.constData() + inicio[c], static_cast<int>(quantos[c]));
      tintas.push_back({c, std::move(parte)});
    }
  }
  return tintas;
}

const Diagrama::Disposta& Diagrama::inteira(std::size_t linha) const {
  auto& disposta = inteiras_[linha];
  if (!disposta) {
    disposta = std::make_unique<Disposta>();
    montar(disposta->layout, linha, 0, kLonga, 0, 0);
  }
  return *disposta;
}

const Diagrama::Disposta& Diagrama::trecho(std::size_t linha, std::size_t k) const {
  auto& disposta = trechos_[{linha, k}];
  if (!disposta) {
    disposta = std::make_unique<Disposta>();
    const Medida& m = medida(linha);
    montar(disposta->layout, linha, k * kTrecho, kTrecho, m.inicios[k], m.inicios[k + 1]);
  }
  return *disposta;
}

const std::array<qreal, 256>& Diagrama::larguras() const {
  if (larguras_) return *larguras_;
  // Every byte's character in a row: without shaping, each one's width is
  // the same wherever it stands. Laying them out finds a fallback font for
  // many of them, which costs more than starting the window, so it waits
  // for the first long line.
  std::string bytes(256, ' ');
  for (std::size_t b = 0; b < 256; ++b)
    if (b != '\r' && b != '\t') bytes[b] = static_cast<char>(b);
  QTextLayout layout(lumivara::textodelinhas(bytes), semformas_);
  QTextOption opcao;
  opcao.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(opcao);
  layout.beginLayout();
  QTextLine linha = layout.createLine();
  linha.setLineWidth(kSemQuebra);
  layout.endLayout();
  larguras_.emplace();
  for (int b = 0; b < 256; ++b)
    (*larguras_)[static_cast<std::size_t>(b)] = linha.cursorToX(b + 1) - linha.cursorToX(b);
  return *larguras_;
}

const Diagrama::Medida& Diagrama::medida(std::size_t linha) const {
  Medida& m = medidas_[linha];
  const std::string_view texto = folha_.pedaco(linha);
  const std::size_t n = trechos(texto.size());
  m.validos = std::min(m.validos, n + 1);
  if (m.validos == n + 1 && m.inicios.size() == n + 1) return m;
  m.inicios.resize(n + 1);
  const std::array<qreal, 256>& largura = larguras();
  qreal x = m.inicios[m.validos - 1];
  for (std::size_t k = m.validos - 1; k < n; ++k) {
    m.inicios[k] = x;
    for (const char c : texto.substr(k * kTrecho, kTrecho))
      x = c == '\t' ? proximaparada(x) : x + largura[static_cast<unsigned char>(c)];
  }
  m.inicios[n] = x;
  m.validos = n + 1;
  return m;
}

int Diagrama::nolayout(std::size_t linha, std::size_t coluna, std::size_t base) const {
  int n = static_cast<int>(coluna - base);
  if (const std::size_t c = composto(linha, base); c != std::string::npos && coluna > c)
    n += static_cast<int>(preedicao_.size());
  return n;
}

std::size_t Diagrama::dolayout(std::size_t linha, int n, std::size_t base) const {
  std::size_t coluna = base + static_cast<std::size_t>(std::max(0, n));
  if (const std::size_t c = composto(linha, base); c != std::string::npos && coluna > c) {
    // A place inside the text being composed is the place where it stands.
    const auto composto = static_cast<std::size_t>(preedicao_.size());
    coluna = std::max(c, coluna - std::min(coluna, composto));
  }
  return std::min(coluna, folha_.pedaco(linha).size());
}

std::size_t Diagrama::composto(std::size_t linha, std::size_t base) const {
  if (!compondo(linha)) return std::string::npos;
  const std::size_t tamanho = folha_.pedaco(linha).size();
  const std::size_t c = std::min(compondo_.coluna, tamanho);
  if (tamanho > kLonga && trechode(c, tamanho) * kTrecho != base) return std::string::npos;
  return c;
}

std::size_t Diagrama::trechode(std::size_t coluna, std::size_t tamanho) {
  return std::min(coluna / kTrecho, trechos(tamanho) - 1);
}

qreal Diagrama::alargamento() const {
  const std::size_t tamanho = folha_.pedaco(compondo_.linha).size();
  const std::size_t k = trechode(std::min(compondo_.coluna, tamanho), tamanho);
  const Medida& m = medida(compondo_.linha);
  const qreal medido = m.inicios[k + 1] - m.inicios[k];
  return trecho(compondo_.linha, k).layout.lineAt(0).naturalTextWidth() - medido;
}

qreal Diagrama::inicio(std::size_t linha, std::size_t k) const {
  qreal x = medida(linha).inicios[k];
  if (compondo(linha)) {
    const std::size_t tamanho = folha_.pedaco(linha).size();
    if (k > trechode(std::min(compondo_.coluna, tamanho), tamanho)) x += alargamento();
  }
  return x;
}

std::size_t Diagrama::trechoem(std::size_t linha, qreal x) const {
  std::size_t de = 0, ate = trechos(folha_.pedaco(linha).size());
  while (ate - de > 1) {
    const std::size_t meio = de + (ate - de) / 2;
    if (inicio(linha, meio) <= x)
      de = meio;
    else
      ate = meio;
  }
  return de;
}

// ---- questions ------------------------------------------------------------------

qreal Diagrama::x(Posicao p) const {
  p = folha_.limitar(p);
  if (!longa(p.linha))
    return inteira(p.linha).layout.lineAt(0).cursorToX(nolayout(p.linha, p.coluna, 0));
  const std::size_t k = trechode(p.coluna, folha_.pedaco(p.linha).size());
  const qreal x = inicio(p.linha, k);
  return x +
         trecho(p.linha, k).layout.lineAt(0).cursorToX(nolayout(p.linha, p.coluna, k * kTrecho));
}

std::size_t Diagrama::coluna(std::size_t linha, qreal x) const {
  if (!longa(linha)) return dolayout(linha, inteira(linha).layout.lineAt(0).xToCursor(x), 0);
  const std::size_t k = trechoem(linha, x);
  const qreal dentro = x - inicio(linha, k);
  return dolayout(linha, trecho(linha, k).layout.lineAt(0).xToCursor(dentro), k * kTrecho);
}

qreal Diagrama::largura(std::size_t linha) const {
  if (!longa(linha)) return inteira(linha).layout.lineAt(0).naturalTextWidth();
  return medida(linha).inicios.back() + (compondo(linha) ? alargamento() : 0);
}

// ---- drawing --------------------------------------------------------------------

void Diagrama::desenhar(QPainter& pintor, std::size_t linha, QPointF onde, qreal visivelde,
                        qreal visivelate, std::size_t selde, std::size_t selate,
                        const QTextCharFormat& selecionado, std::size_t cursor) const {
  const std::size_t tamanho = folha_.pedaco(linha).size();
  // Each part is drawn from the place it starts at: the x given to Qt stay
  // within the view, however far into a long line it looks.
  const auto parte = [&](const Disposta& disposta, std::size_t base, std::size_t fim, QPointF em) {
    const QTextLayout& layout = disposta.layout;
    const std::size_t a = std::max(selde, base), b = std::min(selate, fim);
    if (!canetas_) {
      QList<QTextLayout::FormatRange> selecoes;
      if (b > a) {
        const int de = nolayout(linha, a, base);
        selecoes.append({de, nolayout(linha, b, base) - de, selecionado});
      }
      layout.draw(&pintor, em, selecoes);
    } else {
      const std::vector<Tinta>& cores = tintas(disposta, linha, base, fim - base);
      const QPen caneta = pintor.pen();
      for (const Tinta& t : cores) {
        pintor.setPen(t.cor == kCaneta ? caneta : (*canetas_)[t.cor]);
        pintor.drawGlyphRun(em, t.glifos);
      }
      if (b > a) {
        // As Qt draws a selection: its ground, then the text again inside
        // it, on the same pixels (QTextLayout::draw's box: from the layout's
        // place in 1/64 of a pixel, within the line's text, out to whole
        // pixels).
        const QTextLine unica = layout.lineAt(0);
        const qreal xa = unica.cursorToX(nolayout(linha, a, base));
        const qreal xb = unica.cursorToX(nolayout(linha, b, base));
        QRectF texto = unica.naturalTextRect().translated(em);
        texto.setBottom(std::ceil(texto.bottom()));
        const qreal emx = std::round(em.x() * 64) / 64;
        const QRect caixa =
            (texto & QRectF(emx + xa, em.y() + unica.y(), xb - xa, unica.height())).toAlignedRect();
        pintor.fillRect(caixa, selecionado.background());
        pintor.save();
        pintor.setClipRect(caixa, Qt::IntersectClip);
        pintor.setPen(selecionado.foreground().color());
        for (const Tinta& t : cores) pintor.drawGlyphRun(em, t.glifos);
        pintor.restore();
      }
      pintor.setPen(caneta);
    }
    if (cursor != std::string::npos && cursor >= base && cursor <= fim &&
        (fim == tamanho || cursor < fim)) {
      // The cursor stands after the text being composed.
      const bool depois = cursor == composto(linha, base);
      const int onde = nolayout(linha, cursor, base);
      layout.drawCursor(&pintor, em, onde + (depois ? static_cast<int>(preedicao_.size()) : 0), 1);
    }
  };
  if (!longa(linha)) {
    // A line that ends left of the view is not drawn at all.
    if (inteira(linha).layout.lineAt(0).naturalTextWidth() + 1 < visivelde) return;
    parte(inteira(linha), 0, tamanho, onde);
    return;
  }
  const std::size_t n = trechos(tamanho);
  for (std::size_t k = trechoem(linha, visivelde); k < n; ++k) {
    const qreal x = inicio(linha, k);
    if (x > visivelate) break;
    const std::size_t base = k * kTrecho;
    parte(trecho(linha, k), base, std::min(base + kTrecho, tamanho), onde + QPointF(x, 0));
  }
}
