// The test program's main: the application object lives on this stack, so it
// outlives every widget a test makes and is gone before Qt's own globals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A fixed clock, time zone and locale, so that a batch file's bytes are
  // known, whoever runs the program; set before Qt reads the locale.
  qputenv("SOURCE_DATE_EPOCH", "983783742");
  qputenv("TZ", "UTC");
  qputenv("LC_ALL", "C");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication aplicacao(argc, argv);
  // Nothing a test writes may land in the real user's folders.
  QStandardPaths::setTestModeEnabled(true);
  // Qt's file dialogs keep the last folder visited in the user's settings and
  // go there when theirs vanishes; a run must not inherit one from another.
  QTemporaryDir configuracao;
  for (QSettings::Format formato : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(formato, QSettings::UserScope, configuracao.path());
  return RUN_ALL_TESTS();
}
