// The fixture of the editor's own tests: a Quadro alone in a window, above a
// line edit the focus could go to, shown, active and with the focus; the
// characters it refused are gathered in recusados, its refusals of a paste
// in naocolados. Its accessible interface
// is installed, as the application installs it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

#include "editor/quadro.h"
#include "editor/quadroacessivel.h"
#include "janelaativa.h"

class QuadroNaJanela : public ::testing::Test {
 protected:
  void SetUp() override {
    QuadroAcessivel::instalar();  // as the application does
    janela = std::make_unique<QWidget>();
    auto* arranjo = new QVBoxLayout(janela.get());
    quadro = new Quadro;
    vizinho = new QLineEdit;
    arranjo->addWidget(quadro);
    arranjo->addWidget(vizinho);
    janela->resize(420, 320);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    teste::ativar(janela.get());
    quadro->setFocus();
    QObject::connect(quadro, &Quadro::semcodigo, [this](char32_t c) { recusados.push_back(c); });
    QObject::connect(quadro, &Quadro::naocolado, [this](const auto& r, std::size_t linhas) {
      naocolados.emplace_back(r, linhas);
    });
  }

  void TearDown() override {
    janela.reset();
    QApplication::clipboard()->clear();
  }

  std::unique_ptr<QWidget> janela;
  Quadro* quadro = nullptr;
  QLineEdit* vizinho = nullptr;
  std::vector<char32_t> recusados;
  // Each refusal of a paste: the characters left out and the paste's lines.
  std::vector<std::pair<std::vector<lumivara::CaractereRecusado>, std::size_t>> naocolados;
};
