/*
 * Shows the help document with a list of its sections and a search that ignores accents. abrir()
 * has to run first: it loads the text, the sections and a folded copy of each line, on which
 * irpara() and buscar() work. The list and the caret follow each other through signals, and
 * movendo_ is raised around each programmatic move so that one does not set off the other. Lines
 * count from 1 in the sections and from 0 in the editor, so code that crosses between them adds or
 * takes one.
 */
#include "workbench/documentoajuda.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "editor/quadro.h"
#include "editor/texto.h"
#include "translator/linhas.h"
#include "util/cp1252.h"
#include "util/dobra.h"
#include "workbench/caixadeerro.h"

// A resource of a static library is registered only when something names it.
static void iniciarrecursosdeajuda() { Q_INIT_RESOURCE(ajuda); }

namespace {

// The heading a link or the list went to.
const QColor kDestaque(0xFF, 0xF0, 0x99);

// Lines kept above a place the search scrolls into view.
constexpr std::size_t kContexto = 3;

}  // namespace

QStringList TDocumentoAjuda::lugares;

// The result has at least one entry, which abrir() needs when it names the last place in its
// error.
QStringList TDocumentoAjuda::lugaresdodocumento() {
  if (!lugares.isEmpty()) return lugares;
  return {QStringLiteral(":/ajuda-lumivara.txt"), instalado()};
}

QString TDocumentoAjuda::instalado() {
  // Relative to the program, as the package lays them out.
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral(LUMIVARA_AJUDA_INSTALADA)));
}

TDocumentoAjuda::TDocumentoAjuda(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("documentoajuda"));
  setWindowTitle(QStringLiteral(u"Ajuda do Código Lumivara"));
  resize(1000, 640);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);

  auto* divisao = new QSplitter(this);
  auto* coluna = new QVBoxLayout(this);
  coluna->addWidget(divisao);

  auto* esquerda = new QWidget(divisao);
  auto* colunadalista = new QVBoxLayout(esquerda);
  colunadalista->setContentsMargins(0, 0, 0, 0);
  auto* titulodalista = new QLabel(QStringLiteral(u"&Seções:"), esquerda);
  colunadalista->addWidget(titulodalista);
  lista = new QListWidget(esquerda);
  lista->setObjectName(QStringLiteral("secoes"));
  // A long title goes on in a second row instead of being cut: the list
  // keeps its width, and the text its 80 columns, on a small screen too.
  lista->setWordWrap(true);
  lista->setTextElideMode(Qt::ElideNone);
  lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lista->setResizeMode(QListView::Adjust);
  titulodalista->setBuddy(lista);
  colunadalista->addWidget(lista);

  auto* direita = new QWidget(divisao);
  auto* colunadotexto = new QVBoxLayout(direita);
  colunadotexto->setContentsMargins(0, 0, 0, 0);
  auto* linhadabusca = new QHBoxLayout;
  auto* rotulo = new QLabel(QStringLiteral("&Procurar:"), direita);
  busca = new QLineEdit(direita);
  busca->setObjectName(QStringLiteral("busca"));
  busca->setClearButtonEnabled(true);
  rotulo->setBuddy(busca);
  anterior = new QPushButton(QStringLiteral("&Anterior"), direita);
  anterior->setObjectName(QStringLiteral("anterior"));
  proxima = new QPushButton(QStringLiteral(u"Pró&xima"), direita);
  proxima->setObjectName(QStringLiteral("proxima"));
  for (QWidget* w : std::initializer_list<QWidget*>{rotulo, busca, anterior, proxima})
    linhadabusca->addWidget(w);
  colunadotexto->addLayout(linhadabusca);
  situacao = new QLabel(direita);
  situacao->setObjectName(QStringLiteral("situacao"));
  situacao->setTextFormat(Qt::PlainText);
  situacao->setWordWrap(true);
  situacao->hide();
  colunadotexto->addWidget(situacao);
  texto = new Quadro(direita);
  texto->setObjectName(QStringLiteral("texto"));
  texto->setReadOnly(true);
  colunadotexto->addWidget(texto);

  divisao->addWidget(esquerda);
  divisao->addWidget(direita);
  // Extra width goes to the text alone; the list keeps its own.
  divisao->setStretchFactor(1, 1);
  divisao->setSizes({340, 660});

  connect(busca, &QLineEdit::returnPressed, this, [this] { buscar(); });
  // What the last search said is about the old text, so it goes as soon as the box changes.
  connect(busca, &QLineEdit::textChanged, situacao, &QWidget::hide);
  connect(proxima, &QPushButton::clicked, this, [this] { buscar(); });
  connect(anterior, &QPushButton::clicked, this, [this] { buscar(true); });
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
    busca->setFocus();
    busca->selectAll();
  });
  connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
          [this] { buscar(); });
  connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
          [this] { buscar(true); });
  // Without the test of movendo_, a row set by cursornotexto() would call irpara() and pull the
  // caret back to the section's heading.
  connect(lista, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (!movendo_ && item) irpara(item->data(Qt::UserRole).toString());
  });
  connect(texto, &Quadro::cursorPositionChanged, this, &TDocumentoAjuda::cursornotexto);
}

void TDocumentoAjuda::abrir() {
  if (!secoes_.empty()) return;
  // Has to come before the places are tried, or the path that starts with ":/" would not open.
  iniciarrecursosdeajuda();
  std::optional<QByteArray> bytes;
  const QStringList onde = lugaresdodocumento();
  for (const QString& lugar : onde) {
    QFile arquivo(lugar);
    if (arquivo.open(QIODevice::ReadOnly)) {
      bytes = arquivo.readAll();
      break;
    }
  }
  if (!bytes)
    throw lumivara::ErroBancada(
        QStringLiteral(u"Não foi possível ler o documento de ajuda. Ele deveria estar em \"%1\".")
            .arg(QDir::toNativeSeparators(onde.back())));
  std::string documento = lumivara::textodaajuda(bytes->toStdString());
  // The sections are read before the next line moves documento away.
  secoes_ = lumivara::lersecoes(lumivara::Linhas::detexto(documento));
  texto->carregar(std::move(documento));
  const lumivara::Folha& folha = texto->folha();
  // Entry i is line i of the editor. buscar() uses an index and a column found here as the
  // editor's own, so dobrar() has to keep each character in its column.
  dobradas_.clear();
  dobradas_.reserve(folha.pedacos());
  for (std::size_t i = 0; i < folha.pedacos(); ++i)
    dobradas_.push_back(lumivara::dobrar(folha.pedaco(i)));

  // Clearing and filling the list can change its current item, which must not count as a click.
  movendo_ = true;
  lista->clear();
  for (const lumivara::SecaoDaAjuda& s : secoes_) {
    // The number is kept with the item because irpara() looks a section up by it. The two-argument
    // arg() fills both places at once, so a "%1" inside a title stays as it is.
    const QString numero = QString::fromLatin1(s.numero);
    auto* item =
        new QListWidgetItem((s.subsecao() ? QStringLiteral("    %1 %2") : QStringLiteral("%1. %2"))
                                .arg(numero, lumivara::qtdecp1252(s.titulo)),
                            lista);
    item->setData(Qt::UserRole, numero);
    item->setToolTip(item->text().trimmed());  // a long title is cut in the list
  }
  movendo_ = false;
}

bool TDocumentoAjuda::irpara(const QString& numero) {
  const auto i = std::find_if(secoes_.begin(), secoes_.end(),
                              [n = numero.toStdString()](const auto& s) { return s.numero == n; });
  if (i == secoes_.end()) return false;
  const std::size_t linha = i->linha - 1;
  movendo_ = true;
  // The list has one item for each section in the same order, so the section's index is its row.
  lista->setCurrentRow(static_cast<int>(i - secoes_.begin()));
  texto->selecionar({linha, 0}, {linha, 0});
  movendo_ = false;
  texto->destacarlinhas(linha, linha + 1, kDestaque);
  // The scroll bar's value is taken as the first line in view, as buscar() also does. Near the end
  // of the document the bar stops at its maximum, and the heading then stays below the top.
  texto->verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(linha, INT_MAX)));
  return true;
}

bool TDocumentoAjuda::buscar(bool paratras) {
  const auto avisar = [this](const QString& aviso) {
    situacao->setText(aviso);
    situacao->setVisible(!aviso.isEmpty());
  };
  const QString procurado = busca->text();
  if (procurado.isEmpty() || dobradas_.empty()) return false;
  std::string agulha;
  try {
    // Folded the same way as the document's lines, or "secao" would not match. On failure agulha
    // stays empty, the loop is skipped and the search ends as not found.
    agulha = lumivara::dobrar(lumivara::utf16paracp1252(procurado.toStdU16String()));
  } catch (const lumivara::ErroCodificacao&) {
    // A character no line of the document can hold.
  }
  // The selection's two ends in document order, whichever way it was made. After a match it covers
  // that match, so searching on starts past its end and searching back starts before its
  // beginning.
  const lumivara::Posicao de = std::min(texto->ancora(), texto->cursor());
  const lumivara::Posicao ate = std::max(texto->ancora(), texto->cursor());
  const std::size_t n = dobradas_.size();
  constexpr auto npos = std::string::npos;
  // Line by line from the selection, round the end, back to the line it is on.
  for (std::size_t k = 0; !agulha.empty() && k <= n; ++k) {
    const std::size_t linha = paratras ? (de.linha + n - k) % n : (ate.linha + k) % n;
    const std::string& l = dobradas_[linha];
    std::size_t coluna = npos;
    if (!paratras) {
      coluna = l.find(agulha, k == 0 ? ate.coluna : 0);
      // The last round is on the starting line again and takes only what begins before the
      // selection's end. A match that is the only one in the document is thus found again, with
      // the notice that the search went round.
      if (k == n && coluna != npos && coluna >= ate.coluna) coluna = npos;
    } else if (k > 0 || de.coluna > 0) {
      // From column 12 the match has to begin at 11 or before. At column 0 nothing comes before,
      // and 0 - 1 would become npos and search the whole line, so the condition above skips that
      // round.
      coluna = l.rfind(agulha, k == 0 ? de.coluna - 1 : npos);
      if (k == n && coluna != npos && coluna < de.coluna) coluna = npos;
    }
    if (coluna == npos) continue;
    // The search went round if the match lies on the far side of the start, or on the starting
    // line in the last round.
    const bool volta = paratras ? linha > de.linha || (k == n) : linha < ate.linha || (k == n);
    avisar(!volta     ? QString()
           : paratras ? QStringLiteral(u"A busca chegou ao começo e continuou do fim.")
                      : QStringLiteral(u"A busca chegou ao fim e continuou do começo."));
    QScrollBar* barra = texto->verticalScrollBar();
    const auto primeira = static_cast<std::size_t>(barra->value());
    const std::size_t ultima = texto->posicaoem(QPoint(0, texto->viewport()->height() - 1)).linha;
    // movendo_ is not raised here, so the list follows to the section of the match.
    texto->selecionar({linha, coluna}, {linha, coluna + agulha.size()});
    // A place out of view comes with a few lines before it, not at the edge.
    if (linha < primeira || linha > ultima)
      barra->setValue(static_cast<int>(
          std::min<std::size_t>(linha - std::min<std::size_t>(linha, kContexto), INT_MAX)));
    return true;
  }
  avisar(QStringLiteral(u"\"%1\" não aparece na ajuda.").arg(procurado));
  return false;
}

void TDocumentoAjuda::cursornotexto() {
  if (movendo_) return;
  const lumivara::SecaoDaAjuda* s = lumivara::secaodalinha(secoes_, texto->cursor().linha + 1);
  movendo_ = true;
  // Before the first section there is none to show, and row -1 leaves the list with no current
  // item.
  lista->setCurrentRow(s ? static_cast<int>(s - secoes_.data()) : -1);
  movendo_ = false;
}
