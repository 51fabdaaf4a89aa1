#include "workbench/verlote.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <array>
#include <span>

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

}  // namespace

QString textodolote(std::string_view bytes, lumivara::PaginaDoLote pagina) {
  QString texto;
  if (pagina == lumivara::PaginaDoLote::Dos850) {
    static const std::array<char16_t, 256> tabela = tabela850();
    texto.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) texto += QChar(tabela[static_cast<unsigned char>(c)]);
  } else {
    texto = QString::fromStdU16String(lumivara::cp1252parautf16(bytes));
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
  listagem->setLineWrapMode(QPlainTextEdit::NoWrap);
  listagem->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  coluna->addWidget(listagem);
}

void TVerLote::mostrar(std::string_view bytes, lumivara::PaginaDoLote pagina) {
  listagem->setPlainText(textodolote(bytes, pagina));
}
