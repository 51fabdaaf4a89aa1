/*
 * Words the failure raised for a character that code page 850 lacks, either with its place, when
 * the constructor joins the character, lugar's phrase and a fixed ending into Erro's text, or with
 * advice instead, in mensagem.
 */
#include "translator/paginadolote.h"
#include "util/literal1252.h"

#include <utility>

namespace lumivara {

namespace {

std::string aspas(unsigned char caractere) {
  return std::string("\"") + static_cast<char>(caractere) + "\"";
}

// Each phrase brings its own leading blank, so the empty one, for Programa with coluna 0, leaves
// no double blank. Programa at column 7 gives " da coluna 7", without the line number.
std::string lugar(ErroSemCodigo::Onde onde, std::size_t linha, std::size_t coluna,
                  const std::string& nome) {
  const std::string c = std::to_string(coluna);
  const std::string l = std::to_string(linha);
  switch (onde) {
    case ErroSemCodigo::Onde::Programa: return coluna == 0 ? std::string() : " da coluna " + c;
    case ErroSemCodigo::Onde::Ajuda: return " da linha " + l + ", coluna " + c + " da ajuda";
    case ErroSemCodigo::Onde::Arquivo:
      return " da linha " + l + ", coluna " + c + " do arquivo " + nome;
    case ErroSemCodigo::Onde::Menu: return " do nome do menu " + nome;
    case ErroSemCodigo::Onde::Cabecalho: return " da data do cabeçalho"_cp;
  }
  return "";
}

}  // namespace

// The base is built before the members, so lugar reads nome whole before nome_ takes it by move.
ErroSemCodigo::ErroSemCodigo(Onde onde_do_erro, std::size_t linha, std::size_t coluna,
                             unsigned char caractere, std::string nome)
    : Erro("O caractere " + aspas(caractere) + lugar(onde_do_erro, linha, coluna, nome) +
           " não tem código na página 850 do DOS"_cp),
      onde_(onde_do_erro),
      linha_(linha),
      coluna_(coluna),
      caractere_(caractere),
      nome_(std::move(nome)) {}

std::string ErroSemCodigo::mensagem(unsigned char caractere) {
  return "O caractere " + aspas(caractere) +
         " não tem código na página 850 do DOS: troque-o por outro, ou crie o "
         "arquivo de lote sem a página 850"_cp;
}

}  // namespace lumivara
