/*
 * Checks the code and message each errno turns into, through a small table or, outside it, as its
 * own number, and the text of an index error.
 */
#include "util/erro.h"

#include <cerrno>

#include <gtest/gtest.h>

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

TEST(ErroIndice, MensagemComOIndice) {
  // The temporary lives until the comparison is done, so the pointer from what() is still valid
  // there.
  EXPECT_STREQ(ErroIndice(1).what(), "List index out of bounds (1)");
  EXPECT_STREQ(ErroIndice(12).what(), "List index out of bounds (12)");
}

}  // namespace
}  // namespace lumivara
