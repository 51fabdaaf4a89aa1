#include "editor/quadroacessivel.h"

#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/quadro.h"
#include "editor/texto.h"
#include "util/cp1252.h"

using lumivara::Posicao;

namespace {

int inteiro(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

// How far either side of a place characters, words and sentences are looked
// for: a line of millions of characters is not converted and searched whole
// for each question.
constexpr std::size_t kJanela = 2000;

// Whether a word starts in the line: it holds a letter or a digit.
bool temletra(std::string_view linha) {
  return std::any_of(linha.begin(), linha.end(), [](char byte) {
    const char32_t c = lumivara::cp1252paraunicode(static_cast<unsigned char>(byte));
    return QChar::isLetter(c) || QChar::isDigit(c);
  });
}

// The item before (lado -1), at (0) or after (1) the place k of texto: the
// stretches between the places where Qt's search of kind tipo finds an item
// starting or ending (a word or the run between two words, a sentence, a
// character), and the two ends of texto. Empty, with -1, when there is none.
std::pair<int, int> vizinho(const QString& texto, int k, QTextBoundaryFinder::BoundaryType tipo,
                            int lado) {
  std::vector<int> marcos{0};
  QTextBoundaryFinder busca(tipo, texto);
  for (int p = busca.toNextBoundary(); p > 0; p = busca.toNextBoundary()) {
    if (p == texto.size() || (busca.boundaryReasons() &
                              (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)))
      marcos.push_back(p);
  }
  if (marcos.back() != texto.size()) marcos.push_back(static_cast<int>(texto.size()));
  // The last mark at or before k.
  const auto i = static_cast<std::size_t>(std::upper_bound(marcos.begin(), marcos.end(), k) -
                                          marcos.begin() - 1);
  if (lado < 0 && i > 0) return {marcos[i - 1], marcos[i]};
  if (lado == 0 && i + 1 < marcos.size()) return {marcos[i], marcos[i + 1]};
  if (lado > 0 && i + 2 < marcos.size()) return {marcos[i + 1], marcos[i + 2]};
  return {-1, -1};
}

}  // namespace

QuadroAcessivel::QuadroAcessivel(Quadro* quadro)
    : QAccessibleWidget(quadro, QAccessible::EditableText) {}

QAccessibleInterface* QuadroAcessivel::fabrica(const QString& classe, QObject* objeto) {
  if (classe != QLatin1String("Quadro")) return nullptr;
  Quadro* quadro = qobject_cast<Quadro*>(objeto);
  return quadro ? new QuadroAcessivel(quadro) : nullptr;
}

void QuadroAcessivel::instalar() { QAccessible::installFactory(&fabrica); }

Quadro* QuadroAcessivel::quadro() const { return static_cast<Quadro*>(widget()); }

// ---- the interface -------------------------------------------------------------

void* QuadroAcessivel::interface_cast(QAccessible::InterfaceType tipo) {
  if (tipo == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (tipo == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(tipo);
}

QAccessible::State QuadroAcessivel::state() const {
  QAccessible::State estado = QAccessibleWidget::state();
  estado.editable = !quadro()->isReadOnly();
  estado.readOnly = quadro()->isReadOnly();
  estado.multiLine = true;
  estado.selectableText = true;
  return estado;
}

QString QuadroAcessivel::text(QAccessible::Text tipo) const {
  if (tipo == QAccessible::Value) return quadro()->toPlainText();
  // What a diagnostic says about the cursor's line.
  if (tipo == QAccessible::Description) {
    const QString mensagens = quadro()->mensagensdalinha(quadro()->cursor().linha);
    if (!mensagens.isEmpty()) return mensagens;
  }
  return QAccessibleWidget::text(tipo);
}

void QuadroAcessivel::setText(QAccessible::Text tipo, const QString& texto) {
  if (tipo == QAccessible::Value)
    replaceText(0, characterCount(), texto);
  else
    QAccessibleWidget::setText(tipo, texto);
}

// ---- cursor and selection ------------------------------------------------------

std::size_t QuadroAcessivel::lugar(int deslocamento) const {
  if (deslocamento == -2) return quadro()->deslocamento(quadro()->cursor());
  if (deslocamento < 0) return quadro()->caracteres();
  return static_cast<std::size_t>(deslocamento);
}

void QuadroAcessivel::selection(int indice, int* inicio, int* fim) const {
  *inicio = *fim = 0;
  const Quadro* q = quadro();
  if (indice != 0 || !q->temselecao()) return;
  const Posicao de = std::min(q->ancora(), q->cursor());
  const Posicao ate = std::max(q->ancora(), q->cursor());
  *inicio = inteiro(q->deslocamento(de));
  *fim = inteiro(q->deslocamento(ate));
}

int QuadroAcessivel::selectionCount() const { return quadro()->temselecao() ? 1 : 0; }

// One selection only: adding one replaces it.
void QuadroAcessivel::addSelection(int inicio, int fim) { setSelection(0, inicio, fim); }

void QuadroAcessivel::removeSelection(int indice) {
  if (indice != 0) return;
  const Posicao c = quadro()->cursor();
  quadro()->selecionar(c, c);
}

void QuadroAcessivel::setSelection(int indice, int inicio, int fim) {
  if (indice != 0) return;
  quadro()->selecionar(quadro()->posicaode(lugar(inicio)), quadro()->posicaode(lugar(fim)));
}

int QuadroAcessivel::cursorPosition() const {
  return inteiro(quadro()->deslocamento(quadro()->cursor()));
}

void QuadroAcessivel::setCursorPosition(int posicao) {
  const Posicao p = quadro()->posicaode(lugar(posicao));
  quadro()->selecionar(p, p);
}

// ---- text --------------------------------------------------------------------------

QString QuadroAcessivel::text(int inicio, int fim) const {
  const std::size_t de = lugar(inicio), ate = lugar(fim);
  if (de >= ate) return {};
  const Quadro* q = quadro();
  return lumivara::textodelinhas(q->folha().trecho(q->posicaode(de), q->posicaode(ate)));
}

int QuadroAcessivel::characterCount() const { return inteiro(quadro()->caracteres()); }

QString QuadroAcessivel::item(int lado, int deslocamento, QAccessible::TextBoundaryType tipo,
                              int* inicio, int* fim) const {
  *inicio = *fim = -1;
  const Quadro* q = quadro();
  const lumivara::Folha& folha = q->folha();
  const std::size_t total = q->caracteres();
  const std::size_t onde = lugar(deslocamento);
  if (total == 0 || onde > total) return {};
  if (tipo == QAccessible::NoBoundary) {
    if (lado != 0) return {};
    *inicio = 0;
    *fim = inteiro(total);
    return text(0, *fim);
  }
  const Posicao p = q->posicaode(onde);
  std::size_t comeco = onde - p.coluna;  // of the line of p
  if (tipo == QAccessible::LineBoundary || tipo == QAccessible::ParagraphBoundary) {
    // A line with the break after it.
    if ((lado < 0 && p.linha == 0) || (lado > 0 && p.linha + 1 == folha.pedacos())) return {};
    const std::size_t linha = p.linha + lado;
    if (lado < 0) comeco -= folha.pedaco(linha).size() + 1;
    if (lado > 0) comeco += folha.pedaco(p.linha).size() + 1;
    const std::size_t tamanho = folha.pedaco(linha).size() + (linha + 1 < folha.pedacos() ? 1 : 0);
    *inicio = inteiro(comeco);
    *fim = inteiro(comeco + tamanho);
    return text(*inicio, *fim);
  }
  // The line of the place with the lines either side, breaks included: no
  // character, word or sentence crosses a line break, so Qt finds the same
  // in them as in the whole text. Only the run between two words may span
  // lines: the lines without a word it crosses are taken in too.
  const bool palavras = tipo == QAccessible::WordBoundary;
  std::size_t primeira = p.linha;
  while (primeira > 0 && (primeira == p.linha || (palavras && !temletra(folha.pedaco(primeira))))) {
    --primeira;
    comeco -= folha.pedaco(primeira).size() + 1;
  }
  std::size_t ultima = std::min(p.linha + 1, folha.pedacos() - 1);
  while (palavras && ultima + 1 < folha.pedacos() && !temletra(folha.pedaco(ultima))) ++ultima;
  const Posicao ate = ultima + 1 < folha.pedacos() ? Posicao{ultima + 1, 0} : folha.fim();
  // Around the place only, when the lines are long: the window's edges stand
  // for the text's, so an item longer than the window is cut there.
  std::size_t final = q->deslocamento(ate);
  Posicao desde{primeira, 0};
  if (final - comeco > 2 * kJanela) {
    comeco = std::max(comeco, onde - std::min(onde, kJanela));
    final = std::min(final, onde + kJanela);
    desde = q->posicaode(comeco);
  }
  const QString linhas = lumivara::textodelinhas(folha.trecho(desde, q->posicaode(final)));
  const auto busca = palavras                                ? QTextBoundaryFinder::Word
                     : tipo == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                             : QTextBoundaryFinder::Grapheme;
  const auto [de, a] = vizinho(linhas, inteiro(onde - comeco), busca, lado);
  if (de < 0) return {};
  *inicio = inteiro(comeco) + de;
  *fim = inteiro(comeco) + a;
  return linhas.mid(de, a - de);
}

QString QuadroAcessivel::textBeforeOffset(int deslocamento, QAccessible::TextBoundaryType tipo,
                                          int* inicio, int* fim) const {
  return item(-1, deslocamento, tipo, inicio, fim);
}

QString QuadroAcessivel::textAfterOffset(int deslocamento, QAccessible::TextBoundaryType tipo,
                                         int* inicio, int* fim) const {
  return item(1, deslocamento, tipo, inicio, fim);
}

QString QuadroAcessivel::textAtOffset(int deslocamento, QAccessible::TextBoundaryType tipo,
                                      int* inicio, int* fim) const {
  return item(0, deslocamento, tipo, inicio, fim);
}

QString QuadroAcessivel::attributes(int deslocamento, int* inicio, int* fim) const {
  // Plain text: one font and one colour throughout.
  *inicio = *fim = deslocamento;
  return {};
}

// ---- geometry ---------------------------------------------------------------------

QRect QuadroAcessivel::characterRect(int deslocamento) const {
  const Quadro* q = quadro();
  const QRect caixa = q->caixade(q->posicaode(lugar(deslocamento)));
  return QRect(q->viewport()->mapToGlobal(caixa.topLeft()), caixa.size());
}

int QuadroAcessivel::offsetAtPoint(const QPoint& ponto) const {
  const Quadro* q = quadro();
  const QPoint local = q->viewport()->mapFromGlobal(ponto);
  if (!q->viewport()->rect().contains(local)) return -1;
  return inteiro(q->deslocamento(q->posicaoem(local, true)));
}

void QuadroAcessivel::scrollToSubstring(int inicio, int fim) {
  // The end first, so that a text wider or taller than the view shows its start.
  quadro()->mostrar(quadro()->posicaode(lugar(fim)));
  quadro()->mostrar(quadro()->posicaode(lugar(inicio)));
}

// ---- editing ----------------------------------------------------------------------

void QuadroAcessivel::deleteText(int inicio, int fim) { replaceText(inicio, fim, {}); }

void QuadroAcessivel::insertText(int deslocamento, const QString& texto) {
  replaceText(deslocamento, deslocamento, texto);
}

void QuadroAcessivel::replaceText(int inicio, int fim, const QString& texto) {
  if (quadro()->isReadOnly()) return;
  Quadro* q = quadro();
  q->substituir(q->posicaode(lugar(inicio)), q->posicaode(lugar(fim)), texto);
}
