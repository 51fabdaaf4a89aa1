#include "workbench/verificacao.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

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
  resumo->setBuddy(lista);
  // Enter and a double-click both activate a row.
  connect(lista, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const auto i = static_cast<std::size_t>(lista->indexOfTopLevelItem(item));
    if (i >= diagnosticos_.size()) return;
    const lumivara::Diagnostico& d = diagnosticos_[i];
    emit ir(d.naajuda, d.linha, d.coluna);
  });
}

void TVerificacao::mostrar(const std::vector<lumivara::Diagnostico>& diagnosticos) {
  diagnosticos_ = diagnosticos;
  lista->clear();
  std::size_t erros = 0;
  for (const lumivara::Diagnostico& d : diagnosticos_) {
    const bool erro = d.gravidade == lumivara::Gravidade::Erro;
    erros += erro;
    auto* item = new QTreeWidgetItem(
        lista,
        {d.naajuda ? QStringLiteral("Ajuda") : QStringLiteral("Programa"), QString::number(d.linha),
         QString::number(d.coluna), erro ? QStringLiteral("erro") : QStringLiteral("aviso"),
         lumivara::qtdecp1252(d.mensagem)});
    item->setToolTip(4, item->text(4));
  }
  if (diagnosticos_.empty()) {
    resumo->setText(QStringLiteral("Nenhum problema encontrado."));
  } else {
    resumo->setText(QStringLiteral("&Problemas encontrados: %1 erro(s), %2 aviso(s).")
                        .arg(erros)
                        .arg(diagnosticos_.size() - erros));
    lista->setCurrentItem(lista->topLevelItem(0));
  }
  for (int c = 0; c < 4; ++c) lista->resizeColumnToContents(c);
}
