// The editor tests' main: the application object lives on this stack, so it
// outlives every widget a test makes and is gone before Qt's own globals.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The same locale whoever runs them; set before Qt reads it.
  qputenv("LC_ALL", "C");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication aplicacao(argc, argv);
  return RUN_ALL_TESTS();
}
