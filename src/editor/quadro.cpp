/*
 * Shows and edits a text of code-page bytes in a scrolling viewport, driven by keys, mouse,
 * clipboard and input methods. Edits are made in folha_ and then pass through mudou, which brings
 * kept places, layout, marks and scroll bars up to date, and cursormudou, which scrolls, repaints
 * and tells the input method and accessibility. Moves and selections go straight to cursormudou.
 * The selection lies between ancora_ and cursor_ in either order, and both must be inside the text
 * when they are used. What accessibility is told about the old text has to be read before folha_
 * changes.
 */
#include "editor/quadro.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

#include "editor/acessibilidade.h"
#include "editor/dica.h"
#include "editor/teclas.h"
#include "editor/texto.h"
#include "util/cp1252.h"

using lumivara::Folha;
using lumivara::Juntar;
using lumivara::Posicao;

namespace {

// Pixels left blank around the text: origem shifts the text by it, and the horizontal sums take it
// off both sides.
constexpr int kMargem = 4;
// The input method sees this many characters of the cursor's line either
// side of it: the whole of a long line would be converted at every move.
constexpr std::size_t kArredor = 1000;

// A coordinate of the viewport as an int; a place far out of view stays far
// out of view.
int inteiro(qreal v) {
  // A quarter of the int range leaves room for sums made afterwards, such as a rectangle's right
  // edge or a translation, without overflow. The floor rounds to the left also below zero: -0.5
  // gives -1, where a plain cast would give 0.
  constexpr qreal kLimite = INT_MAX / 4;
  return static_cast<int>(std::clamp(std::floor(v), -kLimite, kLimite));
}

// An offset in toPlainText() as Qt's accessibility counts it, an int.
int contado(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

}  // namespace

// The fonts must be set before atualizarbarras, which measures a line. pedacosantes_ starts as the
// line count folha_ has now, so the first mudou compares with a true number.
Quadro::Quadro(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  diagrama_.definirfonte(font());
  marcas_.definirfonte(font());
  pedacosantes_ = folha_.pedacos();
  atualizarbarras();
}

Quadro::~Quadro() = default;

// ---- text ------------------------------------------------------------------

void Quadro::carregar(std::string bytes) {
  // Read before the load, since recomecar can no longer find the old length in folha_. It is left
  // at 0 when accessibility is not listening, as nothing uses it then.
  const std::size_t antes = lumivara::acessibilidade::avisando() ? caracteres() : 0;
  folha_.carregar(std::move(bytes));
  recomecar(antes);
}

QString Quadro::toPlainText() const { return lumivara::textodelinhas(folha_.tudo()); }

// All or nothing: one character without a byte makes bytesde emit semcodigo, and the old text,
// cursor and scroll stay as they were.
bool Quadro::setPlainText(const QString& texto) {
  const std::optional<std::string> bytes = bytesde(texto);
  if (!bytes) return false;
  const std::size_t antes = lumivara::acessibilidade::avisando() ? caracteres() : 0;
  folha_.definir(*bytes);
  recomecar(antes);
  return true;
}

// Common end of carregar and setPlainText, called once folha_ holds the new text. Cursor, kept
// column and composed text go back to nothing first, because mudou and cursormudou lay out, scroll
// and repaint by them. antes is the length of the old text.
void Quadro::recomecar(std::size_t antes) {
  cursor_ = ancora_ = {};
  xdesejado_ = -1;
  if (!preedicao_.isEmpty()) {
    // Text being composed belonged to the text that is gone.
    preedicao_.clear();
    QGuiApplication::inputMethod()->reset();
  }
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  marcas_.limpar();
  // The old text is gone: only its length is told, as blanks.
  if (lumivara::acessibilidade::avisando())
    lumivara::acessibilidade::avisartexto(this, 0, QString(static_cast<qsizetype>(antes), u' '),
                                          toPlainText());
  mudou({}, folha_.fim());
  cursormudou();
}

void Quadro::clear() { setPlainText(QString()); }

QString Quadro::selectedText() const {
  return lumivara::textodelinhas(folha_.trecho(ancora_, cursor_));
}

// Places outside the text are brought inside by limitar. Closing the undo step keeps what is typed
// after the selection moved from joining what was typed before.
void Quadro::selecionar(Posicao ancora, Posicao cursor) {
  ancora_ = folha_.limitar(ancora);
  cursor_ = folha_.limitar(cursor);
  xdesejado_ = -1;
  folha_.fecharpasso();
  cursormudou();
}

namespace {

// What the Qt text holds at texto[i] for the editor: a byte of the code page,
// a line break, or a character without a byte (a surrogate pair taken whole).
// i is left on the last unit read (the LF of a CR LF, the low surrogate).
struct Unidade {
  enum { Byte, Quebra, SemCodigo } tipo;
  char byte;
  char32_t caractere;
};

// Reads the unit at i; the caller's loop still does its own ++i. For "a\r\nb" the calls give a
// byte, one Quebra with i moved from 1 to 2, and a byte. An unpaired surrogate comes out as
// SemCodigo with its own value.
Unidade unidade(const QString& texto, qsizetype& i) {
  const char16_t c = texto[i].unicode();
  if (c < 0x80 && c != u'\r' && c != u'\n') return {Unidade::Byte, static_cast<char>(c), c};
  if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
    if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') ++i;
    return {Unidade::Quebra, Folha::kQuebra, c};
  }
  // A real LF was taken above as a line break, so a line feed byte that belongs inside a line
  // travels in Qt text as this mark and turns back into '\n' here.
  if (c == lumivara::kMarcaLF) return {Unidade::Byte, '\n', c};
  if (const auto byte = lumivara::unicodeparacp1252(c))
    return {Unidade::Byte, static_cast<char>(*byte), c};
  if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
    ++i;
    return {Unidade::SemCodigo, 0, QChar::surrogateToUcs4(c, texto[i].unicode())};
  }
  return {Unidade::SemCodigo, 0, c};
}

}  // namespace

// Stops at the first character without a byte, emits it and returns nullopt, so callers never get
// half a text. A unit gives at most one byte, so reserving the size of the Qt text is enough.
std::optional<std::string> Quadro::bytesde(const QString& texto) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(texto.size()));
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const Unidade u = unidade(texto, i);
    if (u.tipo == Unidade::SemCodigo) {
      emit semcodigo(u.caractere);
      return std::nullopt;
    }
    bytes += u.byte;
  }
  return bytes;
}

void Quadro::colar(const QString& texto) {
  // Each line with a character outside the code page is left out with its
  // line break (the one before it, for a last line without one); the others
  // go in as one step.
  struct Linha {
    std::string bytes;
    bool recusada = false;
  };
  // Starting with one line means back() exists from the first unit on, and an empty line between
  // two breaks is kept as a line.
  std::vector<Linha> linhas(1);
  std::vector<lumivara::CaractereRecusado> recusados;
  bool quebranofim = false;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const Unidade u = unidade(texto, i);
    quebranofim = u.tipo == Unidade::Quebra;
    if (u.tipo == Unidade::SemCodigo) {
      // linhas.size() is the number, counted from 1, of the line being read. Reading goes on after
      // a refusal, so one line may be reported several times.
      recusados.push_back({linhas.size(), u.caractere});
      linhas.back().recusada = true;
    } else if (u.tipo == Unidade::Quebra) {
      linhas.emplace_back();
    } else {
      linhas.back().bytes += u.byte;
    }
  }
  // A text ending in a line break has no line after it.
  if (quebranofim) linhas.pop_back();
  std::string bytes;
  bool alguma = false;
  for (const Linha& l : linhas) {
    if (l.recusada) continue;
    // The exchange gives false for the first line kept, so breaks go between kept lines and none
    // goes before them, even when the first line of the text was refused.
    if (std::exchange(alguma, true)) bytes += Folha::kQuebra;
    bytes += l.bytes;
  }
  // Without the test of alguma, a text whose lines were all refused would still paste a lone line
  // break. A text that is just "\n" keeps one empty line and does paste its break.
  if (alguma && quebranofim) bytes += Folha::kQuebra;
  if (!bytes.empty()) {
    folha_.fecharpasso();
    substituirselecao(bytes);
    folha_.fecharpasso();
  }
  if (!recusados.empty()) emit naocolado(recusados, linhas.size());
}

bool Quadro::inserir(const QString& texto) { return substituir(ancora_, cursor_, texto); }

// The conversion comes first, so a refused text returns false with the selection untouched. An
// empty text over an empty range counts as done and leaves the cursor where it is. Otherwise the
// range becomes the selection and is replaced as an undo step of its own, closed on both sides.
bool Quadro::substituir(Posicao de, Posicao ate, const QString& texto) {
  const std::optional<std::string> bytes = bytesde(texto);
  if (!bytes) return false;
  if (de == ate && bytes->empty()) {
    folha_.fecharpasso();
    return true;
  }
  ancora_ = folha_.limitar(de);
  cursor_ = folha_.limitar(ate);
  folha_.fecharpasso();
  substituirselecao(*bytes);
  folha_.fecharpasso();
  return true;
}

// Typing, pasting and deleting meet here. With no selection and no bytes it returns before mudou,
// so textChanged is not emitted for nothing. juntar is handed on to folha_; the typing callers
// pass Juntar::digitacao, and the others close the step around the call themselves.
void Quadro::substituirselecao(std::string_view bytes, Juntar juntar) {
  if (cursor_ == ancora_ && bytes.empty()) return;
  const bool avisar = lumivara::acessibilidade::avisando();
  const Posicao de = folha_.limitar(std::min(ancora_, cursor_));
  // The offset and the removed text must be taken while the old text is still there. They cost a
  // walk over the lines before the place, so they are skipped when accessibility is not listening.
  const std::size_t onde = avisar ? deslocamento(de) : 0;
  const QString removido = avisar ? selectedText() : QString();
  cursor_ = ancora_ = folha_.substituir(ancora_, cursor_, bytes, juntar);
  xdesejado_ = -1;
  if (avisar)
    lumivara::acessibilidade::avisartexto(this, onde, removido, lumivara::textodelinhas(bytes));
  mudou(de, cursor_);
  cursormudou();
}

// Unlike substituirselecao, this edits a range without making it the selection: cursor_ and
// ancora_ keep their line and column, clamped by mudou if the text got shorter, and the view does
// not scroll to the cursor.
void Quadro::reescrever(Posicao de, Posicao ate, std::string_view bytes) {
  de = folha_.limitar(de);
  ate = folha_.limitar(ate);
  // deslocamento and mudou below need de to be the earlier end.
  if (ate < de) std::swap(de, ate);
  if (de == ate && bytes.empty()) return;
  const bool avisar = lumivara::acessibilidade::avisando();
  const std::size_t onde = avisar ? deslocamento(de) : 0;
  const QString removido = avisar ? lumivara::textodelinhas(folha_.trecho(de, ate)) : QString();
  const Posicao fim = folha_.reescrever(de, ate, bytes);
  if (avisar)
    lumivara::acessibilidade::avisartexto(this, onde, removido, lumivara::textodelinhas(bytes));
  mudou(de, fim);
  cursormudou(false);
}

// Counts one character for the break after each earlier line. With the lines "abc" and "de", place
// {1, 1} is 3 + 1 + 1 = 5. The time grows with the number of lines before p.
std::size_t Quadro::deslocamento(Posicao p) const {
  p = folha_.limitar(p);
  std::size_t d = p.coluna;
  for (std::size_t i = 0; i < p.linha; ++i) d += folha_.pedaco(i).size() + 1;
  return d;
}

// The inverse of deslocamento. With "abc" and "de", offset 3 is the end of the first line, 4
// becomes 4 - 4 = 0 in the second, and 5 gives {1, 1}. An offset past the text ends at the end of
// the last line, which is why that line is kept out of the loop.
Posicao Quadro::posicaode(std::size_t deslocamento) const {
  const std::size_t ultima = folha_.pedacos() - 1;
  for (std::size_t i = 0; i < ultima; ++i) {
    const std::size_t tamanho = folha_.pedaco(i).size();
    if (deslocamento <= tamanho) return {i, deslocamento};
    deslocamento -= tamanho + 1;
  }
  return {ultima, std::min(deslocamento, folha_.pedaco(ultima).size())};
}

// Without a selection, the stretch from the cursor to the destination is selected first and then
// deleted. When the destination is the cursor itself, substituirselecao finds nothing to do.
void Quadro::apagar(Mover ate) {
  if (!temselecao()) ancora_ = destino(ate);
  folha_.fecharpasso();
  substituirselecao({});
}

void Quadro::cut() {
  if (somenteleitura_ || !temselecao()) return;
  copy();
  folha_.fecharpasso();
  substituirselecao({});
}

void Quadro::copy() {
  if (temselecao()) QApplication::clipboard()->setText(selectedText());
}

void Quadro::paste() {
  if (somenteleitura_) return;
  const QString texto = QApplication::clipboard()->text();
  if (!texto.isEmpty()) colar(texto);
}

void Quadro::selectAll() { selecionar({}, folha_.fim()); }

void Quadro::undo() {
  if (!somenteleitura_) voltar(&Folha::desfazer);
}

void Quadro::redo() {
  if (!somenteleitura_) voltar(&Folha::refazer);
}

// passo is Folha's desfazer or refazer. It fills de and ate with the stretch the step put back,
// which becomes the selection, and returns false when there was no step to take, in which case
// nothing here changes.
void Quadro::voltar(bool (Folha::*passo)(Posicao&, Posicao&)) {
  const bool avisar = lumivara::acessibilidade::avisando();
  const std::size_t antes = avisar ? caracteres() : 0;
  Posicao de, ate;
  if (!(folha_.*passo)(de, ate)) return;
  ancora_ = de;
  cursor_ = ate;
  xdesejado_ = -1;
  if (avisar) {
    // The text the step took away is gone: only its length is told, as blanks.
    const QString restaurado = selectedText();
    // New length = old length - removed + restored, solved for the removed part. If 10 characters
    // became 7 and 1 was restored, 10 + 1 - 7 = 4 were removed.
    const std::size_t removidos =
        antes + static_cast<std::size_t>(restaurado.size()) - caracteres();
    lumivara::acessibilidade::avisartexto(
        this, deslocamento(de), QString(static_cast<qsizetype>(removidos), u' '), restaurado);
  }
  mudou(de, ate);
  cursormudou();
}

// Must follow each change of folha_, with de and ate bounding the changed stretch in the text as
// it is now. The places are clamped first because the layout, the marks and the drawing below read
// them.
void Quadro::mudou(Posicao de, Posicao ate) {
  // A drag by words goes on across an edit (a key, a modal's command, the
  // text replaced) with the word it began on: every place kept from before
  // must lie in the text as it is now.
  for (Posicao& p : palavra_) p = folha_.limitar(p);
  cursor_ = folha_.limitar(cursor_);
  ancora_ = folha_.limitar(ancora_);
  const bool umalinha = folha_.pedacos() == pedacosantes_ && de.linha == ate.linha;
  // When the number of lines changed, the lines after the edit have other indexes, so npos
  // stretches the change to the end of the text.
  diagrama_.mudou(de, folha_.pedacos() == pedacosantes_ ? ate.linha : std::string::npos);
  // A key changes one line: the longest is found again only when that line
  // was it and got shorter, not by a pass over every line at each key.
  if (!umalinha || maiorvelho_ || maior_ >= folha_.pedacos() ||
      (de.linha == maior_ && folha_.pedaco(de.linha).size() < tamanhomaior_))
    maiorvelho_ = true;
  else if (folha_.pedaco(de.linha).size() >= folha_.pedaco(maior_).size())
    maior_ = de.linha;
  if (!maiorvelho_) tamanhomaior_ = folha_.pedaco(maior_).size();
  diagrama_.definirpreedicao(preedicao_, cursor_);
  // Lets definirmarcas tell marks worked out for this text from marks worked out for an earlier
  // one.
  ++versao_;
  // The exchange hands over the old line count while storing the new one. The comparisons above
  // need the old count, so this has to stay after them.
  marcas_.mudou(de, ate, std::exchange(pedacosantes_, folha_.pedacos()), folha_.pedacos());
  larguravelha_ = true;
  atualizarbarras();
  // An edit inside one line changes nothing drawn on the others.
  if (umalinha)
    redesenhar(de.linha, de.linha);
  else
    viewport()->update();
  emit textChanged();
}

// versao is the value versao_ had when the marks were worked out. If the text changed since, their
// places may no longer fit it, so they are dropped and false tells the caller.
bool Quadro::definirmarcas(std::uint64_t versao, std::vector<Marca> marcas) {
  if (versao != versao_) return false;
  if (marcas_.definir(std::move(marcas))) viewport()->update();
  return true;
}

std::vector<Quadro::Marca> Quadro::marcas() const { return marcas_.vivas(); }

QString Quadro::mensagensdalinha(std::size_t linha) const {
  return marcas_.mensagensdalinha(linha);
}

void Quadro::definircores(const std::optional<Diagrama::Paleta>& paleta) {
  diagrama_.definircores(paleta);
  viewport()->update();
}

void Quadro::setReadOnly(bool somenteleitura) {
  somenteleitura_ = somenteleitura;
  setAttribute(Qt::WA_InputMethodEnabled, !somenteleitura);
  if (somenteleitura && !preedicao_.isEmpty()) QGuiApplication::inputMethod()->commit();
}

// The range is [primeira, fim); an empty or reversed one becomes {0, 0}, which matches no line in
// paintEvent. redesenhar takes its last line inclusive, hence the - 1, and the tests before it
// keep 0 - 1 from wrapping around.
void Quadro::destacarlinhas(std::size_t primeira, std::size_t fim, const QColor& cor) {
  if (fim <= primeira) primeira = fim = 0;
  const auto antes = std::exchange(destaque_, {primeira, fim});
  cordodestaque_ = cor;
  if (antes.second > antes.first) redesenhar(antes.first, antes.second - 1);
  if (fim > primeira) redesenhar(primeira, fim - 1);
}

// notas[i] is drawn on line i, and the list may be shorter than the text. Equal notes and colour
// return early, so setting them again costs no repaint.
void Quadro::definirnotas(std::vector<QString> notas, const QColor& cor) {
  if (notas == notas_ && cor == cordasnotas_) return;
  notas_ = std::move(notas);
  cordasnotas_ = cor;
  viewport()->update();
}

void Quadro::cursormudou(bool rolar) {
  // The text being composed is laid out at the cursor.
  diagrama_.definirpreedicao(preedicao_, cursor_);
  diagrama_.podar();
  // Starts the blinking over with the cursor shown, so it does not vanish while it is being moved.
  piscar(hasFocus());
  if (rolar) mostrar(cursor_);
  // The lines the selection or the cursor were on, and those they are on now.
  const std::size_t de = std::min(ancora_, cursor_).linha;
  const std::size_t ate = std::max(ancora_, cursor_).linha;
  redesenhar(std::min(de, desenhadas_[0]), std::max(ate, desenhadas_[1]));
  desenhadas_[0] = de;
  desenhadas_[1] = ate;
  updateMicroFocus();
  if (lumivara::acessibilidade::avisando()) {
    // The anchor is mostly where the cursor is, or in its line.
    const int cursor = contado(deslocamento(cursor_));
    // On the same line the anchor's offset follows from the cursor's without a second walk over
    // the lines: cursor at offset 107 and column 7, anchor at column 2, gives 107 - 7 + 2 = 102.
    const int ancora = ancora_ == cursor_ ? cursor
                       : ancora_.linha == cursor_.linha
                           ? cursor - contado(cursor_.coluna) + contado(ancora_.coluna)
                           : contado(deslocamento(ancora_));
    lumivara::acessibilidade::avisarcursor(this, {cursor, ancora}, avisado_);
  }
  emit cursorPositionChanged();
}

// ---- geometry ---------------------------------------------------------------

int Quadro::alturadalinha() const { return std::max(1, fontMetrics().lineSpacing()); }

// Counts whole lines: a height of 110 with lines of 16 gives 106 / 16 = 6. A line cut by the lower
// edge is not counted, so the drawing code goes a little further. At least 1, so a page move still
// moves.
int Quadro::linhasvisiveis() const {
  return std::max(1, (viewport()->height() - kMargem) / alturadalinha());
}

QPointF Quadro::origem() const {
  return {kMargem - rolagemx(),
          kMargem - static_cast<qreal>(verticalScrollBar()->value()) * alturadalinha()};
}

qreal Quadro::rolagemx() const { return horizontalScrollBar()->value() * escalax_; }

// The horizontal bar counts steps of escalax_ pixels, so x is divided here and multiplied back in
// rolagemx. The clamp keeps the cast inside int; the bar itself holds the value to its range.
void Quadro::rolarx(qreal x) {
  const qreal passo = std::round(x / escalax_);
  horizontalScrollBar()->setValue(static_cast<int>(std::clamp<qreal>(passo, 0, INT_MAX)));
}

Posicao Quadro::posicaoem(QPoint ponto, bool nocaractere) const {
  const QPointF o = origem();
  const qreal y = ponto.y() - o.y();
  const std::size_t ultima = folha_.pedacos() - 1;
  const std::size_t linha =
      y < 0 ? 0 : std::min(ultima, static_cast<std::size_t>(y / alturadalinha()));
  const qreal x = ponto.x() - o.x();
  std::size_t coluna = diagrama_.coluna(linha, x);
  // Qt's own CursorOnCharacter gives the character before in a glyph's left half.
  if (nocaractere && coluna > 0 && diagrama_.x({linha, coluna}) > x) --coluna;
  return {linha, coluna};
}

// The box of one character in viewport coordinates. At the end of a line there is no next column
// to measure to, so the width of a blank is used; at least one pixel keeps the box from being
// empty.
QRect Quadro::caixade(Posicao p) const {
  p = folha_.limitar(p);
  const qreal x = diagrama_.x(p);
  const qreal largura = p.coluna < folha_.pedaco(p.linha).size()
                            ? diagrama_.x({p.linha, p.coluna + 1}) - x
                            : fontMetrics().horizontalAdvance(u' ');
  const QPointF o = origem();
  return QRect(inteiro(o.x() + x), inteiro(o.y() + static_cast<qreal>(p.linha) * alturadalinha()),
               std::max(1, static_cast<int>(std::ceil(largura))), alturadalinha());
}

void Quadro::atualizarbarras() {
  // Two flags for two costs: maiorvelho_ asks for a pass over the lines to find the longest,
  // larguravelha_ just for measuring the one already known. A resize sets neither and reuses
  // largura_.
  if (larguravelha_) {
    // The longest line stands for the widest; one drawn wider widens the view.
    if (maiorvelho_) {
      maior_ = 0;
      for (std::size_t i = 1; i < folha_.pedacos(); ++i)
        if (folha_.pedaco(i).size() > folha_.pedaco(maior_).size()) maior_ = i;
      tamanhomaior_ = folha_.pedaco(maior_).size();
      maiorvelho_ = false;
    }
    largura_ = diagrama_.largura(maior_);
    larguravelha_ = false;
  }
  const int visiveis = linhasvisiveis();
  QScrollBar* vertical = verticalScrollBar();
  // The value is the first line shown, so the last one allowed puts the end of the text at the
  // bottom: 100 lines with 6 visible go up to 94.
  vertical->setRange(
      0,
      std::max(0, static_cast<int>(std::min<std::size_t>(folha_.pedacos(), INT_MAX)) - visiveis));
  vertical->setPageStep(visiveis);
  vertical->setSingleStep(1);
  QScrollBar* horizontal = horizontalScrollBar();
  // Read before the range or the scale changes, since either could alter what the bar's value
  // means in pixels.
  const qreal x = rolagemx();
  const qreal largura = viewport()->width();
  const qreal sobra = std::max<qreal>(0, std::ceil(largura_) + 2 * kMargem + 1 - largura);
  constexpr qreal kPassos = INT_MAX / 2;
  // The bar holds ints, so a very wide text gets more than one pixel per step. INT_MAX / 2 is
  // about 1.07e9; 3e9 pixels left over give ceil(2.79) = 3 pixels per step and a range of 1e9.
  const qreal escala = sobra > kPassos ? std::ceil(sobra / kPassos) : 1;
  horizontal->setRange(0, static_cast<int>(std::ceil(sobra / escala)));
  horizontal->setPageStep(std::max(1, static_cast<int>(largura / escala)));
  horizontal->setSingleStep(
      std::max(1, static_cast<int>(fontMetrics().averageCharWidth() * 2 / escala)));
  if (escala != escalax_) {
    // The new scale must be stored before rolarx, which divides by it, so the same pixel stays at
    // the left edge.
    escalax_ = escala;
    rolarx(x);
  }
}

// Vertically it scrolls just enough to bring the line in. Horizontally it jumps a third of the
// width further, so that moving on does not scroll at each character: with a width of 300 and no
// scroll, x = 450 scrolls to 450 - 300 + 100 = 250.
void Quadro::mostrar(Posicao p) {
  p = folha_.limitar(p);
  QScrollBar* vertical = verticalScrollBar();
  const int linha = static_cast<int>(std::min<std::size_t>(p.linha, INT_MAX));
  if (linha < vertical->value())
    vertical->setValue(linha);
  else if (linha >= vertical->value() + linhasvisiveis())
    vertical->setValue(linha - linhasvisiveis() + 1);

  const qreal x = diagrama_.x(p);
  const qreal largura = viewport()->width() - 2 * kMargem - 1;
  // The range must grow before rolarx, or the bar would stop at its old maximum short of the
  // cursor.
  if (x > largura_) {
    // The line is wider than any drawn so far.
    largura_ = x;
    atualizarbarras();
  }
  const qreal agora = rolagemx();
  if (x < agora)
    rolarx(std::max<qreal>(0, x - largura / 3));
  else if (x > agora + largura)
    rolarx(x - largura + largura / 3);
}

void Quadro::scrollContentsBy(int, int) { viewport()->update(); }

void Quadro::redesenhar(std::size_t de, std::size_t ate) {
  const std::size_t primeira = static_cast<std::size_t>(verticalScrollBar()->value());
  const std::size_t ultima = primeira + static_cast<std::size_t>(linhasvisiveis()) + 2;
  if (ate < primeira || de > ultima) return;
  de = std::max(de, primeira);
  ate = std::min(ate, ultima);
  const int altura = alturadalinha();
  const qreal topo = origem().y() + static_cast<qreal>(de) * altura;
  const int y = static_cast<int>(std::floor(topo));
  const int h = static_cast<int>(std::ceil(topo + static_cast<qreal>(ate - de + 1) * altura)) - y;
  viewport()->update(QRect(0, y, viewport()->width(), h + 1));
}

void Quadro::resizeEvent(QResizeEvent* evento) {
  QAbstractScrollArea::resizeEvent(evento);
  atualizarbarras();
}

void Quadro::changeEvent(QEvent* evento) {
  QAbstractScrollArea::changeEvent(evento);
  if (evento->type() == QEvent::FontChange) {
    diagrama_.definirfonte(font());
    marcas_.definirfonte(font());
    // Another font changes the widths but not the byte counts, so the longest line is measured
    // again without being searched for.
    larguravelha_ = true;
    atualizarbarras();
  }
  viewport()->update();
}

// ---- drawing ----------------------------------------------------------------

void Quadro::paintEvent(QPaintEvent* evento) {
  diagrama_.podar();
  QPainter pintor(viewport());
  pintor.setPen(palette().color(QPalette::Text));
  const int altura = alturadalinha();
  const QPointF o = origem();
  const std::size_t primeira = static_cast<std::size_t>(verticalScrollBar()->value());
  const std::size_t ultima = std::min(folha_.pedacos(), primeira + linhasvisiveis() + 2);
  const Posicao de = std::min(ancora_, cursor_);
  const Posicao ate = std::max(ancora_, cursor_);
  // The part of the lines in view, from their start.
  const qreal visivelde = -o.x(), visivelate = visivelde + viewport()->width();

  QTextCharFormat selecionado;
  selecionado.setBackground(palette().brush(QPalette::Highlight));
  selecionado.setForeground(palette().brush(QPalette::HighlightedText));
  bool maislarga = false;
  Marcas::Pintura marcas(marcas_, palette().color(QPalette::Base),
                         fontMetrics().horizontalAdvance(u' '));
  const QRect zona = evento->rect();
  for (std::size_t i = primeira; i < ultima; ++i) {
    const QPointF onde(o.x(), o.y() + static_cast<qreal>(i) * altura);
    // Only the lines in the region being drawn again: a key redraws its own.
    if (onde.y() + altura < zona.top() || onde.y() > zona.bottom() + 1) continue;
    const qreal largura = diagrama_.largura(i);
    if (largura > largura_) {
      largura_ = largura;
      maislarga = true;
    }
    if (destaque_.first <= i && i < destaque_.second)
      pintor.fillRect(QRectF(0, onde.y(), viewport()->width(), altura), cordodestaque_);
    std::size_t selde = 0, selate = 0;
    if (de != ate && de.linha <= i && i <= ate.linha) {
      selde = i == de.linha ? de.coluna : 0;
      selate = i == ate.linha ? ate.coluna : folha_.pedaco(i).size();
      if (i < ate.linha) {
        // The selected line break, as a blank after the line.
        pintor.fillRect(
            QRectF(onde.x() + largura, onde.y(), fontMetrics().horizontalAdvance(u' '), altura),
            palette().brush(QPalette::Highlight));
      }
    }
    const bool cursor = i == cursor_.linha && cursorvisivel_ && hasFocus();
    // The calls stack: what is painted earlier lies under what comes later, so the mark's
    // background goes under the text and the waves and the note go over it.
    marcas.fundo(pintor, i, QRectF(0, onde.y(), viewport()->width(), altura));
    diagrama_.desenhar(pintor, i, onde, visivelde, visivelate, selde, selate, selecionado,
                       cursor ? cursor_.coluna : std::string::npos);
    marcas.ondas(pintor, diagrama_, i, folha_.pedaco(i).size(), onde, visivelde, visivelate);
    if (i < notas_.size() && !notas_[i].isEmpty()) {
      // Over the text's end when the line is long: the note is what is asked for.
      const QRectF caixa(0, onde.y(), viewport()->width() - 2, altura);
      const QRectF lugar = pintor.boundingRect(caixa, Qt::AlignRight | Qt::AlignVCenter, notas_[i]);
      pintor.fillRect(lugar.adjusted(-2, 0, 0, 0), palette().color(QPalette::Base));
      // The saved pen brings the text colour back for the lines that follow.
      pintor.save();
      pintor.setPen(cordasnotas_);
      pintor.drawText(caixa, Qt::AlignRight | Qt::AlignVCenter, notas_[i]);
      pintor.restore();
    }
  }
  // Grown here, so the scroll range follows once drawing is over.
  if (maislarga) QMetaObject::invokeMethod(this, &Quadro::atualizarbarras, Qt::QueuedConnection);
}

void Quadro::piscar(bool ligar) {
  if (ligar) {
    cursorvisivel_ = true;
    const int periodo = QApplication::styleHints()->cursorFlashTime();
    // cursorFlashTime covers one showing and one hiding, so the timer takes half: 1000 ms gives a
    // change each 500 ms. Zero or less means no blinking, and the cursor stays shown.
    if (periodo > 0)
      pisca_.start(periodo / 2, this);
    else
      pisca_.stop();
  } else {
    pisca_.stop();
    cursorvisivel_ = false;
  }
}

void Quadro::timerEvent(QTimerEvent* evento) {
  if (evento->timerId() == pisca_.timerId()) {
    cursorvisivel_ = !cursorvisivel_;
    viewport()->update();
  } else if (evento->timerId() == rolagem_.timerId()) {
    // The real state of the buttons is asked because the event made below claims the left one is
    // held, and mouseMoveEvent could not notice a release by it.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
      terminararrasto();
      return;
    }
    const QPoint ponto = viewport()->mapFromGlobal(QCursor::pos());
    QMouseEvent movimento(QEvent::MouseMove, ponto, viewport()->mapToGlobal(ponto), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
    // A mouse held still outside the viewport sends no moves, so each tick repeats one at its
    // present place: the cursor goes on to the next lines and cursormudou scrolls after it.
    mouseMoveEvent(&movimento);
  } else {
    QAbstractScrollArea::timerEvent(evento);
  }
}

void Quadro::focusInEvent(QFocusEvent* evento) {
  QAbstractScrollArea::focusInEvent(evento);
  piscar(true);
  viewport()->update();
}

void Quadro::focusOutEvent(QFocusEvent* evento) {
  QAbstractScrollArea::focusOutEvent(evento);
  // A dialog, a menu or another window took the keyboard, and with it the mouse.
  terminararrasto();
  piscar(false);
  folha_.fecharpasso();
  viewport()->update();
}

// ---- moving -----------------------------------------------------------------

Posicao Quadro::destino(Mover para) const {
  return lumivara::destino(folha_, diagrama_, cursor_, para, xdesejado_,
                           static_cast<std::size_t>(linhasvisiveis()));
}

// The first move up or down stores the cursor's x, and the following ones reuse it, so passing
// through a short line does not lose the column. Other moves set it back to -1, which means the
// cursor's own x.
void Quadro::mover(Mover para, bool estender) {
  const bool vertical = lumivara::vertical(para);
  if (vertical && xdesejado_ < 0) xdesejado_ = diagrama_.x(cursor_);
  if (!vertical) xdesejado_ = -1;
  if (!estender && temselecao() && (para == Mover::CharAnterior || para == Mover::CharSeguinte)) {
    // An arrow ends a selection at its own side.
    cursor_ = para == Mover::CharAnterior ? std::min(ancora_, cursor_) : std::max(ancora_, cursor_);
  } else {
    cursor_ = destino(para);
  }
  if (!estender) ancora_ = cursor_;
  if (para == Mover::PaginaAnterior || para == Mover::PaginaSeguinte) {
    const int passo = linhasvisiveis();
    // A page move scrolls the view by as much as the cursor moves, which keeps the cursor at about
    // the same height; mostrar, in cursormudou, corrects what is left at the ends of the text.
    verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                  (para == Mover::PaginaAnterior ? -passo : passo));
  }
  folha_.fecharpasso();
  cursormudou();
}

// ---- keys, input methods ------------------------------------------------------

bool Quadro::viewportEvent(QEvent* evento) {
  if (evento->type() == QEvent::ToolTip) {
    // The messages of the marks under the mouse.
    const auto* ajuda = static_cast<QHelpEvent*>(evento);
    const lumivara::Posicao p = posicaoem(ajuda->pos(), true);
    std::size_t de = 0, ate = 0;
    const QString mensagens = marcas_.mensagensem(p, &de, &ate);
    if (temligacoes(mensagens)) {
      // A tooltip the mouse can go into, to click the section it names.
      QToolTip::hideText();
      // Made at the first need and kept, with the connection made at the same time, so a click
      // does not emit ligacao more than once.
      if (!dica_) {
        dica_ = new Dica(this);
        connect(dica_, &Dica::ligacao, this, &Quadro::ligacao);
      }
      // The marked stretch is [de, ate), so its last character is at ate - 1. Joining both boxes
      // gives the area the tooltip belongs to, turned into screen coordinates below.
      const QRect palavra = caixade({p.linha, de}).united(caixade({p.linha, ate - 1}));
      dica_->mostrar(mensagens, ajuda->globalPos(),
                     QRect(viewport()->mapToGlobal(palavra.topLeft()), palavra.size()));
      return true;
    }
    if (dica_) dica_->hide();
    if (mensagens.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(ajuda->globalPos(), mensagens, viewport());
    return true;
  }
  return QAbstractScrollArea::viewportEvent(evento);
}

bool Quadro::event(QEvent* evento) {
  const auto tipo = evento->type();
  // The mouse is gone from the editor: its release will not come here.
  if (tipo == QEvent::WindowBlocked || tipo == QEvent::WindowDeactivate || tipo == QEvent::Hide ||
      tipo == QEvent::UngrabMouse)
    terminararrasto();
  if (dica_ && (tipo == QEvent::KeyPress || tipo == QEvent::Hide || tipo == QEvent::WindowBlocked))
    dica_->hide();
  if (tipo == QEvent::KeyPress || tipo == QEvent::ShortcutOverride) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tipo == QEvent::KeyPress && !somenteleitura_ && lumivara::tabulacao(*tecla)) {
      // Tab types a tab character instead of moving the focus.
      keyPressEvent(tecla);
      return true;
    }
    // The editing keys belong to the editor, not to window shortcuts.
    if (tipo == QEvent::ShortcutOverride && lumivara::teclapropria(*tecla) &&
        !(somenteleitura_ && lumivara::edita(lumivara::acaodatecla(*tecla)))) {
      // Accepting a ShortcutOverride makes Qt send the key on as a KeyPress instead of running a
      // shortcut. When reading only, the editing keys are not claimed, so the window's shortcuts
      // can still have them.
      tecla->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(evento);
}

// Cases that break are accepted at the end, including Ignorar, which swallows the key. Nenhuma
// and, when reading only, the editing keys go to the base class and return without that accept.
void Quadro::keyPressEvent(QKeyEvent* evento) {
  using Tipo = lumivara::AcaoDeTecla::Tipo;
  const lumivara::AcaoDeTecla acao = lumivara::acaodatecla(*evento);
  if (somenteleitura_ && lumivara::edita(acao)) {
    QAbstractScrollArea::keyPressEvent(evento);
    return;
  }
  switch (acao.tipo) {
    case Tipo::Nenhuma: QAbstractScrollArea::keyPressEvent(evento); return;
    case Tipo::Ignorar: break;
    case Tipo::Mover: mover(acao.para, false); break;
    case Tipo::Estender: mover(acao.para, true); break;
    case Tipo::Apagar: apagar(acao.para); break;
    case Tipo::Desfazer: undo(); break;
    case Tipo::Refazer: redo(); break;
    case Tipo::Recortar: cut(); break;
    case Tipo::Copiar: copy(); break;
    case Tipo::Colar: paste(); break;
    case Tipo::SelecionarTudo: selectAll(); break;
    case Tipo::Quebra:
      // Ends the run of typing before the break, so undoing can take the break without the words
      // before it.
      folha_.fecharpasso();
      substituirselecao(std::string_view(&Folha::kQuebra, 1));
      break;
    case Tipo::Tabulacao: substituirselecao("\t", Juntar::digitacao); break;
    case Tipo::Digitar:
      // A character without a byte types nothing and leaves the selection alone; bytesde has
      // already emitted semcodigo.
      if (const std::optional<std::string> bytes = bytesde(evento->text()))
        substituirselecao(*bytes, Juntar::digitacao);
      break;
  }
  evento->accept();
}

void Quadro::inputMethodEvent(QInputMethodEvent* evento) {
  if (somenteleitura_) {
    evento->ignore();
    return;
  }
  if (!evento->commitString().isEmpty()) {
    if (const std::optional<std::string> bytes = bytesde(evento->commitString()))
      substituirselecao(*bytes, Juntar::digitacao);
  }
  // Text being composed stays out of folha_; it is laid out at the cursor until it is committed.
  // The committed part goes in first, because it moves the cursor to where the new composition
  // belongs.
  if (evento->preeditString() != preedicao_) {
    preedicao_ = evento->preeditString();
    diagrama_.definirpreedicao(preedicao_, cursor_);
  }
  viewport()->update();
  evento->accept();
}

QVariant Quadro::inputMethodQuery(Qt::InputMethodQuery consulta) const {
  // Start of the window of the line shown to the input method: column 2500 gives 1500, and column
  // 300 gives 0. It cannot exceed the cursor's column, so the substr below stays inside the line
  // while the cursor does.
  const std::size_t arredor = cursor_.coluna - std::min(cursor_.coluna, kArredor);
  switch (consulta) {
    case Qt::ImEnabled: return true;
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImFont: return font();
    case Qt::ImCursorRectangle: {
      const QPointF o = origem();
      const int x = inteiro(o.x() + diagrama_.x(cursor_));
      const int y = inteiro(o.y() + static_cast<qreal>(cursor_.linha) * alturadalinha());
      // origem counts from the viewport, while the input method expects coordinates of the whole
      // widget.
      return QRect(x, y, 1, alturadalinha()).translated(viewport()->pos());
    }
    // The cursor's line around the cursor; positions count from its start.
    case Qt::ImCursorPosition: return static_cast<int>(cursor_.coluna - arredor);
    case Qt::ImAnchorPosition: {
      const std::size_t a = ancora_.linha == cursor_.linha ? ancora_.coluna : cursor_.coluna;
      // An anchor outside the window is moved to its edge: with the cursor at 2500, an anchor at
      // column 100 becomes 1500 and is told as 0. An anchor in another line is told as being at
      // the cursor.
      return static_cast<int>(std::clamp(a, arredor, arredor + 2 * kArredor) - arredor);
    }
    case Qt::ImSurroundingText:
      return lumivara::textodelinhas(folha_.pedaco(cursor_.linha).substr(arredor, 2 * kArredor));
    case Qt::ImCurrentSelection: return selectedText();
    default: return QAbstractScrollArea::inputMethodQuery(consulta);
  }
}

// ---- mouse ------------------------------------------------------------------

void Quadro::mousePressEvent(QMouseEvent* evento) {
  // A click ends the text being composed where it is, as other editors do.
  if (!preedicao_.isEmpty()) QGuiApplication::inputMethod()->commit();
  // Found after the commit, which may insert text and shift what lies under the mouse.
  const Posicao p = posicaoem(evento->position().toPoint());
  folha_.fecharpasso();
  xdesejado_ = -1;
  if (evento->button() == Qt::LeftButton) {
    cursor_ = p;
    // With Shift held the anchor stays, so the click extends the selection to the mouse.
    if (!(evento->modifiers() & Qt::ShiftModifier)) ancora_ = p;
    arrastando_ = true;
    porpalavras_ = false;
    cursormudou();
  } else if (evento->button() == Qt::MiddleButton && !somenteleitura_ &&
             QApplication::clipboard()->supportsSelection()) {
    const QString texto = QApplication::clipboard()->text(QClipboard::Selection);
    if (!texto.isEmpty()) {
      // An empty selection at the mouse makes colar insert there instead of replacing what was
      // selected.
      cursor_ = ancora_ = p;
      colar(texto);
    }
  }
  evento->accept();
}

void Quadro::mouseMoveEvent(QMouseEvent* evento) {
  if (!arrastando_) return;
  if (!(evento->buttons() & Qt::LeftButton)) {
    // The button was released where the editor could not see it.
    terminararrasto();
    return;
  }
  const QPoint ponto = evento->position().toPoint();
  const Posicao p = posicaoem(ponto);
  if (porpalavras_) {
    // A drag that began with a double click selects whole words.
    Posicao inicio, fim;
    lumivara::corrida(folha_.pedaco(p.linha), p, true, inicio, fim);
    // The word first clicked stays selected in both directions. If it is [4, 7), dragging to a
    // word at [10, 14) gives anchor 4 and cursor 14, and dragging back to one at [0, 3) gives
    // anchor 7 and cursor 0.
    if (p < palavra_[0]) {
      ancora_ = palavra_[1];
      cursor_ = inicio;
    } else {
      ancora_ = palavra_[0];
      cursor_ = std::max(fim, palavra_[1]);
    }
  } else {
    cursor_ = p;
  }
  // Outside the viewport the timer keeps the drag going while the mouse is still. It is not
  // started again while it runs, as its own ticks come through here too.
  if (viewport()->rect().contains(ponto))
    rolagem_.stop();
  else if (!rolagem_.isActive())
    rolagem_.start(50, this);
  cursormudou();
}

void Quadro::mouseReleaseEvent(QMouseEvent* evento) {
  if (evento->button() == Qt::LeftButton) terminararrasto();
}

// Reached from a release, a loss of focus or a blocked window, sometimes more than one for the
// same drag; arrastando_ lets the first do the work. The selection clipboard, where the platform
// has one, is filled here once and not at each move.
void Quadro::terminararrasto() {
  if (!arrastando_) return;
  arrastando_ = false;
  rolagem_.stop();
  if (temselecao() && QApplication::clipboard()->supportsSelection())
    QApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
}

void Quadro::mouseDoubleClickEvent(QMouseEvent* evento) {
  if (evento->button() != Qt::LeftButton) return;
  const Posicao p = posicaoem(evento->position().toPoint());
  const std::string_view linha = folha_.pedaco(p.linha);
  // The run of word characters, or of other characters, under the mouse.
  Posicao inicio = p, fim = p;
  // Past the end of a line there is no byte to classify, so nothing is selected. In "foo  bar", a
  // double click on column 4, a blank, selects the two blanks, [3, 5).
  if (p.coluna < linha.size())
    lumivara::corrida(linha, p, lumivara::depalavra(linha[p.coluna]), inicio, fim);
  ancora_ = palavra_[0] = inicio;
  cursor_ = palavra_[1] = fim;
  // Qt sends this event in place of the second press, and the first release has already ended the
  // drag, so it is begun again here, now by whole words.
  arrastando_ = true;
  porpalavras_ = true;
  xdesejado_ = -1;
  folha_.fecharpasso();
  cursormudou();
}

void Quadro::contextMenuEvent(QContextMenuEvent* evento) {
  // The menu lives on the stack: exec returns after it closes, and its actions and their
  // connections go with it. What is enabled is decided once, before it opens.
  QMenu menu(this);
  const auto item = [&menu](const QString& legenda, const QKeySequence& atalho, bool ativo,
                            auto&& acao) {
    QAction* a = menu.addAction(legenda);
    a->setShortcut(atalho);
    a->setEnabled(ativo);
    QObject::connect(a, &QAction::triggered, acao);
  };
  const bool texto = !QApplication::clipboard()->text().isEmpty();
  const bool editavel = !somenteleitura_;
  item(QStringLiteral("&Desfazer"), QKeySequence::Undo, editavel && folha_.podedesfazer(),
       [this] { undo(); });
  item(QStringLiteral("&Refazer"), QKeySequence::Redo, editavel && folha_.poderefazer(),
       [this] { redo(); });
  menu.addSeparator();
  item(QStringLiteral("Recor&tar"), QKeySequence::Cut, editavel && temselecao(), [this] { cut(); });
  item(QStringLiteral("&Copiar"), QKeySequence::Copy, temselecao(), [this] { copy(); });
  item(QStringLiteral("C&olar"), QKeySequence::Paste, editavel && texto, [this] { paste(); });
  item(QStringLiteral("&Excluir"), QKeySequence::Delete, editavel && temselecao(), [this] {
    folha_.fecharpasso();
    substituirselecao({});
  });
  menu.addSeparator();
  // The window takes Ctrl+A for opening a file; its Ctrl+T selects all.
  item(QStringLiteral("Selecionar &tudo"), QKeySequence(Qt::CTRL | Qt::Key_T), true,
       [this] { selectAll(); });
  menu.exec(evento->globalPos());
}
