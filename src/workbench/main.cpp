// lumivara: the workbench in which Código Lumivara programs are written and
// turned into MS-DOS batch files. lumivara [PROGRAMA] [AJUDA] opens it with
// those files loaded; --help and --version answer as lumivara-compilar does.
#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/terminal.h"
#include "workbench/inicio.h"
#include "workbench/sorteio.h"

namespace {

std::vector<std::string_view> argumentos(int argc, char* argv[]) { return {argv + 1, argv + argc}; }

// Writes the text a request other than opening asks for and gives the exit
// code; nothing for opening.
std::optional<int> responder(const Pedido& pedido) {
  if (pedido.acao == Pedido::Acao::Abrir) return std::nullopt;
  const bool erro = pedido.acao == Pedido::Acao::ErroDeUso;
  const std::string texto = lumivara::paraoterminal(pedido.texto);
  std::FILE* saida = erro ? stderr : stdout;
  const bool escrito =
      std::fwrite(texto.data(), 1, texto.size(), saida) == texto.size() && std::fflush(saida) == 0;
  return erro ? 2 : escrito ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // --help and --version need no display, so they are answered before Qt
  // starts. Qt takes its own options (-platform...) out of argv, so the
  // arguments are read again once it has: only that reading is final.
  const Pedido antes = lerpedido(argumentos(argc, argv));
  if (antes.acao == Pedido::Acao::Ajuda || antes.acao == Pedido::Acao::Versao)
    return *responder(antes);
  lumivara::semeargerador();
  QApplication aplicacao(argc, argv);
  const Pedido pedido = lerpedido(argumentos(argc, argv));
  if (const std::optional<int> saida = responder(pedido)) return *saida;
  const std::unique_ptr<Bancada> bancada = iniciar(pedido.programa, pedido.ajuda);
  return aplicacao.exec();
}
