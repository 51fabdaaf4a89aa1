#include "workbench/revisao.h"

#include <QString>

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/quadro.h"
#include "editor/texto.h"
#include "translator/diagnosticos.h"

void Revisao::Copia::copiar(const Quadro* editor) {
  bytes.clear();
  linhas.clear();
  fins.clear();
  versao = 0;
  if (editor == nullptr) return;
  versao = editor->versao();
  std::size_t total = 0;
  editor->folha().percorrerlinhas([&](std::string_view l) { total += l.size(); });
  bytes.reserve(total);
  editor->folha().percorrerlinhas([&](std::string_view l) {
    bytes += l;
    fins.push_back(bytes.size());
  });
  std::size_t de = 0;
  for (const std::size_t ate : fins) {
    linhas.emplace_back(bytes.data() + de, ate - de);
    de = ate;
  }
}

const Diagrama::Paleta Revisao::kCores = {
    QColor(0x66, 0xCC, 0xFF),  // comando
    QColor(0xFF, 0xCC, 0x66),  // chave
    QColor(0xFF, 0x99, 0xFF),  // parâmetro
    QColor(0x77, 0xBB, 0x77),  // comentário
    QColor(0xFF, 0x80, 0x80),  // primeira palavra que não é comando
};

Revisao::Revisao(Quadro* programa, Quadro* ajuda, const lumivara::LeitorDeDisco* leitor,
                 std::function<lumivara::PaginaDoLote()> pagina, QObject* parent)
    : QObject(parent),
      programa_(programa),
      ajuda_(ajuda),
      leitor_(leitor),
      pagina_(std::move(pagina)) {
  pausa_.setSingleShot(true);
  pausa_.setTimerType(Qt::CoarseTimer);
  connect(&pausa_, &QTimer::timeout, this, &Revisao::fimdapausa);
  programa->definircores(kCores);
  connect(programa, &Quadro::textChanged, this, &Revisao::mudou);
  if (ajuda) connect(ajuda, &Quadro::textChanged, this, &Revisao::mudou);
  mudou();
}

Revisao::~Revisao() {
  if (trabalho_.joinable()) trabalho_.join();
}

void Revisao::mudou() {
  ultimamudanca_ = std::chrono::steady_clock::now();
  if (!pausa_.isActive()) pausa_.start(kPausa);
}

void Revisao::fimdapausa() {
  const auto passou = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - ultimamudanca_)
                          .count();
  if (passou < kPausa)
    pausa_.start(static_cast<int>(kPausa - passou));
  else
    revisar();
}

void Revisao::revisar() {
  pausa_.stop();
  if (trabalho_.joinable()) {
    pendente_ = true;
    return;
  }
  pendente_ = false;
  if (!programa_) return;
  programa_copia_.copiar(programa_.data());
  ajuda_copia_.copiar(ajuda_.data());
  auto leitor = std::make_shared<lumivara::LeitorDeDisco>(*leitor_);
  const lumivara::PaginaDoLote pagina = pagina_ ? pagina_() : lumivara::PaginaDoLote::Windows1252;
  trabalho_ = std::thread([this, leitor, pagina] {
    using Marcas = std::vector<Quadro::Marca>;
    auto marcas = std::make_shared<std::pair<Marcas, Marcas>>();
    bool feito = true;
    try {
      // One QString per different message: a long program repeats a few.
      std::unordered_map<std::string, QString> mensagens;
      for (const lumivara::Diagnostico& d : lumivara::diagnosticar(
               std::span<const std::string_view>(programa_copia_.linhas),
               std::span<const std::string_view>(ajuda_copia_.linhas), leitor.get(), pagina)) {
        auto [m, nova] = mensagens.try_emplace(d.mensagem);
        if (nova) m->second = lumivara::qtdecp1252(d.mensagem);
        (d.naajuda ? marcas->second : marcas->first)
            .push_back({{d.linha > 0 ? d.linha - 1 : 0, d.coluna > 0 ? d.coluna - 1 : 0},
                        d.tamanho,
                        d.gravidade == lumivara::Gravidade::Erro,
                        m->second});
      }
    } catch (const std::exception&) {
      // No marks rather than wrong ones; the next pass tries again.
      feito = false;
    }
    QMetaObject::invokeMethod(
        this,
        [this, marcas, feito, vp = programa_copia_.versao, va = ajuda_copia_.versao] {
          terminou();
          if (feito) {
            if (programa_) programa_->definirmarcas(vp, std::move(marcas->first));
            if (ajuda_) ajuda_->definirmarcas(va, std::move(marcas->second));
          }
          if (pendente_)
            revisar();
          else
            emit revisada();
        },
        Qt::QueuedConnection);
  });
}

void Revisao::terminou() {
  if (trabalho_.joinable()) trabalho_.join();
}
