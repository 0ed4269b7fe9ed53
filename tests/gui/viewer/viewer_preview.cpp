// Pictures of the viewer's main window for looking at it: every kind with
// every chart style it offers, flat and in 3D, and a turned 3D view.
// viewer_preview <log file> <croatian|english> <output directory>
// The language library and files come from the program directory.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QToolButton>
#include <cstdio>

#include "gui/viewer/lang_dll.h"
#include "gui/viewer/viewer_window.h"
#include "gui/widgets/chart/chart_widget.h"
#include "platform/fakes/fakes.h"
#include "platform/linux/directories.h"

namespace tarimetar {
namespace {

// Pairs the part of an output file name with the object name of the action that chooses that chart
// style.
struct StyleShot {
  const char* name;
  const char* action;
};
constexpr StyleShot kStyles[] = {{"behind", "menBCBehind"},   {"side", "menBCSide"},
                                 {"stacked", "menBCStacked"}, {"stacked100", "menBCStacked100"},
                                 {"pie", "menPieChart"},      {"area", "menAreaChart"},
                                 {"line", "menLineChart"}};

void Save(QWidget& window, const QString& path) {
  // Pending layout and paint events are processed first, so the grab shows the latest change.
  QApplication::processEvents();
  // A file that cannot be written is only reported, and the remaining pictures are still saved.
  if (!window.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

int Run(const QStringList& args) {
  // The language library and the Lng folder are both looked up in the program's directory.
  const std::string program = ResolveDirectories().program;
  TLangDll language(program);
  MemorySettingsStore store;
  store.Write("StatLanguageDir", StoredValue::Text(program + "Lng/"));
  // The language argument names the file, so "croatian" selects Lng/croatian.lng.
  store.Write("StatLanguageFile", StoredValue::Text(program + "Lng/" + args[2].toStdString() + ".lng"));
  TVAVavodivavuApp window({language, store, program, true, "https://example.org/", "", {}});
  window.resize(1000, 720);
  window.FormCreate(args[1].toStdString());
  window.show();
  const QDir out(args[3]);
  // Each of the first four entries of cbStatTypes is pictured with every style its menu allows.
  for (int kind = 0; kind < 4; ++kind) {
    window.findChild<QComboBox*>(QStringLiteral("cbStatTypes"))->setCurrentIndex(kind);
    for (const StyleShot& style : kStyles) {
      QAction* action = window.findChild<QAction*>(QString::fromLatin1(style.action));
      // A style whose action is disabled for this kind is skipped, so some kinds produce fewer
      // files.
      if (!action->isEnabled()) continue;
      action->trigger();
      for (const bool threeD : {true, false}) {
        window.findChild<QAction*>(QStringLiteral("men3D"))->setChecked(threeD);
        // Names come out as, for example, kind2-pie-3d.png.
        Save(window, out.filePath(QStringLiteral("kind%1-%2-%3.png")
                                      .arg(kind)
                                      .arg(QString::fromLatin1(style.name),
                                           threeD ? QStringLiteral("3d") : QStringLiteral("2d"))));
      }
    }
  }
  window.findChild<QAction*>(QStringLiteral("men3D"))->setChecked(true);
  window.findChild<QComboBox*>(QStringLiteral("cbStatTypes"))->setCurrentIndex(1);
  auto* chart = window.findChild<ChartWidget*>(QStringLiteral("Chart"));
  // The turned view is set straight on the chart widget, after 3D has been switched on and the
  // second kind chosen.
  chart->SetRotation(300);
  chart->SetElevation(320);
  Save(window, out.filePath(QStringLiteral("rotated.png")));
  // The second turned picture differs only in the entry chosen in cbData.
  window.findChild<QComboBox*>(QStringLiteral("cbData"))->setCurrentIndex(6);
  Save(window, out.filePath(QStringLiteral("rotated-kbs.png")));
  return 0;
}

}  // namespace
}  // namespace tarimetar

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  // The argument list includes the program name, so four entries mean exactly the three expected
  // arguments.
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: viewer_preview <log> <croatian|english> <output dir>\n");
    return 2;
  }
  return tarimetar::Run(args);
}
