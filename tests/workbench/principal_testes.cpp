// The test program's main: the application object lives on this stack, so it
// outlives every widget a test makes and is gone before Qt's own globals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication aplicacao(argc, argv);
  // Nothing a test writes may land in the real user's folders.
  QStandardPaths::setTestModeEnabled(true);
  return RUN_ALL_TESTS();
}
