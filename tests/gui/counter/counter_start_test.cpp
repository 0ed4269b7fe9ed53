// The real counter started as a process with private directories: ending it
// during the start-up, a settings file of many values, and the
// single-instance guard without a private runtime directory.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "domain/settings.h"
#include "platform/linux/registry_file_store.h"
#include "qt_test_app.h"
#include "storage/file_io.h"
#include "tests/gui/support/program_process.h"
#include "tests/platform/linux/fake_system.h"
#include "tests/platform/x11/xvfb.h"

namespace tarimetar {
namespace {

constexpr int kWaitMs = 30000;

// Whether an X client shows a dialog window (a message box) on the display.
bool DialogShown(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  const auto atom = [connection](const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
  };
  const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
  const xcb_atom_t dialog = atom("_NET_WM_WINDOW_TYPE_DIALOG");
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
  bool shown = false;
  for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !shown; ++i) {
    const xcb_window_t window = xcb_query_tree_children(tree)[i];
    auto* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    auto* types = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, type, XCB_ATOM_ATOM, 0, 16), nullptr);
    if (viewable && types) {
      const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(types));
      for (int k = 0; k < xcb_get_property_value_length(types) / 4; ++k) shown = shown || values[k] == dialog;
    }
    std::free(types);
  }
  std::free(tree);
  xcb_disconnect(connection);
  return shown;
}

bool Reachable(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

// An X server this test can reach; other test programs start and end
// servers on the same machine, so one that cannot be reached is replaced.
std::unique_ptr<test::Xvfb> UsableXvfb() {
  for (int attempt = 0; attempt < 5; ++attempt) {
    auto xvfb = std::make_unique<test::Xvfb>();
    if (xvfb->display().empty()) return nullptr;
    if (Reachable(xvfb->display())) return xvfb;
  }
  return nullptr;
}

class CounterStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    ASSERT_TRUE(home_.isValid());
    ASSERT_NO_FATAL_FAILURE(test::MakeSubdirectories(home_, {"runtime", "config", "data", "cache", "tmp"}));
    const QString instance = QStringLiteral("tmt-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    environment_ = test::CounterEnvironment(home_, system_.Root(), QStringLiteral("hr_HR.UTF-8"), instance);
    environment_.insert(QStringLiteral("TMPDIR"), Path("tmp"));
  }

  QString Path(const char* sub) const { return home_.filePath(QString::fromLatin1(sub)); }
  std::string StoreFile() const { return Path("config").toStdString() + "/Tarimetar/registry.reg"; }

  // Its standard error goes to the test's unless kept to be read.
  std::unique_ptr<QProcess> Start(bool keepErrors = false) {
    return test::StartProcess(qEnvironmentVariable("TARIMETAR_PROGRAM"), environment_, {}, keepErrors);
  }

  static bool WaitFor(QProcess& process, const std::function<bool()>& done, int waitMs = kWaitMs) {
    return test::WaitWhileRunning(process, done, waitMs);
  }

  // SIGTERM; the counter must end by itself, cleanly.
  static void Terminate(QProcess& process) {
    process.terminate();
    test::ExpectCleanExit(process, 20000);
  }

  bool StartedUp() const { return SettingExists(RegistryFileStore(StoreFile()), "LastConnection"); }

  QTemporaryDir home_;
  QProcessEnvironment environment_;
  FakeSystem system_;
};

// The first start cannot write its tariff file and says so in a box; SIGTERM
// while the box is open ends the program.
TEST_F(CounterStartTest, SigtermEndsTheCounterWhileAStartUpBoxIsOpen) {
  QFile blocker(Path("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  RegistryFileStore settings(StoreFile());
  WriteTextSetting(settings, "CurrentTariffFile", Path("blocker").toStdString() + "/default35.trf");
  environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

  // A counter that loses its X server (other tests start and end servers
  // on the same machine) ends by itself; it is tried again on a new one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto xvfb = UsableXvfb();
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed or did not start";
    environment_.insert(QStringLiteral("DISPLAY"), QString::fromStdString(xvfb->display()));
    auto program = Start();
    // A start on an X server of a loaded machine can take long (sound and
    // tray services are looked for first).
    if (!WaitFor(*program, [&] { return DialogShown(xvfb->display()); }, 3 * kWaitMs)) {
      ASSERT_NE(program->state(), QProcess::Running) << "no start-up box appeared";
      continue;
    }
    Terminate(*program);
    return;
  }
  FAIL() << "the counter could not use an X server";
}

// Loading and saving grow with the number of values, not with its square: a
// counter whose settings hold 5,000 values of another program's starts,
// counts, and ends on SIGTERM, and keeps every value (with each save once
// going over every pair of values, such a counter took half a minute to
// count).
TEST_F(CounterStartTest, ManySettingsValuesNeitherStallTheStartNorGetLost) {
  constexpr int kValues = 5000;
  std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\n";
  for (int i = 0; i < kValues; ++i) text += "\"Tudje" + std::to_string(i) + "\"=dword:00000001\n";
  QDir().mkpath(Path("config") + QStringLiteral("/Tarimetar"));
  QFile file(QString::fromStdString(StoreFile()));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.data(), static_cast<qint64>(text.size()));
  file.close();
  ProviderLinkUp(system_);

  auto program = Start();
  const QString journal = Path("data") + QStringLiteral("/veza.jnl");
  EXPECT_TRUE(WaitFor(*program, [&] { return QFile::exists(journal); })) << "the counter did not count";
  Terminate(*program);
  const RegistryFileStore after(StoreFile());
  EXPECT_TRUE(after.Read("Tudje0").has_value());
  EXPECT_TRUE(after.Read("Tudje" + std::to_string(kValues - 1)).has_value());
  EXPECT_TRUE(SettingExists(after, "LastConnection"));
}

// Without XDG_RUNTIME_DIR, a file planted under the temporary directory's
// name does not stop the guard: the cache directory serves instead.
TEST_F(CounterStartTest, ASquattedTemporaryDirectoryDoesNotBlockTheGuard) {
  environment_.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  QFile squat(Path("tmp") + QStringLiteral("/tarimetar-") + QString::number(::geteuid()));
  ASSERT_TRUE(squat.open(QIODevice::WriteOnly));
  squat.close();

  auto first = Start();
  ASSERT_TRUE(WaitFor(*first, [&] { return StartedUp(); }));
  auto second = Start();
  ASSERT_TRUE(second->waitForFinished(kWaitMs));
  EXPECT_EQ(second->exitCode(), 0);  // it asked the first to open its window
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_TRUE(QDir(Path("cache") + QStringLiteral("/tarimetar/runtime")).exists());
  Terminate(*first);
}

// With no private directory to be had the counter runs unguarded and says
// so, rather than refusing to start.
TEST_F(CounterStartTest, WithoutAPrivateDirectoryTheCounterRunsUnguarded) {
  environment_.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  for (const QString& planted :
       {Path("tmp") + QStringLiteral("/tarimetar-") + QString::number(::geteuid()), Path("cache") + QStringLiteral("/tarimetar")}) {
    QFile file(planted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  auto program = Start(true);
  ASSERT_TRUE(WaitFor(*program, [&] { return StartedUp(); }));
  Terminate(*program);
  EXPECT_NE(program->readAllStandardError().indexOf("running without the single-instance guard"), -1);
}

}  // namespace
}  // namespace tarimetar
