/*
 * Ties the scheduler's telephony timer to the watcher's line: the timer polls the line, and it
 * runs only after an OpenTapi that opened the line, until CloseTapi.
 */
#include "domain/dialup/telephony_monitor.h"

namespace tarimetar {

TelephonyMonitor::TelephonyMonitor(TelephonyWatcher& watcher, TelephonyLine& line,
                                   Scheduler& scheduler)
    : watcher_(watcher), scheduler_(scheduler) {
  // line is captured by reference, so it must outlive this handler.
  scheduler_.SetHandler(TimerId::TelephonyPoll, [&line] { line.Poll(); });
}

void TelephonyMonitor::OpenTapi() {
  watcher_.OpenTapi();
  if (watcher_.TapiOpen()) scheduler_.SetTimerEnabled(TimerId::TelephonyPoll, true);
}

void TelephonyMonitor::CloseTapi() {
  scheduler_.SetTimerEnabled(TimerId::TelephonyPoll, false);
  watcher_.CloseTapi();
}

}  // namespace tarimetar
