#include "util/erro.h"

#include <cerrno>
#include <string_view>

#include <gtest/gtest.h>

#include "util/formato.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

TEST(ErroES, MapeiaErrnoParaATabela) {
  struct Caso {
    int numero;
    int codigo;
    const char* mensagem;
  };
  // EIO and EACCES both end with code 5 here but differ in text, so the message must follow from
  // the errno, not from the resulting code.
  const Caso casos[] = {
      {ENOENT, 2, "File not found"},
      {ENOTDIR, 3, "Invalid filename"},
      {EMFILE, 4, "Too many open files"},
      {ENFILE, 4, "Too many open files"},
      {EACCES, 5, "File access denied"},
      {EPERM, 5, "File access denied"},
      {EISDIR, 5, "File access denied"},
      {EROFS, 5, "File access denied"},
      {ENOSPC, ENOSPC, "I/O error 28"},
      // errnos whose numbers equal a code of the table keep their own message
      {EIO, EIO, "I/O error 5"},
      {EINTR, EINTR, "I/O error 4"},
      {ESRCH, ESRCH, "I/O error 3"},
  };
  for (const auto& c : casos) {
    const ErroES e = ErroES::deerrno(c.numero);
    EXPECT_EQ(e.codigo(), c.codigo) << c.numero;
    EXPECT_STREQ(e.what(), c.mensagem) << c.numero;
  }
}

// Each failure a user meets has its own line under the message, chosen by
// the errno it came from, else by the code shown; a failure whose message
// says it all has none.
TEST(Explicacao, PorErrnoEPorCodigo) {
  struct Caso {
    ErroES erro;
    std::string_view trecho;
  };
  const Caso casos[] = {
      {ErroES::deerrno(ENOENT), "O arquivo não existe"_cp},
      {ErroES::deerrno(ENOTDIR), "A pasta do arquivo não existe"_cp},
      {ErroES(CodigoES::NomeInvalido), "A pasta do arquivo não existe"_cp},
      {ErroES::deerrno(EMFILE), "arquivos abertos livres"},
      {ErroES::deerrno(EACCES), "Não há permissão"_cp},
      // Shown as access denied, explained as what they are.
      {ErroES::deerrno(EISDIR), "O nome é de uma pasta"_cp},
      {ErroES::deerrno(EROFS), "O disco só pode ser lido"_cp},
      {ErroES::deerrno(ENOSPC),
       "O disco está cheio, e um arquivo que já existia ficou como estava"_cp},
      {ErroES::deerrno(ENAMETOOLONG), "longo demais"},
      {ErroES::deerrno(ELOOP), "ligações simbólicas"_cp},
      {ErroES::deerrno(EFBIG), "passa de 1 GiB"},
      {ErroES::deerrno(EIO), "O sistema não conseguiu ler ou gravar"_cp},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.erro.what());
    EXPECT_NE(explicacao(c.erro).find(c.trecho), std::string_view::npos) << explicacao(c.erro);
  }
  EXPECT_EQ(ErroES::deerrno(EISDIR).numero(), EISDIR);
  EXPECT_EQ(ErroES(CodigoES::AcessoNegado).numero(), 0);
  EXPECT_EQ(explicacao(ErroIndice(1)), "");
  EXPECT_NE(explicacao(ErroFormato::invalido(0xE1, 1, 1)).find("UTF-8"), std::string_view::npos);
  EXPECT_NE(explicacao(ErroFormato::semcodigo(0x2192, 1, 1)).find("troque-o"),
            std::string_view::npos);
}

TEST(ErroIndice, MensagemComOIndice) {
  // The temporary lives until the comparison is done, so the pointer from what() is still valid
  // there.
  EXPECT_STREQ(ErroIndice(1).what(), "List index out of bounds (1)");
  EXPECT_STREQ(ErroIndice(12).what(), "List index out of bounds (12)");
}

}  // namespace
}  // namespace lumivara
