#include "gui/sound/qt_sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "gui/sound/wave_file.h"

namespace tarimetar {

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent), effect_(new QSoundEffect(this)) {}

bool QtSoundPlayer::Play(const std::string& path) {
  // Only the header is read here; decoding happens in Qt's audio thread.
  if (path.empty() || !ReadWaveInfo(path)) return false;
  if (QMediaDevices::audioOutputs().isEmpty()) return false;
  effect_->stop();
  effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  effect_->play();
  return true;
}

}  // namespace tarimetar
