/*
 * Builds the input/output and index errors and finds the Portuguese advice shown with a failure.
 * An errno becomes an ErroES that holds both the code to show and the errno itself. explicacao
 * later uses the errno first and the code second to pick a text from one table. The message
 * matters too: a line break in it means the advice is already there, and its wording tells a table
 * code from an errno of equal value.
 */
#include "util/erro.h"

#include <cerrno>

#include "util/formato.h"
#include "util/literal1252.h"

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
  // Reached by any number outside the table; the enum's underlying type is int, so the cast above
  // is valid for every value.
  return outro(codigo);
}

ErroES::ErroES(CodigoES codigo)
    : ErroES(static_cast<int>(codigo), mensagem(static_cast<int>(codigo))) {}

// The line break is what explicacao looks for, so an error made here gets no second explanation.
ErroES::ErroES(CodigoES codigo, const std::string& explicacao)
    : ErroES(static_cast<int>(codigo), mensagem(static_cast<int>(codigo)) + "\n" + explicacao) {}

ErroES::ErroES(int codigo, const std::string& mensagem) : Erro(mensagem), codigo_(codigo) {}

// Several errnos share one code: EISDIR and EROFS both show as AcessoNegado. An errno without a
// case keeps its own number as the code.
ErroES ErroES::deerrno(int numero) {
  ErroES erro = [numero] {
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
  }();
  // The constructors leave numero_ at 0, which means made from a code. Without this line
  // explicacao could not tell EISDIR from EACCES and would give both the general text for denied
  // access.
  erro.numero_ = numero;
  return erro;
}

ErroIndice::ErroIndice(std::size_t indice)
    : Erro("List index out of bounds (" + std::to_string(indice) + ")"), indice_(indice) {}

namespace {

// An errno's own explanation, or, with numero 0, a code's, for an error made
// from the code or whose errno has none of its own.
struct ExplicacaoDoCodigo {
  int numero;
  // Read only when numero is 0; the rows keyed by errno leave it 0.
  int codigo;
  std::string_view texto;
};

constexpr ExplicacaoDoCodigo kExplicacoes[] = {
    {EISDIR, 0, "O nome é de uma pasta, não de um arquivo: dê o nome de um arquivo."_cp},
    {EROFS, 0, "O disco só pode ser lido: grave em outra pasta ou em outro disco."_cp},
    {ENOSPC, 0,
     "O disco está cheio, e um arquivo que já existia ficou como estava: libere espaço e tente "
     "de novo."_cp},
    {EDQUOT, 0,
     "Acabou a sua cota no disco, e um arquivo que já existia ficou como estava: libere espaço "
     "e tente de novo."_cp},
    {ENAMETOOLONG, 0,
     "O nome, ou o de uma das pastas do caminho, é longo demais para o disco: use um nome mais "
     "curto."_cp},
    {ELOOP, 0,
     "O nome passa por ligações simbólicas que apontam umas para as outras sem fim: corrija as "
     "ligações."_cp},
    {EFBIG, 0,
     "O texto passa de 1 GiB, muito mais do que um programa tem: confira se o nome é mesmo o de "
     "um programa, e não o de um dispositivo ou de uma entrada sem fim."_cp},
    {0, static_cast<int>(CodigoES::ArquivoNaoEncontrado),
     "O arquivo não existe: confira o nome e a pasta."_cp},
    {0, static_cast<int>(CodigoES::NomeInvalido),
     "A pasta do arquivo não existe, ou o nome não serve para um arquivo: confira o caminho."_cp},
    {0, static_cast<int>(CodigoES::ArquivosDemais),
     "O sistema não tem mais arquivos abertos livres: feche outros programas e tente de novo."_cp},
    {0, static_cast<int>(CodigoES::AcessoNegado),
     "Não há permissão para ler ou gravar esse nome, ou ele não é o de um arquivo comum (é uma "
     "pasta ou um dispositivo): use outro nome ou peça a permissão."_cp},
};

}  // namespace

// The order of the tests counts: a message with its own second line wins over everything, then the
// format errors, then the table. An Erro of another kind, such as ErroIndice, gets an empty view.
std::string_view explicacao(const Erro& erro) {
  // A refusal of the system's own says why on its message's second line.
  if (std::string_view(erro.what()).find('\n') != std::string_view::npos) return {};
  if (const auto* f = dynamic_cast<const ErroFormato*>(&erro)) {
    if (f->caractere()) {
      return "O Lumivara guarda os textos em Windows-1252, que não tem esse caractere: troque-o "
             "por outro."_cp;
    }
    return "O texto foi lido como UTF-8, mas esse byte não é de UTF-8: grave o arquivo em UTF-8 "
           "ou em Windows-1252 no seu editor."_cp;
  }
  const auto* es = dynamic_cast<const ErroES*>(&erro);
  if (es == nullptr) return {};
  for (const ExplicacaoDoCodigo& e : kExplicacoes) {
    // The test for 0 keeps an error made from a code out of this pass; otherwise it would match
    // the first row whose numero is 0 and be told that the file does not exist.
    if (es->numero() != 0 && e.numero == es->numero()) return e.texto;
  }
  // An errno passed through may equal a code of the table (EIO is 5) but
  // then shows "I/O error N", not the code's message.
  if (es->what() == ErroES::mensagem(es->codigo())) {
    // EACCES has no row of its own, so it arrives here with code 5 and takes the text for
    // AcessoNegado.
    for (const ExplicacaoDoCodigo& e : kExplicacoes) {
      if (e.numero == 0 && e.codigo == es->codigo()) return e.texto;
    }
  }
  // What is left is an errno with neither a row nor a table code, such as EIO.
  return "O sistema não conseguiu ler ou gravar o arquivo: tente de novo, e se falhar outra vez, "
         "use outro disco ou outra pasta."_cp;
}

}  // namespace lumivara
