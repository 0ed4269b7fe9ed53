#include "gui/sound/qt_sound_player.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

namespace tarimetar {
namespace {

QCoreApplication& Application() {
  static int argc = 1;
  static char name[] = "tarimetar-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QCoreApplication(argc, argv);
  return *app;
}

TEST(QtSoundPlayerTest, RefusesWhatIsNoReadableWaveFile) {
  Application();
  QTemporaryDir directory;
  const std::string text = directory.filePath(QStringLiteral("notes.wav")).toStdString();
  std::ofstream(text) << "not a sound";
  QtSoundPlayer player;
  EXPECT_FALSE(player.Play(""));
  EXPECT_FALSE(player.Play(directory.filePath(QStringLiteral("missing.wav")).toStdString()));
  EXPECT_FALSE(player.Play(directory.path().toStdString()));
  EXPECT_FALSE(player.Play(text));
}

TEST(QtSoundPlayerTest, StartsAWaveFileWithoutWaiting) {
  Application();
  QtSoundPlayer player;
  const std::string alarm = std::string(std::getenv("TARIMETAR_SOUND_DIR")) + "/Alarm.wav";
  QElapsedTimer timer;
  timer.start();
  // Without an audio device (a build machine) the answer is false; with
  // one it is true. Either way the call returns at once.
  const bool started = player.Play(alarm);
  EXPECT_LT(timer.elapsed(), 500) << started;
  EXPECT_EQ(player.Play(alarm), started);
}

}  // namespace
}  // namespace tarimetar
