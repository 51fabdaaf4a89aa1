#include "workbench/verlote.h"

#include <QFontDatabase>
#include <QKeySequence>
#include <QLabel>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <span>
#include <utility>
#include <vector>

#include "editor/quadro.h"
#include "util/cp1252.h"
#include "util/cp850.h"

namespace {

// Each 850 code as the Windows-1252 byte that is written as it, '?' for the
// codes no byte is written as.
std::array<char, 256> tabela850() {
  std::array<char, 256> tabela{};
  for (unsigned b = 0; b < 256; ++b) tabela[b] = b < 0x80 ? static_cast<char>(b) : '?';
  for (unsigned b = 0x80; b < 256; ++b) {
    if (!lumivara::temcodigo850(static_cast<unsigned char>(b))) continue;
    char c = static_cast<char>(b);
    lumivara::paracp850(std::span<char>(&c, 1));
    tabela[static_cast<unsigned char>(c)] = static_cast<char>(b);
  }
  return tabela;
}

// The listing's lines marked as those of the program line the cursor is on.
const QColor kDestaque(0xFF, 0xF0, 0x99);

// Lines of context kept above the marked ones when they are scrolled into view.
constexpr int kContexto = 2;

}  // namespace

std::string bytesdolote(std::string_view bytes, lumivara::PaginaDoLote pagina) {
  std::string texto(bytes);
  if (pagina == lumivara::PaginaDoLote::Dos850) {
    static const std::array<char, 256> tabela = tabela850();
    for (char& c : texto) c = tabela[static_cast<unsigned char>(c)];
  }
  return texto;
}

TVerLote::TVerLote(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("verlote"));
  setWindowTitle(QStringLiteral("Arquivo de lote do programa"));
  resize(560, 420);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  auto* coluna = new QVBoxLayout(this);
  // The cursor shows where the reader is, and arrows move it line by line.
  listagem = new Quadro(this);
  listagem->setObjectName(QStringLiteral("listagem"));
  listagem->setReadOnly(true);
  listagem->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  coluna->addWidget(listagem);
  falha = new QLabel(this);
  falha->setObjectName(QStringLiteral("falha"));
  falha->setWordWrap(true);
  falha->setTextFormat(Qt::PlainText);
  falha->setStyleSheet(QStringLiteral("color: #a00000"));
  falha->hide();
  coluna->addWidget(falha);
  situacao = new QLabel(this);
  situacao->setObjectName(QStringLiteral("situacao"));
  situacao->setWordWrap(true);
  situacao->setTextFormat(Qt::PlainText);
  coluna->addWidget(situacao);
  connect(listagem, &Quadro::cursorPositionChanged, this, &TVerLote::cursornalistagem);
}

TVerLote::~TVerLote() {
  if (trabalho_.joinable()) trabalho_.join();
}

void TVerLote::construir(std::function<Construido()> construcao,
                         std::function<void(Construido&)> pronto) {
  if (trabalho_.joinable()) {
    // The build under way reads older texts: this one follows it.
    seguinte_ = std::move(construcao);
    prontoseguinte_ = std::move(pronto);
    ++construcoes_;
    return;
  }
  pronto_ = std::move(pronto);
  const std::uint64_t numero = ++construcoes_;
  trabalho_ = std::thread([this, numero, construcao = std::move(construcao)] {
    try {
      construido_ = construcao();
    } catch (...) {
      construido_ = {};
      construido_.falha = std::current_exception();
    }
    QMetaObject::invokeMethod(
        this, [this, numero] { terminar(numero); }, Qt::QueuedConnection);
  });
}

void TVerLote::terminar(std::uint64_t numero) {
  trabalho_.join();
  if (numero == construcoes_) {
    Construido construido = std::move(construido_);
    pronto_(construido);
  } else if (seguinte_) {
    construir(std::exchange(seguinte_, {}), std::exchange(prontoseguinte_, {}));
  }
}

void TVerLote::mostrar(std::string_view bytes, lumivara::PaginaDoLote pagina,
                       const lumivara::MapaDoLote& mapa, const QString& textodafalha) {
  QScrollBar* barra = listagem->verticalScrollBar();
  const int rolagem = barra->value();
  std::string convertidos;
  if (pagina != lumivara::PaginaDoLote::Windows1252) {
    convertidos = bytesdolote(bytes, pagina);
    bytes = convertidos;
  }
  mostrando_ = true;
  atualizarlistagem(bytes);
  mostrando_ = false;
  barra->setValue(rolagem);
  mapa_ = mapa;
  atualizado_ = true;
  destacadas_ = {};
  listagem->destacarlinhas(0, 0, kDestaque);
  situacao->clear();
  falha->setText(textodafalha);
  falha->setVisible(!textodafalha.isEmpty());
}

void TVerLote::atualizarlistagem(std::string_view lote) {
  // The listing's lines end at a CR LF, or a lone CR, as the editor's pieces
  // end at a break. The lines alike at the start and at the end of the old
  // listing and of the new one stay as they are; only those between them
  // are replaced.
  const lumivara::Folha& folha = listagem->folha();
  const std::size_t velhos = folha.pedacos();
  constexpr auto npos = std::string_view::npos;
  const auto depoisdaquebra = [&lote](std::size_t cr, std::size_t fim) {
    return cr + 1 + (cr + 1 < fim && lote[cr + 1] == '\n' ? 1 : 0);
  };
  // Alike at the start: p lines, the new listing's line p starting at s. The
  // last line of either is left to the end.
  std::size_t p = 0, s = 0;
  while (p + 1 < velhos) {
    const std::size_t cr = lote.find('\r', s);
    if (cr == npos || lote.substr(s, cr - s) != folha.pedaco(p)) break;
    s = depoisdaquebra(cr, lote.size());
    ++p;
  }
  // Alike at the end: q lines, the first of them starting at inicio.
  std::size_t q = 0, inicio = lote.size(), fim = lote.size();
  for (bool mais = true; mais && q < velhos - p;) {
    const std::size_t cr = fim == 0 ? npos : lote.rfind('\r', fim - 1);
    std::size_t comeco = s;
    if (cr == npos || cr < s)
      mais = false;  // the new line p: no line of the new listing is left before it
    else
      comeco = depoisdaquebra(cr, fim);
    if (lote.substr(comeco, fim - comeco) != folha.pedaco(velhos - 1 - q)) break;
    ++q;
    inicio = comeco;
    fim = cr;
  }
  // Nothing alike but the empty line after the last break: loaded whole, as
  // a document is opened (one copy and one scan), when that reads the same
  // lines: it stops at a Ctrl-Z, and ends every text with a break.
  if (p == 0 && q <= 1 && lote.ends_with("\r\n") && lote.find('\x1A') == npos) {
    listagem->carregar(std::string(lote));
    return;
  }
  // The lines between, each followed by its break but the text's last.
  std::string meio;
  meio.reserve(inicio - s);
  for (std::size_t i = s; i < inicio;) {
    const std::size_t cr = std::min(lote.find('\r', i), inicio);
    meio.append(lote.substr(i, cr - i));
    if (cr == inicio) break;
    meio += lumivara::Folha::kQuebra;
    i = depoisdaquebra(cr, inicio);
  }
  const lumivara::Posicao ate = q > 0 ? lumivara::Posicao{velhos - q, 0} : folha.fim();
  listagem->reescrever({p, 0}, ate, meio);
}

void TVerLote::desatualizar() {
  // Repeated edits stop here, so the marks and the notice are handled once for each listing.
  if (!atualizado_) return;
  atualizado_ = false;
  marcar({});
  situacao->setText(QStringLiteral(u"O programa mudou: o arquivo de lote será atualizado."));
}

void TVerLote::destacar(std::size_t de, std::size_t ate) {
  if (!atualizado_ || !mapa_) return;
  // The lines after the last one mapped (after a failing line) made nothing
  // in this listing.
  const std::size_t ultima = std::min(ate + 1, mapa_->linhas());
  const lumivara::LinhasDoLote linhas =
      de + 1 > ultima
          ? lumivara::LinhasDoLote{}
          : lumivara::LinhasDoLote{mapa_->dalinha(de + 1).primeira, mapa_->dalinha(ultima).fim};
  marcar(linhas);
  if (!linhas.empty()) {
    situacao->clear();
  } else if (de + 1 > mapa_->linhas() && !falha->text().isEmpty()) {
    situacao->setText(QStringLiteral(u"O arquivo de lote parou antes desta linha do programa."));
  } else if (de == ate) {
    situacao->setText(QStringLiteral(u"A linha %1 do programa não gera nenhuma linha no "
                                     u"arquivo de lote.")
                          .arg(de + 1));
  } else {
    situacao->setText(QStringLiteral(u"As linhas %1 a %2 do programa não geram nenhuma linha no "
                                     u"arquivo de lote.")
                          .arg(de + 1)
                          .arg(ate + 1));
  }
  if (linhas.empty()) return;
  // Scrolled only when no marked line is in view, so that reading through
  // the listing with the cursor does not jump.
  const std::size_t primeiravisivel =
      static_cast<std::size_t>(listagem->verticalScrollBar()->value());
  const std::size_t ultimavisivel =
      listagem->posicaoem(QPoint(0, listagem->viewport()->height() - 1)).linha;
  if (linhas.fim - 1 < primeiravisivel || linhas.primeira > ultimavisivel) {
    const std::size_t topo = linhas.primeira - std::min<std::size_t>(linhas.primeira, kContexto);
    listagem->verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(topo, INT_MAX)));
  }
}

void TVerLote::marcar(lumivara::LinhasDoLote linhas) {
  destacadas_ = linhas.empty() ? lumivara::LinhasDoLote{} : linhas;
  listagem->destacarlinhas(destacadas_.primeira, destacadas_.fim, kDestaque);
}

void TVerLote::cursornalistagem() {
  if (mostrando_ || !atualizado_ || !mapa_) return;
  const lumivara::Posicao primeiro = std::min(listagem->ancora(), listagem->cursor());
  const lumivara::Posicao ultimo = std::max(listagem->ancora(), listagem->cursor());
  const std::size_t inicio = primeiro.linha;
  std::size_t fim = ultimo.linha;
  // A selection that ends at the start of a line does not take that line.
  if (fim > inicio && ultimo.coluna == 0) --fim;
  // The program's batch lines lie together between the header and the help
  // section, so the first and last of them in the selection name the rest.
  const std::vector<std::size_t>& fins = mapa_->fins();
  const std::size_t de = fins.empty() ? 0 : std::max<std::size_t>(inicio, fins.front());
  const std::size_t ate = fins.empty() ? 0 : std::min<std::size_t>(fim + 1, fins.back());
  if (de >= ate) {
    marcar({});
    situacao->setText(
        QStringLiteral(u"Esta parte do arquivo de lote não vem de nenhuma linha do programa."));
    return;
  }
  emit ir(mapa_->linhadoprograma(de) - 1, mapa_->linhadoprograma(ate - 1) - 1);
}
