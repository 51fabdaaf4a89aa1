#include "workbench/texto.h"

#include <string>

#include "util/arquivo.h"
#include "util/gravacao.h"
#include "util/cp1252.h"
#include "workbench/quadro.h"

namespace lumivara {

QString textodelinhas(std::string_view bytes) {
  std::u16string texto = cp1252parautf16(bytes);
  for (char16_t& c : texto) {
    if (c == u'\n')
      c = kMarcaLF;
    else if (c == u'\r')
      c = u'\n';
  }
  return QString::fromStdU16String(texto);
}

QString mensagemsemcodigo(char32_t caractere, const QString& onde) {
  const QString mostrado = QChar::isPrint(caractere)
                               ? QStringLiteral("\"%1\" ").arg(QString::fromUcs4(&caractere, 1))
                               : QString();
  const QString codigo =
      QString::number(static_cast<uint>(caractere), 16).toUpper().rightJustified(4, u'0');
  return QStringLiteral(u"Caractere %1(U+%2) sem código no Windows-1252 não pode entrar %3")
      .arg(mostrado, codigo, onde);
}

std::span<const std::string_view> linhasdoeditor(const Quadro& editor) {
  return editor.folha().linhasvistas();
}

std::size_t contarlinhas(const Quadro& editor) { return editor.folha().linhas(); }

void carregareditor(Quadro& editor, const std::filesystem::path& arquivo) {
  editor.clear();
  std::string bytes;
  try {
    lerconteudo(arquivo, bytes);
  } catch (...) {
    if (!bytes.empty()) editor.carregar(std::move(bytes));
    throw;
  }
  editor.carregar(std::move(bytes));
}

void gravareditor(const Quadro& editor, const std::filesystem::path& arquivo) {
  const std::span<const std::string_view> linhas = linhasdoeditor(editor);
  gravartexto(arquivo, [linhas](const Linhaproduzida& linha) {
    for (std::string_view l : linhas) linha(l);
  });
}

}  // namespace lumivara
