#include "workbench/verlote.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "editor/texto.h"
#include "util/cp1252.h"
#include "util/cp850.h"

namespace {

// Each 850 code's character, from the Windows-1252 bytes that are written as it.
std::array<char16_t, 256> tabela850() {
  std::array<char16_t, 256> tabela{};
  for (unsigned b = 0; b < 256; ++b) {
    tabela[b] = b < 0x80 ? static_cast<char16_t>(b) : u'?';
  }
  for (unsigned b = 0x80; b < 256; ++b) {
    if (!lumivara::temcodigo850(static_cast<unsigned char>(b))) continue;
    char c = static_cast<char>(b);
    lumivara::paracp850(std::span<char>(&c, 1));
    tabela[static_cast<unsigned char>(c)] =
        lumivara::cp1252parautf16(std::string_view(reinterpret_cast<const char*>(&b), 1))[0];
  }
  return tabela;
}

// Lines of context kept above the marked ones when they are scrolled into view.
constexpr int kContexto = 2;

}  // namespace

QString textodolote(std::string_view bytes, lumivara::PaginaDoLote pagina) {
  QString texto;
  if (pagina == lumivara::PaginaDoLote::Dos850) {
    static const std::array<char16_t, 256> tabela = tabela850();
    texto.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) texto += QChar(tabela[static_cast<unsigned char>(c)]);
  } else {
    texto = lumivara::qtdecp1252(bytes);
  }
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (texto.endsWith(u'\n')) texto.chop(1);
  return texto;
}

TVerLote::TVerLote(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("verlote"));
  setWindowTitle(QStringLiteral("Arquivo de lote do programa"));
  resize(560, 420);
  auto* coluna = new QVBoxLayout(this);
  listagem = new QPlainTextEdit(this);
  listagem->setObjectName(QStringLiteral("listagem"));
  listagem->setReadOnly(true);
  // The cursor shows where the reader is, and arrows move it line by line.
  listagem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  listagem->setLineWrapMode(QPlainTextEdit::NoWrap);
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
  connect(listagem, &QPlainTextEdit::cursorPositionChanged, this, &TVerLote::cursornalistagem);
  connect(listagem, &QPlainTextEdit::selectionChanged, this, &TVerLote::cursornalistagem);
}

void TVerLote::mostrar(std::string_view bytes, lumivara::PaginaDoLote pagina,
                       const lumivara::MapaDoLote& mapa, const QString& textodafalha) {
  QScrollBar* barra = listagem->verticalScrollBar();
  const int rolagem = barra->value();
  mostrando_ = true;
  listagem->setPlainText(textodolote(bytes, pagina));
  mostrando_ = false;
  barra->setValue(rolagem);
  mapa_ = mapa;
  atualizado_ = true;
  destacadas_ = {};
  listagem->setExtraSelections({});
  situacao->clear();
  falha->setText(textodafalha);
  falha->setVisible(!textodafalha.isEmpty());
}

void TVerLote::desatualizar() {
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
  const int primeira = static_cast<int>(linhas.primeira);
  const int ultimavisivel =
      listagem->cursorForPosition(QPoint(0, listagem->viewport()->height() - 1)).blockNumber();
  const int primeiravisivel = listagem->verticalScrollBar()->value();
  if (static_cast<int>(linhas.fim) - 1 < primeiravisivel || primeira > ultimavisivel)
    listagem->verticalScrollBar()->setValue(std::max(0, primeira - kContexto));
}

void TVerLote::marcar(lumivara::LinhasDoLote linhas) {
  destacadas_ = linhas.empty() ? lumivara::LinhasDoLote{} : linhas;
  QList<QTextEdit::ExtraSelection> marcas;
  QTextDocument* documento = listagem->document();
  if (!linhas.empty()) {
    const QTextBlock primeira = documento->findBlockByNumber(static_cast<int>(linhas.primeira));
    const QTextBlock ultima = documento->findBlockByNumber(static_cast<int>(linhas.fim) - 1);
    if (primeira.isValid() && ultima.isValid()) {
      QTextEdit::ExtraSelection marca;
      marca.cursor = QTextCursor(documento);
      marca.cursor.setPosition(primeira.position());
      marca.cursor.setPosition(ultima.position() + ultima.length() - 1, QTextCursor::KeepAnchor);
      marca.format.setBackground(QColor(0xFF, 0xF0, 0x99));
      marca.format.setProperty(QTextFormat::FullWidthSelection, true);
      marcas.append(marca);
    }
  }
  listagem->setExtraSelections(marcas);
}

void TVerLote::cursornalistagem() {
  if (mostrando_ || !atualizado_ || !mapa_) return;
  const QTextCursor cursor = listagem->textCursor();
  QTextDocument* documento = listagem->document();
  const int inicio = documento->findBlock(cursor.selectionStart()).blockNumber();
  int fim = documento->findBlock(cursor.selectionEnd()).blockNumber();
  // A selection that ends at the start of a line does not take that line.
  if (fim > inicio &&
      documento->findBlock(cursor.selectionEnd()).position() == cursor.selectionEnd())
    --fim;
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
