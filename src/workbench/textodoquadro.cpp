#include "workbench/textodoquadro.h"

#include <string>
#include <utility>

#include "editor/quadro.h"
#include "util/arquivo.h"
#include "util/formato.h"
#include "util/gravacao.h"

namespace lumivara {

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
