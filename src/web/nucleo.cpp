#include "web/nucleo.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "translator/leitordedisco.h"
#include "translator/tradutor.h"
#include "util/erro.h"

namespace {

// TEXTO's files from a folder of the module's file system, or none at all.
class LeitorDaPasta : public lumivara::Leitor {
 public:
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
    if (!disco_) throw lumivara::ErroES(lumivara::CodigoES::ArquivoNaoEncontrado);
    disco_->lerlinhas(nome, acao);
  }

 private:
  std::optional<lumivara::LeitorDeDisco> disco_;
};

}  // namespace

struct LumivaraTradutor {
  lumivara::DataHora agora;
  LeitorDaPasta leitor;
  lumivara::Tradutor tradutor{[this] { return agora; }, &leitor};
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
  t->feito = false;
  t->linha = 0;
  t->mensagem.clear();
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
                                     : lumivara::kPrefixoArquivoExecutavel);
    t->feito = true;
    return 0;
  } catch (const lumivara::Erro& erro) {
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

const char* lumivara_mensagemdafalha(const LumivaraTradutor* t) { return t->mensagem.c_str(); }

size_t lumivara_linhadafalha(const LumivaraTradutor* t) { return t->linha; }

}  // extern "C"
