/*
 * Grades one student's program against a teacher's cases through a C interface, keeping everything
 * between calls in one conference object. The cases must be read first, since handing in the
 * program translates it against them and sizes the results by their count. Each case is then
 * prepared, run by the page and judged from its log. Reading, writing and preparing catch standard
 * exceptions and turn them into a stored message or a failing return. The report takes the results
 * as they stand when it is asked for.
 */
#include "web/conferencia.h"

#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "corrigir/avaliacao.h"
#include "corrigir/casos.h"
#include "corrigir/relatorio.h"
#include "corrigir/tela.h"
#include "util/erro.h"
#include "util/formato.h"
#include "util/gravacao.h"
#include "util/literal1252.h"
#include "web/nucleo.h"

// Texts given to the page point into falha and relatorio, so they last only until those strings
// change or the conference is freed.
struct LumivaraConferencia {
  lumivara::Casos casos;
  std::string falha;
  std::size_t linha = 0;
  std::size_t coluna = 0;
  lumivara::ResultadoDoAluno aluno;
  std::string listagem;
  lumivara::PaginaDoLote pagina = lumivara::PaginaDoLote::Windows1252;
  std::string relatorio;
};

namespace {

// What the capture's log so far holds, as the grader's reader reads it.
struct Leitura {
  lumivara::LeitorDaTela leitor;
  bool valido = false;
};

// Starts a new reader on each call, so log must hold the whole capture from its first byte, not
// just what was added since the last call.
Leitura lerlog(const char* log, std::size_t tamanho) {
  Leitura l;
  l.valido = l.leitor.ler(std::string_view(log, tamanho));
  return l;
}

}  // namespace

using lumivara::operator""_cp;

extern "C" {

LumivaraConferencia* lumivara_novaconferencia(void) {
  return new (std::nothrow) LumivaraConferencia;
}

void lumivara_liberarconferencia(LumivaraConferencia* c) { delete c; }

size_t lumivara_lercasos(LumivaraConferencia* c, const char* texto, size_t tamanho,
                         const char* pasta) {
  // The old cases and fault go first, so a failed read leaves nothing of the earlier file behind.
  c->casos = {};
  c->falha.clear();
  c->linha = c->coluna = 0;
  try {
    // A copy, because decodificar changes the text in place.
    std::string t(texto, tamanho);
    lumivara::decodificar(t);
    c->casos = lumivara::lercasos(t, pasta);
    return c->casos.casos.size();
  } catch (const lumivara::ErroNosCasos& e) {
    c->falha = e.what();
    c->linha = e.linha();
    c->coluna = e.coluna();
  } catch (const lumivara::ErroFormato& e) {
    c->falha = e.what();
    c->linha = e.linha();
    c->coluna = e.coluna();
  } catch (const std::exception& e) {
    // Other exceptions carry no position, so line and column stay 0.
    c->falha = e.what();
  }
  c->casos = {};
  return 0;
}

const char* lumivara_falhadoscasos(const LumivaraConferencia* c, size_t* linha, size_t* coluna) {
  *linha = c->linha;
  *coluna = c->coluna;
  return c->falha.c_str();
}

int lumivara_entregar(LumivaraConferencia* c, const char* pasta, const char* nome,
                      const char* programa, size_t tamanhoprograma, const char* ajuda,
                      size_t tamanhoajuda, int pagina) {
  c->aluno = {};
  c->listagem.clear();
  c->pagina = pagina == LUMIVARA_DOS850 ? lumivara::PaginaDoLote::Dos850
                                        : lumivara::PaginaDoLote::Windows1252;
  lumivara::ResultadoDoAluno& r = c->aluno;
  r.entrega.nome = nome;
  r.entrega.programa = std::filesystem::path(pasta) / std::filesystem::path(r.entrega.nome);
  r.lote = lumivara::nomedolote(r.entrega.nome);
  try {
    lumivara::gravarconteudo(r.entrega.programa, std::string_view(programa, tamanhoprograma));
    // A null ajuda writes no help file, while an empty one still does. The help takes the
    // program's name with the extension replaced: prova.txt gives prova.aju.
    if (ajuda != nullptr) {
      std::filesystem::path a = r.entrega.programa;
      a.replace_extension(".aju");
      lumivara::gravarconteudo(a, std::string_view(ajuda, tamanhoajuda));
      r.entrega.ajuda = a;
    }
  } catch (const std::exception& e) {
    r.erro = "o programa não pôde ser gravado: "_cp + std::string(e.what());
    return 0;
  }
  c->listagem = lumivara::traduzirentrega(r, c->casos, c->pagina);
  // Results stay empty when translation fails, so lumivara_avaliarcaso turns down every index.
  if (!r.erro.empty()) return 0;
  r.casos.resize(c->casos.casos.size());
  return 1;
}

double lumivara_prepararcaso(LumivaraConferencia* c, size_t i, const char* pasta) {
  if (i >= c->casos.casos.size() || !c->aluno.erro.empty()) return -1;
  const lumivara::Caso& caso = c->casos.casos[i];
  lumivara::Rodada rodada;
  rodada.pasta = pasta;
  // Arguments "3 4" add " 3 4" after the batch name; empty ones add nothing, not even the blank.
  rodada.comando = c->aluno.lote + (caso.argumentos.empty() ? "" : " " + caso.argumentos);
  rodada.teclas = caso.teclas;
  rodada.prazo = caso.prazo;
  rodada.em850 = c->pagina == lumivara::PaginaDoLote::Dos850;
  try {
    lumivara::prepararunidade(rodada.pasta / "c", c->aluno.entrega, c->aluno.lote, c->listagem,
                              caso);
    lumivara::prepararcaptura(rodada, true);
  } catch (const std::exception&) {
    return -1;
  }
  return caso.prazo;
}

int lumivara_estadodolog(const char* log, size_t tamanho) {
  const Leitura l = lerlog(log, tamanho);
  if (!l.valido) return 3;
  if (l.leitor.esperoutecla()) return 1;
  return l.leitor.terminou() ? 2 : 0;
}

int lumivara_avaliarcaso(LumivaraConferencia* c, size_t i, const char* log, size_t tamanho,
                         int noprazo, const char* pasta) {
  if (i >= c->aluno.casos.size()) return 0;
  const Leitura l = lerlog(log, tamanho);
  lumivara::ResultadoDaRodada rodada;
  rodada.tela = l.leitor.tela();
  if (c->pagina == lumivara::PaginaDoLote::Dos850) lumivara::de850(rodada.tela);
  // The order decides: a key request outranks the time limit, and a valid log that reached its end
  // keeps the reader's verdict even with noprazo set. An unfinished log without noprazo becomes a
  // failure of the run.
  if (l.leitor.esperoutecla()) {
    rodada.tela.fim = lumivara::Fim::EsperouTecla;
  } else if (!l.leitor.terminou() && noprazo) {
    rodada.tela.fim = lumivara::Fim::PassouDoPrazo;
  } else if (!l.valido || !l.leitor.terminou()) {
    rodada.falha = "o DOS da página terminou sem rodar o programa"_cp;
  }
  c->aluno.casos[i] =
      lumivara::avaliarcaso(c->casos.casos[i], rodada, std::filesystem::path(pasta) / "c");
  return c->aluno.casos[i].passou ? 1 : 0;
}

const char* lumivara_relatoriodaconferencia(LumivaraConferencia* c) {
  lumivara::Correcao correcao;
  // The report works on a copy, so judging can go on afterwards; cases not judged yet go in as
  // freshly made entries.
  correcao.alunos.push_back(c->aluno);
  c->relatorio = lumivara::relatoriohtml(correcao, c->casos);
  return c->relatorio.c_str();
}

}  // extern "C"
