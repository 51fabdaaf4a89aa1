// The test scripts' way into the one confinement of DOSBox (util/confinamento.h):
// runs a command confined to a drive C folder, in place of this process, so
// that the PID a script holds is the confined run's.
//
//   confinar [--janela] [--leitura PATH]... [--escrita PATH]... UNIDADE -- COMMAND...
//
// The run always ends with the script that started it. Where it cannot be
// confined the reason goes to the error output and COMMAND runs alone.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "util/confinamento.h"
#include "util/cp1252.h"
#include "util/erro.h"

namespace {

int uso() {
  std::fputs(
      "usage: confinar [--janela] [--leitura PATH]... [--escrita PATH]... UNIDADE -- COMMAND...\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  lumivara::Confinamento c;
  c.acompanharpai = true;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    const std::string_view a = argv[i];
    if (a == "--janela") {
      c.janela = true;
    } else if ((a == "--leitura" || a == "--escrita") && i + 1 < argc) {
      (a == "--leitura" ? c.leitura : c.escrita).emplace_back(argv[++i]);
    } else if (!a.empty() && a[0] != '-' && c.unidadec.empty()) {
      c.unidadec = a;
    } else {
      return uso();
    }
  }
  if (c.unidadec.empty() || i + 1 >= argc) return uso();
  const std::vector<std::string> comando(argv + i + 1, argv + argc);
  try {
    const lumivara::Execucao e = lumivara::confinar(c, comando);
    if (!e.aviso.empty())
      std::fprintf(stderr, "confinar: %s\n", lumivara::cp1252parautf8(e.aviso).c_str());
    std::vector<char*> args;
    for (const auto& a : e.argumentos) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    std::fprintf(stderr, "confinar: %s: %s\n", args[0], std::strerror(errno));
    return 127;
  } catch (const lumivara::Erro& e) {
    std::fprintf(stderr, "confinar: %s\n", lumivara::cp1252parautf8(e.what()).c_str());
    return 126;
  }
}
