// Renders the statistics charts of a generated ten-year log as PNG files,
// every kind and style, flat, in the default 3D view and turned, at 1x and
// 2x, for looking at them. Usage: tm_chart_preview <output directory>
// [language file]: with a language file the captions and weekdays are its.
// With TM_CHART_PREVIEW_WINDOW=<seconds> it then shows the weekday chart in
// a window for that long, turned by dragging with the mouse.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <map>

#include "common/codepage.h"
#include "domain/viewer/chart_builder.h"
#include "domain/viewer/connection_cont.h"
#include "gui/widgets/chart/chart_widget.h"
#include "tests/gui/widgets/chart/sample_log.h"

using namespace tarimetar;

namespace {

// key=value lines of a Windows-1250 language file.
std::map<std::string, std::string> ReadLanguage(const char* path) {
  std::map<std::string, std::string> texts;
  std::ifstream file(path, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto equals = line.find('=');
    if (equals != std::string::npos) texts[line.substr(0, equals)] = Cp1250ToUtf8(line.substr(equals + 1));
  }
  return texts;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
    return 2;
  }
  // The output directory is created with every missing parent, and one that already exists is used
  // as is.
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  // The temporary directory holds the generated log and the file passed to Load, and it is deleted
  // with them when main returns.
  QTemporaryDir dir;
  const std::string log = testing::WriteSampleLog(dir.path().toStdString());
  STRConnectionCont container;
  // A log that cannot be loaded ends the run with 1, which keeps it apart from the usage error's
  // 2.
  if (!container.Load(log, dir.path().toStdString() + "/veza.stt", 24)) return 1;
  // The container's period ends one past SampleLogEnd, while the statistics below are given
  // SampleLogEnd itself.
  container.SetPeriod(testing::SampleLogStart(), testing::SampleLogEnd() + 1);
  std::map<std::string, std::string> language;
  if (argc > 2) language = ReadLanguage(argv[2]);
  // Each caption key is looked up in the language map and falls back to the built-in text, so
  // without a language file the map is empty and every built-in text is kept.
  TStatistics stats(container, [&](std::string_view key, std::string_view builtin) {
    const auto found = language.find(std::string(key));
    return found != language.end() ? found->second : std::string(builtin);
  });
  stats.TranslateDayNames();
  ChartWidget widget;
  widget.resize(630, 360);
  // There are three views per chart: 3D switched off, the default 3D settings, and a turned view
  // with rotation 300 and elevation 315.
  const struct {
    const char* name;
    Chart3DSettings settings;
  } views[] = {{"2d", {.enabled = false}}, {"3d", {}}, {"turned", {.rotation = 300, .elevation = 315}}};
  // Four kinds times seven styles give 28 charts, and each one yields 3 views × 2 scales = 6
  // files, so at most 168 PNGs are written.
  for (int kind = 0; kind < 4; ++kind) {
    for (int style = 1; style <= 7; ++style) {
      // The selection is cleared first, or the names added in earlier passes would pile up.
      stats.ClearSelection();
      // Kind 2 is limited to March 2005, and every other kind covers the whole sample log.
      if (kind == 2) {
        stats.SetPeriod(EncodeDate(2005, 3, 1), EncodeDate(2005, 3, 31));
      } else {
        stats.SetPeriod(testing::SampleLogStart(), testing::SampleLogEnd());
      }
      stats.SetKind(kind);
      stats.SetQuantity(kind == 0 ? 1 : 0);
      stats.SetChartStyle(style);
      // Kind 0 gets every name in the log, and the other kinds get only the first three.
      for (int i = 0; i < container.GetNameCount(); ++i) {
        if (kind == 0 || i < 3) stats.AddSelectedName(container.GetName(i).c_str());
      }
      stats.Build();
      // Style 5 is drawn from the pie chart and every other style from the main chart.
      const ChartView& view = style == 5 ? stats.PieChart() : stats.MainChart();
      // A chart with no series is skipped and writes no file.
      if (view.series.empty()) continue;
      widget.SetView(&view);
      for (const auto& v : views) {
        widget.SetSettings3D(v.settings);
        for (int scale = 1; scale <= 2; ++scale) {
          // For example, kind 1, style 2, the default view at scale 2 is written as
          // "kind1-style2-3d-2x.png".
          const QString file = QStringLiteral("%1/kind%2-style%3-%4-%5x.png")
                                   .arg(out).arg(kind).arg(style).arg(QLatin1String(v.name)).arg(scale);
          widget.ToImage(widget.size(), scale).save(file);
        }
      }
    }
  }
  // An unset or non-numeric variable reads as 0, so the program ends after writing the files.
  const int seconds = qEnvironmentVariableIntValue("TM_CHART_PREVIEW_WINDOW");
  if (seconds <= 0) return 0;
  stats.ClearSelection();
  stats.SetPeriod(testing::SampleLogStart(), testing::SampleLogEnd());
  stats.SetKind(1);
  stats.SetQuantity(0);
  stats.SetChartStyle(2);
  // The window shows kind 1 in style 2 for the first three names, over the whole period.
  for (int i = 0; i < 3; ++i) stats.AddSelectedName(container.GetName(i).c_str());
  stats.Build();
  widget.SetSettings3D({});
  widget.SetView(&stats.MainChart());
  // The widget's drag signals are wired to the chart class, the same way
  // MouseDragTurnsTheViewThroughTheChartClass does it.
  TChartClass charts;
  charts.SetChart(kMainChartIndex, &widget);
  QObject::connect(&widget, &ChartWidget::rotateBegun,
                   [&](QPoint p) { charts.BeginRotate(kMainChartIndex, p.x(), p.y()); });
  QObject::connect(&widget, &ChartWidget::rotateMoved,
                   [&](QPoint p) { charts.Rotate(kMainChartIndex, p.x(), p.y()); });
  QObject::connect(&widget, &ChartWidget::rotateEnded, [&] { charts.EndRotate(); });
  widget.setWindowTitle(QStringLiteral("Chart"));
  widget.show();
  // The window closes after the given number of seconds, and app.exec's result becomes the exit
  // code.
  QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
  return app.exec();
}
