#include "workbench/sessaodopasso.h"

#include <QTimer>

#include <algorithm>

namespace {

// How often the log is read: well under a step's 100 ms, and a few reads of
// a small file a second cost nothing.
constexpr int kLeitura = 5;

}  // namespace

SessaoDoPasso::SessaoDoPasso(std::filesystem::path pasta, std::size_t linhas,
                             std::vector<lumivara::Pergunta> perguntas,
                             std::vector<lumivara::Parada> paradas, QObject* parent)
    : QObject(parent),
      canal_(std::move(pasta)),
      perguntas_(std::move(perguntas)),
      paradas_(std::move(paradas)),
      leitura_(new QTimer(this)),
      pausa_(new QTimer(this)),
      contagens_(linhas, 0) {
  leitura_->setInterval(kLeitura);
  connect(leitura_, &QTimer::timeout, this, &SessaoDoPasso::ler);
  leitura_->start();
  pausa_->setSingleShot(true);
  connect(pausa_, &QTimer::timeout, this, [this] {
    if (segura_ != 0) liberar(segura_);
  });
}

void SessaoDoPasso::liberar(std::uint32_t n) {
  if (segura_ != 0 && n >= segura_) segura_ = 0;
  canal_.liberar(n);
}

void SessaoDoPasso::passo() {
  if (!ativa_) return;
  ritmo_ = Ritmo::Passo;
  pausa_->stop();
  if (tudo_) {
    // Stops already read went on; the next one not yet read waits.
    tudo_ = false;
    canal_.liberar(ultima_);
  }
  if (segura_ != 0) liberar(segura_);
}

void SessaoDoPasso::continuar() {
  if (!ativa_) return;
  ritmo_ = Ritmo::Continuar;
  pausa_->stop();
  tudo_ = true;
  segura_ = 0;
  canal_.liberartudo();
}

void SessaoDoPasso::devagar(int pausa) {
  if (!ativa_) return;
  pausams_ = std::max(0, pausa);
  if (pausams_ == 0) {
    continuar();
    ritmo_ = Ritmo::Devagar;
    return;
  }
  ritmo_ = Ritmo::Devagar;
  if (tudo_) {
    tudo_ = false;
    canal_.liberar(ultima_);
  }
  if (segura_ != 0 && !pausa_->isActive()) pausa_->start(pausams_);
}

void SessaoDoPasso::parar() {
  ativa_ = false;
  leitura_->stop();
  pausa_->stop();
}

void SessaoDoPasso::ler() {
  if (!ativa_) return;
  for (const lumivara::Chegada& c : canal_.novas()) {
    receber(c);
    if (!ativa_) break;
  }
}

void SessaoDoPasso::receber(const lumivara::Chegada& c) {
  ultima_ = c.numero;
  // The ERRORLEVEL at the first stop after a line that asks: its answer.
  const auto pergunta = std::find_if(perguntas_.begin(), perguntas_.end(),
                                     [&](const auto& p) { return p.linha == anterior_; });
  if (anterior_ != 0 && pergunta != perguntas_.end()) {
    Escolha e;
    e.linha = anterior_;
    e.errorlevel = c.errorlevel;
    if (c.errorlevel >= 1 && static_cast<std::size_t>(c.errorlevel) <= pergunta->teclas.size())
      e.tecla = pergunta->teclas[static_cast<std::size_t>(c.errorlevel) - 1];
    escolha_ = e;
  }
  errorlevel_ = c.errorlevel;
  argumentos_ = c.argumentos;
  const bool mesma = c.linha == anterior_ && c.linha != 0 && c.parada < paradas_.size() &&
                     paradas_[c.parada].reentrada;
  anterior_ = c.linha;
  if (c.linha == 0 || c.linha > contagens_.size()) {
    // The end, or a stop of no line of this program (a batch file of
    // another run): nothing more to show.
    canal_.liberartudo();
    terminada_ = c.linha == 0;
    parar();
    emit terminou();
    return;
  }
  if (mesma) {
    if (!tudo_) canal_.liberar(c.numero);
    return;
  }
  linha_ = c.linha;
  ++contagens_[c.linha - 1];
  visitas_.push_back(c.linha);
  if (!tudo_) {
    segura_ = c.numero;
    if (ritmo_ == Ritmo::Devagar) pausa_->start(pausams_);
  }
  emit chegou(c.linha);
}
