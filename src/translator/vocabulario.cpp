// The vocabulary of the language as rule tables, and the line translator
// that applies them (Tradutor::compilador): the per-word rules, the
// first-word rules and the final line. Rules are data: tables of keyword and
// action, tried in their order, each testing the word as the rules before it
// left it. vocabulario.h shows the same tables to the other passes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "translator/exibicao.h"
#include "translator/letrasgrandes.h"
#include "translator/tradutor.h"
#include "translator/vocabulario.h"
#include "util/cp850.h"
#include "util/literal1252.h"

namespace lumivara {

namespace {

// What a rule works on.
struct Linha {
  Palavras& palavras;
  Listagem& compilado;
  std::string& nomedasopcoes;
  Leitor* leitor;
  std::unordered_set<std::string>& semarquivo;
  PaginaDoLote pagina;
};

// When the word at index i equals `chave`, `acao` runs with i and `texto`.
// `precisa` names the words the action needs after word i (vocabulario.h):
// a line without one of them fails on reading one.
struct Regra {
  std::string_view chave;
  void (*acao)(Linha&, std::size_t i, std::string_view texto);
  std::string_view texto = {};
  std::string_view precisa = {};
};

// A word-for-word replacement inside a rule: {word, what it becomes}.
struct Troca {
  std::string_view de;
  std::string_view para;
};

// Applies the replacements in order to word i, each testing it afresh.
template <std::size_t N>
void trocarem(Palavras& palavras, std::size_t i, const std::array<Troca, N>& trocas) {
  for (const Troca& t : trocas) {
    if (palavras[i] == t.de) palavras.definir(i, t.para);
  }
}

// ---------------------------------------------------------------------------
// Actions shared by both tables.

void trocar(Linha& l, std::size_t i, std::string_view texto) { l.palavras.definir(i, texto); }

// ---------------------------------------------------------------------------
// Per-word actions.

void comentario(Linha& l, std::size_t i, std::string_view) {
  for (std::size_t j = i; j < l.palavras.size(); ++j) l.palavras.definir(j, "");
}

void abrirbloco(Linha& l, std::size_t i, std::string_view) {
  Palavras& p = l.palavras;
  const std::string& nome = p[i + 1];
  p.definir(i, "GOTO");
  std::string abertura;  // each word followed by a blank, unlike the final line
  for (const std::string& palavra : p) {
    abertura += palavra;
    abertura += ' ';
  }
  l.compilado.push_back(abertura);
  l.compilado.juntar({"GOTO BL", nome});
  l.compilado.juntar({":", nome});
  for (std::size_t j = 0; j < p.size(); ++j) p.definir(j, " ");
}

// ---------------------------------------------------------------------------
// First-word actions (i is always 0).

void copiar(Linha& l, std::size_t, std::string_view) {
  l.palavras.definir(0, "COPY");
  if (l.palavras[2] == "PARA") l.palavras.definir(2, "");
}

void apagar(Linha& l, std::size_t, std::string_view) {
  const bool arquivo = l.palavras[1].find('.') != std::string::npos;
  l.palavras.definir(0, arquivo ? "DEL" : "RD");
}

void mover(Linha& l, std::size_t, std::string_view) {
  Palavras& p = l.palavras;
  const std::string& origem = p[1];
  const std::string& destino = p[3];
  l.compilado.juntar({"COPY ", origem, " ", destino});
  p.definir(0, "DEL");
  if (p[2] == "PARA") p.definir(2, "");
  p.definir(3, "");
}

constexpr std::array<Troca, 2> chavesdedir = {{
    {"PÁG"_cp, "/P"},
    {"SUBNÍVEIS"_cp, "/S"},
}};

void listarpasta(Linha& l, std::size_t, std::string_view) {
  l.palavras.definir(0, "DIR");
  for (std::size_t j = 0; j < l.palavras.size(); ++j) trocarem(l.palavras, j, chavesdedir);
}

void pausa(Linha& l, std::size_t, std::string_view) {
  l.compilado.push_back("ECHO Pressione Ctrl+Break para sair");
  l.palavras.definir(0, "PAUSE");
}

void pasta(Linha& l, std::size_t, std::string_view) {
  l.compilado.juntar({"CD\\", l.palavras[1]});
  l.palavras.definir(0, "");
  l.palavras.definir(1, "");
}

constexpr std::array<Troca, 2> abertura_de_tipos = {{
    {"ABRA-OS", ") DO %%A"},
    {"ABRA-OS(ESP)", ") DO CALL %%A"},
}};

void tipos(Linha& l, std::size_t, std::string_view) {
  l.palavras.definir(0, "FOR %%A IN (");
  trocarem(l.palavras, 2, abertura_de_tipos);
}

// texto is the command that replaces word 0; the printer redirection goes
// right behind word 1.
void imprimir(Linha& l, std::size_t, std::string_view texto) {
  l.palavras.definir(0, texto);
  l.palavras.definir(1, {l.palavras[1], " > LPT1"});
}

void fecharbloco(Linha& l, std::size_t, std::string_view) {
  l.palavras.definir(0, {":BL", l.palavras[1]});
  l.palavras.definir(1, "");
}

void escolha(Linha& l, std::size_t, std::string_view) {
  l.palavras.definir(0, {"CHOICE/C:", l.palavras[1], "/N"});
  l.palavras.definir(1, "");
}

// Puts blanks before word 1 so that words 1 onwards, each measured with one
// blank behind it, end up centred (divisor 2) or right-aligned (divisor 1)
// in 80 columns.
void alinhar(Linha& l, long long divisor) {
  static constexpr std::string_view brancos =
      "                                                                                ";
  Palavras& p = l.palavras;
  p.definir(0, "ECHO");
  long long medida = 0;
  for (std::size_t j = 1; j < p.size(); ++j) medida += static_cast<long long>(p[j].size()) + 1;
  const long long recuo = (80 - medida) / divisor;  // truncates toward zero, as div
  if (recuo <= 0) return;
  p.definir(1, {brancos.substr(0, static_cast<std::size_t>(recuo)), p[1]});
}

void centralizar(Linha& l, std::size_t, std::string_view) { alinhar(l, 2); }
void alinharadireita(Linha& l, std::size_t, std::string_view) { alinhar(l, 1); }

void letrao(Linha& l, std::size_t, std::string_view) {
  Palavras& p = l.palavras;
  std::array<std::string, 5> linhas;
  for (std::size_t j = 1; j < p.size(); ++j) {
    const Letra* letra = letragrande(p[j]);
    if (letra == nullptr) continue;
    for (std::size_t r = 0; r < linhas.size(); ++r) linhas[r] += letra->linhas[r];
  }
  for (const std::string& linha : linhas) l.compilado.juntar({"ECHO ", linha});
  for (std::size_t j = 0; j < p.size(); ++j) p.definir(j, "");
}

void opcoes(Linha& l, std::size_t, std::string_view) {
  Palavras& p = l.palavras;
  p.definir(0, {"CHOICE /C:", p[1]});
  p.definir(1, "");
  l.nomedasopcoes = p[2];
  p.definir(2, "");
}

void opcao(Linha& l, std::size_t, std::string_view) {
  const std::string& numero = l.palavras[1];
  const std::string& nome = l.nomedasopcoes;
  l.compilado.juntar({"IF ERRORLEVEL == ", numero, " GOTO A", nome, numero});
  l.compilado.juntar({"GOTO B", nome, numero});
  l.compilado.juntar({":A", nome, numero});
  l.palavras.definir(0, "");
  l.palavras.definir(1, "");
}

void fimdaopcao(Linha& l, std::size_t, std::string_view) {
  l.compilado.juntar({"GOTO ", l.nomedasopcoes});
  l.palavras.definir(0, {":B", l.nomedasopcoes, l.palavras[1]});
  l.palavras.definir(1, "");
}

void fimdasopcoes(Linha& l, std::size_t, std::string_view) {
  l.palavras.definir(0, {":", l.nomedasopcoes});
}

// Lists a text file read at build time, pausing after every 15 lines. A name
// found to be no file is not looked up again in the same build: a generated
// program may name one thousands of times, and each look may be a system call.
void texto(Linha& l, std::size_t, std::string_view) {
  const std::string& palavra = l.palavras[1];
  if (l.leitor == nullptr || l.semarquivo.contains(palavra)) return;
  if (!l.leitor->existe(palavra)) {
    l.semarquivo.insert(palavra);
    return;
  }
  int contador = 1;
  std::size_t numero = 0;
  l.leitor->lerlinhas(palavra, [&](std::string_view linha) {
    ++numero;
    // Checked here, where the file's line and column are known; the build
    // converts the listing afterwards.
    if (l.pagina == PaginaDoLote::Dos850) {
      const std::size_t i = semcodigo850(linha);
      if (i != std::string_view::npos) {
        throw ErroSemCodigo(ErroSemCodigo::Onde::Arquivo, numero, i + 1,
                            static_cast<unsigned char>(linha[i]), palavra);
      }
    }
    acrescentarexibicao(l.compilado, linha);
    if (contador == 15) {
      l.compilado.push_back("PAUSE");
      contador = 0;
    }
    ++contador;
  });
  l.palavras.definir(0, "");
  l.palavras.definir(1, "");
}

// ---------------------------------------------------------------------------
// The tables.

// Stage 1: tried on every word of the line, in this order.
constexpr std::array<Regra, 28> regrasdepalavra = {{
    {"|", comentario},
    {"$FIM", trocar, "GOTO fimlumivara"},
    {"$ESCOLHA", trocar, "ERRORLEVEL"},
    {"$EXISTE", trocar, "EXIST"},
    {"$=", trocar, "=="},
    {"$SE", trocar, "IF"},
    {"$ENTÃO"_cp, trocar, ""},
    {"VÁPARA"_cp, trocar, "GOTO"},
    {"VAR->A", trocar, "%1"},
    {"VAR->B", trocar, "%2"},
    {"VAR->C", trocar, "%3"},
    {"VAR->D", trocar, "%4"},
    {"VAR->E", trocar, "%5"},
    {"VAR->F", trocar, "%6"},
    {"VAR->G", trocar, "%7"},
    {"VAR->H", trocar, "%8"},
    {"VAR->I", trocar, "%9"},
    {"(VAR->A)", trocar, "\"%1\""},
    {"(VAR->B)", trocar, "\"%2\""},
    {"(VAR->C)", trocar, "\"%3\""},
    {"(VAR->D)", trocar, "\"%4\""},
    {"(VAR->E)", trocar, "\"%5\""},
    {"(VAR->F)", trocar, "\"%6\""},
    {"(VAR->G)", trocar, "\"%7\""},
    {"(VAR->H)", trocar, "\"%8\""},
    {"(VAR->I)", trocar, "\"%9\""},
    {"¬"_cp, trocar, ""},
    {"$BLOCO", abrirbloco, {}, "o nome do bloco"},
}};

// Stage 2: tried on word 0, in this order.
constexpr std::array<Regra, 45> regrasdecomando = {{
    {"COPIAR", copiar, {}, "a origem|o destino"},
    {"ENTRAR", trocar, ""},
    {"ENTRARESP", trocar, "CALL"},
    {"APAGAR", apagar, {}, "o nome do arquivo ou da pasta"},
    {"APAGARSUBNÍVEIS"_cp, trocar, "DELTREE"},
    {"MOVER", mover, {}, "a origem|a palavra PARA|o destino"},
    {"CRIAR\\", trocar, "MD"},
    {"CRIAR.", trocar, "MORE >"},
    {"CRIARFIM", trocar, "ECHO ^C"},
    {"LIGARTELA", trocar, "ECHO ON"},
    {"DESLTELA", trocar, "ECHO OFF"},
    {"LIMPARTELA", trocar, "CLS"},
    {"MOSTRAR", trocar, "ECHO"},
    {"LINHA", trocar, "ECHO           ___________________________________________________________"},
    {"LINHA-", trocar,
     "ECHO           -----------------------------------------------------------"},
    {"LINHA.", trocar,
     "ECHO           ..........................................................."},
    {"LINHA-.", trocar,
     "ECHO           -.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-"},
    {"LINHA-:", trocar,
     "ECHO           -:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-:-"},
    {"LINHA--:", trocar,
     "ECHO           --:--:--:--:--:--:--:--:--:--:--:--:--:--:--:--:--:--:--:--"},
    {"LINHA-O", trocar,
     "ECHO           -O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-"},
    {"PRÓX.LINHA"_cp, trocar, "ECHO."},
    {"MOSTRAR\\", listarpasta},
    {"PAUSA", pausa},
    {"PASTA", pasta, {}, "o nome da pasta"},
    {"UNIDADE", trocar, ""},
    {"RENOMEAR", trocar, "REN"},
    {"FORMATAR", trocar, "FORMAT"},
    {"RÓTULO"_cp, trocar, "LABEL"},
    {"MOSTRAR.", trocar, "TYPE"},
    {"VERSÃO"_cp, trocar, "VER"},
    {"TIPOS", tipos, {}, "o padrão dos arquivos|a palavra ABRA-OS ou ABRA-OS(ESP)"_cp},
    {"IMPRIMIR1", imprimir, "ECHO", "o texto"},
    {"IMPRIMIR", imprimir, "TYPE", "o nome do arquivo"},
    {"/BLOCO", fecharbloco, {}, "o nome do bloco"},
    {"ESCOLHA", escolha, {}, "as teclas"},
    {"COMPARAR", trocar, "FC"},
    {">MOSTRAR<", centralizar, {}, "o texto"},
    {">>MOSTRAR", alinharadireita, {}, "o texto"},
    {"COMANDO_DE_LOTE:", trocar, ""},
    {"LETRÃO"_cp, letrao},
    {"OPÇÕES"_cp, opcoes, {}, "as teclas|o nome do menu"},
    {"OPÇÃO:"_cp, opcao, {}, "o número da opção"_cp},
    {"FIMDAOPÇÃO"_cp, fimdaopcao, {}, "o número da opção"_cp},
    {"FIMDASOPÇÕES"_cp, fimdasopcoes},
    {"TEXTO", texto, {}, "o nome do arquivo"},
}};

// Finds the rule whose keyword equals a word, by open addressing over a hash
// of the word's length and end bytes. Most words match no keyword and stop at
// the first empty slot, so the pass over every word stays cheap.
template <std::size_t N>
class Indice {
 public:
  constexpr explicit Indice(const std::array<Regra, N>& regras) : regras_(regras) {
    for (std::size_t p = 0; p < N; ++p) {
      std::size_t s = espalhar(regras[p].chave);
      while (posicoes_[s] != 0) s = (s + 1) % tamanho;
      posicoes_[s] = static_cast<std::uint8_t>(p + 1);
    }
  }

  // Position of the rule whose keyword equals palavra, or N.
  std::size_t procurar(std::string_view palavra) const noexcept {
    for (std::size_t s = espalhar(palavra); posicoes_[s] != 0; s = (s + 1) % tamanho) {
      const std::size_t p = posicoes_[s] - 1u;
      if (regras_[p].chave == palavra) return p;
    }
    return N;
  }

 private:
  static constexpr std::size_t tamanho = 256;
  static_assert(N < tamanho / 2);

  static constexpr std::size_t espalhar(std::string_view palavra) noexcept {
    if (palavra.empty()) return 0;
    return (palavra.size() * 31u + static_cast<unsigned char>(palavra.front()) * 7u +
            static_cast<unsigned char>(palavra.back())) %
           tamanho;
  }

  const std::array<Regra, N>& regras_;
  std::array<std::uint8_t, tamanho> posicoes_{};
};

constexpr Indice indicedepalavra(regrasdepalavra);
constexpr Indice indicedecomando(regrasdecomando);

// The tables as vocabulario.h shows them.
template <std::size_t N>
constexpr std::array<Vocabulo, N> vocabulos(const std::array<Regra, N>& regras) {
  std::array<Vocabulo, N> v{};
  for (std::size_t p = 0; p < N; ++p) {
    const bool troca = regras[p].acao == trocar;
    v[p] = {regras[p].chave, regras[p].precisa, troca,
            troca ? regras[p].texto : std::string_view{}};
  }
  return v;
}

constexpr std::array vocabulodepalavra = vocabulos(regrasdepalavra);
constexpr std::array vocabulodecomando = vocabulos(regrasdecomando);

// Runs the rules of a table in order on word i. Keywords are distinct, so the
// next rule in order that acts is the one whose keyword equals the word as it
// now stands, provided it comes after the last rule that acted; the rules in
// between do not match and change nothing.
template <std::size_t N>
void aplicar(const std::array<Regra, N>& regras, const Indice<N>& indice, Linha& linha,
             std::size_t i) {
  for (std::size_t proxima = 0;;) {
    const std::size_t p = indice.procurar(linha.palavras[i]);
    if (p >= N || p < proxima) return;
    regras[p].acao(linha, i, regras[p].texto);
    proxima = p + 1;
  }
}

}  // namespace

std::size_t Vocabulo::quantasprecisa() const noexcept {
  if (precisa.empty()) return 0;
  std::size_t n = 1;
  for (char c : precisa) n += c == '|';
  return n;
}

std::string_view Vocabulo::nome(std::size_t k) const noexcept {
  std::string_view resto = precisa;
  for (std::size_t j = 1; j < k && !resto.empty(); ++j) {
    const std::size_t barra = resto.find('|');
    resto = barra == std::string_view::npos ? std::string_view{} : resto.substr(barra + 1);
  }
  return resto.substr(0, resto.find('|'));
}

std::span<const Vocabulo> comandos() noexcept { return vocabulodecomando; }
std::span<const Vocabulo> palavraschave() noexcept { return vocabulodepalavra; }

const Vocabulo* comando(std::string_view palavra) noexcept {
  const std::size_t p = indicedecomando.procurar(palavra);
  return p < vocabulodecomando.size() ? &vocabulodecomando[p] : nullptr;
}

const Vocabulo* palavrachave(std::string_view palavra) noexcept {
  const std::size_t p = indicedepalavra.procurar(palavra);
  return p < vocabulodepalavra.size() ? &vocabulodepalavra[p] : nullptr;
}

void Tradutor::compilador() {
  Linha linha{palavras_, compilado_, nomedasopcoes_, leitor_, semarquivo_, pagina_};

  const std::size_t n = palavras_.size();
  for (std::size_t i = 0; i < n; ++i) aplicar(regrasdepalavra, indicedepalavra, linha, i);

  aplicar(regrasdecomando, indicedecomando, linha, 0);

  compilado_.juntarpalavras(palavras_);
  palavras_.clear();
}

}  // namespace lumivara
