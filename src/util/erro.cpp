#include "util/erro.h"

#include <cerrno>

namespace lumivara {

std::string ErroES::mensagem(int codigo) {
  switch (codigo) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    default: return "I/O error " + std::to_string(codigo);
  }
}

ErroES::ErroES(int codigo) : Erro(mensagem(codigo)), codigo_(codigo) {}

ErroES ErroES::deerrno(int numero) {
  switch (numero) {
    case ENOENT: return ErroES(2);
    case ENOTDIR: return ErroES(3);
    case EMFILE:
    case ENFILE: return ErroES(4);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ErroES(5);
    default: return ErroES(numero);
  }
}

ErroIndice::ErroIndice(std::size_t indice)
    : Erro("List index out of bounds (" + std::to_string(indice) + ")"), indice_(indice) {}

}  // namespace lumivara
