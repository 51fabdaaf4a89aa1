// The command line read through a table of options: what each argument list
// gives, in order, and the help and usage texts the same table writes.
#include "util/opcoes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "util/literal1252.h"

namespace lumivara {
namespace {

constexpr std::array kComCurtas{
    Opcao{'a', "ajuda", "AJUDA", "a ajuda", 1},
    Opcao{'o', "saida", "SAIDA", "onde grava,\nem duas linhas", 2},
    Opcao{'x', "xis", {}, "sem valor", 3},
    Opcao{'y', "ipsilon", {}, "outra", 4},
    Opcao{'\0', "modo", "auto|outro", "nome longo demais para a coluna", 5},
    Opcao{'j', {}, "N", "sem nome longo", 6},
};
constexpr std::array kUmOperando{Operando{"PROGRAMA", false, {}}};
constexpr LinhaDeComando kCompilar{
    "prog", "Uso: prog [-a AJUDA] PROGRAMA\n", kComCurtas, kUmOperando, "fim das opções"_cp, 21};

constexpr std::array kSoLongas{
    Opcao{'\0', "help", {}, "mostra esta ajuda", 1},
    Opcao{'\0', "version", {}, "mostra a versão"_cp, 2},
};
constexpr std::array kDoisOperandos{Operando{"PROGRAMA", true, "o programa"},
                                    Operando{"AJUDA", true, {}}};
constexpr LinhaDeComando kBancada{
    "banc", "Uso: banc [PROGRAMA] [AJUDA]\n", kSoLongas, kDoisOperandos, {}, 15};

// What the reader gives, one word each: "acao=valor", an operand as itself,
// and a usage error as its first line.
std::string ler(const LinhaDeComando& linha, const std::vector<std::string_view>& argumentos) {
  LeitorDeArgumentos leitor(linha, argumentos);
  std::string lido;
  while (const auto a = leitor.proximo()) {
    if (!lido.empty()) lido += ' ';
    if (a->opcao == nullptr) {
      lido += a->valor;
    } else {
      lido += std::to_string(a->opcao->acao) + "=" + std::string(a->valor);
    }
  }
  EXPECT_FALSE(leitor.proximo()) << "a reader that ended gives nothing more";
  if (!leitor.erro().empty()) {
    if (!lido.empty()) lido += ' ';
    lido += "! " + leitor.erro().substr(0, leitor.erro().find('\n'));
  }
  return lido;
}

TEST(LeitorDeArgumentos, NaOrdemDada) {
  struct Caso {
    const LinhaDeComando* linha;
    std::vector<std::string_view> argumentos;
    std::string_view lido;
  };
  const Caso casos[] = {
      {&kCompilar, {}, ""},
      {&kCompilar, {"p.lum"}, "p.lum"},
      {&kCompilar, {"-a", "A", "p", "--saida", "S"}, "1=A p 2=S"},
      {&kCompilar, {"-aA", "--ajuda=B", "--ajuda="}, "1=A 1=B 1="},
      // A cluster: flags, then one that takes the rest as its value.
      {&kCompilar, {"-xyoS"}, "3= 4= 2=S"},
      {&kCompilar, {"-xo", "S"}, "3= 2=S"},
      // "-" is an operand; "--" ends the options, once.
      {&kCompilar, {"-", "--", "-x", "--", "--xis"}, "- -x -- --xis"},
      {&kCompilar, {"--modo", "auto"}, "5=auto"},
      // An option without a long name is reached by its letter alone.
      {&kCompilar, {"-j", "4", "-j8", "-xj2"}, "6=4 6=8 3= 6=2"},
      {&kCompilar, {"-xq"}, "3= ! prog: opção desconhecida: -q"_cp},
      {&kCompilar, {"--nada=1"}, "! prog: opção desconhecida: --nada=1"_cp},
      {&kCompilar, {"--=x"}, "! prog: opção desconhecida: --=x"_cp},
      {&kCompilar, {"--xis=1"}, "! prog: a opção não aceita argumento: --xis=1"_cp},
      {&kCompilar, {"p", "-a"}, "p ! prog: falta o argumento da opção -a"_cp},
      {&kCompilar, {"-xa"}, "3= ! prog: falta o argumento da opção -a"_cp},
      {&kCompilar, {"--saida"}, "! prog: falta o argumento da opção --saida"_cp},
      // A fault stops the reading: what follows is never looked at.
      {&kCompilar, {"-q", "p"}, "! prog: opção desconhecida: -q"_cp},
      // Without short options a single dash is no cluster.
      {&kBancada, {"-hv", "x"}, "! banc: opção desconhecida: -hv"_cp},
      // --version comes before the fault after it is looked at.
      {&kBancada,
       {"a.lum", "--version", "--nada"},
       "a.lum 2= ! banc: opção desconhecida: --nada"_cp},
      {&kBancada, {"--help=sim"}, "! banc: a opção não aceita argumento: --help=sim"_cp},
  };
  for (const Caso& c : casos) {
    std::string argumentos;
    for (std::string_view a : c.argumentos) argumentos += std::string(a) + " ";
    SCOPED_TRACE(argumentos);
    EXPECT_EQ(ler(*c.linha, c.argumentos), c.lido);
  }
}

TEST(LinhaDeComando, AjudaEErros) {
  EXPECT_EQ(textodeajuda(kCompilar, "Antes.\n", "Depois.\n"),
            "Uso: prog [-a AJUDA] PROGRAMA\n"
            "Antes.\n"
            "\n"
            "  -a, --ajuda AJUDA  a ajuda\n"
            "  -o, --saida SAIDA  onde grava,\n"
            "                     em duas linhas\n"
            "  -x, --xis          sem valor\n"
            "  -y, --ipsilon      outra\n"
            "      --modo auto|outro\n"
            "                     nome longo demais para a coluna\n"
            "  -j N               sem nome longo\n"
            "      --             fim das opções\n"
            "\n"
            "Depois.\n"_cp);
  EXPECT_EQ(textodeajuda(kBancada, "", ""),
            "Uso: banc [PROGRAMA] [AJUDA]\n"
            "\n"
            "  PROGRAMA     o programa\n"
            "  --help       mostra esta ajuda\n"
            "  --version    mostra a versão\n"
            "\n"_cp);

  EXPECT_EQ(errodeuso(kBancada, "mais de um PROGRAMA: ", "b.lum"),
            "banc: mais de um PROGRAMA: b.lum\n"
            "Uso: banc [PROGRAMA] [AJUDA]\n"
            "Use \"banc --help\" para mais informações.\n"_cp);
}

}  // namespace
}  // namespace lumivara
