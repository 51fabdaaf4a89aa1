// lumivara-compilar: the make-executable command of the workbench on the
// command line. It reads a program and optionally a help text as the
// workbench opens documents, builds with that command's date-line prefix and
// writes the listing either atomically to a file or to standard output. It
// writes the listing only after a complete build, so a failure leaves no
// partial output anywhere. The diagnostics of the program go to standard
// error, one a line, as compilers write theirs, so that a teacher can read
// and grep those of a whole class.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "translator/diagnosticos.h"
#include "translator/leitordedisco.h"
#include "translator/tradutor.h"
#include "util/arquivo.h"
#include "util/erro.h"
#include "util/formato.h"
#include "util/gravacao.h"
#include "util/literal1252.h"
#include "util/terminal.h"

namespace lumivara {
namespace {

constexpr std::string_view entradapadrao = "-";

enum Saida { Sucesso = 0, Falha = 1, ErroDeUso = 2 };

constexpr std::string_view uso =
    "Uso: lumivara-compilar [-a|--ajuda AJUDA] [-o|--saida SAIDA] [--codificacao "
    "auto|cp1252|utf-8]\n"
    "                       [--pagina-dos 850] [--avisos-como-erros | --sem-avisos] [--] PROGRAMA\n"
    "     lumivara-compilar --help | --version\n";

constexpr std::string_view descricao =
    "Traduz um programa em Código Lumivara para um arquivo de lote do MS-DOS.\n"
    "\n"
    "  -a, --ajuda AJUDA  texto de ajuda que o arquivo de lote mostra com /?\n"
    "  -o, --saida SAIDA  grava o arquivo de lote em SAIDA, substituindo-o de uma\n"
    "                     vez só; sem -o, escreve na saída padrão\n"
    "      --codificacao auto|cp1252|utf-8\n"
    "                     como ler PROGRAMA e AJUDA: auto (o padrão) lê em UTF-8\n"
    "                     um texto que é UTF-8 com acentos, e em Windows-1252\n"
    "                     os outros\n"
    "      --pagina-dos 850\n"
    "                     escreve os textos do arquivo de lote na página de\n"
    "                     código 850 do DOS, para que os acentos apareçam certos\n"
    "      --avisos-como-erros\n"
    "                     com algum aviso, falha (saída 1) sem gravar nada\n"
    "      --sem-avisos   não mostra os avisos\n"
    "      --help         mostra esta ajuda e sai\n"
    "      --version      mostra a versão e sai\n"
    "      --             o que vem depois não é opção (para um PROGRAMA como -x.lum)\n"
    "\n"
    "Com PROGRAMA ou AJUDA igual a -, o texto é lido da entrada padrão.\n"
    "As linhas podem terminar em CR LF ou só em LF; o arquivo de lote sai\n"
    "em Windows-1252 (ou na página 850, com --pagina-dos) com CR LF.\n"
    "Avisos e erros vão para a saída de erros, um por linha, na ordem das\n"
    "linhas: PROGRAMA:LINHA:COLUNA: aviso: mensagem [código].\n"
    "Saída: 0 se traduziu, mesmo com avisos; 1 em erro de tradução, leitura ou\n"
    "gravação (e em aviso, com --avisos-como-erros); 2 em uso incorreto.\n"_cp;

std::string texto(std::initializer_list<std::string_view> partes) {
  std::string t;
  for (std::string_view p : partes) t += p;
  return t;
}

// Messages on standard error; if even that fails there is nobody to tell.
void avisar(std::string_view mensagem) {
  try {
    gravardescritor(STDERR_FILENO, mensagem);
  } catch (const Erro&) {
  }
}

// A usage error: what is wrong and the usage line, in Portuguese.
int errodeuso(std::string_view problema, std::string_view argumento = {}) {
  avisar(paraoterminal(texto({"lumivara-compilar: ", problema, argumento, "\n", uso,
                              "Use \"lumivara-compilar --help\" para mais "
                              "informações.\n"_cp})));
  return ErroDeUso;
}

enum class Acao { Ajuda, Saida, Codificacao, PaginaDos, AvisosComoErros, SemAvisos, Help, Versao };

struct Opcao {
  char curta;  // '\0' when there is none
  std::string_view longa;
  bool argumento;
  Acao acao;
};

constexpr std::array opcoes{
    Opcao{'a', "ajuda", true, Acao::Ajuda},
    Opcao{'o', "saida", true, Acao::Saida},
    Opcao{'\0', "codificacao", true, Acao::Codificacao},
    Opcao{'\0', "pagina-dos", true, Acao::PaginaDos},
    Opcao{'\0', "avisos-como-erros", false, Acao::AvisosComoErros},
    Opcao{'\0', "sem-avisos", false, Acao::SemAvisos},
    Opcao{'\0', "help", false, Acao::Help},
    Opcao{'\0', "version", false, Acao::Versao},
};

// The values of --codificacao; auto is none.
struct NomeDeCodificacao {
  std::string_view nome;
  std::optional<Codificacao> codificacao;
};

constexpr std::array codificacoes{
    NomeDeCodificacao{"auto", std::nullopt},
    NomeDeCodificacao{"cp1252", Codificacao::Cp1252},
    NomeDeCodificacao{"utf-8", Codificacao::Utf8},
};

struct Pedido {
  const char* ajuda = nullptr;
  const char* saida = nullptr;
  std::optional<Codificacao> codificacao;
  PaginaDoLote pagina = PaginaDoLote::Windows1252;
  bool avisoscomoerros = false;
  bool semavisos = false;
  std::vector<const char*> operandos;
};

// Reads a whole text as the system's text, to be split into lines as opening
// it in the workbench would; "-" is standard input.
std::string lertexto(const char* nome, std::optional<Codificacao> codificacao) {
  std::string dados;
  if (nome == entradapadrao) {
    lerdescritor(STDIN_FILENO, dados);
  } else {
    lerconteudo(nome, dados);
  }
  decodificar(dados, codificacao);
  return dados;
}

// TEXTO names relative to the program's folder; the working folder for a
// program read from standard input.
std::filesystem::path pastadoprograma(const char* programa) {
  if (programa == entradapadrao) return ".";
  const std::filesystem::path pasta = std::filesystem::path(programa).parent_path();
  return pasta.empty() ? std::filesystem::path(".") : pasta;
}

// Names of our own standard output. Written into the descriptor itself, so
// that a file the shell opened for appending (>>) is appended to, not
// replaced.
bool saidapadrao(std::string_view nome) {
  return nome == "/dev/stdout" || nome == "/dev/fd/1" || nome == "/proc/self/fd/1";
}

// Where a failure inside the build is: a line of the help text or of the
// program (0 when none, as for the header).
struct LugarDaFalha {
  bool naajuda = false;
  std::size_t linha = 0;
};

LugarDaFalha lugardafalha(const Erro& erro) {
  const auto* semcodigo = dynamic_cast<const ErroSemCodigo*>(&erro);
  if (semcodigo != nullptr && semcodigo->onde() == ErroSemCodigo::Onde::Ajuda) {
    return {true, semcodigo->linhadotexto()};
  }
  return {false, erro.linha()};
}

// The controls of ASCII and the C1 controls that Windows-1252 leaves at five
// of its bytes.
bool controle(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// NAME: message, or NAME:LINE: message: the first line of a failure, the one
// scripts read, as it always was. The classic messages are ASCII; the new
// ones need the terminal's letters, and may quote a control character.
std::string falha(const char* nome, const LugarDaFalha& lugar, const Erro& erro) {
  std::string linha = nome;
  if (lugar.linha > 0) linha += ":" + std::to_string(lugar.linha);
  std::string mensagem = erro.what();
  for (char& c : mensagem) c = controle(c) ? '?' : c;
  return texto({linha, ": ", paraoterminal(mensagem), "\n"});
}

// Writes NAME:LINE:COL: aviso: message [code] for each, in the order given,
// to standard error, one a line. The messages pass to the terminal's
// character set some thousands at a time (loading the locale once for each
// batch, and never holding a copy of all of them), joined by CR, which no
// program line holds; a control character a message quotes from the program
// shows as "?", so that it can neither break the line nor drive the
// terminal. The names stay the bytes they were given as.
void relatar(std::span<const Diagnostico* const> diagnosticos, const char* programa,
             const char* ajuda) {
  constexpr std::size_t lote = 4096;
  for (std::size_t inicio = 0; inicio < diagnosticos.size(); inicio += lote) {
    const auto parte = diagnosticos.subspan(inicio, std::min(lote, diagnosticos.size() - inicio));
    std::string mensagens;
    for (const Diagnostico* d : parte) {
      for (char c : d->mensagem) mensagens += controle(c) ? '?' : c;
      mensagens += '\r';
    }
    const std::string convertidas = paraoterminal(mensagens);
    std::string saida;
    std::size_t de = 0;
    for (const Diagnostico* d : parte) {
      const std::size_t ate = convertidas.find('\r', de);
      saida += texto({d->naajuda ? ajuda : programa, ":", std::to_string(d->linha), ":",
                      std::to_string(d->coluna),
                      d->gravidade == Gravidade::Erro ? ": erro: " : ": aviso: ",
                      std::string_view(convertidas).substr(de, ate - de), " [", d->codigo, "]\n"});
      de = ate + 1;
    }
    avisar(saida);
  }
}

int executar(const Pedido& pedido) {
  const char* programa = pedido.operandos.front();
  std::string textodoprograma;
  std::string textodaajuda;
  const char* lendo = programa;
  try {
    textodoprograma = lertexto(programa, pedido.codificacao);
    if (pedido.ajuda != nullptr) {
      lendo = pedido.ajuda;
      textodaajuda = lertexto(pedido.ajuda, pedido.codificacao);
    }
  } catch (const ErroFormato& erro) {
    avisar(texto({lendo, ":", std::to_string(erro.linha()), ":", std::to_string(erro.coluna()),
                  ": ", paraoterminal(erro), "\n"}));
    return Falha;
  } catch (const Erro& erro) {
    avisar(texto({lendo, ": ", paraoterminal(erro.what()), "\n"}));
    return Falha;
  }

  LeitorDeDisco leitor(pastadoprograma(programa));
  Tradutor tradutor(relogiodosistema(), &leitor);
  tradutor.definirpagina(pedido.pagina);
  const Linhas linhasdoprograma = Linhas::detexto(textodoprograma);
  const Linhas linhasdaajuda = pedido.ajuda != nullptr ? Linhas::detexto(textodaajuda) : Linhas{};
  const char* nomedaajuda = pedido.ajuda != nullptr ? pedido.ajuda : "";

  // The diagnostics read the same texts while the build runs, on a core of
  // their own, with a Leitor of their own for TEXTO's files. A build that
  // goes through has no erro to show, so with --sem-avisos they wait to see
  // whether it fails.
  LeitorDeDisco leitordosdiagnosticos(leitor.pasta());
  auto verificar = [&] {
    return diagnosticar(linhasdoprograma, linhasdaajuda, &leitordosdiagnosticos, pedido.pagina);
  };
  std::future<std::vector<Diagnostico>> futuro;
  if (!pedido.semavisos) futuro = std::async(std::launch::async, verificar);

  std::optional<LugarDaFalha> falhou;
  try {
    tradutor.compilarprojeto(linhasdoprograma, linhasdaajuda, kPrefixoArquivoExecutavel);
  } catch (const Erro& erro) {
    falhou = lugardafalha(erro);
    avisar(falha(falhou->naajuda ? nomedaajuda : programa, *falhou, erro));
  }
  const std::vector<Diagnostico> diagnosticos = futuro.valid() ? futuro.get()
                                                : falhou       ? verificar()
                                                               : std::vector<Diagnostico>{};

  // A failure's explanation right under its line, then the others in the
  // order of the lines.
  std::vector<const Diagnostico*> relatados;
  relatados.reserve(diagnosticos.size());
  bool avisou = false;
  for (const Diagnostico& d : diagnosticos) {
    const bool aviso = d.gravidade == Gravidade::Aviso;
    avisou = avisou || aviso;
    if (falhou && !aviso && falhou->linha > 0 && d.naajuda == falhou->naajuda &&
        d.linha == falhou->linha) {
      relatados.insert(relatados.begin(), &d);
      falhou->linha = 0;  // explained
    } else if (!aviso || !pedido.semavisos) {
      relatados.push_back(&d);
    }
  }
  relatar(relatados, programa, nomedaajuda);
  if (falhou || (pedido.avisoscomoerros && avisou)) return Falha;

  std::string_view listagem = tradutor.compilado().bytes();
  const char* destino = pedido.saida != nullptr ? pedido.saida : entradapadrao.data();
  try {
    if (destino == entradapadrao || saidapadrao(destino)) {
      gravardescritor(STDOUT_FILENO, listagem);
      // A file system may report a failed write only when the file is closed.
      if (::close(STDOUT_FILENO) != 0 && errno != EINTR && errno != EINPROGRESS) {
        throw ErroES::deerrno(errno);
      }
    } else {
      gravarconteudo(destino, listagem);
    }
  } catch (const Erro& erro) {
    avisar(texto({destino, ": ", paraoterminal(erro.what()), "\n"}));
    return Falha;
  }
  return Sucesso;
}

int principal(int argc, char** argv) {
  Pedido pedido;
  bool fimdasopcoes = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (fimdasopcoes || arg.size() < 2 || arg[0] != '-') {
      pedido.operandos.push_back(argv[i]);
      continue;
    }
    if (arg == "--") {
      fimdasopcoes = true;
      continue;
    }
    // Either one long option (--nome or --nome=valor) or a cluster of short
    // ones (-a AJUDA, -aAJUDA).
    bool longa = arg.starts_with("--");
    std::size_t pos = longa ? 2 : 1;
    while (pos < arg.size()) {
      std::string_view nome = longa ? arg.substr(2, arg.find('=') - 2) : arg.substr(pos, 1);
      const Opcao* opcao = nullptr;
      for (const Opcao& o : opcoes) {
        if (longa ? o.longa == nome : (o.curta != '\0' && o.curta == nome[0])) opcao = &o;
      }
      if (opcao == nullptr) {
        return errodeuso("opção desconhecida: "_cp, longa ? arg : texto({"-", nome}));
      }
      pos = longa ? 2 + nome.size() : pos + 1;
      const char* valor = nullptr;
      if (longa && pos < arg.size()) {
        if (!opcao->argumento) return errodeuso("a opção não aceita argumento: "_cp, arg);
        valor = argv[i] + pos + 1;
      } else if (!longa && opcao->argumento && pos < arg.size()) {
        valor = argv[i] + pos;
      } else if (opcao->argumento) {
        if (i + 1 >= argc) {
          return errodeuso("falta o argumento da opção "_cp, longa ? arg : texto({"-", nome}));
        }
        valor = argv[++i];
      }
      if (valor != nullptr) pos = arg.size();
      switch (opcao->acao) {
        case Acao::Ajuda: pedido.ajuda = valor; break;
        case Acao::Saida: pedido.saida = valor; break;
        case Acao::Codificacao: {
          const auto* c = std::find_if(codificacoes.begin(), codificacoes.end(),
                                       [valor](const auto& c) { return c.nome == valor; });
          if (c == codificacoes.end()) {
            return errodeuso("codificação desconhecida (use auto, cp1252 ou utf-8): "_cp, valor);
          }
          pedido.codificacao = c->codificacao;
          break;
        }
        case Acao::PaginaDos:
          if (std::string_view(valor) != "850") {
            return errodeuso("a página de código do DOS só pode ser 850: "_cp, valor);
          }
          pedido.pagina = PaginaDoLote::Dos850;
          break;
        case Acao::AvisosComoErros: pedido.avisoscomoerros = true; break;
        case Acao::SemAvisos: pedido.semavisos = true; break;
        case Acao::Help:
          gravardescritor(STDOUT_FILENO, paraoterminal(texto({uso, descricao})));
          return Sucesso;
        case Acao::Versao:
          gravardescritor(STDOUT_FILENO, "lumivara-compilar " LUMIVARA_VERSAO "\n");
          return Sucesso;
      }
    }
  }
  if (pedido.operandos.empty()) return errodeuso("falta o PROGRAMA");
  if (pedido.avisoscomoerros && pedido.semavisos) {
    // Failing for warnings nobody is shown would leave the user guessing.
    return errodeuso("--avisos-como-erros e --sem-avisos não combinam"_cp);
  }
  if (pedido.operandos.size() > 1) return errodeuso("argumento a mais: ", pedido.operandos[1]);
  if (pedido.ajuda != nullptr && pedido.ajuda == entradapadrao &&
      pedido.operandos.front() == entradapadrao) {
    return errodeuso("a entrada padrão só pode ser lida uma vez"_cp);
  }
  return executar(pedido);
}

}  // namespace
}  // namespace lumivara

int main(int argc, char** argv) {
  try {
    return lumivara::principal(argc, argv);
  } catch (const lumivara::Erro& erro) {
    // Only writing --help or --version can get here.
    lumivara::avisar(lumivara::texto({"lumivara-compilar: ", erro.what(), "\n"}));
  } catch (const std::exception& erro) {
    lumivara::avisar(lumivara::texto({"lumivara-compilar: ", erro.what(), "\n"}));
  }
  return lumivara::Falha;
}
