#pragma once

#include <QObject>
#include <string>

#include "domain/ports/sound.h"

class QSoundEffect;

namespace tarimetar {

// Plays wave files through Qt Multimedia without waiting for them; a new
// sound replaces the one still playing. Play is false when the file is no
// readable wave file or the system has no audio output.
class QtSoundPlayer final : public QObject, public SoundPlayer {
  Q_OBJECT

 public:
  explicit QtSoundPlayer(QObject* parent = nullptr);

  bool Play(const std::string& path) override;

 private:
  QSoundEffect* effect_;
};

}  // namespace tarimetar
