/*
 * Turns the name a program wrote into a path on this system and hands on the lines of that file. A
 * name is resolved part by part, each looked up in the folder reached so far, first as written and
 * then against the folder's entries without regard to case. The last name and its path are kept,
 * so a lookup followed by a read of the same name resolves it once. The whole file is decoded
 * before the first line goes out.
 */
#include "translator/leitordedisco.h"

#include <sys/stat.h>

#include <system_error>
#include <utility>

#include "util/arquivo.h"
#include "util/cp1252.h"
#include "util/formato.h"
#include "util/unidadec.h"

namespace lumivara {

namespace {

bool separador(char c) { return c == '\\' || c == '/'; }

// A Windows-1252 letter in upper case, as DOS compares names.
unsigned char maiuscula(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  // These letters lie 0x20 above their capitals, as ã (0xE3) above Ã (0xC3). The sign ÷ (0xF7)
  // would turn into ×, and ÿ has its capital elsewhere, at 0x9F.
  if (c >= 0xE0 && c != 0xF7 && c != 0xFF) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

bool iguaissemcaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (maiuscula(static_cast<unsigned char>(a[i])) != maiuscula(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool existe(const std::filesystem::path& caminho) {
  struct stat st;
  return ::lstat(caminho.c_str(), &st) == 0;
}

// The entry of pasta called parte, as written or else in another case; the
// name as written when there is none, so that the look fails later.
std::filesystem::path entrada(const std::filesystem::path& pasta, std::string_view parte) {
  // The exact name wins, so with LEIA.TXT and leia.txt side by side each can be reached, and the
  // folder need not be read.
  const std::filesystem::path escrita = pasta / caminhodecp1252(parte);
  if (existe(escrita)) return escrita;
  // With an error code, a missing or unreadable folder ends the loop instead of throwing.
  std::error_code erro;
  for (std::filesystem::directory_iterator i(pasta, erro), fim; !erro && i != fim;
       i.increment(erro)) {
    std::string nome;
    try {
      nome = utf8paracp1252(i->path().filename().native());
    } catch (const ErroCodificacao&) {
      continue;  // a name no program can write
    }
    if (iguaissemcaixa(nome, parte)) return i->path();
  }
  return escrita;
}

}  // namespace

LeitorDeDisco::LeitorDeDisco(std::filesystem::path pastadoprograma)
    : pasta_(std::move(pastadoprograma)) {}

void LeitorDeDisco::definirpasta(std::filesystem::path pastadoprograma) {
  pasta_ = std::move(pastadoprograma);
  // The same relative name now means another path, so the remembered one must go.
  ultimonome_.clear();
  ultimocaminho_.clear();
}

std::filesystem::path LeitorDeDisco::caminho(std::string_view nome) const {
  if (nome.empty() || nome.find('\0') != std::string_view::npos) return {};
  std::filesystem::path caminho;
  if (nome.size() >= 2 && nome[1] == ':' &&
      (maiuscula(static_cast<unsigned char>(nome[0])) >= 'A' &&
       maiuscula(static_cast<unsigned char>(nome[0])) <= 'Z')) {
    if (maiuscula(static_cast<unsigned char>(nome[0])) != 'C') return {};
    caminho = unidadec();
    nome.remove_prefix(2);
  } else if (nome.front() == '/') {
    caminho = "/";
  } else {
    // An empty path cannot be listed, which the match without case needs, so "." stands in for it.
    caminho = pasta_.empty() ? std::filesystem::path(".") : pasta_;
  }
  while (!nome.empty()) {
    std::size_t fim = 0;
    while (fim < nome.size() && !separador(nome[fim])) ++fim;
    const std::string_view parte = nome.substr(0, fim);
    if (parte == "..") {
      caminho /= "..";
    } else if (!parte.empty() && parte != ".") {
      caminho = entrada(caminho, parte);
    }
    // Drops the separator too, except after the last part, where there is none to drop.
    nome.remove_prefix(fim < nome.size() ? fim + 1 : fim);
  }
  return caminho;
}

bool LeitorDeDisco::existe(std::string_view nome) {
  ultimonome_ = nome;
  ultimocaminho_ = caminho(nome);
  return !ultimocaminho_.empty() && arquivoexiste(ultimocaminho_);
}

void LeitorDeDisco::lerlinhas(std::string_view nome,
                              const std::function<void(std::string_view)>& acao) {
  if (nome != ultimonome_) {
    ultimonome_ = nome;
    ultimocaminho_ = caminho(nome);
  }
  std::string dados;
  lerconteudo(ultimocaminho_, dados);
  try {
    decodificar(dados);
  } catch (const ErroFormato& erro) {
    // The build fails at the TEXTO line: the file's own place goes in the text.
    throw Erro("Linha " + std::to_string(erro.linha()) + ", coluna " +
               std::to_string(erro.coluna()) + " do arquivo " + std::string(nome) + ": " +
               erro.what());
  }
  separarlinhas(dados, acao);
}

}  // namespace lumivara
