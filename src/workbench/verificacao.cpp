/*
 * Builds the diagnostics window and refills it on demand. The constructor lays out the widgets and
 * connects them; mostrar() then copies the diagnostics it will list into diagnosticos_ and makes
 * one row for each, in the same order. That shared order is what the handlers rely on: a row's
 * index is also its index in diagnosticos_, both for showing the message and for emitting ir().
 * Rows must therefore never be sorted or removed on their own.
 */
#include "workbench/verificacao.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "editor/dica.h"
#include "editor/texto.h"

TVerificacao::TVerificacao(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("verificacao"));
  setWindowTitle(QStringLiteral("Verificar o programa"));
  resize(640, 300);
  auto* coluna = new QVBoxLayout(this);
  resumo = new QLabel(this);
  resumo->setObjectName(QStringLiteral("resumo"));
  coluna->addWidget(resumo);
  lista = new QTreeWidget(this);
  lista->setObjectName(QStringLiteral("lista"));
  lista->setRootIsDecorated(false);
  lista->setAllColumnsShowFocus(true);
  lista->setHeaderLabels({QStringLiteral("Onde"), QStringLiteral("Linha"), QStringLiteral("Coluna"),
                          QStringLiteral("Tipo"), QStringLiteral("Mensagem")});
  lista->header()->setStretchLastSection(true);
  coluna->addWidget(lista);
  mensagem = new QLabel(this);
  mensagem->setObjectName(QStringLiteral("mensagem"));
  mensagem->setWordWrap(true);
  mensagem->setTextFormat(Qt::RichText);
  // QLabel does not open links itself by default, so a click or Enter on one arrives at
  // linkActivated below.
  mensagem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                    Qt::LinksAccessibleByKeyboard);
  coluna->addWidget(mensagem);
  connect(lista, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // With no current row the index is SIZE_MAX, which fails the bounds test below and empties the
    // label.
    const auto i = item ? static_cast<std::size_t>(lista->indexOfTopLevelItem(item)) : SIZE_MAX;
    mensagem->setText(i < diagnosticos_.size()
                          ? comligacoes(lumivara::qtdecp1252(diagnosticos_[i].mensagem))
                          : QString());
  });
  connect(mensagem, &QLabel::linkActivated, this, [this](const QString& ligacao) {
    if (const QString numero = secaodaligacao(ligacao); !numero.isEmpty()) emit secao(numero);
  });
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  mais = new QLabel(this);
  mais->setObjectName(QStringLiteral("mais"));
  mais->setWordWrap(true);
  mais->hide();
  coluna->addWidget(mais);
  resumo->setBuddy(lista);
  // Enter and a double-click both activate a row.
  connect(lista, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    // An index of -1 becomes a huge unsigned value, so the one test below covers it too.
    const auto i = static_cast<std::size_t>(lista->indexOfTopLevelItem(item));
    if (i >= diagnosticos_.size()) return;
    const lumivara::Diagnostico& d = diagnosticos_[i];
    emit ir(d.naajuda, d.linha, d.coluna);
  });
}

void TVerificacao::mostrar(const std::vector<lumivara::Diagnostico>& diagnosticos) {
  const std::size_t mostrados = std::min(diagnosticos.size(), kLinhas);
  // Read before clear(), which deletes the items.
  const int atual = lista->currentItem() ? lista->indexOfTopLevelItem(lista->currentItem()) : 0;
  diagnosticos_.assign(diagnosticos.begin(),
                       diagnosticos.begin() + static_cast<std::ptrdiff_t>(mostrados));
  lista->clear();
  // Counted over the whole input, not just the rows kept: 1500 diagnostics with 200 errors give
  // 200 erro(s) and 1300 aviso(s), though 1000 rows are listed.
  const auto erros = static_cast<std::size_t>(std::count_if(
      diagnosticos.begin(), diagnosticos.end(),
      [](const lumivara::Diagnostico& d) { return d.gravidade == lumivara::Gravidade::Erro; }));
  QList<QTreeWidgetItem*> itens;
  itens.reserve(static_cast<qsizetype>(mostrados));
  for (const lumivara::Diagnostico& d : diagnosticos_) {
    const bool erro = d.gravidade == lumivara::Gravidade::Erro;
    auto* item = new QTreeWidgetItem(
        {d.naajuda ? QStringLiteral("Ajuda") : QStringLiteral("Programa"), QString::number(d.linha),
         QString::number(d.coluna), erro ? QStringLiteral("erro") : QStringLiteral("aviso"),
         lumivara::qtdecp1252(d.mensagem)});
    item->setToolTip(4, item->text(4));
    itens.append(item);
  }
  // The tree takes ownership of the items here, in one insertion instead of one for each row.
  lista->addTopLevelItems(itens);
  if (diagnosticos.empty()) {
    resumo->setText(QStringLiteral("Nenhum problema encontrado."));
    mensagem->clear();
  } else {
    resumo->setText(QStringLiteral("&Problemas encontrados: %1 erro(s), %2 aviso(s).")
                        .arg(erros)
                        .arg(diagnosticos.size() - erros));
    // The old index is held within the new rows: row 7 of a list that now has 5 becomes row 4.
    // Making a row current runs the handler that fills mensagem, so diagnosticos_ must already
    // hold the new entries.
    lista->setCurrentItem(
        lista->topLevelItem(std::min(std::max(atual, 0), lista->topLevelItemCount() - 1)));
  }
  const std::size_t fora = diagnosticos.size() - mostrados;
  mais->setText(QStringLiteral(u"A lista mostra os primeiros %1; mais %2 não aparecem nela. "
                               u"Corrija os primeiros e verifique de novo.")
                    .arg(mostrados)
                    .arg(fora));
  mais->setVisible(fora > 0);
  // Done once the rows are in, since widths come from their contents; column 4, the message,
  // stretches instead.
  for (int c = 0; c < 4; ++c) lista->resizeColumnToContents(c);
}
