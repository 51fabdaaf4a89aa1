#include "util/erro.h"

#include <cerrno>

namespace lumivara {

namespace {

std::string outro(int codigo) { return "I/O error " + std::to_string(codigo); }

}  // namespace

std::string ErroES::mensagem(int codigo) {
  switch (static_cast<CodigoES>(codigo)) {
    case CodigoES::ArquivoNaoEncontrado: return "File not found";
    case CodigoES::NomeInvalido: return "Invalid filename";
    case CodigoES::ArquivosDemais: return "Too many open files";
    case CodigoES::AcessoNegado: return "File access denied";
  }
  return outro(codigo);
}

ErroES::ErroES(CodigoES codigo)
    : ErroES(static_cast<int>(codigo), mensagem(static_cast<int>(codigo))) {}

ErroES::ErroES(CodigoES codigo, const std::string& explicacao)
    : ErroES(static_cast<int>(codigo), mensagem(static_cast<int>(codigo)) + "\n" + explicacao) {}

ErroES::ErroES(int codigo, const std::string& mensagem) : Erro(mensagem), codigo_(codigo) {}

ErroES ErroES::deerrno(int numero) {
  switch (numero) {
    case ENOENT: return ErroES(CodigoES::ArquivoNaoEncontrado);
    case ENOTDIR: return ErroES(CodigoES::NomeInvalido);
    case EMFILE:
    case ENFILE: return ErroES(CodigoES::ArquivosDemais);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ErroES(CodigoES::AcessoNegado);
    default: return ErroES(numero, outro(numero));
  }
}

ErroIndice::ErroIndice(std::size_t indice)
    : Erro("List index out of bounds (" + std::to_string(indice) + ")"), indice_(indice) {}

}  // namespace lumivara
