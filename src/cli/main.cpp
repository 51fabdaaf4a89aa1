// lumivara-compilar: the make-executable command of the workbench on the
// command line. It reads a program and optionally a help text as the
// workbench opens documents, builds with that command's date-line prefix and
// writes the listing either atomically to a file or to standard output. It
// writes the listing only after a complete build, so a failure leaves no
// partial output anywhere. The diagnostics of the program go to standard
// error, one a line, as compilers write theirs, so that a teacher can read
// and grep those of a whole class.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <future>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "translator/diagnosticos.h"
#include "translator/leitordedisco.h"
#include "translator/mapadolote.h"
#include "translator/tradutor.h"
#include "util/arquivo.h"
#include "util/erro.h"
#include "util/formato.h"
#include "util/gravacao.h"
#include "util/literal1252.h"
#include "util/opcoes.h"
#include "util/terminal.h"

namespace lumivara {
namespace {

constexpr std::string_view entradapadrao = "-";

enum Saida { Sucesso = 0, Falha = 1, ErroDeUso = 2 };

// What each option does; Opcao::acao holds it.
namespace acao {
enum { Ajuda, Saida, Codificacao, PaginaDos, AvisosComoErros, SemAvisos, Help, Versao };
}

constexpr std::array opcoes{
    Opcao{'a', "ajuda", "AJUDA", "texto de ajuda que o arquivo de lote mostra com /?", acao::Ajuda},
    Opcao{'o', "saida", "SAIDA",
          "grava o arquivo de lote em SAIDA, substituindo-o de uma\n"
          "vez só; sem -o, escreve na saída padrão"_cp,
          acao::Saida},
    Opcao{'\0', "codificacao", "auto|cp1252|utf-8",
          "como ler PROGRAMA e AJUDA: auto (o padrão) lê em UTF-8\n"
          "um texto que é UTF-8 com acentos, e em Windows-1252\n"
          "os outros"_cp,
          acao::Codificacao},
    Opcao{'\0', "pagina-dos", "850",
          "escreve os textos do arquivo de lote na página de\n"
          "código 850 do DOS, para que os acentos apareçam certos"_cp,
          acao::PaginaDos},
    Opcao{'\0',
          "avisos-como-erros",
          {},
          "com algum aviso, falha (saída 1) sem gravar nada"_cp,
          acao::AvisosComoErros},
    Opcao{'\0', "sem-avisos", {}, "não mostra os avisos"_cp, acao::SemAvisos},
    Opcao{'\0', "help", {}, "mostra esta ajuda e sai", acao::Help},
    Opcao{'\0', "version", {}, "mostra a versão e sai"_cp, acao::Versao},
};

constexpr std::array operandos{Operando{"PROGRAMA", false, {}}};

constexpr LinhaDeComando linhadecomando{
    "lumivara-compilar",
    "Uso: lumivara-compilar [-a|--ajuda AJUDA] [-o|--saida SAIDA] [--codificacao "
    "auto|cp1252|utf-8]\n"
    "                       [--pagina-dos 850] [--avisos-como-erros | --sem-avisos] [--] "
    "PROGRAMA\n"
    "     lumivara-compilar --help | --version\n",
    opcoes,
    operandos,
    "o que vem depois não é opção (para um PROGRAMA como -x.lum)"_cp,
    21};

constexpr std::string_view antesdasopcoes =
    "Traduz um programa em Código Lumivara para um arquivo de lote do MS-DOS.\n"_cp;

constexpr std::string_view depoisdasopcoes =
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

// The line under a failure's first one, which scripts read: what it means
// and what to do, when the first line does not say it.
std::string explicado(const Erro& erro) {
  const std::string_view e = explicacao(erro);
  return e.empty() ? std::string{} : texto({paraoterminal(e), "\n"});
}

// A usage error, in the terminal's letters.
int errodeuso(std::string_view problema, std::string_view argumento = {}) {
  avisar(paraoterminal(lumivara::errodeuso(linhadecomando, problema, argumento)));
  return ErroDeUso;
}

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

// The build the command line asks for.
struct Tarefa {
  std::optional<std::string_view> ajuda;
  std::optional<std::string_view> saida;
  std::optional<Codificacao> codificacao;
  PaginaDoLote pagina = PaginaDoLote::Windows1252;
  bool avisoscomoerros = false;
  bool semavisos = false;
  std::vector<std::string_view> operandos;
};

// Reads a whole text as the system's text, to be split into lines as opening
// it in the workbench would; "-" is standard input. A Ctrl-Z that more bytes
// follow ends the text there, as it always did, and becomes an aviso in
// cortes, since a save of the text would drop them.
std::string lertexto(std::string_view nome, std::optional<Codificacao> codificacao, bool naajuda,
                     std::vector<Diagnostico>& cortes) {
  std::string dados;
  if (nome == entradapadrao) {
    lerdescritor(STDIN_FILENO, dados);
  } else {
    lerconteudo(std::filesystem::path(nome), dados);
  }
  if (const std::optional<CorteNoCtrlZ> corte = cortenoctrlz(dados)) {
    cortes.push_back({naajuda, corte->linha, corte->coluna, 1, Gravidade::Aviso, "ctrl-z",
                      texto({"o texto acaba neste Ctrl-Z (o byte 1A, o antigo fim de arquivo): "
                             "os ",
                             std::to_string(corte->depois),
                             " bytes que vêm depois dele não são lidos nem traduzidos"_cp})});
  }
  decodificar(dados, codificacao);
  return dados;
}

// TEXTO names relative to the program's folder; the working folder for a
// program read from standard input.
std::filesystem::path pastadoprograma(std::string_view programa) {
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

// The extensions of the texts a listing comes from, which no listing may
// replace; compared without regard to case.
constexpr std::array<std::string_view, 3> extensoesdefonte = {".lum", ".clu", ".aju"};

bool nomedefonte(std::string_view nome) {
  std::string extensao = std::filesystem::path(nome).extension().string();
  for (char& c : extensao) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return std::find(extensoesdefonte.begin(), extensoesdefonte.end(), extensao) !=
         extensoesdefonte.end();
}

// The regular file a name or "-" stands for: its device and inode. A
// device or a pipe is nobody's source, whatever reads or writes it.
std::optional<std::pair<dev_t, ino_t>> identidade(std::string_view nome, int fdpadrao) {
  struct stat st;
  const int r = nome == entradapadrao || saidapadrao(nome) ? ::fstat(fdpadrao, &st)
                                                           : ::stat(std::string(nome).c_str(), &st);
  if (r != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return std::pair{st.st_dev, st.st_ino};
}

// Why the listing may not go where it was asked to: onto the program or
// the help it is made from, by its name or as the same file under another
// name (a link), or onto any file named as a program or a help is. Nothing
// when it may. Looked at before anything is read or written.
std::optional<int> substituifonte(const Tarefa& tarefa) {
  const std::string_view destino = tarefa.saida.value_or(entradapadrao);
  const bool padrao = destino == entradapadrao || saidapadrao(destino);
  if (!padrao && nomedefonte(destino)) {
    return errodeuso(
        "o arquivo de lote não pode ter o nome de um programa ou de uma ajuda (.lum, .clu, "
        ".aju): "_cp,
        destino);
  }
  const auto saida = identidade(destino, STDOUT_FILENO);
  const std::pair<std::optional<std::string_view>, std::string_view> fontes[] = {
      {tarefa.operandos.front(), "o programa"}, {tarefa.ajuda, "a ajuda"}};
  for (const auto& [fonte, qual] : fontes) {
    if (!fonte) continue;
    const bool mesmonome = !padrao && *fonte != entradapadrao && *fonte == destino;
    if (!mesmonome && !(saida && saida == identidade(*fonte, STDIN_FILENO))) continue;
    if (padrao) return errodeuso(texto({"a saída padrão é "_cp, qual, ": "}), *fonte);
    if (mesmonome)
      return errodeuso(texto({"o arquivo de lote substituiria ", qual, ": "}), destino);
    return errodeuso(texto({"o arquivo de lote substituiria ", qual, ": "}),
                     texto({destino, " é o mesmo arquivo que "_cp, *fonte}));
  }
  return std::nullopt;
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
std::string falha(std::string_view nome, const LugarDaFalha& lugar, const Erro& erro) {
  std::string linha(nome);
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
void relatar(std::span<const Diagnostico* const> diagnosticos, std::string_view programa,
             std::string_view ajuda) {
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

// A listing in Windows-1252 shows its accents as other letters on DOS's
// screen. The first program line whose batch lines show such a letter with
// ECHO gets one nota, pointing to --pagina-dos 850; empty when none does.
std::string notadosacentos(const Tradutor& tradutor, const MapaDoLote& mapa, const Linhas& linhas,
                           std::string_view programa) {
  const Listagem& lote = tradutor.compilado();
  std::size_t linha = 0, coluna = 0;
  std::size_t k = 0;
  linhas.percorrer([&](std::string_view texto) {
    ++k;
    if (linha != 0 || k > mapa.linhas()) return;
    const LinhasDoLote deste = mapa.dalinha(k);
    for (std::size_t i = deste.primeira; i < deste.fim && i < lote.size(); ++i) {
      std::string_view l = lote[i];
      l.remove_prefix(std::min(l.find_first_not_of(' '), l.size()));
      if (l.size() < 5 || (l.substr(0, 5) != "ECHO " && l.substr(0, 5) != "echo ")) continue;
      const auto acento = std::find_if(
          l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
      if (acento == l.end()) continue;
      const std::size_t onde = texto.find(*acento);
      linha = k;
      coluna = onde == std::string_view::npos ? 1 : onde + 1;
      return;
    }
  });
  if (linha == 0) return {};
  return texto({programa, ":", std::to_string(linha), ":", std::to_string(coluna), ": nota: ",
                paraoterminal("o DOS mostra os acentos deste texto como outras letras; com "
                              "--pagina-dos 850 (e KEYB BR 850 no DOSBox) eles aparecem certos "
                              "[acentos-no-dos]"_cp),
                "\n"});
}

int executar(const Tarefa& tarefa) {
  const std::string_view programa = tarefa.operandos.front();
  std::string textodoprograma;
  std::string textodaajuda;
  std::string_view lendo = programa;
  std::vector<Diagnostico> cortes;
  try {
    textodoprograma = lertexto(programa, tarefa.codificacao, false, cortes);
    if (tarefa.ajuda) {
      lendo = *tarefa.ajuda;
      textodaajuda = lertexto(*tarefa.ajuda, tarefa.codificacao, true, cortes);
    }
  } catch (const ErroFormato& erro) {
    avisar(texto({lendo, ":", std::to_string(erro.linha()), ":", std::to_string(erro.coluna()),
                  ": ", paraoterminal(erro), "\n", explicado(erro)}));
    return Falha;
  } catch (const Erro& erro) {
    avisar(texto({lendo, ": ", paraoterminal(erro.what()), "\n", explicado(erro)}));
    return Falha;
  }

  LeitorDeDisco leitor(pastadoprograma(programa));
  Tradutor tradutor(relogiodosistema(), &leitor);
  tradutor.definirpagina(tarefa.pagina);
  const Linhas linhasdoprograma = Linhas::detexto(textodoprograma);
  const Linhas linhasdaajuda = tarefa.ajuda ? Linhas::detexto(textodaajuda) : Linhas{};
  const std::string_view nomedaajuda = tarefa.ajuda.value_or("");

  // The diagnostics read the same texts while the build runs, on a core of
  // their own, with a Leitor of their own for TEXTO's files. A build that
  // goes through has no erro to show, so with --sem-avisos they wait to see
  // whether it fails.
  LeitorDeDisco leitordosdiagnosticos(leitor.pasta());
  auto verificar = [&] {
    return diagnosticar(linhasdoprograma, linhasdaajuda, &leitordosdiagnosticos, tarefa.pagina);
  };
  std::future<std::vector<Diagnostico>> futuro;
  if (!tarefa.semavisos) futuro = std::async(std::launch::async, verificar);

  std::optional<LugarDaFalha> falhou;
  MapaDoLote mapa(tradutor);
  try {
    tradutor.compilarprojeto(linhasdoprograma, linhasdaajuda, kPrefixoArquivoExecutavel, &mapa);
  } catch (const Erro& erro) {
    falhou = lugardafalha(erro);
    avisar(falha(falhou->naajuda ? nomedaajuda : programa, *falhou, erro));
  }
  std::vector<Diagnostico> diagnosticos = futuro.valid() ? futuro.get()
                                          : falhou       ? verificar()
                                                         : std::vector<Diagnostico>{};
  // Each text's cut in its place among that text's diagnostics.
  for (const Diagnostico& corte : cortes) {
    const auto depois = std::find_if(diagnosticos.begin(), diagnosticos.end(), [&](const auto& d) {
      return d.naajuda > corte.naajuda ||
             (d.naajuda == corte.naajuda &&
              (d.linha > corte.linha || (d.linha == corte.linha && d.coluna > corte.coluna)));
    });
    diagnosticos.insert(depois, corte);
  }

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
    } else if (!aviso || !tarefa.semavisos) {
      relatados.push_back(&d);
    }
  }
  relatar(relatados, programa, nomedaajuda);
  // A nota is advice, not a warning: --avisos-como-erros does not count it.
  if (!falhou && !tarefa.semavisos && tarefa.pagina == PaginaDoLote::Windows1252)
    avisar(notadosacentos(tradutor, mapa, linhasdoprograma, programa));
  if (falhou || (tarefa.avisoscomoerros && avisou)) return Falha;

  std::string_view listagem = tradutor.compilado().bytes();
  const std::string_view destino = tarefa.saida.value_or(entradapadrao);
  try {
    if (destino == entradapadrao || saidapadrao(destino)) {
      gravardescritor(STDOUT_FILENO, listagem);
      // A file system may report a failed write only when the file is closed.
      if (::close(STDOUT_FILENO) != 0 && errno != EINTR && errno != EINPROGRESS) {
        throw ErroES::deerrno(errno);
      }
    } else {
      gravarconteudo(std::filesystem::path(destino), listagem);
    }
  } catch (const Erro& erro) {
    avisar(texto({destino, ": ", paraoterminal(erro.what()), "\n", explicado(erro)}));
    return Falha;
  }
  return Sucesso;
}

int principal(int argc, char** argv) {
  const std::vector<std::string_view> argumentos(argv + std::min(argc, 1), argv + argc);
  LeitorDeArgumentos leitor(linhadecomando, argumentos);
  Tarefa tarefa;
  while (const std::optional<Argumento> a = leitor.proximo()) {
    if (a->opcao == nullptr) {
      tarefa.operandos.push_back(a->valor);
      continue;
    }
    switch (a->opcao->acao) {
      case acao::Ajuda: tarefa.ajuda = a->valor; break;
      case acao::Saida: tarefa.saida = a->valor; break;
      case acao::Codificacao: {
        const auto* c = std::find_if(codificacoes.begin(), codificacoes.end(),
                                     [&a](const auto& c) { return c.nome == a->valor; });
        if (c == codificacoes.end()) {
          return errodeuso("codificação desconhecida (use auto, cp1252 ou utf-8): "_cp, a->valor);
        }
        tarefa.codificacao = c->codificacao;
        break;
      }
      case acao::PaginaDos:
        if (a->valor != "850") {
          return errodeuso("a página de código do DOS só pode ser 850: "_cp, a->valor);
        }
        tarefa.pagina = PaginaDoLote::Dos850;
        break;
      case acao::AvisosComoErros: tarefa.avisoscomoerros = true; break;
      case acao::SemAvisos: tarefa.semavisos = true; break;
      case acao::Help:
        gravardescritor(STDOUT_FILENO, paraoterminal(textodeajuda(linhadecomando, antesdasopcoes,
                                                                  depoisdasopcoes)));
        return Sucesso;
      case acao::Versao:
        gravardescritor(STDOUT_FILENO, "lumivara-compilar " LUMIVARA_VERSAO "\n");
        return Sucesso;
    }
  }
  if (!leitor.erro().empty()) {
    avisar(paraoterminal(leitor.erro()));
    return ErroDeUso;
  }
  if (tarefa.operandos.empty()) return errodeuso("falta o PROGRAMA");
  if (tarefa.avisoscomoerros && tarefa.semavisos) {
    // Failing for warnings nobody is shown would leave the user guessing.
    return errodeuso("--avisos-como-erros e --sem-avisos não combinam"_cp);
  }
  if (tarefa.operandos.size() > 1) return errodeuso("argumento a mais: ", tarefa.operandos[1]);
  if (tarefa.ajuda == entradapadrao && tarefa.operandos.front() == entradapadrao) {
    return errodeuso("a entrada padrão só pode ser lida uma vez"_cp);
  }
  if (const std::optional<int> recusa = substituifonte(tarefa)) return *recusa;
  return executar(tarefa);
}

}  // namespace
}  // namespace lumivara

int main(int argc, char** argv) {
  using lumivara::operator""_cp;
  try {
    return lumivara::principal(argc, argv);
  } catch (const lumivara::Erro& erro) {
    // Only writing --help or --version can get here.
    lumivara::avisar(
        lumivara::texto({"lumivara-compilar: ", erro.what(), "\n", lumivara::explicado(erro)}));
  } catch (const std::bad_alloc& erro) {
    lumivara::avisar(lumivara::texto(
        {"lumivara-compilar: ", erro.what(), "\n",
         lumivara::paraoterminal(
             "Faltou memória para traduzir o programa: feche outros programas e tente de novo.\n"_cp)}));
  } catch (const std::exception& erro) {
    lumivara::avisar(lumivara::texto({"lumivara-compilar: ", erro.what(), "\n"}));
  }
  return lumivara::Falha;
}
