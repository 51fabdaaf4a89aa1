/*
 * Checks both texts on a worker thread once typing pauses and hands the editors the resulting
 * marks. A change goes from mudou through the timer to revisar, and comecar copies the texts and
 * starts the thread; a queued call then brings control back to this object's thread, where
 * terminar joins and publishes the result in ultimo_. While trabalho_ is joinable, passe_ and the
 * two copies belong to the worker, so nothing else may touch them before the join. atual takes the
 * same path without the pause, blocking until the result matches the texts.
 */
#include "workbench/revisao.h"

#include <QColor>
#include <QString>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/quadro.h"
#include "editor/texto.h"
#include "translator/diagnosticos.h"

namespace {

// The colour of each of the translator's kinds of word, once.
struct CorDaPalavra {
  lumivara::Cor cor;
  QRgb rgb;
};

constexpr CorDaPalavra kCoresDasPalavras[] = {
    {lumivara::Cor::Comando, 0x66CCFF},      {lumivara::Cor::Chave, 0xFFCC66},
    {lumivara::Cor::Parametro, 0xFF99FF},    {lumivara::Cor::Comentario, 0x77BB77},
    {lumivara::Cor::Desconhecida, 0xFF8080},  // a first word that is no command
};

// A kind left out or listed twice stops the compilation, since its count is then 0 or 2 instead of
// 1.
constexpr bool cadatipoumavez() {
  std::array<int, lumivara::kTiposDeCor> vezes{};
  for (const CorDaPalavra& c : kCoresDasPalavras) ++vezes[static_cast<std::size_t>(c.cor)];
  return std::all_of(vezes.begin(), vezes.end(), [](int n) { return n == 1; });
}
static_assert(cadatipoumavez(), "kCoresDasPalavras gives each kind of word one colour");

Diagrama::Paleta paleta() {
  Diagrama::Paleta p;
  // QColor ignores the alpha byte of a QRgb, so the six-digit values above come out opaque.
  for (const CorDaPalavra& c : kCoresDasPalavras)
    p[static_cast<std::size_t>(c.cor)] = QColor(c.rgb);
  return p;
}

}  // namespace

const Diagrama::Paleta Revisao::kCores = paleta();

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

// Destroying a joinable std::thread ends the program, and the worker uses this object's members,
// so a pass under way is waited for.
Revisao::~Revisao() {
  if (trabalho_.joinable()) trabalho_.join();
}

// A running timer isn't restarted; only the time of the change is noted. If kPausa were 500 and
// the last key came 200 ms after the start, fimdapausa would find 300 ms passed and wait 200 more.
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
  // One pass at a time: assigning to trabalho_ while it is joinable would end the program. The
  // request is remembered and served when the pass ends.
  if (trabalho_.joinable()) {
    pendente_ = true;
    return;
  }
  pendente_ = false;
  if (programa_) comecar();
}

void Revisao::comecar() {
  programa_copia_.copiar(programa_->folha());
  if (ajuda_)
    ajuda_copia_.copiar(ajuda_->folha());
  else
    ajuda_copia_.esvaziar();
  // The worker reads through its own copy, so a change of folder in leitor_ meanwhile doesn't
  // reach it.
  auto leitor = std::make_shared<lumivara::LeitorDeDisco>(*leitor_);
  passe_ = {};
  passe_.programa = programa_->versao();
  passe_.ajuda = ajuda_ ? ajuda_->versao() : 0;
  passe_.pasta = leitor_->pasta();
  passe_.pagina = pagina_ ? pagina_() : lumivara::PaginaDoLote::Windows1252;
  // The number lets a late queued call recognise itself: if atual took pass 4 and ran 5, the call
  // of 4 sees another number and the call of 5 finds no thread to join.
  const std::uint64_t numero = ++passes_;
  trabalho_ = std::thread([this, leitor, numero, observador = observador_] {
    try {
      passe_.diagnosticos = lumivara::diagnosticar(programa_copia_.linhas(), ajuda_copia_.linhas(),
                                                   leitor.get(), passe_.pagina, observador);
      // One QString per different message: a long program repeats a few.
      std::unordered_map<std::string, QString> mensagens;
      for (const lumivara::Diagnostico& d : passe_.diagnosticos) {
        auto [m, nova] = mensagens.try_emplace(d.mensagem);
        if (nova) m->second = lumivara::qtdecp1252(d.mensagem);
        (d.naajuda ? passe_.marcasdaajuda : passe_.marcasdoprograma)
            .push_back({{d.linha > 0 ? d.linha - 1 : 0, d.coluna > 0 ? d.coluna - 1 : 0},
                        d.tamanho,
                        d.gravidade == lumivara::Gravidade::Erro,
                        m->second});
      }
    } catch (...) {
      // No marks rather than wrong ones; the next pass tries again.
      passe_.falha = std::current_exception();
    }
    QMetaObject::invokeMethod(
        this,
        [this, numero] {
          // A pass already waited for by atual() was taken there.
          if (numero != passes_ || !trabalho_.joinable()) return;
          terminar();
          if (pendente_)
            revisar();
          else
            emit revisada();
        },
        Qt::QueuedConnection);
  });
}

// The join comes first, as it makes the worker's writes to passe_ visible here. After a failure
// the editors' marks are left as they were.
void Revisao::terminar() {
  trabalho_.join();
  if (!passe_.falha) {
    if (programa_) programa_->definirmarcas(passe_.programa, std::move(passe_.marcasdoprograma));
    if (ajuda_) ajuda_->definirmarcas(passe_.ajuda, std::move(passe_.marcasdaajuda));
  }
  ultimo_ = std::move(passe_);
}

// A pass that failed also counts as up to date, so atual throws its failure again until a text,
// the folder or the page changes.
bool Revisao::emdia() const {
  const std::uint64_t ajuda = ajuda_ ? ajuda_->versao() : 0;
  return ultimo_ && programa_ && ultimo_->programa == programa_->versao() &&
         ultimo_->ajuda == ajuda && ultimo_->pasta == leitor_->pasta() &&
         ultimo_->pagina == (pagina_ ? pagina_() : lumivara::PaginaDoLote::Windows1252);
}

// The reference returned holds only until the next pass is published. revisada is emitted only
// when this call took a new result, and before a failure is thrown.
const std::vector<lumivara::Diagnostico>& Revisao::atual() {
  static const std::vector<lumivara::Diagnostico> kNenhum;
  if (!programa_) return kNenhum;
  const bool tomado = trabalho_.joinable() || !emdia();
  if (trabalho_.joinable()) terminar();
  if (!emdia()) {
    // The pass made now reads the texts as they are: the one that was to
    // follow the pause or the pass under way is not needed any more.
    pausa_.stop();
    comecar();
    terminar();
  }
  if (tomado) {
    pendente_ = false;
    emit revisada();
  }
  if (ultimo_->falha) std::rethrow_exception(ultimo_->falha);
  return ultimo_->diagnosticos;
}
