/*
 * Turns the Windows-1252 bytes of the editors into Qt text and carries their lines between a
 * Quadro and a file. Loading goes through lerconteudo and decodificar before the editor takes the
 * bytes; saving encodes the viewed lines one by one as gravartexto asks for them.
 */
#include "workbench/texto.h"

#include <string>

#include "util/arquivo.h"
#include "util/cp1252.h"
#include "util/formato.h"
#include "util/gravacao.h"
#include "workbench/quadro.h"

namespace lumivara {

QString qtdecp1252(std::string_view texto) {
  return QString::fromStdU16String(cp1252parautf16(texto));
}

QString textodelinhas(std::string_view bytes) {
  std::u16string texto = cp1252parautf16(bytes);
  // Both cases look at the original character in one pass; replacing CR first and LF afterwards
  // would turn the new line breaks into marks too.
  for (char16_t& c : texto) {
    if (c == u'\n')
      c = kMarcaLF;
    else if (c == u'\r')
      c = u'\n';
  }
  return QString::fromStdU16String(texto);
}

QString mensagemsemcodigo(char32_t caractere) {
  return QString::fromStdString(mensagemsemcodigoutf8(caractere, QChar::isPrint(caractere)));
}

QString mensagemsemcodigo(char32_t caractere, const QString& onde) {
  return mensagemsemcodigo(caractere) + QStringLiteral(u" não pode entrar ") + onde;
}

std::span<const std::string_view> linhasdoeditor(const Quadro& editor) {
  return editor.folha().linhasvistas();
}

std::size_t contarlinhas(const Quadro& editor) { return editor.folha().linhas(); }

void carregareditor(Quadro& editor, const std::filesystem::path& arquivo, Formato& formato) {
  std::string bytes;
  try {
    lerconteudo(arquivo, bytes);
  } catch (...) {
    editor.clear();
    formato = {};
    if (!bytes.empty()) editor.carregar(std::move(bytes));
    throw;
  }
  // Decoding comes before any change to the editor, so an exception here leaves the old text and
  // formato in place.
  const Formato lido = decodificar(bytes);
  editor.carregar(std::move(bytes));
  formato = lido;
}

void gravareditor(const Quadro& editor, const std::filesystem::path& arquivo,
                  const Formato& formato) {
  const std::span<const std::string_view> linhas = linhasdoeditor(editor);
  gravartexto(
      arquivo,
      [linhas, &formato](const Linhaproduzida& linha) {
        std::string memoria;
        for (std::string_view l : linhas) linha(codificar(l, formato, memoria));
      },
      fimdelinha(formato));
}

}  // namespace lumivara
