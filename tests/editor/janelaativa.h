// Activating a window in a test. The offscreen platform leaves no window
// active after a modal closes, nor always after a window is shown; a test of
// keys, focus or the mouse makes its window active first, as a user's click
// would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace teste {

// Makes janela the active window, as a user's click would.
inline void ativar(QWidget* janela) {
  if (!janela || !janela->isVisible()) return;
  janela->activateWindow();
  QApplication::setActiveWindow(janela);
  if (!QTest::qWaitForWindowActive(janela, 10000)) ADD_FAILURE() << "a janela não ficou ativa";
}

}  // namespace teste
