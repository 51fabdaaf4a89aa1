/*
 * Puts the translator behind a C interface whose results live in one LumivaraTradutor object. A
 * translation produces the listing and the map between program and listing lines; the step-by-step
 * version is built from both and dropped when the next translation starts. Diagnostics, colours,
 * help sections and references have their own stores, each filled by one call and read by index
 * afterwards. Translation and diagnosis share the folder reader and the batch page. A pointer into
 * a store holds only until the call that refills it.
 */
#include "web/nucleo.h"

#include <exception>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "translator/cores.h"
#include "translator/diagnosticos.h"
#include "translator/espera.h"
#include "translator/leitordedisco.h"
#include "translator/mapadolote.h"
#include "translator/paginadolote.h"
#include "translator/palavras.h"
#include "translator/passoapasso.h"
#include "translator/secoesdaajuda.h"
#include "translator/tradutor.h"
#include "util/erro.h"
#include "util/pontofinal.h"
#include "util/recusa.h"

namespace {

// TEXTO's files from a folder of the module's file system, or none at all.
class LeitorDaPasta : public lumivara::Leitor {
 public:
  // A null folder drops the earlier reader, so files of a previous call's folder can no longer be
  // found.
  void definir(const char* pasta) {
    if (pasta == nullptr) {
      disco_.reset();
    } else {
      disco_.emplace(pasta);
    }
  }
  bool existe(std::string_view nome) override { return disco_ && disco_->existe(nome); }
  void lerlinhas(std::string_view nome,
                 const std::function<void(std::string_view)>& acao) override {
    // Without a folder, reading fails with the file-not-found error, in step with existe, which
    // answers false for every name.
    if (!disco_) throw lumivara::ErroES(lumivara::CodigoES::ArquivoNaoEncontrado);
    disco_->lerlinhas(nome, acao);
  }

 private:
  std::optional<lumivara::LeitorDeDisco> disco_;
};

// The names of the kinds of colour, in the order of lumivara::Cor: a page
// styles a kind by its name.
struct NomeDaCor {
  lumivara::Cor cor;
  const char* nome;
};
// Indexed directly by the number of the colour, so a new lumivara::Cor value needs its entry at
// the matching position.
constexpr NomeDaCor kNomesDasCores[] = {
    {lumivara::Cor::Comando, "comando"},           {lumivara::Cor::Chave, "chave"},
    {lumivara::Cor::Parametro, "parametro"},       {lumivara::Cor::Comentario, "comentario"},
    {lumivara::Cor::Desconhecida, "desconhecida"},
};
// Runs while compiling: entry i must hold the colour numbered i, so swapping two rows stops the
// build.
constexpr bool emordem() {
  for (std::size_t i = 0; i < std::size(kNomesDasCores); ++i)
    if (static_cast<std::size_t>(kNomesDasCores[i].cor) != i) return false;
  return true;
}
static_assert(emordem(), "kNomesDasCores follows the order of lumivara::Cor");

}  // namespace

// Member order matters. The translator keeps the address of leitor and a clock that captures this,
// and mapa is built from tradutor, so each must come after what it uses. Those addresses also tie
// the object to its place in memory: it must not be copied or moved.
struct LumivaraTradutor {
  lumivara::DataHora agora;
  LeitorDaPasta leitor;
  // The clock reads agora when it is called, so a new date and hour take effect without building
  // another translator.
  lumivara::Tradutor tradutor{[this] { return agora; }, &leitor};
  lumivara::MapaDoLote mapa{tradutor};
  std::vector<lumivara::Diagnostico> diagnosticos;
  std::vector<std::string> codigos;  // NUL-terminated copies of the diagnostics' codes
  std::vector<LumivaraDiagnostico> vistas;
  // Four numbers for each coloured stretch: line, 1-based column, size and kind.
  std::vector<std::size_t> cores;
  // True only from a successful translation until the next one starts; the listing and the
  // step-by-step version depend on it.
  bool feito = false;
  std::size_t linha = 0;
  std::string mensagem;
  std::string caixa;   // the last lumivara_textodoerro
  std::string recusa;  // the last refusal of a paste or a key
  std::string teclas;  // the last lumivara_espera's keys
  std::string ajuda;   // the last lumivara_lerajuda's text, its headings and their views
  std::vector<lumivara::SecaoDaAjuda> secoes;
  std::vector<LumivaraSecao> vistasdassecoes;
  std::vector<lumivara::ReferenciaDeSecao> referencias;  // the last lumivara_referencias
  std::vector<LumivaraReferencia> vistasdasreferencias;
  lumivara::PaginaDoLote pagina = lumivara::PaginaDoLote::Windows1252;
  std::optional<lumivara::LoteDoPasso> passo;
  std::vector<std::size_t> paradas;  // line, first listing line and return of each stop
};

extern "C" {

LumivaraTradutor* lumivara_novotradutor(void) { return new (std::nothrow) LumivaraTradutor; }

void lumivara_liberartradutor(LumivaraTradutor* tradutor) { delete tradutor; }

// Any value other than LUMIVARA_DOS850 selects Windows-1252. The page is also kept here because
// lumivara_diagnosticar passes it on itself, without using tradutor.
void lumivara_definirpagina(LumivaraTradutor* t, int pagina) {
  t->pagina = pagina == LUMIVARA_DOS850 ? lumivara::PaginaDoLote::Dos850
                                        : lumivara::PaginaDoLote::Windows1252;
  t->tradutor.definirpagina(t->pagina);
}

int lumivara_traduzir(LumivaraTradutor* t, const char* programa, size_t tamanhoprograma,
                      const char* ajuda, size_t tamanhoajuda, const char* data, const char* hora,
                      int comando, const char* pasta) {
  // Cleared before any work, so after a failure the listing reads as empty and
  // lumivara_passoapasso refuses to run.
  t->feito = false;
  t->linha = 0;
  t->mensagem.clear();
  t->mapa.inicio();
  t->passo.reset();
  t->paradas.clear();
  try {
    if (comando != LUMIVARA_EXECUTAR && comando != LUMIVARA_ARQUIVO_EXECUTAVEL) {
      t->mensagem = "comando desconhecido: " + std::to_string(comando);
      return 1;
    }
    // The date, hour and folder must be in place before compilarprojeto, which reaches them
    // through the clock and the reader's address.
    t->agora = {data, hora};
    t->leitor.definir(pasta);
    const std::string_view textoajuda =
        ajuda != nullptr ? std::string_view(ajuda, tamanhoajuda) : std::string_view();
    t->tradutor.compilarprojeto(
        lumivara::Linhas::detexto(std::string_view(programa, tamanhoprograma)),
        ajuda != nullptr ? lumivara::Linhas::detexto(textoajuda) : lumivara::Linhas{},
        comando == LUMIVARA_EXECUTAR ? lumivara::kPrefixoExecutar
                                     : lumivara::kPrefixoArquivoExecutavel,
        &t->mapa);
    // Reached only when compilarprojeto returns normally; an exception skips it and leaves feito
    // false.
    t->feito = true;
    return 0;
  } catch (const lumivara::Erro& erro) {
    // Caught ahead of std::exception because this type knows its line; for the others linha stays
    // 0.
    t->linha = erro.linha();
    t->mensagem = erro.what();
  } catch (const std::exception& erro) {
    t->mensagem = erro.what();
  }
  return 1;
}

const char* lumivara_listagem(const LumivaraTradutor* t) {
  return t->feito ? t->tradutor.compilado().bytes().data() : "";
}

size_t lumivara_tamanhodalistagem(const LumivaraTradutor* t) {
  return t->feito ? t->tradutor.compilado().bytes().size() : 0;
}

// Empty after a successful translation, since lumivara_traduzir clears it at the start.
const char* lumivara_mensagemdafalha(const LumivaraTradutor* t) { return t->mensagem.c_str(); }

size_t lumivara_linhadafalha(const LumivaraTradutor* t) { return t->linha; }

const size_t* lumivara_mapa(const LumivaraTradutor* t) { return t->mapa.fins().data(); }

size_t lumivara_tamanhodomapa(const LumivaraTradutor* t) { return t->mapa.fins().size(); }

int lumivara_linhasdolote(const LumivaraTradutor* t, size_t k, size_t* primeira, size_t* fim) {
  const lumivara::LinhasDoLote linhas = t->mapa.dalinha(k);
  // An empty range leaves *primeira and *fim untouched, so the caller must look at the return
  // value before reading them.
  if (linhas.empty()) return 0;
  *primeira = linhas.primeira;
  *fim = linhas.fim;
  return 1;
}

size_t lumivara_linhadoprograma(const LumivaraTradutor* t, size_t i) {
  return t->mapa.linhadoprograma(i);
}

int lumivara_passoapasso(LumivaraTradutor* t, const char* forma, size_t tamanhoforma) {
  t->passo.reset();
  t->paradas.clear();
  // Needs a successful translation. The previous step version is already gone at this point, even
  // when the call is refused.
  if (!t->feito) return 1;
  lumivara::FormaDoPasso linhas;
  lumivara::Linhas::detexto(std::string_view(forma, tamanhoforma))
      .percorrer([&](std::string_view linha) { linhas.linhas.emplace_back(linha); });
  // A form ended by CR LF is its lines, as a text file is, without an empty
  // one after them.
  if (!linhas.linhas.empty() && linhas.linhas.back().empty()) linhas.linhas.pop_back();
  t->passo.emplace(t->tradutor.compilado(), t->mapa, linhas);
  for (const lumivara::Parada& p : t->passo->paradas()) {
    t->paradas.insert(t->paradas.end(), {p.linha, p.primeira, p.reentrada ? 1u : 0u});
  }
  return 0;
}

const char* lumivara_listagemdopasso(const LumivaraTradutor* t) {
  return t->passo ? t->passo->listagem().bytes().data() : "";
}

size_t lumivara_tamanhodalistagemdopasso(const LumivaraTradutor* t) {
  return t->passo ? t->passo->listagem().bytes().size() : 0;
}

const size_t* lumivara_mapadopasso(const LumivaraTradutor* t) {
  // Null while there is no step version, unlike the listing, which then gives an empty text; the
  // size is 0 in both cases.
  return t->passo ? t->passo->mapa().fins().data() : nullptr;
}

size_t lumivara_tamanhodomapadopasso(const LumivaraTradutor* t) {
  return t->passo ? t->passo->mapa().fins().size() : 0;
}

size_t lumivara_paradas(const LumivaraTradutor* t, const size_t** paradas) {
  *paradas = t->paradas.data();
  return t->paradas.size() / 3;
}

size_t lumivara_perguntas(const LumivaraTradutor* t) {
  return t->passo ? t->passo->perguntas().size() : 0;
}

// The caller must have a step version and an i below lumivara_perguntas. The keys returned belong
// to that step version and go away with it.
const char* lumivara_pergunta(const LumivaraTradutor* t, size_t i, size_t* linha) {
  const lumivara::Pergunta& p = t->passo->perguntas()[i];
  *linha = p.linha;
  return p.teclas.c_str();
}

const char* lumivara_apagareco(void) { return lumivara::kApagarEco.data(); }

const char* lumivara_textodoerro(LumivaraTradutor* t, const char* mensagem, size_t linha) {
  t->caixa = lumivara::compontofinal(mensagem);
  if (linha > 0) t->caixa += "\nLinha " + std::to_string(linha);
  return t->caixa.c_str();
}

const char* lumivara_mensagemdacolagem(LumivaraTradutor* t, const size_t* recusados, size_t n,
                                       size_t linhas) {
  // The array holds n pairs, so 2n numbers: pair 0 is at positions 0 and 1, pair 1 at 2 and 3. The
  // second of each pair is the character's code.
  std::vector<lumivara::CaractereRecusado> lista;
  for (size_t i = 0; i < n; ++i)
    lista.push_back({recusados[2 * i], static_cast<char32_t>(recusados[2 * i + 1])});
  t->recusa = lumivara::mensagemdacolagem(lista, linhas);
  return t->recusa.c_str();
}

const char* lumivara_mensagemdadigitacao(LumivaraTradutor* t, size_t caractere, const char* onde) {
  // Shares recusa with lumivara_mensagemdacolagem, so a call to either replaces the text the other
  // returned.
  t->recusa = lumivara::mensagemdadigitacao(static_cast<char32_t>(caractere), onde);
  return t->recusa.c_str();
}

size_t lumivara_diagnosticar(LumivaraTradutor* t, const char* programa, size_t tamanhoprograma,
                             const char* ajuda, size_t tamanhoajuda, const char* pasta) {
  // The views go first because they point into diagnosticos and codigos, both replaced below.
  t->vistas.clear();
  t->leitor.definir(pasta);
  const lumivara::Linhas textoajuda =
      ajuda != nullptr ? lumivara::Linhas::detexto(std::string_view(ajuda, tamanhoajuda))
                       : lumivara::Linhas{};
  t->diagnosticos =
      lumivara::diagnosticar(lumivara::Linhas::detexto(std::string_view(programa, tamanhoprograma)),
                             textoajuda, &t->leitor, t->pagina);
  t->codigos.clear();
  // Room for all codes is taken at once so that codigos never grows inside the loop. Growing would
  // move the strings, and the c_str pointers already stored in earlier views could then point at
  // freed memory.
  t->codigos.reserve(t->diagnosticos.size());
  for (const lumivara::Diagnostico& d : t->diagnosticos) {
    t->codigos.emplace_back(d.codigo);
    t->vistas.push_back({d.naajuda ? 1u : 0u, d.linha, d.coluna, d.tamanho,
                         d.gravidade == lumivara::Gravidade::Erro
                             ? static_cast<size_t>(LUMIVARA_ERRO)
                             : static_cast<size_t>(LUMIVARA_AVISO),
                         t->codigos.back().c_str(), d.mensagem.c_str()});
  }
  return t->vistas.size();
}

// i must be below the count lumivara_diagnosticar returned, and the pointer lasts until its next
// call.
const LumivaraDiagnostico* lumivara_diagnostico(const LumivaraTradutor* t, size_t i) {
  return &t->vistas[i];
}

size_t lumivara_colorir(LumivaraTradutor* t, const char* programa, size_t tamanhoprograma) {
  t->cores.clear();
  std::size_t linha = 0;
  lumivara::Linhas::detexto(std::string_view(programa, tamanhoprograma))
      .percorrer([&](std::string_view texto) {
        // Counted for every line, coloured or not, so the numbers match the program's own lines.
        ++linha;
        lumivara::Cores cores(texto);
        while (const auto m = cores.proxima())
          t->cores.insert(t->cores.end(),
                          {linha, m->coluna + 1, m->tamanho, static_cast<std::size_t>(m->cor)});
      });
  return t->cores.size() / 4;
}

const size_t* lumivara_cores(const LumivaraTradutor* t) { return t->cores.data(); }

const char* lumivara_nomedacor(size_t cor) {
  // Numbers past the end of the table give null instead of a name.
  return cor < std::size(kNomesDasCores) ? kNomesDasCores[cor].nome : nullptr;
}

size_t lumivara_lerajuda(LumivaraTradutor* t, const char* bytes, size_t tamanho) {
  t->ajuda = lumivara::textodaajuda(std::string(bytes, tamanho));
  // Headings are looked for in the converted text, so their line numbers refer to what
  // lumivara_ajuda returns, not to the bytes handed in.
  t->secoes = lumivara::lersecoes(lumivara::Linhas::detexto(t->ajuda));
  // The views borrow the strings inside secoes, so they are rebuilt whenever it is and secoes must
  // not change in between.
  t->vistasdassecoes.clear();
  for (const lumivara::SecaoDaAjuda& s : t->secoes)
    t->vistasdassecoes.push_back({s.numero.c_str(), s.titulo.c_str(), s.linha});
  return t->secoes.size();
}

const char* lumivara_ajuda(const LumivaraTradutor* t) { return t->ajuda.data(); }

size_t lumivara_tamanhodaajuda(const LumivaraTradutor* t) { return t->ajuda.size(); }

const LumivaraSecao* lumivara_secao(const LumivaraTradutor* t, size_t i) {
  return &t->vistasdassecoes[i];
}

size_t lumivara_referencias(LumivaraTradutor* t, const char* texto, size_t tamanho) {
  t->referencias = lumivara::acharreferencias(std::string_view(texto, tamanho));
  // As with the help's sections, each view borrows its number from referencias and has to be
  // renewed together with it.
  t->vistasdasreferencias.clear();
  for (const lumivara::ReferenciaDeSecao& r : t->referencias)
    t->vistasdasreferencias.push_back({r.inicio, r.tamanho, r.numero.c_str()});
  return t->referencias.size();
}

const LumivaraReferencia* lumivara_referencia(const LumivaraTradutor* t, size_t i) {
  return &t->vistasdasreferencias[i];
}

int lumivara_espera(LumivaraTradutor* t, const char* linha) {
  lumivara::TeclasDaEspera espera = lumivara::esperadalinha(linha);
  // Replaced on every call, even when the line waits for nothing, so lumivara_teclasdaespera
  // always answers for the last line given.
  t->teclas = std::move(espera.teclas);
  switch (espera.espera) {
    case lumivara::Espera::QualquerTecla: return LUMIVARA_QUALQUERTECLA;
    case lumivara::Espera::Escolha: return LUMIVARA_ESCOLHA;
    case lumivara::Espera::Nenhuma: break;
  }
  return LUMIVARA_SEMESPERA;
}

const char* lumivara_teclasdaespera(const LumivaraTradutor* t) { return t->teclas.c_str(); }

}  // extern "C"
