#include "corrigir/turma.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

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

bool programa(const std::filesystem::path& p) {
  const std::string ext = minusculas(p.extension().string());
  return ext == ".lum" || ext == ".clu";
}

bool documento(const std::filesystem::path& p) {
  const std::string ext = minusculas(p.extension().string());
  return ext == ".lum" || ext == ".clu" || ext == ".aju";
}

// TEXTO's files, read only inside the student's folder and the case's
// files: a name that leads elsewhere is reported and found as no file.
class LeitorConfinado : public Leitor {
 public:
  LeitorConfinado(const std::filesystem::path& pasta, std::vector<std::filesystem::path> permitidos)
      : disco_(pasta),
        raiz_(std::filesystem::weakly_canonical(pasta)),
        permitidos_(std::move(permitidos)) {}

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
    const std::filesystem::path real = std::filesystem::weakly_canonical(caminho, ec);
    const auto dentro = [&](const std::filesystem::path& raiz) {
      const auto [fim, _] = std::mismatch(raiz.begin(), raiz.end(), real.begin(), real.end());
      return fim == raiz.end();
    };
    bool ok = !ec && dentro(raiz_);
    for (const auto& p : permitidos_) ok = ok || (!ec && real == p);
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

// The listing of a program, or the reason there is none, in r.
std::string traduzir(ResultadoDoAluno& r, const Casos& casos, PaginaDoLote pagina) {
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
  if (pasta.empty()) pasta = ".";
  const Linhas linhas = Linhas::detexto(r.programa);
  const Linhas linhasdaajuda = Linhas::detexto(ajuda);
  LeitorConfinado leitordiag(pasta, arquivosdoscasos);
  r.diagnosticos = diagnosticar(linhas, linhasdaajuda, &leitordiag, pagina);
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
  if (!leitor.recusados().empty()) {
    r.erro = "TEXTO lê um arquivo fora da pasta do aluno: "_cp + leitor.recusados().front();
    return {};
  }
  return std::string(tradutor.compilado().bytes());
}

// The file on drive C a DOS path names, matched without regard to case.
std::filesystem::path nodisco(const std::filesystem::path& c, std::string_view caminhodos) {
  std::filesystem::path atual = c;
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

// Puts a copy of everything the run needs on its drive C.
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
    std::replace(d.begin(), d.end(), '\\', '/');
    std::filesystem::create_directories(std::filesystem::path(d).parent_path());
    std::filesystem::copy_file(a.origem, d, std::filesystem::copy_options::overwrite_existing);
  }
  gravarconteudo(c / lote, listagem);
}

std::string numero(double d) {
  std::string s = std::to_string(d);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.ends_with('.')) s.pop_back();
  return s;
}

ResultadoDoCaso avaliar(const Caso& caso, const ResultadoDaRodada& rodada,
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
        if (p.empty() || !std::filesystem::is_regular_file(p, ec)) {
          r.falhas.push_back("depois de rodar, falta " + d.caminho);
          break;
        }
        std::vector<std::string> linhas;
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

// A program as the near-copy check sees it: each line upper case, without
// blanks and without its comment, empty lines left out.
std::vector<std::string> normalizado(std::string_view texto) {
  std::vector<std::string> linhas;
  partirlinhas(texto, [&](std::string_view l) {
    std::string s;
    std::size_t i = 0;
    while (i < l.size()) {
      const std::size_t fim = std::min(l.find(' ', i), l.size());
      const std::string_view palavra = l.substr(i, fim - i);
      if (palavra == "|") break;
      for (char c : palavra) s += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      i = fim + 1;
    }
    s.erase(std::remove(s.begin(), s.end(), '\t'), s.end());
    if (!s.empty()) linhas.push_back(std::move(s));
  });
  return linhas;
}

// 2 * the longest common run of lines / all the lines.
double proporcao(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.empty() && b.empty()) return 0;
  std::vector<std::size_t> anterior(b.size() + 1), atual(b.size() + 1);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      atual[j] = a[i - 1] == b[j - 1] ? anterior[j - 1] + 1 : std::max(anterior[j], atual[j - 1]);
    }
    std::swap(anterior, atual);
  }
  return 2.0 * static_cast<double>(anterior[b.size()]) / static_cast<double>(a.size() + b.size());
}

}  // namespace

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

std::vector<Entrega> acharentregas(const std::vector<std::filesystem::path>& pastas) {
  std::vector<Entrega> entregas;
  for (const auto& pasta : pastas) {
    std::vector<std::filesystem::path> arquivos;
    std::error_code ec;
    if (std::filesystem::is_regular_file(pasta, ec)) {
      arquivos.push_back(pasta);
    } else {
      for (const auto& e : std::filesystem::directory_iterator(pasta)) {
        if (e.is_regular_file() && programa(e.path())) arquivos.push_back(e.path());
      }
    }
    std::sort(arquivos.begin(), arquivos.end());
    for (const auto& p : arquivos) {
      Entrega e;
      e.programa = p;
      e.nome = p.filename().string();
      const std::string raiz = minusculas(p.stem().string());
      std::filesystem::path pai = p.parent_path();
      if (pai.empty()) pai = ".";
      for (const auto& a : std::filesystem::directory_iterator(pai, ec)) {
        if (a.is_regular_file() && minusculas(a.path().extension().string()) == ".aju" &&
            minusculas(a.path().stem().string()) == raiz) {
          e.ajuda = a.path();
        }
      }
      entregas.push_back(std::move(e));
    }
  }
  return entregas;
}

std::vector<Entrega> parte(const std::vector<Entrega>& entregas, std::size_t k, std::size_t n) {
  std::vector<Entrega> minha;
  for (const Entrega& e : entregas) {
    // FNV-1a of the name: the same part on every machine, whoever else is in the class.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : e.nome) h = (h ^ c) * 1099511628211ull;
    if (h % n == k - 1) minha.push_back(e);
  }
  return minha;
}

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

Correcao corrigir(const std::vector<Entrega>& entregas, const Casos& casos, Executor& executor,
                  const Opcoes& opcoes) {
  Correcao correcao;
  std::vector<std::string> listagens;
  for (const Entrega& e : entregas) {
    ResultadoDoAluno r;
    r.entrega = e;
    r.lote = nomedolote(e.nome);
    listagens.push_back(traduzir(r, casos, opcoes.pagina));
    if (r.erro.empty()) r.casos.resize(casos.casos.size());
    correcao.alunos.push_back(std::move(r));
  }

  struct RodadaDoCaso {
    std::size_t aluno;
    std::size_t caso;
  };
  std::vector<RodadaDoCaso> tarefas;
  std::vector<std::size_t> restantes(entregas.size(), 0);
  for (std::size_t a = 0; a < correcao.alunos.size(); ++a) {
    if (!correcao.alunos[a].erro.empty()) continue;
    for (std::size_t c = 0; c < casos.casos.size(); ++c) tarefas.push_back({a, c});
    restantes[a] = casos.casos.size();
  }

  std::mutex trava;
  Andamento progresso;
  progresso.total = entregas.size();
  std::vector<bool> falhou(entregas.size(), false);
  for (std::size_t a = 0; a < correcao.alunos.size(); ++a) {
    if (restantes[a] == 0) {
      ++progresso.feitos;
      ++progresso.falhas;
    }
  }
  if (opcoes.progresso) opcoes.progresso(progresso);

  std::atomic<std::size_t> proxima{0};
  auto trabalhar = [&] {
    for (;;) {
      const std::size_t i = proxima++;
      if (i >= tarefas.size()) return;
      const RodadaDoCaso t = tarefas[i];
      const Caso& caso = casos.casos[t.caso];
      ResultadoDoAluno& aluno = correcao.alunos[t.aluno];
      Rodada rodada;
      rodada.pasta =
          opcoes.trabalho / (std::to_string(t.aluno + 1) + "-" + std::to_string(t.caso + 1));
      rodada.comando = aluno.lote + (caso.argumentos.empty() ? "" : " " + caso.argumentos);
      rodada.teclas = caso.teclas;
      rodada.prazo = caso.prazo;
      rodada.em850 = opcoes.pagina == PaginaDoLote::Dos850;
      ResultadoDoCaso resultado;
      std::string aviso;
      try {
        prepararunidade(rodada.pasta / "c", aluno.entrega, aluno.lote, listagens[t.aluno], caso);
        ResultadoDaRodada rodou = executor.rodar(rodada);
        aviso = std::move(rodou.aviso);
        resultado = avaliar(caso, rodou, rodada.pasta / "c");
      } catch (const std::exception& e) {
        resultado.falhas.push_back("não foi possível preparar a rodada: "_cp +
                                   std::string(e.what()));
      }
      std::error_code ec;
      std::filesystem::remove_all(rodada.pasta, ec);
      std::lock_guard guarda(trava);
      if (!aviso.empty()) correcao.aviso = std::move(aviso);
      aluno.casos[t.caso] = std::move(resultado);
      if (!aluno.casos[t.caso].passou && !falhou[t.aluno]) {
        falhou[t.aluno] = true;
        ++progresso.falhas;
      }
      if (--restantes[t.aluno] == 0) {
        ++progresso.feitos;
      }
      if (opcoes.progresso) opcoes.progresso(progresso);
    }
  };
  std::vector<std::thread> fios;
  for (std::size_t n = 0; n < std::max<std::size_t>(1, opcoes.tarefas); ++n)
    fios.emplace_back(trabalhar);
  for (auto& f : fios) f.join();

  if (opcoes.semelhanca)
    correcao.semelhancas = semelhantes(correcao.alunos, opcoes.semelhancaminima);
  return correcao;
}

std::vector<Semelhanca> semelhantes(const std::vector<ResultadoDoAluno>& alunos, double minima) {
  std::vector<std::vector<std::string>> normais;
  for (const auto& a : alunos) normais.push_back(normalizado(a.programa));
  std::vector<Semelhanca> pares;
  for (std::size_t i = 0; i < alunos.size(); ++i) {
    for (std::size_t j = i + 1; j < alunos.size(); ++j) {
      const double p = proporcao(normais[i], normais[j]);
      if (p >= minima) pares.push_back({i, j, p});
    }
  }
  std::stable_sort(pares.begin(), pares.end(),
                   [](const auto& x, const auto& y) { return x.proporcao > y.proporcao; });
  return pares;
}

}  // namespace lumivara
