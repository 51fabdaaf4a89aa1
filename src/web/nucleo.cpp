/*
 * Puts the C++ translator behind plain C functions that all work on one handle. lumivara_traduzir
 * runs a translation and turns exceptions into a return code, a message and a line; the listing,
 * map and failure functions then read what it left in the handle. lumivara_diagnosticar and
 * lumivara_colorir fill vectors of their own, so neither disturbs the listing's state, though
 * diagnosing shares the folder reader with translating. The pointers given out lead into the
 * handle's own storage: they end when it is freed, and a result must be read before the call that
 * fills it again.
 */
#include "web/nucleo.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "translator/cores.h"
#include "translator/diagnosticos.h"
#include "translator/leitordedisco.h"
#include "translator/mapadolote.h"
#include "translator/palavras.h"
#include "translator/tradutor.h"
#include "util/erro.h"

namespace {

// TEXTO's files from a folder of the module's file system, or none at all.
class LeitorDaPasta : public lumivara::Leitor {
 public:
  void definir(const char* pasta) {
    // A null folder leaves the optional empty: existe then answers false and lerlinhas fails as
    // for a missing file, with no special case in the callers.
    if (pasta == nullptr) {
      disco_.reset();
    } else {
      disco_.emplace(pasta);
    }
  }
  bool existe(std::string_view nome) override { return disco_ && disco_->existe(nome); }
  void lerlinhas(std::string_view nome,
                 const std::function<void(std::string_view)>& acao) override {
    if (!disco_) throw lumivara::ErroES(lumivara::CodigoES::ArquivoNaoEncontrado);
    disco_->lerlinhas(nome, acao);
  }

 private:
  std::optional<lumivara::LeitorDeDisco> disco_;
};

// The page reads the colours by the numbers of nucleo.h.
static_assert(static_cast<int>(lumivara::Cor::Comando) == LUMIVARA_COMANDO &&
              static_cast<int>(lumivara::Cor::Chave) == LUMIVARA_CHAVE &&
              static_cast<int>(lumivara::Cor::Parametro) == LUMIVARA_PARAMETRO &&
              static_cast<int>(lumivara::Cor::Comentario) == LUMIVARA_COMENTARIO &&
              static_cast<int>(lumivara::Cor::Desconhecida) == LUMIVARA_DESCONHECIDA);

}  // namespace

// The order of the members matters: tradutor is built with the address of leitor and a lambda
// holding this, and mapa is built from tradutor, so each must be declared after what it uses. The
// held this also ties the object to its address, so a copy would still read the clock of the first
// one.
struct LumivaraTradutor {
  lumivara::DataHora agora;
  LeitorDaPasta leitor;
  // The clock is read from agora at each call of the lambda, so a new date needs only an
  // assignment to agora and the translator lives on between translations.
  lumivara::Tradutor tradutor{[this] { return agora; }, &leitor};
  lumivara::MapaDoLote mapa{tradutor};
  std::vector<lumivara::Diagnostico> diagnosticos;
  std::vector<std::string> codigos;  // NUL-terminated copies of the diagnostics' codes
  // The code and message pointers in here lead into codigos and diagnosticos, so the three vectors
  // are only valid as a set.
  std::vector<LumivaraDiagnostico> vistas;
  std::vector<std::size_t> cores;
  bool feito = false;
  std::size_t linha = 0;
  std::string mensagem;
};

extern "C" {

LumivaraTradutor* lumivara_novotradutor(void) { return new (std::nothrow) LumivaraTradutor; }

void lumivara_liberartradutor(LumivaraTradutor* tradutor) { delete tradutor; }

int lumivara_traduzir(LumivaraTradutor* t, const char* programa, size_t tamanhoprograma,
                      const char* ajuda, size_t tamanhoajuda, const char* data, const char* hora,
                      int comando, const char* pasta) {
  // The state of the last run is dropped before anything can fail, so a failure never shows an
  // older listing or line.
  t->feito = false;
  t->linha = 0;
  t->mensagem.clear();
  t->mapa.inicio();
  try {
    if (comando != LUMIVARA_EXECUTAR && comando != LUMIVARA_ARQUIVO_EXECUTAVEL) {
      t->mensagem = "comando desconhecido: " + std::to_string(comando);
      return 1;
    }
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
    // Reached only when compilarprojeto returns without throwing; the listing functions give out
    // the bytes on this condition alone.
    t->feito = true;
    return 0;
  } catch (const lumivara::Erro& erro) {
    // Only this kind of failure knows its program line; the general handler below leaves the 0 set
    // at the start. Both go on to the return of 1.
    t->linha = erro.linha();
    t->mensagem = erro.what();
  } catch (const std::exception& erro) {
    t->mensagem = erro.what();
  }
  return 1;
}

const char* lumivara_listagem(const LumivaraTradutor* t) {
  // The length comes from lumivara_tamanhodalistagem, not from a closing NUL. After a failure the
  // pair is "" and 0, whatever the run left in the translator.
  return t->feito ? t->tradutor.compilado().bytes().data() : "";
}

size_t lumivara_tamanhodalistagem(const LumivaraTradutor* t) {
  return t->feito ? t->tradutor.compilado().bytes().size() : 0;
}

const char* lumivara_mensagemdafalha(const LumivaraTradutor* t) { return t->mensagem.c_str(); }

size_t lumivara_linhadafalha(const LumivaraTradutor* t) { return t->linha; }

const size_t* lumivara_mapa(const LumivaraTradutor* t) { return t->mapa.fins().data(); }

size_t lumivara_tamanhodomapa(const LumivaraTradutor* t) { return t->mapa.fins().size(); }

size_t lumivara_diagnosticar(LumivaraTradutor* t, const char* programa, size_t tamanhoprograma,
                             const char* ajuda, size_t tamanhoajuda, const char* pasta) {
  t->vistas.clear();
  t->leitor.definir(pasta);
  const lumivara::Linhas textoajuda =
      ajuda != nullptr ? lumivara::Linhas::detexto(std::string_view(ajuda, tamanhoajuda))
                       : lumivara::Linhas{};
  t->diagnosticos =
      lumivara::diagnosticar(lumivara::Linhas::detexto(std::string_view(programa, tamanhoprograma)),
                             textoajuda, &t->leitor);
  t->codigos.clear();
  // The reserve is needed for correctness: c_str() is taken while the vector is being filled, and
  // a reallocation would move the strings and leave the earlier pointers dangling.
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

const LumivaraDiagnostico* lumivara_diagnostico(const LumivaraTradutor* t, size_t i) {
  return &t->vistas[i];
}

size_t lumivara_colorir(LumivaraTradutor* t, const char* programa, size_t tamanhoprograma) {
  t->cores.clear();
  std::size_t linha = 0;
  lumivara::Linhas::detexto(std::string_view(programa, tamanhoprograma))
      .percorrer([&](std::string_view texto) {
        ++linha;
        lumivara::Cores cores(texto);
        while (const auto m = cores.proxima())
          t->cores.insert(t->cores.end(),
                          {linha, m->coluna + 1, m->tamanho, static_cast<std::size_t>(m->cor)});
      });
  // Four numbers make one span, so 12 stored numbers are 3 spans.
  return t->cores.size() / 4;
}

const size_t* lumivara_cores(const LumivaraTradutor* t) { return t->cores.data(); }

}  // extern "C"
