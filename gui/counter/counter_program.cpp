/*
 * Puts the counter together in a fixed order. The language is loaded while messages_ is built, the
 * session is made over the services, the statistics library is bound, and then the main window is
 * made and given its dialogs. The destructor releases these in reverse order.
 */
#include "gui/counter/counter_program.h"

#include <QCoreApplication>

#include "gui/counter/main_window.h"
#include "platform/linux/dunstat_binding.h"
#include "platform/linux/language_library.h"

namespace tarimetar {

namespace {

// Loads the language first: every text after it is in that language.
const TextSource& LoadLanguage(const CounterServices& services) {
  // Runs from messages_'s initialiser, which comes after services_ and before the session and
  // window exist.
  if (services.language) services.language->LangLoad();
  return services.session.texts;
}

// The launcher and the dial-up networking given, else the program's own.
DialogServices DialogServicesOf(const CounterServices& services, ProcessLauncher& ownLauncher,
                                DialupConnections& noDialup) {
  const SessionServices& session = services.session;
  return {services.launcher ? *services.launcher : ownLauncher,
          session.dialupSystem ? session.dialupSystem->connections : noDialup,
          session.clock,
          services.shell,
          session.logDirectory,
          session.programDirectory,
          services.language,
          session.dialupSystem ? &session.dialupSystem->entries : nullptr};
}

}  // namespace

CounterProgram::CounterProgram(CounterServices services)
    : services_(services), messages_(nullptr, &LoadLanguage(services_)) {
  // Set before the session is made, so the session sees the application's directory with a
  // trailing '/'.
  services_.session.programDirectory = (QCoreApplication::applicationDirPath() + '/').toStdString();
  session_ = std::make_unique<CounterSession>(services_.session, messages_, scheduler_);
  if (services_.statisticsBinding) services_.statisticsBinding->BindStatisticsLibrary();
  window_ = std::make_unique<TfrmTarimetar>(*session_, services_.shell);
  // messages_ starts without a parent and gets the window once it exists.
  messages_.SetParent(window_.get());
  window_->attachDialogs(DialogServicesOf(services_, processLauncher_, noDialup_));
  scheduler_.MoveTimersTo(window_.get());
}

CounterProgram::~CounterProgram() {
  // The window goes before the session it refers to, and the libraries are released only after
  // both are gone.
  window_.reset();
  session_.reset();
  if (services_.statisticsBinding) services_.statisticsBinding->UnbindStatisticsLibrary();
  if (services_.language) services_.language->LangUnload();
}

}  // namespace tarimetar
