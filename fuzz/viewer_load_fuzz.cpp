// libFuzzer target for the statistics viewer's loading of the connection log
// and the transfer file, and everything computed from what it loaded: any
// bytes load without a crash into connections that are ordered by start,
// longer than 0 and shorter than a day, with a sorted name list; the
// statistics of any period and every chart build over them work.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "domain/viewer/chart_builder.h"
#include "domain/viewer/connection_cont.h"

namespace {

using tarimetar::DateTime;

void Check(bool condition) {
  if (!condition) std::abort();
}

// A private directory for the two files, removed when the fuzzer exits.
class FuzzDir {
 public:
  FuzzDir() {
    char pattern[] = "/tmp/tarimetar-viewer-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    path_ = made ? std::string(made) + "/" : "";
  }
  ~FuzzDir() {
    if (path_.empty()) return;
    ::unlink((path_ + "veza.dat").c_str());
    ::unlink((path_ + "veza.stt").c_str());
    ::rmdir(path_.c_str());
  }
  FuzzDir(const FuzzDir&) = delete;
  FuzzDir& operator=(const FuzzDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const std::string& Directory() {
  static const FuzzDir dir;
  return dir.Path();
}

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CheckLoaded(const tarimetar::STRConnectionCont& cont) {
  const auto connections = cont.Connections();
  for (std::size_t i = 0; i < connections.size(); ++i) {
    const tarimetar::ConnectionRecord& c = connections[i];
    Check(c.End > c.Start && std::trunc(c.End - c.Start) < 1);
    Check(c.Received <= tarimetar::kMaxTransferReceived);
    Check(i == 0 || connections[i - 1].Start <= c.Start);
    Check(c.NameId < static_cast<std::uint32_t>(cont.GetNameCount()));
  }
  for (int i = 1; i < cont.GetNameCount(); ++i) Check(cont.GetName(i - 1) < cont.GetName(i));
}

void BuildEveryChart(tarimetar::STRConnectionCont& cont) {
  tarimetar::TStatistics chart(cont);
  chart.SetPeriod(std::trunc(cont.PeriodStart()), std::trunc(cont.PeriodEnd()));
  for (int i = 0; i < cont.GetNameCount(); ++i) chart.AddSelectedName(cont.GetName(i).c_str());
  for (int kind = 0; kind <= 3; ++kind) {
    chart.SetKind(kind);
    for (const int style : {1, 5, 7}) {
      chart.SetChartStyle(style);
      chart.SetQuantity((kind + style) % 8);
      Check(chart.Build());
    }
  }
}

void Aggregate(tarimetar::STRConnectionCont& cont, DateTime from, DateTime to) {
  cont.SetPeriod(from, to);
  const tarimetar::ConnectionRange range = cont.GetPeriodRange();
  Check(range.first <= range.last && range.last <= cont.Connections().size());
  const tarimetar::PeriodTotals* total = cont.GetByConnections(nullptr);
  Check(total != nullptr && total->Count <= range.last - range.first);
  BuildEveryChart(cont);
}

DateTime DoubleAt(std::string_view bytes, std::size_t offset) {
  DateTime value = 0;
  if (bytes.size() >= offset + sizeof value) {
    std::memcpy(&value, bytes.data() + offset, sizeof value);
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses where the log ends and the transfer file begins;
  // its lowest bit leaves the transfer file out.
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = bytes.size() * (data[0] >> 1) / 127;
  const std::string log = Directory() + "veza.dat";
  const std::string transfers = Directory() + "veza.stt";
  Write(log, bytes.substr(0, split));
  if ((data[0] & 1) != 0) {
    ::unlink(transfers.c_str());
  } else {
    Write(transfers, bytes.substr(split));
  }

  tarimetar::STRConnectionCont cont;
  cont.SetClock([] { return 45000.5; });
  cont.Load(log, transfers, 24);
  CheckLoaded(cont);
  Aggregate(cont, cont.GetFirstStart(), cont.GetLastEnd());
  // A period taken from the input (start not after end, as callers promise).
  const DateTime a = DoubleAt(bytes, 0);
  const DateTime b = DoubleAt(bytes, 8);
  if (a <= b) Aggregate(cont, a, b);
  return 0;
}
