/*
 * Takes one student's program through the steps of grading. The program's text is read and
 * diagnosed, then compiled to a batch listing, with reads held to the permitted files; a failure
 * on the way leaves its reason in the result's erro and gives back an empty listing. For a run,
 * the listing, the student's other files and the case's files are laid out as drive C, and the
 * capture's files as drive Y. Once the run is over, its screen and what is left on drive C are
 * checked against the case, and each mismatch becomes one line of falhas.
 */
#include "corrigir/avaliacao.h"

#include <algorithm>

#include "corrigir/comparacao.h"
#include "translator/leitordedisco.h"
#include "translator/tradutor.h"
#include "util/arquivo.h"
#include "util/cp1252.h"
#include "util/erro.h"
#include "util/formato.h"
#include "util/gravacao.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

std::string minusculas(std::string s) {
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return s;
}

// Files with these extensions stay off drive C in prepararunidade. The extension is lowered first,
// so "PROVA.LUM" counts as well.
bool documento(const std::filesystem::path& p) {
  const std::string ext = minusculas(p.extension().string());
  return ext == ".lum" || ext == ".clu" || ext == ".aju";
}

// TEXTO's files, read only inside the student's folder and the case's
// files: a name that leads elsewhere is reported and found as no file.
class LeitorConfinado : public Leitor {
 public:
  // The entries of permitidos are compared whole with a canonical path, so they must be canonical
  // already, as traduzirentrega makes them.
  LeitorConfinado(const std::filesystem::path& pasta, std::vector<std::filesystem::path> permitidos)
      : disco_(pasta),
        raiz_(std::filesystem::weakly_canonical(pasta)),
        permitidos_(std::move(permitidos)) {}

  // The permission is tested first, so the disk is never asked about a refused name, and the
  // refusal is recorded even when the caller only asks whether the file exists.
  bool existe(std::string_view nome) override { return permitido(nome) && disco_.existe(nome); }
  void lerlinhas(std::string_view nome,
                 const std::function<void(std::string_view)>& acao) override {
    if (permitido(nome)) disco_.lerlinhas(nome, acao);
  }
  const std::vector<std::string>& recusados() const noexcept { return recusados_; }

 private:
  bool permitido(std::string_view nome) {
    const std::filesystem::path caminho = disco_.caminho(nome);
    if (caminho.empty()) return true;  // no file: the line passes to DOS as it is
    std::error_code ec;
    // Resolving ".." and links before comparing makes the test look at where the name really
    // leads, not at how it is spelled. weakly_canonical also accepts a path whose last parts do
    // not exist.
    const std::filesystem::path real = std::filesystem::weakly_canonical(caminho, ec);
    const auto dentro = [&](const std::filesystem::path& raiz) {
      // The comparison goes component by component, and the file is inside when the root's
      // components run out first. With a root "/turma/ana", "/turma/ana2/x.txt" is outside, though
      // the text of one path begins the other.
      const auto [fim, _] = std::mismatch(raiz.begin(), raiz.end(), real.begin(), real.end());
      return fim == raiz.end();
    };
    bool ok = !ec && dentro(raiz_);
    for (const auto& p : permitidos_) ok = ok || (!ec && real == p);
    // Each refused name is kept once, in the order met, however often the reader is asked for it.
    if (!ok && std::find(recusados_.begin(), recusados_.end(), nome) == recusados_.end()) {
      recusados_.emplace_back(nome);
    }
    return ok;
  }

  LeitorDeDisco disco_;
  std::filesystem::path raiz_;
  std::vector<std::filesystem::path> permitidos_;
  std::vector<std::string> recusados_;
};

// The file on drive C a DOS path names, matched without regard to case.
std::filesystem::path nodisco(const std::filesystem::path& c, std::string_view caminhodos) {
  std::filesystem::path atual = c;
  // The path must begin with "C:\", the form caminhodos gives. "C:\GUARDA\NOTA.TXT" is walked as
  // "guarda" and then "nota.txt", and a part that is not found ends the walk with an empty path.
  std::string_view resto = caminhodos.substr(3);  // after "C:\"
  while (!resto.empty()) {
    const std::size_t barra = std::min(resto.find('\\'), resto.size());
    const std::string parte = minusculas(std::string(resto.substr(0, barra)));
    resto = barra < resto.size() ? resto.substr(barra + 1) : std::string_view();
    std::filesystem::path achado;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(atual, ec)) {
      if (minusculas(e.path().filename().string()) == parte) achado = e.path();
    }
    if (achado.empty()) return {};
    atual = achado;
  }
  return atual;
}

// to_string gives six decimals, so 10 comes as "10.000000", is cut to "10." and then to "10",
// while 2.5 becomes "2.5". The point stops the cut before it reaches the zeros of the whole part.
std::string numero(double d) {
  std::string s = std::to_string(d);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.ends_with('.')) s.pop_back();
  return s;
}

}  // namespace

// Only what stands before the first point counts, and a name with no letter or digit left becomes
// "ALUNO.BAT". Different students can get the same name: "Maria Clara" and "Maria Claudia" both
// give "MARIACLA.BAT".
std::string nomedolote(std::string_view nome) {
  const std::size_t ponto = nome.find('.');
  const std::string base = utf8paracp1252(nome.substr(0, ponto));
  std::string s;
  for (char c : solto(base)) {
    if (s.size() == 8) break;
    if (c >= 'a' && c <= 'z') s += static_cast<char>(c - 32);
    if (c >= '0' && c <= '9') s += c;
  }
  return (s.empty() ? std::string("ALUNO") : s) + ".BAT";
}

double ResultadoDoAluno::pontos() const {
  double p = 0;
  for (const auto& c : casos) p += c.pontos;
  return p;
}

std::size_t ResultadoDoAluno::aprovados() const {
  return static_cast<std::size_t>(
      std::count_if(casos.begin(), casos.end(), [](const auto& c) { return c.passou; }));
}

std::size_t ResultadoDoAluno::avisos() const {
  return static_cast<std::size_t>(
      std::count_if(diagnosticos.begin(), diagnosticos.end(),
                    [](const auto& d) { return d.gravidade == Gravidade::Aviso; }));
}

// The text and the diagnostics stay in r even when the translation fails later, so r.erro, and not
// their absence, tells that there is nothing to run.
std::string traduzirentrega(ResultadoDoAluno& r, const Casos& casos, PaginaDoLote pagina) {
  std::string ajuda;
  try {
    r.programa = lerconteudo(r.entrega.programa);
    decodificar(r.programa);
    if (r.entrega.ajuda) {
      ajuda = lerconteudo(*r.entrega.ajuda);
      decodificar(ajuda);
    }
  } catch (const ErroFormato& e) {
    r.erro =
        "o programa não pôde ser lido (linha "_cp + std::to_string(e.linha()) + "): " + e.what();
    return {};
  } catch (const Erro& e) {
    r.erro = "o programa não pôde ser lido: "_cp + std::string(e.what());
    return {};
  }
  std::vector<std::filesystem::path> arquivosdoscasos;
  for (const Caso& c : casos.casos) {
    for (const ArquivoDoCaso& a : c.arquivos) {
      arquivosdoscasos.push_back(std::filesystem::weakly_canonical(a.origem));
    }
  }
  std::filesystem::path pasta = r.entrega.programa.parent_path();
  // A program given by its bare name has an empty parent path; "." makes it the current folder,
  // which can be resolved and listed.
  if (pasta.empty()) pasta = ".";
  const Linhas linhas = Linhas::detexto(r.programa);
  const Linhas linhasdaajuda = Linhas::detexto(ajuda);
  LeitorConfinado leitordiag(pasta, arquivosdoscasos);
  r.diagnosticos = diagnosticar(linhas, linhasdaajuda, &leitordiag, pagina);
  // A second reader, so that the refusals tested after the compilation come from the compilation
  // alone and not from the diagnostics.
  LeitorConfinado leitor(pasta, arquivosdoscasos);
  Tradutor tradutor(relogiodosistema(), &leitor);
  tradutor.definirpagina(pagina);
  try {
    tradutor.compilarprojeto(linhas, linhasdaajuda, kPrefixoExecutar);
  } catch (const Erro& e) {
    r.erro = "a tradução falhou"_cp +
             (e.linha() > 0 ? " na linha " + std::to_string(e.linha()) : std::string()) + ": " +
             e.what();
    return {};
  }
  // A refused file looks like a missing one to the translator, which may still finish; this test
  // turns the refusal into an error instead of running the program.
  if (!leitor.recusados().empty()) {
    r.erro = "TEXTO lê um arquivo fora da pasta do aluno: "_cp + leitor.recusados().front();
    return {};
  }
  return std::string(tradutor.compilado().bytes());
}

// The order decides who wins a path: the student's files go first, the case's files overwrite
// them, and the listing goes last. A student's file that fails to copy is passed over, while a
// failed copy of a case's file throws.
void prepararunidade(const std::filesystem::path& c, const Entrega& entrega,
                     const std::string& lote, const std::string& listagem, const Caso& caso) {
  std::filesystem::create_directories(c);
  std::filesystem::path pasta = entrega.programa.parent_path();
  if (pasta.empty()) pasta = ".";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(pasta, ec)) {
    if (e.is_regular_file() && !documento(e.path())) {
      std::filesystem::copy_file(e.path(), c / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
  }
  for (const ArquivoDoCaso& a : caso.arquivos) {
    std::filesystem::path destino = c;
    std::string_view resto = std::string_view(a.destino).substr(3);
    destino /= caminhodecp1252(std::string(resto));
    std::string d = destino.string();
    // Outside Windows a backslash is an ordinary character of a file name, so without this
    // "TEXTOS\LEIA.TXT" would be one file in the root instead of LEIA.TXT in the folder TEXTOS.
    std::replace(d.begin(), d.end(), '\\', '/');
    std::filesystem::create_directories(std::filesystem::path(d).parent_path());
    std::filesystem::copy_file(a.origem, d, std::filesystem::copy_options::overwrite_existing);
  }
  gravarconteudo(c / lote, listagem);
}

void prepararcaptura(const Rodada& rodada, bool nolugar) {
  const std::filesystem::path y = rodada.pasta / "y";
  std::filesystem::create_directories(y);
  // What an earlier run left in the same folder goes first: an old log must not pass for this
  // run's, nor an old NOLUGAR outlive a call without nolugar.
  std::filesystem::remove(y / "TELA.LOG");
  std::filesystem::remove(y / "NOLUGAR");
  gravarconteudo(y / "CAPTURA.COM", programadecaptura());
  gravarconteudo(y / "TECLAS.BIN", teclasparacaptura(rodada.teclas, rodada.em850));
  gravarconteudo(y / "RODAR.BAT", "@" + rodada.comando + "\r\n");
  if (nolugar) gravarconteudo(y / "NOLUGAR", "");
}

// A run that itself failed is reported alone, since its screen and drive prove nothing. Otherwise
// the checks go on after a failure, so the report lists them all, and a single one costs the case
// all its points.
ResultadoDoCaso avaliarcaso(const Caso& caso, const ResultadoDaRodada& rodada,
                            const std::filesystem::path& c) {
  ResultadoDoCaso r;
  r.tela = rodada.tela;
  r.segundos = rodada.segundos;
  if (!rodada.falha.empty()) {
    r.falhas.push_back(rodada.falha);
    return r;
  }
  if (r.tela.fim == Fim::EsperouTecla) {
    r.falhas.push_back("esperou uma tecla que o caso não dá"_cp);
  } else if (r.tela.fim == Fim::PassouDoPrazo) {
    r.falhas.push_back("passou do tempo limite (" + numero(caso.prazo) + " s) e foi terminado");
  }
  // Each requirement is tested on its own against the whole screen. Its first alternative gives
  // the line for the message, so a requirement must have at least one, as the reading of the cases
  // ensures.
  for (std::size_t i = 0; i < caso.mostra.size(); ++i) {
    if (!atende(caso.mostra[i], r.tela.linhas)) {
      r.falhas.push_back("a tela não mostrou o esperado (linha "_cp +
                         std::to_string(caso.mostra[i].alternativas.front().linha) + " dos casos)");
    }
  }
  for (const Conferencia& d : caso.depois) {
    const std::filesystem::path p = nodisco(c, d.caminho);
    std::error_code ec;
    switch (d.tipo) {
      case Conferencia::Tipo::Existe:
        if (p.empty()) r.falhas.push_back("depois de rodar, falta " + d.caminho);
        break;
      case Conferencia::Tipo::Ausente:
        if (!p.empty()) r.falhas.push_back("depois de rodar, " + d.caminho + " ainda existe");
        break;
      case Conferencia::Tipo::Conteudo: {
        // A folder with the file's name counts as missing here, though it would satisfy the Existe
        // check above.
        if (p.empty() || !std::filesystem::is_regular_file(p, ec)) {
          r.falhas.push_back("depois de rodar, falta " + d.caminho);
          break;
        }
        std::vector<std::string> linhas;
        // A read error is not reported by itself: the lines read until then are compared, and the
        // comparison decides.
        try {
          lerlinhas(p, [&](std::string_view l) { linhas.emplace_back(l); });
        } catch (const Erro&) {
        }
        if (!atende(d.conteudo, linhas)) {
          r.falhas.push_back(d.caminho + " não tem o esperado (linha "_cp +
                             std::to_string(d.conteudo.alternativas.front().linha) + " dos casos)");
        }
        break;
      }
    }
  }
  r.passou = r.falhas.empty();
  r.pontos = r.passou ? caso.pontos : 0;
  return r;
}

}  // namespace lumivara
